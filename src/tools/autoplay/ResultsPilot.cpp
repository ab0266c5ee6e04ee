/*
 * Steps through a results panel as a state machine, at most one state per call of Act. Act first
 * gives way to a playing video, to taps still in flight, to the rating dialog and to a pending
 * wait, and only then runs the current state. The states go from the count-up through doubling to
 * the end button, with the card states in between for a deathmatch that shows a next button. What
 * the page shows gathers in reading_, and what could not be read is noted in its problems. Most
 * steps advance only when a tap is accepted, so a refused tap is tried again later.
 */
#include "tools/autoplay/ResultsPilot.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "frontend/services/GameUtility.h"
#include "match/CardPrize.h"
#include "tools/autoplay/Autopilot.h"
#include "tools/autoplay/TouchDriver.h"

namespace {

constexpr int kCards = 6;
// Seconds a card's flip takes with room to spare (two half-turns of 0.3 s).
constexpr double kFlipSeconds = 0.75;
// Seconds the doubled total may take to show after the video (its 50 frames of count-up, and
// the video's own loading).
constexpr double kDoublePatience = 45;
// Seconds the card page may take to open, and between two notes that the end button is covered.
constexpr double kCardPagePatience = 10;
constexpr double kCoveredNoteSeconds = 5;
constexpr const char* kRatePrompt = "RatePrompt";

}  // namespace

// The seed drives the one random choice made here, whether to double, so a run can be repeated
// with the same seed.
ResultsPilot::ResultsPilot(TouchDriver& touch, std::uint32_t seed, bool mission, float doubleChance)
    : touch_(touch), rng_(seed), mission_(mission), doubleChance_(doubleChance) {}

std::optional<int> ResultsPilot::ReadNumber(const std::string& text) {
    // The sign is required and skipped by hand, as from_chars does not take a leading plus.
    if (text.size() < 2 || (text[0] != 'x' && text[0] != '+')) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data() + 1, end, value);
    // The whole rest must be digits that fit an int: "+12a" stops at the letter and gives nothing,
    // as does a number too large.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

const char* ResultsPilot::stateName() const {
    switch (state_) {
        case State::CountUp:
            return "count-up";
        case State::Doubling:
            return "doubling";
        case State::Cards:
            return "cards";
        case State::Flipping:
            return "flipping";
        case State::End:
            return "end";
        case State::Done:
            return "done";
    }
    return "?";
}

engine::GameObject* ResultsPilot::Find(const std::string& name) const {
    // The panel may have been destroyed since the last Act; every lookup then finds nothing
    // instead of touching it.
    engine::GameObject* panel = panel_.Get();
    return panel ? GameUtility::FindDeepChild<engine::GameObject>(&panel->transform(), name) : nullptr;
}

bool ResultsPilot::Visible(const std::string& name) const {
    engine::GameObject* g = Find(name);
    return g && g->activeInHierarchy();
}

std::optional<int> ResultsPilot::TextNumber(const std::string& name) const {
    engine::GameObject* g = Find(name);
    auto* text = g ? g->GetComponent<engine::Text>() : nullptr;
    return text ? ReadNumber(text->text) : std::nullopt;
}

// The figure the count-up has to reach. Lines of 120, 40 and 300 with 100 for coming first give
// 560 in a deathmatch; a mission leaves the last one out and gives 460. A line that cannot be read
// counts as 0 here and is reported later by ReadLines.
int ResultsPilot::LinesSum() const {
    int sum = TextNumber("Text_KillAddCash").value_or(0) + TextNumber("Text_HeadShotsAddCash").value_or(0) +
              TextNumber("Text_WinAddCash").value_or(0);
    if (!mission_) sum += TextNumber("Text_GotFirstAddCash").value_or(0);
    return sum;
}

void ResultsPilot::ReadLines() {
    // A text that cannot be read leaves the field at its default of 0, so the note in problems is
    // what tells it from a real zero.
    auto need = [&](const std::string& name, int& into) {
        if (auto v = TextNumber(name))
            into = *v;
        else
            reading_.problems.push_back(name + " is missing or not a number");
    };
    reading_.win = Visible("WinTitle");
    need("Text_KillNum", reading_.kills);
    need("Text_HeadShotsNum", reading_.headShots);
    need("Text_KillAddCash", reading_.killCash);
    need("Text_HeadShotsAddCash", reading_.headShotCash);
    need("Text_WinAddCash", reading_.winCash);
    if (!mission_) need("Text_GotFirstAddCash", reading_.topCash);
    need("Text_Reward", reading_.total);
    // Looked for only while the tickets are shown, so a mission without them is not reported as a
    // problem.
    if (mission_ && Visible("Tickets")) need("Text_TicketsAddNum", reading_.tickets);
}

void ResultsPilot::ReadCards() {
    // What each turned card shows: its prize and amount.
    for (int index = 0; index < kCards; ++index) {
        engine::GameObject* card = Find("Card_" + std::to_string(index));
        auto* prize = card ? card->GetComponent<CardPrize>() : nullptr;
        // Cards still face down are left out, so the list may be shorter than six and its
        // positions are not card numbers.
        if (!prize || !prize->isClick) continue;
        PanelReading::Card c;
        switch (prize->rewardId) {
            case CardPrize::kMoney:
                c = {"money", prize->prize};
                break;
            case CardPrize::kGrenades:
                c = {"grenades", prize->prize};
                break;
            case CardPrize::kMedKits:
                c = {"medkits", prize->prize};
                break;
            case CardPrize::kWeapon:
                // A weapon counts as one piece, whatever number the card carries.
                c = {"weapon", 1};
                break;
            default:
                c = {"none", 0};
                break;
        }
        reading_.cards.push_back(c);
    }
}

void ResultsPilot::Act(engine::GameObject& panel) {
    panel_ = &panel;
    // A video playing over the page (one started just before the end) is watched first.
    if (Autopilot::HandleVideo(touch_, videos_)) return;
    // Waits are in unscaled game seconds, so they hold through slow motion and, in a window, on a
    // machine too slow for the frame rate (a long frame lets no more game time pass than the cap).
    const double dt = engine::Time::unscaledGameDeltaTime();
    // Runs on while a tap is in flight or the dialog is up, but not while a video is being
    // handled, as that returns earlier.
    elapsed_ += dt;
    // The page is not judged until the last tap has played out; otherwise a state could act on a
    // button already being pressed.
    if (touch_.tapsInFlight() > 0) return;
    // The rate-this-app dialog comes over everything now and then: not now, thanks.
    if (engine::GameObject* prompt = engine::GameObject::Find(kRatePrompt);
        prompt && prompt->activeInHierarchy()) {
        // Counted only when the tap is accepted. The states stay on hold as long as the dialog is
        // up, whether or not it could be closed.
        if (auto* close =
                GameUtility::FindDeepChild<engine::GameObject>(&prompt->transform(), "Button_Close"))
            if (touch_.Tap(close)) ++promptsClosed_;
        return;
    }
    // Set after a card tap, so the next card is left alone until the flip has had its time.
    if (wait_ > 0) {
        wait_ -= dt;
        return;
    }
    switch (state_) {
        case State::CountUp: {
            // The total counts up to the sum of the lines; read it once it stands there.
            const int total = TextNumber("Text_Reward").value_or(-1);
            // Readings of 540, 560, 560, 560, 560 give 0, 0, 1, 2, 3, so a sum of 560 is accepted
            // at its fourth showing. This keeps a total that merely passes through the right value
            // from being taken as final.
            stableFrames_ = total == lastTotal_ ? stableFrames_ + 1 : 0;
            lastTotal_ = total;
            if ((total == LinesSum() && stableFrames_ > 2) || elapsed_ > kCountUpPatience) {
                if (elapsed_ > kCountUpPatience) {
                    reading_.problems.push_back("the total never reached the lines' sum");
                    engine::Log::Debug("results: the total stands at {} of {} after {:.1f} s (time scale {})",
                                       total, LinesSum(), elapsed_, engine::Time::timeScale());
                }
                ReadLines();
                state_ = State::Doubling;
                // The random number is drawn only when the button shows. With a chance of 0.8, a
                // draw of 0.5 goes for the video and 0.9 does not.
                if (Visible("Button_Double") &&
                    std::uniform_real_distribution<float>(0, 1)(rng_) < doubleChance_) {
                    if (touch_.Tap(Find("Button_Double"))) {
                        // Restarts the clock, so the patience for the doubled total is counted
                        // from the tap.
                        elapsed_ = 0;
                        return;
                    }
                }
                // No doubling was started, so the patience is marked as used up and the next state
                // settles at once instead of waiting 45 seconds.
                elapsed_ = kDoublePatience;
            }
            return;
        }
        case State::Doubling: {
            if (!doublingSettled_) {
                const int total = TextNumber("Text_Reward").value_or(-1);
                // A total of 560 must become 1120. Zero is shut out because twice zero is zero and
                // would pass as doubled at once.
                if (total == reading_.total * 2 && reading_.total > 0) {
                    reading_.doubled = true;
                    reading_.total = total;
                } else if (elapsed_ < kDoublePatience && !(reading_.total == 0 && videos_ > 0)) {
                    return;
                }
                // Settled once only, since the next button may need several tries. Checked again,
                // a total already raised to 1120 would be expected to reach 2240.
                doublingSettled_ = true;
            }
            // A mission skips the cards here, as its next button is a way out and is pressed in
            // the End state. A deathmatch without the button goes straight to the end.
            if (!mission_ && Visible("Button_Next")) {
                // Covered for now (a toast, a closing video): tapped again next frame.
                if (touch_.Tap(Find("Button_Next"))) {
                    state_ = State::Cards;
                    // The patience for the card page starts at the accepted tap.
                    elapsed_ = 0;
                }
            } else {
                state_ = State::End;
            }
            return;
        }
        case State::Cards:
            if (Visible("CardsPanel")) {
                state_ = State::Flipping;
                card_ = 0;
            } else if (elapsed_ > kCardPagePatience) {
                // The page is given up but not the run: the end button is still tried, and the
                // note explains the missing cards.
                reading_.problems.push_back("the next button did not open the card page");
                state_ = State::End;
            }
            return;
        case State::Flipping: {
            // Two passes: a card that wanted a video opens on the second tap.
            if (card_ >= 2 * kCards) {
                state_ = State::End;
                return;
            }
            const int index = card_ % kCards;
            // Moves on before the tap is tried, so a card that refuses is left for the second pass
            // and cannot hold up the others.
            ++card_;
            engine::GameObject* card = Find("Card_" + std::to_string(index));
            engine::GameObject* back =
                card ? GameUtility::FindDeepChild<engine::GameObject>(&card->transform(), "Back") : nullptr;
            // A card whose back is gone has been turned already and is passed over, without any
            // wait.
            if (back && back->activeInHierarchy() && touch_.Tap(back)) {
                if (std::find(flipped_.begin(), flipped_.end(), index) == flipped_.end())
                    flipped_.push_back(index);
                wait_ = kFlipSeconds;
            }
            return;
        }
        case State::End: {
            ReadCards();
            engine::GameObject* end = nullptr;
            // The order decides where the run goes: a mission's next button wins over retry, and
            // the end buttons are used only when neither applies.
            if (mission_ && Visible("Button_Next")) end = Find("Button_Next");
            if (!end && mission_ && retryOnLoss_ && Visible("Button_Retry")) {
                end = Find("Button_Retry");
                // Set when the button is chosen, before the tap is accepted, which is why
                // retried() also asks for done().
                retried_ = end != nullptr;
            }
            // The card page has its own Button_End, so the search starts inside it; a search from
            // the whole panel could return the other button of that name.
            if (!end && Visible("CardsPanel"))
                if (engine::GameObject* cards = Find("CardsPanel"))
                    end = GameUtility::FindDeepChild<engine::GameObject>(&cards->transform(), "Button_End");
            if (!end) end = Find("Button_End");
            // Done is reached only through an accepted tap. Until then each call looks for the
            // button anew, as the page may have changed.
            if (end && touch_.Tap(end))
                state_ = State::Done;
            else if (end && elapsed_ >= nextCoveredNote_) {
                // Keeps the log short while the tap is retried every frame: a note at 12 seconds
                // allows the next one at 17.
                nextCoveredNote_ = elapsed_ + kCoveredNoteSeconds;
                // Asks what a press at the button's centre would hit: a rect at x 100 and 40 wide
                // is probed at 120. The answer is only logged and does not change the next try.
                const std::optional<engine::UiRect> r = TouchDriver::ScreenRect(end);
                engine::GameObject* top = r && engine::UiEventSystem::Current()
                                              ? engine::UiEventSystem::Current()->Raycast(
                                                    {r->x + r->width / 2, r->y + r->height / 2})
                                              : nullptr;
                engine::Log::Debug("results: the end button '{}' cannot be pressed: {} lies over it",
                                   end->name, top ? top->name : std::string(r ? "nothing" : "no rect"));
            }
            return;
        }
        case State::Done:
            return;
    }
}
