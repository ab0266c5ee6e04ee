/*
 * Shows a title and offers a way out. The close button and the back key both end in
 * OnClickCloseBtn, which chooses the route that keeps the controller's stacks in step with the
 * screen and otherwise hides the window directly.
 */
#include "frontend/windows/UIEmptyWindow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/services/GameUtility.h"
#include "frontend/windows/EventTriggerListener.h"
#include "frontend/windows/UIMainController.h"
#include "frontend/windows/UIWindowPanel.h"

REGISTER_COMPONENT(UIEmptyWindow);

void UIEmptyWindow::Configure(engine::ConfigReader& r) {
    UIBaseWindow::Configure(r);
    r.Field("titleKey", titleKey);
    // An empty key passes the check, and OnEnable then leaves the template's own title text as it
    // is.
    if (!titleKey.empty() && !engine::Localization::Instance().Has(titleKey))
        r.Fail("titleKey", "no text '" + titleKey + "' in the localization tables (assets/localization/)");
    r.Field("popup", popup);
}

void UIEmptyWindow::Awake() {
    _closeBtn = GameUtility::FindDeepChild<engine::Button>(&transform(), kCloseButtonName);
    if (!_closeBtn)
        throw engine::ContentError("window '" + gameObject().name + "' has no button '" + kCloseButtonName +
                                   "' to close it");
    // The title is optional, unlike the button: OnEnable skips a missing text.
    _titleTxt = GameUtility::FindDeepChild<engine::Text>(&transform(), kTitleName);
    EventTriggerListener::OnClickAddListener(
        _closeBtn, [this] { OnClickCloseBtn(); }, true);
}

void UIEmptyWindow::OnEnable() {
    if (_titleTxt && !titleKey.empty()) _titleTxt->text = engine::Localization::Instance().Text(titleKey);
}

void UIEmptyWindow::OnClickCloseBtn() {
    UIMainController* controller = UIMainController::instance;
    if (!controller) {
        HideSelf();
        return;
    }
    // HttpPop runs the callback only when no popup is stacked, which is how a popup shown outside
    // the stack still closes. Pop removes whichever main window is on top, so it is called only
    // when that is this window's type; otherwise another window would close instead.
    if (popup)
        controller->HttpPop([this] { HideSelf(); });
    else if (controller->GetCurrentUIType() == selfUIType)
        controller->Pop();
    else
        HideSelf();
}

void UIEmptyWindow::HideSelf() {
    // Closed as the framework would, so the closing animation still plays.
    OnWindwoDisable();
}
