/*
 * Holds references to registered toggles and enforces exclusivity by writing their state directly.
 * Toggle::Set asks AnyOtherOn before switching off and calls NotifyToggleOn after switching on,
 * while Start repairs whatever the initial states were.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/ui/Toggle.h"

namespace engine {

REGISTER_COMPONENT(ToggleGroup);

void ToggleGroup::Configure(ConfigReader& r) {
    r.Field("allowSwitchOff", allowSwitchOff);
}

void ToggleGroup::Start() {
    EnsureValidState();
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

void ToggleGroup::RegisterToggle(Toggle& t) {
    for (auto& r : toggles_)
        if (r.Get() == &t) return;
    toggles_.emplace_back(&t);
}

void ToggleGroup::UnregisterToggle(Toggle& t) {
    // Also sweeps out references whose toggle no longer exists.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    // Toggles() returns a separate vector, so a listener that registers or unregisters a toggle
    // does not disturb this loop.
    for (Toggle* t : Toggles()) {
        if (t == &on || !t->isOn_) continue;
        t->isOn_ = false;
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles())
        if (t->isOn()) return true;
    return false;
}

bool ToggleGroup::AnyOtherOn(const Toggle& toggle) const {
    for (Toggle* t : Toggles())
        if (t != &toggle && t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    // Without this, Set would refuse to switch off the last one. The setting is restored
    // afterwards, leaving the group with none on even where switching off is normally barred.
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) t->Set(false, notify);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    std::vector<Toggle*> all = Toggles();
    if (all.empty()) return;
    std::vector<Toggle*> on = ActiveToggles();
    if (!allowSwitchOff && on.empty()) {
        all.front()->isOn_ = true;
        all.front()->ShowGraphic();
        all.front()->onValueChanged.Invoke(true);
    } else if (on.size() > 1) {
        // Order of registration decides: with A off and B and C on, B stays on and C is switched
        // off and notified.
        NotifyToggleOn(*on.front());
    }
}

}  // namespace engine
