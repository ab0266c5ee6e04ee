/*
 * Start-up comes in two steps: Awake publishes the object and applies the log switch, then Start
 * sets the frame rate, picks the language and lets the splash begin its load. The pause listener
 * registered in Awake lasts until OnDestroy, and a resume runs through it to the screen reset and
 * the delayed orientation check. The language choice is a plain table lookup whose result goes
 * both to currentGameLanguage and to the localization tables.
 */
#include "frontend/screens/LoadingOnces.h"

#include <array>

#include "engine/app/Application.h"
#include "engine/app/Device.h"
#include "engine/app/Screen.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/Localization.h"
#include "frontend/screens/Splash.h"
#include "profile/GameConfig.h"

REGISTER_COMPONENT(LoadingOnces);

namespace {

struct LanguageRow {
    std::string_view systemName;
    LoadingOnces::LanguageChoice choice;
};

// "Chinese" and "ChineseSimplified" both lead to the tables named "Chinese"; a name not listed,
// such as "French", ends as English in ChooseLanguage.
constexpr std::array<LanguageRow, 5> kLanguages{{
    {"Chinese", {GameLanguage::ChineseSimplified, "Chinese"}},
    {"ChineseSimplified", {GameLanguage::ChineseSimplified, "Chinese"}},
    {"ChineseTraditional", {GameLanguage::ChineseTraditional, "ChineseTraditional"}},
    {"Japanese", {GameLanguage::Japanese, "Japanese"}},
    {"Portuguese", {GameLanguage::Portuguese, "Portuguese"}},
}};

constexpr float kLandscapeCheckDelay = 0.5f;

}  // namespace

void LoadingOnces::Configure(engine::ConfigReader& reader) {
    reader.Field("isLogEnabled", isLogEnabled);
}

void LoadingOnces::Awake() {
    currentGameLanguage = GameLanguage::English;
    Instance.Set(this);
    engine::Log::SetEnabled(isLogEnabled);
    engine::DontDestroyOnLoad(&gameObject());
    if (engine::Application* app = engine::Application::Current())
        pauseListener_ = app->AddPauseListener([this](bool paused) { OnApplicationPause(paused); });
}

void LoadingOnces::Start() {
    if (engine::Application* app = engine::Application::Current())
        app->SetTargetFrameRate(GameConfig::targetFrameRate);
    // Comes before the splash starts its load, so the language is already switched when the next
    // scene is asked for.
    DealSystemLangugae();
    if (Splash::instance) Splash::instance->LoadScene();
}

void LoadingOnces::OnDestroy() {
    if (engine::Application* app = engine::Application::Current(); app && pauseListener_)
        app->RemoveListener(pauseListener_);
    // Zero means "no listener", which is what the test above relies on when Awake found no
    // application.
    pauseListener_ = 0;
    Instance.Clear(this);
}

LoadingOnces::LanguageChoice LoadingOnces::ChooseLanguage(std::string_view systemLanguageName) {
    for (const LanguageRow& row : kLanguages)
        if (row.systemName == systemLanguageName) return row.choice;
    return {GameLanguage::English, "English"};
}

std::string LoadingOnces::DealSystemLangugae() {
    const LanguageChoice choice = ChooseLanguage(engine::Device::systemLanguage());
    currentGameLanguage = choice.language;
    engine::Localization& texts = languageManager ? *languageManager : engine::Localization::Instance();
    texts.SetLanguage(choice.localizationName);
    return choice.localizationName;
}

void LoadingOnces::OnApplicationPause(bool paused) {
    if (paused) return;
    engine::Screen::SetResolution(engine::Screen::width(), engine::Screen::height(), true);
    StartRoutine(TurnToLandscape());
}

engine::Routine LoadingOnces::TurnToLandscape() {
    // The orientation is read after the wait, so a screen that has turned to landscape by itself
    // in the meantime is left alone.
    co_await engine::WaitRealSeconds(kLandscapeCheckDelay);
    if (engine::Screen::IsPortrait(engine::Screen::orientation()))
        engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
}
