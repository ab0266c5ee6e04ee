#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Our stand-in for a mobile analytics service. Each event becomes one JSON line appended to
// "analytics.jsonl" in the data folder:
//   {"time":"2025-03-01T10:20:30.123Z","name":"level_up","parameters":{"character":"Demo 1","level":3}}
// "time" is UTC with milliseconds; "parameters" keeps the order the caller gave (empty object when
// none). The file is opened, appended and closed per event, so a crash loses at most the event
// being written. Writing never throws: a failure is logged and the event is dropped.
class Analytics {
public:
    // The standard level-up event and its two standard parameters.
    static constexpr const char* kEventLevelUp = "level_up";
    static constexpr const char* kParameterCharacter = "character";
    static constexpr const char* kParameterLevel = "level";
    static constexpr const char* kFileName = "analytics.jsonl";

    enum class DependencyStatus { Available, UnavailableNoDataFolder, UnavailableNotWritable };

    using Value = std::variant<std::string, std::int64_t, double>;
    struct Parameter {
        std::string name;
        Value value;
    };

    // Checks that events can be recorded: the data folder is known and the file can be appended to.
    static DependencyStatus CheckDependencies();
    static const char* StatusText(DependencyStatus status);

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);

    // "<data folder>/analytics.jsonl"; throws std::logic_error while the data folder is unknown.
    static std::filesystem::path File();
    // The line written for an event at `unixMillis` (milliseconds since 1970-01-01 UTC), without
    // the newline.
    static std::string FormatLine(std::int64_t unixMillis, std::string_view name,
                                  const std::vector<Parameter>& parameters);
};

}  // namespace engine
