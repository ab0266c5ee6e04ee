/*
 * Runs an editing session over a set of draggable handles. Awake collects the handles and wires
 * the buttons and the slider once, while OnEnable subscribes to the handles' events and OnDisable
 * undoes that. Those events lead to Select, PlaceFrame and ShowSlider, which share `crtItem`, the
 * current selection. Slider changes go the other way: they scale the selected handle, whose update
 * event then moves the frame. Edits live in the handles' transforms until Save passes them to
 * CtlCustomize.
 */
#include "controls_hud/UICtlCustomize.h"

#include <cmath>
#include <string>

#include "controls_hud/CtlCustomize.h"
#include "controls_hud/UICtlCustomizeItem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/services/GameUtility.h"
#include "frontend/windows/EventTriggerListener.h"

REGISTER_COMPONENT(UICtlCustomize);

void UICtlCustomize::Configure(engine::ConfigReader& r) {
    r.Reference("sizeScaleSlider", sizeScaleSlider);
    r.Reference("slizeScaleValue", slizeScaleValue);
    r.Reference("selectedTrans", selectedTrans);
    r.Reference("area", area);
    r.Field("referenceResolution", referenceResolution);
    r.Field("matchWidthOrHeight", matchWidthOrHeight);
}

void UICtlCustomize::Awake() {
    // Without an `area` the handles are looked for under the editor itself, and FitArea does
    // nothing.
    engine::GameObject* root = area ? &area->gameObject() : &gameObject();
    for (UICtlCustomizeItem* item : root->GetComponentsInChildren<UICtlCustomizeItem>(true))
        ctlItems.push_back(item);
    auto button = [this](const char* name) {
        auto* b = GameUtility::FindDeepChild<engine::Button>(&transform(), name);
        if (!b)
            throw engine::ContentError("layout editor '" + gameObject().name + "' has no button '" + name +
                                       "'");
        return b;
    };
    EventTriggerListener::OnClickAddListener(
        button(kSaveName), [this] { Save(); }, true);
    EventTriggerListener::OnClickAddListener(
        button(kCancelName), [this] { Cancel(); }, true);
    EventTriggerListener::OnClickAddListener(
        button(kDefaultName), [this] { SetDefault(); }, true);
    // The slider is optional: without one the layout can still be moved, saved and reset.
    if (engine::Slider* slider = sizeScaleSlider.Get())
        slider->onValueChanged.AddListener([this](float v) { OnScaleSliderChanged(v); });
}

void UICtlCustomize::OnEnable() {
    FitArea();
    for (UICtlCustomizeItem* item : ctlItems) {
        // The listener ids are kept per handle so that OnDisable can remove exactly these four. If
        // they stayed, each reopening would add another set and one tap would run Select several
        // times.
        Subscription s{item, 0, 0, 0, 0};
        s.clicked = item->OnPointClicked.AddListener([this](UICtlCustomizeItem* i) { Select(i); });
        // The frame belongs to the selection, so an update from another handle must not pull it
        // away.
        s.updated = item->OnPosOrScaleUpdated.AddListener([this](UICtlCustomizeItemBase* i) {
            if (i == crtItem) PlaceFrame(*i);
        });
        s.begin = item->OnBeginDragE.AddListener([this](UICtlCustomizeItem*) { ShowSlider(false); });
        s.drop = item->OnDropE.AddListener([this](UICtlCustomizeItem* i) {
            if (i == crtItem) ShowSlider(true);
        });
        subscriptions_.push_back(s);
    }
    if (selectedTrans) selectedTrans->gameObject().SetActive(false);
    ShowSlider(false);
}

void UICtlCustomize::OnDisable() {
    for (const Subscription& s : subscriptions_) {
        s.item->OnPointClicked.RemoveListener(s.clicked);
        s.item->OnPosOrScaleUpdated.RemoveListener(s.updated);
        s.item->OnBeginDragE.RemoveListener(s.begin);
        s.item->OnDropE.RemoveListener(s.drop);
    }
    subscriptions_.clear();
    if (selectedTrans) selectedTrans->gameObject().SetActive(false);
    ShowSlider(false);
    // With no selection, a slider change or SetDefault before the next tap leaves the frame and
    // slider hidden.
    crtItem = nullptr;
}

void UICtlCustomize::Update() {
    FitArea();
}

void UICtlCustomize::FitArea() {
    engine::RectTransform* a = area.Get();
    if (!a) return;
    const engine::Vector2 screen = engine::Canvas::ScreenSize();
    // An empty screen would send zero into log2, so the previous fit is kept.
    if (screen.x <= 0 || screen.y <= 0) return;
    // The two ratios are blended as logarithms, so double width and half height cancel out at a
    // match of 0.5. For a 1280x720 reference, a 2560x720 screen gives logW = 1 and logH = 0, so
    // `controls` is 2^0.5, about 1.41. A match of 0 uses the width alone, 1 the height alone.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float controls = std::exp2(logW + (logH - logW) * matchWidthOrHeight);
    engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    const float own = canvas ? canvas->rootCanvas()->scaleFactor() : 1.f;
    a->anchorMin = a->anchorMax = a->pivot = engine::Vector2(0.5f, 0.5f);
    a->anchoredPosition = engine::Vector2(0, 0);
    // The size is in control units: a 1920x1080 screen with `controls` at 1.5 gives 1280x720.
    a->sizeDelta = screen / controls;
    // The editor's root canvas already scales by `own`, so dividing by it leaves just `controls`.
    // With `own` = 2 and `controls` = 1.5 the local scale is 0.75, and 2 * 0.75 = 1.5 pixels per
    // unit.
    a->transform().SetLocalScale(engine::Vector3(controls / own, controls / own, 1));
}

void UICtlCustomize::Show() {
    gameObject().SetActive(true);
}

bool UICtlCustomize::IsShown() const {
    return gameObject().activeInHierarchy();
}

std::vector<UICtlCustomizeItemBase*> UICtlCustomize::Items() const {
    return {ctlItems.begin(), ctlItems.end()};
}

void UICtlCustomize::Save() {
    // Saving comes before hiding, because the handles reload their records when they are enabled
    // again. Without a layout the error is logged and the editor still closes.
    if (CtlCustomize* layout = CtlCustomize::Instance)
        layout->SaveCustom(Items());
    else
        engine::Log::Error("layout editor: no control layout (CtlCustomize) to save into");
    gameObject().SetActive(false);
}

void UICtlCustomize::Cancel() {
    gameObject().SetActive(false);
}

void UICtlCustomize::SetDefault() {
    for (UICtlCustomizeItem* item : ctlItems) {
        const CtlCustomizeDataRecord* rec = item->customRecord;
        // A handle with no record or no RectTransform stays as it is.
        if (!rec || !item->rectTransform) continue;
        item->rectTransform->anchoredPosition =
            engine::Vector2(rec->DefaultPosition.x, rec->DefaultPosition.y);
        item->transform().SetLocalScale(rec->DefaultScale);
        // Written directly instead of through SetScale, so no update event is raised. It must
        // match the transform, because SetScale ignores a value equal to `scale`.
        item->scale = rec->DefaultScale.x;
    }
    // As no events were raised above, selecting the same handle again refreshes the frame, the
    // slider and the percentage.
    if (crtItem) Select(crtItem);
}

void UICtlCustomize::Select(UICtlCustomizeItem* item) {
    // Set before ShowSlider, which keeps the slider hidden while there is no selection.
    crtItem = item;
    if (!item) return;
    if (selectedTrans) selectedTrans->gameObject().SetActive(true);
    ShowSlider(true);
    // Set without notifying, so that showing a handle's scale does not come back through
    // OnScaleSliderChanged as an edit.
    if (engine::Slider* slider = sizeScaleSlider.Get()) slider->SetValueWithoutNotify(item->scale);
    if (engine::Text* text = slizeScaleValue.Get()) text->text = Percent(item->scale);
    PlaceFrame(*item);
}

void UICtlCustomize::OnScaleSliderChanged(float v) {
    if (crtItem) crtItem->SetScale(v);
    if (engine::Text* text = slizeScaleValue.Get()) text->text = Percent(v);
}

std::string UICtlCustomize::Percent(float v) {
    // Rounds to the nearest whole percent instead of cutting off: 1.15f is stored slightly below
    // 1.15, and still reads 115%, not 114%.
    return std::to_string(static_cast<long>(std::lround(v * 100.0))) + "%";
}

void UICtlCustomize::ShowSlider(bool on) {
    if (engine::Slider* slider = sizeScaleSlider.Get()) slider->gameObject().SetActive(on && crtItem);
}

void UICtlCustomize::PlaceFrame(const UICtlCustomizeItemBase& item) {
    const engine::RectTransform* r = item.rectTransform;
    if (!r) return;
    const engine::Vector3 scale = item.transform().GetLocalScale();
    if (engine::RectTransform* frame = selectedTrans.Get()) {
        // Anchors and positions are relative to the parent, so the frame and the slider match the
        // handle when they share a parent rect of the same size and place.
        frame->anchorMin = r->anchorMin;
        frame->anchorMax = r->anchorMax;
        frame->pivot = r->pivot;
        frame->anchoredPosition = r->anchoredPosition;
        frame->sizeDelta = r->sizeDelta;
        frame->transform().SetLocalScale(scale);
    }
    engine::Slider* slider = sizeScaleSlider.Get();
    auto* s = slider ? slider->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!s) return;
    s->anchorMin = r->anchorMin;
    s->anchorMax = r->anchorMax;
    s->pivot = r->pivot;
    const float height = r->rect().height;
    // The first term reaches the handle's scaled top edge, the second lifts the slider so its
    // bottom rests there. With y = 200, pivot 0.5, height 100 and scale 1.2 the top is 200 + 60 =
    // 260; an unscaled slider 40 high then goes to 280.
    s->anchoredPosition =
        engine::Vector2(r->anchoredPosition.x, r->anchoredPosition.y + (1 - r->pivot.y) * height * scale.y +
                                                   s->rect().height * s->pivot.y);
}
