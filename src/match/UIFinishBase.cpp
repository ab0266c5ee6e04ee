/*
 * Drives the part of a results panel that the deathmatch and mission panels share. A subclass
 * computes `reward` in SetGameEndValue and fills the lines through the helpers here, and
 * ScheduleCountUp then starts SetReward after a delay. SetReward runs a routine that moves
 * `currentReward` towards `reward` and writes each value to the text. A finished rewarded video
 * pays `reward` again, doubles it and restarts that routine from the value on display. The
 * count-up only shows money; the paying goes through a settings group that CommitPayment closes.
 */
#include "match/UIFinishBase.h"

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/AudioManager.h"
#include "match/DescriptorSprites.h"
#include "profile/ArchiveData.h"
#include "profile/CharacterManager.h"
#include "profile/GameConfig.h"
#include "profile/WeaponManager.h"

void UIFinishBase::Configure(engine::ConfigReader& reader) {
    reader.Reference("txtReward", txtReward);
    reader.Reference("killNum", killNum);
    reader.Reference("killAddCash", killAddCash);
    reader.Reference("headShotsNum", headShotsNum);
    reader.Reference("headShotsAddCash", headShotsAddCash);
    reader.Reference("winAddCash", winAddCash);
    reader.Reference("btnDoubleReward", btnDoubleReward);
    reader.Reference("_nextBtn", _nextBtn);
    reader.Reference("_endGameBtn", _endGameBtn);
    reader.Reference("audioSource", audioSource);
    engine::AudioClipLibrary::Field(reader, "successClip", successClip);
    engine::AudioClipLibrary::Field(reader, "failClip", failClip);
    engine::AudioClipLibrary::Field(reader, "coinAudio", coinAudio);
    reader.Reference("resultPanel", resultPanel);
    reader.Reference("winTitle", winTitle);
    reader.Reference("loseTitle", loseTitle);
}

// The listener keeps a Ref and looks the panel up at the click, so a click that finds no panel
// does nothing. The handler is a member pointer to a virtual method, so passing
// &UIFinishBase::OnClickNextBtn still runs the subclass's override.
void UIFinishBase::Wire(const engine::Ref<engine::Button>& button, UIFinishBase& panel,
                        void (UIFinishBase::*handler)()) {
    engine::Button* b = button.Get();
    if (!b) return;
    engine::Ref<UIFinishBase> self(&panel);
    b->onClick.AddListener([self, handler] {
        if (UIFinishBase* p = self.Get()) (p->*handler)();
    });
}

void UIFinishBase::Awake() {
    DescriptorSprites::EnsureAll(gameObject());
    // A second Awake must not add the listeners again, or one press would run its handler twice.
    if (wired_) return;
    wired_ = true;
    Wire(btnDoubleReward, *this, &UIFinishBase::OnDoubleClick);
    Wire(_nextBtn, *this, &UIFinishBase::OnClickNextBtn);
    Wire(_endGameBtn, *this, &UIFinishBase::OnClickReceiveRewardBtn);
}

bool UIFinishBase::DoubleOffered() const {
    // Without an ad service the button stays hidden, as it does before a video has loaded.
    return !isDoubleReward && AdServiceManager::instance && AdServiceManager::instance->_rewardedVideoLoaded;
}

void UIFinishBase::Update() {
    // Polled each frame because a video can finish loading, or the reward be doubled, at any time
    // while the panel is open.
    ShowButton(btnDoubleReward, DoubleOffered());
}

void UIFinishBase::OnDisable() {
    // Only the doubling is forgotten here; `isUploadNum`, which marks the result as paid, keeps
    // its value.
    isDoubleReward = false;
}

bool UIFinishBase::SoundOn() {
    // With no AudioManager the sound counts as off, so the result and coin clips stay silent.
    return AudioManager::instance && AudioManager::instance->isSoundVolumeOn();
}

void UIFinishBase::MuteMusic() {
    if (AudioManager::instance) AudioManager::instance->JustMuteGamingMusic(true);
}

void UIFinishBase::PlayResult(bool success) {
    const engine::AudioClipPtr& clip = success ? successClip : failClip;
    if (engine::AudioSource* source = audioSource.Get(); source && clip && SoundOn())
        source->PlayOneShot(clip);
}

void UIFinishBase::ShowTitles(bool success) {
    Show(winTitle, success);
    Show(loseTitle, !success);
}

// Shows counts and the cash they earn, without paying anything. With 50 a kill and 100 a head
// shot, 7 kills and 2 head shots give "x7", "+350", "x2" and "+200".
void UIFinishBase::SetStatTexts(int kills, int headShots) {
    SetText(killNum, "x" + std::to_string(kills));
    SetText(headShotsNum, "x" + std::to_string(headShots));
    SetText(killAddCash, "+" + std::to_string(kills * GameConfig::eachNormalKillReward));
    SetText(headShotsAddCash, "+" + std::to_string(headShots * GameConfig::eachNormalHeadShotReward));
}

void UIFinishBase::AddStatTotals(int kills, int headShots) {
    ArchiveData& archive = ArchiveData::GetInstance();
    // A count of zero writes nothing to the archive. The saturating sum keeps a huge stored total
    // at the integer limit instead of letting it wrap.
    if (headShots >= 1)
        archive.SetHeadshotNum(engine::math::SaturatingAdd(archive.GetHeadshotNum(), headShots));
    if (kills >= 1) archive.SetKillNum(engine::math::SaturatingAdd(archive.GetKillNum(), kills));
}

// Returns whether the payment was stored, so a caller can hold back changes that depend on it, as
// OnDoubleClick does. `what` opens the logged sentence, so it has to be a phrase such as "the
// doubled reward".
bool UIFinishBase::CommitPayment(engine::SettingsStore::Group& payment, const char* what) {
    if (payment.Commit()) return true;
    engine::Log::Error("{} could not be saved; the profile stays as it was before them.", what);
    // A card may have changed a catalogue record in memory; it follows the store again.
    if (WeaponManager::Instance) WeaponManager::Instance->InitWeapon();
    if (CharacterManager::Instance) CharacterManager::Instance->InitCharacter();
    return false;
}

void UIFinishBase::ScheduleCountUp() {
    engine::Ref<UIFinishBase> self(this);
    // The reward is read when the delay ends, not now. If it was doubled in the meantime, the
    // count is already heading for the doubled value, and this later call goes on from wherever
    // that count stands.
    Invoke(kCountUpDelay, [self] {
        if (UIFinishBase* p = self.Get()) p->SetReward();
    });
}

void UIFinishBase::SetReward() {
    rewardCount = reward;
    // Two routines at once would both write the text and `currentReward`. The stopped one leaves
    // `currentReward` at the last value shown, and the new one starts there without a jump.
    if (IsRoutineRunning(dynamicMoneyDisplay)) StopRoutine(dynamicMoneyDisplay);
    dynamicMoneyDisplay = StartRoutine(DynamicDisplayMoeny(reward, currentReward, kCountUpSteps));
}

engine::Routine UIFinishBase::DynamicDisplayMoeny(int to, int from, int steps) {
    // Without a text the routine ends at once and leaves `currentReward` as it was.
    if (!txtReward) co_return;
    // The division is done in double and rounded up, so a small positive gap still moves by at
    // least 1. From 0 to 1030 in 50 steps is 20.6 a step, rounded up to 21.
    const int step = static_cast<int>(std::ceil(static_cast<double>(to - from) / steps));
    // Equal values skip the loop, so neither the text nor the coin sound is touched. With a step
    // of 21 towards 1030, 49 steps reach 1029; the remaining 1 is less than a step, so the 50th
    // lands exactly on 1030 rather than passing it.
    while (from != to) {
        if (std::abs(to - from) < std::abs(step))
            from = to;
        else
            from += step;
        SetText(txtReward, "x" + std::to_string(from));
        if (engine::AudioSource* source = audioSource.Get(); source && coinAudio && SoundOn())
            source->PlayOneShot(coinAudio, kCoinVolume);
        // Stored before the frame ends, so a restart at any point resumes from what the player
        // sees.
        currentReward = from;
        co_await engine::NextFrame();
    }
}

void UIFinishBase::OnDoubleClick() {
    AdServiceManager* ads = AdServiceManager::instance;
    if (isDoubleReward || !ads || !ads->_rewardedVideoLoaded) return;
    engine::Ref<UIFinishBase> self(this);
    ads->ShowRewardVedio([self](bool ok) {
        // The video ends some time after the click, so the panel and the doubled flag are checked
        // again. The payment group is opened here rather than at the click and so does not stay
        // open while the video runs.
        UIFinishBase* p = self.Get();
        if (!p || !ok || p->isDoubleReward) return;
        engine::SettingsStore::Group payment(engine::SettingsStore::Current());
        // A negative spend adds money. After a reward of 1250 this pays another 1250, and only
        // once that is committed does `reward` become 2500. A failed commit returns first, leaving
        // the shown reward and the flag unchanged, so the button can be offered again.
        ArchiveData::GetInstance().UseMoney(-p->reward);
        if (!CommitPayment(payment, "the doubled reward")) return;
        p->reward *= 2;
        p->SetReward();
        p->isDoubleReward = true;
    });
}

void UIFinishBase::SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

void UIFinishBase::Show(const engine::Ref<engine::GameObject>& object, bool on) {
    // SetActive is called only on a real change, so repeated calls with the same state cost
    // nothing more than the test.
    if (engine::GameObject* g = object.Get(); g && g->activeSelf() != on) g->SetActive(on);
}

void UIFinishBase::ShowButton(const engine::Ref<engine::Button>& button, bool on) {
    // The button's whole object is switched, not just its component. The state test matters here
    // because Update calls this every frame.
    if (engine::Button* b = button.Get(); b && b->gameObject().activeSelf() != on)
        b->gameObject().SetActive(on);
}
