#pragma once

#include <string>

namespace engine {

// One change of an AI agent's behaviour state, with why it happened.
struct AIStateChange {
    // The agent's object name and kind ("soldier", "zombie").
    std::string agent;
    std::string kind;
    std::string from;
    std::string to;
    std::string reason;
    // Game time of the change.
    double time = 0;

    // "12.35 soldier 4: Patrol -> Engage (spotted 0)"
    std::string ToString() const;
};

}  // namespace engine
