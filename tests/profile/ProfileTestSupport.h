/*
 * Gives profile tests their surroundings: a folder of their own, a settings store inside it, and
 * recorders for bus events and log output. Each helper sets things up in its constructor and,
 * where it changed the file system, the event bus or the default logger, undoes that in its
 * destructor, so a test just declares it as a local or a fixture member. The store, the bus and
 * the logger are global to the process, so the lifetime of a helper decides what other code sees.
 */
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"

namespace profile_test {

// A folder of its own under the system temp folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        // Null when no test is running, in which case the name falls back to "test".
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id separates test programs running at the same time, and the counter
        // separates several folders within one test.
        std::string name = std::string("skirmish-profile-") + (info ? info->name() : "test") + "-" +
                           std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // Names of parameterized tests contain slashes, which would otherwise turn into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        path = std::filesystem::temp_directory_path() / name;
        // A folder left by a killed run can have the same name once its process id is used again.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // The overload with an error code reports failure without throwing, as an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path path;
};

// A fresh settings store in its own folder, current for the test; the catalogue and map content
// come from the source tree.
class TempProfile {
public:
    TempProfile() {
        engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        store_ = engine::SettingsStore::Open(dir_.path / "profile.db");
        engine::SettingsStore::SetCurrent(store_.get());
    }
    engine::SettingsStore& store() { return *store_; }
    const std::filesystem::path& dir() const { return dir_.path; }

private:
    // Declared before store_, so it is created first and destroyed last: the database closes
    // before its folder is removed.
    TempDir dir_;
    std::unique_ptr<engine::SettingsStore> store_;
};

// Records the profile events of the bus in the order they arrive.
class EventLog {
public:
    // The listeners capture this, so they must be gone before the object is. The destructor
    // removes them by the same event, owner and "log" key, with the template argument matching the
    // listener's parameter: int for money, none for the others.
    EventLog() {
        auto& bus = Bus();
        bus.AddEventListener(EventStringEnum::OnMoneyNumChanged, this, "log",
                             [this](int before) { entries.push_back("money " + std::to_string(before)); });
        bus.AddEventListener(EventStringEnum::OnTicketsNumChanged, this, "log",
                             [this]() { entries.push_back("tickets"); });
        bus.AddEventListener(EventStringEnum::OnSelfInfoChanged, this, "log",
                             [this]() { entries.push_back("self info"); });
        bus.AddEventListener(EventStringEnum::OnUnlockWeaponChanged, this, "log",
                             [this]() { entries.push_back("unlock"); });
    }
    ~EventLog() {
        auto& bus = Bus();
        bus.RemoveEventListener<int>(EventStringEnum::OnMoneyNumChanged, this, "log");
        bus.RemoveEventListener<>(EventStringEnum::OnTicketsNumChanged, this, "log");
        bus.RemoveEventListener<>(EventStringEnum::OnSelfInfoChanged, this, "log");
        bus.RemoveEventListener<>(EventStringEnum::OnUnlockWeaponChanged, this, "log");
    }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    static EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

    std::vector<std::string> entries;
};

// Captures what the game logs while it lives.
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger()) {
        // Keeps the last 64 messages; older ones drop out.
        sink_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const {
        // Each formatted message carries its own line end, so plain joining keeps the lines apart.
        // Reading does not empty the buffer.
        std::string all;
        for (auto& line : sink_->last_formatted()) all += line;
        return all;
    }

private:
    std::shared_ptr<spdlog::logger> previous_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace profile_test
