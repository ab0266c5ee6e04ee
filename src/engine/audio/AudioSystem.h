#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSpatializer.h"
#include "engine/audio/Mixer.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;
class AudioListener;

// Which output a run wants. A window session asks for the device; headless runs, tests and a
// device that fails to open use the null output.
enum class AudioOutput { Null, Device };

// The world's audio: the mixer, its output device and the enabled sources and listeners.
//
// Every frame, in Update (after the components' Update) it pushes each source's volume, pitch,
// mute, loop and 3D gains to its voices, and then, with the null device, advances the audio
// clock by the frame's unscaled real time; in LateUpdate it pushes the gains again so sources
// and listeners moved late in the frame are heard where they are. With the SDL device the clock
// comes from the samples the device consumed.
class AudioSystem final : public System {
public:
    // `meter`: also without a sound card, mix what one would play, and print the output's levels
    // (Mixer::Levels) on standard error when the system goes.
    explicit AudioSystem(AudioOutput output = AudioOutput::Null, bool meter = false);
    ~AudioSystem() override;

    // The current world's audio system; null when there is no world or it has none.
    static AudioSystem* Current();

    Mixer& mixer() { return mixer_; }
    AudioDevice& device() { return *device_; }
    bool HasDevice() const { return device_->DrivesClock(); }

    // The audio clock game code reads (AudioSettings::dspTime). Normally the mixer's own, which
    // a sound card moves on its own thread. With a frame clock set, it holds still through each
    // frame at the value `clock` returns at the frame's start, given the mixer's: a recording
    // notes it there, a replay gives back the recorded one. Empty: the mixer's clock again.
    void SetFrameClock(std::function<double(double mixed)> clock);
    double GameClock() const { return frameClock_ ? heldClock_ : mixer_.DspTime(); }

    // Whether a source is heard, as game code asks it (AudioSource::isPlaying). The mixer's
    // answer follows the sound card's thread, so with `query` set it decides, given the mixer's
    // answer: a recording notes each one, a replay gives them back in order. Empty: the mixer's.
    void SetPlayingQuery(std::function<bool(bool mixed)> query) { playingQuery_ = std::move(query); }
    bool AnswerPlaying(bool mixed) const { return playingQuery_ ? playingQuery_(mixed) : mixed; }

    void BeginFrame() override;
    void Update() override;
    void LateUpdate() override;

    // Pushes every registered source's settings to the mixer now.
    void SyncSources();

    // The most recently enabled listener still enabled; null when none.
    AudioListener* ActiveListener() const { return listeners_.empty() ? nullptr : listeners_.back(); }
    // Pose of the active listener; null when none.
    const AudioListenerPose* ListenerPose();

    // Called by sources and listeners while they are enabled.
    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);

private:
    // Declared first: the device's thread calls the mixer until the device is closed.
    Mixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<Mixer::ParamUpdate> updates_;
    AudioListenerPose pose_;
    bool warnedNoListener_ = false;
    bool meter_ = false;
    std::function<double(double)> frameClock_;
    std::function<bool(bool)> playingQuery_;
    double heldClock_ = 0;
};

}  // namespace engine
