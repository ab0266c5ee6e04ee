#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/DeviceClock.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEventSystem.h"

// A recorded match: what it was set up with and every frame's input as the touch kit and the UI
// saw it, with hashes of the world every second and, at its end, what the match reported.
//
// File: "SKRPLAY" and a format version, then the setup, the frames and the ending, in
// little-endian binary (whole numbers as variable-length integers, floats as their exact bits),
// so a replay steps the same frames with the same values. A frame stores only what changed since
// the frame before it.
struct Recording {
    // Version 2 added the objects a background scene load built in a frame; version 1 files
    // (which have none) still play.
    static constexpr std::uint16_t kVersion = 2;
    static constexpr std::uint16_t kOldestVersion = 1;

    // A value of the profile store, with its type ('i' int, 'f' float, 's' text).
    struct StoredValue {
        std::string key;
        char type = 'i';
        std::int32_t intValue = 0;
        float floatValue = 0;
        std::string text;
        bool operator==(const StoredValue&) const = default;
    };

    struct Setup {
        // The mode of a recording of a whole run of the game (from the start-up scene and the
        // menu), as opposed to one match begun by the command line.
        static constexpr const char* kWholeRun = "game";
        // "team", "solo", "mission" (with the map and level), or kWholeRun.
        std::string mode;
        std::string map;
        std::optional<int> level;
        // The combatants asked for (--bots); 0: the map's own.
        int bots = 0;
        std::uint32_t seed = 0;
        int width = 0;
        int height = 0;
        // How it was played, for people ("play", "autoplay fingers").
        std::string input;
        bool window = false;
        std::string language;
        // The device clock's local time at the start, in seconds.
        std::int64_t localSeconds = 0;
        // The whole profile store before the match began.
        std::vector<StoredValue> profile;
    };

    // An input fed to the UI event system, or a pause or resume of the application.
    struct Input {
        enum class When : unsigned char {
            // Between frames, before this frame's step (window events).
            Before,
            // At this frame's start, before the kit latches (scripted fingers).
            AtStart,
        };
        When when = When::Before;
        bool isPause = false;
        bool paused = false;
        engine::UiInput ui;
    };

    struct Button {
        std::string name;
        bool held = false, down = false, up = false;
    };
    struct Axis {
        std::string name;
        engine::Vector2 value{0, 0};
    };

    struct Frame {
        // The real seconds the world stepped by, and the audio clock game code read.
        float delta = 0;
        double audioClock = 0;
        std::vector<Input> inputs;
        // Changes of the latched state since the frame before.
        std::vector<Button> buttons;
        std::vector<Axis> axes;
        // The answers game code got, in order, when it asked in this frame whether a sound is
        // still heard (the first frame's also hold those asked before it).
        std::vector<bool> playing;
        // Root objects a background scene load built in this frame: the load's pace follows the
        // wall clock, which a replay must not, or the scene comes frames earlier or later.
        std::uint32_t built = 0;
        // Every whole second of the run: the world's hash at this frame's start.
        std::optional<int> second;
        std::uint64_t hash = 0;
    };

    struct Ending {
        // The match's report when its results came (MatchRunner::ToText); empty when the
        // recording stopped before them.
        std::string report;
        // What the match changed in the profile ("key: before -> after" lines).
        std::string payment;
    };

    Setup setup;
    std::vector<Frame> frames;
    Ending ending;

    // Throws Recording::Error with a message naming the file.
    static Recording Load(const std::filesystem::path& file);
    // Writes through a temporary file, so a failed write leaves no half file; throws Error.
    void Save(const std::filesystem::path& file) const;

    // The device clock of a recorded run (and of its replay) in a frame: from its start, the
    // seconds its frames stepped, not the wall clock.
    static engine::DeviceClock::TimePoint ClockAt(engine::DeviceClock::TimePoint start, double played);

    std::string Encode() const;
    // `what` names the data in messages (the file).
    static Recording Decode(const std::string& bytes, const std::string& what);

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
};
