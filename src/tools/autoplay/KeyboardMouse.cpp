/*
 * Turns finger movements into key and mouse events through one queue of steps. Down fixes what the
 * finger landed on; Down, Move and Up then queue steps for that target, whatever the UI shows
 * later, and each calls Run, which works from the front of the queue until a step has to wait.
 * AfterFrame calls Run again, so a waiting click goes out in a later frame, and then looks whether
 * the pointer can be captured again. Steps carry their finger's id, so Delivered can tell when
 * nothing of a lifted finger is left to send.
 */
#include "tools/autoplay/KeyboardMouse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/app/Window.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/TouchJoystick.h"
#include "engine/input/TouchKit.h"
#include "engine/input/TouchPad.h"
#include "engine/ui/RectTransform.h"

namespace {

using Kind = FingerTarget::Kind;
using engine::InputEvent;
using engine::Vector2;

// The kit's movement buttons, in the order of StickKeys' fields.
constexpr std::array<const char*, 4> kMoveButtons{"Forward", "Back", "Left", "Right"};

// Must list the fields in the order of kMoveButtons, because PressStick pairs the two by index.
std::array<bool, 4> Fields(const StickKeys& k) {
    return {k.forward, k.back, k.left, k.right};
}

bool IsButton(const InputEvent& e) {
    return e.pointerKind == InputEvent::PointerKind::Mouse &&
           (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp);
}

}  // namespace

// The listener captures this, so the destructor has to remove it; focusListener_ stays 0 when
// there is no application to listen to.
KeyboardMouse::KeyboardMouse(engine::TouchKit& kit, engine::Window& window) : kit_(kit), window_(window) {
    if (engine::Application* app = engine::Application::Current())
        focusListener_ = app->AddEventListener([this](const InputEvent& e) {
            if (e.type == InputEvent::Type::FocusLost) OnFocusLost();
        });
}

KeyboardMouse::~KeyboardMouse() {
    if (engine::Application* app = engine::Application::Current(); app && focusListener_)
        app->RemoveListener(focusListener_);
    // Nothing stays held for whoever plays next: every key and button still down goes up now,
    // without waiting for the pointer.
    std::vector<int> down;
    // The ids are copied first because Up erases from fingers_, which would break a loop running
    // over the map itself.
    for (const auto& [id, f] : fingers_) down.push_back(id);
    for (int id : down) Up(id, {});
    // Whatever Run could not send is still queued, such as a panel's release behind a captured
    // pointer. Only the releases go out here; waiting presses and look strokes are dropped.
    for (const Step& s : steps_)
        if (s.kind == Step::Kind::Send &&
            (s.event.type == InputEvent::Type::KeyUp || s.event.type == InputEvent::Type::PointerUp))
            Send(s.event);
}

// Lifting the finger is not enough: its release may still be waiting in the queue. A finger that
// never went down counts as delivered.
bool KeyboardMouse::Delivered(int finger) const {
    if (fingers_.count(finger)) return false;
    return std::none_of(steps_.begin(), steps_.end(), [&](const Step& s) { return s.finger == finger; });
}

void KeyboardMouse::Queue(int finger, Step step) {
    // The frame of queueing is what FreePointer measures its timeout from, so time spent waiting
    // behind other steps counts too.
    step.queued = engine::Time::frameCount();
    step.finger = finger;
    steps_.push_back(std::move(step));
}

void KeyboardMouse::QueueKey(int finger, const std::string& key, bool down) {
    // A control without a bound key queues nothing, so callers need not check the binding.
    if (key.empty()) return;
    Step s;
    s.event.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    s.event.keyName = key;
    Queue(finger, s);
}

void KeyboardMouse::QueueButton(int finger, int button, bool down, const Vector2& at, int gap) {
    Step s;
    s.event.type = down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
    s.event.pointerKind = InputEvent::PointerKind::Mouse;
    s.event.button = button;
    s.event.x = at.x;
    s.event.y = at.y;
    s.gap = gap;
    Queue(finger, s);
}

void KeyboardMouse::QueueFreePointer(int finger) {
    Step s;
    s.kind = Step::Kind::FreePointer;
    Queue(finger, s);
}

void KeyboardMouse::Send(const InputEvent& event) {
    if (!window_.Post(event)) engine::Log::Warn("autopilot: the window refused a key or mouse event");
}

void KeyboardMouse::SendLook(const Vector2& motion) {
    // Only a captured pointer looks; free, the motion would only move the cursor.
    if (!kit_.pointerCaptured()) {
        // A fraction left from before the pointer was freed must not leak into the first stroke
        // after it is captured again.
        lookCarry_ = {0, 0};
        return;
    }
    // Mouse motion comes in whole pixels: the rest is carried to the next stroke.
    const Vector2 total = lookCarry_ + motion;
    // Three strokes of 0.4 pixels give totals of 0.4, 0.8 and 0.2: the first sends nothing, the
    // second sends 1 and carries -0.2, the third sends nothing and carries 0.2.
    const Vector2 whole(std::round(total.x), std::round(total.y));
    lookCarry_ = total - whole;
    if (whole.x == 0 && whole.y == 0) return;
    InputEvent e;
    e.type = InputEvent::Type::PointerMove;
    e.pointerKind = InputEvent::PointerKind::Mouse;
    // The position stays at the last click; only dx and dy carry the look.
    e.x = cursor_.x;
    e.y = cursor_.y;
    e.dx = whole.x;
    e.dy = whole.y;
    Send(e);
}

// Strictly first in, first out: a step that has to wait returns with itself still at the front and
// holds back everything behind it, whichever finger that is for. This keeps a press ahead of its
// release.
void KeyboardMouse::Run() {
    const long long frame = engine::Time::frameCount();
    while (!steps_.empty()) {
        Step& s = steps_.front();
        // lastStep_ is also set when a FreePointer step passes. A panel's release, with a gap of
        // 1, therefore goes out at least one frame after the FreePointer step queued before it.
        if (s.gap > 0 && frame - lastStep_ < s.gap) return;
        switch (s.kind) {
            case Step::Kind::FreePointer:
                if (kit_.pointerCaptured()) {
                    // Queued in frame 100, the step gives up in frame 161 at the earliest. The
                    // button event right behind it goes too, as it would otherwise be sent while
                    // the pointer is captured.
                    if (frame - s.queued > kReleaseTimeout) {
                        engine::Log::Warn("autopilot: the pointer stayed captured; a click is dropped");
                        steps_.pop_front();
                        if (!steps_.empty() &&
                            (steps_.front().kind == Step::Kind::Send && IsButton(steps_.front().event)))
                            steps_.pop_front();
                        continue;
                    }
                    // releaseSent_ starts far in the past, so the first press goes out at once;
                    // sent in frame 100, it is repeated no earlier than frame 103.
                    if (frame - releaseSent_ >= kReleaseRetry) {
                        const std::string& key = kit_.bindings().releasePointerKey;
                        for (auto type : {InputEvent::Type::KeyDown, InputEvent::Type::KeyUp}) {
                            InputEvent e;
                            e.type = type;
                            e.keyName = key;
                            Send(e);
                        }
                        releaseSent_ = frame;
                        engine::Log::Debug("autopilot: {} gives the pointer back for a click", key);
                    }
                    return;
                }
                break;
            case Step::Kind::Send:
                // Look events report this position, so it has to follow each button event.
                if (IsButton(s.event)) cursor_ = {s.event.x, s.event.y};
                Send(s.event);
                break;
            case Step::Kind::Look:
                SendLook(s.motion);
                break;
        }
        lastStep_ = frame;
        steps_.pop_front();
    }
}

StickKeys KeyboardMouse::StickKeysAt(const Finger& finger, const Vector2& at) const {
    engine::GameObject* control = finger.target.control.Get();
    auto* stick = control ? control->GetComponent<engine::TouchJoystick>() : nullptr;
    // No keys is the answer when the stick is gone, hidden or has no size; Move passes that to
    // PressStick, which then lets go of the keys still held.
    if (!stick || !control->activeInHierarchy()) return {};
    engine::RectTransform* base =
        stick->base.Get() ? stick->base.Get() : control->GetComponent<engine::RectTransform>();
    if (!base) return {};
    // The push as the ring would read it, from its centre where it stands now.
    const engine::UiRect r = base->GetScreenRect();
    const float radius = r.width / 2;
    if (radius <= 0) return {};
    const Vector2 centre(r.x + r.width / 2, r.y + r.height / 2);
    // The y difference is reversed so that a push towards smaller y is positive. With a radius of
    // 100 and the centre at (300, 500), a finger at (300, 430) reads as (0, 0.7).
    return StickKeys::FromAxes(Vector2(at.x - centre.x, centre.y - at.y) / radius, kStickThreshold);
}

void KeyboardMouse::PressStick(int id, Finger& finger, StickKeys keys) {
    // Only changes are queued: going from forward to forward and right sends one key press and
    // leaves the forward key down.
    const std::array<bool, 4> was = Fields(finger.keys), now = Fields(keys);
    for (size_t i = 0; i < kMoveButtons.size(); ++i)
        if (was[i] != now[i]) QueueKey(id, kit_.bindings().KeyForButton(kMoveButtons[i]), now[i]);
    finger.keys = keys;
}

Vector2 KeyboardMouse::LookMotion(const Finger& finger, const Vector2& from, const Vector2& to) const {
    engine::GameObject* control = finger.target.control.Get();
    auto* pad = control ? control->GetComponent<engine::TouchPad>() : nullptr;
    auto* rt = control ? control->GetComponent<engine::RectTransform>() : nullptr;
    if (!pad || !rt || rt->rect().width <= 0) return {0, 0};
    // The pad reads motion in canvas units per `sensitivity`; the mouse in pixels per unit.
    const float canvasToPixels = rt->GetScreenRect().width / rt->rect().width;
    if (canvasToPixels <= 0) return {0, 0};
    // With 2 pixels per canvas unit, a sensitivity of 0.5 and 10 mouse pixels per unit, a stroke
    // of 30 pixels becomes 30 * 10 / (2 * 0.5) = 300 pixels of mouse motion.
    return (to - from) * (kit_.bindings().mousePixelsPerUnit / (canvasToPixels * pad->sensitivity));
}

void KeyboardMouse::Down(int finger, const Vector2& at, bool) {
    Finger f{FingerTarget::At(kit_, at), at, {}};
    switch (f.target.kind) {
        // Landing on the stick or the look pad sends nothing; the first Move does.
        case Kind::Stick:
        case Kind::Look:
            break;
        case Kind::MouseButton:
            QueueButton(finger, f.target.mouseButton, true, at);
            break;
        case Kind::Key:
            QueueKey(finger, f.target.key, true);
            break;
        case Kind::Panel:
            // The pointer must be free before the press, so this step is queued ahead of it.
            QueueFreePointer(finger);
            QueueButton(finger, 1, true, at);
            break;
    }
    fingers_[finger] = f;
    Run();
}

void KeyboardMouse::Move(int finger, const Vector2& at) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    Finger& f = it->second;
    if (f.target.kind == Kind::Stick) {
        PressStick(finger, f, StickKeysAt(f, at));
    } else if (f.target.kind == Kind::Look) {
        Step s;
        s.kind = Step::Kind::Look;
        s.motion = LookMotion(f, f.at, at);
        Queue(finger, s);
    }
    // Updated last, because LookMotion measures the stroke from the previous position. Up also
    // releases buttons here and not at the point it is given.
    f.at = at;
    Run();
}

void KeyboardMouse::Up(int finger, const Vector2&) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    // Copied before the erase, which destroys the entry the steps below still read.
    Finger f = it->second;
    fingers_.erase(it);
    switch (f.target.kind) {
        case Kind::Stick:
            PressStick(finger, f, {});
            break;
        case Kind::Look:
            break;
        case Kind::MouseButton:
            QueueButton(finger, f.target.mouseButton, false, f.at);
            break;
        case Kind::Key:
            QueueKey(finger, f.target.key, false);
            break;
        case Kind::Panel:
            // The release must reach the page too, so the pointer has to stay free for it.
            QueueFreePointer(finger);
            QueueButton(finger, 1, false, f.at, 1);
            // Counted from when the release was asked for; TakePointerBack separately waits until
            // the queue is empty.
            lastPanelUp_ = engine::Time::frameCount();
            break;
    }
    Run();
}

void KeyboardMouse::OnFocusLost() {
    for (auto& [id, f] : fingers_) {
        if (f.target.kind == Kind::Stick) {
            // PressStick sends only differences. Clearing the held keys first makes each wanted
            // key look newly pressed; otherwise nothing would go out.
            const StickKeys wanted = f.keys;
            f.keys = {};
            PressStick(id, f, wanted);
        } else if (f.target.kind == Kind::MouseButton) {
            QueueButton(id, f.target.mouseButton, true, f.at);
        }
    }
    Run();
}

void KeyboardMouse::AfterFrame(long long frame) {
    // The queue goes first, since TakePointerBack does nothing while a step is waiting.
    Run();
    TakePointerBack(frame);
}

void KeyboardMouse::TakePointerBack(long long frame) {
    if (!steps_.empty() || !kit_.mouseLookEnabled() || kit_.pointerCaptured() || kit_.WantsPointerCapture())
        return;
    // A finger still holding a panel or a mouse button would have its press disturbed by another
    // left click.
    for (const auto& [id, f] : fingers_)
        if (f.target.kind == Kind::Panel || f.target.kind == Kind::MouseButton) return;
    // After a panel release in frame 200 the click comes in frame 206 at the earliest. The second
    // test spaces out repeated attempts when a click did not bring the capture back.
    if (frame - lastPanelUp_ < kRecaptureDelay || frame - lastRecapture_ < kRecaptureDelay) return;
    lastRecapture_ = frame;
    // Free screen: nothing of the UI there, or the look pad itself (a click there takes the
    // pointer too).
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    std::optional<Vector2> free;
    // Tries 25 points, starting at the middle, and keeps the first that fits: on a 1280 by 720
    // screen (640, 360) is tested first, then (896, 360). If none fits, a later frame tries again
    // after the delay.
    for (float fy : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f})
        for (float fx : {0.5f, 0.7f, 0.3f, 0.85f, 0.15f})
            if (!free) {
                const Vector2 p(w * fx, h * fy);
                const FingerTarget t = FingerTarget::At(kit_, p);
                if (t.kind == Kind::Look || !t.onUi) free = p;
            }
    if (!free) return;
    // Down and up together: once the pointer is captured again a later release would not reach
    // the page.
    for (auto type : {InputEvent::Type::PointerDown, InputEvent::Type::PointerUp}) {
        InputEvent e;
        e.type = type;
        e.pointerKind = InputEvent::PointerKind::Mouse;
        e.button = 1;
        e.x = free->x;
        e.y = free->y;
        Send(e);
    }
    cursor_ = *free;
    engine::Log::Debug("autopilot: a click at ({:.0f}, {:.0f}) takes the pointer back", free->x, free->y);
}
