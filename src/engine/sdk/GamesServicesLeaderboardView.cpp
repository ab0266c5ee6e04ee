/*
 * Builds the leaderboard screen as a tree of UI objects from the rows the service holds at that
 * moment, then watches the service to know when to go away. The first row is the board's title and
 * the others are its entries. Closing takes one path: the button empties the service's rows, and
 * the next Update sees that and destroys the tree. Later changes to rows that stay non-empty are
 * not redrawn, and the service must outlive the view.
 */
#include "engine/sdk/GamesServicesLeaderboardView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/sdk/GamesServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Used for both the height of the scrolled content and the offset of each row, so the two stay in
// step.
constexpr float kRowHeight = 52;

// Where the anchors span the parent, size is added to that span, so {0, 0} fills it and negative
// values leave a margin. A null parent puts the object at the top of the scene.
RectTransform* MakeRect(Scene& scene, const char* name, GameObject* parent, Vector2 anchorMin,
                        Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* g = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

Text* Label(GameObject* g, const std::string& text, int size, UiTextAlign align) {
    auto* label = g->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = align;
    // Labels do not catch presses, so a press on the "X" reaches the button beneath it.
    label->raycastTarget = false;
    return label;
}

}  // namespace

GamesServicesLeaderboardView* GamesServicesLeaderboardView::Create(Scene& scene, GamesServices& services) {
    GameObject* root = scene.CreateGameObject("GamesServicesLeaderboard");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    // Matches the height, so sizes below can count on 720 units from top to bottom while the width
    // varies with the screen.
    scaler->matchWidthOrHeight = 1;
    const std::vector<std::string>& rows = services.LeaderboardScreen();

    // The service's own colours, not the game's.
    GameObject* back =
        &MakeRect(scene, "Background", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
    back->AddComponent<Image>()->color = {0.96f, 0.96f, 0.97f, 1};
    GameObject* bar = &MakeRect(scene, "Bar", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80})->gameObject();
    bar->AddComponent<Image>()->color = {0.06f, 0.5f, 0.32f, 1};
    // The 200 units taken off the width leave 100 free on each side; the close button needs 80 of
    // them, 64 wide and 16 from the edge.
    Text* title = Label(
        &MakeRect(scene, "Text_Board", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, 0})->gameObject(),
        rows.empty() ? std::string() : rows.front(), 30, UiTextAlign::MiddleCenter);
    title->bold = true;
    title->color = {1, 1, 1, 1};

    // Of 720 units the list keeps 620, centred 40 below the middle: its top lies 90 from the
    // screen's top, 10 under the bar, and its bottom 10 above the edge.
    GameObject* viewport =
        &MakeRect(scene, "Viewport", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -40}, {-120, -100})
             ->gameObject();
    viewport->AddComponent<Image>()->color = {1, 1, 1, 1};
    viewport->AddComponent<RectMask2D>();
    // The height counts the title row too, which leaves one empty row after the last entry: ten
    // entries give 572 units, and the entries end at 520.
    RectTransform* content = MakeRect(scene, "Rows", viewport, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0},
                                      {0, kRowHeight * static_cast<float>(rows.size())});
    auto* scroll = viewport->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport->GetComponent<RectTransform>();
    // Starts at 1 because row 0 is already the title; entry 1 sits at offset 0 and entry 3 at
    // -104.
    for (size_t i = 1; i < rows.size(); ++i) {
        GameObject* row = &MakeRect(scene, "Row", &content->gameObject(), {0, 1}, {1, 1}, {0.5f, 1},
                                    {0, -kRowHeight * static_cast<float>(i - 1)}, {-32, kRowHeight})
                               ->gameObject();
        Text* t = Label(row, rows[i], 26, UiTextAlign::MiddleLeft);
        t->color = {0.13f, 0.13f, 0.15f, 1};
    }

    GameObject* closeObj =
        &MakeRect(scene, "Button_Close", bar, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-16, 0}, {64, 64})
             ->gameObject();
    closeObj->AddComponent<Image>()->color = {0, 0, 0, 0.25f};
    auto* close = closeObj->AddComponent<Button>();
    Label(&MakeRect(scene, "Text", closeObj, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject(), "X",
          34, UiTextAlign::MiddleCenter)
        ->bold = true;
    // Only the service's rows are cleared here; the objects stay until the next Update, so the
    // button is not destroyed inside its own click. The capture refers to the service itself and
    // stays valid after Create returns.
    close->onClick.AddListener([&services] { services.CloseLeaderboardUI(); });

    auto* view = root->AddComponent<GamesServicesLeaderboardView>();
    view->services_ = &services;
    return view;
}

void GamesServicesLeaderboardView::Update() {
    // This component sits on the root object, so destroying its object removes the whole screen.
    if (!services_ || services_->LeaderboardScreen().empty()) Destroy(&gameObject());
}

}  // namespace engine
