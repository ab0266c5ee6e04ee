/*
 * Reads an animator's states, transitions and parameters from JSON, checks them as a whole and
 * looks them up by name. FromJson hands each object to a Read helper, which refuses malformed
 * entries on the spot, and then calls Validate for rules that span entries, such as destinations,
 * duplicate names and parameter types. Validate also completes the parameter list from the
 * conditions and speed parameters. Lookups are linear scans that give an index or pointer into the
 * vectors, valid until those vectors change.
 */
#include "engine/anim/AnimatorController.h"

#include <set>
#include <string_view>
#include <utility>

#include "engine/core/ContentError.h"
#include "engine/core/JsonReader.h"

namespace engine {

namespace {

using json = nlohmann::json;

// For errors found without a JsonReader, as in Validate; `where` is the place inside the
// controller, and FromJson adds the rest.
[[noreturn]] void Fail(const std::string& where, const std::string& why) {
    throw ContentError(where + ": " + why);
}

// A text member that must not be empty.
std::string Name(JsonReader& r, const std::string& key) {
    std::string name;
    r.Field(key, name);
    if (name.empty()) r.Fail(key, "must not be empty");
    return name;
}

// A condition written with the keys "trigger", "bool" (+ "value"), "float" (+ "greater" or
// "less") or "int" (+ one of "equals", "notEquals", "greater", "less"); false when `r` names no
// parameter.
bool ReadCondition(JsonReader& r, AnimatorCondition& out) {
    using Test = AnimatorCondition::Test;
    // Each Has counts as 0 or 1, so the sum is how many parameter kinds the object names.
    int kinds = r.Has("trigger") + r.Has("bool") + r.Has("float") + r.Has("int");
    if (kinds == 0) {
        // A stray test key is reported here; otherwise {"greater": 3} would read as no condition
        // at all and the test would be lost.
        for (const char* k : {"value", "greater", "less", "equals", "notEquals"})
            if (r.Has(k)) r.Fail(k, "needs a parameter to test");
        return false;
    }
    if (kinds > 1) r.Fail("one condition tests one parameter; list several under \"conditions\"");
    // Rejects keys that belong to another kind, so a "bool" condition with "greater" fails instead
    // of ignoring the comparison.
    auto refuse = [&](std::initializer_list<const char*> keys, const char* kind) {
        for (const char* k : keys)
            if (r.Has(k)) r.Fail(k, std::string("does not apply to a ") + kind + " condition");
    };
    if (r.Has("trigger")) {
        refuse({"value", "greater", "less", "equals", "notEquals"}, "trigger");
        out.test = Test::TriggerSet;
        out.parameter = Name(r, "trigger");
    } else if (r.Has("bool")) {
        refuse({"greater", "less", "equals", "notEquals"}, "bool");
        out.test = Test::BoolIs;
        out.parameter = Name(r, "bool");
        // The value may be left out: {"bool": "B"} tests for true.
        out.boolValue = true;
        r.Field("value", out.boolValue);
    } else if (r.Has("float")) {
        refuse({"value", "equals", "notEquals"}, "float");
        out.parameter = Name(r, "float");
        // Equal answers mean both keys or neither, so one comparison refuses both mistakes.
        if (r.Has("greater") == r.Has("less")) r.Fail("a float condition needs \"greater\" or \"less\"");
        out.test = r.Has("greater") ? Test::FloatGreater : Test::FloatLess;
        r.Field(r.Has("greater") ? "greater" : "less", out.floatValue);
    } else {
        refuse({"value"}, "int");
        out.parameter = Name(r, "int");
        int tests = r.Has("equals") + r.Has("notEquals") + r.Has("greater") + r.Has("less");
        if (tests != 1)
            r.Fail("an int condition needs one of \"equals\", \"notEquals\", \"greater\", \"less\"");
        const std::pair<const char*, Test> kTests[] = {{"equals", Test::IntEquals},
                                                       {"notEquals", Test::IntNotEquals},
                                                       {"greater", Test::IntGreater},
                                                       {"less", Test::IntLess}};
        // Exactly one of the four keys is present by now, so a single pass of the loop sets the
        // test.
        for (const auto& [key, test] : kTests)
            if (r.Field(key, out.intValue)) out.test = test;
    }
    return true;
}

// A condition written directly on the transition and those listed under "conditions" end up in one
// list, the direct one first, and all must hold. With neither, the transition depends on its exit
// time alone.
AnimatorTransition ReadTransition(JsonReader& r) {
    AnimatorTransition t;
    r.Require({"to"});
    t.to = Name(r, "to");
    AnimatorCondition c;
    if (ReadCondition(r, c)) t.conditions.push_back(std::move(c));
    for (JsonReader& listed : r.Objects("conditions")) {
        AnimatorCondition one;
        // Unlike the transition itself, a listed entry has no other purpose, so one without a
        // parameter is an error.
        if (!ReadCondition(listed, one)) listed.Fail("names no parameter");
        listed.Finish();
        t.conditions.push_back(std::move(one));
    }
    // Starts at 0 so that the negative check below passes when the key is absent. The optional is
    // filled only if the key was read, which keeps an exit time of 0 distinct from none.
    float exitTime = 0;
    if (r.Field("exitTime", exitTime)) t.exitTime = exitTime;
    r.Field("offset", t.offset);
    r.Finish();
    if (exitTime < 0) r.Fail("exitTime", "cannot be negative");
    // Without a condition or exit time it would fire every frame.
    if (t.conditions.empty() && !t.exitTime) r.Fail("a transition needs a condition or an \"exitTime\"");
    return t;
}

// A length of 0 is accepted: Animator::Update then jumps the state straight to an end instead of
// dividing by it.
AnimatorState ReadState(JsonReader& r) {
    AnimatorState s;
    r.Require({"name"});
    s.name = Name(r, "name");
    r.Field("length", s.length);
    r.Field("loop", s.loop);
    r.Field("speed", s.speed);
    // Asked for first because Name refuses an empty value, while a state without this key is fine.
    if (r.Has("speedParameter")) s.speedParameter = Name(r, "speedParameter");
    for (JsonReader& t : r.Objects("transitions")) s.transitions.push_back(ReadTransition(t));
    r.Finish();
    if (s.length < 0) r.Fail("length", "cannot be negative");
    return s;
}

// Collects declarations without comparing them; a name given twice, even under two kinds, is
// refused later by Validate.
void ReadParameters(JsonReader& r, AnimatorController& c) {
    std::vector<std::string> triggers;
    r.Field("triggers", triggers);
    for (const std::string& t : triggers) {
        if (t.empty()) r.Fail("triggers", "names must not be empty");
        c.parameters.push_back({t, AnimatorParameterType::Trigger});
    }
    auto table = [&](const char* key, AnimatorParameterType type) {
        if (!r.Has(key)) return;
        JsonReader& defaults = r.Object(key);
        // Each key is a parameter name and its value the default, stored in the member that
        // matches the table's type.
        for (const std::string& name : defaults.Keys()) {
            AnimatorParameter p{name, type};
            if (type == AnimatorParameterType::Bool) defaults.Field(name, p.defaultBool);
            if (type == AnimatorParameterType::Float) defaults.Field(name, p.defaultFloat);
            if (type == AnimatorParameterType::Int) defaults.Field(name, p.defaultInt);
            c.parameters.push_back(std::move(p));
        }
    };
    table("bools", AnimatorParameterType::Bool);
    table("floats", AnimatorParameterType::Float);
    table("ints", AnimatorParameterType::Int);
    r.Finish();
}

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
    }
    return "?";
}

// The default branch stands for the four int tests. A new test on another type needs its own case,
// or Validate would declare its parameter as an int.
AnimatorParameterType TypeTested(AnimatorCondition::Test test) {
    using Test = AnimatorCondition::Test;
    switch (test) {
        case Test::TriggerSet:
            return AnimatorParameterType::Trigger;
        case Test::BoolIs:
            return AnimatorParameterType::Bool;
        case Test::FloatGreater:
        case Test::FloatLess:
            return AnimatorParameterType::Float;
        default:
            return AnimatorParameterType::Int;
    }
}

}  // namespace

AnimatorController AnimatorController::FromJson(const json& content, const std::string& file,
                                                const std::string& context) {
    JsonReader r(content, file, context);
    AnimatorController c;
    r.Require({"states"});
    for (JsonReader& s : r.Objects("states", "name")) c.states.push_back(ReadState(s));
    for (JsonReader& t : r.Objects("anyState")) c.anyState.push_back(ReadTransition(t));
    if (r.Has("default")) c.defaultState = Name(r, "default");
    if (r.Has("parameters")) ReadParameters(r.Object("parameters"), c);
    r.Finish();
    // Validate knows the place inside the controller but not the file, so its message is passed on
    // through the reader, which does.
    try {
        c.Validate();
    } catch (const ContentError& e) {
        r.Fail(e.what());
    }
    return c;
}

// A parameter already present with the same type is left alone, default included. Entries under
// "parameters" are read before this runs, so their defaults win over the one passed here.
void AnimatorController::Declare(const std::string& name, AnimatorParameterType type,
                                 const std::string& where, float defaultFloat) {
    for (const auto& p : parameters) {
        if (p.name != name) continue;
        if (p.type != type)
            Fail(where, "'" + name + "' is used as a " + TypeName(type) + " but is a " + TypeName(p.type));
        return;
    }
    AnimatorParameter p{name, type};
    p.defaultFloat = defaultFloat;
    parameters.push_back(std::move(p));
}

// Changes the object by adding parameters, but running it again is harmless: the second pass finds
// them declared. Content from FromJson does go through twice, the second time in
// Animator::SetController.
void AnimatorController::Validate() {
    std::set<std::string> names;
    for (const auto& p : parameters)
        if (!names.insert(p.name).second) Fail("parameters", "'" + p.name + "' is declared twice");
    // The set is reused for state names, so a state and a parameter may share a name.
    names.clear();
    if (states.empty()) Fail("states", "an animator needs at least one state");
    for (const auto& s : states) {
        if (s.name.empty()) Fail("states", "a state needs a name");
        if (!names.insert(s.name).second) Fail("state '" + s.name + "'", "the name is used twice");
    }
    if (!defaultState.empty() && !names.count(defaultState))
        Fail("default", "there is no state '" + defaultState + "'");
    // Runs after all state names are collected, so a transition may lead to a state listed further
    // down. Positions in messages count from 1.
    auto check = [&](const std::vector<AnimatorTransition>& list, const std::string& where) {
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& t = list[i];
            std::string w = where + " transition " + std::to_string(i + 1);
            if (!names.count(t.to)) Fail(w, "goes to '" + t.to + "', which is not a state");
            for (const auto& c : t.conditions) Declare(c.parameter, TypeTested(c.test), w);
        }
    };
    for (const auto& s : states) {
        check(s.transitions, "state '" + s.name + "'");
        if (!s.speedParameter.empty())
            // A speed multiplier plays at normal speed until the game sets it.
            Declare(s.speedParameter, AnimatorParameterType::Float, "state '" + s.name + "'", 1);
    }
    check(anyState, "anyState");
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    int i = StateIndex(name);
    return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

// Gives -1 for an unknown name; Animator::Play relies on that to report it.
int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// Gives -1 for an empty controller, which Animator::Enter ignores. A default that matches no state
// falls back to index 0, though Validate refuses such content.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    int i = defaultState.empty() ? 0 : StateIndex(defaultState);
    return i < 0 ? 0 : i;
}

}  // namespace engine
