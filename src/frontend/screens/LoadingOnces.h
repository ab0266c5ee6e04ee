#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"

namespace engine {
class Localization;
}

// The UI language of a run, kept in LoadingOnces::Instance->currentGameLanguage. The texts
// themselves come from engine::Localization, whose language is set from the same choice.
enum class GameLanguage {
    English = 1,
    ChineseSimplified = 2,
    ChineseTraditional = 3,
    Japanese = 4,
    Portuguese = 5
};

// The start-up state: the one persistent object of the start-up scene. It picks the UI language
// from the device language, sets the frame rate and holds the run-wide flags other parts share.
// None of the flags is stored: every run starts from the values below.
//
// Created: English, Instance = this, console logging switched to isLogEnabled, the object kept
// across scene changes. First frame: the target frame rate, then the language choice (once per
// run, never stored), then, when the start-up scene has a Splash, its load of the menu scene.
// When the app comes back from the background the screen is set full screen at its size again
// and, half a second (real time) later, turned to landscape-left if it reports a portrait
// orientation (upright or upside down).
class LoadingOnces : public engine::Component {
public:
    // Null until the start-up object exists (tests, tools): callers check.
    static inline engine::InstanceSlot<LoadingOnces> Instance;

    // The localization package's tables, whose language the choice sets: the run's own
    // (engine::Localization::Instance) unless set to others before the first frame.
    engine::Localization* languageManager = nullptr;
    bool isRatedUsBad = false;
    bool isLogEnabled = true;
    bool isToNextLevel = false;
    bool isShowAdsFromSettlement = false;
    GameLanguage currentGameLanguage = GameLanguage::English;
    int playTimes = 0;
    bool isFirstAppShowHighRecommented = false;
    int alreadyPlayTimes = 0;
    int propTimesCount = 0;
    bool alreadyCalledAuthenticate = false;

    // Content field: isLogEnabled.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Chooses currentGameLanguage from the device's language name and sets the localization
    // package's language by name ("English", "Chinese", "ChineseTraditional", "Japanese",
    // "Portuguese"); returns that name.
    std::string DealSystemLangugae();
    void OnApplicationPause(bool paused);

    // The language table: first match wins, anything else is English.
    struct LanguageChoice {
        GameLanguage language;
        const char* localizationName;
    };
    static LanguageChoice ChooseLanguage(std::string_view systemLanguageName);

private:
    engine::Routine TurnToLandscape();
    int pauseListener_ = 0;
};
