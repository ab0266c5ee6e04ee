#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_hud/ControlsMatch.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

struct ScreenCase {
    int width, height;
};

// The match's buttons and the minimap corner on the screens a phone or tablet has: every button
// lies on the screen and clear of every other and of the minimap, its coordinates and the zone
// name above the left fire button (on a 19.5:9 phone the shorter canvas once put the button under
// the zone name).
class MatchHudLayout : public controls_test::ControlsMatch, public ::testing::WithParamInterface<ScreenCase> {
protected:
    ~MatchHudLayout() override {
        Canvas::SetScreenSize({1280, 720});
        Camera::SetScreenSize(1280, 720);
    }
    static UiRect RectOf(GameObject& root, const char* path) {
        Transform* t = root.transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject().GetComponent<RectTransform>()->GetScreenRect() : UiRect{};
    }
    static bool Overlap(const UiRect& a, const UiRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
};

TEST_P(MatchHudLayout, ButtonsClearEachOtherAndTheMinimapCorner) {
    const ScreenCase& c = GetParam();
    Canvas::SetScreenSize({static_cast<float>(c.width), static_cast<float>(c.height)});
    Camera::SetScreenSize(c.width, c.height);
    Build(2, 1);
    GameObject* indicators = Instantiate("UIInterface/hud/Indicators");
    Step();
    Canvas::ForceUpdateCanvases();

    const std::vector<const char*> buttons = {"Fire",   "FireLeft", "Zoom",           "Crouch",
                                              "Reload", "Jump",     "Button_Grenade", "Button_MedKit"};
    std::vector<std::pair<std::string, UiRect>> placed;
    for (const char* b : buttons) placed.emplace_back(b, RectOf(*controls, b));
    for (const char* corner : {"Minimap", "CoordsBar", "ZoneName"})
        placed.emplace_back(corner, RectOf(*indicators, corner));
    for (size_t i = 0; i < placed.size(); ++i) {
        const UiRect& r = placed[i].second;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= c.width && r.y + r.height <= c.height)
            << placed[i].first << " runs off the screen";
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(Overlap(r, placed[j].second)) << placed[i].first << " overlaps " << placed[j].first;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MatchHudLayout,
                         ::testing::Values(ScreenCase{1280, 720}, ScreenCase{1920, 1080},
                                           ScreenCase{2340, 1080}, ScreenCase{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
