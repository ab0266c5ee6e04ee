/*
 * Runs the prize wheel as a small state machine stepped in Update, and settles the cost and the
 * winner of a spin before the highlight speeds up. A click goes through OnClickLuckDrawBtn, which
 * charges a free spin, a ticket or a video, to StartLuckDraw, which picks the slot; Update then
 * brings the highlight there and hands over to the slot's ShowResult. The add, reduce and normal
 * flags select the phase, and after a prize SetNormalRotate has to be called before idle stepping
 * resumes. The button's look is derived from the stored profile, with the same order of tests as
 * the click.
 */
#include "frontend/screens/LuckDraw.h"

#include <algorithm>
#include <chrono>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/sdk/Localization.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/screens/LuckDrawItem.h"
#include "frontend/screens/LuckDrawPlane.h"
#include "frontend/screens/ScreenWidgets.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/TaskManager.h"
#include "profile/ArchiveData.h"
#include "profile/WeaponManager.h"

REGISTER_COMPONENT(LuckDraw);

using screen_widgets::Require;
using screen_widgets::SetShown;

namespace {

constexpr const char* kNoMoreSpinsKey = "rewards.luckDraw.noMoreSpins";
constexpr float kToastSeconds = 2;

// Flooring to whole days drops the time of day, which year_month_day cannot hold: the 17th at
// 14:30 gives 17.
int TodayDayOfMonth() {
    const std::chrono::year_month_day today(std::chrono::floor<std::chrono::days>(GameUtility::Now()));
    return static_cast<int>(static_cast<unsigned>(today.day()));
}

ArchiveData& Profile() {
    return ArchiveData::GetInstance();
}

// The end of the day's spins, or none when the stored text cannot be read (logged: a damaged
// store, treated as over).
std::optional<GameUtility::DateTime> StoredSpinsEnd() {
    const std::string stored = Profile().GetLocalArchiveData(LuckDraw::kWatchMovieDayTimeKey, std::string());
    const auto end = GameUtility::ParseDateTime(stored);
    // Empty text just means that no end has been stored, so it is not worth a warning.
    if (!end && !stored.empty())
        engine::Log::Warn("lucky draw: the stored '{}' \"{}\" cannot be read; the wait counts as over",
                          LuckDraw::kWatchMovieDayTimeKey, stored);
    return end;
}

// Pads 7 to "07" and leaves 12 as it is; a negative value gets no padding.
std::string TwoDigits(long long v) {
    return (v >= 0 && v <= 9 ? "0" : "") + std::to_string(v);
}

}  // namespace

void LuckDraw::Configure(engine::ConfigReader& r) {
    r.Reference("_turtoTipObj", _turtoTipObj);
    r.Field("_maxRotateSpeed", _maxRotateSpeed, 0.1f, 100.f);
    r.Field("_minRotateSpeed", _minRotateSpeed, 0.1f, 100.f);
    r.Field("_normalRoteSpeed", _normalRoteSpeed, 0.1f, 100.f);
    r.Field("_addRotateSpeed", _addRotateSpeed, 0.01f, 100.f);
    r.Field("_reduceRotateSpeed", _reduceRotateSpeed, 0.01f, 100.f);
}

void LuckDraw::Awake() {
    engine::Transform& root = transform();
    _itemParent = Require<engine::GameObject>(root, "ItemParent", "slot ring");
    _luckDrawStartBtn = Require<engine::Button>(root, "Button_LuckDraw", "button");
    _luckDrawBtnContentTxt =
        Require<engine::GameObject>(_luckDrawStartBtn->transform(), "Text_Content", "label");
    _luckDrawBtnContentWatchImg =
        Require<engine::GameObject>(_luckDrawStartBtn->transform(), "Image_Watch", "picture");
    _watchMovieCount = Require<engine::Text>(root, "Text_WatchMovie", "text");
    _reaminTimeCount = Require<engine::Text>(root, "Text_RemainTime", "text");
    _ticketsCount = Require<engine::Text>(root, "Text_Tickets", "text");

    _luckDrawItemList = _itemParent->GetComponentsInChildren<LuckDrawItem>(true);
    if (_luckDrawItemList.empty())
        throw engine::ContentError("lucky draw '" + gameObject().name +
                                   "': 'ItemParent' holds no LuckDrawItem");
    std::sort(_luckDrawItemList.begin(), _luckDrawItemList.end(),
              [](const LuckDrawItem* a, const LuckDrawItem* b) { return a->itemIndex < b->itemIndex; });
    // After the sort each index must equal its position: 0, 1, 1, 3 fails at position 2. The rest
    // of the class uses itemIndex directly as a position in this list, so a gap would light or pay
    // the wrong slot.
    for (size_t i = 0; i < _luckDrawItemList.size(); ++i)
        if (_luckDrawItemList[i]->itemIndex != static_cast<int>(i))
            throw engine::ContentError("lucky draw '" + gameObject().name +
                                       "': the slots' itemIndex must run 0.." +
                                       std::to_string(_luckDrawItemList.size() - 1) + " with none twice");
    // The first slot is lit to match _currentSelectedIndex, which starts at 0.
    _lastSelecteditem = _luckDrawItemList.front();
    for (LuckDrawItem* item : _luckDrawItemList) item->ShowFrame(item == _lastSelecteditem);
    _luckDrawStartBtn->onClick.AddListener([this] {
        if (AudioManager* audio = AudioManager::instance) audio->PlayEffect(SoundType::Sound_Button, 1);
        OnClickLuckDrawBtn();
    });
}

void LuckDraw::OnEnable() {
    UpdateFreeLuckDrawBtnState();
}

LuckDrawPlane* LuckDraw::Plane() const {
    return LuckDrawPlane::instance;
}

// A different day number is enough by itself; the stored end matters only when the numbers agree.
// After a free spin on 5 March, 6 March is free at once, and 5 April is free because the end
// stored for 6 March has passed. With equal days, an empty text means no free spin, while an
// unreadable one counts as over.
bool LuckDraw::IsCanFreeLuckDrawToday() {
    if (Profile().GetLastFreeLuckDrawDay() != TodayDayOfMonth()) return true;
    // The same day of the month can be a month later: a free spin 24 hours old is spent.
    if (!Profile().GetLocalArchiveData(kWatchMovieDayTimeKey, std::string()).empty()) {
        const auto end = StoredSpinsEnd();
        return !end || GameUtility::Now() >= *end;
    }
    return false;
}

bool LuckDraw::isHaveTickets() {
    return Profile().GetPlayerTickets() > 0;
}

// Not a pure test: when the recorded day is not today, it puts the count back to 3 before
// answering. Both callers ask it last, after the free spin and the tickets have been ruled out.
bool LuckDraw::IsCanWatchMovieToday() {
    if (Profile().GetLastWatchMovieLuckDrawDay() == TodayDayOfMonth())
        return Profile().GetLastWatchMovieTimes() > 0;
    Profile().SetLastWatchMovieTimes(kVideoSpinsPerDay);
    return true;
}

void LuckDraw::SetGroupShown(engine::Text* text, bool shown) {
    engine::Transform* group = text->transform().GetParent();
    // A text without a parent is shown or hidden by itself.
    SetShown(group ? &group->gameObject() : &text->gameObject(), shown);
}

void LuckDraw::UpdateFreeLuckDrawBtnState() {
    SetShown(_turtoTipObj, Profile().GetHasTicketsSpin() == 0);
    // This method runs again on enabling and after clicks; without the stop, several countdowns
    // would write the same text.
    StopRoutine(countDown_);
    // Each test includes the failure of those before it, so at most one of the three is true: a
    // player with a free spin and four tickets sees just the free label. If none holds, the
    // remaining time is shown and the button is locked.
    const bool free = IsCanFreeLuckDrawToday();
    const bool tickets = !free && isHaveTickets();
    const bool videos = !free && !tickets && IsCanWatchMovieToday();
    SetShown(_luckDrawBtnContentTxt, free);
    SetGroupShown(_ticketsCount, tickets);
    SetGroupShown(_watchMovieCount, videos);
    SetShown(_luckDrawBtnContentWatchImg, videos);
    SetGroupShown(_reaminTimeCount, !free && !tickets && !videos);
    _luckDrawStartBtn->interactable = free || tickets || videos;
    if (tickets) _ticketsCount->text = "x" + std::to_string(Profile().GetPlayerTickets());
    if (videos)
        _watchMovieCount->text =
            std::to_string(Profile().GetLastWatchMovieTimes()) + " / " + std::to_string(kVideoSpinsPerDay);
    if (!free && !tickets && !videos) {
        // Written once right away, because CountDown waits a second before its first update.
        ShowRemainingTime();
        countDown_ = StartRoutine(CountDown());
    }
}

engine::Routine LuckDraw::CountDown() {
    while (true) {
        co_await engine::WaitSeconds(1);
        ShowRemainingTime();
        // ShowRemainingTime unlocks the button when the time is up, and that is the signal to end
        // here.
        if (_luckDrawStartBtn->interactable) co_return;
    }
}

void LuckDraw::ShowRemainingTime() {
    const auto end = StoredSpinsEnd();
    const long long left =
        end ? std::chrono::duration_cast<std::chrono::seconds>(*end - GameUtility::Now()).count() : 0;
    // 5025 seconds give h = 1, m = 83 % 60 = 23 and s = 45, shown as "01:23:45".
    const long long h = left / 3600, m = left / 60 % 60, s = left % 60;
    _reaminTimeCount->text = TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
    // Division truncates towards zero, so a time already past gives parts that are zero or
    // negative and also counts as over. A missing or unreadable end gives 0 and unlocks the button
    // at once.
    if (h <= 0 && m <= 0 && s <= 0) {
        SetShown(_luckDrawBtnContentWatchImg, false);
        SetGroupShown(_reaminTimeCount, false);
        SetShown(_luckDrawBtnContentTxt, true);
        _luckDrawStartBtn->interactable = true;
    }
}

void LuckDraw::OnClickLuckDrawBtn() {
    // IsSpinning turns false as soon as the highlight lands, while the slot is still blinking, so
    // the window is asked as well. Without a window the spin state alone decides.
    if (IsSpinning() || (Plane() && !Plane()->IsCanChangedOrClosedLuckDrawPlane())) return;
    ArchiveData& profile = Profile();
    if (IsCanFreeLuckDrawToday()) {
        // Opened before the first setter, so that the writes below fall inside the group and
        // Commit answers for them together.
        engine::SettingsStore::Group group(engine::SettingsStore::Current());
        // The day's free spin comes before any other test of the day, so it also renews the
        // day's videos: otherwise yesterday's used-up count would stand for today.
        if (profile.GetLastWatchMovieLuckDrawDay() != TodayDayOfMonth())
            profile.SetLastWatchMovieTimes(kVideoSpinsPerDay);
        profile.SetHasTicketsSpin();
        profile.SetLastFreeLuckDrawDay(TodayDayOfMonth());
        profile.SetLastWatchMovieDrawDay(TodayDayOfMonth());
        // A spin on the 5th at 14:30 stores the 6th at 14:30, which StoredSpinsEnd reads back for
        // the countdown and the renewal test.
        profile.SetLocalArchiveData(kWatchMovieDayTimeKey,
                                    GameUtility::FormatDateTime(GameUtility::Now() + std::chrono::days(1)));
        // A failed write stays in memory and is written again later: the spin is the player's.
        if (!group.Commit()) engine::Log::Error("lucky draw: the free spin's day could not be stored yet");
        SetShown(_turtoTipObj, false);
        StartLuckDraw();
    } else if (isHaveTickets()) {
        profile.UseTickets(1);
        StartLuckDraw();
    } else if (IsCanWatchMovieToday()) {
        AdServiceManager* ads = AdServiceManager::instance;
        if (!ads || !ads->_rewardedVideoLoaded) {
            GameUtility::CreateDoMoveTips(engine::Localization::Instance().Text(kNoMoreSpinsKey),
                                          kToastSeconds);
            return;
        }
        // The answer to the video can come after the wheel is gone, so the callback holds a Ref
        // and asks it again instead of keeping the bare pointer.
        engine::Ref<LuckDraw> self(this);
        ads->ShowRewardVedio([self](bool rewarded) {
            if (!rewarded) return;
            // A rewarded video is counted even if the wheel is no longer shown; the spin itself
            // needs a wheel active in the scene.
            Profile().SetLastWatchMovieTimes(Profile().GetLastWatchMovieTimes() - 1);
            if (LuckDraw* wheel = self.Get(); wheel && wheel->gameObject().activeInHierarchy()) {
                wheel->StartLuckDraw();
                wheel->UpdateFreeLuckDrawBtnState();
            }
        });
        // Nothing has been charged yet, so the refresh at the end is skipped; the callback does
        // its own once the video is rewarded.
        return;
    } else {
        return;
    }
    UpdateFreeLuckDrawBtnState();
}

void LuckDraw::StartLuckDraw() {
    TaskManager::Count(TaskType::LuckDrawCount);
    if (LuckDrawPlane* plane = Plane()) plane->IsCanChangedOrClosedLuckDrawPlane(false);
    WeaponManager* weapons = WeaponManager::Instance;
    // While the weapon at position 6 exists and is not owned, the spin is steered to slot 3,
    // provided the ring has at least four slots. Once the weapon is owned, the weighted draw
    // decides.
    const bool firstSpins = weapons && static_cast<int>(weapons->weapons.size()) > kFirstSpinWeaponPosition &&
                            !weapons->weapons[kFirstSpinWeaponPosition].owned &&
                            static_cast<int>(_luckDrawItemList.size()) > kFirstSpinSlot;
    _chooseLuckDrawItemIndex = firstSpins ? kFirstSpinSlot : GetLuckDrawItemIndex();
    _currentluckDrawItem = _luckDrawItemList[static_cast<size_t>(_chooseLuckDrawItemIndex)];
    // The spin starts from the idle pace, and the fraction in _middleSelectedIndex is kept, so the
    // highlight speeds up without a jump.
    _middleRotateSpeed = _normalRoteSpeed;
    _isAddRotateSpeed = true;
    _isReduceRotateSpeed = _isNormalRotateSpeed = _isMaxRotateSpeed = _isMinRotateSpeed = false;
    if (AudioManager* audio = AudioManager::instance) audio->JustMuteGamingMusic(true);
}

// Walks the running sum of weights until it exceeds r. With weights 10, 0 and 30, r = 9 gives slot
// 0 (10 > 9), and r = 10 passes slots 0 and 1, both at 10, to reach slot 2 (40 > 10). The strict
// comparison keeps a slot of weight 0 from winning. Both loops must skip the same slots, or the
// total would not fit the sum.
int LuckDraw::GetLuckDrawItemIndex() {
    _totalLuckDrawWeight = 0;
    for (const LuckDrawItem* item : _luckDrawItemList)
        if (!item->IsOutOfDraw()) _totalLuckDrawWeight += item->drawWeight;
    int middleWeight = 0;
    if (_totalLuckDrawWeight > 0) {
        const int r = engine::Random::Range(0, _totalLuckDrawWeight);
        for (const LuckDrawItem* item : _luckDrawItemList) {
            if (item->IsOutOfDraw()) continue;
            middleWeight += item->drawWeight;
            if (middleWeight > r) return item->itemIndex;
        }
    }
    engine::Log::Error("choose Index = -1 : middleWeight {}", middleWeight);
    // Reached, for instance, when all remaining weights are 0; slot 0 keeps the caller's list
    // access valid.
    return 0;
}

void LuckDraw::SetNormalRotate() {
    _isAddRotateSpeed = _isReduceRotateSpeed = _isMaxRotateSpeed = _isMinRotateSpeed = false;
    _isNormalRotateSpeed = true;
    _middleSelectedIndex = 0;
    if (AudioManager* audio = AudioManager::instance) audio->JustMuteGamingMusic(false);
}

void LuckDraw::Step(bool withSound) {
    if (_lastSelecteditem) _lastSelecteditem->ShowFrame(false);
    // Wraps round the ring: with 8 slots, 7 is followed by 0.
    _currentSelectedIndex = (_currentSelectedIndex + 1) % static_cast<int>(_luckDrawItemList.size());
    LuckDrawItem* item = _luckDrawItemList[static_cast<size_t>(_currentSelectedIndex)];
    item->ShowFrame(true);
    _lastSelecteditem = item;
    if (withSound)
        if (LuckDrawPlane* plane = Plane()) plane->PlayLuckDrawAudioSources(false);
}

// _middleSelectedIndex gathers speed × frame time as a fraction of a slot, and passing 1 moves the
// highlight. At speed 2 and frames of 0.25 s it reads 0.5, 1.0, 1.5, so the third frame steps. The
// remainder is dropped, which limits the wheel to one step a frame, however long the frame.
void LuckDraw::Update() {
    const float dt = engine::Time::deltaTime();
    if (_isAddRotateSpeed) {
        _middleSelectedIndex += _middleRotateSpeed * dt;
        if (_middleRotateSpeed < _maxRotateSpeed) _middleRotateSpeed += _addRotateSpeed * dt;
        // Reaching the top speed starts the slowdown in the next frame; no time is spent at an
        // even maximum. With the default speeds, going from 1 to 5 takes about 4 s.
        if (_middleRotateSpeed >= _maxRotateSpeed) {
            _isMaxRotateSpeed = true;
            _isAddRotateSpeed = false;
            _isReduceRotateSpeed = true;
        }
        if (_middleSelectedIndex > 1) {
            Step(true);
            _middleSelectedIndex = 0;
        }
    } else if (_isReduceRotateSpeed) {
        _middleSelectedIndex += _middleRotateSpeed * dt;
        // The speed is not clamped: from 1.01, a frame of 0.02 s leaves 0.99, and the following
        // frame raises the minimum flag. From then on the speed stays put.
        if (_middleRotateSpeed > _minRotateSpeed)
            _middleRotateSpeed -= _reduceRotateSpeed * dt;
        else
            _isMinRotateSpeed = true;
        if (_middleSelectedIndex > 1) {
            _middleSelectedIndex = 0;
            Step(false);
            // Both conditions are needed: passing the drawn slot while still fast does not stop
            // the wheel. At minimum speed the highlight may go on for up to a full lap before it
            // lands.
            if (_isMinRotateSpeed && _currentSelectedIndex == _chooseLuckDrawItemIndex) {
                // With the normal flag cleared too, Update does nothing and the highlight stays on
                // the prize until SetNormalRotate.
                _isAddRotateSpeed = _isReduceRotateSpeed = _isMaxRotateSpeed = _isMinRotateSpeed = false;
                _isNormalRotateSpeed = false;
                _currentluckDrawItem->ShowResult(Plane());
            } else if (LuckDrawPlane* plane = Plane()) {
                // Step was called without sound because the landing is known only after it; the
                // tick is played here for the other steps.
                plane->PlayLuckDrawAudioSources(false);
            }
        }
    } else if (_isNormalRotateSpeed) {
        _middleSelectedIndex += _normalRoteSpeed * dt;
        if (_middleSelectedIndex > 1) {
            Step(false);
            _middleSelectedIndex = 0;
        }
    }
}
