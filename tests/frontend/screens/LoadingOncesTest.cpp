/*
 * Checks what LoadingOnces does on the first frame of a run and on the return from the background.
 * On its first frame it picks a language from the device's language name, passes it to the
 * localization tables, sets the frame rate and ends up in the persistent scene. After focus
 * returns it restores the screen at once and corrects a portrait orientation after a delay.
 * Language, screen and time scale are process-wide state, so the tests put back what they change,
 * or a later test would start from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Device.h"
#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sdk/Localization.h"
#include "frontend/screens/LoadingOnces.h"
#include "profile/GameConfig.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// The language comes from the device's language name, first match wins, English otherwise.
// `localization` is the name given to the localization package, `texts` the language its
// lookups then answer in.
struct LanguageCase {
    const char* system;
    GameLanguage language;
    const char* localization;
    const char* texts;
};

// Member initializers save the device and text languages before the test body runs, and the
// destructor restores them even when an assertion ends the body early.
class LanguageChoice : public ::testing::TestWithParam<LanguageCase> {
protected:
    ~LanguageChoice() override {
        engine::Device::SetSystemLanguage(saved_);
        engine::Localization::Instance().SetLanguage(savedTexts_);
    }
    std::string saved_ = engine::Device::systemLanguage();
    std::string savedTexts_{engine::Localization::Instance().Language()};
};

TEST_P(LanguageChoice, TheDeviceLanguagePicksTheTextsOfTheRun) {
    const LanguageCase& k = GetParam();
    engine::Device::SetSystemLanguage(k.system);
    // Something else than every expected outcome, so the first frame must set it.
    engine::Localization& texts = engine::Localization::Instance();
    // Starts from Japanese, or from Portuguese when Japanese is the expected outcome. The
    // string_view is needed because comparing two const char* would compare addresses, not text.
    texts.SetLanguage(std::string_view(k.texts) == "Japanese" ? "Portuguese" : "Japanese");
    const std::string before(texts.Language());

    engine::World world;
    auto* once = world.ActiveScene().CreateGameObject("LoadingOnces")->AddComponent<LoadingOnces>();
    EXPECT_EQ(LoadingOnces::Instance, once);
    EXPECT_EQ(once->currentGameLanguage, GameLanguage::English) << "chosen on the first frame, not before";
    EXPECT_EQ(texts.Language(), before);
    world.Step(kFrame);
    EXPECT_EQ(once->currentGameLanguage, k.language);
    EXPECT_EQ(texts.Language(), k.texts);
    // This is the package's name for the language, which can differ from that of the texts:
    // "Chinese" here gives texts in "ChineseSimplified".
    EXPECT_EQ(once->DealSystemLangugae(), k.localization);
    // The object was created in the active scene, so it must have been moved during the run.
    EXPECT_EQ(&once->gameObject().scene(), &world.PersistentScene()) << "it outlives scene changes";
}

// "ChineseTraditional" begins with "Chinese", which alone leads to the simplified texts, so its
// case guards the order of matching. The language name doubles as the test's name and therefore
// has to be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    LoadingOnces, LanguageChoice,
    ::testing::Values(
        LanguageCase{"Chinese", GameLanguage::ChineseSimplified, "Chinese", "ChineseSimplified"},
        LanguageCase{"ChineseSimplified", GameLanguage::ChineseSimplified, "Chinese", "ChineseSimplified"},
        LanguageCase{"ChineseTraditional", GameLanguage::ChineseTraditional, "ChineseTraditional",
                     "ChineseTraditional"},
        LanguageCase{"Japanese", GameLanguage::Japanese, "Japanese", "Japanese"},
        LanguageCase{"Portuguese", GameLanguage::Portuguese, "Portuguese", "Portuguese"},
        LanguageCase{"German", GameLanguage::English, "English", "English"},
        LanguageCase{"English", GameLanguage::English, "English", "English"},
        LanguageCase{"Unknown", GameLanguage::English, "English", "English"}),
    [](const auto& info) { return std::string(info.param.system); });

// Goes through the locale conversion first, so country and encoding suffixes such as "_BR.UTF-8"
// must be resolved before the language is chosen.
TEST(LoadingOnces, ALocaleNameReachesTheSameChoice) {
    // What the Linux desktop reports for a Brazilian and a Taiwanese user.
    EXPECT_EQ(LoadingOnces::ChooseLanguage(engine::Device::LanguageNameForLocale("pt_BR.UTF-8")).language,
              GameLanguage::Portuguese);
    EXPECT_EQ(LoadingOnces::ChooseLanguage(engine::Device::LanguageNameForLocale("zh_TW")).language,
              GameLanguage::ChineseTraditional);
}

// The first frame sets the game's frame rate; the language goes to the tables it was given.
TEST(LoadingOnces, TheFirstFrameSetsTheFrameRateAndTheLanguageOfItsTables) {
    engine::AppOptions options;
    options.headless = true;
    engine::Application app(options);
    // Puts a known rate in place, which the first frame is expected to replace with GameConfig's.
    app.SetTargetFrameRate(30);
    engine::Localization own;
    own.AddTable(nlohmann::json::parse(R"({ "t.word": { "English": "word", "ChineseSimplified": "词",
        "ChineseTraditional": "詞", "Japanese": "単語", "Portuguese": "palavra" } })"),
                 "own.json");
    const std::string saved = engine::Device::systemLanguage();
    const std::string shared(engine::Localization::Instance().Language());
    // Picks a language other than the shared one, otherwise the last check could not tell an
    // untouched shared table from a changed one. With shared English the device speaks Japanese
    // and "t.word" reads "単語".
    engine::Device::SetSystemLanguage(shared == "Japanese" ? "Portuguese" : "Japanese");
    auto* once = app.world().ActiveScene().CreateGameObject("LoadingOnces")->AddComponent<LoadingOnces>();
    // Has to be assigned before the first frame, because that is when the language is handed over.
    once->languageManager = &own;
    app.RunFrame();
    EXPECT_EQ(app.targetFrameRate(), GameConfig::targetFrameRate);
    // The new rate was set during the first frame; the second is the one whose length is checked
    // against it.
    app.RunFrame();
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 1.f / GameConfig::targetFrameRate);
    EXPECT_EQ(own.Language(), engine::Device::systemLanguage());
    EXPECT_EQ(own.Text("t.word"), shared == "Japanese" ? "palavra" : "単語");
    EXPECT_EQ(engine::Localization::Instance().Language(), shared) << "the run's tables are left alone";
    // Restored by hand, as a plain TEST has no fixture. The checks above are EXPECT_*, not
    // ASSERT_*, so a failed one still lets this line run.
    engine::Device::SetSystemLanguage(saved);
}

// Back from the background, the screen is set full screen at its size again, and half a second
// of real time later (even over a paused match) a screen that reports portrait, upright or upside
// down, is turned to landscape-left; a landscape one is left as it is.
struct ResumeCase {
    const char* name;
    int width, height;
    // Empty when the device reports no orientation; then the size decides, so 600 × 900 counts as
    // portrait and 1920 × 1080 as landscape-left.
    std::optional<engine::ScreenOrientation> device;
    engine::ScreenOrientation expected;
};

class ResumeFromBackground : public ::testing::TestWithParam<ResumeCase> {
protected:
    // The test stops time with a scale of 0 and changes the screen's size and orientation; both
    // must be undone for the tests that follow.
    ~ResumeFromBackground() override {
        engine::Time::SetTimeScale(1);
        engine::Screen::Reset();
    }
};

TEST_P(ResumeFromBackground, APortraitScreenTurnsToLandscapeLeftHalfASecondLater) {
    const ResumeCase& k = GetParam();
    engine::Screen::Reset();
    engine::AppOptions options;
    options.headless = true;
    engine::Application app(options);
    app.world().ActiveScene().CreateGameObject("LoadingOnces")->AddComponent<LoadingOnces>();
    // Lets the component have its first frame before the focus events arrive.
    app.RunFrame();

    engine::InputEvent event;
    event.type = engine::InputEvent::Type::FocusLost;
    app.DispatchEvent(event);
    // Turned while away.
    event.type = engine::InputEvent::Type::Resized;
    event.x = static_cast<float>(k.width);
    event.y = static_cast<float>(k.height);
    app.DispatchEvent(event);
    engine::Screen::SetDeviceOrientation(k.device);
    // Read after the resize and the device's report, so it is the orientation the screen must keep
    // until the delay is over.
    const engine::ScreenOrientation before = engine::Screen::orientation();
    // Game time stands still as in a paused match, so a delay measured in scaled time would never
    // end.
    engine::Time::SetTimeScale(0);
    event.type = engine::InputEvent::Type::FocusGained;
    app.DispatchEvent(event);
    EXPECT_TRUE(engine::Screen::fullScreen());
    EXPECT_EQ(engine::Screen::width(), k.width) << "the same size";

    const double resumed = engine::Time::realtimeAsDouble();
    // The turn is due at 0.5 s of real time. Checking up to 0.45 s and again after 0.55 s leaves a
    // margin of 0.05 s on both sides for uneven frame lengths.
    while (engine::Time::realtimeAsDouble() - resumed < 0.45) {
        app.RunFrame();
        ASSERT_EQ(engine::Screen::orientation(), before) << "not before half a second";
    }
    while (engine::Time::realtimeAsDouble() - resumed < 0.55) app.RunFrame();
    EXPECT_EQ(engine::Screen::orientation(), k.expected);
    // Turning swaps the sides: 720 × 1280 ends 1280 wide, while 1280 × 720 keeps its width.
    EXPECT_EQ(engine::Screen::width(), std::max(k.width, k.height)) << "landscape in the end";
}

INSTANTIATE_TEST_SUITE_P(
    LoadingOnces, ResumeFromBackground,
    ::testing::Values(
        ResumeCase{"HeldUpright", 720, 1280, engine::ScreenOrientation::Portrait,
                   engine::ScreenOrientation::LandscapeLeft},
        ResumeCase{"HeldUpsideDown", 720, 1280, engine::ScreenOrientation::PortraitUpsideDown,
                   engine::ScreenOrientation::LandscapeLeft},
        ResumeCase{"AnUprightWindow", 600, 900, std::nullopt, engine::ScreenOrientation::LandscapeLeft},
        ResumeCase{"LandscapeRight", 1280, 720, engine::ScreenOrientation::LandscapeRight,
                   engine::ScreenOrientation::LandscapeRight},
        ResumeCase{"LandscapeLeft", 1920, 1080, std::nullopt, engine::ScreenOrientation::LandscapeLeft}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
