/*
 * Turns finger calls into posted mouse events. Down, Move and Up hand each finger to share_, which
 * decides who owns the single pointer and answers with press, move and release operations; Flush
 * gathers these in pending_ and sends them in order through Post. AfterFrame must keep running,
 * since a deferred release happens only in its Tick. pressedFinger_ and pressedFrame_ record what
 * was really posted, which can lag behind what share_ has decided.
 */
#include "tools/autoplay/MouseFinger.h"

#include <algorithm>

#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/TouchKit.h"
#include "tools/autoplay/FingerTarget.h"

MouseFinger::MouseFinger(engine::TouchKit& kit, engine::Window& window) : kit_(kit), window_(window) {
    KeepMouseLookOff();
}

MouseFinger::~MouseFinger() {
    // The button does not stay down for whoever plays next.
    if (pressedFinger_ >= 0) Post(engine::InputEvent::Type::PointerUp, 1, cursor_);
}

void MouseFinger::KeepMouseLookOff() {
    // The HUD turns mouse look on whenever it shows; the mouse here is a finger.
    if (kit_.mouseLookEnabled()) kit_.SetMouseLookEnabled(false);
}

void MouseFinger::Down(int finger, const engine::Vector2& at, bool tap) {
    const FingerTarget target = FingerTarget::At(kit_, at);
    int rank = kHoldRank;
    // The tap test comes first, so a tap over the look area ranks 3 and not 1, while its options
    // below still follow the target.
    if (tap)
        rank = kTapRank;
    else if (target.kind == FingerTarget::Kind::Stick)
        rank = kStickRank;
    else if (target.kind == FingerTarget::Kind::Look)
        rank = kLookRank;
    PointerShare::Options options;
    options.lendsWhenIdle = target.kind == FingerTarget::Kind::Look;
    options.mustLand = tap;
    if (target.kind == FingerTarget::Kind::Stick) options.resume = PointerShare::Resume::FromStart;
    if (target.kind == FingerTarget::Kind::Look) options.resume = PointerShare::Resume::AtStart;
    share_.Down(finger, rank, at, engine::Time::frameCount(), options);
    Flush();
}

void MouseFinger::Move(int finger, const engine::Vector2& at) {
    share_.Move(finger, at, engine::Time::frameCount());
    Flush();
}

void MouseFinger::Up(int finger, const engine::Vector2&) {
    share_.Up(finger, engine::Time::frameCount());
    Flush();
}

bool MouseFinger::Landed(int finger) const {
    // The share may have granted a press that still sits in pending_, so both records must agree.
    // A press posted in frame 200 counts as landed from frame 201.
    return share_.holder() == finger && pressedFinger_ == finger &&
           engine::Time::frameCount() > pressedFrame_;
}

bool MouseFinger::Delivered(int finger) const {
    // A tap lifted early stays down in the share until its late release; after that, its
    // operations may still wait in pending_.
    if (share_.IsDown(finger)) return false;
    return std::none_of(pending_.begin(), pending_.end(),
                        [&](const PointerShare::Op& op) { return op.finger == finger; });
}

void MouseFinger::AfterFrame(long long frame) {
    KeepMouseLookOff();
    share_.Tick(frame);
    Flush();
}

void MouseFinger::Post(engine::InputEvent::Type type, int button, const engine::Vector2& at) {
    engine::InputEvent e;
    e.type = type;
    e.pointerKind = engine::InputEvent::PointerKind::Mouse;
    e.button = button;
    e.x = at.x;
    e.y = at.y;
    // Motion is measured from the last posted position, so cursor_ may change only after this.
    // From (10, 10) to (50, 30) it is 40 and 20.
    e.dx = at.x - cursor_.x;
    e.dy = at.y - cursor_.y;
    if (!window_.Post(e)) engine::Log::Warn("autopilot: the window refused a mouse event");
    cursor_ = at;
}

void MouseFinger::Flush() {
    // TakeOps empties the share's list, so operations produced during a capture are kept here;
    // losing one could part a press from its release.
    for (const PointerShare::Op& op : share_.TakeOps()) pending_.push_back(op);
    if (pending_.empty() || kit_.pointerCaptured()) return;
    using T = engine::InputEvent::Type;
    for (const PointerShare::Op& op : pending_) {
        switch (op.kind) {
            case PointerShare::Kind::Press:
                // The cursor travels there first, as a hand moves the mouse before it clicks.
                Post(T::PointerMove, 0, op.at);
                // The move has already put cursor_ at this point, so the press itself carries no
                // motion.
                Post(T::PointerDown, 1, op.at);
                pressedFinger_ = op.finger;
                pressedFrame_ = engine::Time::frameCount();
                break;
            case PointerShare::Kind::Move:
                Post(T::PointerMove, 1, op.at);
                break;
            case PointerShare::Kind::Release:
                Post(T::PointerUp, 1, op.at);
                if (pressedFinger_ == op.finger) pressedFinger_ = -1;
                break;
        }
    }
    pending_.clear();
}
