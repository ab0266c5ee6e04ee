/*
 * Loads the indicator template and checks its wiring, its layout and how it refuses bad values.
 * Most tests instantiate the asset as it stands and look parts up by path; the last one edits a
 * copy of the JSON in memory and expects the loader to throw. Screen size is global state that the
 * layout test changes, so the fixture's destructor puts it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IndicatorsFixture.h"
#include "controls_hud/DynamicWorldName.h"
#include "controls_hud/MapCoords.h"
#include "controls_hud/NameTips.h"
#include "controls_hud/ScreenIndicator.h"
#include "controls_hud/ShowFps.h"
#include "engine/core/ContentError.h"
#include "engine/core/PrefabLoader.h"
#include "engine/minimap/Minimap.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawListBuilder.h"

using namespace engine;

namespace {

class IndicatorsTemplateTest : public IndicatorsFixture {
protected:
    ~IndicatorsTemplateTest() override { Canvas::SetScreenSize({1280, 720}); }

    GameObject* Load() {
        GameObject* root = Instantiate("UIInterface/hud/Indicators");
        EXPECT_NE(root, nullptr);
        return root;
    }
    // A missing object is recorded as a failure here, but a missing component only comes back as
    // null, so callers check for that themselves where it matters.
    template <class T>
    T* Get(GameObject* root, const std::string& path) {
        Transform* t = root->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
};

}  // namespace

TEST_F(IndicatorsTemplateTest, EveryPartIsThereAndWired) {
    GameObject* root = Load();
    EXPECT_EQ(root->name, "Indicators");
    ASSERT_NE(root->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 14);

    Minimap* map = Get<Minimap>(root, "Minimap");
    ASSERT_NE(map, nullptr);
    // These comparisons check identity: the coordinates and the zone name must both point at the
    // minimap inside this same instance.
    EXPECT_EQ(Get<MapCoords>(root, "CoordsBar/MapCoords")->minimap.Get(), map);
    auto* zone = Get<DynamicWorldName>(root, "ZoneName");
    EXPECT_EQ(zone->minimap.Get(), map);
    EXPECT_EQ(zone->shadow.Get(), Get<Text>(root, "ZoneNameShadow"));
    EXPECT_NE(Get<ScreenIndicator>(root, "ScreenIndicator"), nullptr);
    EXPECT_EQ(ScreenIndicator::instance, Get<ScreenIndicator>(root, "ScreenIndicator"));
    EXPECT_NE(Get<NameTips>(root, "TargetHP"), nullptr);

    EXPECT_FALSE(Get<ShowFps>(root, "FPS")->Show);
    // Gives the components several frames to act, so the labels are checked as they stay and not
    // just as they were loaded.
    Frames(10);
    EXPECT_FALSE(Get<Text>(root, "FPS")->enabled()) << "the frame rate shows only when asked for";
    EXPECT_FALSE(Get<Text>(root, "TargetHP")->enabled());
}

TEST_F(IndicatorsTemplateTest, NothingTakesTouches) {
    GameObject* root = Load();
    Frames(1);
    // Inactive graphics are included, since one that is shown later would otherwise start taking
    // touches meant for the controls beneath.
    for (Graphic* g : root->GetComponentsInChildren<Graphic>(true))
        EXPECT_FALSE(g->raycastTarget) << g->gameObject().name;
}

TEST_F(IndicatorsTemplateTest, TheMinimapKeepsToTheTopLeftCornerAtEveryScreenShape) {
    struct Case {
        Vector2 screen;
        const char* what;
    };
    const std::vector<Case> cases = {
        {{1280, 720}, "16:9"}, {{1024, 768}, "4:3"}, {{2520, 1080}, "21:9"}, {{2400, 1080}, "20:9 phone"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before loading, so the template is laid out for this shape from the start.
        Canvas::SetScreenSize(c.screen);
        GameObject* root = Load();
        UiRect map = Get<RectTransform>(root, "Minimap")->GetScreenRect();
        UiRect coords = Get<RectTransform>(root, "CoordsBar")->GetScreenRect();
        UiRect zone = Get<RectTransform>(root, "ZoneName")->GetScreenRect();
        UiRect hp = Get<RectTransform>(root, "TargetHP")->GetScreenRect();
        EXPECT_NEAR(map.width, map.height, 0.5f) << "square";
        EXPECT_GT(map.x, 0);
        EXPECT_GT(map.y, 0);
        // The limit scales with the width: the map's right edge must stay below 307.2 on a 1024
        // wide screen and below 756 on a 2520 wide one.
        EXPECT_LT(map.x + map.width, c.screen.x * 0.3f) << "a corner, not the middle of the view";
        // Screen rectangles measure y downwards from the top, so a larger y is lower on the
        // screen. The two checks together fix the order map, coordinates, zone name without
        // overlap.
        EXPECT_GE(coords.y, map.y + map.height) << "the coordinates under the map";
        EXPECT_GE(zone.y, coords.y + coords.height) << "the zone name under them";
        EXPECT_NEAR(hp.x + hp.width / 2, c.screen.x / 2, 1) << "the health label over the crosshair";
        EXPECT_LT(hp.y + hp.height, c.screen.y / 2);
        // Removes this instance before the next shape loads its own, so two sets of indicators
        // never run side by side.
        Destroy(root);
        Frames(1);
    }
}

TEST_F(IndicatorsTemplateTest, BrokenFieldsAreRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* object;
        const char* type;
        const char* field;
        nlohmann::json value;
        const char* message;
    };
    // The numeric rows sit at or just past a limit: layer 32 follows the last valid 31, and 0
    // fails a rule that asks for more than 0. In the last row the expected message is the field
    // name itself, so that row only requires the field to be named.
    const std::vector<Case> cases = {
        {"ScreenIndicator", "ScreenIndicator", "indicatorTemplate", "UIInterface/hud/Nothing", "no template"},
        {"TargetHP", "NameTips", "enemyLayer", 32, "a layer is 0..31"},
        {"TargetHP", "NameTips", "AssistedTargetingRadius", 0, "above 0"},
        {"FPS", "ShowFps", "UpdateInterval", 0, "above 0 seconds"},
        {"ZoneName", "DynamicWorldName", "hideDelay", -1, "cannot be negative"},
        {"ZoneName", "DynamicWorldName", "fadeInSeconds", 1, "fadeInSeconds"},
    };
    const std::string file = "UIInterface/hud/Indicators.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh copy for each case, so one broken value does not carry over into the next.
        nlohmann::json t = Resources::LoadJson("UIInterface/hud/Indicators");
        for (auto& child : t["children"]) {
            if (child["name"] != c.object) continue;
            for (auto& comp : child["components"])
                if (comp["type"] == c.type) comp[c.field] = c.value;
        }
        try {
            // The file name is passed separately because the loader receives parsed JSON, and the
            // error text must still say which file it came from.
            PrefabLoader::Instantiate(t, file, world.ActiveScene(), nullptr, nullptr, nullptr);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(file), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}
