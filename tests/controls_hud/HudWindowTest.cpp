#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "combat/FPSPlayer.h"
#include "controls_hud/PointDown.h"
#include "controls_hud/SimpleHUD.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scenes/SceneFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "frontend/screens/LoadingOnces.h"
#include "frontend/services/ServicesTestSupport.h"
#include "match/GameController.h"
#include "match/MatchScene.h"
#include "profile/ArchiveData.h"
#include "profile/GameConst.h"
#include "profile/WeaponManager.h"

namespace {

// The profile outlives the scene: the match's objects still read it while they go.
struct HudWindowProfile {
    services_test::FreshProfile profile;
};

class HudWindow : public HudWindowProfile, public SceneFixture {
protected:
    ~HudWindow() override {
        engine::Camera::SetScreenSize(1280, 720);
        engine::Canvas::SetScreenSize({1280, 720});
    }
};

// Share of the frame's pixels that differ from the same frame without the HUD.
double Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t changed = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 30)
            ++changed;
    return static_cast<double>(changed) / static_cast<double>(a.size() / 4);
}

// Draws a running team match with its HUD and writes the picture (SKIRMISH_HUD_SCREENSHOT names
// the file; otherwise it goes to the test temp folder) for a person to look at.
TEST_F(HudWindow, ARunningTeamMatchDrawsItsHudOverTheMap) {
    OPEN_GL_WINDOW_OR_SKIP(window, 1280, 720);
    engine::Camera::SetScreenSize(window->width(), window->height());
    engine::Canvas::SetScreenSize(
        {static_cast<float>(window->width()), static_cast<float>(window->height())});
    auto* renderer = world.AddSystem(std::make_unique<engine::Renderer>());
    renderer->SetUiSource([] { return engine::UiDrawListBuilder::Build(); });
    // A profile that owns the M4A1 and takes it into the match.
    profile.Store().SetString(WeaponManager::kOwnershipKey, "1111");
    ArchiveData::GetInstance().SetFirstWeaponIndex(4);
    world.PersistentScene().CreateGameObject("LoadingOnces")->AddComponent<LoadingOnces>();
    world.PersistentScene().CreateGameObject("WeaponManager")->AddComponent<WeaponManager>();
    Frames(1);

    GameConst& rules = GameConst::GetInstance();
    rules.currentMapName = "Demo 1";
    rules.isTeamMode = true;
    // The match without its on-screen parts: the HUD comes on its own below.
    scenes->leftOutRoots = MatchScene::ShownRoots();
    scenes->LoadSceneNow(rules.GetSceneName());
    Frames(3 * 60);
    renderer->Render();
    const std::vector<uint8_t> bare = engine::ReadFramebufferRgba(window->width(), window->height());

    engine::GameObject* root = engine::Instantiate("UIInterface/hud/GameHUD");
    SimpleHUD* hud = root->GetComponent<SimpleHUD>();
    ASSERT_NE(hud, nullptr);
    Frames(60);
    GameController* c = GameController::instance;
    ASSERT_NE(c, nullptr);
    c->all_players[0].kills = 2;
    c->team1Kills = 7;
    c->team2Kills = 5;
    hud->ShowKillerInfo(5, 0, 4);
    hud->ShowKillerInfo(2, 6, 3);
    hud->ShowKillerInfo(7, 1, 2);
    hud->KillEvent();
    hud->KillEvent();
    hud->ShowPickUpPanel(30, 1);
    Frames(20);
    renderer->Render();
    const std::vector<uint8_t> shot = engine::ReadFramebufferRgba(window->width(), window->height());
    const char* named = std::getenv("SKIRMISH_HUD_SCREENSHOT");
    const std::string path =
        named ? named : (std::filesystem::path(::testing::TempDir()) / "hud-team-match.png").string();
    EXPECT_TRUE(engine::ReadFramebufferToPng(path, window->width(), window->height()));
    std::cout << "HUD screenshot: " << path << "\n";
    const double changed = Changed(bare, shot);
    EXPECT_GT(changed, 0.02) << "the HUD barely shows";
    EXPECT_LT(changed, 0.5) << "the HUD covers the match";
    window->Swap();

    // The scoreboard held open and the respawn panel, for the same look.
    const std::string base = path.substr(0, path.size() - 4);
    root->transform().Find("Button_Info")->gameObject().GetComponent<PointDown>()->OnPlayerInfoEnter();
    Frames(2);
    renderer->Render();
    EXPECT_TRUE(engine::ReadFramebufferToPng(base + "-scoreboard.png", window->width(), window->height()));
    window->Swap();
    root->transform().Find("Button_Info")->gameObject().GetComponent<PointDown>()->OnPlayerInfoExit();
    hud->ShowRevivalPlane(5, [](bool) {});
    Frames(90);
    renderer->Render();
    EXPECT_TRUE(engine::ReadFramebufferToPng(base + "-respawn.png", window->width(), window->height()));
    window->Swap();
    root->transform().Find("RevivalPlane")->gameObject().SetActive(false);
    hud->ShowNormalRevivalPlane([](bool) {});
    hud->ShowNoBulletPlane();
    Frames(60);
    renderer->Render();
    EXPECT_TRUE(engine::ReadFramebufferToPng(base + "-revive.png", window->width(), window->height()));
    window->Swap();
    renderer->ReleaseGpu();
}

}  // namespace
