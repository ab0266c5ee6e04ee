#include "frontend/windows/UIBaseWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "frontend/windows/UIWindowPanel.h"

REGISTER_COMPONENT(UIBaseWindow);

void UIBaseWindow::Configure(engine::ConfigReader& r) {
    r.Reference("animator", animator);
}

void UIBaseWindow::OnWindowEnable() {
    // Opened again while closing: the pending hide must not take the window away.
    StopRoutine(closing_);
    if (engine::Animator* a = animator.Get()) {
        a->SetFloat(kSpeedParameter, 1);
        a->Play(kAnimationState, 0);
    }
}

void UIBaseWindow::OnWindwoDisable() {
    StopRoutine(closing_);
    engine::Animator* a = animator.Get();
    // Nothing can be seen closing on a window that is not shown.
    if (!a || !isActiveAndEnabled() || !a->isActiveAndEnabled()) {
        HideHolder();
        return;
    }
    a->SetFloat(kSpeedParameter, -1);
    a->Play(kAnimationState, 1);
    closing_ = StartRoutine(HideAfterClosing());
}

engine::Routine UIBaseWindow::HideAfterClosing() {
    co_await engine::WaitSeconds(kClosingSeconds);
    HideHolder();
}

void UIBaseWindow::HideHolder() {
    engine::GameObject& holder = uiWindowPanel ? uiWindowPanel->gameObject() : gameObject();
    holder.SetActive(false);
}
