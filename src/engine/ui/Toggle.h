#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

// An on/off switch; a click flips it while interactable. `graphic` (the checkmark) is shown only
// while on. In a group, turning one on turns the others off (each notified, before the one turned
// on), and unless the group allows switching off, the last one on cannot be turned off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    // Fields: those of Selectable, isOn, graphic (object path), group (object path).
    void Configure(ConfigReader& r) override;

    bool isOn() const { return isOn_; }
    // Notifies onValueChanged when the state changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& data) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
