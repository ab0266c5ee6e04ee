#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"

namespace engine {

NullAudioDevice::NullAudioDevice(Mixer& mixer) : mixer_(mixer), origin_(mixer.SamplesMixed()) {}

void NullAudioDevice::Advance(double seconds) {
    if (!(seconds > 0)) return;
    elapsed_ += seconds;
    std::int64_t target = origin_ + std::llround(elapsed_ * Mixer::kSampleRate);
    // Blocks of a typical device size keep each lock short and scheduled starts exact.
    constexpr std::int64_t kBlock = 4096;
    for (std::int64_t mixed = mixer_.SamplesMixed(); mixed < target; mixed = mixer_.SamplesMixed())
        mixer_.Mix(nullptr, static_cast<int>(std::min(kBlock, target - mixed)));
}

}  // namespace engine
