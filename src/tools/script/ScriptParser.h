#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/script/ScriptCommand.h"

// Why a script stopped: the line's number (from 1) and what was wrong there.
struct ScriptError {
    int line = 0;
    std::string message;
};

// Reads a driver script, one command a line; blank lines and lines starting with "#" say
// nothing. Words are split at blanks, but a NAME, KEY, VALUE or FILE that ends its line is the
// rest of the line as written, inner blanks included ("tap Frag Grenade"). Where numbers follow
// a name (drag NAME DX DY, until NAME TIMEOUT) the name is everything before them, so an until
// whose name ends in a number-like word takes its timeout written out.
//
// Dates are local: "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" ("T" may stand for
// the blank). A clock shift is "+N" or "-N" with an optional unit d, h, m or s (seconds).
class ScriptParser {
public:
    // Game seconds an until waits when it names no timeout.
    static constexpr double kDefaultUntilTimeout = 30;

    struct Result {
        std::vector<ScriptCommand> commands;
        // The first bad line; the commands read before it are kept.
        std::optional<ScriptError> error;
    };
    static Result Parse(std::string_view script);

    // One line, without its line break. Nothing for a blank or comment line; a bad line sets
    // `error` (without the line number) and gives nothing.
    static std::optional<ScriptCommand> ParseLine(std::string_view line, int number, std::string& error);

    static std::optional<std::chrono::local_seconds> ReadDateTime(std::string_view text);
    static std::optional<std::chrono::seconds> ReadShift(std::string_view text);
};
