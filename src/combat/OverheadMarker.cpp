/*
 * Floats a side marker, a health bar and a name tag over a bot or zombie and keeps them facing the
 * camera. Awake finds the health component and builds whichever parts were not supplied by
 * reference. Each LateUpdate then decides what is visible, looks up the name until it is found,
 * and poses the marker and the bar's fill. The parts this code creates hang under one root, so
 * turning and scaling that root carries them along.
 */
#include "combat/OverheadMarker.h"

#include <algorithm>

#include "combat/BotIdentity.h"
#include "combat/CharacterDamage.h"
#include "combat/FloatingText.h"
#include "combat/HealthScript.h"
#include "combat/MatchLink.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

REGISTER_COMPONENT(OverheadMarker);

namespace {

constexpr float kBarWidth = 0.8f;
constexpr float kBarHeight = 0.08f;

GameObject* Quad(GameObject& parent, const char* name, const Vector3& at, const Vector3& size,
                 const Color& color) {
    GameObject* g = parent.scene().CreateGameObject(name, &parent.transform());
    // Keeps the marker on the ignore-raycast layer, so casts that leave that layer out pass by it.
    g->SetLayer(LayerTable::kIgnoreRaycastLayer);
    g->transform().SetLocalPosition(at);
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetShape(MeshRenderer::Shape::Box, size);
    r->material.color = color;
    // Unlit and without fog, so the colour does not change with the scene's light or with
    // distance.
    r->material.unlit = true;
    r->material.fog = false;
    return g;
}

}  // namespace

void OverheadMarker::Configure(ConfigReader& r) {
    // Used once, when Build places the root; changing it after Awake does not move the marker.
    r.Field("height", height);
    r.Field("hurtColor", hurtColor);
    r.Field("healthyColor", healthyColor);
    r.Reference("teamState", teamState);
    r.Reference("hpState", hpState);
    r.Reference("sliderHp", sliderHp);
    r.Reference("nameTag", nameTag);
}

void OverheadMarker::Awake() {
    bot_ = gameObject().GetComponent<HealthScript>();
    zombie_ = gameObject().GetComponent<CharacterDamage>();
    Build();
}

void OverheadMarker::Build() {
    root_ = gameObject().scene().CreateGameObject("Marker", &transform());
    root_->SetLayer(LayerTable::kIgnoreRaycastLayer);
    root_->transform().SetLocalPosition({0, height, 0});
    const BotIdentity* identity = gameObject().GetComponent<BotIdentity>();
    const Color side = identity ? identity->displayColor : Color{1, 1, 1, 1};
    if (!teamState) {
        teamState = Quad(*root_, "TeamState", {0, 0, 0}, {0.16f, 0.16f, 0.01f}, side);
        // Turns the square by 45 degrees so that it stands on a corner as a diamond.
        teamState->transform().SetLocalEulerAngles({0, 0, 45});
    }
    if (!hpState) {
        hpState =
            Quad(*root_, "HpState", {0, 0.2f, 0}, {kBarWidth, kBarHeight, 0.01f}, {0.08f, 0.08f, 0.08f, 1});
        // A fill supplied without its bar is dropped, so the one made below becomes a child of the
        // new bar and moves and hides with it.
        sliderHp = nullptr;
    }
    // The bar's face lies at -0.005 and the fill's at -0.011, so the two surfaces do not coincide.
    // The fill starts at full width and is only ever scaled down.
    if (!sliderHp)
        sliderHp =
            Quad(*hpState, "Fill", {0, 0, -0.006f}, {kBarWidth, kBarHeight * 0.75f, 0.01f}, healthyColor);
    fillRenderer_ = sliderHp->GetComponent<MeshRenderer>();
    if (!nameTag) {
        nameTag = gameObject().scene().CreateGameObject("NameTag", &root_->transform());
        nameTag->SetLayer(LayerTable::kIgnoreRaycastLayer);
        nameTag->transform().SetLocalPosition({0, 0.42f, 0});
        name_ = nameTag->AddComponent<FloatingText>();
        name_->characterHeight = 0.22f;
        name_->minSize = 13;
        name_->maxSize = 20;
        name_->hideBehindWalls = true;
        name_->color = side;
    } else {
        // May be null when the supplied tag has no FloatingText; the tag then stays hidden,
        // because named_ cannot become true.
        name_ = nameTag->GetComponent<FloatingText>();
    }
    // Both start hidden until CheckStateBar finds a name or a hurt owner.
    nameTag->SetActive(false);
    hpState->SetActive(false);
}

bool OverheadMarker::Alive() const {
    // The bot's component wins if both are present, here as in Hurt and Fill. With neither, the
    // owner counts as not alive and the marker stays off.
    if (bot_) return bot_->health > 0;
    if (zombie_) return zombie_->hitPoints > 0;
    return false;
}

bool OverheadMarker::Hurt() const {
    if (bot_) return bot_->isGetHurt;
    if (zombie_) return zombie_->isGetHurt;
    return false;
}

float OverheadMarker::Fill() const {
    // Zombie missions are tested first because they also count as missions and would otherwise get
    // the plain mission base.
    const float base = MatchLink::IsZombieMission() ? kZombieMissionBase
                       : MatchLink::IsMission()     ? kMissionBase
                                                    : kDeathmatchBase;
    const float hp = bot_ ? bot_->health : zombie_ ? zombie_->hitPoints : 0;
    // The controller's bonus belongs to full health. With a base of 100, a bonus of 50 and 75
    // points left, the bar is half full.
    const float full = base + MatchLink::EnemyHealthAdd();
    // Health above the expected maximum is shown as a full bar, and a maximum of zero or less as
    // an empty one instead of dividing by it.
    return full > 0 ? std::clamp(hp / full, 0.f, 1.f) : 0.f;
}

void OverheadMarker::Show(GameObject* part, bool visible) {
    // Switches only on a change, so calling this every frame does not set an unchanged state
    // again; a null part is skipped.
    if (part && part->activeSelf() != visible) part->SetActive(visible);
}

void OverheadMarker::CheckStateBar() {
    Camera* cam = Camera::main();
    // Right over the camera (a friend pressed against us) the marker would cover the view.
    const bool inView = cam && math::Distance(root_->transform().GetPosition(),
                                              cam->transform().GetPosition()) >= kMinViewDistance;
    // Also false without a camera, so the code after the early return can use `cam` unchecked.
    const bool alive = Alive() && inView;
    Show(teamState, alive);
    Show(hpState, alive && Hurt());
    if (!alive) {
        Show(nameTag, false);
        return;
    }
    // Tried every frame until the score records yield a name, then not again. Outside a deathmatch
    // no name is looked up.
    if (!named_ && MatchLink::IsDeathmatch()) {
        const std::string name = MatchLink::CombatantName(MatchLink::CombatantIdOf(gameObject().name));
        if (!name.empty() && name_) {
            name_->text = name;
            named_ = true;
        }
    }
    Show(nameTag, named_);

    const Vector3 camPos = cam->transform().GetPosition();
    const Vector3 at = root_->transform().GetPosition();
    // Up to 8 units away the scale stays 1; beyond that it grows with distance, to 3 at 24 units,
    // so the marker keeps about the same size on screen.
    const float k = std::max(1.f, math::Distance(at, camPos) * 0.125f);
    // Takes the camera's own rotation instead of aiming at its position, so the marker stays
    // parallel to the view.
    root_->transform().SetRotation(cam->transform().GetRotation());
    root_->transform().SetLocalScale({k, k, k});

    if (hpState && hpState->activeSelf() && sliderHp) {
        const float f = Fill();
        // The small minimum keeps the scale from becoming zero when the fill is empty.
        sliderHp->transform().SetLocalScale({std::max(f, 1e-3f), 1, 1});
        Vector3 p = sliderHp->transform().GetLocalPosition();
        // Scaling shrinks the fill around its centre, so it is shifted to keep the left end fixed.
        // At f = 0.25 it is 0.2 wide and centred at -0.3, and its left end stays at -0.4.
        p.x = -kBarWidth * 0.5f * (1 - f);
        sliderHp->transform().SetLocalPosition(p);
        // Exactly half already shows the hurt colour.
        if (fillRenderer_) fillRenderer_->material.color = f > 0.5f ? healthyColor : hurtColor;
    }
}

void OverheadMarker::LateUpdate() {
    CheckStateBar();
}
