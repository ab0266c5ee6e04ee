/*
 * Carries out a match's requests on scene objects, creating bodies from templates and moving,
 * turning and querying the player. Components are looked up on each call and nothing is cached, so
 * a replaced body needs no registration here.
 */
#include "match/SceneMatchBodies.h"

#include "combat/FPSPlayer.h"
#include "engine/ai/FirstPersonController.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"

engine::GameObject* SceneMatchBodies::CreateBody(const std::string& model, const engine::Vector3& position,
                                                 const engine::Quaternion& rotation) {
    return engine::Instantiate(model, position, rotation);
}

void SceneMatchBodies::AddBotHealth(engine::GameObject&, float) {}

void SceneMatchBodies::AddZombieHealth(engine::GameObject&, float) {}

void SceneMatchBodies::SetShooterId(engine::GameObject&, int) {}

void SceneMatchBodies::GiveWaypoints(engine::GameObject&, const std::vector<engine::Transform*>&) {}

// A body with a walker is moved through its Teleport; any other has its transform set, with the
// feet point used as its position.
void SceneMatchBodies::MovePlayer(engine::GameObject& player, const engine::Vector3& feet) {
    if (auto* walker = player.GetComponent<engine::FirstPersonController>())
        walker->Teleport(feet);
    else
        player.transform().SetPosition(feet);
}

// The look component may sit on a child, so the children are searched too; without one the whole
// body turns.
void SceneMatchBodies::SetPlayerLook(engine::GameObject& player, const engine::Quaternion& rotation) {
    if (auto* look = player.GetComponentInChildren<engine::FirstPersonLook>(true))
        look->SetRo(rotation);
    else
        player.transform().SetRotation(rotation);
}

void SceneMatchBodies::RegisterPlayerAsTarget(engine::GameObject&) {}

void SceneMatchBodies::SetPlayerGodMode(engine::GameObject& player, bool on) {
    if (auto* health = player.GetComponent<FPSPlayer>()) health->isGodMode = on;
}

void SceneMatchBodies::StartPlayerBulletTime(engine::GameObject& player, float seconds) {
    if (auto* health = player.GetComponent<FPSPlayer>()) health->ActivateBulletTime(seconds);
}

// A body without an FPSPlayer counts as not dead.
bool SceneMatchBodies::PlayerDiedForGood(const engine::GameObject& player) const {
    const auto* health = player.GetComponent<FPSPlayer>();
    return health && health->activeDie;
}
