/*
 * Turns the Button on its own object into the way to the more-games page, hooking the click once
 * in Awake.
 */
#include "frontend/screens/MoreGameBtn.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "frontend/screens/MoreGamesControllerFull.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/windows/EventTriggerListener.h"

REGISTER_COMPONENT(MoreGameBtn);

void MoreGameBtn::Awake() {
    _moreGameBtn = gameObject().GetComponent<engine::Button>();
    if (!_moreGameBtn)
        throw engine::ContentError("more-games button '" + gameObject().name + "' needs a Button");
    ResourceManager::GetInstance().LoadTemplateSprites(gameObject());
    EventTriggerListener::OnClickAddListener(
        _moreGameBtn,
        [] {
            // The page is looked up on each click, not in Awake, so it does not matter which of
            // the two objects is created first.
            if (MoreGamesControllerFull* page = MoreGamesControllerFull::Instance) page->Show();
        },
        true);
}
