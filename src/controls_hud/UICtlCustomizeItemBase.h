#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class RectTransform;
}

struct CtlCustomizeDataRecord;

// One handle of the control-layout editor, standing for the on-screen control with layout id `id`.
// While enabled it follows the saved layout: it lays itself out from its record when enabled and
// again after every save (CtlCustomize::OnCustomConfigSaved), so unsaved moves are lost when the
// editor closes. Without a CtlCustomize or a record it keeps its template layout.
class UICtlCustomizeItemBase : public engine::Component {
public:
    int id = 0;
    float scale = 1;
    engine::RectTransform* rectTransform = nullptr;
    CtlCustomizeDataRecord* customRecord = nullptr;
    engine::UiEvent<UICtlCustomizeItemBase*> OnPosOrScaleUpdated;

    // Fields: id.
    void Configure(engine::ConfigReader& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    float Scale() const { return scale; }
    // A different value scales the handle to (v, v, v) and raises OnPosOrScaleUpdated.
    void SetScale(float v);
    // Lays the handle out from its record.
    void Init();

private:
    int savedListener_ = 0;
};
