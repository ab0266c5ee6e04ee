#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class Mixer;

// No output: each Advance(seconds) runs the mixer (without producing samples) up to the sample
// nearest to the total time advanced so far, so voices end and the audio clock moves exactly as
// if a sound card had played that long, and the clock never drifts from the game loop's real time.
// With `render` it mixes the samples a sound card would get (Mixer::MixToDevice) and drops them,
// so the mixer's output levels can be measured without one.
class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(Mixer& mixer, bool render = false);
    bool DrivesClock() const override { return false; }
    void Advance(double seconds) override;
    std::string Name() const override { return "null"; }

private:
    Mixer& mixer_;
    bool render_ = false;
    std::vector<float> scratch_;
    double elapsed_ = 0;
    std::int64_t origin_;
};

}  // namespace engine
