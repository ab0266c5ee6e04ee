/*
 * Keeps the record of which fingers are down and where, and hands each press, move and lift to the
 * back end chosen for the input style. Tap resolves a widget to a free screen point through
 * HitPoint, and TapAt presses there under a fresh finger number. Tick has to follow each frame: it
 * counts taps down, lifts them through Up and forgets a tap only in a later frame than the one in
 * which its release was delivered. Move and Up do nothing for a finger that is not in the record.
 */
#include "tools/autoplay/TouchDriver.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/TouchControl.h"
#include "engine/input/TouchKit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "tools/autoplay/KeyboardMouse.h"
#include "tools/autoplay/MouseFinger.h"
#include "tools/autoplay/ScriptedFingers.h"

namespace {

// Climbs from the hit object through its parents, so a hit on a button's label counts as the
// button; a null hit is within nothing.
bool IsWithin(const engine::GameObject* hit, const engine::GameObject* widget) {
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->GetParent())
        if (&t->gameObject() == widget) return true;
    return false;
}

std::unique_ptr<TouchBackEnd> MakeBackEnd(engine::TouchKit& kit, InputStyle style, engine::Window* window) {
    if (style == InputStyle::Fingers) return std::make_unique<ScriptedFingers>(kit);
    if (!window) throw std::invalid_argument("the mouse and keyboard styles of play need a window");
    if (style == InputStyle::Mouse) return std::make_unique<MouseFinger>(kit, *window);
    return std::make_unique<KeyboardMouse>(kit, *window);
}

}  // namespace

TouchDriver::TouchDriver(engine::TouchKit& kit, InputStyle style, engine::Window* window)
    : kit_(kit), style_(style), backEnd_(MakeBackEnd(kit, style, window)) {}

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
    // The centre is covered, so the grid is tried row by row; in a rect 200 wide starting at x 100
    // the columns are 120, 160, 200, 240 and 280.
    constexpr std::array<float, 5> kSteps{0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
    for (float fy : kSteps)
        for (float fx : kSteps) {
            const engine::Vector2 p(r->x + r->width * fx, r->y + r->height * fy);
            if (IsWithin(ui->Raycast(p), widget)) return p;
        }
    return std::nullopt;
}

void TouchDriver::Down(int finger, const engine::Vector2& at) {
    Press(finger, at, false);
}

void TouchDriver::Press(int finger, const engine::Vector2& at, bool tap) {
    backEnd_->Down(finger, at, tap);
    down_[finger] = at;
}

void TouchDriver::Move(int finger, const engine::Vector2& at) {
    if (!IsDown(finger)) return;
    backEnd_->Move(finger, at);
    down_[finger] = at;
}

void TouchDriver::Up(int finger) {
    auto it = down_.find(finger);
    if (it == down_.end()) return;
    // Copied before the erase, which ends the iterator; the release goes out where the finger last
    // was.
    const engine::Vector2 at = it->second;
    down_.erase(it);
    backEnd_->Up(finger, at);
}

bool TouchDriver::Landed(int finger) const {
    return IsDown(finger) && backEnd_->Landed(finger);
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
        engine::Log::Debug("autopilot: tap at ({:.0f}, {:.0f}) on {}", at.x, at.y,
                           hit ? hit->name : std::string("nothing"));
    }
    const int finger = nextTapFinger_++;
    // Tap numbers run from 100 to 1100 and then start again, so they stay apart from a caller's
    // fingers as long as those are below 100.
    if (nextTapFinger_ > kFirstTapFinger + 1000) nextTapFinger_ = kFirstTapFinger;
    Press(finger, at, true);
    taps_.push_back({finger, std::max(1, holdFrames), at});
}

void TouchDriver::Tick() {
    if (const long long frame = engine::Time::frameCount(); frame != lastFrame_) {
        lastFrame_ = frame;
        backEnd_->AfterFrame(frame);
    }
    const long long frame = engine::Time::frameCount();
    for (PendingTap& t : taps_) {
        // With holdFrames 2 the first Tick leaves 1, the second reaches 0 and lifts. If the finger
        // was already lifted, Up does nothing.
        if (t.framesLeft > 0 && --t.framesLeft <= 0) Up(t.finger);
        // Asked on each Tick until the release has gone out; a tap noted in frame 50 is dropped by
        // the first Tick that sees frame 51 or later.
        if (t.framesLeft <= 0 && t.releasedAfter < 0 && backEnd_->Delivered(t.finger))
            t.releasedAfter = frame;
    }
    std::erase_if(taps_,
                  [frame](const PendingTap& t) { return t.releasedAfter >= 0 && frame > t.releasedAfter; });
}

void TouchDriver::LiftAll() {
    // Up erases from down_, so the numbers are collected before any finger is lifted.
    std::vector<int> fingers;
    for (const auto& [finger, at] : down_) fingers.push_back(finger);
    for (int f : fingers) Up(f);
    taps_.clear();
}
