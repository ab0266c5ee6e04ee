#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class Mixer;

// The sound card through SDL2: 48 kHz stereo float, converted by SDL when the hardware wants
// another format. SDL's audio thread calls the mixer for every block it plays, so the audio clock
// is the count of samples the device consumed. Open() initialises SDL's audio subsystem (its
// driver follows SDL_AUDIODRIVER, e.g. "dummy" or "disk") and closing releases it.
class SdlAudioDevice final : public AudioDevice {
public:
    // Null (with `error` filled) when SDL audio cannot start or no device opens.
    static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, std::string* error = nullptr);
    ~SdlAudioDevice() override;

    bool DrivesClock() const override { return true; }
    void Advance(double) override {}
    std::string Name() const override;
    // Frames per block the device asked for.
    int BlockFrames() const;

private:
    struct Impl;
    explicit SdlAudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
