/*
 * Plays an AnimatorController as a state machine whose position is current_ plus the normalized
 * time_. Configure stores JSON parts in content_ and builds a controller from them, and
 * SetController validates it, resets the parameters and enters the default state. The setters just
 * fill the parameter tables; nothing moves until Update advances time_ and tests the transitions
 * against those tables. Play, re-enabling and transitions change state through Enter, which
 * records the entry and calls the listeners before it returns.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

REGISTER_COMPONENT(Animator);

namespace {
// CurrentStateName returns a reference, so the no-state case needs a string that outlives the
// call.
const std::string kNoState;
}

void Animator::Configure(ConfigReader& reader) {
    reader.Field("speed", speed);
    reader.Field("unscaledTime", unscaledTime);
    reader.Field("keepStateOnDisable", keepStateOnDisable);
    reader.Field("historySize", historySize);
    if (historySize < 1) reader.Fail("historySize", "must be at least 1");
    // A template override may replace one part (say "default") and keep the rest.
    bool changed = false;
    for (const char* key : {"states", "anyState", "default", "parameters"}) {
        if (!reader.Has(key)) continue;
        nlohmann::json part;
        reader.Field(key, part);
        // Replaced whole per key: an override with "states" drops the earlier list of states,
        // while "default" or "parameters" from an earlier call stay and are parsed again with it.
        content_[key] = std::move(part);
        changed = true;
    }
    if (!changed) return;
    SetController(AnimatorController::FromJson(content_, reader.file(), reader.context()));
}

void Animator::SetController(AnimatorController controller) {
    // Validation throws before a member is touched, so a bad controller leaves the running one in
    // place. It also declares parameters, so it must precede ResetParameters.
    controller.Validate();
    controller_ = std::move(controller);
    undeclared_.clear();
    ResetParameters();
    // Indexes into the old states mean nothing now; -1 also makes Enter report no previous state.
    current_ = -1;
    Enter(controller_.DefaultStateIndex(), 0);
}

void Animator::OnEnable() {
    // The first enable just sets the flag, so a state entered earlier by SetController is not
    // entered and announced twice.
    if (!enabledOnce_) {
        enabledOnce_ = true;
        return;
    }
    if (keepStateOnDisable || controller_.states.empty()) return;
    ResetParameters();
    Enter(controller_.DefaultStateIndex(), 0);
}

void Animator::ResetParameters() {
    triggersSet_.clear();
    bools_.clear();
    floats_.clear();
    ints_.clear();
    for (const auto& p : controller_.parameters) {
        switch (p.type) {
            case AnimatorParameterType::Trigger:
                // Nothing to store: a trigger counts as set while its name is in triggersSet_,
                // cleared above.
                break;
            case AnimatorParameterType::Bool:
                bools_[p.name] = p.defaultBool;
                break;
            case AnimatorParameterType::Float:
                floats_[p.name] = p.defaultFloat;
                break;
            case AnimatorParameterType::Int:
                ints_[p.name] = p.defaultInt;
                break;
        }
    }
}

bool Animator::Declared(std::string_view name, AnimatorParameterType type) const {
    const AnimatorParameter* p = controller_.FindParameter(name);
    return p && p->type == type;
}

void Animator::Complain(std::string_view name, const std::string& what) {
    // The set is shared by parameters and states, so a name is logged once whichever call used it
    // first. SetController empties it, and the new content is judged afresh.
    if (!undeclared_.emplace(name).second) return;
    Log::Warn("animator on '{}': {}", gameObject().name, what);
}

// The limit is read on each call, so lowering historySize trims several old entries at the next
// one. The floor of 1 keeps the newest entry even if the field is set to 0 in code.
template <class T>
void Animator::Remember(std::deque<T>& list, T entry) {
    list.push_back(std::move(entry));
    while (list.size() > static_cast<size_t>(std::max(1, historySize))) list.pop_front();
}

void Animator::SetTrigger(std::string_view name) {
    bool declared = Declared(name, AnimatorParameterType::Trigger);
    if (!declared) Complain(name, "trigger '" + std::string(name) + "' is not declared by its content");
    // Each call is recorded, but the set holds a name once: two calls before a transition are used
    // up by one move.
    Remember(triggers_, TriggerRecord{std::string(name), Time::frameCount(), declared});
    triggersSet_.emplace(name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggersSet_.find(name); it != triggersSet_.end()) triggersSet_.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return triggersSet_.find(name) != triggersSet_.end();
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!Declared(name, AnimatorParameterType::Bool))
        Complain(name, "bool '" + std::string(name) + "' is not declared by its content");
    bools_.insert_or_assign(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!Declared(name, AnimatorParameterType::Float))
        Complain(name, "float '" + std::string(name) + "' is not declared by its content");
    floats_.insert_or_assign(std::string(name), value);
}

float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (!Declared(name, AnimatorParameterType::Int))
        Complain(name, "int '" + std::string(name) + "' is not declared by its content");
    ints_.insert_or_assign(std::string(name), value);
}

int Animator::GetInteger(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    int index = controller_.StateIndex(state);
    if (index < 0) {
        Complain(state, "there is no state '" + std::string(state) + "' to play");
        return;
    }
    Enter(index, normalizedTime);
}

const std::string& Animator::CurrentStateName() const {
    return current_ < 0 ? kNoState : controller_.states[static_cast<size_t>(current_)].name;
}

float Animator::NormalizedTime() const {
    if (current_ < 0) return 0;
    if (!controller_.states[static_cast<size_t>(current_)].loop)
        return static_cast<float>(std::clamp(time_, 0.0, 1.0));
    // Floor rather than truncation keeps backwards play in range: 2.25 gives 0.25, and -0.25 gives
    // -0.25 + 1 = 0.75.
    return static_cast<float>(time_ - std::floor(time_));
}

int Animator::CompletedLoops() const {
    if (current_ < 0 || !controller_.states[static_cast<size_t>(current_)].loop) return 0;
    return static_cast<int>(std::max(0.0, std::floor(time_)));
}

float Animator::CurrentStateLength() const {
    return current_ < 0 ? 0.f : controller_.states[static_cast<size_t>(current_)].length;
}

int Animator::AddStateListener(StateListener listener) {
    int id = nextListener_++;
    listeners_.push_back({id, false, nullptr, std::move(listener)});
    return id;
}

int Animator::AddStateListener(Component* owner, StateListener listener) {
    int id = nextListener_++;
    // The owned flag tells a destroyed owner from a listener that had none, since both have an
    // empty Ref.
    listeners_.push_back({id, true, Ref<Component>(owner), std::move(listener)});
    return id;
}

void Animator::RemoveStateListener(int id) {
    // Just empties the function; Enter erases the entry later. An unknown id does nothing.
    for (auto& l : listeners_)
        if (l.id == id) l.fn = nullptr;
}

void Animator::Enter(int state, float normalizedTime) {
    if (state < 0) return;
    // Copied before current_ changes, because the name is a reference into the controller. The
    // entered name is copied below for the same reason: a listener may replace the controller.
    std::string previous = CurrentStateName();
    current_ = state;
    const AnimatorState& s = controller_.states[static_cast<size_t>(state)];
    time_ = s.loop ? normalizedTime : std::clamp(normalizedTime, 0.f, 1.f);
    Remember(states_, StateRecord{s.name, Time::frameCount()});
    std::string entered = s.name;
    std::erase_if(listeners_, [](const Listener& l) { return !l.fn || (l.owned && !l.owner); });
    // A copy: listeners may add or remove listeners, or play another state.
    auto listeners = listeners_;
    for (auto& l : listeners) {
        // Checked again because an earlier listener in this round may have destroyed the owner.
        if (l.owned && !l.owner) continue;
        if (l.fn) l.fn(entered, previous);
    }
}

bool Animator::Holds(const AnimatorCondition& c) const {
    using Test = AnimatorCondition::Test;
    switch (c.test) {
        case Test::TriggerSet:
            return IsTriggerSet(c.parameter);
        case Test::BoolIs:
            return GetBool(c.parameter) == c.boolValue;
        case Test::FloatGreater:
            return GetFloat(c.parameter) > c.floatValue;
        case Test::FloatLess:
            return GetFloat(c.parameter) < c.floatValue;
        case Test::IntEquals:
            return GetInteger(c.parameter) == c.intValue;
        case Test::IntNotEquals:
            return GetInteger(c.parameter) != c.intValue;
        case Test::IntGreater:
            return GetInteger(c.parameter) > c.intValue;
        case Test::IntLess:
            return GetInteger(c.parameter) < c.intValue;
    }
    return false;
}

bool Animator::ExitReached(const AnimatorTransition& t, const AnimatorState& s, double before,
                           double now) const {
    if (!t.exitTime) return true;
    const double e = *t.exitTime;
    // The time of a non-looping state stops at 1, so an exit time up to 1 stays reached until a
    // transition is taken.
    if (!s.loop) return now >= e;
    // Looping states pass their exit time once per run: fire on the frame it is crossed.
    double k = std::max(0.0, std::floor(before - e) + 1);
    return now >= e + k;
}

bool Animator::TryTransitions(const std::vector<AnimatorTransition>& list, const AnimatorState& s,
                              double before, double now) {
    for (const auto& t : list) {
        if (!ExitReached(t, s, before, now)) continue;
        if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                         [this](const auto& c) { return Holds(c); }))
            continue;
        // Uses up the triggers of the taken transition alone; rejected ones leave theirs set. This
        // comes before Enter, so a listener can set the same trigger again and have it kept.
        for (const auto& c : t.conditions)
            if (c.test == AnimatorCondition::Test::TriggerSet) ResetTrigger(c.parameter);
        Enter(controller_.StateIndex(t.to), t.offset);
        return true;
    }
    return false;
}

void Animator::Update() {
    if (current_ < 0) return;
    const AnimatorState& s = controller_.states[static_cast<size_t>(current_)];
    double rate = static_cast<double>(speed) * s.speed;
    if (!s.speedParameter.empty()) rate *= GetFloat(s.speedParameter);
    const double dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    const double before = time_;
    // Length is in seconds and time_ in runs: 0.5 s at rate 1 in a 2 s state adds 0.25. A zero
    // length would divide by zero, so such a state jumps to its end, or to its start at a negative
    // rate.
    if (s.length > 0)
        time_ += dt * rate / s.length;
    else if (rate != 0)
        time_ = rate > 0 ? 1 : 0;
    if (!s.loop) time_ = std::clamp(time_, 0.0, 1.0);
    // Any-state transitions first; one move per frame.
    if (TryTransitions(controller_.anyState, s, before, time_)) return;
    TryTransitions(s.transitions, s, before, time_);
}

}  // namespace engine
