/*
 * Swaps spdlog's default logger for one that writes to memory, so that tests can count warnings,
 * and puts the former logger back on destruction.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

// Routes the console log into memory for the lifetime of the object.
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger()) {
        // Keeps the last 256 messages; older ones are overwritten and drop out of Count.
        sink_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256);
        // Level and text without a time, so lines are the same from run to run.
        sink_->set_pattern("%l %v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_level(spdlog::level::debug);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const { return sink_->last_formatted(); }
    // Counts matching lines, so text that appears twice in one line adds one.
    int Count(const std::string& text) const {
        auto lines = Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != l.npos; }));
    }

private:
    std::shared_ptr<spdlog::logger> previous_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};
