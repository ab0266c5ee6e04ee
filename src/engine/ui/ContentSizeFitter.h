#pragma once

#include "engine/core/Component.h"

namespace engine {

// Resizes its object to the size its GridLayoutGroup asks for (a scroll list's content growing
// with its rows), along the axes that are not Unconstrained. Width is fitted before height, since
// a flexible grid's row count depends on its width. Without an enabled layout group on the same
// object it leaves the size alone.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Fields: horizontalFit, verticalFit (Unconstrained, MinSize, PreferredSize).
    void Configure(ConfigReader& r) override;

    // Applies the fit now (the layout pass calls it).
    void Fit();
};

}  // namespace engine
