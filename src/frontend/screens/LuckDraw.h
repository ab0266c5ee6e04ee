#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class LuckDrawItem;
class LuckDrawPlane;

// The prize wheel of the lucky draw: a ring of LuckDrawItem slots under "ItemParent" that a
// highlight runs round. Idle, it steps one slot a second without sound. A spin speeds up from
// 1 to 5 slots a second (+1 per second), slows down again (-1 per second) and then crawls at the
// minimum speed until the highlight lands on the drawn slot, ticking at every step; the slot then
// blinks and its prize is paid (LuckDrawItem, LuckDrawPlane).
//
// A spin costs, first match wins: the day's free spin, one ticket, or one of three rewarded
// videos a day; with none left the button counts down to 24 hours after the free spin. The day
// tests compare days of the month, as stored profiles expect. One mend: a free spin taken
// 24 hours or more ago renews even on the same day of the month (a month later), where the plain
// comparison would leave a button that shows "free" but spins nothing. And the free spin of a
// new day renews the day's three videos (the plain rule renews them only when no free spin
// recorded the day first, so a daily player would never see them again).
//
// Content: the children "ItemParent" (the slots), "Button_LuckDraw" with "Text_Content" and
// "Image_Watch", "Text_Tickets", "Text_WatchMovie", "Text_RemainTime" (each inside a group of its
// own, its parent, shown and hidden whole); `_turtoTipObj` (object path, optional). Slot indices
// must be 0..N-1 with none twice.
class LuckDraw : public engine::Component {
public:
    enum class LuckyDrawType { Common = 0 };

    static constexpr const char* kWatchMovieDayTimeKey = "WatchMovieDayTime";
    static constexpr int kVideoSpinsPerDay = 3;
    // The catalogue position of the weapon the first spins pay.
    static constexpr int kFirstSpinWeaponPosition = 6;
    static constexpr int kFirstSpinSlot = 3;
    static constexpr int kGunSlotWithoutWeaponMoney = 30000;

    LuckyDrawType luckyDrawType = LuckyDrawType::Common;
    engine::GameObject* _itemParent = nullptr;
    engine::Button* _luckDrawStartBtn = nullptr;
    engine::GameObject* _luckDrawBtnContentTxt = nullptr;
    engine::GameObject* _luckDrawBtnContentWatchImg = nullptr;
    engine::Text* _watchMovieCount = nullptr;
    engine::Text* _reaminTimeCount = nullptr;
    engine::Text* _ticketsCount = nullptr;
    engine::GameObject* _turtoTipObj = nullptr;
    std::vector<LuckDrawItem*> _luckDrawItemList;
    int _totalLuckDrawWeight = 0;
    int _chooseLuckDrawItemIndex = -1;
    int _currentSelectedIndex = 0;
    LuckDrawItem* _currentluckDrawItem = nullptr;
    LuckDrawItem* _lastSelecteditem = nullptr;

    float _maxRotateSpeed = 5.0f;
    float _minRotateSpeed = 1.0f;
    float _normalRoteSpeed = 1.0f;
    float _addRotateSpeed = 1.0f;
    float _reduceRotateSpeed = 1.0f;
    float _middleRotateSpeed = 0;
    float _middleSelectedIndex = 0;
    bool _isAddRotateSpeed = false;
    bool _isReduceRotateSpeed = false;
    bool _isNormalRotateSpeed = true;
    bool _isMaxRotateSpeed = false;
    bool _isMinRotateSpeed = false;

    // Fields: _turtoTipObj (object path) and the five speeds.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void UpdateFreeLuckDrawBtnState();
    void OnClickLuckDrawBtn();
    void StartLuckDraw();
    // The weighted draw over the slots still in the draw; slot 0 (logged) when none is found.
    int GetLuckDrawItemIndex();
    // Back to idle stepping after the prize's notice closed; the music plays again.
    void SetNormalRotate();
    bool IsSpinning() const { return _isAddRotateSpeed || _isReduceRotateSpeed || _isMinRotateSpeed; }

    static bool IsCanFreeLuckDrawToday();
    static bool isHaveTickets();
    static bool IsCanWatchMovieToday();

private:
    LuckDrawPlane* Plane() const;
    void Step(bool withSound);
    void ShowRemainingTime();
    engine::Routine CountDown();
    void SetGroupShown(engine::Text* text, bool shown);

    engine::RoutineId countDown_;
};
