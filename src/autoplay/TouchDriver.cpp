/*
 * Plays finger input into the touch kit through a scripted source. A tap on a widget first looks
 * for a point where the widget is really hit, then presses a finger there and queues it; Tick
 * counts the queued taps down and lifts them. The down_ map holds the last position of each
 * pressed finger, for taps and for fingers the caller moves itself, and decides whether a move or
 * lift has any effect.
 */
#include "autoplay/TouchDriver.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchControl.h"
#include "engine/input/TouchKit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace {

// Climbs from the object hit to the root, so a hit on a label inside a button counts as the
// button. A null hit is within nothing.
bool IsWithin(const engine::GameObject* hit, const engine::GameObject* widget) {
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->GetParent())
        if (&t->gameObject() == widget) return true;
    return false;
}

}  // namespace

// The kit is held by reference and must outlive the driver.
TouchDriver::TouchDriver(engine::TouchKit& kit)
    : kit_(kit), script_(std::make_unique<engine::ScriptedInput>(kit)) {}

// Defined here because deleting script_ needs the full ScriptedInput type, which the header only
// forward declares.
TouchDriver::~TouchDriver() = default;

std::optional<engine::UiRect> TouchDriver::ScreenRect(const engine::GameObject* widget) {
    if (!widget || !widget->activeInHierarchy()) return std::nullopt;
    auto* rt = widget->GetComponent<engine::RectTransform>();
    if (!rt) return std::nullopt;
    engine::UiRect r = rt->GetScreenRect();
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    return r;
}

engine::GameObject* TouchDriver::Control(const std::string& controlName) const {
    // Controls may share a name: hidden or disabled ones are passed over and the first usable one
    // is returned.
    for (engine::TouchControl* c : kit_.FindControls(controlName))
        if (c->gameObject().activeInHierarchy() && c->controlActive()) return &c->gameObject();
    return nullptr;
}

std::optional<engine::Vector2> TouchDriver::HitPoint(const engine::GameObject* widget) {
    // Lay out first: a list filled this frame has no rectangles yet.
    engine::Canvas::ForceUpdateCanvases();
    const std::optional<engine::UiRect> r = ScreenRect(widget);
    engine::UiEventSystem* ui = engine::UiEventSystem::Current();
    if (!r || !ui) return std::nullopt;
    const engine::Vector2 centre(r->x + r->width / 2, r->y + r->height / 2);
    if (IsWithin(ui->Raycast(centre), widget)) return centre;
    // Fractions of the rect, staying a tenth in from its edges: with x 100 and width 200 the
    // columns are 120, 160, 200, 240 and 280.
    constexpr std::array<float, 5> kSteps{0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
    for (float fy : kSteps)
        for (float fx : kSteps) {
            const engine::Vector2 p(r->x + r->width * fx, r->y + r->height * fy);
            if (IsWithin(ui->Raycast(p), widget)) return p;
        }
    return std::nullopt;
}

void TouchDriver::Down(int finger, const engine::Vector2& at) {
    script_->PointerDown(finger, at);
    down_[finger] = at;
}

void TouchDriver::Move(int finger, const engine::Vector2& at) {
    // A finger that is not down cannot move, so no stray pointer event is sent and down_ gains no
    // entry.
    if (!IsDown(finger)) return;
    script_->PointerMove(finger, at);
    down_[finger] = at;
}

void TouchDriver::Up(int finger) {
    auto it = down_.find(finger);
    if (it == down_.end()) return;
    // Rises where the finger last was, so the position is read before the entry is erased.
    script_->PointerUp(finger, it->second);
    down_.erase(it);
}

engine::Vector2 TouchDriver::Position(int finger) const {
    auto it = down_.find(finger);
    return it == down_.end() ? engine::Vector2(0, 0) : it->second;
}

bool TouchDriver::Tap(const engine::GameObject* widget, int holdFrames) {
    const std::optional<engine::Vector2> at = HitPoint(widget);
    if (!at) return false;
    TapAt(*at, holdFrames);
    return true;
}

void TouchDriver::TapAt(const engine::Vector2& at, int holdFrames) {
    if (engine::UiEventSystem* ui = engine::UiEventSystem::Current()) {
        const engine::GameObject* hit = ui->Raycast(at);
        engine::Log::Debug("autopilot: tap at ({:.0f}, {:.0f}) on {}", at.x, at.y, hit ? hit->name : std::string("nothing"));
    }
    // Tap ids run from 100 to 1100 and then start over, so quick taps overlap without sharing a
    // finger. Callers should keep their own fingers out of that range, as both kinds share down_.
    const int finger = nextTapFinger_++;
    if (nextTapFinger_ > kFirstTapFinger + 1000) nextTapFinger_ = kFirstTapFinger;
    Down(finger, at);
    // A hold of zero or less becomes one, so the finger stays down until the next Tick.
    taps_.push_back({finger, std::max(1, holdFrames), at});
}

void TouchDriver::Tick() {
    // With holdFrames 2 the first Tick leaves 1 and the second reaches 0 and lifts. A finger
    // already raised by other means is ignored by Up.
    for (PendingTap& t : taps_)
        if (--t.framesLeft <= 0) Up(t.finger);
    taps_.erase(
        std::remove_if(taps_.begin(), taps_.end(), [](const PendingTap& t) { return t.framesLeft <= 0; }),
        taps_.end());
}

void TouchDriver::LiftAll() {
    // The ids are copied first because Up erases from down_, which would break a loop running over
    // the map itself.
    std::vector<int> fingers;
    for (const auto& [finger, at] : down_) fingers.push_back(finger);
    for (int f : fingers) Up(f);
    taps_.clear();
}
