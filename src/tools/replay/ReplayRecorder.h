#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/app/DeviceClock.h"
#include "engine/core/Math.h"
#include "match/MatchRunner.h"
#include "tools/replay/Recording.h"

namespace engine {
class Application;
}

// Records one match into a file as it is played (by a person or the autopilot): made before the
// match begins, it notes the setup (the seed, the match options, the screen, the device clock
// and language, the whole profile), then every frame's real delta, the audio clock game code
// read, the UI inputs (fingers, the mouse as a finger, typed text) and the touch kit's latched
// buttons and axes (keys, mouse look and gamepads after their bindings), and a hash of the world
// every second. Finish notes what the match changed in the profile and writes the file.
//
// While it records, the audio clock holds still through each frame (AudioSystem::SetFrameClock),
// so what a frame read is what the file keeps; the device clock too, and it runs on the frames'
// deltas from the setup's whole second (Recording::ClockAt), so a replay reads the same dates.
// It must not outlive the application.
class ReplayRecorder {
public:
    ReplayRecorder(engine::Application& app, const MatchOptions& match, std::uint32_t seed, std::string input,
                   std::filesystem::path file);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // The match's report when its results came (MatchRunner::ToText without stats).
    void NoteReport(std::string report) { recording_.ending.report = std::move(report); }
    // Stops recording and writes the file (once); throws Recording::Error when it cannot.
    void Finish();
    bool finished() const { return finished_; }
    long long frames() const { return static_cast<long long>(recording_.frames.size()); }
    const std::filesystem::path& file() const { return file_; }

private:
    void Detach();
    void OnLatched();
    void TakeAnswers();

    engine::Application& app_;
    std::filesystem::path file_;
    Recording recording_;
    // Inputs heard since the last frame was noted.
    std::vector<Recording::Input> pending_;
    // Answers to "is this sound heard" since the last frame was noted: they belong to it.
    std::vector<bool> answers_;
    engine::DeviceClock::TimePoint clockStart_{};
    // Scene objects built in a frame before its latch.
    std::uint32_t pendingBuilt_ = 0;
    std::map<std::string, unsigned char> buttons_;
    std::map<std::string, engine::Vector2> axes_;
    double played_ = 0;
    int pauseListener_ = 0;
    bool finished_ = false;
};
