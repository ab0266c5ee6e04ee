#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

// The money and ticket counters of a menu screen: the texts "Text_Num" (money, required) and
// "Ticket_Num" (tickets, optional) among its descendants.
//
// While enabled it hears "ON_MONEYNUM_CHANGED" and "ON_TICKETS_CHANGED". Enabling shows both
// balances as stored. A money change counts: the text shows the balance before the change (the
// event's argument) and then, one step a frame, moves to the balance now by
// ceil((now - before) / addPerTime), the last step landing exactly on it; so 1000 to 3500 takes
// 50 frames of 50 (a fall of less than addPerTime, whose step rounds to 0, lands in one
// frame). A count keeps its own target: a second change while one runs starts another
// alongside it, and the text ends on the target of the count that finishes last. Counts stop
// when the counter is disabled.
class AssetCoin : public engine::Component {
public:
    static constexpr const char* kCoinNumName = "Text_Num";
    static constexpr const char* kTicketsName = "Ticket_Num";

    engine::Text* _coinNumTxt = nullptr;
    engine::Text* _ticketsTxt = nullptr;
    int addTo = 0;
    int currentDisplay = 0;
    int addPerTime = 50;

    // Fields: addPerTime (frames a count takes, at least 1).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnMoneyNumChanged(int from);
    void OnTicketsNumChanged();

    // The step of a count from `from` to `to` over `frames` frames (rounded up, so a count down
    // moves by the step rounded toward zero).
    static int StepFor(int from, int to, int frames);

private:
    engine::Routine Count(int from, int to);
    void ShowMoney(int value);
    void ShowTickets();

    bool listening_ = false;
};
