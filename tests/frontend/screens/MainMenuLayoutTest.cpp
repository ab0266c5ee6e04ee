/*
 * Lays out the menu's home view without drawing it and checks the geometry at four screen sizes in
 * five languages, 20 runs in all. Each run sets the screen size and language, opens the menu,
 * compares the widgets' screen rects pair by pair, then measures the texts of the UI draw list.
 * The quit window is pushed last and its texts go through the same measurement. Screen size is
 * global to the canvas and the camera, so each run sets both and the fixture's destructor puts
 * both back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawListBuilder.h"

using menutest::MainMenu;

namespace {

struct LayoutCase {
    int width, height;
    const char* language;
};

// Forms the test's suffix, such as 1280x720_English. GoogleTest takes just letters, digits and
// underscores here, and each name must be unique.
std::string Name(const ::testing::TestParamInfo<LayoutCase>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
           info.param.language;
}

// The home view and the quit window on the screens a phone has (16:9, 19.5:9, 4:3) in each of
// the five languages: nothing runs off the screen, the buttons never overlap, and every text,
// laid out in the fonts the renderer uses, fits inside its own rect.
class MainMenuLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    // Runs after the test body's own MainMenu is destroyed, so later tests start from 1280x720
    // again.
    ~MainMenuLayout() override {
        engine::Canvas::SetScreenSize({1280, 720});
        engine::Camera::SetScreenSize(1280, 720);
    }

    static engine::UiRect RectOf(engine::GameObject& g) {
        return g.GetComponent<engine::RectTransform>()->GetScreenRect();
    }
    // Strict comparisons let rects share an edge: with a at x 0 and width 100, and b at x 100, 100
    // < 100 is false, so they do not overlap.
    static bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    // Half a pixel of slack on each side absorbs rounding in the scaled layout.
    void ExpectOnScreen(const char* what, const engine::UiRect& r) {
        const LayoutCase& c = GetParam();
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= c.width + 0.5f &&
                    r.y + r.height <= c.height + 0.5f)
            << what << " runs off the screen";
    }
    // Every text drawn now fits its rect.
    void ExpectTextsFit(engine::FontLibrary& fonts) {
        // Brings the rects up to date before the draw list is built from them.
        engine::Canvas::ForceUpdateCanvases();
        const engine::UiDrawList list = engine::UiDrawListBuilder::Build();
        int texts = 0;
        for (const engine::UiDrawCommand& cmd : list.commands) {
            // Empty and fully transparent texts are passed over, since nobody sees them.
            if (cmd.kind != engine::UiDrawCommand::Kind::Text || cmd.text.empty() || cmd.color.a <= 0)
                continue;
            ++texts;
            const auto laid = engine::TextLayout::Layout(
                engine::TextLayout::Decode(cmd.text), cmd.rect.width,
                static_cast<float>(fonts.LineHeight(cmd.fontSize, cmd.bold)),
                [&](std::u32string_view s) { return fonts.Measure(s, cmd.fontSize, cmd.bold); });
            EXPECT_LE(laid.width, cmd.rect.width + 1) << "'" << cmd.text << "' is too wide";
            EXPECT_LE(laid.height, cmd.rect.height + 1)
                << "'" << cmd.text << "' takes " << laid.lines.size() << " lines, more than its rect holds";
            ExpectOnScreen(cmd.text.c_str(), cmd.rect);
        }
        // Without this, a draw list with no text in it would pass.
        EXPECT_GT(texts, 0);
    }
};

TEST_P(MainMenuLayout, EverythingFitsAndNothingOverlaps) {
    const LayoutCase& c = GetParam();
    // Picks the font set by language; English and Portuguese share SC with Simplified Chinese.
    engine::FontLibrary fonts(std::string(c.language) == "Japanese"             ? "JP"
                              : std::string(c.language) == "ChineseTraditional" ? "TC"
                                                                                : "SC");
    if (!fonts.Available()) GTEST_SKIP() << fonts.Error();
    MainMenu m;
    engine::Canvas::SetScreenSize({static_cast<float>(c.width), static_cast<float>(c.height)});
    engine::Camera::SetScreenSize(c.width, c.height);
    m.StartServices();
    // With the bonus marked as seen, the sign-in window does not open over the home view.
    engine::SettingsStore::Current().SetString(MapChoosePlane::kDay1BonusKey, "true");
    // Set before the view is created, and after MainMenu has saved the former language to restore
    // it.
    engine::Localization::Instance().SetLanguage(c.language);
    m.OpenAndSettle();

    const std::vector<const char*> widgets = {
        MapChoosePlane::kSelfInfoBtn,
        "Coin",
        "Ticket",
        MapChoosePlane::kSettingBtn,
        MapChoosePlane::kQuitBtn,
        MapChoosePlane::kSignBtn,
        MapChoosePlane::kTaskBtn,
        MapChoosePlane::kLuckDrawBtn,
        MapChoosePlane::kFreeVideoBtn,
        MapChoosePlane::kRateBtn,
        MapChoosePlane::kShopBtn,
        MapChoosePlane::kCharacterBtn,
        MapChoosePlane::kLeaderBoardBtn,
        MapChoosePlane::kMapBtn,
    };
    engine::Canvas::ForceUpdateCanvases();
    for (size_t i = 0; i < widgets.size(); ++i) {
        const engine::UiRect a = RectOf(m.Widget(widgets[i]));
        ExpectOnScreen(widgets[i], a);
        // Starting at i + 1 tests each pair once: 14 widgets make 91 pairs.
        for (size_t j = i + 1; j < widgets.size(); ++j)
            EXPECT_FALSE(Overlap(a, RectOf(m.Widget(widgets[j])))) << widgets[i] << " and " << widgets[j];
    }
    ExpectTextsFit(fonts);

    m.controller().Push(UIType::GameQuitPlane);
    m.Seconds(1);
    ExpectTextsFit(fonts);
}

std::vector<LayoutCase> Cases() {
    std::vector<LayoutCase> out;
    for (auto [w, h] :
         {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2340, 1080}, std::pair{1024, 768}})
        for (const char* language :
             {"English", "ChineseSimplified", "ChineseTraditional", "Japanese", "Portuguese"})
            out.push_back({w, h, language});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, MainMenuLayout, ::testing::ValuesIn(Cases()), Name);

}  // namespace
