#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
class TouchDriver;

// What a results panel showed, read off its texts (money per line, as shown).
struct PanelReading {
    bool win = false;
    int kills = 0;
    int headShots = 0;
    int killCash = 0;
    int headShotCash = 0;
    // Deathmatch: the win bonus; mission: the level reward (its "win" line).
    int winCash = 0;
    int topCash = 0;
    // The counted-up total after any doubling.
    int total = 0;
    int tickets = 0;
    bool doubled = false;
    struct Card {
        // "money", "grenades", "medkits", "weapon" or "none".
        std::string prize;
        int amount = 0;
    };
    std::vector<Card> cards;
    // Texts that were missing or did not read as numbers.
    std::vector<std::string> problems;
};

// Works the results panel of a finished match as a player would, through taps only: waits for
// the count-up, doubles the reward by video when offered (and it wants to), turns to the card
// page after a won deathmatch and flips every card it may flip (a card that wants a video gets
// one), then presses the end button, which leaves for the menu scene.
//
// Object names are those of the results templates: "ResultPanel" with "Text_Reward",
// "Text_KillNum", "Text_KillAddCash", "Text_HeadShotsNum", "Text_HeadShotsAddCash",
// "Text_WinAddCash", "Text_GotFirstAddCash", "WinTitle", "Button_Double", "Button_Next",
// "Button_End", "Button_Retry"; "Tickets/Text_TicketsAddNum"; "CardsPanel" with "Card_0".."Card_5" (each with
// a "Back" button) and its own "Button_End". A rate-this-app dialog ("RatePrompt") that opens over the page
// is closed with its "Button_Close".
class ResultsPilot {
public:
    // Seconds to wait for the count-up before reading the total as it stands: the page's 5 s and
    // its 50 frames, at the longest frame the game clock lets pass, twice over.
    static constexpr double kCountUpPatience = 45;

    ResultsPilot(TouchDriver& touch, std::uint32_t seed, bool mission, float doubleChance = 0.8f);

    // Once a frame after the end sequence. `panel` is the active results panel (rt_Finish).
    void Act(engine::GameObject& panel);
    // The end button was pressed.
    bool done() const { return state_ == State::Done; }
    const PanelReading& reading() const { return reading_; }
    int videosWatched() const { return videos_; }
    // After a lost mission, press retry (the match scene again) instead of the end button.
    void SetRetryOnLoss(bool retry) { retryOnLoss_ = retry; }
    // The button it pressed to leave was retry.
    bool retried() const { return retried_ && done(); }
    // Rate-this-app dialogs it closed.
    int promptsClosed() const { return promptsClosed_; }

    // Where it stands, for messages: "count-up", "doubling", "cards", "flipping", "end", "done".
    const char* stateName() const;
    // "x12" -> 12, "+300" -> 300; empty for anything else.
    static std::optional<int> ReadNumber(const std::string& text);

private:
    enum class State { CountUp, Doubling, Cards, Flipping, End, Done };

    engine::GameObject* Find(const std::string& name) const;
    std::optional<int> TextNumber(const std::string& name) const;
    int LinesSum() const;
    void ReadLines();
    void ReadCards();
    bool Visible(const std::string& name) const;

    TouchDriver& touch_;
    std::mt19937 rng_;
    bool mission_;
    bool retryOnLoss_ = false;
    bool retried_ = false;
    float doubleChance_;
    engine::Ref<engine::GameObject> panel_;
    State state_ = State::CountUp;
    PanelReading reading_;
    // Unscaled game seconds (Time::unscaledGameDeltaTime) in the current step, and left of the
    // current wait.
    double elapsed_ = 0;
    double wait_ = 0;
    double nextCoveredNote_ = 0;
    int card_ = 0;
    int videos_ = 0;
    int promptsClosed_ = 0;
    int lastTotal_ = -1;
    // The doubling is over (or was not asked for): the total read is final.
    bool doublingSettled_ = false;
    int stableFrames_ = 0;
    std::vector<int> flipped_;
};
