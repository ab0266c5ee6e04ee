/*
 * Holds an on/off state and shows it through the alpha of a graphic. Clicks and setters go through
 * Set, which consults the group before changing anything. The toggle is registered with its group
 * only while enabled, but keeps its state when disabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

REGISTER_COMPONENT(Toggle);

void Toggle::Configure(ConfigReader& r) {
    Selectable::Configure(r);
    r.Field("isOn", isOn_);
    r.Reference("graphic", graphic);
    r.Reference("group", group_);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(*this);
        // A toggle enabled while on takes over the group: the others are switched off and
        // notified.
        if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(*this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(*this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (isOn_ && group->isActiveAndEnabled()) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.Get();
    bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    // Refuses to switch off the last toggle that is on, before any state or listener is touched.
    if (grouped && !value && !g->allowSwitchOff && !g->AnyOtherOn(*this)) return;
    // Stored before the group is told, so listeners of the toggles being switched off already see
    // this one on.
    isOn_ = value;
    if (grouped && value) g->NotifyToggleOn(*this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetRendererAlpha(isOn_ ? 1.f : 0.f);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine
