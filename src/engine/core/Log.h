#pragma once

#include <string_view>

#include <spdlog/spdlog.h>

namespace engine {

// The console log. SetEnabled(false) silences every line (the start-up state may switch it off).
class Log {
public:
    template <class... Args>
    static void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        spdlog::info(fmt, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        spdlog::warn(fmt, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        spdlog::error(fmt, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        spdlog::debug(fmt, std::forward<Args>(args)...);
    }
    static void SetEnabled(bool on);
    static bool Enabled();
    static void SetVerbose(bool on);
    // Sends every line to standard error from now on (standard output stays for a program's
    // own output, such as a JSON report).
    static void ToStandardError();
};

}  // namespace engine
