#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

// A mono clip at the mixer rate holding `value` in every frame: its start and end are exact
// to the sample in the output.
inline engine::AudioClipPtr Constant(std::int64_t frames, float value = 0.5f) {
    return std::make_shared<engine::AudioClip>("constant", 1, engine::AudioClip::kRate,
                                               std::vector<float>(static_cast<size_t>(frames), value));
}

// Frame i holds (i + 1) / 100000: every position of the clip is recognisable in the output.
inline engine::AudioClipPtr Ramp(std::int64_t frames) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(i + 1) / 100000.f;
    return std::make_shared<engine::AudioClip>("ramp", 1, engine::AudioClip::kRate, std::move(s));
}

}  // namespace audiotest
