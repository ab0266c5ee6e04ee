#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// Our stand-in for the platform's rate-this-app dialog. The dialog asks for one to five stars;
// four or five stars send the player to the store page, fewer to a feedback mail, and the player
// may also close it without rating. The game hears the answer once, through the callback given
// to Show.
//
// While a world runs, an open dialog is also on screen (a canvas in the persistent scene above
// every other, whose buttons answer it). A headless run has nobody to press them: a test or a
// simulation decides the answer beforehand with AnswerNextWith, or answers the open dialog with
// Rate / Close.
class RatePrompt {
public:
    enum class Choice { Closed, OpenedStore, SentMail };
    struct Answer {
        Choice choice = Choice::Closed;
        // 1..5 for a rating, 0 when closed.
        int stars = 0;
        bool operator==(const Answer&) const = default;
    };
    using Callback = std::function<void(const Answer&)>;
    static constexpr int kStoreStars = 4;
    static constexpr int kSortingOrder = 29000;

    // One dialog that was opened.
    struct Record {
        std::string appName;
        double realTime = 0;
        // Empty while the dialog is still open.
        std::optional<Answer> answer;
    };

    // The process-wide prompt the game talks to; Instances::ResetAll replaces it with a new one.
    static RatePrompt& Instance();

    RatePrompt() = default;
    ~RatePrompt();
    RatePrompt(const RatePrompt&) = delete;
    RatePrompt& operator=(const RatePrompt&) = delete;

    // Opens the dialog. Refused (false, nothing recorded) while one is open. With an answer set
    // by AnswerNextWith the dialog is answered at once, so `onAnswer` runs before Show returns.
    bool Show(const std::string& appName, Callback onAnswer);
    bool IsShowing() const { return showing_; }

    // The player's actions on the open dialog; false when none is open (or stars outside 1..5).
    bool Rate(int stars);
    bool Close();

    // Test hook: how the player answers the next dialog, the moment it opens.
    void AnswerNextWith(std::optional<Answer> answer) { next_ = answer; }
    static Answer AnswerForStars(int stars);

    const std::vector<Record>& History() const { return history_; }
    int TimesShown() const { return static_cast<int>(history_.size()); }
    // The on-screen dialog; null when none is open or no world runs.
    GameObject* View() const;
    // Closes any dialog without an answer and forgets the history and the test hook.
    void Reset();

private:
    void Finish(const Answer& answer);
    void DestroyView();

    bool showing_ = false;
    Callback callback_;
    std::optional<Answer> next_;
    std::vector<Record> history_;
    Ref<GameObject> view_;
};

}  // namespace engine
