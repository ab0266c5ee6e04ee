/*
 * Turns the Button on its own object into a link to other games. Awake attaches the click, and
 * OnClick decides at press time between the more-games page and the configured store page.
 */
#include "frontend/screens/HighRecommentInLoading.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/StorePage.h"
#include "engine/ui/Button.h"
#include "frontend/screens/MoreGamesControllerFull.h"
#include "frontend/windows/EventTriggerListener.h"

REGISTER_COMPONENT(HighRecommentInLoading);

void HighRecommentInLoading::Configure(engine::ConfigReader& r) {
    r.Field("_highlyGamePackageId", _highlyGamePackageId);
}

// The button is looked up on this object only, not among its children, and its absence stops
// set-up with a content error.
void HighRecommentInLoading::Awake() {
    engine::Button* button = gameObject().GetComponent<engine::Button>();
    if (!button)
        throw engine::ContentError("'" + gameObject().name + "' (HighRecommentInLoading) needs a Button");
    EventTriggerListener::OnClickAddListener(
        button, [this] { OnClick(); }, true);
}

// The page wins whenever an instance exists, even if a package id is set. With neither a page nor
// an id the press does nothing.
void HighRecommentInLoading::OnClick() {
    if (MoreGamesControllerFull* page = MoreGamesControllerFull::Instance) {
        page->Show();
        return;
    }
    if (!_highlyGamePackageId.empty()) engine::StorePage::Open(_highlyGamePackageId);
}
