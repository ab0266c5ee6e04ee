#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSpatializer.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// A sound player on a scene object. It has one main voice (Play, PlayScheduled) plus any number
// of overlapping one-shots (PlayOneShot). Changes to the public fields are heard from the next
// audio system update (the same frame); one-shots follow the source's volume, pitch, mute and
// position too. Without an audio system in the world every call is a silent no-op.
//
// Disabling the source stops all its voices, and a disabled source (or one on an inactive
// object) ignores play calls; with playOnAwake and a clip it starts playing each time it is
// enabled.
//
// Content fields: "clip" (asset path), "volume", "pitch", "mute", "loop", "playOnAwake",
// "spatialBlend" (0 = 2D .. 1 = 3D), "minDistance", "maxDistance", "rolloffMode"
// ("Logarithmic" / "Linear" or 0 / 1).
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    ~AudioSource() override;

    void Configure(ConfigReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;

    // Starts `clip` now from the set time (0 unless SetTime was called), replacing what the main
    // voice played. Unpauses the source.
    void Play();
    // Starts `clip` at audio-clock time `dspTime` (AudioSettings::dspTime), landing on the exact
    // output sample; a time already past starts at once. A main voice still waiting is replaced;
    // one already sounding plays on until the new start, then ends.
    void PlayScheduled(double dspTime);
    void PlayDelayed(float delaySeconds);
    // Ends the main voice at audio-clock time `dspTime`.
    void SetScheduledEndTime(double dspTime);
    // Plays `oneShotClip` once over whatever is playing, at volume x `volumeScale`. Null: nothing.
    void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale = 1);
    // Stops the main voice and every one-shot; the time returns to 0.
    void Stop();
    // Holds every voice where it is (a scheduled start keeps its remaining delay).
    void Pause();
    void UnPause();

    // A voice (main or one-shot) is scheduled or sounding and the source is not paused.
    bool isPlaying() const;
    // Position of the main voice in its clip, in seconds.
    float time() const;
    void SetTime(float seconds);

    // Plays `clip` from a temporary 3D source at `position`, removed when the clip has ended.
    static void PlayClipAtPoint(const AudioClipPtr& clip, const Vector3& position, float volume = 1);
    // The same without a place: a 2D one-shot, heard at `volume` wherever the listener is.
    static void PlayClip2D(const AudioClipPtr& clip, float volume = 1);

    // The left and right gains the source's settings and position give now (volume, mute and 3D).
    AudioSpatializer::Gains CurrentGains() const;

private:
    friend class AudioSystem;
    struct OneShot {
        Mixer::VoiceId id;
        float scale;
    };
    AudioSystem* Audio();
    Mixer::VoiceParams ParamsFor(float scale, bool isMain, const AudioSpatializer::Gains& gains) const;
    AudioSpatializer::Gains SpatialGains(AudioSystem& audio) const;
    void StartMain(std::int64_t startSample);
    // Audio system side of a frame: append updates for every voice; then drop the ended ones.
    void CollectUpdates(std::vector<Mixer::ParamUpdate>& out);
    void ApplyUpdateResults(const Mixer::ParamUpdate* results);
    size_t VoiceSlots() const { return (main_ ? 1 : 0) + oneShots_.size(); }
    void SystemGone() {
        system_ = nullptr;
        main_ = 0;
        oneShots_.clear();
    }

    AudioSystem* system_ = nullptr;
    Mixer::VoiceId main_ = 0;
    std::vector<OneShot> oneShots_;
    bool paused_ = false;
    double startTime_ = 0;
};

}  // namespace engine
