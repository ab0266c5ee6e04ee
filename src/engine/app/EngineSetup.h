#pragma once

namespace engine {

class Application;

// Adds the engine's systems to the application's world (physics, renderer with the UI drawn on top,
// audio (the sound device in a windowed run, the null device headless or on a fixed step), the UI event
// system, the scene manager) and routes the window's pointer, text and key events to the UI; then the
// touch-control kit with the desktop bindings, and mouse capture for mouse look.
void InstallEngineSystems(Application& app);

}  // namespace engine
