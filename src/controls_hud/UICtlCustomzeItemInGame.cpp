/*
 * Places a match control through CtlCustomize. Awake finds the rect and applies the layout once;
 * OnEnable just subscribes, so that later saves run Apply again until OnDisable.
 */
#include "controls_hud/UICtlCustomzeItemInGame.h"

#include "controls_hud/CtlCustomize.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

REGISTER_COMPONENT(UICtlCustomzeItemInGame);

void UICtlCustomzeItemInGame::Configure(engine::ConfigReader& r) {
    r.Field("id", id);
}

void UICtlCustomzeItemInGame::Awake() {
    // Must come before Apply, which does nothing while `RecT` is null.
    RecT = gameObject().GetComponent<engine::RectTransform>();
    Apply();
}

void UICtlCustomzeItemInGame::OnEnable() {
    CtlCustomize* layout = CtlCustomize::Instance;
    if (!layout) return;
    // Captured in place of `this`, so a save notice does not touch a control that no longer
    // exists.
    engine::Ref<UICtlCustomzeItemInGame> self(this);
    savedListener_ = layout->OnCustomConfigSaved.AddListener([self] {
        if (UICtlCustomzeItemInGame* item = self.Get()) item->Apply();
    });
}

void UICtlCustomzeItemInGame::OnDisable() {
    if (CtlCustomize* layout = CtlCustomize::Instance; layout && savedListener_)
        layout->OnCustomConfigSaved.RemoveListener(savedListener_);
    // Back to 0, the mark for no subscription, so a second OnDisable removes nothing.
    savedListener_ = 0;
}

void UICtlCustomzeItemInGame::Apply() {
    if (CtlCustomize* layout = CtlCustomize::Instance; layout && RecT) layout->SetSizeAndPosition(id, *RecT);
}
