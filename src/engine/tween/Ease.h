#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Easing curves of tweens. Every curve maps 0 to 0 and 1 to 1 exactly; the Back and Elastic
// curves overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for `t` in 0..1 (values outside are clamped).
float EaseValue(Ease ease, float t);

// The curve named in content ("OutQuad", "linear", ...; case-insensitive); empty when unknown.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
