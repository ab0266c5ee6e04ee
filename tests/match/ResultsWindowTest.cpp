/*
 * Draws the results panels in a real GL window and judges them by their pixels and screen rects,
 * saving each picture as a PNG. A test opens the window, calls Draw to add a renderer and a
 * camera, opens a panel and steps time until it has settled. Shoot then copies the framebuffer
 * into pixels_, and Near counts colours in that copy, so a change on screen is seen only after
 * another Shoot. The parameterised tests repeat the deathmatch panel and its card page at other
 * screen sizes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ResultsFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "match/CardPrize.h"
#include "match/UIFinish.h"
#include "match/UIFinishNormal.h"

using namespace resultstest;
namespace fs = std::filesystem;

namespace {

// Where the pictures go: $SKIRMISH_SHOWCASE_DIR when set (to look at them), else a temp folder.
fs::path PictureDir() {
    const char* dir = std::getenv("SKIRMISH_SHOWCASE_DIR");
    fs::path out = dir ? fs::path(dir) : fs::temp_directory_path() / "skirmish-showcase";
    // Does nothing when the folder exists, so every Shoot can ask for the path again.
    fs::create_directories(out);
    return out;
}

struct Rgb {
    int r, g, b;
};

class ResultsOnScreen : public ResultsWorld {
protected:
    // Call it once per test, with the window's size and before opening a panel: it replaces the
    // fixture's 1280 x 720 for both canvas and camera, and adds a new renderer each time.
    void Draw(int width, int height) {
        w_ = width;
        h_ = height;
        engine::Canvas::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
        engine::Camera::SetScreenSize(width, height);
        auto* renderer = world.AddSystem(std::make_unique<engine::Renderer>());
        renderer->SetUiSource([] { return engine::UiDrawListBuilder::Build(); });
        // The persistent scene keeps the camera across scene changes.
        engine::GameObject* cam = world.PersistentScene().CreateGameObject("Main Camera");
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
        // About (82, 92, 77) in bytes, which is far outside the tolerance of each colour counted
        // below, so bare background does not add to a count.
        camera->backgroundColor = {0.32f, 0.36f, 0.3f, 1};
    }
    void Shoot(const std::string& file) {
        // Reads what the last stepped frame drew, so at least one frame must pass between a change
        // and the shot.
        pixels_ = engine::ReadFramebufferRgba(w_, h_);
        // At indexes the buffer without a check of its own and relies on this size: four bytes a
        // pixel, 3,686,400 for 1280 x 720.
        ASSERT_EQ(pixels_.size(), static_cast<size_t>(w_) * h_ * 4);
        EXPECT_TRUE(engine::ReadFramebufferToPng((PictureDir() / file).string(), w_, h_));
    }
    // The colour at a screen point (top-left origin) of the last picture.
    Rgb At(float x, float y) const {
        // The point must lie on the picture. Rows run from the top: at width 1280 the pixel (10,
        // 2) starts at byte (2 x 1280 + 10) x 4 = 10280.
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        const uint8_t* p = &pixels_[(static_cast<size_t>(py) * w_ + px) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb Middle(engine::GameObject* g) const {
        const engine::UiRect r = g->GetComponent<engine::RectTransform>()->GetScreenRect();
        return At(r.x + r.width / 2, r.y + r.height / 2);
    }
    // Count of pixels inside the widget's rect close to `c`.
    int Near(engine::GameObject* g, Rgb c, int tolerance = 40) const {
        // Counts what is visible in the rect, including anything drawn over the widget.
        const engine::UiRect r = g->GetComponent<engine::RectTransform>()->GetScreenRect();
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                // A widget may run off the screen, and At must not be asked for such a point.
                if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
                const Rgb p = At(static_cast<float>(x), static_cast<float>(y));
                // The three channel differences are added up, and the limit itself is excluded: a
                // pixel 10 off in each channel scores 30, which passes at 40 but not at 30.
                if (std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) < tolerance) ++n;
            }
        return n;
    }
    bool Inside(engine::GameObject* g) const {
        const engine::UiRect r = g->GetComponent<engine::RectTransform>()->GetScreenRect();
        // Half a pixel of slack absorbs layout rounding: on a 1024 wide screen a right edge at
        // 1024.4 still fits, one at 1024.6 does not.
        return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w_ + 0.5f && r.y + r.height <= h_ + 0.5f;
    }
    // The outcome goes to the controller's records and to the panel, and the two have to agree.
    // The team list gives 11 kills to 6; in the solo list the player's 11 kills come second to
    // Andy's 15.
    UIFinish* OpenDeathmatch(bool team, bool success) {
        Archive().SetSelfHeadSpriteIndex(3);
        if (team)
            Deathmatch(true,
                       {{"Player2041", 8, 1},
                        {"Andy", 2, 3},
                        {"Lsabella", 1, 2},
                        {"Helen", 0, 4},
                        {"Emma", 3, 2},
                        {"Noah", 2, 1},
                        {"Mia", 1, 1},
                        {"Liam", 0, 2}},
                       success ? GameStatu::SUCCESS : GameStatu::FAILD);
        else
            Deathmatch(false,
                       {{"Player2041", 11, 4},
                        {"Andy", 15, 6},
                        {"Paul", 3, 7},
                        {"Ava", 2, 5},
                        {"Mia", 1, 3},
                        {"Noah", 0, 9}},
                       success ? GameStatu::SUCCESS : GameStatu::FAILD);
        // The counters stand apart from the records: they hold 6 kills in both modes, whatever the
        // player's row says.
        MatchCounters(6, 2);
        root = Instantiate("UIInterface/hud/UIFinish");
        root->SetActive(true);
        auto* panel = root->GetComponent<UIFinish>();
        panel->SetGameEndValue(success);
        return panel;
    }

    // The panel opened last, the size given to Draw and the pixels of the last Shoot; Near and
    // Inside depend on the size being set.
    engine::GameObject* root = nullptr;
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> pixels_;
};

TEST_F(ResultsOnScreen, TheWonTeamResultAndItsCardPage) {
    OPEN_GL_WINDOW_OR_SKIP(window, 1280, 720);
    Draw(1280, 720);
    UIFinish* panel = OpenDeathmatch(true, true);
    // Waits out the delay and the count-up, so that the picture shows the final total.
    Seconds(UIFinishBase::kCountUpDelay + 1.2);
    ASSERT_EQ(panel->currentReward, 3500);
    Shoot("results_team.png");
    // The total in gold, the victory ribbon, the blue and red score bars.
    EXPECT_GT(Near(Child(root, "Text_Reward"), {255, 204, 58}), 100) << "the total is drawn in gold";
    EXPECT_GT(Near(Child(root, "WinTitle"), {255, 204, 58}), 2000);
    EXPECT_GT(Near(Child(root, "Scores/Blue"), {61, 123, 224}, 30), 1000);
    EXPECT_GT(Near(Child(root, "Scores/Red"), {224, 72, 72}, 30), 1000);

    Tap(Child(root, "ResultPanel/Button_Next"));
    Frames(1);
    // Each card has a "Back" of its own, so the search starts from the card and not from the root.
    // Four of the six are turned, which leaves Card_5 to compare with.
    for (int card : {0, 1, 2, 3}) Tap(Child(Child(root, "Card_" + std::to_string(card)), "Back"));
    // Gives the cards time to finish turning before their faces are counted.
    Seconds(1);
    Shoot("results_cards.png");
    for (int card : {0, 1, 2, 3}) {
        SCOPED_TRACE(card);
        EXPECT_GT(Near(Child(root, "Card_" + std::to_string(card)), {251, 246, 232}, 30), 3000)
            << "a turned card shows its cream face";
    }
    // A few near-cream pixels are allowed on the back, but far fewer than the 3000 a turned face
    // must exceed.
    EXPECT_LT(Near(Child(root, "Card_5"), {251, 246, 232}, 30), 200) << "an unturned card shows its back";
}

TEST_F(ResultsOnScreen, TheLostSoloResult) {
    OPEN_GL_WINDOW_OR_SKIP(window, 1280, 720);
    Draw(1280, 720);
    OpenDeathmatch(false, false);
    Seconds(UIFinishBase::kCountUpDelay + 1.2);
    Shoot("results_solo.png");
    EXPECT_GT(Near(Child(root, "LoseTitle"), {138, 152, 172}, 30), 2000);
    // Next opens the card page after a win, so a lost match must not offer it.
    EXPECT_FALSE(Shown(root, "ResultPanel/Button_Next"));
}

TEST_F(ResultsOnScreen, TheFailedMissionWithItsTickets) {
    OPEN_GL_WINDOW_OR_SKIP(window, 1280, 720);
    Draw(1280, 720);
    GameConst::GetInstance().currentMapName = "NormalMap1";
    // Level 9 on a stored progress of 9 is a new level, which brings its tickets even when failed.
    GameConst::GetInstance().currentNormalMapLevel = 9;
    Archive().SetMapLevel("NormalMap1", 9);
    MatchCounters(7, 3);
    root = Instantiate("UIInterface/hud/UIFinishNormal");
    root->SetActive(true);
    root->GetComponent<UIFinishNormal>()->SetGameEndValue(false);
    Seconds(UIFinishBase::kCountUpDelay + 1.2);
    Shoot("results_mission.png");
    EXPECT_TRUE(Shown(root, "Tickets"));
    // Thin lettering covers few pixels, hence the low count of 50.
    EXPECT_GT(Near(Child(root, "Tickets/Text_TicketsAddNum"), {127, 227, 255}, 40), 50);
    EXPECT_TRUE(Shown(root, "ResultPanel/Button_Retry"));
}

// The file name serves twice: as it is for the results page, and with "cards_" in front for the
// card page.
struct ScreenCase {
    const char* file;
    int width, height;
};

class ResultsOnOtherScreens : public ResultsOnScreen, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ResultsOnOtherScreens, BothPagesFitOnTheScreen) {
    const ScreenCase& s = GetParam();
    OPEN_GL_WINDOW_OR_SKIP(window, s.width, s.height);
    Draw(s.width, s.height);
    OpenDeathmatch(true, true);
    // Only rects are checked here, not the total, so the test does not wait for the count-up to
    // finish.
    Seconds(0.5);
    Shoot(s.file);
    for (const char* part : {"Scoreboard", "RewardBox", "WinTitle", "ResultPanel/Button_End",
                             "ResultPanel/Button_Next", "ResultPanel/Button_Double"})
        EXPECT_TRUE(Inside(Child(root, part))) << part << " runs off the screen";
    // The cards are measured after this page change and one frame, as the first page has to give
    // way to them.
    Tap(Child(root, "ResultPanel/Button_Next"));
    Frames(1);
    for (int card = 0; card < 6; ++card)
        EXPECT_TRUE(Inside(Child(root, "Card_" + std::to_string(card)))) << "card " << card;
    EXPECT_TRUE(Inside(Child(root, "CardsPanel/Button_End")));
    Frames(1);
    Shoot(std::string("cards_") + s.file);
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultsOnOtherScreens,
                         ::testing::Values(ScreenCase{"results_4x3.png", 1024, 768},
                                           ScreenCase{"results_21x9.png", 1680, 720},
                                           ScreenCase{"results_16x9.png", 1280, 720}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             // GoogleTest needs unique names without punctuation, so 1024 x 768
                             // becomes "1024x768" and two cases may not share a size.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
