#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/storage/SettingsStore.h"
#include "match/MatchFinishPanel.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Text;
}  // namespace engine

// What the deathmatch and mission results panels share: the reward texts and buttons, the
// result sounds, the count-up of the reward and its doubling by a rewarded video.
//
// Count-up (SetReward): runs one at a time from the value shown so far (0 at first) to `reward`,
// in steps of ceil((to - from) / 50), one step per frame, each with the coin sound when the sound
// switch is on. Doubling: the button shows while the reward is not doubled and a video is ready;
// a completed video pays `reward` once more, doubles it and counts on. Leaving the panel
// (disabling it) forgets the doubling. Every part is optional.
class UIFinishBase : public engine::Component, public MatchFinishPanel {
public:
    static constexpr int kCountUpSteps = 50;
    static constexpr float kCountUpDelay = 5;
    static constexpr float kCoinVolume = 0.5f;

    // Configuration.
    engine::Ref<engine::Text> txtReward;
    engine::Ref<engine::Text> killNum;
    engine::Ref<engine::Text> killAddCash;
    engine::Ref<engine::Text> headShotsNum;
    engine::Ref<engine::Text> headShotsAddCash;
    engine::Ref<engine::Text> winAddCash;
    engine::Ref<engine::Button> btnDoubleReward;
    engine::Ref<engine::Button> _nextBtn;
    engine::Ref<engine::Button> _endGameBtn;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipPtr successClip;
    engine::AudioClipPtr failClip;
    engine::AudioClipPtr coinAudio;
    engine::Ref<engine::GameObject> resultPanel;
    engine::Ref<engine::GameObject> winTitle;
    engine::Ref<engine::GameObject> loseTitle;

    // State.
    int reward = 0;
    int currentReward = 0;
    int rewardCount = 0;
    bool isDoubleReward = false;
    bool isUploadNum = false;
    engine::RoutineId dynamicMoneyDisplay;

    // Content fields: the texts, buttons, panels and titles (object paths), audioSource, and
    // successClip, failClip, coinAudio (clip paths).
    void Configure(engine::ConfigReader& reader) override;
    // Wires the buttons (once) and draws the panel's pictures.
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void SetReward();
    void OnDoubleClick();
    virtual void OnClickNextBtn() = 0;
    virtual void OnClickReceiveRewardBtn() = 0;

    // Whether the double-reward button should show now.
    bool DoubleOffered() const;

protected:
    static bool SoundOn();
    void MuteMusic();
    void PlayResult(bool success);
    void ShowTitles(bool success);
    // The kill and head-shot lines of both panels.
    void SetStatTexts(int kills, int headShots);
    // Adds the match's kills and head shots to the stored totals (each only when 1 or more).
    static void AddStatTotals(int kills, int headShots);
    // Commits a payment's group; on a failure logs what was not saved and puts the catalogues back
    // in step with the profile, which the failed commit left as before.
    static bool CommitPayment(engine::SettingsStore::Group& payment, const char* what);
    // SetReward kCountUpDelay seconds from now (game time).
    void ScheduleCountUp();
    static void SetText(const engine::Ref<engine::Text>& text, const std::string& value);
    static void Show(const engine::Ref<engine::GameObject>& object, bool on);
    static void ShowButton(const engine::Ref<engine::Button>& button, bool on);
    static void Wire(const engine::Ref<engine::Button>& button, UIFinishBase& panel,
                     void (UIFinishBase::*handler)());

private:
    engine::Routine DynamicDisplayMoeny(int to, int from, int steps);
    bool wired_ = false;
};
