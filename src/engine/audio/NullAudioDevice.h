#pragma once

#include <cstdint>

#include "engine/audio/AudioDevice.h"

namespace engine {

class Mixer;

// No output: each Advance(seconds) runs the mixer (without producing samples) up to the sample
// nearest to the total time advanced so far, so voices end and the audio clock moves exactly as
// if a sound card had played that long, and the clock never drifts from the game loop's real time.
class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(Mixer& mixer);
    bool DrivesClock() const override { return false; }
    void Advance(double seconds) override;
    std::string Name() const override { return "null"; }

private:
    Mixer& mixer_;
    double elapsed_ = 0;
    std::int64_t origin_;
};

}  // namespace engine
