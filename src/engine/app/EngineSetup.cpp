#include "engine/app/EngineSetup.h"

#include <map>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/app/Window.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/TouchKit.h"
#include "engine/input/TouchKitSetup.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

namespace {

void SyncScreenSize() {
    Canvas::SetScreenSize(Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
    Camera::SetScreenSize(Screen::width(), Screen::height());
}

// The mouse is one pointer; each finger of a touch screen is its own.
int UiPointerId(const InputEvent& e) {
    if (e.pointerKind == InputEvent::PointerKind::Mouse) return UiEventSystem::kMousePointerId;
    // Keeps the low 30 bits, so a 64-bit finger id becomes a non-negative int: 0x140000005 turns
    // into 5.
    return static_cast<int>(e.pointerId & 0x3fffffff);
}

// Keeps the window's relative mouse mode in step with what the touch kit asks (mouse look while
// the pointer is captured; Escape gives it back).
class PointerCaptureSync : public System {
public:
    // Keeps a reference only, so the window must outlive this system.
    explicit PointerCaptureSync(Window& window) : window_(window) {}
    void Update() override {
        TouchKit* kit = TouchKit::Current();
        if (!kit || kit->WantsPointerCapture() == kit->pointerCaptured()) return;
        bool want = kit->WantsPointerCapture();
        // The kit is told of the change only if the window accepted it. After a refusal the two
        // still differ, and the next Update tries again.
        if (window_.SetRelativeMouseMode(want)) kit->SetPointerCaptured(want);
    }

private:
    Window& window_;
};

// F11 and Alt+Enter switch full screen, whatever the game shows.
bool IsFullScreenKey(const InputEvent& e) {
    if (e.type != InputEvent::Type::KeyDown || e.repeat) return false;
    if (e.keyName == "F11") return true;
    return e.alt && (e.keyName == "Return" || e.keyName == "Keypad Enter");
}

void RouteToUi(const InputEvent& e) {
    UiEventSystem* ui = UiEventSystem::Current();
    if (!ui) return;
    // A captured mouse looks around; its hidden cursor must not click widgets.
    if (e.pointerKind == InputEvent::PointerKind::Mouse && TouchKit::Current() &&
        TouchKit::Current()->pointerCaptured() &&
        (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp ||
         e.type == InputEvent::Type::PointerMove))
        return;
    Vector2 at(e.x, e.y);
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            // Only the left mouse button acts as a finger on the UI.
            if (e.pointerKind == InputEvent::PointerKind::Mouse && e.button != 1) return;
            ui->PointerDown(UiPointerId(e), at);
            break;
        case InputEvent::Type::PointerMove:
            ui->PointerMove(UiPointerId(e), at);
            break;
        case InputEvent::Type::PointerUp:
            if (e.pointerKind == InputEvent::PointerKind::Mouse && e.button != 1) return;
            ui->PointerUp(UiPointerId(e), at);
            break;
        case InputEvent::Type::Wheel:
            ui->Scroll(UiEventSystem::kMousePointerId, at, Vector2(e.dx, e.dy));
            break;
        case InputEvent::Type::TextInput:
            ui->TextInput(e.text);
            break;
        case InputEvent::Type::KeyDown: {
            static const std::map<std::string, UiKey> kKeys = {
                {"Backspace", UiKey::Backspace}, {"Delete", UiKey::Delete},      {"Left", UiKey::Left},
                {"Right", UiKey::Right},         {"Home", UiKey::Home},          {"End", UiKey::End},
                {"Return", UiKey::Enter},        {"Keypad Enter", UiKey::Enter}, {"Escape", UiKey::Escape}};
            if (auto it = kKeys.find(e.keyName); it != kKeys.end()) ui->KeyDown(it->second);
            break;
        }
        case InputEvent::Type::Resized:
            SyncScreenSize();
            break;
        default:
            break;
    }
}

}  // namespace

void InstallEngineSystems(Application& app) {
    World& world = app.world();
    SyncScreenSize();
    world.AddSystem(std::make_unique<PhysicsWorld>());
    world.AddSystem(std::make_unique<UiEventSystem>());
    world.AddSystem(std::make_unique<SceneManager>());
    // A sound card plays in real time; a run on a fixed step keeps the audio clock (which weapons
    // fire by) in step with its frames instead, silent.
    const bool realTime = !app.headless() && !app.options().fixedStep;
    world.AddSystem(std::make_unique<AudioSystem>(realTime ? AudioOutput::Device : AudioOutput::Null,
                                                  app.options().audioMeter));
    if (!app.headless()) {
        Renderer* renderer = world.AddSystem(std::make_unique<Renderer>());
        renderer->SetUiSource([] { return UiDrawListBuilder::Build(); });
    }
    app.AddEventListener(RouteToUi);
    InstallTouchKit(app);
    if (Window* window = app.window()) {
        world.AddSystem(std::make_unique<PointerCaptureSync>(*window));
        app.AddEventListener([window](const InputEvent& e) {
            if (!IsFullScreenKey(e)) return;
            window->SetFullScreen(!window->fullScreen());
            Screen::SetFullScreenState(window->fullScreen());
            Log::Info("window: full screen {}", window->fullScreen() ? "on" : "off");
        });
    }
}

}  // namespace engine
