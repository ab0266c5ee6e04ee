/*
 * Draws each world-space text as a UI label that follows its object's projection. Awake finds or
 * makes the scene's one shared canvas and hangs a hidden label under it. UpdateLabel, run from
 * OnEnable and LateUpdate, then decides whether the label shows, how large it is and where it
 * sits. Labels placed in the same frame share a list of taken boxes, so the order in which the
 * components update decides which one keeps its spot. The label is not a child of the component's
 * object, so OnDisable and OnDestroy have to hide and destroy it themselves.
 */
#include "combat/FloatingText.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(FloatingText);

namespace {

// Below the HUD and every window.
constexpr int kCanvasOrder = -100;
constexpr int kMinFontSize = 6;
constexpr int kMaxFontSize = 160;

// Where labels went this frame (canvas units: centre and size), so the next one can step aside.
struct Placed {
    long long frame = -1;
    std::vector<engine::Vector4> rects;
};
// The list empties itself on the first request of a new frame, so no one has to reset it. It is a
// single static, shared by the labels of all scenes.
Placed& PlacedThisFrame() {
    static Placed placed;
    if (placed.frame != engine::Time::frameCount()) {
        placed.frame = engine::Time::frameCount();
        placed.rects.clear();
    }
    return placed;
}

// Moves `at` up until its box of `size` overlaps none placed so far.
engine::Vector2 StepAside(engine::Vector2 at, const engine::Vector2& size) {
    auto& rects = PlacedThisFrame().rects;
    // Stepping above one box can land on another that was already checked, hence the repeated
    // passes. After eight the position is taken as it is, which bounds the cost in a crowd.
    for (int pass = 0; pass < 8; ++pass) {
        bool moved = false;
        for (const engine::Vector4& r : rects) {
            if (std::abs(at.x - r.x) * 2 < size.x + r.z && std::abs(at.y - r.y) * 2 < size.y + r.w) {
                // One unit of gap keeps the boxes apart: with both boxes 23 high and r at y 100,
                // the label goes to 100 + 23 + 1 = 124, and 24 * 2 = 48 is no longer below 46.
                at.y = r.y + (r.w + size.y) * 0.5f + 1;
                moved = true;
            }
        }
        if (!moved) break;
    }
    rects.emplace_back(at.x, at.y, size.x, size.y);
    return at;
}

engine::GameObject* SharedCanvas(engine::Scene& scene) {
    for (engine::GameObject* root : scene.Roots())
        if (root->name == FloatingText::kCanvasName && !root->IsDestroyed() &&
            root->GetComponent<engine::Canvas>())
            return root;
    // Reached only when no live root has both the name and a Canvas; a root already being
    // destroyed is passed over, since labels hung under it would go with it.
    engine::GameObject* canvas = scene.CreateGameObject(FloatingText::kCanvasName);
    canvas->AddComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
    return canvas;
}

}  // namespace

FloatingText::~FloatingText() = default;

void FloatingText::Configure(engine::ConfigReader& reader) {
    reader.Field("text", text);
    reader.Field("color", color);
    reader.Field("characterHeight", characterHeight);
    // Written as a negated comparison so that NaN fails too.
    if (!(characterHeight > 0)) reader.Fail("characterHeight", "must be above 0");
    reader.Field("bold", bold);
    reader.Field("minSize", minSize);
    reader.Field("maxSize", maxSize);
    reader.Field("hideBehindWalls", hideBehindWalls);
    if (!(minSize > 0)) reader.Fail("minSize", "must be above 0");
    // std::clamp in UpdateLabel needs its lower bound not to exceed the upper one; otherwise its
    // behaviour is undefined.
    if (maxSize < minSize) reader.Fail("maxSize", "must be at least minSize");
}

void FloatingText::Awake() {
    engine::GameObject* canvas = SharedCanvas(gameObject().scene());
    engine::GameObject* label =
        gameObject().scene().CreateGameObject(gameObject().name + " label", &canvas->transform());
    auto* rect = label->AddComponent<engine::RectTransform>();
    // Anchors at the canvas's (0, 0) corner and a centred pivot let UpdateLabel write a scaled
    // screen point straight into anchoredPosition as the label's centre.
    rect->anchorMin = rect->anchorMax = engine::Vector2(0, 0);
    rect->pivot = engine::Vector2(0.5f, 0.5f);
    auto* t = label->AddComponent<engine::Text>();
    t->alignment = engine::UiTextAlign::MiddleCenter;
    label->SetActive(false);
    label_ = label;
}

void FloatingText::OnEnable() {
    UpdateLabel();
}

void FloatingText::OnDisable() {
    if (engine::GameObject* label = label_.Get()) label->SetActive(false);
}

void FloatingText::LateUpdate() {
    UpdateLabel();
}

void FloatingText::OnDestroy() {
    if (engine::GameObject* label = label_.Get()) engine::World::Current().Destroy(label);
    label_.Reset();
}

engine::Text* FloatingText::label() const {
    engine::GameObject* label = label_.Get();
    return label ? label->GetComponent<engine::Text>() : nullptr;
}

void FloatingText::UpdateLabel() {
    engine::GameObject* label = label_.Get();
    if (!label) return;
    // A world nothing draws (a headless match) has no one to read the label: skip its layout and
    // its look through the walls.
    const bool drawn = gameObject().scene().world().GetSystem<engine::Renderer>() != nullptr;
    engine::Camera* cam = drawn ? engine::Camera::main() : nullptr;
    const engine::Vector3 screen =
        cam ? cam->WorldToScreenPoint(transform().GetPosition()) : engine::Vector3(0);
    // The near plane test also keeps the division by screen.z below away from zero and negative
    // depths. Hidden labels return before StepAside, so they take no room from visible ones.
    if (!isActiveAndEnabled() || !cam || screen.z <= cam->nearClipPlane) {
        label->SetActive(false);
        return;
    }
    engine::Canvas* canvas = label->transform().GetParent()
                                 ? label->transform().GetParent()->gameObject().GetComponent<engine::Canvas>()
                                 : nullptr;
    const float unit = canvas ? canvas->scaleFactor() : 1.f;
    const float halfFov = cam->fieldOfView * 0.5f * engine::math::kDeg2Rad;
    // The view is 2 * z * tan(halfFov) metres high at depth z. With 1080 pixels, a 60 degree field
    // of view and z = 10 that is 11.55 m, or about 93.5 pixels per metre.
    const float pixelsPerMetre = static_cast<float>(cam->pixelHeight()) / (2 * screen.z * std::tan(halfFov));
    if (hideBehindWalls) {
        const engine::Vector3 from = cam->transform().GetPosition(), to = transform().GetPosition();
        if (engine::Physics::Linecast(from, to, engine::LayerMask::Bit(engine::LayerTable::kDefaultLayer))) {
            label->SetActive(false);
            return;
        }
    }
    const float pixels = characterHeight * transform().GetLossyScale().y * pixelsPerMetre;
    // Font sizes are in canvas units, so the pixels are divided by the canvas scale first. At
    // scale 1, a 0.3 m text at 93.5 pixels per metre gives 28; three times as far away it would be
    // 9.4 and is raised to the default minSize of 16.
    const float readable = std::clamp(pixels / unit, minSize, maxSize);
    const int size = std::clamp(static_cast<int>(std::lround(readable)), kMinFontSize, kMaxFontSize);

    auto* t = label->GetComponent<engine::Text>();
    t->text = text;
    t->color = color;
    t->bold = bold;
    t->fontSize = size;
    auto* rect = label->GetComponent<engine::RectTransform>();
    // The box a player reads: about the text's own width, not the label's wider frame.
    const engine::Vector2 box(
        static_cast<float>(size) * 0.6f * static_cast<float>(std::max<size_t>(text.size(), 2)),
        static_cast<float>(size) * 1.15f);
    // The screen point is in pixels and the boxes are in canvas units, hence the division. For
    // "25" at size 28 the box tested is 33.6 by 32.2, while the frame set below is 168 by 42.
    rect->anchoredPosition = StepAside(engine::Vector2(screen.x, screen.y) / unit, box);
    rect->sizeDelta = engine::Vector2(static_cast<float>(size) * 6, static_cast<float>(size) * 1.5f);
    label->SetActive(true);
}
