#include <gtest/gtest.h>

#include <string>

#include "engine/app/Device.h"
#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "frontend/screens/LoadingOnces.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// The language comes from the device's language name, first match wins, English otherwise.
struct LanguageCase {
    const char* system;
    GameLanguage language;
    const char* localization;
};

class LanguageChoice : public ::testing::TestWithParam<LanguageCase> {
protected:
    ~LanguageChoice() override {
        engine::Device::SetSystemLanguage(saved_);
        LoadingOnces::setLocalizationLanguage = nullptr;
    }
    std::string saved_ = engine::Device::systemLanguage();
};

TEST_P(LanguageChoice, TheDeviceLanguagePicksTheTextsOfTheRun) {
    const LanguageCase& k = GetParam();
    engine::Device::SetSystemLanguage(k.system);
    std::string told;
    LoadingOnces::setLocalizationLanguage = [&told](const std::string& name) { told = name; };

    engine::World world;
    auto* once = world.ActiveScene().CreateGameObject("LoadingOnces")->AddComponent<LoadingOnces>();
    EXPECT_EQ(LoadingOnces::Instance, once);
    EXPECT_EQ(once->currentGameLanguage, GameLanguage::English) << "chosen on the first frame, not before";
    EXPECT_TRUE(told.empty());
    world.Step(kFrame);
    EXPECT_EQ(once->currentGameLanguage, k.language);
    EXPECT_EQ(told, k.localization);
    EXPECT_EQ(&once->gameObject().scene(), &world.PersistentScene()) << "it outlives scene changes";
}

INSTANTIATE_TEST_SUITE_P(
    LoadingOnces, LanguageChoice,
    ::testing::Values(LanguageCase{"Chinese", GameLanguage::ChineseSimplified, "Chinese"},
                      LanguageCase{"ChineseSimplified", GameLanguage::ChineseSimplified, "Chinese"},
                      LanguageCase{"ChineseTraditional", GameLanguage::ChineseTraditional,
                                   "ChineseTraditional"},
                      LanguageCase{"Japanese", GameLanguage::Japanese, "Japanese"},
                      LanguageCase{"Portuguese", GameLanguage::Portuguese, "Portuguese"},
                      LanguageCase{"German", GameLanguage::English, "English"},
                      LanguageCase{"English", GameLanguage::English, "English"},
                      LanguageCase{"Unknown", GameLanguage::English, "English"}),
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
