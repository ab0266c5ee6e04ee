/*
 * Builds a small headless game around a finished match, so that a test can open a results panel
 * and act on it like a player. The constructor mounts a probe scene, resets the global state and
 * puts the services in the persistent scene, where they outlive scene changes. A test then adds
 * counters or deathmatch records, instantiates a panel and drives it with Tap, Frames, Seconds and
 * Until. Nothing moves unless the world is stepped, so the effects of a tap or an ad may need a
 * frame before they can be checked.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "frontend/screens/LoadingOnces.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/ServicesTestSupport.h"
#include "frontend/services/TaskManager.h"
#include "match/GameController.h"
#include "match/GameManager.h"
#include "profile/ArchiveData.h"
#include "profile/GameConst.h"
#include "profile/WeaponManager.h"

namespace resultstest {

constexpr float kFrame = 1.f / 60.f;
// WaitForVideo's limit must stay above the load time, and WatchVideoToTheEnd derives its wait from
// the length.
constexpr double kVideoLoad = 1.0;
constexpr double kVideoLength = 3.0;

// A deathmatch controller that only holds the records the results read: no bots, no clock.
class RecordsController : public GameController {
protected:
    // Registering the instance is the one part of the set-up kept, so that code looking the
    // controller up through it finds this one.
    void SetUpMatch() override { instance.Set(this); }
    void StartMatch() override {}
};

// The id is not stored here: Deathmatch takes it from the position in the list.
struct Combatant {
    std::string name;
    int kills = 0;
    int deaths = 0;
};

// A headless match scene at its end: the run-wide services in the persistent scene (start-up
// state, daily tasks, weapon catalogue, ad facade, utility), a scene manager, pointer routing on a
// 1280 x 720 screen, a fresh profile and a fixed seed.
class ResultsWorld : public ::testing::Test {
protected:
    ResultsWorld() {
        // Overlays are global, so those of an earlier test are dropped first. The probe scene has
        // to be written before LoadSceneNow asks for it.
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
        engine::Resources::AddOverlay(probeAssets_.Path());
        WriteProbeScene();
        engine::Random::InitState(7031);
        engine::Time::SetTimeScale(1);
        engine::Canvas::SetScreenSize({1280, 720});
        events = world.AddSystem(std::make_unique<engine::UiEventSystem>());
        scenes = world.AddSystem(std::make_unique<engine::SceneManager>());
        scenes->LoadSceneNow(kProbeScene);

        // GameConst is a singleton that outlives the test, so each field a test may have changed
        // is set again here.
        GameConst& rules = GameConst::GetInstance();
        rules.isTeamMode = true;
        rules.currentMapName = "level1";
        rules.currentNormalMapLevel = 0;

        engine::Scene& persistent = world.PersistentScene();
        loadingOnces = persistent.CreateGameObject("LoadingOnces")->AddComponent<LoadingOnces>();
        tasks = persistent.CreateGameObject("TaskManager")->AddComponent<TaskManager>();
        weapons = persistent.CreateGameObject("WeaponManager")->AddComponent<WeaponManager>();
        persistent.CreateGameObject("GameUtility")->AddComponent<GameUtility>();
        // The network is a singleton too, and is reset before the ad manager exists so that the
        // manager starts on these settings.
        Network().Reset(AdSettings(1.f));
        ads = persistent.CreateGameObject("AdServiceManager")->AddComponent<AdServiceManager>();
        Frames(1);
    }
    ~ResultsWorld() override { engine::Resources::ClearOverlays(); }

    static constexpr const char* kProbeScene = "ResultsProbe";

    static engine::AdNetwork& Network() { return engine::AdNetwork::Instance(); }
    static engine::AdNetworkSettings AdSettings(float fill) {
        engine::AdNetworkSettings s;
        s.fillRate = fill;
        s.videoLoadSeconds = kVideoLoad;
        s.bannerLoadSeconds = 0.5;
        s.videoRetrySeconds = 5;
        s.videoSeconds = kVideoLength;
        return s;
    }
    // No video will ever be ready.
    void NoVideos() {
        // The manager's flag is cleared as well, because a video loaded before the reset would
        // otherwise still count as ready.
        Network().Reset(AdSettings(0.f));
        ads->_rewardedVideoLoaded = false;
    }
    void WaitForVideo() {
        Until([&] { return ads->_rewardedVideoLoaded; }, 10);
    }
    // Lets the shown video play to its end and closes it.
    void WatchVideoToTheEnd() {
        // The extra 0.2 s, about 12 frames, puts the close after the video's end rather than on
        // its last frame.
        Seconds(kVideoLength + 0.2);
        Network().PressClose();
        Frames(1);
    }

    engine::Scene& scene() { return world.ActiveScene(); }

    // The match's counters as the HUD raised them.
    GameManager* MatchCounters(int kills, int headShots) {
        // Each call adds another GameManager, so a test that plays several matches destroys the
        // old one first.
        auto* gm = scene().CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->killEnemyNum = kills;
        gm->headShotNum = headShots;
        return gm;
    }

    // The deathmatch records: the player first (id 0), then the bots in id order.
    RecordsController* Deathmatch(bool team, const std::vector<Combatant>& combatants, GameStatu result) {
        auto* gc = scene().CreateGameObject("GameController")->AddComponent<RecordsController>();
        gc->IsTeamMode = team;
        gc->curStatu = result;
        for (size_t i = 0; i < combatants.size(); ++i) {
            PlayerData p;
            p.id = static_cast<int>(i);
            p.name = combatants[i].name;
            p.kills = combatants[i].kills;
            p.deaths = combatants[i].deaths;
            gc->all_players.push_back(p);
        }
        // The first half of the list is team 1. With eight fighters ids 0 to 3 are summed there,
        // so kills of 8, 2, 1, 0 against 3, 2, 1, 0 give 11 to 6. An odd fighter falls to team 2,
        // and the sums are filled in for solo matches as well.
        const int half = static_cast<int>(combatants.size()) / 2;
        for (const PlayerData& p : gc->all_players)
            (p.id < half ? gc->team1Kills : gc->team2Kills) += p.kills;
        return gc;
    }

    engine::GameObject* Instantiate(const std::string& templatePath) {
        return engine::PrefabLoader::Instantiate(templatePath);
    }

    // The name may be a path such as "ResultPanel/Button_Next". A miss records a failure but
    // returns null, which TextOf, Shown and Tap each handle, so the test goes on.
    engine::GameObject* Child(engine::GameObject* root, const std::string& name) {
        engine::GameObject* g = GameUtility::FindDeepChild<engine::GameObject>(&root->transform(), name);
        EXPECT_NE(g, nullptr) << "no " << name << " under " << root->name;
        return g;
    }
    std::string TextOf(engine::GameObject* root, const std::string& name) {
        engine::GameObject* g = Child(root, name);
        auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    bool Shown(engine::GameObject* root, const std::string& name) {
        engine::GameObject* g = Child(root, name);
        // A widget that is active itself still counts as hidden when a parent is switched off.
        return g && g->activeInHierarchy();
    }

    // A person's tap on the middle of a widget.
    void Tap(engine::GameObject* target) {
        // An ASSERT leaves only this method; the calling test runs on after the failure.
        ASSERT_NE(target, nullptr);
        auto* rt = target->GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr);
        // The tap goes through pointer routing at a screen position, not straight to the button: a
        // rect at (100, 200) of 80 x 40 is tapped at (140, 220).
        const engine::UiRect r = rt->GetScreenRect();
        const engine::Vector2 at(r.x + r.width / 2, r.y + r.height / 2);
        events->PointerDown(0, at);
        events->PointerUp(0, at);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    void Seconds(double seconds) {
        // The small slack keeps rounding in the summed frame times from costing an extra frame.
        // The loop ends only if game time advances, which needs the time scale of 1 set in the
        // constructor.
        const double until = engine::Time::timeAsDouble() + seconds - 1e-6;
        while (engine::Time::timeAsDouble() < until) world.Step(kFrame);
    }
    // The condition is tested before the first step, so one that already holds costs no frame. A
    // timeout records a failure and returns instead of hanging.
    template <class Pred>
    void Until(Pred done, double maxSeconds) {
        const double limit = engine::Time::timeAsDouble() + maxSeconds;
        while (!done()) {
            if (engine::Time::timeAsDouble() > limit) {
                ADD_FAILURE() << "not reached within " << maxSeconds << " s";
                return;
            }
            world.Step(kFrame);
        }
    }

    ArchiveData& Archive() { return ArchiveData::GetInstance(); }
    WeaponItem& Weapon(const std::string& displayName) {
        WeaponItem* w = weapons->FindByName(displayName);
        // A reference cannot be null, so an unknown name throws and fails the test at once.
        if (!w) throw std::runtime_error("no weapon " + displayName);
        return *w;
    }

    // Declared before the world, so it is destroyed after it and the objects are torn down while
    // the profile still exists.
    services_test::FreshProfile profile;
    engine::World world;
    engine::UiEventSystem* events = nullptr;
    engine::SceneManager* scenes = nullptr;
    LoadingOnces* loadingOnces = nullptr;
    TaskManager* tasks = nullptr;
    WeaponManager* weapons = nullptr;
    AdServiceManager* ads = nullptr;

private:
    // A match scene of its own, so a reload can be told from a switch to the menu.
    void WriteProbeScene() {
        // An ofstream does not create folders. The file name comes from kProbeScene but the name
        // inside the JSON is spelled out, so the two must change together.
        std::filesystem::create_directories(probeAssets_.Path() / "scenes");
        std::ofstream(probeAssets_.Path() / "scenes" / (std::string(kProbeScene) + ".json"))
            << R"({"name": "ResultsProbe", "objects": [{"name": "ProbeMarker", "components": []}]})";
    }
    services_test::TempDir probeAssets_;
};

}  // namespace resultstest
