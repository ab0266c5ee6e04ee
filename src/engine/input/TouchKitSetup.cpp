/*
 * Installs a TouchKit in the application's world, loads its bindings and then forwards window
 * events to it, so broken bindings throw before the listener is added.
 */
#include "engine/input/TouchKitSetup.h"

#include "engine/app/Application.h"
#include "engine/input/TouchKit.h"

namespace engine {

TouchKit& InstallTouchKit(Application& app, const std::string& bindingsAsset) {
    TouchKit& kit = TouchKit::Install(app.world());
    kit.LoadBindings(bindingsAsset);
    app.AddEventListener([&kit](const InputEvent& e) { kit.HandleEvent(e); });
    return kit;
}

}  // namespace engine
