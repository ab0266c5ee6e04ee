/*
 * Switches the on-screen stick off and on again in a fixed rhythm and records how the thumb copes:
 * how often it was cut off while holding the stick, and the longest time it then stayed down
 * without holding a stick that was back on.
 */
#include "StickCutter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/TouchJoystick.h"
#include "engine/input/TouchKit.h"
#include "engine/ui/UiEventSystem.h"

REGISTER_COMPONENT(StickCutter);

void StickCutter::Start() {
    cutsUnderThumb = 0;
    longestOrphan = 0;
    since_ = engine::Time::timeAsDouble();
}

void StickCutter::Update() {
    engine::TouchKit* kit = engine::TouchKit::Current();
    engine::UiEventSystem* ui = engine::UiEventSystem::Current();
    engine::TouchJoystick* stick = engine::GameObject::FindObjectOfType<engine::TouchJoystick>();
    if (!kit || !ui || !stick) return;
    const double now = engine::Time::timeAsDouble();
    const double t = now - since_;
    const int period = static_cast<int>(std::floor(t / kPeriod));
    // The first period passes without a cut; each later one begins with the stick off for kOffFor
    // seconds.
    const bool off = period > 0 && t - period * kPeriod < kOffFor;
    if (off && !off_) {
        if (stick->held()) ++cutsUnderThumb;
        kit->SetControlActive(stick->controlName, false);
    } else if (!off && off_) {
        kit->SetControlActive(stick->controlName, true);
    }
    off_ = off;
    const bool orphan = !off && ui->GetPointer(kThumb) && !stick->held();
    if (!orphan) {
        orphanSince_ = -1;
        return;
    }
    // A negative value means that no such stretch is running.
    if (orphanSince_ < 0) orphanSince_ = now;
    longestOrphan = std::max(longestOrphan, now - orphanSince_);
}
