#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class CommandLine;

// How one run of the program is set up. Filled from the command line (Register) or by a test.
struct AppOptions {
    bool help = false;
    bool version = false;
    // No window, no video subsystem: time advances by 1/fps per frame, so a run repeats exactly.
    bool headless = false;
    // Stop after this many frames; 0 runs until Quit (or the window closes).
    int frames = 0;
    // Frame rate of the run. 0: not given, 60, and the game may change it; a given value is
    // kept for the whole run (a headless run's frame delta stays 1/fps).
    int fps = 0;
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string assetsDir;
    std::string screenshot;
    // A scene to open instead of the game (a viewer for people who build maps); with `fly` its
    // camera flies free.
    std::string scene;
    bool fly = false;
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool noLog = false;
    bool verbose = false;
    bool offline = false;
    // A windowed run whose clock steps exactly 1/fps a frame, as a headless run's, however long
    // the frame took, with no wait between frames, and whose audio clock follows its frames
    // without playing sound (InstallEngineSystems): it plays the same on a loaded machine as on a
    // fast one (window tests, repeatable runs).
    bool fixedStep = false;
    // At the end of a match shown in a window (--play, --autoplay without --headless), print the
    // measured frame rate (FrameRateMeter) to standard error.
    bool fpsReport = false;
    // --audio-meter: mix the sound as a sound card would get it (headless too) and print its levels.
    bool audioMeter = false;
    std::string title = "Skirmish";

    static constexpr int kDefaultFps = 60;
    int EffectiveFps() const { return fps > 0 ? fps : kDefaultFps; }

    // Adds the engine's options to `cli`, each writing into this struct (which must outlive it).
    void Register(CommandLine& cli);
};

}  // namespace engine
