/*
 * Sums clip voices into interleaved stereo blocks and advances the sample clock that schedules
 * them. The control calls edit voice records under mutex_; Mix takes the same lock, renders the
 * unfinished voices through MixVoice, erases the finished ones and then publishes the new clock.
 * Stopping a voice only flags it, so its entry stays in the vector until the next block or until
 * MakeRoom takes it. MixToDevice passes the sum through the limiter after that lock is released
 * and keeps its level totals under a second mutex.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// NaN and infinity become normal speed. MixVoice needs a finite pitch of at least 0, since it
// divides by it and only ever reads forward.
float ClampPitch(float p) {
    return std::isfinite(p) ? std::clamp(p, 0.f, 16.f) : 1.f;
}

// Adds `count` frames read at pos, pos + pitch, ... (linear interpolation) with gains gliding by
// a step per frame. The caller guarantees every read position is below the clip's last frame.
template <int Channels>
void RenderRun(const float* data, double& pos, double pitch, float* out, std::int64_t count, float& gl,
               float& gr, float stepLeft, float stepRight) {
    for (std::int64_t k = 0; k < count; ++k) {
        // Position 10.25 blends 75 % of frame 10 with 25 % of frame 11, which is why the frame
        // after the read position must exist.
        auto i0 = static_cast<std::int64_t>(pos);
        auto frac = static_cast<float>(pos - static_cast<double>(i0));
        const float* a = data + i0 * Channels;
        float l, r;
        if constexpr (Channels == 1) {
            l = r = a[0] + (a[1] - a[0]) * frac;
        } else {
            l = a[0] + (a[2] - a[0]) * frac;
            r = a[1] + (a[3] - a[1]) * frac;
        }
        out[k * 2] += l * gl;
        out[k * 2 + 1] += r * gr;
        gl += stepLeft;
        gr += stepRight;
        pos += pitch;
    }
}

}  // namespace

// Rounds to the nearest sample, so a time taken from DspTime() maps back to its own sample even
// when the division left it a hair low.
std::int64_t Mixer::SampleAt(double dspTime) {
    return std::llround(dspTime * kSampleRate);
}

// The caller must hold mutex_, and the pointer is good only until voices_ gains or loses an entry.
// Id 0 matches nothing because ids start at 1.
Mixer::Voice* Mixer::Find(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id && !v.finished) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
    for (auto& v : voices_)
        if (v.id == id && !v.finished) return &v;
    return nullptr;
}

// Reads master_, so the caller must hold mutex_.
void Mixer::TargetGains(const Voice& v, float& left, float& right) const {
    float g = v.params.mute ? 0.f : v.params.volume * master_;
    left = g * v.params.gainLeft;
    right = g * v.params.gainRight;
}

// Play appends and erasing keeps the order, so the vector runs from oldest to newest. With loop A,
// shot B and shot C playing, B goes; if all of them loop, the first one does. A finished entry is
// taken before either.
void Mixer::MakeRoom() {
    auto victim = voices_.end();
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
        if (it->finished) {
            victim = it;
            break;
        }
        // Looping voices are music and ambience: the last to give way.
        if (victim == voices_.end() || (victim->params.loop && !it->params.loop)) victim = it;
    }
    if (victim != voices_.end()) {
        Log::Debug("audio: {} voices playing, dropping the oldest ('{}')", voices_.size(),
                   victim->clip->name());
        voices_.erase(victim);
    }
}

Mixer::VoiceId Mixer::Play(AudioClipPtr clip, const VoiceParams& params, std::int64_t startSample,
                           double clipFrame) {
    if (!clip || clip->samples() == 0) return 0;
    std::lock_guard lock(mutex_);
    if (static_cast<int>(voices_.size()) >= kMaxVoices) MakeRoom();
    Voice v;
    v.id = nextId_++;
    v.params = params;
    v.params.pitch = ClampPitch(params.pitch);
    v.startSample = startSample;
    // The early return for empty clips keeps the upper bound from being negative.
    v.position = std::clamp(clipFrame, 0.0, static_cast<double>(clip->samples() - 1));
    v.clip = std::move(clip);
    // Starting at the target keeps the first block from ramping up from zero, which would soften
    // the attack.
    TargetGains(v, v.currentLeft, v.currentRight);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void Mixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->finished = true;
}

void Mixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->paused = paused;
}

void Mixer::SetParams(VoiceId id, const VoiceParams& params) {
    ParamUpdate u{id, params};
    SetParams(std::span<ParamUpdate>(&u, 1));
}

void Mixer::SetParams(std::span<ParamUpdate> updates) {
    std::lock_guard lock(mutex_);
    for (ParamUpdate& u : updates) {
        Voice* v = Find(u.id);
        // Written for every entry, so a caller can reuse its array without clearing old flags.
        u.alive = v != nullptr;
        if (!v) continue;
        v->params = u.params;
        v->params.pitch = ClampPitch(u.params.pitch);
        // Not yet sounding: start at the new level instead of gliding from the old one.
        if (!v->started) TargetGains(*v, v->currentLeft, v->currentRight);
    }
}

void Mixer::SetEndSample(VoiceId id, std::int64_t sample) {
    std::lock_guard lock(mutex_);
    // MixVoice takes any end of 0 or more as set, so all negatives are stored as the one unset
    // value.
    if (Voice* v = Find(id)) v->endSample = sample < 0 ? -1 : sample;
}

// A position past the end lands on the clip's last frame instead of ending the voice.
void Mixer::Seek(VoiceId id, double clipFrame) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id))
        v->position = std::clamp(clipFrame, 0.0, static_cast<double>(v->clip->samples() - 1));
}

Mixer::VoiceStatus Mixer::Status(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    if (!v) return {};
    return {true, v->started, v->paused, v->position};
}

int Mixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.finished; }));
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    // With 0 as the first argument, a NaN volume also gives 0, because the comparison is false.
    master_ = std::max(0.f, volume);
}

float Mixer::MasterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

// Runs with mutex_ held. Renders the part of the block that lies between the voice's start and
// end, and leaves position and gains ready for the next block.
void Mixer::MixVoice(Voice& v, float* out, int frames, std::int64_t blockStart) {
    if (v.paused) {
        // Time spent paused does not count against a pending start or a set end.
        if (!v.started && v.startSample >= 0) v.startSample += frames;
        if (v.endSample >= 0) v.endSample += frames;
        return;
    }
    // With a block starting at 4096, a start at 5000 gives first = 904. kNow and starts already
    // past come out negative and become 0.
    std::int64_t first = std::max<std::int64_t>(0, v.startSample - blockStart);
    if (first >= frames) return;
    std::int64_t last = frames;
    bool endsHere = false;
    // An end exactly on the block's edge counts as inside it, so the voice finishes now and not
    // one block later.
    if (v.endSample >= 0 && v.endSample - blockStart <= frames) {
        last = v.endSample - blockStart;
        endsHere = true;
        if (last <= first) {
            v.finished = true;
            return;
        }
    }
    v.started = true;

    const AudioClip& clip = *v.clip;
    const std::int64_t n = clip.samples();
    const double length = static_cast<double>(n);
    const double pitch = v.params.pitch;
    const bool loop = v.params.loop;
    float targetLeft, targetRight;
    TargetGains(v, targetLeft, targetRight);

    // Moves the position in one step, with the same wrap or finish at the clip's end as the
    // rendering path.
    if (!out) {
        v.position += pitch * static_cast<double>(last - first);
        if (v.position >= length) {
            if (loop)
                v.position = std::fmod(v.position, length);
            else
                v.finished = true;
        }
    } else {
        const float* data = clip.data().data();
        const int channels = clip.channels();
        const auto count = static_cast<float>(last - first);
        float gl = v.currentLeft, gr = v.currentRight;
        // The ramp spans only the frames this voice sounds in. The count is at least 1 here,
        // because empty ranges have returned above.
        const float stepLeft = (targetLeft - gl) / count, stepRight = (targetRight - gr) / count;
        double pos = v.position;
        std::int64_t i = first;
        while (i < last) {
            if (pos >= length) {
                if (!loop) {
                    v.finished = true;
                    break;
                }
                pos = std::fmod(pos, length);
            }
            // Frames whose read position stays below the clip's last frame need no edge checks.
            const auto remaining = static_cast<double>(last - i);
            const double room = static_cast<double>(n - 1) - pos;
            // With n = 100, pos = 90 and pitch = 2, room is 9 and fit is 4: frames 90, 92, 94 and
            // 96 go in the run, and 98 takes the single-frame path below. At pitch 0 the position
            // never moves, so everything remaining fits.
            double fit = room <= 0 ? 0 : (pitch > 0 ? std::floor(room / pitch) : remaining);
            // The minimum is taken in double before the cast, since a tiny pitch can make the
            // quotient too large for an integer.
            auto run = static_cast<std::int64_t>(std::min(fit, remaining));
            if (run > 0) {
                float* dst = out + i * 2;
                if (channels == 1)
                    RenderRun<1>(data, pos, pitch, dst, run, gl, gr, stepLeft, stepRight);
                else
                    RenderRun<2>(data, pos, pitch, dst, run, gl, gr, stepLeft, stepRight);
                i += run;
                continue;
            }
            // The clip's last frame: its neighbour is the first frame when looping, else silence.
            auto i0 = static_cast<std::int64_t>(pos);
            auto frac = static_cast<float>(pos - static_cast<double>(i0));
            std::int64_t i1 = i0 + 1;
            bool hasNext = i1 < n || loop;
            // Without a loop this index is never read, because hasNext is false and b is 0.
            if (i1 >= n) i1 = 0;
            for (int ch = 0; ch < 2; ++ch) {
                int c = channels == 1 ? 0 : ch;
                float a = data[i0 * channels + c], b = hasNext ? data[i1 * channels + c] : 0.f;
                out[i * 2 + ch] += (a + (b - a) * frac) * (ch == 0 ? gl : gr);
            }
            gl += stepLeft;
            gr += stepRight;
            pos += pitch;
            ++i;
        }
        // A clip that runs out on the block's last frame is settled here, so the stored position
        // of a living voice stays below the length.
        if (!v.finished && pos >= length) {
            if (loop)
                pos = std::fmod(pos, length);
            else
                v.finished = true;
        }
        v.position = pos;
    }
    // Storing the target, not gl and gr, keeps the rounding of the summed steps out of the next
    // block.
    v.currentLeft = targetLeft;
    v.currentRight = targetRight;
    if (endsHere) v.finished = true;
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    // Voices add to the buffer, so it must start at zero.
    if (out) std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.f);
    // Relaxed is enough, as the clock is stored only in this function, under the lock.
    const std::int64_t blockStart = samplesMixed_.load(std::memory_order_relaxed);
    for (Voice& v : voices_)
        if (!v.finished) MixVoice(v, out, frames, blockStart);
    // Erasing waits until the loop is over, because it shifts the entries being walked.
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
    samplesMixed_.store(blockStart + frames, std::memory_order_release);
}

void Mixer::MixToDevice(float* out, int frames) {
    Mix(out, frames);
    if (!out || frames <= 0) return;
    const std::ptrdiff_t samples = static_cast<std::ptrdiff_t>(frames) * kChannels;
    float loudestSum = 0;
    std::int64_t clippedSum = 0;
    for (std::ptrdiff_t i = 0; i < samples; ++i) {
        const float a = std::fabs(out[i]);
        loudestSum = std::max(loudestSum, a);
        // Counts samples, not frames: a frame loud on both sides adds 2.
        clippedSum += a >= 1.f;
    }
    // The limiter has no lock of its own and carries state between blocks, so blocks must arrive
    // in order from one thread.
    limiter_.Process(out, frames);
    float loudestOut = 0;
    std::int64_t clippedOut = 0;
    for (std::ptrdiff_t i = 0; i < samples; ++i) {
        const float a = std::fabs(out[i]);
        loudestOut = std::max(loudestOut, a);
        clippedOut += a >= 1.f;
    }
    // The block's figures were gathered in locals, so Levels() waits only for this short merge.
    std::lock_guard lock(levelsMutex_);
    levels_.frames += frames;
    levels_.loudestSum = std::max(levels_.loudestSum, loudestSum);
    levels_.loudestOut = std::max(levels_.loudestOut, loudestOut);
    levels_.clippedSum += clippedSum;
    levels_.clippedOut += clippedOut;
}

Mixer::OutputLevels Mixer::Levels() const {
    std::lock_guard lock(levelsMutex_);
    return levels_;
}

}  // namespace engine
