/*
 * Runs a match between two sides of fighters and counts shots, hits and kills. The constructor
 * builds the level, loads its mesh, spawns the fighters and then builds cover. Each Step advances
 * the world, during which the fire hook brings shots to OnShot for ray test, damage and death, and
 * afterwards revives those whose delay is over. A fighter's id is also its index in the fighters
 * vector and its shooter id, which ties bullets, bodies and scores together.
 */
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ai/AISystem.h"
#include "engine/ai/NavMeshAgent.h"
#include "engine/ai/NavMeshCache.h"
#include "engine/ai/NavMeshGeometry.h"
#include "engine/ai/NavigationSystem.h"
#include "engine/ai/SoldierAI.h"
#include "engine/ai/SoldierGun.h"
#include "engine/ai/TargetRecord.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

// A team deathmatch between soldier bots on a map-sized level, with a plain stand-in for the
// game's side (bullets as rays, health, deaths, respawns), to measure how the AI fights and
// what it costs. Shared by the AI match test and the AI benchmark.
namespace aimatch {

// The bots' and the player's layers: any two but the default one.
constexpr int kBotLayer = 13;
constexpr int kPlayerLayer = 11;

// A 60 x 40 m arena inside 3 m walls: a block in the middle, eight wall pieces and crates for
// cover. Side 1 spawns at the west end, side 0 at the east end.
inline void BuildLevel(engine::Scene& scene, engine::NavMeshGeometry& geometry) {
    using engine::Vector3;
    // Feeds the same box to navigation and physics, so that what blocks a path also stops a
    // bullet.
    auto box = [&](const Vector3& c, const Vector3& half) {
        geometry.AddBox(c, half);
        engine::GameObject* g = scene.CreateGameObject("level");
        g->transform().SetPosition(c);
        g->AddComponent<engine::BoxCollider>()->SetSize(half * 2.f);
    };
    box({0, -0.5f, 0}, {30, 0.5f, 20});
    // The outer walls have their inner faces at x = 30 and z = 20, flush with the floor's edge.
    // The long ones reach 30.5 m each way to close the corners.
    for (float s : {-1.f, 1.f}) {
        box({30.25f * s, 1.5f, 0}, {0.25f, 1.5f, 20.5f});
        box({0, 1.5f, 20.25f * s}, {30.5f, 1.5f, 0.25f});
    }
    box({0, 1.5f, 0}, {4, 1.5f, 3});
    for (float sx : {-1.f, 1.f}) {
        for (float sz : {-1.f, 1.f}) box({14 * sx, 1.25f, 8 * sz}, {3, 1.25f, 0.25f});
        box({7 * sx, 1.25f, 0}, {0.25f, 1.25f, 3});
        // Here sx serves as the sign for z, giving one piece at z = -13 and one at z = 13.
        box({0, 1.25f, 13 * sx}, {3, 1.25f, 0.25f});
        box({20 * sx, 0.6f, -3}, {0.75f, 0.6f, 0.75f});
        box({20 * sx, 0.6f, 3}, {0.75f, 0.6f, 0.75f});
        // These crates are placed by a half turn about the centre, (8, -16) and (-8, 16), so both
        // sides face the same layout.
        box({8 * sx, 0.6f, -16 * sx}, {0.75f, 0.6f, 0.75f});
        box({24 * sx, 0.6f, 14 * sx}, {0.75f, 0.6f, 0.75f});
    }
}

// Kept for the life of the process, so that several matches on this unchanging level can share it.
inline engine::NavMeshCache& LevelCache() {
    static engine::NavMeshCache cache;
    return cache;
}

class BotMatch {
public:
    // Outlives its bodies: Spawn replaces body, record and health, while kills and deaths carry
    // on. The ai pointer stays null for the idle player.
    struct Fighter {
        int id = 0;
        int team = 0;
        bool bot = true;
        engine::GameObject* body = nullptr;
        engine::SoldierAI* ai = nullptr;
        engine::TargetRecord* record = nullptr;
        float health = 0;
        bool dead = false;
        // Negative while no respawn is due.
        double respawnAt = -1;
        int kills = 0;
        int deaths = 0;
    };

    // With 110 health and 12 per hit, nine hits leave 2 and the tenth kills.
    float maxHealth = 110;
    float damagePerHit = 12;
    float respawnDelay = 5;
    // Read in Spawn, which the constructor already calls, so a new value reaches a bot only at its
    // next respawn. The same goes for maxHealth.
    float skill = 0.5f;
    // Whoever may take damage; the idle player of a match when false for id 0.
    bool playerDies = true;
    int botKills = 0;
    int shots = 0;
    // Counts bullets that struck a living enemy, even when the player is exempt from damage.
    int hits = 0;

    // `bots` soldiers split into two sides, plus an idle player on side 1 when `withPlayer`.
    BotMatch(engine::World& world, int bots, bool withPlayer, uint32_t seed) : world_(world) {
        engine::Time::SetFixedDeltaTime(1 / 60.f);
        engine::Time::SetTimeScale(1);
        engine::Random::InitState(seed);
        world.AddSystem(std::make_unique<engine::PhysicsWorld>());
        nav_ = world.AddSystem(std::make_unique<engine::NavigationSystem>());
        nav_->SetCache(LevelCache());
        ai_ = &engine::AISystem::Get();
        engine::NavMeshGeometry geometry;
        BuildLevel(world.ActiveScene(), geometry);
        nav_->LoadNavMesh("ai match level", geometry);
        ai_->hooks.fire = [this](const engine::ShotRequest& s) { OnShot(s); };
        int total = bots + (withPlayer ? 1 : 0);
        // Seven bots and a player make 8, so ids 0..3 are side 1 and 4..7 side 0, with the player
        // as id 0. An odd total gives side 0 the extra fighter.
        int half = total / 2;
        for (int id = 0; id < total; ++id) {
            Fighter f;
            f.id = id;
            f.team = id < half ? 1 : 0;
            f.bot = !(withPlayer && id == 0);
            fighters.push_back(f);
        }
        for (Fighter& f : fighters) Spawn(f);
        // Comes last, once the level, its mesh and the fighters exist.
        ai_->BuildCover();
    }

    void Step() {
        world_.Step(1 / 60.f);
        double now = engine::Time::timeAsDouble();
        // Respawning waits until the world's step is over, so no body is added while systems are
        // running.
        for (Fighter& f : fighters)
            if (f.dead && f.respawnAt >= 0 && now >= f.respawnAt) Spawn(f);
    }
    void Run(float seconds) {
        int frames = static_cast<int>(seconds * 60.f + 0.5f);
        for (int i = 0; i < frames; ++i) Step();
    }

    engine::AISystem& ai() { return *ai_; }
    std::vector<Fighter> fighters;

private:
    engine::Vector3 SpawnPoint(const Fighter& f) const {
        // Starting lanes lie 8 m apart counted from z = -12, with up to 1 m of random shift so
        // that repeated spawns differ.
        float x = f.team == 1 ? -26.f : 26.f;
        float z = -12.f + 8.f * static_cast<float>(engine::Random::Range(0, 4));
        return {x, 0, z + engine::Random::Range(-1.f, 1.f)};
    }

    // Serves first spawns and respawns alike by building a new object each time.
    void Spawn(Fighter& f) {
        engine::GameObject* g = world_.ActiveScene().CreateGameObject(std::to_string(f.id));
        g->SetLayer(f.bot ? kBotLayer : kPlayerLayer);
        g->transform().SetPosition(SpawnPoint(f));
        // Yaw 90 looks along +X, so each side starts out facing the middle.
        g->transform().SetRotation(engine::math::Euler(0, f.team == 1 ? 90.f : -90.f, 0));
        auto* capsule = g->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        // Half the height above the origin, so the capsule runs from the feet at 0 to 1.8 m.
        capsule->SetCenter({0, 0.9f, 0});
        if (f.bot) g->AddComponent<engine::NavMeshAgent>();
        f.record = g->AddComponent<engine::TargetRecord>();
        f.record->teamId = f.team;
        f.record->combatantId = f.id;
        if (f.bot) {
            g->AddComponent<engine::SoldierGun>()->shooterId = f.id;
            f.ai = g->AddComponent<engine::SoldierAI>();
            f.ai->skill = skill;
        }
        f.body = g;
        f.health = maxHealth;
        f.dead = false;
        f.respawnAt = -1;
        owner_[g] = f.id;
    }

    // Resolves a shot at once as a ray: the nearest thing struck takes the bullet, be it wall,
    // friend or foe.
    void OnShot(const engine::ShotRequest& s) {
        ++shots;
        // The default layer holds the level, so leaving it out would let bullets through walls.
        int mask = engine::LayerMask::GetMask({engine::LayerTable::kDefaultLayer, kBotLayer, kPlayerLayer});
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(s.origin, s.direction, hit, s.range, mask,
                                      engine::QueryTriggerInteraction::Ignore))
            return;
        // Level boxes have no owner, and a negative shooter id has no fighter to index.
        auto it = owner_.find(hit.gameObject);
        if (it == owner_.end() || s.shooterId < 0) return;
        Fighter& victim = fighters[static_cast<size_t>(it->second)];
        Fighter& shooter = fighters[static_cast<size_t>(s.shooterId)];
        if (victim.dead || victim.team == shooter.team) return;
        ++hits;
        if (!victim.bot && !playerDies) return;
        victim.health -= damagePerHit;
        if (victim.ai) {
            victim.ai->OnDamage(shooter.record, damagePerHit);
            // The AI is told of damage, health and a chance to dodge even by the fatal hit, before
            // Kill below.
            victim.ai->SetHealthFraction(victim.health / maxHealth);
            victim.ai->TryDodge();
            // The health test comes first, so a fatal hit neither staggers nor draws a random
            // number.
            if (victim.health > 0 && engine::Random::value() < 0.15f) victim.ai->Stagger();
        }
        if (victim.health > 0) return;
        victim.dead = true;
        ++victim.deaths;
        ++shooter.kills;
        if (shooter.bot) ++botKills;
        if (shooter.ai) shooter.ai->CountKill();
        // The player has no AI to take its record off the list, so that is done directly.
        if (victim.ai)
            victim.ai->Kill(s.direction);
        else
            victim.record->Unregister();
        // Must go before the body is destroyed, or a later object at the same address could be
        // taken for this fighter.
        owner_.erase(victim.body);
        // Bullets pass through the dead.
        if (auto* c = victim.body->GetComponent<engine::CapsuleCollider>()) engine::Destroy(c);
        // A bot's body lies for 3 s, less than the default 5 s respawn delay, so it is gone before
        // its successor appears.
        engine::Destroy(victim.body, victim.bot ? 3.f : 0.f);
        victim.respawnAt = engine::Time::timeAsDouble() + respawnDelay;
    }

    // Held by reference, so the world must outlive the match.
    engine::World& world_;
    engine::NavigationSystem* nav_ = nullptr;
    engine::AISystem* ai_ = nullptr;
    // Holds living bodies alone: Spawn adds an entry and death removes it.
    std::unordered_map<engine::GameObject*, int> owner_;
};

}  // namespace aimatch
