#include "controls_hud/PointDown.h"

#include "controls_hud/SimpleHUD.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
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
    if (SimpleHUD* hud = SimpleHUD::Instance)
        if (hud->_noTimeFirstPlane && hud->_noTimeFirstPlane->activeSelf())
            hud->_noTimeFirstPlane->SetActive(false);
    if (killinfoPlane) killinfoPlane->SetActive(true);
}

void PointDown::OnPlayerInfoExit() {
    if (!DeathmatchRunning()) return;
    if (killinfoPlane) killinfoPlane->SetActive(false);
}
