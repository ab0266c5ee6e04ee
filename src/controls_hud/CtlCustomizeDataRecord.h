#pragma once

#include "engine/core/Math.h"

// The layout of one on-screen control (its layout id `Id`): the anchored position (PX, PY) on the
// canvas of the controls, PZ carried along, and a uniform scale. DefaultPosition and DefaultScale
// are the factory layout, as the control is laid out in its template. Records are content
// (content/controllayout.json) and mirror the profile once CtlCustomize has loaded them.
struct CtlCustomizeDataRecord {
    int Id = 0;
    float PX = 0;
    float PY = 0;
    float PZ = 0;
    float Scale = 1;
    engine::Vector3 DefaultPosition{0, 0, 0};
    engine::Vector3 DefaultScale{1, 1, 1};

    engine::Vector3 position() const { return {PX, PY, PZ}; }
    engine::Vector3 localScale() const { return {Scale, Scale, 1}; }
};
