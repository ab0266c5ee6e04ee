#include "combat/CombatHooks.h"

#include "combat/BulletScript.h"
#include "combat/FPSPlayer.h"
#include "combat/HealthScript.h"
#include "combat/MatchLink.h"
#include "engine/ai/AIAgent.h"
#include "engine/ai/AISystem.h"
#include "engine/ai/TargetRecord.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

REGISTER_COMPONENT(CombatHooks);

CombatHooks* CombatHooks::Ensure() {
    if (!World::HasCurrent()) return nullptr;
    for (GameObject* root : World::Current().ActiveScene().Roots())
        if (auto* hooks = root->GetComponentInChildren<CombatHooks>(true)) return hooks;
    GameObject* go = World::Current().ActiveScene().CreateGameObject("CombatHooks");
    return go->AddComponent<CombatHooks>();
}

void CombatHooks::Configure(ConfigReader& r) {
    r.Field("defaultBullet", defaultBullet);
    if (defaultBullet.empty()) r.Fail("defaultBullet", "must name a bullet template");
}

void CombatHooks::Awake() {
    AISystem& ai = AISystem::Get();
    const std::string fallback = defaultBullet;
    ai.hooks.fire = [fallback](const ShotRequest& shot) { Fire(shot, fallback); };
    ai.hooks.melee = [](const MeleeStrike& strike) { Melee(strike); };
    removalListener_ = ai.npcs().AddRemovalListener(this, [](AIAgent&) {
        if (MatchLink::IsMission()) MatchLink::ReportMissionDeath();
    });
}

void CombatHooks::OnDestroy() {
    if (AISystem* ai = AISystem::Find()) ai->npcs().RemoveRemovalListener(removalListener_);
}

void CombatHooks::Fire(const ShotRequest& shot, const std::string& fallbackTemplate) {
    const std::string& path = shot.projectile.empty() ? fallbackTemplate : shot.projectile;
    BulletScript::Fire(path, shot.shooterId, shot.shooter, shot.origin, shot.direction);
}

void CombatHooks::Melee(const MeleeStrike& strike) {
    if (!strike.target || !strike.attacker) return;
    GameObject& target = strike.target->gameObject();
    Transform* attacker = &strike.attacker->transform();
    if (auto* player = target.GetComponent<FPSPlayer>()) {
        player->ApplyDamage(strike.damage, strike.attacker->CombatantId(), attacker, true, KillType::Melee);
    } else if (auto* bot = target.GetComponent<HealthScript>()) {
        bot->Damage(strike.damage, strike.attacker->CombatantId(), KillType::Melee, false);
    }
}
