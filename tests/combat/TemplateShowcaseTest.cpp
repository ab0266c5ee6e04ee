/*
 * Renders templates in an OpenGL window and judges them by the pixels read back. The first test
 * builds a fresh world for each list of models, stands them in a row, draws one frame and compares
 * the mean colours of a column around each model. The second spawns effects from the object pool,
 * runs four frames and counts orange pixels around the damage number. Both set the default
 * resource overlays before loading a prefab and save a PNG to look at.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "combat/BotIdentity.h"
#include "combat/FloatingText.h"
#include "combat/ObjectPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestWindow.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawListBuilder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kW = 1280, kH = 720;

// One row of models and the picture it is saved as. A list that gives no band keeps 0.4 to 1.9 m,
// which suits standing figures; the props replace it with 0.05 to 0.5 m.
struct Lineup {
    const char* file;
    std::vector<std::string> models;
    // Height band (metres above the feet) whose pixels are compared.
    float low = 0.4f, high = 1.9f;
};

// Appends 0 to count - 1, so a count of 5 gives Solo_0 to Solo_4. The templates must be numbered
// without gaps.
std::vector<std::string> Numbered(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// Where the pictures go: $SKIRMISH_SHOWCASE_DIR when set (to look at them), else a temp folder.
fs::path PictureDir() {
    const char* dir = std::getenv("SKIRMISH_SHOWCASE_DIR");
    fs::path out = dir ? fs::path(dir) : fs::temp_directory_path() / "skirmish-showcase";
    fs::create_directories(out);
    return out;
}

struct Rgb {
    float r, g, b;
};

float Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

}  // namespace

// Every side's models stand in a row in a lit window. Models of one list must not be confused
// with each other: the mean colour of the pixels each one covers (uniform, gear, skin) differs
// from every other model's of that list.
TEST(TemplateShowcase, ModelsOfEachListLookDifferentOnScreen) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    const std::vector<Lineup> lineups = {
        {"side1.png", Numbered("templates/bots/Soldier_Good_", 6)},
        {"side2.png", Numbered("templates/bots/Soldier_Bad_", 8)},
        {"solo.png", Numbered("templates/bots/Solo_", 5)},
        {"zombies.png",
         {"templates/zombies/Zombie_0", "templates/zombies/Zombie_1", "templates/zombies/Zombie_2",
          "templates/zombies/Zombie_3", "templates/zombies/Zombie_Exploding"}},
        {"props.png",
         {"templates/props/ExplosiveBarrel", "templates/props/Crate", "templates/props/BreakableCrate",
          "templates/pickups/AmmoPickup", "templates/pickups/HealthPickup", "templates/pickups/GrenadePickup",
          "templates/pickups/WeaponPickup"},
         0.05f,
         0.5f},
    };
    const fs::path dir = PictureDir();
    Resources::ClearOverlays();
    Resources::AddDefaultOverlays();
    for (const Lineup& lineup : lineups) {
        SCOPED_TRACE(lineup.file);
        // The world lives for one pass of the loop, so the models of one row are gone before the
        // next is built and cannot appear in its picture.
        World world;
        world.AddSystem(std::make_unique<PhysicsWorld>());
        world.AddSystem(std::make_unique<Renderer>());
        GameObject* cam = world.ActiveScene().CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        auto* camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 40;
        camera->clearFlags = Camera::ClearFlags::SolidColor;
        camera->backgroundColor = {0.55f, 0.62f, 0.7f, 1};
        GameObject* sun = world.ActiveScene().CreateGameObject("Sun");
        sun->transform().SetEulerAngles({40, 35, 0});
        sun->AddComponent<Light>();
        GameObject* ground = world.ActiveScene().CreateGameObject("Ground");
        auto* groundMesh = ground->AddComponent<MeshRenderer>();
        groundMesh->SetShape(MeshRenderer::Shape::Box, {40, 0.1f, 40}, {0, -0.05f, 0});
        groundMesh->material.color = {0.42f, 0.4f, 0.36f, 1};

        const float spacing = 1.1f;
        // Distance from the first model to the last: 1.1 * 5 = 5.5 m for six, placed from x =
        // -2.75 to 2.75. The list must not be empty, as size() - 1 is unsigned.
        const float width = spacing * static_cast<float>(lineup.models.size() - 1);
        std::vector<GameObject*> models;
        for (size_t i = 0; i < lineup.models.size(); ++i) {
            // Turned a little so both the front and a side of each model show.
            models.push_back(PrefabLoader::Instantiate(lineup.models[i],
                                                       {-width / 2 + spacing * static_cast<float>(i), 0, 0},
                                                       math::Euler(0, 200, 0)));
        }
        // The camera backs away as the row grows: 5.5 m gives 6.6 m, and eight models (7.7 m) give
        // 9.24 m. The floor of 4.5 m takes over for rows under 3.75 m.
        const float distance = std::max(4.5f, width * 1.2f);
        cam->transform().SetPosition({0, 1.5f, -distance});
        cam->transform().LookAt({0, 1.0f, 0});
        world.Step(1.f / 60);
        const std::vector<uint8_t> pixels = ReadFramebufferRgba(kW, kH);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kW) * kH * 4);
        EXPECT_TRUE(ReadFramebufferToPng((dir / lineup.file).string(), kW, kH));

        // Mean colour over a column around each model (for people: from the knees to the top of the head).
        std::vector<Rgb> means;
        for (GameObject* model : models) {
            const Vector3 base = model->transform().GetPosition();
            // Two opposite corners of a rectangle 0.6 m wide at the model's depth, projected to
            // pixels. Neighbours stand 1.1 m apart, so their rectangles do not overlap. The mean
            // takes in backdrop as well as model, which draws the means of a row closer together.
            const Vector3 a = camera->WorldToScreenPoint(base + Vector3(-0.3f, lineup.low, 0));
            const Vector3 b = camera->WorldToScreenPoint(base + Vector3(0.3f, lineup.high, 0));
            Rgb sum{0, 0, 0};
            int n = 0;
            for (int y = static_cast<int>(std::min(a.y, b.y)); y <= static_cast<int>(std::max(a.y, b.y)); ++y)
                for (int x = static_cast<int>(std::min(a.x, b.x)); x <= static_cast<int>(std::max(a.x, b.x));
                     ++x) {
                    if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
                    // Screen y and the rows of the buffer run in opposite directions: y = 0 reads
                    // row 719. A pixel is four bytes, and alpha is left out of the sum.
                    const uint8_t* p = &pixels[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4];
                    sum.r += p[0], sum.g += p[1], sum.b += p[2];
                    ++n;
                }
            // Has to come before the division: a model off the screen would leave n at 0, and a
            // handful of pixels would make a mean that says little.
            ASSERT_GT(n, 50);
            means.push_back({sum.r / n, sum.g / n, sum.b / n});
        }
        // Starting b after a tests each pair once, 15 pairs for six models. Means are on the 0 to
        // 255 scale, so a difference of 6 in one channel alone is not enough.
        for (size_t a = 0; a < means.size(); ++a)
            for (size_t b = a + 1; b < means.size(); ++b)
                EXPECT_GT(Distance(means[a], means[b]), 6.f)
                    << lineup.models[a] << " and " << lineup.models[b] << " look alike";
    }
    Resources::ClearOverlays();
}

// A moment of a fire fight built from the pooled effects: sparks on a barrel, a bullet mark and
// dust on a crate, red blood on a bot, a tracer, an explosion behind and the orange damage number
// over the bot's head, which must reach the screen as drawn text.
TEST(TemplateShowcase, PooledEffectsAndTheDamageNumberShow) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    Resources::ClearOverlays();
    Resources::AddDefaultOverlays();
    {
        // The inner block ends the world, and the objects loaded through the overlays with it,
        // before the overlays are cleared.
        World world;
        world.AddSystem(std::make_unique<PhysicsWorld>());
        auto* renderer = world.AddSystem(std::make_unique<Renderer>());
        Canvas::SetScreenSize({static_cast<float>(kW), static_cast<float>(kH)});
        Camera::SetScreenSize(kW, kH);
        renderer->SetUiSource([] { return UiDrawListBuilder::Build(); });
        GameObject* cam = world.ActiveScene().CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        auto* camera = cam->AddComponent<Camera>();
        camera->clearFlags = Camera::ClearFlags::SolidColor;
        camera->backgroundColor = {0.55f, 0.62f, 0.7f, 1};
        cam->transform().SetPosition({0, 1.6f, -4});
        cam->transform().LookAt({0, 1.1f, 3});
        GameObject* sun = world.ActiveScene().CreateGameObject("Sun");
        sun->transform().SetEulerAngles({40, 35, 0});
        sun->AddComponent<Light>();
        GameObject* ground = world.ActiveScene().CreateGameObject("Ground");
        auto* groundMesh = ground->AddComponent<MeshRenderer>();
        groundMesh->SetShape(MeshRenderer::Shape::Box, {40, 0.1f, 40}, {0, -0.05f, 0});
        groundMesh->material.color = {0.42f, 0.4f, 0.36f, 1};

        PrefabLoader::Instantiate("templates/bots/Soldier_Bad_1", {0, 0, 2}, math::Euler(0, 180, 0));
        PrefabLoader::Instantiate("templates/props/Crate", {-1.6f, 0, 1.5f});
        PrefabLoader::Instantiate("templates/props/ExplosiveBarrel", {1.5f, 0, 1.2f});
        PrefabLoader::Instantiate("templates/pools/ObjectPool");
        ObjectPool* pool = ObjectPool::instance;
        ASSERT_NE(pool, nullptr);
        const Quaternion towardCamera = math::Euler(0, 180, 0);
        // The first argument picks the pool. Effects sit a little in front of what they belong to,
        // on the camera's side: the crate stands at z = 1.5, its mark and dust at 0.99.
        pool->SpawnPooledObj(0, {-1.6f, 0.6f, 0.99f}, towardCamera);
        pool->SpawnPooledObj(1, {-1.6f, 0.6f, 0.99f}, towardCamera);
        pool->SpawnPooledObj(2, {1.5f, 0.5f, 0.88f}, towardCamera);
        pool->SpawnPooledObj(5, {0, 1.25f, 1.8f}, towardCamera);
        pool->SpawnPooledObj(9, {3.5f, 0.3f, 9}, Quaternion(1, 0, 0, 0));
        GameObject* tracer = pool->SpawnPooledObj(7, {0, 0, 0}, Quaternion(1, 0, 0, 0));
        // The tracer is spawned at the origin and then given both ends of its line, from 1 m ahead
        // of the camera to just in front of the bot at z = 2.
        tracer->GetComponent<LineRenderer>()->SetPositions({0.3f, 1.3f, -3}, {0.05f, 1.3f, 1.8f});
        const Vector3 numberAt(0, 2.05f, 2);
        GameObject* number = pool->SpawnPooledObj(6, numberAt, Quaternion(1, 0, 0, 0));
        auto* text = number->GetComponent<FloatingText>();
        text->text = "35";
        // Green is 80 of 255, inside the 50 to 130 that the count below accepts.
        text->color = {1, 80.f / 255, 0, 1};
        for (int i = 0; i < 4; ++i) world.Step(1.f / 60);
        const std::vector<uint8_t> pixels = ReadFramebufferRgba(kW, kH);
        EXPECT_TRUE(ReadFramebufferToPng((PictureDir() / "effects.png").string(), kW, kH));

        const Vector3 at = camera->WorldToScreenPoint(numberAt);
        int orange = 0;
        // Searches 80 by 60 pixels around the projected point without clipping, so the number has
        // to stay well inside the picture. Text drawn somewhere else leaves the count under the
        // limit and fails the test.
        for (int y = static_cast<int>(at.y) - 30; y < static_cast<int>(at.y) + 30; ++y)
            for (int x = static_cast<int>(at.x) - 40; x < static_cast<int>(at.x) + 40; ++x) {
                const uint8_t* p = &pixels[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4];
                if (p[0] > 200 && p[1] > 50 && p[1] < 130 && p[2] < 60) ++orange;
            }
        EXPECT_GT(orange, 40) << "the damage number is drawn where its object is";
    }
    Resources::ClearOverlays();
}
