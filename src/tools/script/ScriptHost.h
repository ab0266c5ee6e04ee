#pragma once

#include <string>

namespace engine {
class World;
struct InputEvent;
}  // namespace engine

// What the script driver runs on: the world it reads and touches, its frames, and what only the
// program around it can do. The program's host is AppScriptHost; tests bring their own.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // The world now (a restart makes a new one).
    virtual engine::World& world() = 0;
    // Runs one frame; false when the run is over (the window closed, the game quit).
    virtual bool RunFrame() = 0;
    // Starts the app again from the start-up scene on the same data folder, as a person who
    // closes the game and opens it again. Empty, or why it cannot.
    virtual std::string Restart() = 0;
    // Writes the picture of the next frame to `file` as a PNG. Empty, or why it cannot.
    virtual std::string Screenshot(const std::string& file) = 0;
    // Hands a key or typing event to the game as the window would. Empty, or why it cannot. The
    // default gives it to the running application (engine::Application::Current()).
    virtual std::string SendEvent(const engine::InputEvent& event);
};
