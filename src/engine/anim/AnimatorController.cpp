/*
 * Turns animator JSON into checked states, transitions and parameters, and looks them up by name.
 * FromJson hands each section to a reader that refuses unknown keys and wrong types, then Validate
 * checks what needs the whole controller: unique names, existing destinations and parameter types
 * that agree with their use. Validate also declares parameters that are used but not listed, so it
 * changes the controller it checks. A fault found by these checks is thrown as a ContentError
 * whose text starts with its place in the content.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <set>
#include <string_view>

#include "engine/core/ContentError.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Animator::Configure matches the start of this text to choose the field to blame, so `where` has
// to begin with the section name for "parameters", "anyState" and "default".
[[noreturn]] void Fail(const std::string& where, const std::string& why) {
    throw ContentError(where + ": " + why);
}

// Refusing unknown keys makes a misspelled one, such as "exittime", stop the load instead of being
// ignored.
void OnlyKeys(const json& j, const std::set<std::string>& allowed, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!allowed.count(it.key())) Fail(where, "unknown key '" + it.key() + "'");
}

std::string Quoted(std::string_view key) {
    return "'" + std::string(key) + "'";
}

// An empty name is refused because an empty defaultState or speedParameter stands for "none
// given".
std::string TextValue(const json& v, std::string_view key, const std::string& where) {
    if (!v.is_string() || v.get<std::string>().empty()) Fail(where, Quoted(key) + " must be a name");
    return v.get<std::string>();
}
// Whole numbers pass too, so 1 can be written for 1.0.
float NumberValue(const json& v, std::string_view key, const std::string& where) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) Fail(where, Quoted(key) + " must be a number");
    return v.get<float>();
}
// A number written as 2.0 is refused: the JSON library holds it as floating point, not as an
// integer.
int IntegerValue(const json& v, std::string_view key, const std::string& where) {
    if (!v.is_number_integer()) Fail(where, Quoted(key) + " must be an integer");
    return v.get<int>();
}
// Numbers do not stand in for flags, so 0 and 1 are refused.
bool FlagValue(const json& v, std::string_view key, const std::string& where) {
    if (!v.is_boolean()) Fail(where, Quoted(key) + " must be true or false");
    return v.get<bool>();
}

// These four wrappers expect the key to be present: a missing one makes at() throw the JSON
// library's own exception rather than a ContentError. Callers test with contains first.
std::string Text(const json& j, const char* key, const std::string& where) {
    return TextValue(j.at(key), key, where);
}
float Number(const json& j, const char* key, const std::string& where) {
    return NumberValue(j.at(key), key, where);
}
int Integer(const json& j, const char* key, const std::string& where) {
    return IntegerValue(j.at(key), key, where);
}
bool Flag(const json& j, const char* key, const std::string& where) {
    return FlagValue(j.at(key), key, where);
}

// Shared by conditions written straight into a transition and those listed under "conditions", so
// both forms accept the same keys.
const std::set<std::string> kConditionKeys = {"trigger", "bool", "value",  "float",    "greater",
                                              "less",    "int",  "equals", "notEquals"};

// A condition written with the keys above; false when `j` names none.
bool ReadCondition(const json& j, AnimatorCondition& out, const std::string& where) {
    using Test = AnimatorCondition::Test;
    // Each contains gives 0 or 1, so the sum is the number of parameters named.
    int kinds = j.contains("trigger") + j.contains("bool") + j.contains("float") + j.contains("int");
    if (kinds == 0) {
        // A comparison with no parameter, such as a lone "greater", is an error; returning false
        // would drop it silently.
        for (const char* k : {"value", "greater", "less", "equals", "notEquals"})
            if (j.contains(k)) Fail(where, std::string("'") + k + "' needs a parameter to test");
        return false;
    }
    if (kinds > 1) Fail(where, "one condition tests one parameter; list several under \"conditions\"");
    // Rejects comparison keys that belong to another kind of parameter, which OnlyKeys lets
    // through because it knows just the combined set.
    auto refuse = [&](std::initializer_list<const char*> keys, const char* kind) {
        for (const char* k : keys)
            if (j.contains(k))
                Fail(where, std::string("'") + k + "' does not apply to a " + kind + " condition");
    };
    if (j.contains("trigger")) {
        refuse({"value", "greater", "less", "equals", "notEquals"}, "trigger");
        out.test = Test::TriggerSet;
        out.parameter = Text(j, "trigger", where);
    } else if (j.contains("bool")) {
        refuse({"greater", "less", "equals", "notEquals"}, "bool");
        out.test = Test::BoolIs;
        out.parameter = Text(j, "bool", where);
        // The value may be left out: {"bool": "armed"} tests for true.
        out.boolValue = j.contains("value") ? Flag(j, "value", where) : true;
    } else if (j.contains("float")) {
        refuse({"value", "equals", "notEquals"}, "float");
        out.parameter = Text(j, "float", where);
        // The two are equal when both are given or both are missing, so one test refuses both
        // cases.
        if (j.contains("greater") == j.contains("less"))
            Fail(where, "a float condition needs \"greater\" or \"less\"");
        out.test = j.contains("greater") ? Test::FloatGreater : Test::FloatLess;
        out.floatValue = Number(j, j.contains("greater") ? "greater" : "less", where);
    } else {
        refuse({"value"}, "int");
        out.parameter = Text(j, "int", where);
        // Once exactly one is known to be present, the final branch of the two chains below can
        // mean "less" without looking.
        int tests =
            j.contains("equals") + j.contains("notEquals") + j.contains("greater") + j.contains("less");
        if (tests != 1)
            Fail(where, "an int condition needs one of \"equals\", \"notEquals\", \"greater\", \"less\"");
        const char* key = j.contains("equals")      ? "equals"
                          : j.contains("notEquals") ? "notEquals"
                          : j.contains("greater")   ? "greater"
                                                    : "less";
        out.test = j.contains("equals")      ? Test::IntEquals
                   : j.contains("notEquals") ? Test::IntNotEquals
                   : j.contains("greater")   ? Test::IntGreater
                                             : Test::IntLess;
        // {"int": "ammo", "less": 3} ends up as IntLess with intValue 3, which holds for 2 but not
        // for 3.
        out.intValue = Integer(j, key, where);
    }
    return true;
}

// Reads one transition. A condition written inline comes first and those under "conditions"
// follow; the animator requires them all to hold, so the two forms can be mixed.
AnimatorTransition ReadTransition(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "a transition must be an object");
    std::set<std::string> allowed = kConditionKeys;
    allowed.insert({"to", "exitTime", "offset", "conditions"});
    OnlyKeys(j, allowed, where);
    AnimatorTransition t;
    if (!j.contains("to")) Fail(where, "a transition needs \"to\"");
    t.to = Text(j, "to", where);
    AnimatorCondition c;
    // False here means the transition has no inline condition, which is allowed as long as the
    // list or an exit time supplies something.
    if (ReadCondition(j, c, where)) t.conditions.push_back(std::move(c));
    if (j.contains("conditions")) {
        const json& list = j["conditions"];
        if (!list.is_array()) Fail(where, "\"conditions\" must be a list");
        for (size_t i = 0; i < list.size(); ++i) {
            // Places are counted from 1 and nested, giving for example "state 'walk' transition 2
            // condition 1".
            std::string w = where + " condition " + std::to_string(i + 1);
            if (!list[i].is_object()) Fail(w, "a condition must be an object");
            OnlyKeys(list[i], kConditionKeys, w);
            AnimatorCondition ci;
            // Unlike an inline condition, a list entry has to test something, so an empty object
            // is an error.
            if (!ReadCondition(list[i], ci, w)) Fail(w, "names no parameter");
            t.conditions.push_back(std::move(ci));
        }
    }
    if (j.contains("exitTime")) {
        // Measured in runs of the state, not seconds. Values above 1 are accepted: in a looping
        // state, 2.5 means halfway through the third run.
        float e = Number(j, "exitTime", where);
        if (e < 0) Fail(where, "\"exitTime\" cannot be negative");
        t.exitTime = e;
    }
    if (j.contains("offset")) t.offset = Number(j, "offset", where);
    // Without a condition or exit time it would fire every frame.
    if (t.conditions.empty() && !t.exitTime) Fail(where, "a transition needs a condition or an \"exitTime\"");
    return t;
}

// Keeps the order of the content, which decides which transition wins when several could fire in
// one frame.
std::vector<AnimatorTransition> ReadTransitions(const json& j, const std::string& where) {
    if (!j.is_array()) Fail(where, "transitions must be a list");
    std::vector<AnimatorTransition> out;
    for (size_t i = 0; i < j.size(); ++i)
        out.push_back(ReadTransition(j[i], where + " transition " + std::to_string(i + 1)));
    return out;
}

AnimatorState ReadState(const json& j, size_t index) {
    // The position identifies the state in messages until its name has been read; after that the
    // name does.
    std::string where = "state " + std::to_string(index + 1);
    if (!j.is_object()) Fail(where, "a state must be an object");
    if (!j.contains("name")) Fail(where, "a state needs a \"name\"");
    AnimatorState s;
    s.name = Text(j, "name", where);
    where = "state '" + s.name + "'";
    OnlyKeys(j, {"name", "length", "loop", "speed", "speedParameter", "transitions"}, where);
    if (j.contains("length")) {
        s.length = Number(j, "length", where);
        // Zero is accepted: Animator::Update treats such a state as finished in its first step
        // with a nonzero rate.
        if (s.length < 0) Fail(where, "\"length\" cannot be negative");
    }
    if (j.contains("loop")) s.loop = Flag(j, "loop", where);
    if (j.contains("speed")) s.speed = Number(j, "speed", where);
    if (j.contains("speedParameter")) s.speedParameter = Text(j, "speedParameter", where);
    // Destinations are not checked here because they may name states further down the list.
    // Validate does that once the states are read.
    if (j.contains("transitions")) s.transitions = ReadTransitions(j["transitions"], where);
    return s;
}

// Adds the declared parameters, triggers first. The same name under two kinds passes here and is
// refused by Validate.
void ReadParameters(const json& j, AnimatorController& c) {
    const std::string where = "parameters";
    if (!j.is_object()) Fail(where, "must be an object of \"triggers\", \"bools\", \"floats\", \"ints\"");
    OnlyKeys(j, {"triggers", "bools", "floats", "ints"}, where);
    if (j.contains("triggers")) {
        const json& list = j["triggers"];
        if (!list.is_array()) Fail(where, "\"triggers\" must be a list of names");
        for (auto& t : list) {
            if (!t.is_string() || t.get<std::string>().empty())
                Fail(where, "\"triggers\" must be a list of names");
            c.parameters.push_back({t.get<std::string>(), AnimatorParameterType::Trigger});
        }
    }
    // Reads one map of names to defaults, for example "floats": {"pace": 1.5}. A missing kind adds
    // nothing, and a default must have the JSON type of its kind.
    auto table = [&](const char* key, AnimatorParameterType type) {
        if (!j.contains(key)) return;
        const json& m = j[key];
        if (!m.is_object()) Fail(where, std::string("\"") + key + "\" must map names to default values");
        for (auto it = m.begin(); it != m.end(); ++it) {
            AnimatorParameter p{it.key(), type};
            if (type == AnimatorParameterType::Bool) p.defaultBool = FlagValue(it.value(), it.key(), where);
            if (type == AnimatorParameterType::Float)
                p.defaultFloat = NumberValue(it.value(), it.key(), where);
            if (type == AnimatorParameterType::Int) p.defaultInt = IntegerValue(it.value(), it.key(), where);
            c.parameters.push_back(std::move(p));
        }
    };
    table("bools", AnimatorParameterType::Bool);
    table("floats", AnimatorParameterType::Float);
    table("ints", AnimatorParameterType::Int);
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
    // Reached for a value outside the enum, as the switch covers its four names.
    return "?";
}

// Gives the type a parameter needs for a test to make sense. The default branch takes the four
// integer tests, so a new test of another type needs a case of its own.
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

// Builds a controller or throws; a partly read one is never returned. The result can hold more
// parameters than the content lists, because Validate adds those that are used without being
// declared.
AnimatorController AnimatorController::FromJson(const json& content) {
    if (!content.is_object()) Fail("animator", "content must be an object");
    OnlyKeys(content, {"states", "anyState", "default", "parameters"}, "animator");
    AnimatorController c;
    if (!content.contains("states")) Fail("animator", "needs \"states\"");
    const json& states = content["states"];
    if (!states.is_array()) Fail("states", "must be a list");
    for (size_t i = 0; i < states.size(); ++i) c.states.push_back(ReadState(states[i], i));
    if (content.contains("anyState")) c.anyState = ReadTransitions(content["anyState"], "anyState");
    if (content.contains("default")) c.defaultState = Text(content, "default", "animator");
    if (content.contains("parameters")) ReadParameters(content["parameters"], c);
    c.Validate();
    return c;
}

// Makes sure a used parameter exists with the right type. A name already present keeps its own
// default, so defaultFloat counts just for a new entry. If "pace" is declared as a bool and a
// transition tests it with "greater", this fails with "'pace' is used as a float but is a bool".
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

// Can be run again on its own result, as happens when FromJson's controller reaches SetController:
// parameters added the first time are found with a matching type and not added twice.
void AnimatorController::Validate() {
    std::set<std::string> names;
    // Checked before Declare runs, as Declare stops at the first match and would hide a second
    // entry with the same name.
    for (const auto& p : parameters)
        if (!names.insert(p.name).second) Fail("parameters", "'" + p.name + "' is declared twice");
    // The set is reused for state names, so a state may share its name with a parameter.
    names.clear();
    if (states.empty()) Fail("states", "an animator needs at least one state");
    for (const auto& s : states) {
        if (s.name.empty()) Fail("states", "a state needs a name");
        if (!names.insert(s.name).second) Fail("state '" + s.name + "'", "the name is used twice");
    }
    // An empty defaultState is fine and means the first state.
    if (!defaultState.empty() && !names.count(defaultState))
        Fail("default", "there is no state '" + defaultState + "'");
    // Needs the complete set of state names, since a transition may go to a state that comes
    // later. Testing an undeclared parameter is enough to declare it, with the type its test
    // implies.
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
        // Declared as a float because Update multiplies the playing rate by it; the usual default
        // of 0 would hold the state still.
        if (!s.speedParameter.empty())
            // A speed multiplier plays at normal speed until the game sets it.
            Declare(s.speedParameter, AnimatorParameterType::Float, "state '" + s.name + "'", 1);
    }
    check(anyState, "anyState");
}

// The pointer goes into `states` and stops being valid when that list is changed or replaced.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    int i = StateIndex(name);
    return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

// Returns the first match, which is the only one once Validate has passed, or -1. Indices follow
// the order of the content, and the animator keeps one as its current state.
int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Null when the name is unknown. As with FindState, the pointer lasts until the list it points
// into changes.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// With no states it gives -1, which Animator::Enter ignores. Without a default name it gives 0,
// the first state; a name that matches no state, possible before Validate has run, falls back to 0
// as well.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    int i = defaultState.empty() ? 0 : StateIndex(defaultState);
    return i < 0 ? 0 : i;
}

}  // namespace engine
