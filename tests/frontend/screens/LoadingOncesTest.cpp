#include <gtest/gtest.h>

#include <string>

#include "engine/app/Device.h"
#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sdk/Localization.h"
#include "frontend/screens/LoadingOnces.h"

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
    EXPECT_EQ(once->DealSystemLangugae(), k.localization);
    EXPECT_EQ(&once->gameObject().scene(), &world.PersistentScene()) << "it outlives scene changes";
}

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

TEST(LoadingOnces, ALocaleNameReachesTheSameChoice) {
    // What the Linux desktop reports for a Brazilian and a Taiwanese user.
    EXPECT_EQ(LoadingOnces::ChooseLanguage(engine::Device::LanguageNameForLocale("pt_BR.UTF-8")).language,
              GameLanguage::Portuguese);
    EXPECT_EQ(LoadingOnces::ChooseLanguage(engine::Device::LanguageNameForLocale("zh_TW")).language,
              GameLanguage::ChineseTraditional);
}

TEST(LoadingOnces, ComingBackUprightTurnsTheScreenToLandscapeHalfASecondLater) {
    engine::Screen::Reset();
    engine::World world;
    auto* once = world.ActiveScene().CreateGameObject("LoadingOnces")->AddComponent<LoadingOnces>();
    world.Step(kFrame);
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    ASSERT_TRUE(engine::Screen::IsPortrait(engine::Screen::orientation()));
    engine::Time::SetTimeScale(0);  // a paused match: the turn still comes
    once->OnApplicationPause(false);
    for (int i = 0; i < 27; ++i) world.Step(kFrame);
    EXPECT_TRUE(engine::Screen::IsPortrait(engine::Screen::orientation()));
    for (int i = 0; i < 6; ++i) world.Step(kFrame);
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(engine::Screen::fullScreen());
    engine::Time::SetTimeScale(1);
    engine::Screen::Reset();
}

}  // namespace
