#pragma once

#include <cstdint>

namespace engine {

// How the in-process ad network behaves. The defaults are a healthy network; "--ads-fill F" sets
// fillRate, and tests pick whatever makes a path reachable.
struct AdNetworkSettings {
    // Chance (0..1) that a video or banner request is filled.
    float fillRate = 1.f;
    // Chance (0..1) that showing a ready video fails.
    float showFailureRate = 0.f;
    // Seconds of real time from a request to its answer.
    double videoLoadSeconds = 3;
    double bannerLoadSeconds = 1.5;
    // Seconds before an unfilled video request is tried again.
    double videoRetrySeconds = 15;
    // Length of a rewarded video; the reward is earned when it has played to the end.
    double videoSeconds = 15;
    // The overlay closes itself once the video has finished (a headless run has nobody to press).
    bool autoClose = false;
    // Seed of the network's own generator, kept apart from the game's so ads never change a match.
    std::uint32_t seed = 1;
};

}  // namespace engine
