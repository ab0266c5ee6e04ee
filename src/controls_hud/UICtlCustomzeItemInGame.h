#pragma once

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

// On each real on-screen control of a match: lays the control out from the saved layout of its
// layout id when created, and again after every save while enabled. Without a CtlCustomize or a
// record for `id` the control keeps its template layout.
class UICtlCustomzeItemInGame : public engine::Component {
public:
    int id = 0;
    engine::RectTransform* RecT = nullptr;

    // Fields: id.
    void Configure(engine::ConfigReader& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();
    int savedListener_ = 0;
};
