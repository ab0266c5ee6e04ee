/*
 * Looks up what a scene already holds of its match and creates nothing. Every part may come back
 * null, so callers test each one before use.
 */
#include "match/MatchScene.h"

#include "combat/FPSPlayer.h"
#include "match/GameController.h"
#include "match/GameControllerNormalMode.h"
#include "match/MapInfo.h"
#include "match/MatchFinishPanel.h"
#include "match/MatchWeaponChooser.h"

namespace {

// The cast goes sideways from the interface to the component that implements it, since an
// interface such as MatchWeaponChooser is no Component itself. A null search result passes through
// the cast as null.
template <class Interface>
engine::GameObject* Carrier(engine::Scene& scene) {
    auto* found = MatchScene::FindInScene<Interface>(scene);
    auto* component = dynamic_cast<engine::Component*>(found);
    return component ? &component->gameObject() : nullptr;
}

}  // namespace

MatchScene::Parts MatchScene::Find(engine::Scene& scene) {
    Parts out;
    out.map = FindInScene<MapInfo>(scene);
    out.player = FindInScene<FPSPlayer>(scene);
    if (auto* c = FindInScene<GameController>(scene))
        out.controller = &c->gameObject();
    else if (auto* m = FindInScene<GameControllerNormalMode>(scene))
        out.controller = &m->gameObject();
    // Only roots are compared by name; with two of that name, the later one is kept.
    for (engine::GameObject* root : scene.Roots())
        if (root->name == kUI) out.ui = root;
    return out;
}

engine::GameObject* MatchScene::ResultsPanel(engine::Scene& scene) {
    return Carrier<MatchFinishPanel>(scene);
}

engine::GameObject* MatchScene::WeaponChooser(engine::Scene& scene) {
    return Carrier<MatchWeaponChooser>(scene);
}
