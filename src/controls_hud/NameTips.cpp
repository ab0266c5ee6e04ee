/*
 * Finds the enemy in front of the main camera each frame and writes its health to the Text on this
 * object. Update narrows the search in steps: a thick cast on the enemy layer, a line-of-sight
 * check, then the CharacterDamage on the root of the hit object. Failing a step leaves target
 * null, which hides the label.
 */
#include "controls_hud/NameTips.h"

#include <cmath>

#include "combat/CharacterDamage.h"
#include "combat/FPSPlayer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(NameTips);

void NameTips::Configure(engine::ConfigReader& reader) {
    engine::LayerMask::ReadLayer(reader, "enemyLayer", enemyLayer);
    engine::LayerMask::ReadLayer(reader, "ignoreLayer", ignoreLayer);
    reader.Field("AssistedTargetingRadius", AssistedTargetingRadius);
    if (AssistedTargetingRadius <= 0) reader.Fail("AssistedTargetingRadius", "the radius must be above 0");
}

void NameTips::Awake() {
    label_ = gameObject().GetComponent<engine::Text>();
    if (engine::Text* label = label_.Get()) label->SetEnabled(false);
}

// Tests the rounded value, not the raw one: 56.6 gives "HP: 57%", while 0.4 rounds to 0 and gives
// "HP: %".
std::string NameTips::FormatHp(float percent) {
    long rounded = std::lround(percent);
    return "HP: " + (rounded == 0 ? std::string() : std::to_string(rounded)) + "%";
}

void NameTips::Update() {
    engine::Text* label = label_.Get();
    if (!label) return;
    if (!player_) player_ = engine::GameObject::FindObjectOfType<FPSPlayer>();
    // Returns before the label is touched, so it keeps its last text and visibility. Without a
    // player the search still runs.
    if (FPSPlayer* player = player_.Get(); player && player->hitPoints < 1) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        label->SetEnabled(false);
        return;
    }
    const engine::Vector3 eye = camera->transform().GetPosition();
    CharacterDamage* target = nullptr;
    engine::RaycastHit hit;
    if (engine::Physics::SphereCast(eye, AssistedTargetingRadius, camera->transform().Forward(), hit,
                                    engine::Physics::kInfinity, 1 << enemyLayer) &&
        hit.gameObject) {
        // Inverted mask: every layer blocks the view except these three. The enemy layer is left
        // out so that the target's own colliders do not hide it.
        const int blockers =
            ~engine::LayerMask::GetMask({enemyLayer, ignoreLayer, GameLayers::Get().labelTransparent});
        engine::Transform& object = hit.gameObject->transform();
        if (!engine::Physics::Linecast(eye, object.GetPosition(), blockers))
            target = object.Root()->gameObject().GetComponent<CharacterDamage>();
    }
    if (target && target->hitPoints > 1) {
        label->text = FormatHp(target->GetNowHpPercent());
        label->SetEnabled(true);
    } else {
        label->SetEnabled(false);
    }
}
