#pragma once

#include <string>

namespace engine {
class Application;
}
class RunContext;
struct RunOptions;

// `skirmish`: the game as a player starts it. The start-up scene opens with the run-wide services
// (RunServices: the start-up state, the front end's services, the catalogue); on the first frame
// the start-up state starts the splash, which opens the menu scene "Start" after its 5 s. In a
// window it runs until the window closes; headless for the shared headless frames unless told.
//
// Recording: with --record FILE, or while the stored setting kRecordKey is 1, the whole run is
// recorded (ReplayRecorder) until it ends: into FILE, or into a new file in the data folder's
// kReplayFolder named by the date and time.
class GameMode {
public:
    static constexpr const char* kStartupScene = "Startup";
    static constexpr const char* kRecordKey = "RecordReplays";
    static constexpr const char* kReplayFolder = "replays";

    // Opens the start-up scene with the run-wide services, as the game starts.
    static void Start(engine::Application& app);

    static bool Asked(const RunOptions& options);
    static std::string Check(RunContext& run);
    static int Run(RunContext& run);
};
