#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/InstanceSlot.h"
#include "frontend/screens/SignInGiftType.h"
#include "frontend/windows/UIBaseWindow.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
}  // namespace engine

class LuckDraw;

// The lucky draw window (LuckDrawPlane): the prize wheel (LuckDraw, child "CommonLuckDraw"), its
// tick and win sounds, and paying the drawn prize. From the start of a spin until its reward
// notice shows, the window cannot be closed (the notice frees it).
//
// Content: "Button_Close", "CommonLuckDraw" with a LuckDraw, an AudioSource on the window's root;
// _luckDrawClip and _luckDrawSuccessClip (clip names).
class LuckDrawPlane : public UIBaseWindow {
public:
    static constexpr const char* kCloseButtonName = "Button_Close";
    static constexpr const char* kWheelName = "CommonLuckDraw";

    // Set when the window is created, cleared when it is destroyed.
    static inline engine::InstanceSlot<LuckDrawPlane> instance;

    engine::Button* _closeBtn = nullptr;
    engine::GameObject* _commonLuckDrawPlane = nullptr;
    engine::AudioSource* _luckDrawAudioSources = nullptr;
    engine::AudioClipPtr _luckDrawClip;
    engine::AudioClipPtr _luckDrawSuccessClip;
    int _oldMoney = 0;
    LuckDraw* _currentLuckDraw = nullptr;
    bool _isCanChangeOrClosedLuckDrawPlane = true;

    // Fields: those of UIBaseWindow, _luckDrawClip, _luckDrawSuccessClip.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

    bool IsCanChangedOrClosedLuckDrawPlane() const { return _isCanChangeOrClosedLuckDrawPlane; }
    void IsCanChangedOrClosedLuckDrawPlane(bool can) { _isCanChangeOrClosedLuckDrawPlane = can; }

    void OnClickCloseBtn();
    // The tick or the win, at volume 1 with the sound switch on and 0 with it off.
    void PlayLuckDrawAudioSources(bool isSuccess);
    // Pays the drawn slot's prize and shows it with the reward notice, whose closing sets the
    // wheel idle again. A catalogue change is committed whole.
    void RecieveDayReward(SignInGiftType giftType, int rewardNum, bool isShowRecievePlane);

private:
    void HideSelf();
};
