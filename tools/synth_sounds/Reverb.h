#pragma once

#include <vector>

#include "Signal.h"

namespace synth {

// A Schroeder/Moorer room (parallel damped combs into series allpasses), stereo by offsetting
// the right channel's delay lengths.
class Reverb {
public:
    Reverb(float roomSize, float damping);
    // Returns the wet signal of `in` (stereo). With `looped` the input is run twice and the
    // second pass kept, so the tail of the end rings into the start of a music loop.
    Signal Process(const Signal& in, bool looped);

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t index = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> buffer;
        std::size_t index = 0;
    };
    float Tick(int channel, float input);

    float feedback_;
    float damping_;
    std::vector<Comb> combs_[2];
    std::vector<Allpass> allpasses_[2];
};

}  // namespace synth
