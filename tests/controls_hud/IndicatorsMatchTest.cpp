/*
 * Runs a bot match at a fixed step and compares the threat arrows on screen with the angles
 * computed from the shooters' positions. The match has to begin before the indicator HUD is
 * instantiated, and the arrow service is then reached through its static instance. The loop
 * gathers checks until it has 200 or the match ends, after which the minimap and coordinates are
 * inspected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "combat/FPSPlayer.h"
#include "controls_hud/Indicator.h"
#include "controls_hud/ScreenIndicator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/minimap/Minimap.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/services/ServicesTestSupport.h"
#include "match/MatchRunner.h"

using namespace engine;

// A real team match on the harbour map with the player standing still: the bots' bullets reach
// the threat arrows through the event bus, and the minimap follows the player's body.
TEST(IndicatorsMatch, BotsThatHitThePlayerGetArrowsTurnedTowardsThem) {
    // Resource roots and overlays are process-wide, so they are set afresh instead of relying on
    // what an earlier test left.
    Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
    Resources::ClearOverlays();
    Resources::AddDefaultOverlays();
    Camera::SetScreenSize(1280, 720);
    Canvas::SetScreenSize({1280, 720});
    // Declared before the world, so it is destroyed after it and the match objects can still read
    // the profile while they go.
    services_test::FreshProfile profile;
    // A fixed seed, set before the world exists, keeps the bots' random choices the same from run
    // to run.
    Random::InitState(5);
    World world;
    world.AddSystem(std::make_unique<PhysicsWorld>());
    world.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Null));
    world.AddSystem(std::make_unique<SceneManager>());
    MatchOptions options;
    options.mode = "solo";
    options.map = "level5";
    options.level = 3;
    MatchRunner runner(options);
    runner.Begin(world);
    GameObject* hud = Instantiate("UIInterface/hud/Indicators");
    ASSERT_NE(hud, nullptr);
    auto* map = hud->transform().Find("Minimap")->gameObject().GetComponent<Minimap>();
    auto* coords = hud->transform().Find("CoordsBar/MapCoords")->gameObject().GetComponent<Text>();
    ScreenIndicator* service = ScreenIndicator::instance;
    ASSERT_NE(service, nullptr);

    std::set<const GameObject*> shooters;
    int checkedTurns = 0;
    std::optional<Vector3> lastEye;
    do {
        world.Step(1.f / 60.f);
        Camera* camera = Camera::main();
        // In a do-while loop, continue jumps to the condition, so frames without a camera still
        // stop once the match is finished.
        if (!camera) continue;
        // The frame the player is put on a spawn point the arrows turn from where he was; they
        // follow from the next frame.
        const Vector3 eye = camera->transform().GetPosition();
        // More than 1 unit in a single 1/60 second step means over 60 units per second, so it is a
        // placement and not a walk. On the first frame with a camera there is no earlier position,
        // and nothing is skipped.
        const bool moved = lastEye && glm::length(eye - *lastEye) > 1.f;
        lastEye = eye;
        if (moved) continue;
        for (auto& [address, entry] : service->targetsDict) {
            Indicator* arrow = entry.arrow.Get();
            GameObject* shooter = entry.shooter.Get();
            // Entries can outlive their arrow or shooter, and an arrow can be idle; only live
            // pairs in use have an angle worth comparing.
            if (!arrow || !shooter || !arrow->isUed) continue;
            shooters.insert(shooter);
            float expected =
                ScreenIndicator::IndicatorAngle(*camera, shooter->transform().GetPosition(),
                                                service->offsetEnemyPositon, service->screenCentre);
            float turn = RectTransform::ZRotation(arrow->_indicator->GetLocalRotation());
            // Takes the shortest way round the circle: 359.8 and 0.1 degrees differ by 0.3, not by
            // 359.7.
            EXPECT_NEAR(math::DeltaAngle(turn, expected), 0, 0.5f);
            ++checkedTurns;
        }
    } while (!runner.Finished() && checkedTurns < 200);

    EXPECT_FALSE(shooters.empty()) << "an idle player is shot at; every hit shows its shooter's arrow";
    // Without this the test could pass with no angle ever compared.
    EXPECT_GT(checkedTurns, 0);
    FPSPlayer* player = GameObject::FindObjectOfType<FPSPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(map->target(), &player->transform());
    EXPECT_FALSE(map->picture().empty());
    // A search limited to position 0 tests that the text starts with "X:".
    EXPECT_EQ(coords->text.rfind("X:", 0), 0u) << coords->text;
    EXPECT_FALSE(map->zones().empty()) << "the map's zones reached the minimap";
}
