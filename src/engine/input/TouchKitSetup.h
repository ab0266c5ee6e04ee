#pragma once

#include <string>

namespace engine {

class Application;
class TouchKit;

// Adds the touch kit to the application's world with the desktop bindings from `bindingsAsset`
// and hands it every window event. Call it after InstallEngineSystems, so the UI event system
// has seen each pointer event before the kit does. Throws ContentError for broken bindings.
TouchKit& InstallTouchKit(Application& app, const std::string& bindingsAsset = "input/bindings");

}  // namespace engine
