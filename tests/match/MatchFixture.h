/*
 * Lets match controllers run without real characters or UI, while keeping a record of what they
 * ask for. A test derives from MatchWorld, gets a controller from MakeController, steps the world
 * at 60 Hz and then reads the logs. Calls on bodies go into a log shared between the fixture and
 * the controller's RecordingBodies; the HUD and results panel are components in the scene that
 * keep their own records. Where timing matters, entries carry the game time, so delays between
 * events can be measured. Spawn points lie on a 10-unit grid, which turns a position back into the
 * index of its point.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/FPSPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sdk/RatePrompt.h"
#include "frontend/screens/LoadingOnces.h"
#include "frontend/services/ServicesTestSupport.h"
#include "match/GameController.h"
#include "match/GameControllerNormalMode.h"
#include "match/MatchBodies.h"
#include "match/MatchFinishPanel.h"
#include "match/MatchHud.h"
#include "profile/GameConfig.h"
#include "profile/GameConst.h"

namespace matchtest {

constexpr float kFrame = 1.f / 60.f;

// Bodies as plain objects, and a log of every call the controller made on them.
class RecordingBodies : public MatchBodies {
public:
    struct Body {
        std::string model;
        engine::Vector3 position;
        engine::Ref<engine::GameObject> object;
        float healthAdded = 0;
        float zombieHealthAdded = 0;
        // Stays at -100 until SetShooterId is called, so a body that was never given an id can be
        // told from one with id 0.
        int shooterId = -100;
        // Not owned; it points at the group passed to GiveWaypoints and stays null for a body that
        // got none.
        engine::Transform* waypoints = nullptr;
        double madeAt = 0;
    };
    struct Log {
        std::vector<Body> bodies;
        std::vector<engine::Vector3> playerMoves;
        int looks = 0;
        int registers = 0;
        // Game time and new state of each switch; subtracting two times gives how long the player
        // was protected.
        std::vector<std::pair<double, bool>> godMode;
        std::vector<float> bulletTimes;
        // Set by the test, not by the recorder: it is the answer PlayerDiedForGood will give.
        bool diedForGood = false;
    };
    // The controller owns this object through a unique_ptr, so the log is shared to remain
    // readable from the fixture whatever becomes of the controller.
    explicit RecordingBodies(std::shared_ptr<Log> log) : log_(std::move(log)) {}

    engine::GameObject* CreateBody(const std::string& model, const engine::Vector3& position,
                                   const engine::Quaternion& rotation) override {
        engine::GameObject* g = engine::World::Current().ActiveScene().CreateGameObject(model);
        g->transform().SetPositionAndRotation(position, rotation);
        // The values follow Body's field order, with the creation time last; a new field in the
        // middle of Body has to be added here too.
        log_->bodies.push_back({model, position, g, 0, 0, -100, nullptr, engine::Time::timeAsDouble()});
        return g;
    }
    // Health is summed rather than overwritten, so a bonus given twice shows up as a doubled
    // amount.
    void AddBotHealth(engine::GameObject& body, float hp) override { Find(body).healthAdded += hp; }
    void AddZombieHealth(engine::GameObject& body, float hp) override { Find(body).zombieHealthAdded += hp; }
    void SetShooterId(engine::GameObject& body, int id) override { Find(body).shooterId = id; }
    void GiveWaypoints(engine::GameObject& body, engine::Transform& group) override {
        Find(body).waypoints = &group;
    }
    void MovePlayer(engine::GameObject& player, const engine::Vector3& feet) override {
        // The move is really carried out as well as logged, so later code that reads the player's
        // position sees the new one.
        player.transform().SetPosition(feet);
        log_->playerMoves.push_back(feet);
    }
    void SetPlayerLook(engine::GameObject& player, const engine::Quaternion& rotation) override {
        player.transform().SetRotation(rotation);
        ++log_->looks;
    }
    void RegisterPlayerAsTarget(engine::GameObject&) override { ++log_->registers; }
    void SetPlayerGodMode(engine::GameObject&, bool on) override {
        log_->godMode.push_back({engine::Time::timeAsDouble(), on});
    }
    void StartPlayerBulletTime(engine::GameObject&, float seconds) override {
        log_->bulletTimes.push_back(seconds);
    }
    bool PlayerDiedForGood(const engine::GameObject&) const override { return log_->diedForGood; }

private:
    // Identifies a body by its object's address, not its model name, since several bodies may
    // share a model. The reference points into the log's vector and is good only until the next
    // CreateBody.
    Body& Find(engine::GameObject& g) {
        for (Body& b : log_->bodies)
            if (b.object.Get() == &g) return b;
        ADD_FAILURE() << "a call on a body the controller did not make";
        // Something must be returned after the failure is recorded; this spare body takes the
        // write and keeps it out of the log.
        static Body none;
        return none;
    }
    std::shared_ptr<Log> log_;
};

// Everything the HUD is told.
class RecordingHud : public engine::Component, public MatchHud {
public:
    struct Kill {
        int dier, killer, type;
    };
    std::vector<Kill> kills;
    std::vector<std::pair<double, bool>> endEffects;
    int endEffectsClosed = 0;
    int godEffects = 0;

    void ShowKillerInfo(int DierId, int killerId, int killType) override {
        kills.push_back({DierId, killerId, killType});
    }
    void ShowGameEndEffect(bool success) override {
        endEffects.push_back({engine::Time::timeAsDouble(), success});
    }
    void CloseEndGameEffect() override { ++endEffectsClosed; }
    void ShowAddGodManEffect() override { ++godEffects; }
};

// Keeps every result with its time, so a test can check both that the verdict came once and how
// long after the end it came.
class RecordingPanel : public engine::Component, public MatchFinishPanel {
public:
    std::vector<std::pair<double, bool>> results;
    void SetGameEndValue(bool success) override {
        results.push_back({engine::Time::timeAsDouble(), success});
    }
};

// A headless world with a fresh profile, a fixed seed, the run-wide start-up state in the
// persistent scene, a HUD, a results panel and a player, stepped at 60 Hz.
class MatchWorld : public ::testing::Test {
protected:
    MatchWorld() {
        // Seeded before any object is created, so random draws repeat from run to run.
        engine::Random::InitState(20240601);
        // Time settings and the GameConst singleton are reached statically, so they are set to
        // known values here rather than inherited from an earlier test.
        engine::Time::SetTimeScale(1);
        engine::Time::SetFixedDeltaTime(0.02f);
        GameConst& rules = GameConst::GetInstance();
        rules.isTeamMode = true;
        rules.currentNormalMapLevel = 0;
        rules.currentMapName = "NormalMap3";
        rules.enemyStartCount = 6;
        rules.enemyMaxCount = 26;

        engine::GameObject* once = world.PersistentScene().CreateGameObject("LoadingOnces");
        loadingOnces = once->AddComponent<LoadingOnces>();
        scene().CreateGameObject("HUD")->AddComponent<RecordingHud>();
        hud = engine::GameObject::FindObjectOfType<RecordingHud>();
        panelObject = scene().CreateGameObject("Finish");
        panel = panelObject->AddComponent<RecordingPanel>();
        // Starts hidden, so that a test can see when the panel is brought up.
        panelObject->SetActive(false);
        playerObject = scene().CreateGameObject("Player");
        playerObject->tag = "Player";
        player = playerObject->AddComponent<FPSPlayer>();
    }
    ~MatchWorld() override {
        // Undoes whatever slow motion a test ended in, so that tests outside this fixture start at
        // normal speed.
        engine::Time::SetTimeScale(1);
        engine::Time::SetFixedDeltaTime(0.02f);
    }

    engine::Scene& scene() { return world.ActiveScene(); }

    // Points at (x, 0, 0), x = 10 i, facing +Z; their parent "name".
    std::vector<engine::Transform*> SpawnPoints(const std::string& name, int count) {
        engine::GameObject* group = scene().CreateGameObject(name);
        std::vector<engine::Transform*> points;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* p = scene().CreateGameObject(name + std::to_string(i), &group->transform());
            p->transform().SetPosition({10.f * i, 0, 0});
            points.push_back(&p->transform());
        }
        return points;
    }
    // Inverse of SpawnPoints. Adding 0.5 rounds to the nearest index before the cast cuts the
    // fraction: x = 29.9 gives 3.49 and so 3. It works for x from 0 up, and since all groups use
    // the same positions it does not tell which group the point belongs to.
    static int IndexOf(const engine::Vector3& at) { return static_cast<int>(at.x / 10.f + 0.5f); }

    // A controller on an object of its own, with recorded bodies and enough content to start.
    template <class Controller>
    Controller* MakeController() {
        engine::GameObject* go = scene().CreateGameObject("Controller");
        // Inactive while bodies and content are put in, so the controller does not start before it
        // has them.
        go->SetActive(false);
        auto* c = go->AddComponent<Controller>();
        c->SetBodies(std::make_unique<RecordingBodies>(bodies));
        // The overload is picked at compile time from Controller, so a normal-mode controller gets
        // enemies and a player spawn, a GameController gets teams and solo lists.
        Furnish(*c);
        go->SetActive(true);
        return c;
    }
    void Furnish(GameController& c) {
        auto models = [](const std::string& prefix, int count) {
            std::vector<std::string> out;
            // Names are numbered from 0, so "Good_" with 6 gives Good_0 to Good_5, and a logged
            // model shows which list it came from.
            for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
            return out;
        };
        c.allTeamGoodList = models("Good_", 6);
        c.allTeamBadList = models("Bad_", 8);
        c.soloObjects = models("Solo_", 5);
        c.teamSpawnPosition = SpawnPoints("Team", 8);
        c.soloSpawnPosition = SpawnPoints("Solo", 6);
    }
    void Furnish(GameControllerNormalMode& c) {
        c.enemiesObjects = {"Enemy_0"};
        // With a single point and a single model, where and as what an enemy appears does not
        // depend on chance.
        c.enemiesSpwanPosition = SpawnPoints("Enemy", 1);
        c.playerSpawnPosition = SpawnPoints("PlayerSpawn", 1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Steps until `seconds` of game time have passed since now.
    void Seconds(double seconds) {
        // The small slack absorbs rounding in the summed frame times, which could otherwise cost
        // one extra step.
        const double until = engine::Time::timeAsDouble() + seconds - 1e-6;
        while (engine::Time::timeAsDouble() < until) world.Step(kFrame);
    }

    // Steps until `done` holds (at most `maxSeconds` of game time); the game time it held at.
    double Until(const std::function<bool()>& done, double maxSeconds) {
        const double limit = engine::Time::timeAsDouble() + maxSeconds;
        // Tested before the first step, so a condition that already holds returns the current time
        // without advancing the world.
        while (!done()) {
            if (engine::Time::timeAsDouble() > limit) {
                // Records a failure and leaves the loop, so a condition that never comes true
                // cannot hang the run; the time returned is then just past the limit.
                ADD_FAILURE() << "not reached within " << maxSeconds << " s";
                break;
            }
            world.Step(kFrame);
        }
        return engine::Time::timeAsDouble();
    }

    // Declared before the world, so the profile is ready when the world is built and is torn down
    // after it.
    services_test::FreshProfile profile;
    engine::World world;
    LoadingOnces* loadingOnces = nullptr;
    RecordingHud* hud = nullptr;
    engine::GameObject* panelObject = nullptr;
    RecordingPanel* panel = nullptr;
    engine::GameObject* playerObject = nullptr;
    FPSPlayer* player = nullptr;
    // One log per test: if a test makes several controllers, their bodies all end up here in order
    // of creation.
    std::shared_ptr<RecordingBodies::Log> bodies = std::make_shared<RecordingBodies::Log>();
};

}  // namespace matchtest
