/*
 * Gives tests a throwaway data folder, a settings store inside it and a readable view of the log.
 * A profile makes its folder first, points the engine's data folder at it, then opens the store
 * and makes it current, so code that goes through those globals works on temporary files. The
 * folder, the current store and the logger are shared by the whole process, so these helpers suit
 * tests that run one after another.
 */
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"

namespace services_test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skirmish-services-XXXXXX").string();
        // mkdtemp fills in the six X's in place, so pattern holds the real directory name after a
        // successful call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A fresh data folder with its own settings store, current for the test's lifetime.
class FreshProfile {
public:
    FreshProfile() {
        engine::DataFolder::Find(dir_.Path().string());
        store_ = engine::SettingsStore::Open(engine::DataFolder::StoreFile());
        engine::SettingsStore::SetCurrent(store_.get());
    }
    engine::SettingsStore& Store() { return *store_; }
    const std::filesystem::path& Folder() const { return dir_.Path(); }

private:
    // Declared before store_ and so destroyed after it: the store is closed before its folder is
    // removed.
    TempDir dir_;
    std::unique_ptr<engine::SettingsStore> store_;
};

// Reads back what was logged while it lives.
class LogCapture {
public:
    // The ring holds the last 256 messages; older ones drop out of Text().
    LogCapture()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)),
          wasEnabled_(engine::Log::Enabled()) {
        engine::Log::SetEnabled(true);
        spdlog::default_logger()->sinks().push_back(sink_);
    }
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        // Matches by pointer, so sinks added by others stay.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
        engine::Log::SetEnabled(wasEnabled_);
    }
    std::string Text() const {
        std::string all;
        for (const auto& line : sink_->last_formatted()) all += line;
        return all;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    bool wasEnabled_;
};

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace services_test
