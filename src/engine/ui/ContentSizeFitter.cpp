/*
 * Copies the minimum or preferred size computed by the object's GridLayoutGroup into its
 * RectTransform, one axis at a time. Fit does nothing if either component is missing or the grid
 * is disabled.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiConfig.h"

namespace engine {

REGISTER_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::Configure(ConfigReader& r) {
    uiconfig::Enum(r, "horizontalFit", horizontalFit, {"Unconstrained", "MinSize", "PreferredSize"});
    uiconfig::Enum(r, "verticalFit", verticalFit, {"Unconstrained", "MinSize", "PreferredSize"});
}

void ContentSizeFitter::Fit() {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    GridLayoutGroup* grid = gameObject().GetComponent<GridLayoutGroup>();
    if (!rt || !grid || !grid->enabled()) return;
    if (horizontalFit != FitMode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, horizontalFit == FitMode::MinSize
                                                                           ? grid->MinWidth()
                                                                           : grid->PreferredWidth());
    // Must follow the width step, because a Flexible grid's height is computed from the rect's
    // width. Six cells fitted to MinSize go down to one column and need six rows; measured first,
    // at an old width of three columns, the height would cover only two.
    if (verticalFit != FitMode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, verticalFit == FitMode::MinSize
                                                                         ? grid->MinHeight()
                                                                         : grid->PreferredHeight());
}

}  // namespace engine
