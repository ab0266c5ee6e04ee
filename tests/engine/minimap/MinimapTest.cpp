/*
 * Runs a minimap widget in a live scene and checks what it reports and what it draws. The fixture
 * loads box geometry from JSON, puts the widget on a canvas and records target and zone callbacks
 * in lists. A typical test moves a body, steps a frame so that the map can react, and then reads
 * those lists or picks the map's command out of a freshly built draw list. Further tests cover
 * redrawing, refused field values, the reuse of sprite names, the world map and the choice of the
 * current map.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/minimap/Minimap.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scenes/SceneFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawListBuilder.h"

using namespace engine;
using json = nlohmann::json;

namespace {

// Side of the widget in canvas units. The expected positions below derive from it.
constexpr float kSide = 200;

// A 60 x 60 m yard under a 200 x 200 minimap in the top-left corner of a 1280 x 720 canvas.
class MinimapTest : public SceneFixture {
protected:
    MinimapTest() {
        // The screen size is shared static state, so it is set here for each test before the
        // canvas exists.
        Canvas::SetScreenSize({1280, 720});
        PrefabLoader::Instantiate(
            json::parse(R"({ "name": "Geometry", "components": [ { "type": "MapGeometry",
            "pieces": [ { "position": [0, -0.5, 0], "size": [60, 1, 60], "color": "#808080" },
                        { "position": [10, 1.5, 10], "size": [4, 3, 4], "color": "#c03020" } ] } ] })"),
            "scenes/Test.json", world.ActiveScene(), nullptr, nullptr, nullptr);
        GameObject* canvas = world.ActiveScene().CreateGameObject("HUD");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* widget = world.ActiveScene().CreateGameObject("Minimap", &canvas->transform());
        auto* rt = widget->AddComponent<RectTransform>();
        // Anchors and pivot all sit at the top-left corner, so a position of zero puts the
        // widget's own corner there and its centre at (100, 100) from the top left.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
        rt->anchoredPosition = {0, 0};
        rt->sizeDelta = {kSide, kSide};
        map = widget->AddComponent<Minimap>();
        map->viewRadius = 25;
        // Both listeners are attached before the first frame, so the lists also hold the earliest
        // reports.
        map->AddTargetChangedListener([this](Transform* t) { targets.push_back(t); });
        map->AddZoneEnteredListener([this](const MinimapZone& z) { entered.push_back(z.name); });
    }

    // The default tag is for bodies the map is expected to pick up unasked. The drone passes
    // another tag, so only SetTarget can make it the target.
    GameObject* Body(const std::string& name, Vector3 at, float yaw = 0, const std::string& tag = "Player") {
        GameObject* g = world.ActiveScene().CreateGameObject(name);
        g->tag = tag;
        g->transform().SetPosition(at);
        g->transform().SetEulerAngles({0, yaw, 0});
        return g;
    }

    // A copy: draw lists are usually temporaries.
    std::optional<UiDrawCommand> MapCommand(const UiDrawList& list) const {
        // The map is recognised by its sprite name, since the list also holds commands for other
        // parts of the widget. An empty result means that no map was drawn.
        for (const UiDrawCommand& c : list.commands)
            if (c.sprite == map->spriteName()) return c;
        return std::nullopt;
    }

    Minimap* map = nullptr;
    // Holds one entry per report, and a null entry when the target was lost.
    std::vector<Transform*> targets;
    std::vector<std::string> entered;
    // A view radius of 25 m shows 50 m across 200 units, so one metre is 4 units. Change this
    // together with viewRadius in the constructor.
    float unitsPerMetre = kSide / 50;
};

}  // namespace

TEST_F(MinimapTest, FollowsThePlayerAndReportsEveryChangeOfTarget) {
    Frames(1);
    EXPECT_EQ(map->target(), nullptr);
    EXPECT_TRUE(targets.empty()) << "no player yet, nothing to report";

    GameObject* first = Body("Player", {0, 1, 0});
    Frames(1);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets.back(), &first->transform());
    Frames(3);
    EXPECT_EQ(targets.size(), 1u) << "the same target is not reported again";

    // The frame after Destroy lets the map notice the loss. It must report null once and not keep
    // a pointer to the dead body.
    Destroy(first);
    Frames(1);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets.back(), nullptr) << "the body is gone";

    GameObject* respawned = Body("Player", {5, 1, 5});
    Frames(1);
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets.back(), &respawned->transform());

    GameObject* drone = Body("Drone", {0, 5, 0}, 0, "Untagged");
    // The second call with the same target must add no report. The respawned player is still alive
    // during the next frame, so the count of 4 also shows that a target set by hand is not
    // replaced by the tagged body.
    map->SetTarget(&drone->transform());
    map->SetTarget(&drone->transform());
    Frames(1);
    ASSERT_EQ(targets.size(), 4u) << "set once, kept while it lives";
    EXPECT_EQ(map->target(), &drone->transform());
}

TEST_F(MinimapTest, ReportsEachZoneAsTheTargetEntersIt) {
    // Zones are boxes given by centre, rotation and full size. Yard covers -15..15 on x and z, and
    // Shed covers 7..13 inside it. Pier is 4 m wide and 14 m long, turned by 45 degrees.
    map->SetZones({
        {"Yard", Color{0.8f, 0.8f, 0.2f, 1}, {0, 0, 0}, Quaternion(1, 0, 0, 0), {30, 20, 30}},
        {"Shed", Color{0.9f, 0.2f, 0.2f, 1}, {10, 0, 10}, Quaternion(1, 0, 0, 0), {6, 20, 6}},
        {"Pier", Color{0.2f, 0.6f, 0.9f, 1}, {0, 0, 24}, math::Euler(0, 45, 0), {4, 20, 14}},
    });
    GameObject* player = Body("Player", {-25, 1, -25});
    struct Step {
        Vector3 to;
        std::vector<std::string> reported;
        const char* what;
    };
    // The order matters, because each step starts in the zone where the one before it ended. For
    // the turned pier, (4, 28) is 5.7 m from its centre straight along its length, within the 7 m
    // half length. The point (1.8, 18) would fit the unturned box, but it lies about 5.5 m to the
    // side of the turned axis, where only 2 m belong to the pier.
    const std::vector<Step> steps = {
        {{-25, 1, -25}, {}, "outside every zone"},
        {{-5, 1, -5}, {"Yard"}, "into the yard"},
        {{0, 1, 0}, {}, "moving about inside it"},
        {{10, 1, 10}, {"Shed"}, "into the shed, which lies inside the yard: the smaller zone wins"},
        {{5, 1, 5}, {"Yard"}, "out of the shed, still in the yard"},
        {{-25, 1, 0}, {}, "out of the yard: leaving reports nothing"},
        {{-10, 1, 0}, {"Yard"}, "back in: reported again"},
        {{4, 1, 28}, {"Pier"}, "along the turned pier"},
        {{1.8f, 1, 18}, {}, "beside the pier, inside its unturned box only"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Clearing first makes the comparison cover this step alone, so an unwanted extra report
        // fails as well as a missing one.
        entered.clear();
        player->transform().SetPosition(s.to);
        Frames(1);
        EXPECT_EQ(entered, s.reported);
    }
    player->transform().SetPosition({0, 1, 0});
    Frames(1);
    ASSERT_NE(map->currentZone(), nullptr);
    EXPECT_EQ(map->currentZone()->name, "Yard");
}

TEST_F(MinimapTest, NorthUpMapScrollsUnderTheTargetAndTurnsItsArrow) {
    GameObject* player = Body("Player", {10, 1, 0}, 90);
    Frames(1);
    EXPECT_NEAR(map->TargetHeading(), 90, 1e-3f) << "facing east";
    // Widget points are measured from the widget's centre with y upward. Five metres north of the
    // target is therefore 20 units up, and ten metres west is 40 units to the left.
    Vector2 north = map->WidgetPoint({10, 0, 5});
    EXPECT_NEAR(north.x, 0, 1e-3f);
    EXPECT_NEAR(north.y, 5 * unitsPerMetre, 1e-3f);
    Vector2 west = map->WidgetPoint({0, 0, 0});
    EXPECT_NEAR(west.x, -10 * unitsPerMetre, 1e-3f);

    UiDrawList list = UiDrawListBuilder::Build();
    std::optional<UiDrawCommand> image = MapCommand(list);
    ASSERT_TRUE(image.has_value()) << "the map is drawn as a sprite";
    EXPECT_NEAR(image->rotation, 0, 1e-3f);
    // The picture is wider than the widget at this scale, so without the clip it would spill over
    // the rest of the canvas.
    EXPECT_NEAR(image->clip.width, kSide, 0.5f) << "clipped to the widget";
    // The target's point of the map lies at the widget's centre (100, 100 from the top left).
    const MinimapPicture& p = map->picture();
    // Draw rects measure y down from the top of the screen while Normalized measures it up, hence
    // 1 - n.y. With 2 m margins the picture is about 64 m or 256 units wide. The target then sits
    // at (10 + 32) / 64 = 0.656 of it, or 168 units in, and the rect has to start near x = -68.
    Vector2 n = p.Normalized({10, 0});
    EXPECT_NEAR(image->rect.x + n.x * image->rect.width, kSide / 2, 0.5f);
    EXPECT_NEAR(image->rect.y + (1 - n.y) * image->rect.height, kSide / 2, 0.5f);
    EXPECT_NEAR(image->rect.width, p.extent().x * unitsPerMetre, 0.5f);

    Transform* arrow = map->transform().Find("MinimapTarget");
    ASSERT_NE(arrow, nullptr);
    // A heading grows clockwise and a z rotation counterclockwise, so the sign changes.
    EXPECT_NEAR(RectTransform::ZRotation(arrow->GetLocalRotation()), -90, 1e-2f) << "clockwise to the east";

    player->transform().SetPosition({-10, 1, 0});
    Frames(1);
    std::optional<UiDrawCommand> moved = MapCommand(UiDrawListBuilder::Build());
    ASSERT_TRUE(moved.has_value());
    // The target stays at the centre, so its 20 m shift west appears as 80 units of map movement
    // to the right.
    EXPECT_NEAR(moved->rect.x - image->rect.x, 20 * unitsPerMetre, 0.5f) << "20 m west: the map slides east";
}

TEST_F(MinimapTest, TurningMapKeepsTheTargetFacingUp) {
    // Now the map takes up the heading and the arrow stays upright. A quarter turn
    // counterclockwise brings east to the top, which the draw command gives as +90.
    map->rotateWithTarget = true;
    Body("Player", {0, 1, 0}, 90);
    Frames(1);
    Vector2 ahead = map->WidgetPoint({5, 0, 0});
    EXPECT_NEAR(ahead.x, 0, 1e-3f);
    EXPECT_NEAR(ahead.y, 5 * unitsPerMetre, 1e-3f) << "what lies east shows straight up";
    Vector2 right = map->WidgetPoint({0, 0, -5});
    EXPECT_NEAR(right.x, 5 * unitsPerMetre, 1e-3f) << "south is to the right of a player facing east";
    std::optional<UiDrawCommand> image = MapCommand(UiDrawListBuilder::Build());
    ASSERT_TRUE(image.has_value());
    EXPECT_NEAR(image->rotation, 90, 1e-2f);
    Transform* arrow = map->transform().Find("MinimapTarget");
    EXPECT_NEAR(RectTransform::ZRotation(arrow->GetLocalRotation()), 0, 1e-2f);
}

TEST_F(MinimapTest, HiddenMapDrawsNothingButStillReportsZones) {
    map->SetZones({{"Yard", Color{}, {0, 0, 0}, Quaternion(1, 0, 0, 0), {30, 20, 30}}});
    GameObject* player = Body("Player", {-25, 1, 0});
    Frames(1);
    // Kept as a baseline, so that showing the map again can be compared with the full set of
    // commands.
    size_t shown = UiDrawListBuilder::Build().commands.size();
    EXPECT_TRUE(MapCommand(UiDrawListBuilder::Build()).has_value());

    map->ToggleVisible();
    EXPECT_FALSE(map->IsVisible());
    player->transform().SetPosition({0, 1, 0});
    Frames(1);
    // The minimap is the only thing on this canvas, so hiding it has to empty the whole list,
    // frame and arrow included.
    EXPECT_TRUE(UiDrawListBuilder::Build().commands.empty());
    EXPECT_EQ(entered, std::vector<std::string>{"Yard"});

    map->ToggleVisible();
    Frames(1);
    EXPECT_EQ(UiDrawListBuilder::Build().commands.size(), shown);
}

TEST_F(MinimapTest, TheMapIsDrawnOnceFromTheSceneGeometry) {
    Frames(2);
    const MinimapPicture& p = map->picture();
    ASSERT_FALSE(p.empty());
    const SpriteImage& sprite = SpriteLibrary::Shared().Get(map->spriteName());
    EXPECT_EQ(sprite.width, p.width);
    EXPECT_EQ(sprite.height, p.height);
    // Copied by value, because sprite refers to the library's own entry, which may change when the
    // map is drawn again.
    uint64_t revision = sprite.revision;
    Frames(3);
    EXPECT_EQ(SpriteLibrary::Shared().Get(map->spriteName()).revision, revision)
        << "not drawn again every frame";
    map->Rebake();
    Frames(1);
    const uint64_t rebaked = SpriteLibrary::Shared().Get(map->spriteName()).revision;
    EXPECT_NE(rebaked, revision);
    // Changing the field is enough: the map has to notice the new orientation by the next frame
    // without a call to Rebake.
    map->orientation = MinimapOrientation::XY;
    Frames(1);
    EXPECT_NE(SpriteLibrary::Shared().Get(map->spriteName()).revision, rebaked) << "seen from the front now";
    // Seen from the front the height counts: the ground slab takes 1 m below zero and the block 3
    // m above it. The other 4 m are 2 m of margin at either end.
    EXPECT_NEAR(map->picture().extent().y, 4 + 4, 0.5f) << "the yard from y -1 to 3, and its margins";
}

TEST_F(MinimapTest, BrokenFieldsAreRefusedByName) {
    struct Case {
        const char* field;
        json value;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"orientation", "XW", "expected one of XZ, XY"},
        {"viewRadius", 0, "radius above 0"},
        {"pixelsPerMetre", -1, "resolution above 0"},
        {"frameWidth", -2, "cannot be negative"},
    };
    for (const Case& c : cases) {
        json t = json::parse(
            R"({ "name": "Broken", "components": [ { "type": "RectTransform" }, { "type": "Minimap" } ] })");
        // Index 1 is the Minimap. The RectTransform before it stays valid, so the field under test
        // is the only broken one.
        t["components"][1][c.field] = c.value;
        try {
            PrefabLoader::Instantiate(t, "UIInterface/Broken.json", world.ActiveScene(), nullptr, nullptr,
                                      nullptr);
            // Reached only if loading did not throw. The catch then looks for the file, the field
            // and the reason in the message, which a plain check for an exception would not do.
            ADD_FAILURE() << c.field << ": accepted";
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Broken.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST_F(MinimapTest, MapsOfMinimapsAliveTogetherKeepApartAndAGoneOnesPictureIsReused) {
    GameObject* second = world.ActiveScene().CreateGameObject("Second");
    second->AddComponent<RectTransform>();
    Minimap* other = second->AddComponent<Minimap>();
    EXPECT_NE(other->spriteName(), map->spriteName());
    // A copy, because the component that owns the name is gone after the next frame.
    const std::string freed = other->spriteName();
    Destroy(second);
    // Lets the destruction take effect, so that the name is free before the third minimap asks for
    // one.
    Frames(1);
    GameObject* third = world.ActiveScene().CreateGameObject("Third");
    third->AddComponent<RectTransform>();
    EXPECT_EQ(third->AddComponent<Minimap>()->spriteName(), freed)
        << "the library does not grow match after match";
}

TEST_F(MinimapTest, TheWorldMapShowsTheWholeMapWithTheArrowWhereTheTargetIs) {
    // The scale now comes from fitting the picture into the widget and not from viewRadius. A
    // picture about 64 m wide in 200 units gives roughly 3.1 units a metre.
    map->wholeMap = true;
    Body("Player", {20, 1, -10}, 180);
    Frames(1);
    std::optional<UiDrawCommand> image = MapCommand(UiDrawListBuilder::Build());
    ASSERT_TRUE(image.has_value());
    const Vector2 extent = map->picture().extent();
    EXPECT_LE(image->rect.width, kSide + 0.5f);
    EXPECT_LE(image->rect.height, kSide + 0.5f);
    EXPECT_NEAR(std::max(image->rect.width, image->rect.height), kSide, 0.5f) << "fitted into the rect";
    EXPECT_NEAR(image->rect.width / image->rect.height, extent.x / extent.y, 1e-3f) << "not stretched";
    EXPECT_NEAR(image->rect.x + image->rect.width / 2, kSide / 2, 0.5f) << "centred";

    auto* arrow = map->transform().Find("MinimapTarget")->gameObject().GetComponent<RectTransform>();
    const float scale = image->rect.width / extent.x;
    // The map stands still here, so the arrow moves, measured from the centre of the picture. With
    // the yard centred on the origin, (20, -10) lands near (62.5, -31.25).
    const Vector2 centre = map->picture().origin + extent * 0.5f;
    EXPECT_NEAR(arrow->anchoredPosition.x, (20 - centre.x) * scale, 1e-2f);
    EXPECT_NEAR(arrow->anchoredPosition.y, (-10 - centre.y) * scale, 1e-2f);
    // 180 and -180 are the same direction, so only the size of the angle is compared.
    EXPECT_NEAR(std::abs(RectTransform::ZRotation(arrow->transform().GetLocalRotation())), 180, 1e-2f)
        << "facing south";
}

TEST_F(MinimapTest, TheCurrentMapIsTheMinimapAndTheWorldMapOnlyWithoutOne) {
    GameObject* g = world.ActiveScene().CreateGameObject("World Map");
    g->AddComponent<RectTransform>();
    Minimap* worldMap = g->AddComponent<Minimap>();
    worldMap->wholeMap = true;
    // The world map was added later and is enabled too, so the choice must rest on wholeMap and
    // not on which came last.
    EXPECT_EQ(Minimap::Current(), map);
    map->SetEnabled(false);
    EXPECT_EQ(Minimap::Current(), worldMap);
    // The two steps cover both ways of dropping out: a disabled component and an inactive object.
    // With neither map left the result is null, which callers have to expect.
    worldMap->gameObject().SetActive(false);
    EXPECT_EQ(Minimap::Current(), nullptr);
}

TEST_F(MinimapTest, ANewMapIsDrawnOnceTheOldGeometryIsGone) {
    Frames(1);
    // Taken as a number now, since picture() will describe the new map later.
    const int oldWidth = map->picture().width;
    Destroy(GameObject::Find("Geometry"));
    // This frame runs with no geometry at all, as between two maps, and the old picture must not
    // survive it.
    Frames(1);
    EXPECT_TRUE(map->picture().empty());
    EXPECT_FALSE(MapCommand(UiDrawListBuilder::Build()).has_value()) << "no stale map";
    PrefabLoader::Instantiate(json::parse(R"({ "name": "Geometry", "components": [ { "type": "MapGeometry",
        "pieces": [ { "position": [0, -0.5, 0], "size": [20, 1, 20], "color": "#808080" } ] } ] })"),
                              "scenes/Other.json", world.ActiveScene(), nullptr, nullptr, nullptr);
    Frames(1);
    EXPECT_LT(map->picture().width, oldWidth) << "the smaller map";
    EXPECT_TRUE(MapCommand(UiDrawListBuilder::Build()).has_value());
}
