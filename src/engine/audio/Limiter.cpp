#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter() {
    held_.fill(1.f);
    boxValues_.fill(1.0);
    // Per frame, the released gain closes this part of its distance to 1 (63 % in kReleaseSeconds).
    releaseStep_ = 1.f - std::exp(-1.f / (kReleaseSeconds * kSampleRate));
}

float Limiter::RequiredGain(float peak) {
    if (!(peak > 0.f)) return 1.f;
    const float level = 20.f * std::log10(peak);
    const float over = level - kThresholdDb;
    float reductionDb = 0.f;
    if (over >= kKneeDb / 2)
        reductionDb = over;
    else if (over > -kKneeDb / 2)
        reductionDb = (over + kKneeDb / 2) * (over + kKneeDb / 2) / (2 * kKneeDb);
    // The hold and the box filter below can only lower a gain, so the ceiling's small margin
    // below the threshold is all the rounding needs.
    return std::min(1.f, std::pow(10.f, -reductionDb / 20.f));
}

void Limiter::Process(float* samples, int frames) {
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<std::ptrdiff_t>(f) * 2;
        float left = std::isfinite(frame[0]) ? frame[0] : 0.f;
        float right = std::isfinite(frame[1]) ? frame[1] : 0.f;
        const float need = RequiredGain(std::max(std::fabs(left), std::fabs(right)));
        // Release: recover toward 1 gradually, but never above what this frame needs.
        released_ = std::min(need, released_ + (1.f - released_) * releaseStep_);

        // Hold: the smallest released gain of the last kHold frames (monotonic queue).
        const auto heldAt = [this](std::int64_t at) { return held_[static_cast<size_t>(at % kHold)]; };
        if (queueSize_ > 0 && queue_[static_cast<size_t>(queueHead_)] <= position_ - kHold) {
            queueHead_ = (queueHead_ + 1) % kHold;
            --queueSize_;
        }
        held_[static_cast<size_t>(position_ % kHold)] = released_;
        while (queueSize_ > 0 &&
               heldAt(queue_[static_cast<size_t>((queueHead_ + queueSize_ - 1) % kHold)]) >= released_)
            --queueSize_;
        queue_[static_cast<size_t>((queueHead_ + queueSize_) % kHold)] = position_;
        ++queueSize_;
        const float hold = heldAt(queue_[static_cast<size_t>(queueHead_)]);
        const int slot = static_cast<int>(position_ % kWindow);

        // Box filter over the window: every value it averages at a peak's output time already
        // holds that peak's gain or less, so the average does too, and the fall is a smooth ramp.
        boxSum_ += hold - boxValues_[static_cast<size_t>(slot)];
        boxValues_[static_cast<size_t>(slot)] = hold;
        const float gain = std::min(1.f, static_cast<float>(boxSum_ / kWindow));

        // The delay line: this frame goes in, the one kWindow frames older comes out.
        const float outLeft = delay_[static_cast<size_t>(slot) * 2];
        const float outRight = delay_[static_cast<size_t>(slot) * 2 + 1];
        delay_[static_cast<size_t>(slot) * 2] = left;
        delay_[static_cast<size_t>(slot) * 2 + 1] = right;
        frame[0] = std::clamp(outLeft * gain, -kCeiling, kCeiling);
        frame[1] = std::clamp(outRight * gain, -kCeiling, kCeiling);
        lastGain_ = gain;
        ++position_;
    }
}

}  // namespace engine
