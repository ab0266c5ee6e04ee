#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Float, Int };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    bool defaultBool = false;
    float defaultFloat = 0;
    int defaultInt = 0;
};

// One test on a parameter; a transition fires when all of its conditions hold.
struct AnimatorCondition {
    enum class Test {
        TriggerSet,
        BoolIs,
        FloatGreater,
        FloatLess,
        IntEquals,
        IntNotEquals,
        IntGreater,
        IntLess
    };
    Test test = Test::TriggerSet;
    std::string parameter;
    bool boolValue = true;
    float floatValue = 0;
    int intValue = 0;
};

struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // Normalized time the state must reach first; alone it moves on by itself at that time.
    std::optional<float> exitTime;
    // Normalized time the destination starts at.
    float offset = 0;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of one run at speed 1
    bool loop = false;
    float speed = 1;
    // A float parameter multiplying the speed (negative plays the state backwards).
    std::string speedParameter;
    std::vector<AnimatorTransition> transitions;
};

// The states, transitions and parameters of an animator: content data, checked as a whole.
// Content form (every key optional but "states"; unknown keys are refused):
//   "states": [ { "name": "Idle", "length": 1, "loop": true, "speed": 1, "speedParameter": "IS",
//                 "transitions": [ { "trigger": "Fire", "to": "Fire" },
//                                  { "bool": "Sprinting", "value": true, "to": "Sprint" },
//                                  { "float": "Speed", "greater": 0.1, "to": "Walk" },
//                                  { "int": "Mode", "equals": 2, "to": "Aim" },
//                                  { "exitTime": 1, "to": "Idle", "offset": 0 },
//                                  { "conditions": [ { "trigger": "A" }, { "bool": "B" } ], "to": "C" } ] }
//                                  ],
//   "anyState": [ <transitions checked from every state first> ],
//   "default": "Idle",
//   "parameters": { "triggers": ["Fire"], "bools": { "Sprinting": false }, "floats": { "IS": 1 },
//                   "ints": { "Mode": 0 } }
// Parameters named by conditions or speed parameters are declared by that use.
class AnimatorController {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorParameter> parameters;

    // Throws ContentError naming `file`, `context` (the object holding the content) and what is
    // wrong.
    static AnimatorController FromJson(const nlohmann::json& content, const std::string& file,
                                       const std::string& context);

    // Declares the parameters used by conditions, then checks names, destinations and types.
    // Throws ContentError.
    void Validate();

    const AnimatorState* FindState(std::string_view name) const;
    int StateIndex(std::string_view name) const;
    const AnimatorParameter* FindParameter(std::string_view name) const;
    // The state entered first: the default one, or the first listed.
    int DefaultStateIndex() const;

private:
    void Declare(const std::string& name, AnimatorParameterType type, const std::string& where,
                 float defaultFloat = 0);
};

}  // namespace engine
