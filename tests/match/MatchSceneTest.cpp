/*
 * Loads match scenes into a headless world and checks that the objects in them are wired into a
 * playable match. A test picks a map through GameConst or MatchOptions, has the scene loaded, and
 * then steps the world by fixed frames until a condition holds or its game time runs out. The
 * restart tests follow a match through MatchRunner, whose Finished() is polled between frames. The
 * window test repeats a restart with a real GL context and judges the frame by its pixels. Time
 * scale, screen size, resource root and random seed are static state shared by the process, so the
 * fixture sets them before a test uses them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/FPSPlayer.h"
#include "combat/ObjectPool.h"
#include "combat/PlayerWeapons.h"
#include "controls_hud/InputControl.h"
#include "controls_hud/SimpleHUD.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestWindow.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiEventSystem.h"
#include "frontend/screens/LoadingScenesManager.h"
#include "frontend/screens/RunServices.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/ServicesTestSupport.h"
#include "match/GameController.h"
#include "match/GameControllerNormalMode.h"
#include "match/GameManager.h"
#include "match/MatchRunner.h"
#include "match/MatchScene.h"
#include "match/MatchWeaponChooser.h"
#include "match/UIFinish.h"
#include "match/UIFinishNormal.h"
#include "profile/GameConfig.h"
#include "profile/GameConst.h"
#include "profile/MapTable.h"

namespace {

// The step is fixed, so a run does not depend on how fast the machine is: ten game seconds at
// normal time scale are about 600 steps.
constexpr float kFrame = 1.f / 60.f;

// A headless run as the game has it: the run-wide services in the persistent scene, physics,
// silent audio, pointer routing on a 1280 x 720 screen and the scene manager, on a fresh profile
// and a fixed seed.
class MatchSceneRun : public ::testing::Test {
protected:
    // Static engine state comes first, then the systems, and RunServices last, once the systems it
    // may meet are in the world. Nothing is inherited from the test that ran before.
    MatchSceneRun() {
        engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
        // Cleared after the root and the overlays are set, so that nothing loaded under an earlier
        // root or overlay set is served from the cache.
        engine::Resources::ClearCache();
        engine::Random::InitState(29);
        engine::Time::SetTimeScale(1);
        engine::Camera::SetScreenSize(1280, 720);
        engine::Canvas::SetScreenSize({1280, 720});
        world.AddSystem(std::make_unique<engine::PhysicsWorld>());
        world.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOutput::Null));
        // The world owns the system through the unique_ptr; the raw pointer kept here is good for
        // as long as the world lives.
        events = world.AddSystem(std::make_unique<engine::UiEventSystem>());
        scenes = world.AddSystem(std::make_unique<engine::SceneManager>());
        RunServices::Ensure(world);
    }
    // Runs before the members are destroyed. The time scale and the ad network outlive the
    // fixture, so what a match did to them must not reach the next test.
    ~MatchSceneRun() override {
        engine::Time::SetTimeScale(1);
        engine::AdNetwork::Instance().Reset();
    }

    // The map screen's choice of `map`, then its scene loaded by name.
    engine::Scene& Choose(const std::string& map, int missionLevel = 0) {
        GameConst& rules = GameConst::GetInstance();
        // The map name has to be set before GetSceneName() is asked, because the scene name
        // follows from it and can differ: the map NormalMap0 plays in the scene "Demo 11".
        rules.currentMapName = map;
        rules.currentNormalMapLevel = missionLevel;
        return scenes->LoadSceneNow(rules.GetSceneName());
    }

    // Steps until `done` holds; false (with a failure) after `gameSeconds` of game time.
    bool Until(const std::function<bool()>& done, double gameSeconds, const std::string& what) {
        // The limit is counted in game time from the moment of the call, not in real seconds, so a
        // slow machine does not cause a timeout.
        const double limit = engine::Time::timeAsDouble() + gameSeconds;
        // The condition is asked before the first step, so one that already holds costs no frame.
        // It is asked again after each step, which lets a caller pass a call with side effects
        // such as runner.Finished().
        while (!done()) {
            if (engine::Time::timeAsDouble() > limit) {
                // Records the failure without leaving the test, which is why most callers can
                // ignore the result; what they check next adds its own failure.
                ADD_FAILURE() << what << ": not within " << gameSeconds << " s of game time";
                return false;
            }
            world.Step(kFrame);
        }
        return true;
    }

    // A person's tap on the middle of a widget.
    void Tap(engine::GameObject* target) {
        // An ASSERT in a helper leaves the helper alone, not the test: on a missing widget no tap
        // is sent, the failure is recorded and the caller goes on.
        ASSERT_NE(target, nullptr);
        auto* rt = target->GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr);
        const engine::UiRect r = rt->GetScreenRect();
        // The centre in screen units: a widget at x 100 with width 40 is tapped at x 120. Down and
        // up go to the same point with no frame between them.
        const engine::Vector2 at(r.x + r.width / 2, r.y + r.height / 2);
        events->PointerDown(0, at);
        events->PointerUp(0, at);
    }

    // Adds up the components under the roots of the given scene, so those in the persistent scene
    // are not counted.
    template <class T>
    static int CountInScene(engine::Scene& scene) {
        int n = 0;
        for (engine::GameObject* root : scene.Roots())
            n += static_cast<int>(root->GetComponentsInChildren<T>(true).size());
        return n;
    }

    // Declared before the world, so it is built first and destroyed last: the world's objects are
    // torn down while the fresh profile is still in place.
    services_test::FreshProfile profile;
    engine::World world;
    engine::UiEventSystem* events = nullptr;
    engine::SceneManager* scenes = nullptr;
};

const std::vector<MapRecord>& EveryMap() {
    return MapTable::Instance().Maps();
}

// Every map of the map table, loaded by its scene's name after the map screen's choice, is a
// whole match: one controller of the map's kind in the map's mode, the player with his input and
// weapons, his camera, the HUD, this kind's results panel and the weapon chooser wired, and
// then the bots.
TEST_F(MatchSceneRun, EveryMapSceneLoadedByNameHoldsItsWholeMatch) {
    // One world plays the maps in turn, so the checks also cover the change from one match to the
    // next, for example that the static GameManager::Instance has moved on to the new manager.
    for (const MapRecord& map : EveryMap()) {
        SCOPED_TRACE(map.name + " (" + map.scene + ")");
        engine::Scene& scene = Choose(map.name);
        ASSERT_EQ(scene.name(), map.scene);
        const MatchScene::Parts parts = MatchScene::Find(scene);
        const bool mission = map.kind == MapRecord::Kind::Mission;
        // The sum catches both a scene with two controllers of one kind and a scene with one of
        // either kind; which kind it must be is settled below.
        EXPECT_EQ(CountInScene<GameController>(scene) + CountInScene<GameControllerNormalMode>(scene), 1)
            << "exactly one match controller";
        ASSERT_NE(parts.controller, nullptr);
        auto* deathmatch = parts.controller->GetComponent<GameController>();
        auto* missionController = parts.controller->GetComponent<GameControllerNormalMode>();
        // Compares two truth values: the mission controller must be there for a mission map and
        // must be missing for another. Together with the next check it guarantees that the pointer
        // used further down for this kind is not null.
        ASSERT_EQ(missionController != nullptr, mission);
        ASSERT_EQ(deathmatch != nullptr, !mission);
        GameManager* manager = parts.controller->GetComponent<GameManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(GameManager::Instance.Get(), manager);

        ASSERT_NE(parts.player, nullptr);
        FPSPlayer* player = parts.player;
        EXPECT_NE(player->gameObject().GetComponent<InputControl>(), nullptr);
        EXPECT_NE(player->gameObject().GetComponentInChildren<PlayerWeapons>(true), nullptr);
        ASSERT_NE(engine::Camera::main(), nullptr);
        // Looks upwards from the camera, so the camera must sit below the player in the hierarchy
        // and not merely exist in the scene.
        EXPECT_EQ(engine::Camera::main()->gameObject().GetComponentInParent<FPSPlayer>(), player)
            << "the view is the player's";

        EXPECT_EQ(CountInScene<SimpleHUD>(scene), 1);
        ASSERT_NE(parts.ui, nullptr);
        EXPECT_NE(MatchScene::FindInScene<ObjectPool>(scene), nullptr);
        // The two controller classes have separate rt_Finish fields. Just one of the two pointers
        // is non-null here, and the condition keeps the other from being followed.
        engine::GameObject* results =
            mission ? missionController->rt_Finish.Get() : deathmatch->rt_Finish.Get();
        ASSERT_NE(results, nullptr);
        EXPECT_FALSE(results->activeSelf()) << "the results wait for the end";
        if (mission) {
            EXPECT_NE(results->GetComponent<UIFinishNormal>(), nullptr);
        } else {
            EXPECT_NE(results->GetComponent<UIFinish>(), nullptr);
        }
        engine::GameObject* chooser = manager->weaponChooseInGame.Get();
        ASSERT_NE(chooser, nullptr);
        EXPECT_NE(chooser->GetComponent<MatchWeaponChooser>(), nullptr);
        EXPECT_FALSE(chooser->activeSelf());

        if (mission) {
            EXPECT_EQ(missionController->m_Player.Get(), player);
            // Enemies come some time after the start, so the world has to run before the state can
            // be judged.
            Until([&] { return missionController->enemyGenerated > 0; }, 10, "the first enemies");
            EXPECT_EQ(missionController->CurState(), GameStatu::INGAME);
        } else {
            EXPECT_EQ(deathmatch->m_Player.Get(), player);
            const bool team = map.kind == MapRecord::Kind::Team;
            EXPECT_EQ(deathmatch->IsTeamMode, team) << "the mode of the map chosen, not of the scene";
            // The expected number comes from the controller's own fields, so a map with other
            // settings for team or solo play needs no change here.
            EXPECT_EQ(GameConfig::currentPlayerCount, team ? deathmatch->teamNum : deathmatch->soloNum);
            Until(
                [&] {
                    return static_cast<int>(deathmatch->all_players.size()) == GameConfig::currentPlayerCount;
                },
                10, "the bots");
            // Starts at 1 because entry 0 is the player, who is in the list before the bots are
            // added.
            for (size_t id = 1; id < deathmatch->all_players.size(); ++id)
                EXPECT_NE(deathmatch->all_players[id].characterObj.Get(), nullptr) << "bot " << id;
        }
    }
}

// The idle match command's run: nobody watches, so the effects and the UI stay out; the match
// itself plays as in any other run.
TEST_F(MatchSceneRun, ARunNobodySeesLeavesOutOnlyWhatAWatcherNeeds) {
    // Must be set before the scene is loaded, since the load is what leaves these roots out.
    scenes->leftOutRoots = MatchScene::ShownRoots();
    engine::Scene& scene = Choose("level1");
    const MatchScene::Parts parts = MatchScene::Find(scene);
    ASSERT_NE(parts.controller, nullptr);
    ASSERT_NE(parts.player, nullptr);
    EXPECT_EQ(parts.ui, nullptr);
    EXPECT_EQ(CountInScene<SimpleHUD>(scene), 0);
    EXPECT_EQ(MatchScene::FindInScene<ObjectPool>(scene), nullptr);
    auto* controller = parts.controller->GetComponent<GameController>();
    ASSERT_NE(controller, nullptr);
    // With the UI roots left out, the controller's reference to the panel stays empty, and the
    // match has to run with that.
    EXPECT_EQ(controller->rt_Finish.Get(), nullptr) << "no results panel to open";
    EXPECT_EQ(parts.controller->GetComponent<GameManager>()->weaponChooseInGame.Get(), nullptr);
    // Eight entries with the player included, so seven bots have joined even though nothing is
    // shown.
    Until([&] { return controller->all_players.size() == 8u; }, 10, "the bots");
}

// A mission lost by an idle player, then started again from its results (RETRY) or from the
// settings (the scene manager's reload): the same map as a whole new match, controller, scores,
// player, camera and HUD, that plays to a result of its own. The runner follows it.
TEST_F(MatchSceneRun, ALostMissionStartedAgainIsAWholeFreshMatchThatPlaysToAResult) {
    struct Case {
        const char* name;
        bool retryButton;
    };
    // Both ways to start again run in the same world, each with a runner of its own, so restarts()
    // counts from zero in both rounds.
    for (const Case& c : {Case{"RETRY", true}, Case{"the settings' reload", false}}) {
        SCOPED_TRACE(c.name);
        MatchOptions options;
        options.mode = "mission";
        options.map = "NormalMap0";
        options.level = 0;
        // The results panel and its RETRY button belong to the UI, so this run has to keep it.
        options.ui = true;
        MatchRunner runner(options);
        runner.Begin(world);
        auto* first = GameControllerNormalMode::instance.Get();
        ASSERT_NE(first, nullptr);
        // A Ref turns empty when its object is destroyed, which is checked after the restart. A
        // raw pointer would dangle there and could not be tested.
        engine::Ref<engine::GameObject> firstPlayer(&runner.player()->gameObject());
        // The player gets no input, so the enemies end the match. Polling Finished() each frame
        // also keeps the runner up to date, as a normal run does.
        Until([&] { return runner.Finished(); }, 120, "the first match's results");
        ASSERT_TRUE(runner.ended());
        ASSERT_EQ(first->CurState(), GameStatu::FAILD) << "the idle player is killed";
        engine::GameObject* results = first->rt_Finish.Get();
        ASSERT_NE(results, nullptr);
        ASSERT_TRUE(results->activeInHierarchy());

        if (c.retryButton) {
            engine::GameObject* retry =
                GameUtility::FindDeepChild<engine::GameObject>(&results->transform(), "Button_Retry");
            ASSERT_NE(retry, nullptr);
            ASSERT_TRUE(retry->activeInHierarchy()) << "a lost mission offers RETRY";
            Tap(retry);
        } else {
            LoadingScenesManager::GetInstance().ReloadNowScene();
        }
        // The tap or the reload call is followed by frames in which the scene can be replaced; the
        // checks below look at the world after two of them.
        world.Step(kFrame);
        world.Step(kFrame);
        // As the run modes ask after every frame.
        EXPECT_FALSE(runner.Finished()) << "a new match runs";

        EXPECT_EQ(world.ActiveScene().name(), "Demo 11");
        EXPECT_FALSE(firstPlayer) << "the old match went with its scene";
        // Read afresh from the static instance: the pointer held in first belongs to the old scene
        // and must not be used from here on.
        auto* again = GameControllerNormalMode::instance.Get();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->CurState(), GameStatu::INGAME);
        EXPECT_EQ(again->GetCurrentLevel(), 0) << "the same level";
        EXPECT_EQ(again->enemyDeathCounter, 0);
        // Two frames are far shorter than the wait before the first enemies, so a count above zero
        // would have been carried over from the old match.
        EXPECT_EQ(again->enemyGenerated, 0);
        ASSERT_NE(GameManager::Instance.Get(), nullptr);
        EXPECT_EQ(GameManager::Instance.Get()->killEnemyNum, 0);
        FPSPlayer* player = runner.player();
        ASSERT_NE(player, nullptr) << "the runner follows the new match";
        EXPECT_EQ(again->m_Player.Get(), player);
        EXPECT_FALSE(player->isDead());
        EXPECT_FALSE(player->activeDie);
        ASSERT_NE(engine::Camera::main(), nullptr);
        EXPECT_EQ(engine::Camera::main()->gameObject().GetComponentInParent<FPSPlayer>(), player);
        EXPECT_NE(engine::GameObject::FindObjectOfType<SimpleHUD>(), nullptr);
        // One restart and not ended: the runner has noticed the new match and dropped the result
        // of the old one.
        EXPECT_EQ(runner.restarts(), 1);
        EXPECT_FALSE(runner.ended());

        Until([&] { return again->enemyGenerated > 0; }, 10, "the enemies of the new match");
        // The same runner reports a second end, so its finished state is not stuck after the first
        // result.
        Until([&] { return runner.Finished(); }, 120, "the new match's results");
        EXPECT_TRUE(runner.ended());
        EXPECT_EQ(again->CurState(), GameStatu::FAILD);
        ASSERT_NE(again->rt_Finish.Get(), nullptr);
        EXPECT_TRUE(again->rt_Finish.Get()->activeInHierarchy());
    }
}

// Share of pixels that are not the sky, and how much the frame's brightness varies.
struct Frame {
    // From 0, all sky, to 1, no sky.
    double scenery = 0;
    // Variance of r + g + b per pixel, a sum that runs from 0 to 765; 0 means every pixel is
    // equally bright.
    double variance = 0;
};

// Reads four bytes per pixel and ignores the fourth, alpha. The buffer needs at least one pixel,
// because both results are divided by the pixel count.
Frame Measure(const std::vector<uint8_t>& rgba, const engine::Color& sky) {
    Frame f;
    const size_t n = rgba.size() / 4;
    // Turns a 0 to 1 colour channel into a byte, rounded to the nearest: 0.5 gives 127.5 + 0.5 =
    // 128, and 1 gives 255.
    auto byte = [](float c) { return static_cast<int>(c * 255 + 0.5f); };
    const int sr = byte(sky.r), sg = byte(sky.g), sb = byte(sky.b);
    // One pass is enough for the variance: the mean of the squares minus the square of the mean.
    // Two pixels with sums 0 and 30 give 900 / 2 - 15 * 15 = 225.
    double sum = 0, sum2 = 0;
    size_t notSky = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &rgba[i * 4];
        const double l = p[0] + p[1] + p[2];
        sum += l, sum2 += l * l;
        // The tolerance is for the three channels together: a pixel 4 off in each is 12 away and
        // still counts as sky, while 13 is scenery.
        if (std::abs(p[0] - sr) + std::abs(p[1] - sg) + std::abs(p[2] - sb) > 12) ++notSky;
    }
    const double mean = sum / static_cast<double>(n);
    f.variance = sum2 / static_cast<double>(n) - mean * mean;
    f.scenery = static_cast<double>(notSky) / static_cast<double>(n);
    return f;
}

// Puts the static screen sizes back after a test that set them to its window's size; its
// destructor runs before that of the base fixture.
class MatchSceneWindow : public MatchSceneRun {
protected:
    ~MatchSceneWindow() override {
        engine::Camera::SetScreenSize(1280, 720);
        engine::Canvas::SetScreenSize({1280, 720});
    }
};

// In a window, the frame after RETRY shows the map again from the new player's eyes with the
// HUD over it, not an empty screen.
TEST_F(MatchSceneWindow, TheFrameAfterRetryShowsTheMatchAgain) {
    OPEN_GL_WINDOW_OR_SKIP(window, 640, 360);
    // Camera and canvas take the size the window really has, so that the view, the HUD and the
    // point that Tap computes agree with the framebuffer.
    engine::Camera::SetScreenSize(window->width(), window->height());
    engine::Canvas::SetScreenSize(
        {static_cast<float>(window->width()), static_cast<float>(window->height())});
    auto* renderer = world.AddSystem(std::make_unique<engine::Renderer>());
    // The draw list is built anew on each call, so after a restart it comes from the widgets that
    // exist then, not from those of the old scene.
    renderer->SetUiSource([] { return engine::UiDrawListBuilder::Build(); });
    MatchOptions options;
    options.mode = "mission";
    options.map = "NormalMap0";
    options.level = 0;
    options.ui = true;
    MatchRunner runner(options);
    runner.Begin(world);
    Until([&] { return runner.Finished(); }, 120, "the results");
    engine::GameObject* results = GameControllerNormalMode::instance.Get()->rt_Finish.Get();
    ASSERT_NE(results, nullptr);
    Tap(GameUtility::FindDeepChild<engine::GameObject>(&results->transform(), "Button_Retry"));
    Until(
        [&] {
            // Called for its effect, not its result: the runner learns of the new match when it is
            // asked, and restarts() would not move without it.
            runner.Finished();
            // The instance is tested before use because it can be empty between the old controller
            // and the new one.
            return runner.restarts() == 1 && GameControllerNormalMode::instance.Get() &&
                   GameControllerNormalMode::instance.Get()->CurState() == GameStatu::INGAME;
        },
        5, "the match started again");
    world.Step(kFrame);
    renderer->Render();
    // Without a drawn frame the pixels read below would say nothing about the match.
    ASSERT_TRUE(renderer->Stats().drew) << "nothing to draw the frame from";
    // Read before Swap(), since the contents of the back buffer are undefined after a swap.
    const Frame f = Measure(engine::ReadFramebufferRgba(window->width(), window->height()),
                            engine::RenderSettings::Current().skyColor);
    // At 640 x 360 this asks for more than 92160 of the 230400 pixels to differ from the sky.
    EXPECT_GT(f.scenery, 0.4) << "the view is empty";
    // A variance of 150 is a standard deviation of about 12 in r + g + b, which a frame of one
    // flat colour cannot reach.
    EXPECT_GT(f.variance, 150) << "the frame is flat";
    window->Swap();
    // The renderer belongs to the fixture's world and outlives the window, a local of this test,
    // so its GPU objects are released while the GL context still exists.
    renderer->ReleaseGpu();
}

}  // namespace
