/*
 * Draws the HUD indicators over three real maps in a GL window and checks the result by sampling
 * the framebuffer. The test sets the screen sizes and the renderer once. Then for each map the
 * fixture loads the scene, places a player, an enemy and a shooter, raises a damage event and runs
 * some frames. The pixels are read back, saved as PNGs for viewing and searched for colours at
 * known places, while the texts are read from their components.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/CharacterDamage.h"
#include "controls_hud/ShowFps.h"
#include "engine/app/PixelImage.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/minimap/Minimap.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestWindow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scenes/SceneFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "match/MapInfo.h"
#include "match/MatchScene.h"

using namespace engine;

namespace {

// PixelAt uses kWidth as its row length, and the crosshair checks below use the centre (640, 360)
// as plain numbers, so a new size means changing those too.
constexpr int kWidth = 1280, kHeight = 720;
// The minimap's rect on a 1280 x 720 screen (the template's reference size): x, y from the top
// left, side.
constexpr int kMapX = 18, kMapY = 18, kMapSide = 196;

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const std::vector<uint8_t>& rgba, int x, int y) {
    // Pixel (10, 2) starts at byte (2 * 1280 + 10) * 4 = 10280. The caller must keep x and y
    // inside the screen.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2]};
}

// Distinct colours (to 1/16 per channel) inside a square: a drawn map has many, a flat box few.
size_t Colours(const std::vector<uint8_t>& rgba, int x0, int y0, int side) {
    // One flag per key: 16 levels in three channels give 16 * 16 * 16 = 4096.
    std::vector<bool> seen(4096, false);
    size_t n = 0;
    for (int y = y0; y < y0 + side; ++y)
        for (int x = x0; x < x0 + side; ++x) {
            Rgb c = PixelAt(rgba, x, y);
            // Keeps the upper four bits of each channel: (200, 100, 50) becomes 12, 6, 3 and the
            // key 12 * 256 + 6 * 16 + 3 = 3171. Shades that differ only in the low bits share a
            // key.
            size_t key = static_cast<size_t>((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
            if (!seen[key]) seen[key] = true, ++n;
        }
    return n;
}

// White fails on the blue bound and pure red on the green one.
bool Yellow(const Rgb& c) {
    return c.r > 200 && c.g > 160 && c.b < 120;
}
bool Red(const Rgb& c) {
    return c.r > 150 && c.g < 90 && c.b < 90;
}

// Searches a square of 2 * radius + 1 pixels a side. The bounds are tested before PixelAt runs, so
// a square that hangs over the screen edge is simply cut off.
bool AnyNear(const std::vector<uint8_t>& rgba, int cx, int cy, int radius, bool (*test)(const Rgb&)) {
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && test(PixelAt(rgba, x, y))) return true;
    return false;
}

class IndicatorsWindowTest : public SceneFixture {
protected:
    // The screen sizes are static and outlive the fixture, so a window of another size must not
    // leak into later tests.
    ~IndicatorsWindowTest() override {
        Camera::SetScreenSize(1280, 720);
        Canvas::SetScreenSize({1280, 720});
    }

    // The map with a player standing on its first spawn point, an enemy ahead of him, a shooter
    // behind his right shoulder who has just hit him, and the indicators over it all.
    void OpenMatch(const std::string& map) {
        scenes->leftOutRoots = MatchScene::MatchRoots();
        scenes->LoadSceneNow(map);
        Transform* spawn = MapInfo::Current()->FirstSpawnPoint();
        ASSERT_NE(spawn, nullptr);
        GameObject* body = world.ActiveScene().CreateGameObject("Player");
        body->tag = "Player";
        body->transform().SetPositionAndRotation(spawn->GetPosition(), spawn->GetRotation());
        GameObject* eye = world.ActiveScene().CreateGameObject("Main Camera", &body->transform());
        eye->tag = "MainCamera";
        eye->transform().SetLocalPosition({0, 1.65f, 0});
        eye->AddComponent<Camera>();

        // Taken before the body turns, so the enemy and the shooter are placed by the spawn
        // point's own facing.
        const Vector3 ahead = body->transform().Forward(), right = body->transform().Right();
        GameObject* enemy = world.ActiveScene().CreateGameObject("Zombie");
        enemy->transform().SetPositionAndRotation(spawn->GetPosition() + ahead * 7.f, spawn->GetRotation());
        auto* health = enemy->AddComponent<CharacterDamage>();
        health->hitPoints = 64;
        GameObject* label = world.ActiveScene().CreateGameObject("Label", &enemy->transform());
        label->SetLayer(25);
        // The same height as the camera, so the line straight ahead from the eye meets the box
        // until the body turns.
        label->transform().SetLocalPosition({0, 1.65f, 0});
        label->AddComponent<BoxCollider>()->SetSize({0.8f, 1.8f, 0.8f});
        label->AddComponent<MeshRenderer>()->SetShape(MeshRenderer::Shape::Capsule, {0.7f, 1.8f, 0.7f});

        shooter = world.ActiveScene().CreateGameObject("Shooter");
        // 12 to the right and 6 behind is about 117 degrees clockwise from straight ahead, which
        // is why the arrow is looked for at the right and lower right.
        shooter->transform().SetPosition(spawn->GetPosition() + right * 12.f - ahead * 6.f);

        hud = Instantiate("UIInterface/hud/Indicators");
        ASSERT_NE(hud, nullptr);
        hud->transform().Find("FPS")->gameObject().GetComponent<ShowFps>()->Show = true;
        Frames(2);
        EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnDamageEffect,
                                                                              &shooter->transform(), true);
        // Turning after the hit leaves the enemy and the shooter where they are, so the next
        // frames are drawn with a facing 12 degrees off the one they were placed by.
        body->transform().Rotate({0, 12, 0});
        Frames(8);
    }

    GameObject* hud = nullptr;
    GameObject* shooter = nullptr;
};

}  // namespace

TEST_F(IndicatorsWindowTest, TheMinimapAndTheIndicatorsShowOverARealMap) {
    OPEN_GL_WINDOW_OR_SKIP(window, kWidth, kHeight);
    Camera::SetScreenSize(window->width(), window->height());
    Canvas::SetScreenSize({static_cast<float>(window->width()), static_cast<float>(window->height())});
    auto* renderer = world.AddSystem(std::make_unique<Renderer>());
    renderer->SetUiSource([] { return UiDrawListBuilder::Build(); });
    const std::string folder = ::testing::TempDir();
    for (const std::string map : {"Demo 1", "Demo 4", "Demo 9"}) {
        SCOPED_TRACE(map);
        OpenMatch(map);
        ASSERT_TRUE(renderer->Stats().drew);
        // Read before Swap, because the back buffer's contents are undefined after a swap.
        std::vector<uint8_t> rgba = ReadFramebufferRgba(kWidth, kHeight);
        ASSERT_EQ(rgba.size(), static_cast<size_t>(kWidth * kHeight * 4));
        PixelImage image(kWidth, kHeight, 4);
        image.pixels() = rgba;
        const std::string file = (std::filesystem::path(folder) / ("indicators-" + map + ".png")).string();
        image.SavePng(file);
        std::cout << "screenshot: " << file << "\n";
        const MinimapPicture& drawn =
            hud->transform().Find("Minimap")->gameObject().GetComponent<Minimap>()->picture();
        ASSERT_FALSE(drawn.empty());
        PixelImage mapImage(drawn.width, drawn.height, 4);
        mapImage.pixels() = drawn.rgba;
        mapImage.SavePng((std::filesystem::path(folder) / ("minimap-" + map + ".png")).string());

        // The inset of 4 keeps the minimap's border out of the count.
        EXPECT_GT(Colours(rgba, kMapX + 4, kMapY + 4, kMapSide - 8), 20u)
            << "the map is drawn, not a flat box";
        // The centre is 18 + 98 = 116 on both axes.
        EXPECT_TRUE(AnyNear(rgba, kMapX + kMapSide / 2, kMapY + kMapSide / 2, 6, Yellow))
            << "the player's arrow at the centre of the minimap";
        // Either area will do: x 770 to 850 with y 320 to 400, or x 700 to 820 with y 420 to 540.
        EXPECT_TRUE(AnyNear(rgba, 640 + 170, 360, 40, Red) || AnyNear(rgba, 640 + 120, 360 + 120, 60, Red))
            << "the damage arrow round the crosshair, towards the shooter on the right";
        auto* hp = hud->transform().Find("TargetHP")->gameObject().GetComponent<Text>();
        EXPECT_TRUE(hp->enabled());
        EXPECT_EQ(hp->text, "HP: 64%");
        auto* coords = hud->transform().Find("CoordsBar/MapCoords")->gameObject().GetComponent<Text>();
        // rfind from position 0 can match only at the start, so 0 means the text begins with "X:".
        EXPECT_EQ(coords->text.rfind("X:", 0), 0u) << coords->text;
        window->Swap();
    }
    // The renderer lives in the fixture's world, which outlasts the local window, so its GPU
    // objects must go while the GL context still exists.
    renderer->ReleaseGpu();
}
