#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

class UICtlCustomizeItem;
class UICtlCustomizeItemBase;

// The control-layout editor, a panel of the settings window (in the menu and in a match). It
// holds one handle (UICtlCustomizeItem) per on-screen control under `area`, laid out in the units
// of the match's control canvas: `area` is sized and scaled each frame so that one of its units
// is one unit of a canvas scaled like the controls' (`referenceResolution`,
// `matchWidthOrHeight`), whatever canvas the editor itself lies on.
//
// Tapping or starting to drag a handle selects it: the selection frame covers it and the scale
// slider ("Slider_Scale", with the percentage text) sits just above it; the slider hides while a
// handle is dragged. "Button_Save" saves the handles' layout (CtlCustomize::SaveCustom) and hides
// the editor; "Button_Cancel" hides it (the handles go back to the saved layout when shown
// again); "Button_Default" puts every handle at its factory place, saved only by Save.
class UICtlCustomize : public engine::Component {
public:
    static constexpr const char* kSaveName = "Button_Save";
    static constexpr const char* kCancelName = "Button_Cancel";
    static constexpr const char* kDefaultName = "Button_Default";
    static constexpr const char* kSliderName = "Slider_Scale";

    std::vector<UICtlCustomizeItem*> ctlItems;
    engine::Ref<engine::Slider> sizeScaleSlider;
    engine::Ref<engine::Text> slizeScaleValue;
    engine::Ref<engine::RectTransform> selectedTrans;
    engine::Ref<engine::RectTransform> area;
    engine::Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    UICtlCustomizeItem* crtItem = nullptr;

    // Fields: sizeScaleSlider, slizeScaleValue, selectedTrans, area (object paths),
    // referenceResolution, matchWidthOrHeight.
    void Configure(engine::ConfigReader& r) override;
    // Finds the handles under `area` and the three buttons (a missing one is broken content).
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Show();
    void Save();
    void Cancel();
    void SetDefault();
    bool IsShown() const;

    void OnScaleSliderChanged(float v);
    // "{0:P0}": 1.2 reads 120%.
    static std::string Percent(float v);

private:
    void Select(UICtlCustomizeItem* item);
    void PlaceFrame(const UICtlCustomizeItemBase& item);
    void ShowSlider(bool on);
    void FitArea();
    std::vector<UICtlCustomizeItemBase*> Items() const;

    struct Subscription {
        UICtlCustomizeItem* item;
        int clicked, updated, begin, drop;
    };
    std::vector<Subscription> subscriptions_;
};
