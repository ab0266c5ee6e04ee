/*
 * Turns each event into one JSON line and appends it to a file in the data folder. An event takes
 * the path from LogEvent through File, FormatLine and Append, and no state is kept between calls.
 * CheckDependencies goes through the same File and Append steps with an empty line, so its answer
 * comes from trying the real operation. A missing folder reaches both as std::logic_error, while a
 * failed write comes back as false with a reason.
 */
#include "engine/sdk/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace engine {

namespace {

// Division truncates toward zero, so a time before 1970 leaves a negative remainder that must be
// borrowed from the seconds: -1 gives 0 s and -1 ms, which becomes -1 s and 999 ms, printed as
// 1969-12-31T23:59:59.999Z.
std::string UtcText(std::int64_t unixMillis) {
    std::int64_t seconds = unixMillis / 1000;
    int millis = static_cast<int>(unixMillis % 1000);
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
}

// Opening in append mode creates the file; a symbolic link in its place is refused (ELOOP).
bool Append(const std::filesystem::path& file, const std::string& line, std::string& why) {
    const int fd = DataFolder::OpenFile(file, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = DataFolder::WriteAll(fd, line);
    // The reason is taken before close, which may overwrite errno. A close failure is reported
    // only when the write itself succeeded, so the first error wins.
    if (!ok) why = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    return ok;
}

}  // namespace

std::filesystem::path Analytics::File() {
    return DataFolder::Path() / kFileName;
}

Analytics::DependencyStatus Analytics::CheckDependencies() {
    std::filesystem::path file;
    try {
        file = File();
    } catch (const std::logic_error&) {
        return DependencyStatus::UnavailableNoDataFolder;
    }
    std::string why;
    // Appending nothing adds no event but still needs the open to succeed, and it leaves an empty
    // file behind when there was none.
    return Append(file, "", why) ? DependencyStatus::Available : DependencyStatus::UnavailableNotWritable;
}

const char* Analytics::StatusText(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "available";
        case DependencyStatus::UnavailableNoDataFolder:
            return "unavailable: no data folder";
        case DependencyStatus::UnavailableNotWritable:
            return "unavailable: the event file cannot be written";
    }
    return "unknown";
}

std::string Analytics::FormatLine(std::int64_t unixMillis, std::string_view name,
                                  const std::vector<Parameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A repeated parameter name keeps its first place in the object but takes the last value.
    for (const Parameter& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::ordered_json line;
    line["time"] = UtcText(unixMillis);
    line["name"] = std::string(name);
    line["parameters"] = std::move(params);
    // Invalid UTF-8 in a name must not lose the event: it is written replaced.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Analytics::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void Analytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    std::filesystem::path file;
    try {
        file = File();
    } catch (const std::logic_error&) {
        Log::Warn("analytics: event '{}' dropped, the data folder is not known yet", name);
        return;
    }
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    std::string why;
    // The newline is added here, after formatting. Line breaks inside names or values are escaped
    // by the JSON writer, so one event stays one line.
    if (!Append(file, FormatLine(now, name, parameters) + "\n", why))
        Log::Warn("analytics: event '{}' dropped, cannot write {}: {}", name, file.string(), why);
}

}  // namespace engine
