/*
 * Checks the label that announces the map zone the player stands in. The fixture sets up two
 * zones, a minimap and a tagged player far from both; a test then adds the label, moves the player
 * and advances frames, reading back the text and its alpha. The fixture's text pointer follows the
 * newest label, so a test that makes several must look at one at a time. Fade checks depend on
 * when the zone is entered, because the delays count from that frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "IndicatorsFixture.h"
#include "controls_hud/DynamicWorldName.h"
#include "engine/minimap/Minimap.h"
#include "match/MapZone.h"

using namespace engine;

namespace {

// Rises fast and then levels off: t = 0 gives 0, t = 0.5 gives sqrt(0.75), about 0.866, and t = 1
// gives 1. The argument must stay within 0..2, or the root turns negative.
float OutCirc(float t) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}

// Two MapZones of the game, a minimap without zones of its own and the zone label.
class DynamicWorldNameTest : public IndicatorsFixture {
protected:
    DynamicWorldNameTest() {
        // Sizes are full extents around the centre, so Warehouse spans x -30..-10 and Crane x
        // 15..25. The gap between them lets a test leave one zone without touching the other.
        Zone("Warehouse", {-20, 5, 0}, {20, 20, 20}, Color{0.9f, 0.6f, 0.3f, 1});
        Zone("Crane", {20, 5, 0}, {10, 20, 10}, Color{0.2f, 0.8f, 0.4f, 1});
        GameObject* g = world.ActiveScene().CreateGameObject("Minimap", &canvas->transform());
        g->AddComponent<RectTransform>()->sizeDelta = {200, 200};
        map = g->AddComponent<Minimap>();
        // At z = -50 the player is outside both zones, whose z ranges end at -10 and -5, so no
        // zone name appears until a test moves him.
        player = Make("Player", {0, 1, -50});
        player->tag = "Player";
    }
    void Zone(const std::string& name, Vector3 at, Vector3 size, Color color) {
        auto* z = Make(name, at)->AddComponent<MapZone>();
        z->zoneName = name;
        z->size = size;
        z->color = color;
    }
    DynamicWorldName* Name(bool showOnStart = true) {
        GameObject* g = world.ActiveScene().CreateGameObject("ZoneName", &canvas->transform());
        g->AddComponent<RectTransform>();
        text = g->AddComponent<Text>();
        text->text = "Harbour";
        auto* name = g->AddComponent<DynamicWorldName>();
        // Set after the component is added but before any frame runs, so the choice has to be read
        // no earlier than the first frame.
        name->showOnStart = showOnStart;
        return name;
    }

    Minimap* map = nullptr;
    GameObject* player = nullptr;
};

}  // namespace

// No frame runs here, so the zones must reach the minimap while the label component is being
// added. Crane's half width of 5 around x = 20 puts 24 inside and 26 outside.
TEST_F(DynamicWorldNameTest, HandsTheMapZonesToTheMinimap) {
    Name();
    ASSERT_EQ(map->zones().size(), 2u);
    EXPECT_EQ(map->zones()[1].name, "Crane");
    EXPECT_TRUE(map->zones()[1].Contains({24, 0, 4}));
    EXPECT_FALSE(map->zones()[1].Contains({26, 0, 0}));
}

TEST_F(DynamicWorldNameTest, AnEnteredZoneFadesInInItsColourAndOutThreeSecondsLater) {
    Name(false);
    Frames(1);
    player->transform().SetPosition({18, 1, 2});
    Frames(1);
    EXPECT_EQ(text->text, "Crane");
    EXPECT_FLOAT_EQ(text->color.g, 0.8f);
    struct Mark {
        float at;
        float alpha;
        const char* what;
    };
    // Seconds after the frame the zone was entered in; tweens advance from the next frame.
    const std::vector<Mark> marks = {
        {0.25f, OutCirc(0.5f), "half way through the fade-in, eased out"},
        {0.6f, 1, "fully shown"},
        {2.9f, 1, "still shown"},
        {3.5f, 1 - OutCirc(0.5f), "half way through the fade-out"},
        {4.1f, 0, "gone"},
    };
    float now = 0;
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.what);
        // Advances by the gap to the previous mark, since the marks are absolute times: 0.25, then
        // 0.35, then 2.3 seconds and so on.
        Seconds(m.at - now);
        now = m.at;
        EXPECT_NEAR(text->color.a, m.alpha, 0.03f);
    }
}

TEST_F(DynamicWorldNameTest, ANewZoneCancelsTheRunningFades) {
    Name(false);
    player->transform().SetPosition({-20, 1, 0});
    Frames(1);
    // The fade-out began at 3 seconds, so at 3.4 it is under way and would end 0.6 seconds from
    // now. That is before the check one second after the switch, which would catch it if it were
    // still running.
    Seconds(3.4f);
    ASSERT_LT(text->color.a, 0.99f) << "fading out";
    player->transform().SetPosition({20, 1, 0});
    Frames(1);
    EXPECT_EQ(text->text, "Crane");
    EXPECT_FLOAT_EQ(text->color.a, 0) << "starts again from nothing";
    Seconds(1);
    EXPECT_NEAR(text->color.a, 1, 1e-3f) << "the first zone's fade-out no longer runs";
    // Brings the new zone to 2.8 seconds, just short of its own three-second delay.
    Seconds(1.8f);
    EXPECT_NEAR(text->color.a, 1, 1e-3f) << "the new zone's own fade-out waits its three seconds";
}

TEST_F(DynamicWorldNameTest, ShowOnStartFadesTheLabelInWhenTheMatchStarts) {
    struct Case {
        bool showOnStart;
        float alpha;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.showOnStart);
        DynamicWorldName* name = Name(c.showOnStart);
        Seconds(1);
        EXPECT_NEAR(text->color.a, c.alpha, 1e-3f);
        EXPECT_EQ(text->text, "Harbour") << "outside every zone the label keeps its text";
        // The old label has to be gone before the next case creates another one on the same
        // canvas.
        Destroy(&name->gameObject());
        Frames(1);
    }
}

TEST_F(DynamicWorldNameTest, StartingInsideAZoneShowsThatZone) {
    player->transform().SetPosition({-20, 1, 0});
    Frames(1);
    Name(true);
    Frames(1);
    EXPECT_EQ(text->text, "Warehouse");
    Seconds(1);
    EXPECT_NEAR(text->color.a, 1, 1e-3f);
}

TEST_F(DynamicWorldNameTest, TheShadowShowsTheSameNameAtItsOwnShareOfTheOpacity) {
    GameObject* g = world.ActiveScene().CreateGameObject("Shadow", &canvas->transform());
    g->AddComponent<RectTransform>();
    Text* under = g->AddComponent<Text>();
    under->color = Color{0, 0, 0, 0.5f};
    GameObject* n = world.ActiveScene().CreateGameObject("ZoneName", &canvas->transform());
    n->AddComponent<RectTransform>();
    text = n->AddComponent<Text>();
    auto* name = n->AddComponent<DynamicWorldName>();
    name->shadow = under;
    name->showOnStart = false;
    player->transform().SetPosition({20, 1, 0});
    // The first of these frames also enters the zone, so the fade is still partial and the
    // shadow's ratio is tested on an alpha below 1.
    Seconds(0.25f);
    EXPECT_EQ(under->text, "Crane");
    EXPECT_NEAR(under->color.a, text->color.a * 0.5f, 1e-4f);
    Seconds(1);
    EXPECT_NEAR(under->color.a, 0.5f, 1e-3f);
    EXPECT_EQ(under->color.r, 0) << "the shadow keeps its own colour";
}
