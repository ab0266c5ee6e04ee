#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"

// The UI language of a run. Every text shown to the player is picked by
// LoadingOnces::Instance->currentGameLanguage.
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
// run, never stored). When the app comes back from the background the screen is set full screen
// at its size again and, half a second (real time) later, turned to landscape if it is held
// upright.
class LoadingOnces : public engine::Component {
public:
    // Null until the start-up object exists (tests, tools): callers check.
    static inline engine::InstanceSlot<LoadingOnces> Instance;

    // Localization hook: the localization package installs the function that sets its current
    // language by name ("English", "Chinese", "ChineseTraditional", "Japanese", "Portuguese").
    // Empty until it exists; the language is then only kept in currentGameLanguage.
    static std::function<void(const std::string&)> setLocalizationLanguage;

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

    // Chooses currentGameLanguage from the device's language name and tells the localization
    // package; returns the name given to the package.
    std::string DealSystemLangugae();
    void OnApplicationPause(bool paused);

    // The language table: first match wins, anything else is English.
    struct LanguageChoice {
        GameLanguage language;
        const char* localizationName;
    };
    static LanguageChoice ChooseLanguage(std::string_view systemLanguageName);

    // The language of this run; English before the start-up object exists.
    static GameLanguage CurrentLanguage() {
        return Instance ? Instance->currentGameLanguage : GameLanguage::English;
    }

private:
    engine::Routine TurnToLandscape();
    int pauseListener_ = 0;
};
