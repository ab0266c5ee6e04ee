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
class GameMode {
public:
    static constexpr const char* kStartupScene = "Startup";

    // Opens the start-up scene with the run-wide services, as the game starts.
    static void Start(engine::Application& app);

    static bool Asked(const RunOptions& options);
    static std::string Check(RunContext& run);
    static int Run(RunContext& run);
};
