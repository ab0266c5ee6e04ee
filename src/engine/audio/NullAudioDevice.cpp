/*
 * Turns elapsed seconds into mixed blocks, with the mixer's clock at construction as the origin.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"

namespace engine {

NullAudioDevice::NullAudioDevice(Mixer& mixer, bool render)
    : mixer_(mixer), render_(render), origin_(mixer.SamplesMixed()) {}

void NullAudioDevice::Advance(double seconds) {
    // Written this way round, the test also rejects NaN.
    if (!(seconds > 0)) return;
    elapsed_ += seconds;
    // Rounding the total keeps small steps: 100 calls of 0.00001 s make 48 samples, while each
    // alone would round to 0.
    std::int64_t target = origin_ + std::llround(elapsed_ * Mixer::kSampleRate);
    // Blocks of a typical device size keep each lock short and scheduled starts exact.
    constexpr std::int64_t kBlock = 4096;
    if (render_) scratch_.resize(static_cast<size_t>(kBlock) * Mixer::kChannels);
    for (std::int64_t mixed = mixer_.SamplesMixed(); mixed < target; mixed = mixer_.SamplesMixed()) {
        const int frames = static_cast<int>(std::min(kBlock, target - mixed));
        if (render_)
            mixer_.MixToDevice(scratch_.data(), frames);
        else
            mixer_.Mix(nullptr, frames);
    }
}

}  // namespace engine
