#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Toggle;

// Makes its enabled toggles exclusive (at most one on). Unless `allowSwitchOff`, one is always on:
// when the group starts with none on, the first registered is turned on; with several on, only
// the first stays on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // Fields: allowSwitchOff.
    void Configure(ConfigReader& r) override;
    void Start() override;

    // Turns every other toggle off (notifying them when `notify`).
    void NotifyToggleOn(Toggle& on, bool notify = true);
    bool AnyTogglesOn() const;
    bool AnyOtherOn(const Toggle& toggle) const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    void EnsureValidState();

    void RegisterToggle(Toggle& t);
    void UnregisterToggle(Toggle& t);
    std::vector<Toggle*> Toggles() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
