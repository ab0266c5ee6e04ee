/*
 * Checks the label that shows the player's map coordinates: how a position becomes text, when the
 * text is rewritten and whose position is read. The format is tested as a plain function. The
 * other tests run in a scene with a minimap and a player, and plant a text of their own to see
 * whether the label overwrites it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IndicatorsFixture.h"
#include "controls_hud/MapCoords.h"
#include "engine/minimap/Minimap.h"

using namespace engine;

namespace {

class MapCoordsTest : public IndicatorsFixture {
protected:
    MapCoordsTest() {
        GameObject* g = world.ActiveScene().CreateGameObject("Minimap", &canvas->transform());
        g->AddComponent<RectTransform>()->sizeDelta = {200, 200};
        map = g->AddComponent<Minimap>();
        player = Make("Player", {12.4f, 1.6f, -30.2f});
        player->tag = "Player";
        // Gives the minimap a frame to find the object tagged "Player" before the label is made,
        // because the label takes its target from the minimap when enabled.
        Frames(1);
        coords = Label<MapCoords>("MapCoords");
    }

    Minimap* map = nullptr;
    GameObject* player = nullptr;
    MapCoords* coords = nullptr;
};

}  // namespace

TEST(MapCoordsFormat, ShowsXAndTheSecondAxisOfTheOrientationAsWholeNumbers) {
    struct Case {
        Vector3 position;
        MinimapOrientation orientation;
        const char* text;
    };
    // XZ shows z as the second number and XY shows y. Values round to the nearest whole number,
    // with 30.5 going up to 31, and -0.4 must print as 0 without a minus sign.
    const std::vector<Case> cases = {
        {{12.4f, 1.6f, -30.2f}, MinimapOrientation::XZ, "X:12,Y:-30"},
        {{12.4f, 1.6f, -30.2f}, MinimapOrientation::XY, "X:12,Y:2"},
        {{12.6f, 0, 30.5f}, MinimapOrientation::XZ, "X:13,Y:31"},
        {{-0.4f, 0, 0.4f}, MinimapOrientation::XZ, "X:0,Y:0"},
        {{-7.6f, 0, -0.6f}, MinimapOrientation::XZ, "X:-8,Y:-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(MapCoords::Format(c.position, c.orientation), c.text);
}

TEST_F(MapCoordsTest, WritesOnlyWhenTheTargetMovedOrTheOrientationChanged) {
    EXPECT_EQ(coords->target(), &player->transform()) << "taken from the minimap when enabled";
    Frames(1);
    ASSERT_EQ(text->text, "X:12,Y:-30");

    text->text = "untouched";
    Frames(3);
    EXPECT_EQ(text->text, "untouched") << "the target stood still";

    player->transform().SetPosition({40, 1.6f, 5});
    Frames(1);
    EXPECT_EQ(text->text, "X:40,Y:5");

    text->text = "untouched";
    // The player stays at (40, 1.6, 5), so only the axis changes: y is 1.6 and shows as 2.
    map->orientation = MinimapOrientation::XY;
    Frames(1);
    EXPECT_EQ(text->text, "X:40,Y:2");
}

TEST_F(MapCoordsTest, FollowsTheMinimapsNewTarget) {
    Frames(1);
    GameObject* drone = Make("Drone", {-3, 10, 7});
    map->SetTarget(&drone->transform());
    Frames(1);
    EXPECT_EQ(coords->target(), &drone->transform());
    EXPECT_EQ(text->text, "X:-3,Y:7") << "a new target is written even if it never moves";

    // The target changes while the label is off, so it can't follow the change as it happens.
    coords->gameObject().SetActive(false);
    GameObject* other = Make("Other", {100, 0, 100});
    map->SetTarget(&other->transform());
    coords->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(text->text, "X:100,Y:100") << "re-enabled, it takes the minimap's current target";
}

TEST_F(MapCoordsTest, WaitsForAMinimapThatComesLater) {
    Destroy(&map->gameObject());
    Frames(1);
    // The new label starts with no minimap in the scene, so its text must stay empty.
    Label<MapCoords>("Late");
    Frames(2);
    EXPECT_EQ(text->text, "");

    GameObject* g = world.ActiveScene().CreateGameObject("Minimap 2", &canvas->transform());
    g->AddComponent<RectTransform>();
    g->AddComponent<Minimap>();
    Frames(3);
    EXPECT_EQ(text->text, "X:12,Y:-30");
}

TEST_F(MapCoordsTest, WithoutAMinimapItReadsTheWorldMap) {
    // Switched off rather than destroyed: an inactive minimap must not be used either.
    map->gameObject().SetActive(false);
    GameObject* g = world.ActiveScene().CreateGameObject("World Map", &canvas->transform());
    g->AddComponent<RectTransform>();
    Minimap* worldMap = g->AddComponent<Minimap>();
    worldMap->wholeMap = true;
    // Differs from the minimap's XZ, so the text tells which map was read: 2 from y here, -30 from
    // z there.
    worldMap->orientation = MinimapOrientation::XY;
    Frames(1);
    MapCoords* fallback = Label<MapCoords>("Coords");
    Frames(1);
    EXPECT_EQ(fallback->target(), &player->transform());
    EXPECT_EQ(text->text, "X:12,Y:2") << "in the world map's orientation";
}
