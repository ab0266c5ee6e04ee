#pragma once

#include "engine/core/Math.h"

namespace engine {

// How loudness falls with distance beyond minDistance (the values content uses).
enum class AudioRolloffMode {
    // minDistance / distance, held at its maxDistance value beyond maxDistance.
    Logarithmic = 0,
    // Straight from full at minDistance to silent at maxDistance.
    Linear = 1,
};

struct AudioListenerPose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
};

// Per-channel gains of a sound at a point, heard from a listener.
class AudioSpatializer {
public:
    struct Gains {
        float left = 1;
        float right = 1;
    };
    struct Settings {
        float spatialBlend = 0;
        float minDistance = 1;
        float maxDistance = 500;
        AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
    };
    // How much a sound fully to one side still reaches the far ear: a hard 0 sounds unnatural
    // on headphones.
    static constexpr float kFarEar = 0.2f;

    static float Attenuation(float distance, const Settings& s);
    // spatialBlend 0 is plain stereo (1, 1); 1 is attenuated and panned by where the source is
    // relative to the listener's right axis; values between mix the two. Without a listener the
    // spatial part is silent.
    static Gains Compute(const Vector3& sourcePosition, const Settings& s, const AudioListenerPose* listener);
};

}  // namespace engine
