#include "match/SceneMatchBodies.h"

#include "combat/CharacterDamage.h"
#include "combat/FPSPlayer.h"
#include "combat/HealthScript.h"
#include "engine/ai/FirstPersonController.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/ai/SoldierGun.h"
#include "engine/ai/TargetRecord.h"
#include "engine/ai/WaypointGroup.h"
#include "engine/ai/ZombieAI.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"

engine::GameObject* SceneMatchBodies::CreateBody(const std::string& model, const engine::Vector3& position,
                                                 const engine::Quaternion& rotation) {
    return engine::Instantiate(model, position, rotation);
}

void SceneMatchBodies::AddBotHealth(engine::GameObject& body, float hitPoints) {
    if (auto* health = body.GetComponent<HealthScript>()) health->health += hitPoints;
}

void SceneMatchBodies::AddZombieHealth(engine::GameObject& body, float hitPoints) {
    if (auto* health = body.GetComponent<CharacterDamage>()) health->UpdateAddHP(hitPoints);
}

void SceneMatchBodies::SetShooterId(engine::GameObject& body, int id) {
    if (auto* gun = body.GetComponentInChildren<engine::SoldierGun>(true)) gun->shooterId = id;
    // The AI names attackers and victims by the same id. A model of no side (solo matches)
    // fights everybody: it gets a team of its own.
    if (auto* record = body.GetComponent<engine::TargetRecord>()) {
        record->combatantId = id;
        if (record->teamId < 0) record->teamId = kOwnTeamBase + id;
    }
}

void SceneMatchBodies::GiveWaypoints(engine::GameObject& body, engine::Transform& group) {
    auto* zombie = body.GetComponent<engine::ZombieAI>();
    if (!zombie || zombie->firstWaypoint <= 0) return;
    auto* walk = group.gameObject().GetComponent<engine::WaypointGroup>();
    if (!walk) walk = group.gameObject().AddComponent<engine::WaypointGroup>();
    zombie->SetWaypointGroup(walk);
}

void SceneMatchBodies::MovePlayer(engine::GameObject& player, const engine::Vector3& feet) {
    if (auto* walker = player.GetComponent<engine::FirstPersonController>())
        walker->Teleport(feet);
    else
        player.transform().SetPosition(feet);
}

void SceneMatchBodies::SetPlayerLook(engine::GameObject& player, const engine::Quaternion& rotation) {
    if (auto* look = player.GetComponentInChildren<engine::FirstPersonLook>(true))
        look->SetRo(rotation);
    else
        player.transform().SetRotation(rotation);
}

void SceneMatchBodies::RegisterPlayerAsTarget(engine::GameObject& player) {
    if (auto* record = player.GetComponent<engine::TargetRecord>()) record->Register();
}

void SceneMatchBodies::SetPlayerGodMode(engine::GameObject& player, bool on) {
    if (auto* health = player.GetComponent<FPSPlayer>()) health->isGodMode = on;
}

void SceneMatchBodies::StartPlayerBulletTime(engine::GameObject& player, float seconds) {
    if (auto* health = player.GetComponent<FPSPlayer>()) health->ActivateBulletTime(seconds);
}

bool SceneMatchBodies::PlayerDiedForGood(const engine::GameObject& player) const {
    const auto* health = player.GetComponent<FPSPlayer>();
    return health && health->activeDie;
}
