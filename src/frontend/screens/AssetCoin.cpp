/*
 * Mirrors the stored money and ticket balances into two texts. Events drive it: a money change
 * starts a coroutine that steps the number frame by frame, while a ticket change rewrites its text
 * at once. The balances are read from ArchiveData, so the stored value must already be the new one
 * when an event arrives.
 */
#include "frontend/screens/AssetCoin.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "frontend/services/GameUtility.h"
#include "profile/ArchiveData.h"

REGISTER_COMPONENT(AssetCoin);

namespace {

EventManager& Events() {
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

}  // namespace

void AssetCoin::Configure(engine::ConfigReader& r) {
    r.Field("addPerTime", addPerTime);
    // StepFor divides by this value, so zero must not get through.
    if (addPerTime < 1) r.Fail("addPerTime", "a count takes at least 1 frame");
}

void AssetCoin::Awake() {
    _coinNumTxt = GameUtility::FindDeepChild<engine::Text>(&transform(), kCoinNumName);
    if (!_coinNumTxt)
        throw engine::ContentError("money counter '" + gameObject().name + "' has no Text named '" +
                                   kCoinNumName + "'");
    _ticketsTxt = GameUtility::FindDeepChild<engine::Text>(&transform(), kTicketsName);
}

void AssetCoin::OnEnable() {
    // The flag keeps a repeated enable from registering the same handlers twice, and lets
    // OnDisable remove only what was added.
    if (!listening_) {
        Events().AddEventListener(EventStringEnum::OnMoneyNumChanged, this, &AssetCoin::OnMoneyNumChanged);
        Events().AddEventListener(EventStringEnum::OnTicketsNumChanged, this,
                                  &AssetCoin::OnTicketsNumChanged);
        listening_ = true;
    }
    currentDisplay = ArchiveData::GetInstance().GetPlayerMoney();
    addTo = currentDisplay;
    ShowMoney(currentDisplay);
    ShowTickets();
}

void AssetCoin::OnDisable() {
    if (!listening_) return;
    Events().RemoveEventListener(EventStringEnum::OnMoneyNumChanged, this, &AssetCoin::OnMoneyNumChanged);
    Events().RemoveEventListener(EventStringEnum::OnTicketsNumChanged, this, &AssetCoin::OnTicketsNumChanged);
    listening_ = false;
}

// Dividing as float keeps the fraction for ceil; integer division would drop it first. Over 50
// frames, 1000 to 1075 gives 1.5 and a step of 2, while 1075 to 1000 gives -1.5 and a step of -1.
// The rise therefore takes 38 frames and the fall 75.
int AssetCoin::StepFor(int from, int to, int frames) {
    return static_cast<int>(std::ceil(static_cast<float>(to - from) / static_cast<float>(frames)));
}

void AssetCoin::OnMoneyNumChanged(int from) {
    addTo = ArchiveData::GetInstance().GetPlayerMoney();
    currentDisplay = from;
    ShowMoney(currentDisplay);
    StartRoutine(Count(from, addTo));
}

// Waits a frame before each step, so the starting balance is visible first. The position is a
// local, so overlapping counts do not move each other's, though they write the same text. When
// less than one step remains it jumps to the target: from 1074 with a step of 2 it lands on 1075.
// Equal balances end it without a step.
engine::Routine AssetCoin::Count(int from, int to) {
    const int step = StepFor(from, to, addPerTime);
    int shown = from;
    while (shown != to) {
        co_await engine::NextFrame();
        // A fall smaller than addPerTime rounds to a step of 0: it lands at once.
        shown = step == 0 || std::abs(to - shown) < std::abs(step) ? to : shown + step;
        currentDisplay = shown;
        ShowMoney(shown);
    }
}

void AssetCoin::OnTicketsNumChanged() {
    ShowTickets();
}

void AssetCoin::ShowMoney(int value) {
    if (_coinNumTxt) _coinNumTxt->text = std::to_string(value);
}

void AssetCoin::ShowTickets() {
    if (_ticketsTxt) _ticketsTxt->text = std::to_string(ArchiveData::GetInstance().GetPlayerTickets());
}
