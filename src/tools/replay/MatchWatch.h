#pragma once

#include <optional>
#include <string>

// Watches a run that plays matches from the menu (no MatchRunner began them): after each frame,
// Poll gives the report of a match whose end sequence has just run (MatchRunner::ToText, in the
// same form as a match begun by the command line), once per match.
class MatchWatch {
public:
    std::optional<std::string> Poll();

private:
    const void* reported_ = nullptr;
};
