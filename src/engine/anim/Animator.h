#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

// Plays the states of an AnimatorController: the current state's normalized time advances in
// Update (game time, or real time with `unscaledTime`), and the first transition whose conditions
// hold moves to its destination (transitions from "anyState" are checked first, at most one move
// per frame). Nothing is posed: other components read the current state and its time, or listen
// for state changes, and move their models themselves.
//
// Triggers stay set until a transition uses them or ResetTrigger clears them. A parameter name or
// state the content does not declare is a content error: it is logged once per name as a warning
// and otherwise ignored (the value is still kept and the trigger still recorded).
// Re-enabling the object returns it to the default state with the parameters at their defaults,
// unless `keepStateOnDisable`.
class Animator : public Component {
public:
    struct TriggerRecord {
        std::string name;
        long long frame = 0;
        bool declared = false;
    };
    struct StateRecord {
        std::string name;
        long long frame = 0;
    };
    // Runs at once when a state is entered, with the state left ("" for the first one).
    using StateListener = std::function<void(const std::string& entered, const std::string& previous)>;

    float speed = 1;
    bool unscaledTime = false;
    bool keepStateOnDisable = false;
    // How many triggers and state entries the records keep.
    int historySize = 32;

    void Configure(ConfigReader& reader) override;
    void OnEnable() override;
    void Update() override;

    // Replaces the states and parameters and enters the default state.
    void SetController(AnimatorController controller);
    const AnimatorController& Controller() const { return controller_; }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // Enters `state` at `normalizedTime` (0 its start, 1 its end), restarting it when already there.
    void Play(std::string_view state, float normalizedTime = 0);

    // Empty before a controller is set.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    // Within the current run of the state: 0..1 (looping states wrap back to 0).
    float NormalizedTime() const;
    // Whole runs a looping state has completed since it was entered.
    int CompletedLoops() const;
    // Length in seconds of the current state.
    float CurrentStateLength() const;

    int AddStateListener(StateListener listener);
    // Dropped by itself once `owner` is destroyed.
    int AddStateListener(Component* owner, StateListener listener);
    void RemoveStateListener(int id);

    // Most recent last.
    const std::deque<TriggerRecord>& TriggerHistory() const { return triggers_; }
    const std::deque<StateRecord>& StateHistory() const { return states_; }
    // Names set or played by code that the content does not declare.
    const std::set<std::string, std::less<>>& UndeclaredNames() const { return undeclared_; }

private:
    struct Listener {
        int id = 0;
        bool owned = false;
        Ref<Component> owner;
        StateListener fn;
    };
    bool Declared(std::string_view name, AnimatorParameterType type) const;
    void Complain(std::string_view name, const std::string& what);
    void ResetParameters();
    void Enter(int state, float normalizedTime);
    bool Holds(const AnimatorCondition& c) const;
    bool ExitReached(const AnimatorTransition& t, const AnimatorState& s, double before, double now) const;
    bool TryTransitions(const std::vector<AnimatorTransition>& list, const AnimatorState& s, double before,
                        double now);
    template <class T>
    void Remember(std::deque<T>& list, T entry);

    AnimatorController controller_;
    nlohmann::json content_ = nlohmann::json::object();
    int current_ = -1;
    double time_ = 0;  // normalized; looping states count whole runs in the integer part
    bool enabledOnce_ = false;

    std::set<std::string, std::less<>> triggersSet_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;

    std::vector<Listener> listeners_;
    int nextListener_ = 1;
    std::deque<TriggerRecord> triggers_;
    std::deque<StateRecord> states_;
    std::set<std::string, std::less<>> undeclared_;
};

}  // namespace engine
