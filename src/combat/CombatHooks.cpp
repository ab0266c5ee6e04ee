/*
 * Connects the AI system's fire, melee and grenade hooks to the combat code of the active scene.
 * Ensure finds or creates the component, and its Awake installs the hooks, which forward each
 * request to the static methods here. A listener on the NPC registry reports mission deaths until
 * OnDestroy takes it off again.
 */
#include "combat/CombatHooks.h"

#include "combat/BotGrenade.h"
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
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

using namespace engine;

REGISTER_COMPONENT(CombatHooks);

namespace {
// The hooks of the active scene, so every bot that wakes does not search the whole scene.
Ref<CombatHooks> g_current;
}  // namespace

CombatHooks* CombatHooks::Ensure() {
    if (!World::HasCurrent()) return nullptr;
    Scene& scene = World::Current().ActiveScene();
    // The cached component counts only while it lives in the active scene. After a scene change
    // the roots are searched, inactive children included, and a new object is made only if that
    // finds nothing.
    if (CombatHooks* hooks = g_current.Get(); hooks && &hooks->gameObject().scene() == &scene) return hooks;
    for (GameObject* root : scene.Roots())
        if (auto* hooks = root->GetComponentInChildren<CombatHooks>(true)) {
            g_current = hooks;
            return hooks;
        }
    GameObject* go = scene.CreateGameObject("CombatHooks");
    g_current = go->AddComponent<CombatHooks>();
    return g_current.Get();
}

void CombatHooks::Configure(ConfigReader& r) {
    r.Field("defaultBullet", defaultBullet);
    if (defaultBullet.empty()) r.Fail("defaultBullet", "must name a bullet template");
}

void CombatHooks::Awake() {
    AISystem& ai = AISystem::Get();
    const std::string fallback = defaultBullet;
    // The template path is captured by value and no hook captures this, so the hooks do not depend
    // on the component's lifetime.
    ai.hooks.fire = [fallback](const ShotRequest& shot) { Fire(shot, fallback); };
    ai.hooks.melee = [](const MeleeStrike& strike) { Melee(strike); };
    ai.hooks.grenade = [](const GrenadeRequest& throw_) { Grenade(throw_); };
    removalListener_ = ai.npcs().AddRemovalListener(this, [](AIAgent&) {
        // The mode is asked at each removal and not at registration, so it may be set after this
        // component wakes.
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

void CombatHooks::Grenade(const GrenadeRequest& request) {
    // The explicit std::string makes both branches one type. The result is a temporary that lives
    // as long as this reference, so it can be used until the end of the method.
    const std::string& path =
        request.projectile.empty() ? std::string(BotGrenade::kDefaultTemplate) : request.projectile;
    Log::Debug("combatant {} throws a grenade at ({:.1f}, {:.1f}, {:.1f})", request.throwerId,
               request.targetPoint.x, request.targetPoint.y, request.targetPoint.z);
    BotGrenade::Throw(path, request.throwerId, request.origin, request.velocity);
}

// A target with neither health component takes nothing. The player is told that the blow is melee,
// which lets a weapon that blocks only melee work against it.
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
