#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "engine/audio/Mixer.h"

namespace engine {

struct SdlAudioDevice::Impl {
    Mixer* mixer = nullptr;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec obtained{};
    std::string driver;

    static void Callback(void* user, Uint8* stream, int len) {
        auto* self = static_cast<Impl*>(user);
        int frames = len / static_cast<int>(sizeof(float) * Mixer::kChannels);
        self->mixer->MixToDevice(reinterpret_cast<float*>(stream), frames);
    }
};

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::unique_ptr<SdlAudioDevice>();
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(std::string("SDL audio did not start: ") + SDL_GetError());
    auto impl = std::make_unique<Impl>();
    impl->mixer = &mixer;
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    // About 21 ms: short enough for gunfire to feel immediate, long enough not to starve.
    want.samples = 1024;
    want.callback = &Impl::Callback;
    want.userdata = impl.get();
    // No allowed changes: SDL converts to whatever the hardware uses, so the mixer always
    // produces exactly this format and the clock counts 48 kHz frames.
    impl->device = SDL_OpenAudioDevice(nullptr, 0, &want, &impl->obtained, 0);
    if (impl->device == 0) {
        std::string why = std::string("no audio device opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    impl->driver = driver ? driver : "unknown";
    SDL_PauseAudioDevice(impl->device, 0);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(std::move(impl)));
}

SdlAudioDevice::SdlAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for a running callback, so the mixer is never called after this.
    SDL_CloseAudioDevice(impl_->device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::Name() const {
    return "SDL " + impl_->driver;
}

int SdlAudioDevice::BlockFrames() const {
    return impl_->obtained.samples;
}

}  // namespace engine
