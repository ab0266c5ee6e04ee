/*
 * Copies a layout record onto a handle and keeps `scale` in step with the transform. Awake must
 * find the RectTransform before OnEnable runs Init, which otherwise places nothing. Changes
 * through SetScale raise an event, while Init writes silently.
 */
#include "controls_hud/UICtlCustomizeItemBase.h"

#include "controls_hud/CtlCustomize.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

REGISTER_COMPONENT(UICtlCustomizeItemBase);

void UICtlCustomizeItemBase::Configure(engine::ConfigReader& r) {
    r.Field("id", id);
}

void UICtlCustomizeItemBase::Awake() {
    rectTransform = gameObject().GetComponent<engine::RectTransform>();
}

void UICtlCustomizeItemBase::OnEnable() {
    if (CtlCustomize* layout = CtlCustomize::Instance) {
        // The callback goes through a Ref instead of `this`, so a handle that is gone by the time
        // of a save is skipped.
        engine::Ref<UICtlCustomizeItemBase> self(this);
        savedListener_ = layout->OnCustomConfigSaved.AddListener([self] {
            if (UICtlCustomizeItemBase* item = self.Get()) item->Init();
        });
    }
    Init();
}

void UICtlCustomizeItemBase::OnDisable() {
    // An id of 0 means nothing was subscribed, as when no layout existed in OnEnable.
    if (CtlCustomize* layout = CtlCustomize::Instance; layout && savedListener_)
        layout->OnCustomConfigSaved.RemoveListener(savedListener_);
    savedListener_ = 0;
}

void UICtlCustomizeItemBase::SetScale(float v) {
    if (v == scale) return;
    scale = v;
    transform().SetLocalScale(engine::Vector3(v, v, v));
    OnPosOrScaleUpdated.Invoke(this);
}

void UICtlCustomizeItemBase::Init() {
    CtlCustomize* layout = CtlCustomize::Instance;
    // Looked up afresh each time, so the handle does not rely on a record pointer from before a
    // save. It becomes null without a layout, and SetDefault skips such handles.
    customRecord = layout ? layout->GetCustomRecord(id) : nullptr;
    if (!customRecord || !rectTransform) return;
    rectTransform->anchoredPosition = engine::Vector2(customRecord->PX, customRecord->PY);
    transform().SetLocalScale(customRecord->localScale());
    scale = customRecord->Scale;
}
