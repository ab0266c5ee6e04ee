/*
 * Asks the player for a star rating and passes the answer to the game's callback. Show records the
 * dialog and then either answers it at once from the preset answer or, when a world runs, builds a
 * view whose buttons call Rate and Close. Those paths meet in Finish, which closes the dialog,
 * completes the record and runs the callback. One dialog is open at a time, so the last history
 * record is the one being answered.
 */
#include "engine/sdk/RatePrompt.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/LazyInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Both anchors are the same point, so `size` is the rectangle's real size and `position` the
// offset of its centre from that point of the parent.
GameObject* MakeRect(Scene& scene, const char* name, GameObject* parent, Vector2 anchor, Vector2 position,
                     Vector2 size) {
    GameObject* g = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return g;
}

// The label stretches over its parent. It takes no raycasts, so a touch on the words reaches the
// button beneath them.
Text* AddLabel(Scene& scene, GameObject* parent, const std::string& text, int fontSize) {
    GameObject* g = scene.CreateGameObject("Text", &parent->transform());
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* label = g->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = UiTextAlign::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

// The dialog: a dimmed screen (it takes every touch), a panel with the question, five star
// buttons and "Not now".
GameObject* BuildView(Scene& scene, const std::string& appName, RatePrompt& prompt) {
    GameObject* root = scene.CreateGameObject("RatePrompt");
    auto* rootRect = root->AddComponent<RectTransform>();
    rootRect->anchorMin = {0, 0};
    rootRect->anchorMax = {1, 1};
    root->AddComponent<Canvas>()->sortingOrder = RatePrompt::kSortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    root->AddComponent<Image>()->color = {0, 0, 0, 0.6f};

    GameObject* panel = MakeRect(scene, "Panel", root, {0.5f, 0.5f}, {0, 0}, {620, 320});
    panel->AddComponent<Image>()->color = {0.95f, 0.95f, 0.93f, 1};
    GameObject* title = MakeRect(scene, "Title", panel, {0.5f, 1}, {0, -60}, {580, 70});
    AddLabel(scene, title, "Enjoying " + appName + "? Rate it!", 32)->color = {0.1f, 0.1f, 0.1f, 1};

    for (int stars = 1; stars <= 5; ++stars) {
        // The third star sits in the middle: x runs from -200 for one star to 200 for five. At 84
        // units wide, neighbours are 16 apart and the row fits the 620-wide panel.
        GameObject* star = MakeRect(scene, ("Button_Star" + std::to_string(stars)).c_str(), panel,
                                    {0.5f, 0.5f}, {(stars - 3) * 100.f, 0}, {84, 84});
        star->AddComponent<Image>()->color = {0.98f, 0.75f, 0.15f, 1};
        // `stars` is captured by value because the loop variable changes after the listener is
        // made.
        star->AddComponent<Button>()->onClick.AddListener([&prompt, stars] { prompt.Rate(stars); });
        AddLabel(scene, star, std::to_string(stars), 36)->color = {0.25f, 0.15f, 0, 1};
    }
    GameObject* later = MakeRect(scene, "Button_Close", panel, {0.5f, 0}, {0, 50}, {220, 60});
    later->AddComponent<Image>()->color = {0.6f, 0.6f, 0.6f, 1};
    later->AddComponent<Button>()->onClick.AddListener([&prompt] { prompt.Close(); });
    AddLabel(scene, later, "Not now", 28);
    return root;
}

}  // namespace

namespace {
LazyInstance<RatePrompt> g_prompt{[] { return std::make_unique<RatePrompt>(); }};
}  // namespace

RatePrompt& RatePrompt::Instance() {
    return g_prompt.Get();
}

RatePrompt::~RatePrompt() = default;

// With kStoreStars at 4, four stars give OpenedStore and three give SentMail. The range is not
// checked here; Rate does that for the player's input.
RatePrompt::Answer RatePrompt::AnswerForStars(int stars) {
    return {stars >= kStoreStars ? Choice::OpenedStore : Choice::SentMail, stars};
}

bool RatePrompt::Show(const std::string& appName, Callback onAnswer) {
    if (showing_) return false;
    showing_ = true;
    callback_ = std::move(onAnswer);
    // The record must exist before Finish runs, because Finish writes the answer into the last
    // one.
    history_.push_back({appName, Time::realtimeAsDouble(), std::nullopt});
    Log::Info("rate prompt: asking the player to rate {}", appName);
    if (next_) {
        // The preset answer is removed before Finish runs the callback. A callback that calls Show
        // again then opens an unanswered dialog instead of using the same answer twice.
        Answer answer = *std::exchange(next_, std::nullopt);
        Finish(answer);
        return true;
    }
    // Without a world view_ stays null, yet the dialog counts as open and waits for Rate or Close.
    if (World::HasCurrent()) view_ = BuildView(World::Current().PersistentScene(), appName, *this);
    return true;
}

// A number outside 1 to 5 leaves the dialog open, so the player can still answer it.
bool RatePrompt::Rate(int stars) {
    if (!showing_ || stars < 1 || stars > 5) return false;
    Finish(AnswerForStars(stars));
    return true;
}

bool RatePrompt::Close() {
    if (!showing_) return false;
    Finish({Choice::Closed, 0});
    return true;
}

// showing_ is cleared and the record completed before the callback runs. If the callback calls
// Show, that call is accepted and adds a new last record, which must not receive this answer.
void RatePrompt::Finish(const Answer& answer) {
    showing_ = false;
    DestroyView();
    history_.back().answer = answer;
    // The callback may open the next dialog, so it is taken out first.
    Callback callback = std::exchange(callback_, nullptr);
    if (callback) callback(answer);
}

GameObject* RatePrompt::View() const {
    return view_.Get();
}

// The reference is cleared even when no world is left to destroy the object in, so View returns
// null afterwards.
void RatePrompt::DestroyView() {
    if (GameObject* view = view_.Get(); view && World::HasCurrent()) World::Current().Destroy(view);
    view_ = nullptr;
}

// An open dialog's callback is dropped without being called.
void RatePrompt::Reset() {
    DestroyView();
    showing_ = false;
    callback_ = nullptr;
    next_.reset();
    history_.clear();
}

}  // namespace engine
