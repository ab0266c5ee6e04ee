#pragma once

#include <string>

namespace engine {

// Where the mixer's output goes. A real device pulls blocks from the mixer on its own audio
// thread, which advances the audio clock by the samples played; the null device has no output
// and advances the clock when the game loop tells it how much real time passed.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // True when the device itself drives the mixer (the clock then ignores Advance).
    virtual bool DrivesClock() const = 0;
    // Game-loop tick of `seconds` real (unscaled) time.
    virtual void Advance(double seconds) = 0;
    virtual std::string Name() const = 0;
};

}  // namespace engine
