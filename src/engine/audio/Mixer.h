#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Limiter.h"

namespace engine {

// Our software mixer: 48 kHz stereo float output from any number of voices (a clip playing with
// its own volume, pitch, pan gains, loop flag and start sample).
//
// The audio clock is the count of frames mixed so far: DspTime() = SamplesMixed() / 48000. A
// voice started at sample S contributes from exactly output frame S (if S is already past when
// the next block is mixed, from that block's first frame). With pitch p the voice reads the
// clip at positions 0, p, 2p, ... interpolated linearly; it ends after the last frame unless it
// loops, or at its end sample when one is set.
//
// Threads: Mix() runs on the device's audio thread, everything else on the game thread. One
// mutex guards the voices; Mix() holds it for a single block (about 0.1 ms for 32 voices in an
// optimized build), every other call only for a copy of a few fields, so neither side waits long. Clips are
// immutable and shared, so a clip dropped by the game stays alive until its last voice ends. SamplesMixed()
// is an atomic read that never blocks.
class Mixer {
public:
    static constexpr int kSampleRate = AudioClip::kRate;
    static constexpr int kChannels = 2;
    // Beyond this the oldest non-looping voice is dropped to make room.
    static constexpr int kMaxVoices = 128;
    // Start sample meaning "at the next mixed frame".
    static constexpr std::int64_t kNow = -1;

    using VoiceId = std::uint64_t;

    struct VoiceParams {
        float volume = 1;
        // Playback speed; 2 plays an octave up in half the time. Clamped to 0..16.
        float pitch = 1;
        // Pan and distance gains per output channel (a stereo clip's channels map one to one).
        float gainLeft = 1;
        float gainRight = 1;
        bool loop = false;
        // A muted voice keeps advancing, silently.
        bool mute = false;
    };
    struct ParamUpdate {
        VoiceId id = 0;
        VoiceParams params;
        // Written back: false when the voice has ended (or never existed).
        bool alive = false;
    };
    struct VoiceStatus {
        bool alive = false;
        // Its start sample has been reached.
        bool started = false;
        bool paused = false;
        // Read position in clip frames.
        double clipFrame = 0;
    };

    Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Starts `clip` at output sample `startSample` (kNow: the next mixed frame) from clip frame
    // `clipFrame`. Returns 0 for a null or empty clip.
    VoiceId Play(AudioClipPtr clip, const VoiceParams& params, std::int64_t startSample = kNow,
                 double clipFrame = 0);
    void Stop(VoiceId id);
    // A paused voice holds its position; a paused voice that has not started yet keeps the rest
    // of its delay, and a set end sample moves with the pause.
    void SetPaused(VoiceId id, bool paused);
    // Volume and pan changes glide over the next mixed block so they never click.
    void SetParams(VoiceId id, const VoiceParams& params);
    // One lock for many voices (a frame's worth of source updates); marks which are alive.
    void SetParams(std::span<ParamUpdate> updates);
    // The voice ends when output sample `sample` is reached; a negative value clears it.
    void SetEndSample(VoiceId id, std::int64_t sample);
    void Seek(VoiceId id, double clipFrame);
    VoiceStatus Status(VoiceId id) const;
    int VoiceCount() const;

    // Scales every voice (the listener's volume).
    void SetMasterVolume(float volume);
    float MasterVolume() const;

    // Mixes the next `frames` frames into `out` (interleaved stereo, overwritten): the plain sum
    // of the voices, which may pass 1 when many play at once. With a null `out` the voices and the
    // clock advance without output.
    void Mix(float* out, int frames);
    // What a device plays: Mix through the output limiter (engine::Limiter), so loud moments are
    // turned down smoothly and no sample passes Limiter::kCeiling. The sound lags the audio clock
    // by Limiter::kLookAheadFrames (5 ms). Devices call only this, in order, from one thread.
    void MixToDevice(float* out, int frames);

    // The levels of everything MixToDevice has produced: the loudest sample of the plain sum and
    // of the output, and the output samples at full scale (|x| >= 1, what a sound card clips).
    struct OutputLevels {
        std::int64_t frames = 0;
        float loudestSum = 0;
        float loudestOut = 0;
        std::int64_t clippedOut = 0;
        // Samples of the plain sum at full scale: what a hard clamp would have clipped.
        std::int64_t clippedSum = 0;
    };
    OutputLevels Levels() const;

    std::int64_t SamplesMixed() const { return samplesMixed_.load(std::memory_order_acquire); }
    double DspTime() const { return static_cast<double>(SamplesMixed()) / kSampleRate; }
    // The output sample a clock time falls on.
    static std::int64_t SampleAt(double dspTime);

private:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        VoiceParams params;
        std::int64_t startSample = kNow;
        std::int64_t endSample = -1;
        double position = 0;
        // Gains applied at the end of the last block; the next block ramps to the new target.
        float currentLeft = 0;
        float currentRight = 0;
        bool started = false;
        bool paused = false;
        bool finished = false;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void TargetGains(const Voice& v, float& left, float& right) const;
    void MixVoice(Voice& v, float* out, int frames, std::int64_t blockStart);
    void MakeRoom();

    Limiter limiter_;
    mutable std::mutex levelsMutex_;
    OutputLevels levels_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float master_ = 1;
    std::atomic<std::int64_t> samplesMixed_{0};
};

}  // namespace engine
