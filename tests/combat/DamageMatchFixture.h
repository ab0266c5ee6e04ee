#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/DamageFixture.h"
#include "combat/FPSPlayer.h"
#include "combat/GameLayers.h"
#include "combat/HealthScript.h"
#include "combat/HitBox.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "frontend/screens/LoadingOnces.h"
#include "frontend/services/ServicesTestSupport.h"
#include "match/GameController.h"
#include "match/GameControllerNormalMode.h"
#include "match/GameManager.h"
#include "profile/GameConst.h"

namespace combattest {

inline std::vector<std::string> Models(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// A match scene with the game's own bot, zombie and player parts: a fresh profile, physics, a
// recording HUD and a player (tagged "Player", a box on the player layer for bullets) at the
// origin, the match controllers made from the real character templates.
class MatchScene : public CombatWorld {
protected:
    MatchScene() {
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
        engine::Time::SetFixedDeltaTime(0.02f);
        GameConst& rules = GameConst::GetInstance();
        rules.currentNormalMapLevel = 0;
        rules.currentMapName = "NormalMap3";
        rules.enemyStartCount = 6;
        rules.enemyMaxCount = 26;
        world.AddSystem(std::make_unique<engine::PhysicsWorld>());
        world.PersistentScene().CreateGameObject("LoadingOnces")->AddComponent<LoadingOnces>();
        hud = Make("HUD")->AddComponent<RecordingHud>();
        playerObject = Make("Player");
        playerObject->tag = "Player";
        playerObject->SetLayer(GameLayers::Get().player);
        playerObject->AddComponent<engine::BoxCollider>()->SetSize({0.7f, 1.8f, 0.7f});
        player = playerObject->AddComponent<FPSPlayer>();
        Make("GameManager")->AddComponent<GameManager>();
    }
    ~MatchScene() override {
        engine::Resources::ClearOverlays();
        engine::Time::SetTimeScale(1);
        engine::Time::SetFixedDeltaTime(0.02f);
    }

    // Points 30 m apart on a line, far from the player, facing +Z.
    std::vector<engine::Transform*> SpawnPoints(const std::string& name, int count) {
        std::vector<engine::Transform*> points;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* p = Make((name + std::to_string(i)).c_str());
            p->transform().SetPosition({30.f * static_cast<float>(i + 1), 0, 40});
            points.push_back(&p->transform());
        }
        return points;
    }

    // A deathmatch whose bots have been made (2 s after the start) and whose spawn protection has
    // run out.
    GameController* Deathmatch(bool team) {
        GameConst::GetInstance().isTeamMode = team;
        engine::GameObject* go = Make("GameController");
        go->SetActive(false);
        auto* c = go->AddComponent<GameController>();
        c->allTeamGoodList = Models("templates/bots/Soldier_Good_", 6);
        c->allTeamBadList = Models("templates/bots/Soldier_Bad_", 8);
        c->soloObjects = Models("templates/bots/Solo_", 5);
        c->teamSpawnPosition = SpawnPoints("Team", 8);
        c->soloSpawnPosition = SpawnPoints("Solo", 6);
        go->SetActive(true);
        Step();
        StepSeconds(GameController::kBotSpawnDelay + HealthScript::kSpawnProtection + 0.1f);
        return c;
    }

    // A mission of level 0 (4 enemies, 2 at a time), its first wave made.
    GameControllerNormalMode* Mission(bool zombies) {
        engine::GameObject* go = Make("GameControllerNormalMode");
        go->SetActive(false);
        auto* c = go->AddComponent<GameControllerNormalMode>();
        c->isZombieMode = zombies;
        c->enemiesObjects = zombies ? std::vector<std::string>{"templates/zombies/Zombie_0"}
                                    : std::vector<std::string>{"templates/bots/Soldier_Bad_0"};
        c->enemiesSpwanPosition = SpawnPoints("Enemy", 4);
        c->playerSpawnPosition = {&Make("PlayerSpawn")->transform()};
        go->SetActive(true);
        Step();
        StepSeconds(GameControllerNormalMode::kFirstSpawnDelay + 0.1f);
        return c;
    }

    // The body of deathmatch combatant `id`.
    static engine::GameObject* Bot(GameController& c, int id) {
        return c.all_players.at(static_cast<size_t>(id)).characterObj.Get();
    }
    static HitBox* Box(engine::GameObject& bot, const char* location) {
        engine::Transform* t = bot.transform().Find(location);
        return t ? t->gameObject().GetComponent<HitBox>() : nullptr;
    }
    static HealthScript* Health(engine::GameObject& bot) { return bot.GetComponent<HealthScript>(); }

    services_test::FreshProfile profile;
    RecordingHud* hud = nullptr;
    engine::GameObject* playerObject = nullptr;
    FPSPlayer* player = nullptr;
};

}  // namespace combattest
