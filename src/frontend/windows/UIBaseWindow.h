#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frontend/windows/UIType.h"

namespace engine {
class Animator;
}

class UIWindowPanel;

// Base of every menu window. UIWindowManager creates a window from its template, puts it in a
// UIWindowPanel and sets selfUIType; the window controller then calls the four hooks:
//   OnWindowEnable   its holder was shown: the base plays the opening animation.
//   OnWindwoDisable  its holder is closing: the base plays the closing animation and hides the
//                    holder kClosingSeconds later (at once without an animator).
//   OnWindowEnter    it is the top main window again because the one above it closed.
//   OnWindowExit     another main window opened above it.
// A window that overrides a hook calls the base's to keep the animation. Windows also use the
// engine's own enable and disable hooks, which follow their holder's visibility.
//
// The animation is the Animator set in the template (`animator`, optional): its state "Idle" is
// played forwards (float "IS" = 1) from its start to open, and backwards ("IS" = -1) from its
// end to close, so its length must not pass kClosingSeconds. Inside a window class the member
// function UIType() hides the enumeration's name where a type is expected: write ::UIType there
// (UIType::ShopPlane still names the enumerator).
class UIBaseWindow : public engine::Component {
public:
    static constexpr const char* kSpeedParameter = "IS";
    static constexpr const char* kAnimationState = "Idle";
    static constexpr float kClosingSeconds = 0.667f;

    ::UIType selfUIType = ::UIType::UnKnown;
    engine::Ref<UIWindowPanel> uiWindowPanel;
    engine::Ref<engine::Animator> animator;

    // Fields: animator (object path of the object with the Animator). A window with fields of
    // its own reads them after calling this.
    void Configure(engine::ConfigReader& reader) override;

    virtual void OnWindowEnable();
    virtual void OnWindwoDisable();
    virtual void OnWindowEnter() {}
    virtual void OnWindowExit() {}
    // The back key (Escape) while this is the top window: a window that answers true closes
    // itself (or its inner panel) in OnBackKey, and the key does nothing else. The base keeps it.
    virtual bool TakesBackKey() const { return false; }
    virtual void OnBackKey() {}

    ::UIType UIType() const { return selfUIType; }
    // Between OnWindwoDisable with an animation and the holder being hidden.
    bool IsClosing() const { return IsRoutineRunning(closing_); }

private:
    engine::Routine HideAfterClosing();
    // The holder, or this window's own object when it is shown outside a holder.
    void HideHolder();

    engine::RoutineId closing_;
};
