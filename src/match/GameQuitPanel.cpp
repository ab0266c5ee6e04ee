/*
 * Asks the player to confirm quitting and shows a banner meanwhile. Awake finds both buttons and
 * wires them to the click handlers; enabling and disabling the window shows and hides the banner.
 * One handler quits after a short delay, the other closes the window by the route it was opened.
 */
#include "match/GameQuitPanel.h"

#include <string>

#include "engine/app/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "frontend/windows/UIMainController.h"
#include "platform_services/RectangleBannerController.h"

REGISTER_COMPONENT(GameQuitPanel);

engine::Button* GameQuitPanel::FindButton(const char* name) const {
    auto* button = GameUtility::FindDeepChild<engine::Button>(&transform(), name);
    // Stops at creation, so Awake never registers a click on a null button.
    if (!button)
        throw engine::ContentError("quit window '" + gameObject().name + "' has no button '" + name + "'");
    return button;
}

void GameQuitPanel::Awake() {
    ResourceManager::GetInstance().LoadTemplateSprites(gameObject());
    _quitGameBtn = FindButton(kQuitGameName);
    _cancelQuitBtn = FindButton(kCancelQuitName);
    EventTriggerListener::OnClickAddListener(
        _quitGameBtn, [this] { OnClickQuitGameBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _cancelQuitBtn, [this] { OnClickCancelQuitBtn(); }, true);
}

void GameQuitPanel::OnEnable() {
    if (!AdServiceManager::instance) return;
    RectangleBannerController* banner = AdServiceManager::instance->RectangleBanner();
    // Checked only as the window opens: a banner that loads later is not shown by this window
    // until it is enabled again.
    if (banner && banner->Loaded()) banner->Show(RectangleBannerController::kPositionTop);
}

void GameQuitPanel::OnDisable() {
    if (!AdServiceManager::instance) return;
    if (RectangleBannerController* banner = AdServiceManager::instance->RectangleBanner()) banner->Hide();
}

void GameQuitPanel::OnClickQuitGameBtn() {
    // The callback captures nothing, so it does not depend on the window's members when it runs.
    Invoke(kQuitDelay, [] {
        engine::Log::Info("quit confirmed: quitting");
        if (engine::Application* app = engine::Application::Current()) app->Quit();
    });
}

void GameQuitPanel::OnClickCancelQuitBtn() {
    UIMainController* controller = UIMainController::instance;
    if (!controller) return;
    // Pop acts on the top of the stack, so it is used only when the controller reports a known
    // window there.
    if (controller->GetCurrentUIType() != ::UIType::UnKnown)
        controller->Pop();
    else
        OnWindwoDisable();  // shown outside the stack: it closes itself
}
