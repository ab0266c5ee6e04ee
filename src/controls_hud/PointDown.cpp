/*
 * Shows the scoreboard plane while a widget or the logical button is held. Both inputs end in
 * OnPlayerInfoEnter and OnPlayerInfoExit, which share hiddenCard_: the press notes the card it
 * hid, the release shows that card again.
 */
#include "controls_hud/PointDown.h"

#include "controls_hud/SimpleHUD.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchKit.h"
#include "match/MatchView.h"

REGISTER_COMPONENT(PointDown);

void PointDown::Configure(engine::ConfigReader& r) {
    r.Reference("killinfoPlane", killinfoPlane);
}

bool PointDown::DeathmatchRunning() {
    return MatchView::IsDeathmatch() && !MatchView::AllPlayers().empty();
}

void PointDown::Update() {
    engine::TouchKit* kit = engine::TouchKit::Current();
    if (!kit) return;
    if (kit->GetButtonDown(kScoreboardButton)) OnPlayerInfoEnter();
    if (kit->GetButtonUp(kScoreboardButton)) OnPlayerInfoExit();
}

void PointDown::OnPointerDown(engine::PointerEventData&) {
    OnPlayerInfoEnter();
}

void PointDown::OnPointerUp(engine::PointerEventData&) {
    OnPlayerInfoExit();
}

void PointDown::OnPlayerInfoEnter() {
    if (!DeathmatchRunning()) return;
    if (SimpleHUD* hud = SimpleHUD::Instance) {
        // Release does not bring this plane back; hiddenCard_ covers just the card.
        if (hud->_noTimeFirstPlane && hud->_noTimeFirstPlane->activeSelf())
            hud->_noTimeFirstPlane->SetActive(false);
        if (hud->revivalPlane && hud->revivalPlane->activeInHierarchy())
            if (engine::Transform* card = hud->revivalPlane->transform().Find("Card"))
                if (card->gameObject().activeSelf()) {
                    card->gameObject().SetActive(false);
                    hiddenCard_ = &card->gameObject();
                }
    }
    if (killinfoPlane) killinfoPlane->SetActive(true);
}

void PointDown::OnPlayerInfoExit() {
    // Comes before the deathmatch check, so the card returns even if the match ended during the
    // hold.
    if (engine::GameObject* card = hiddenCard_.Get()) card->SetActive(true);
    hiddenCard_.Reset();
    if (!DeathmatchRunning()) return;
    if (killinfoPlane) killinfoPlane->SetActive(false);
}
