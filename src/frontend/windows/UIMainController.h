#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"
#include "frontend/windows/UIType.h"

namespace engine {
class GameObject;
}

class GameUIRoot;
class UIBaseWindow;

// The window controller of the menu scene: it opens and closes the main windows (full screens,
// Push / Pop) and the popups (HttpPush / HttpPop) over three layers found by object name when it
// is created: "UIRootBack" (covered main windows, still visible behind), "UIRootFront" (the
// current main window) and "UIRootHelp" (popups). It looks for them among its own descendants
// first, then in the scene; each gets a GameUIRoot if it has none; a missing layer is broken
// content (engine::ContentError). `mainPlane`, the menu's home view, is hidden while a main
// window is open. The framework never closes windows by itself: windows close through their own
// buttons. The device back key ("Escape" of the touch kit) goes first to the top window (the top
// popup, else the top main window): one that takes it (UIBaseWindow::TakesBackKey) closes and the
// press does nothing else. Otherwise the key pressed twice within _countDown seconds of game time
// quits the application; a single press does nothing.
//
// One per menu scene: `instance` is set when it is created and cleared when it is destroyed, so
// code that also runs in a match tests it for null.
class UIMainController : public engine::Component {
public:
    static constexpr const char* kBackLayerName = "UIRootBack";
    static constexpr const char* kFrontLayerName = "UIRootFront";
    static constexpr const char* kHelpLayerName = "UIRootHelp";
    static constexpr const char* kBackKeyButton = "Escape";

    static inline engine::InstanceSlot<UIMainController> instance;

    GameUIRoot* uiRootBack = nullptr;
    GameUIRoot* uiRootFrontMain = nullptr;
    GameUIRoot* uiRootHelp = nullptr;
    engine::Ref<engine::GameObject> mainPlane;

    ~UIMainController() override;
    // Fields: mainPlane (object path), _countDown (seconds).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Opens the main window `type`. When it is already open, closes the main windows above it
    // one by one and stops. Otherwise the current main window moves behind, untouched but for
    // OnWindowExit, mainPlane is hidden and `type` opens in front with its animation.
    void Push(UIType type);
    // Closes the current main window with its animation; the one below comes back to the front
    // (OnWindowEnter) or, when none is left, mainPlane shows again. Throws std::logic_error when
    // no main window is open (windows call it only from their close buttons).
    void Pop();
    // The top main window, UnKnown when none is open.
    UIType GetCurrentUIType() const;
    // Opens the popup `type`. A reward notice (RecieveRewardPlane) first closes the popup that
    // produced it. When `type` is already open, closes the popups above it and stops. Main
    // windows are not touched.
    void HttpPush(UIType type);
    // Closes the top popup; with no popup open calls `callback` instead when one is given (a
    // window shown outside the stack closes itself that way).
    void HttpPop(const std::function<void()>& callback = nullptr);

    // The top popup, else the top main window; null when none is open.
    UIBaseWindow* TopWindow() const;
    // A window took the back key this frame, or the top one would: other readers of the key
    // (the home view) leave it alone.
    bool BackKeyTaken() const;
    // Another reader acted on the back key this frame (the home view opened the settings).
    void TakeBackKey();

    // Bottom first.
    const std::vector<UIType>& windowStack() const { return windowStack_; }
    const std::vector<UIType>& httpWindowStack() const { return httpWindowStack_; }

private:
    GameUIRoot* FindLayer(const char* name);
    static bool Contains(const std::vector<UIType>& stack, UIType type);
    void ShowMainPlane(bool on);

    std::vector<UIType> windowStack_;
    std::vector<UIType> httpWindowStack_;
    float _countDown = 0.5f;
    long long backKeyTakenFrame_ = -1;
    bool _isFirstClick = false;
    float _endTime = 0;
};
