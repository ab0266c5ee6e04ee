/*
 * Merges input from keys, mouse, gamepads, on-screen controls and scripts into named buttons and
 * axes that hold still for a whole frame. Between frames, events and callers only record which
 * source holds a button or what it adds to an axis. BeginFrame then applies activation changes,
 * runs the hooks, samples the controls and latches the result, and the getters read that latched
 * state. Source names tie a press to its release, and shared prefixes let a whole device be let go
 * at once.
 */
#include "engine/input/TouchKit.h"

#include <algorithm>

#include "engine/app/InputEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/TouchControl.h"
#include "engine/input/TouchPad.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

namespace {

// Also the prefix of "mouse:1" and "mouse:wheel", so releasing by this prefix drops mouse buttons
// and look motion together.
const std::string kMouseSource = "mouse";
const std::string kKeySource = "key:";

// Each axis is limited by itself, not to the unit circle: (1, 1) stays (1, 1).
Vector2 ClampAxes(const Vector2& v) {
    return {math::Clamp(v.x, -1, 1), math::Clamp(v.y, -1, 1)};
}

// Radial dead zone that keeps the full range: the edge of the zone reads 0, full tilt 1.
Vector2 StickDeadzone(Vector2 v, float deadzone) {
    float len = glm::length(v);
    // The second test guards the division by the length below when the dead zone is 0 and the
    // stick is centred.
    if (len <= deadzone || len <= 0) return {0, 0};
    // With a dead zone of 0.15, a length of 0.575 gives 0.425 / 0.85 = 0.5. Corners of a square
    // stick can be longer than 1, hence the cap.
    float scaled = std::min(1.f, (len - deadzone) / (1 - deadzone));
    return v / len * scaled;
}

}  // namespace

TouchKit::TouchKit() = default;

TouchKit::~TouchKit() {
    // Controls may outlive the kit; without this they would keep a pointer to a destroyed object.
    for (TouchControl* c : controls_) c->kit_ = nullptr;
}

TouchKit* TouchKit::Current() {
    return World::HasCurrent() ? World::Current().GetSystem<TouchKit>() : nullptr;
}

TouchKit& TouchKit::Install(World& world) {
    // Installing twice gives back the first kit, so its bindings and holders survive.
    if (TouchKit* k = world.GetSystem<TouchKit>()) return *k;
    return *world.AddSystem(std::make_unique<TouchKit>());
}

TouchAxis& TouchKit::GetAxisControl(const std::string& name) {
    TouchAxis& a = axes_[name];
    a.name_ = name;
    return a;
}

Vector2 TouchKit::GetAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? Vector2(0, 0) : it->second.value_;
}

const TouchKit::ButtonState* TouchKit::FindButton(const std::string& name) const {
    // An inactive name reads as not held, and going inactive reports no up. The state underneath
    // is still latched, so a button held throughout reads as held again, without a new down, once
    // the name is active.
    if (!Active(name)) return nullptr;
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second;
}

bool TouchKit::GetButton(const std::string& name) const {
    const ButtonState* b = FindButton(name);
    return b && b->held;
}

bool TouchKit::GetButtonDown(const std::string& name) const {
    const ButtonState* b = FindButton(name);
    return b && b->down;
}

bool TouchKit::GetButtonUp(const std::string& name) const {
    const ButtonState* b = FindButton(name);
    return b && b->up;
}

bool TouchKit::Active(const std::string& name) const {
    auto it = options_.find(name);
    // Names without options count as active. The latched flag is used, so the answer does not
    // change between two frame starts.
    return it == options_.end() || it->second.activeLatched;
}

void TouchKit::SetSwipeIn(const std::string& name, bool on) {
    // Stored as well as applied, so that controls attached later under this name get it from
    // ApplyOptions.
    options_[name].swipeIn = on;
    for (TouchControl* c : FindControls(name)) c->swipeIn = on;
}

void TouchKit::SetSwipeOut(const std::string& name, bool on) {
    options_[name].swipeOut = on;
    for (TouchControl* c : FindControls(name)) c->swipeOut = on;
}

void TouchKit::SetControlActive(const std::string& name, bool active) {
    // Only a wish until the next BeginFrame; switching off and on again before then has no effect
    // on the controls.
    options_[name].active = active;
}

bool TouchKit::IsControlActive(const std::string& name) const {
    return Active(name);
}

void TouchKit::PressButton(const std::string& name, const std::string& source) {
    ButtonState& b = buttons_[name];
    bool was = !b.holders.empty();
    b.holders.insert(source);
    // Only the first holder makes a change, and a change already waiting is kept: if the button
    // was released and pressed again since the last latch, the up comes first and Latch queues the
    // down after it.
    if (!was && !b.pendingChange) b.pendingChange = true;
}

void TouchKit::ReleaseButton(const std::string& name, const std::string& source) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) return;
    ButtonState& b = it->second;
    // The button stays held while another source holds it, and a release from a source that never
    // pressed changes nothing.
    if (!b.holders.erase(source) || !b.holders.empty()) return;
    // A press still waiting to be latched must not be overwritten, or a tap shorter than a frame
    // would vanish.
    if (!b.pendingChange) b.pendingChange = false;
}

void TouchKit::ReleaseSources(const std::string& prefix) {
    ReleaseMatching([&](const std::string& s) { return s.compare(0, prefix.size(), prefix) == 0; });
}

void TouchKit::ReleaseSource(const std::string& source) {
    ReleaseMatching([&](const std::string& s) { return s == source; });
}

void TouchKit::ReleaseMatching(const std::function<bool(const std::string&)>& matches) {
    for (auto& [name, b] : buttons_) {
        // ReleaseButton erases from the holders, so the matching names are gathered before any is
        // released.
        std::vector<std::string> gone;
        for (const std::string& h : b.holders)
            if (matches(h)) gone.push_back(h);
        for (const std::string& h : gone) ReleaseButton(name, h);
    }
    for (auto& [name, a] : axes_) {
        std::erase_if(a.steady_, [&](const auto& kv) { return matches(kv.first); });
        std::erase_if(a.motion_, [&](const auto& kv) { return matches(kv.first); });
    }
}

void TouchKit::SetAxisSource(const std::string& name, const std::string& source, const Vector2& value) {
    GetAxisControl(name).steady_[source] = value;
}

void TouchKit::ClearAxisSource(const std::string& name, const std::string& source) {
    auto it = axes_.find(name);
    if (it != axes_.end()) it->second.steady_.erase(source);
}

void TouchKit::AddAxisMotion(const std::string& name, const std::string& source, const Vector2& value) {
    GetAxisControl(name).motion_[source] += value;
}

std::string TouchKit::NewSourceName(const std::string& prefix) {
    // One counter serves all prefixes, so no two names made here share a number, for example
    // "ui:4" and "script:5".
    return prefix + ":" + std::to_string(nextSource_++);
}

void TouchKit::SetBindings(InputBindings bindings) {
    // Let go under the old bindings first: a later key-up is looked up in the new ones and might
    // name another button, leaving the old one held.
    ReleaseSources(kKeySource);
    ReleaseSources(kMouseSource);
    ReleaseSources("pad:");
    gamepads_.clear();
    bindings_ = std::move(bindings);
}

void TouchKit::LoadBindings(const std::string& asset) {
    SetBindings(InputBindings::Load(asset));
}

void TouchKit::SetMouseLookEnabled(bool on) {
    mouseLook_ = on;
    if (on) pointerReleased_ = false;
}

void TouchKit::HoldPointerFree(const void* holder) {
    pointerHolds_.insert(holder);
}

void TouchKit::ReleasePointerHold(const void* holder) {
    pointerHolds_.erase(holder);
}

void TouchKit::SetPointerCaptured(bool captured) {
    // Leaving capture lets go of the mouse buttons and drops look motion not yet latched, so the
    // view does not jump afterwards.
    if (captured_ && !captured) ReleaseSources(kMouseSource);
    captured_ = captured;
}

std::string TouchKit::PadSource(int device) {
    // The closing colon keeps devices apart: "pad:1:" is not a prefix of "pad:10:a".
    return "pad:" + std::to_string(device) + ":";
}

// Records the event for the next latch. The result says whether the kit took the event; mouse
// button events count as taken exactly while the pointer is captured.
bool TouchKit::HandleEvent(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown: {
            if (e.repeat) return false;
            // The first press only gives the pointer back, so reaching for the mouse never also
            // counts as the back key.
            if (captured_ && InputBindings::LowerCase(e.keyName) == bindings_.releasePointerKey) {
                // Only notes the wish; the captured flag itself changes through
                // SetPointerCaptured.
                pointerReleased_ = true;
                return true;
            }
            const std::string& button = bindings_.ButtonForKey(e.keyName);
            if (button.empty()) return false;
            PressButton(button, kKeySource + InputBindings::LowerCase(e.keyName));
            return true;
        }
        case T::KeyUp: {
            const std::string& button = bindings_.ButtonForKey(e.keyName);
            if (button.empty()) return false;
            // The key name is part of the source, so two keys bound to one button hold it together
            // and it is let go with the last of them.
            ReleaseButton(button, kKeySource + InputBindings::LowerCase(e.keyName));
            return true;
        }
        case T::PointerDown:
            if (e.pointerKind != InputEvent::PointerKind::Mouse) return false;
            OnMouseDown(e);
            return captured_;
        case T::PointerUp: {
            if (e.pointerKind != InputEvent::PointerKind::Mouse) return false;
            auto it = bindings_.mouseButtons.find(e.button);
            if (it != bindings_.mouseButtons.end())
                ReleaseButton(it->second, kMouseSource + ":" + std::to_string(e.button));
            return captured_;
        }
        case T::PointerMove:
            if (e.pointerKind != InputEvent::PointerKind::Mouse || !captured_ || bindings_.mouseLook.empty())
                return false;
            // Motion events before one latch add up. At 20 pixels per unit, dx 10 and dy -5 add
            // (0.5, 0.25); dy is negated because the kit's axes point up.
            AddAxisMotion(bindings_.mouseLook, kMouseSource,
                          Vector2(e.dx, -e.dy) / bindings_.mousePixelsPerUnit);
            return true;
        case T::Wheel: {
            if (!captured_ || e.dy == 0) return false;
            const std::string& button = e.dy > 0 ? bindings_.wheelUp : bindings_.wheelDown;
            if (button.empty()) return false;
            // Pressed and let go before the next latch: that frame reports the press.
            const std::string source = kMouseSource + ":wheel";
            // Several wheel steps before the same latch merge into one press, since the change
            // already waiting is kept.
            PressButton(button, source);
            ReleaseButton(button, source);
            return true;
        }
        case T::GamepadButtonDown:
        case T::GamepadButtonUp: {
            auto it = bindings_.gamepadButtons.find(e.control);
            if (it == bindings_.gamepadButtons.end()) return false;
            // Device and control are both in the name, so the same button on two pads counts as
            // two holders.
            std::string source = PadSource(e.device) + e.control;
            if (e.type == T::GamepadButtonDown)
                PressButton(it->second, source);
            else
                ReleaseButton(it->second, source);
            return true;
        }
        case T::GamepadAxis:
            OnGamepadAxis(e);
            return true;
        case T::GamepadRemoved:
            // An unplugged pad sends no more releases or centred sticks, so what it held is let go
            // here.
            ReleaseSources(PadSource(e.device));
            gamepads_.erase(e.device);
            return true;
        case T::FocusLost:
            // Releases that happen while the window is away are never reported.
            ReleaseSources(kKeySource);
            ReleaseSources(kMouseSource);
            ReleaseSources("pad:");
            gamepads_.clear();
            return false;
        default:
            return false;
    }
}

void TouchKit::OnMouseDown(const InputEvent& e) {
    // With a free pointer the click belongs to the UI, so no bound button is pressed.
    if (captured_) {
        auto it = bindings_.mouseButtons.find(e.button);
        if (it != bindings_.mouseButtons.end())
            PressButton(it->second, kMouseSource + ":" + std::to_string(e.button));
        return;
    }
    // After the release key gave the pointer back, a left click can take it again, unless it lands
    // on a UI element that wants the click.
    if (mouseLook_ && pointerReleased_ && e.button == 1 && ClickTakesPointer({e.x, e.y}))
        pointerReleased_ = false;
}

bool TouchKit::ClickTakesPointer(const Vector2& at) const {
    UiEventSystem* ui = UiEventSystem::Current();
    GameObject* hit = ui ? ui->Raycast(at) : nullptr;
    // Empty screen, or no UI event system at all, leaves nothing else to receive the click.
    if (!hit) return true;
    GameObject* handler = ExecuteEvents::GetEventHandler<IPointerDownHandler>(hit);
    TouchPad* pad = handler ? handler->GetComponent<TouchPad>() : nullptr;
    // The look pad usually covers the view, so a click on it counts as a click into the game; any
    // other handler keeps the pointer free.
    return pad && pad->controlName == bindings_.mouseLook;
}

void TouchKit::OnGamepadAxis(const InputEvent& e) {
    Gamepad& pad = gamepads_[e.device];
    // An event carries one axis, while a stick needs two, so the latest value of each is
    // remembered per pad. An axis not yet reported reads as 0.
    pad.axes[e.control] = e.axisValue;
    std::string prefix = PadSource(e.device);
    for (size_t i = 0; i < bindings_.sticks.size(); ++i) {
        const InputBindings::Stick& s = bindings_.sticks[i];
        if (e.control != s.xAxis && e.control != s.yAxis) continue;
        // The pad reports y downwards; the kit's axes point up.
        Vector2 v(pad.axes[s.xAxis], -pad.axes[s.yAxis]);
        // Scaled after the dead zone, so the result may exceed 1; Latch clamps the sum.
        v = StickDeadzone(v, bindings_.gamepadDeadzone) * s.scale;
        std::string source = prefix + "stick" + std::to_string(i);
        if (v == Vector2(0, 0))
            ClearAxisSource(s.control, source);
        else
            SetAxisSource(s.control, source, v);
    }
    for (const InputBindings::Trigger& t : bindings_.triggers) {
        if (e.control != t.axis) continue;
        // The button is part of the name, so one trigger axis can drive two buttons, each with its
        // own thresholds.
        std::string source = prefix + "trigger:" + t.axis + ":" + t.button;
        bool held = pad.triggersHeld.count(source) != 0;
        // With press 0.5 and release 0.3, the values 0.4, 0.55, 0.4, 0.25 give nothing, press,
        // still held, release.
        if (!held && e.axisValue >= t.press) {
            pad.triggersHeld.insert(source);
            PressButton(t.button, source);
        } else if (held && e.axisValue < t.release) {
            pad.triggersHeld.erase(source);
            ReleaseButton(t.button, source);
        }
    }
}

void TouchKit::Attach(TouchControl& control) {
    if (std::find(controls_.begin(), controls_.end(), &control) != controls_.end()) return;
    controls_.push_back(&control);
    control.kit_ = this;
    // A control that is disabled and enabled again keeps its first name.
    if (control.source_.empty()) control.source_ = NewSourceName("ui");
    ApplyOptions(control);
    // BeginFrame reports only changes, so a control that arrives while its name is already
    // inactive has to be told here.
    if (!Active(control.controlName)) control.OnActivationChanged(false);
}

void TouchKit::Detach(TouchControl& control) {
    std::erase(controls_, &control);
    // Ownership entries are raw pointers and must not outlast the control's registration.
    std::erase_if(pointerOwners_, [&](const auto& kv) { return kv.second == &control; });
    control.kit_ = nullptr;
}

void TouchKit::ApplyOptions(TouchControl& control) const {
    auto it = options_.find(control.controlName);
    if (it == options_.end()) return;
    // An option never set through the kit leaves the control's own setting alone.
    if (it->second.swipeIn) control.swipeIn = *it->second.swipeIn;
    if (it->second.swipeOut) control.swipeOut = *it->second.swipeOut;
}

std::vector<TouchControl*> TouchKit::FindControls(const std::string& name) const {
    std::vector<TouchControl*> out;
    for (TouchControl* c : controls_)
        if (c->controlName == name) out.push_back(c);
    return out;
}

void TouchKit::ClaimPointer(int pointerId, TouchControl& control) {
    // The latest claim wins, replacing an earlier owner.
    pointerOwners_[pointerId] = &control;
}

void TouchKit::ReleasePointer(int pointerId, const TouchControl& control) {
    auto it = pointerOwners_.find(pointerId);
    // A control that has lost the finger to another must not wipe out the new owner's claim.
    if (it != pointerOwners_.end() && it->second == &control) pointerOwners_.erase(it);
}

TouchControl* TouchKit::PointerOwner(int pointerId) const {
    auto it = pointerOwners_.find(pointerId);
    return it == pointerOwners_.end() ? nullptr : it->second;
}

int TouchKit::AddFrameStartHook(std::function<void(long long)> hook) {
    hooks_.emplace_back(nextHookId_, std::move(hook));
    return nextHookId_++;
}

void TouchKit::RemoveFrameStartHook(int id) {
    std::erase_if(hooks_, [id](const auto& h) { return h.first == id; });
}

// The order matters: activation comes first so that hooks and controls see the new flags, and the
// latch comes after both so that what they press counts in this frame.
void TouchKit::BeginFrame() {
    long long frame = Time::frameCount();
    for (auto& [name, o] : options_) {
        if (o.active == o.activeLatched) continue;
        o.activeLatched = o.active;
        for (TouchControl* c : FindControls(name)) c->OnActivationChanged(o.active);
    }

    // Hooks may add or remove hooks, so a copy is walked. The check against the live list skips
    // one removed by an earlier hook, whose captured object may be gone; an added one first runs
    // next frame.
    auto hooks = hooks_;
    for (auto& [id, hook] : hooks)
        if (std::any_of(hooks_.begin(), hooks_.end(), [id = id](const auto& h) { return h.first == id; }))
            hook(frame);

    // Same pattern: sampling may detach controls, and a detached pointer is only compared, not
    // called.
    auto controls = controls_;
    for (TouchControl* c : controls)
        if (std::find(controls_.begin(), controls_.end(), c) != controls_.end()) c->Sample(*this);

    if (playback_) {
        // Latch normally consumes motion. Without this, motion gathered during playback would pile
        // up and arrive in one burst afterwards.
        for (auto& [name, a] : axes_) a.motion_.clear();
        playback_(frame);
    } else {
        Latch();
    }
    latchedFrame_ = frame;
    // Comes last, when the frame's values are final and the ForEachLatched methods can report
    // them.
    if (latchObserver_) latchObserver_(frame);
}

void TouchKit::PlayButton(const std::string& name, bool held, bool down, bool up) {
    // Writes the latched state directly, past the holders and any waiting change.
    ButtonState& b = buttons_[name];
    b.held = held;
    b.down = down;
    b.up = up;
}

void TouchKit::PlayAxis(const std::string& name, const Vector2& value) {
    // Stored as given, neither clamped nor zeroed for an inactive name.
    GetAxisControl(name).value_ = value;
}

void TouchKit::ForEachLatchedButton(
    const std::function<void(const std::string&, bool, bool, bool)>& f) const {
    // Reports the raw latched state, so a held button of an inactive name shows as held here
    // although GetButton says false.
    for (const auto& [name, b] : buttons_) f(name, b.held, b.down, b.up);
}

void TouchKit::ForEachLatchedAxis(const std::function<void(const std::string&, const Vector2&)>& f) const {
    for (const auto& [name, a] : axes_) f(name, a.value_);
}

void TouchKit::Latch() {
    for (auto& [name, b] : buttons_) {
        bool prev = b.held;
        b.down = b.up = false;
        // Without a change, held carries over while down and up, cleared above, last a single
        // frame.
        if (!b.pendingChange) continue;
        b.held = *b.pendingChange;
        b.down = !prev && b.held;
        b.up = prev && !b.held;
        // A tap between frames leaves a waiting true and no holders: this latch gives down, finds
        // live false and queues it, and the next latch gives up.
        bool live = !b.holders.empty();
        // A second change waits for the next frame so a quick tap still shows as down, then up.
        if (live != b.held)
            b.pendingChange = live;
        else
            b.pendingChange.reset();
    }
    for (auto& [name, a] : axes_) {
        Vector2 sum(0, 0);
        for (auto& [source, v] : a.steady_) sum += v;
        for (auto& [source, v] : a.motion_) sum += v;
        // Motion counts for one frame only, while steady values stay until their source changes or
        // clears them.
        a.motion_.clear();
        // An inactive axis reads zero, yet its motion has been discarded above, so nothing stored
        // up is released on reactivation.
        a.value_ = Active(name) ? ClampAxes(sum) : Vector2(0, 0);
    }
}

}  // namespace engine
