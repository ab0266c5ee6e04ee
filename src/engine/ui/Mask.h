#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips its descendants to its object's rect like RectMask2D. Its own graphic is drawn only when
// `showMaskGraphic` is set; hidden, it still takes pointers.
class Mask : public Component {
public:
    bool showMaskGraphic = true;

    // Fields: showMaskGraphic.
    void Configure(ConfigReader& r) override;
};

}  // namespace engine
