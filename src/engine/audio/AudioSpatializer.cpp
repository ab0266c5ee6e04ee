/*
 * Turns a source position and a listener pose into a left and a right gain. Compute adds a flat
 * share and a spatial share, the latter scaled by Attenuation and panned by the offset in listener
 * space. Neither function keeps state.
 */
#include "engine/audio/AudioSpatializer.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioSpatializer::Attenuation(float distance, const Settings& s) {
    // The floor keeps the logarithmic division defined. With distances 2 and 10, a source at 6
    // gets 0.5 linear and about 0.33 logarithmic.
    float minD = std::max(s.minDistance, 0.01f);
    float maxD = std::max(s.maxDistance, minD);
    if (distance <= minD) return 1.f;
    if (s.rolloff == AudioRolloffMode::Linear) {
        if (distance >= maxD || maxD <= minD) return 0.f;
        return 1.f - (distance - minD) / (maxD - minD);
    }
    return minD / std::min(distance, maxD);
}

AudioSpatializer::Gains AudioSpatializer::Compute(const Vector3& sourcePosition, const Settings& s,
                                                  const AudioListenerPose* listener) {
    float blend = std::clamp(s.spatialBlend, 0.f, 1.f);
    Gains flat{1.f - blend, 1.f - blend};
    if (blend <= 0.f || !listener) return flat;
    Vector3 offset = sourcePosition - listener->position;
    float distance = glm::length(offset);
    float attenuation = Attenuation(distance, s);
    float pan = 0;
    if (distance > 1e-4f) {
        Vector3 local = glm::inverse(listener->rotation) * offset;
        pan = std::clamp(local.x / distance, -1.f, 1.f);
    }
    // Only the far ear is reduced: pan 0.5 gives left 0.6 and right 1 before attenuation.
    float left = attenuation * (1.f - (1.f - kFarEar) * std::max(pan, 0.f));
    float right = attenuation * (1.f - (1.f - kFarEar) * std::max(-pan, 0.f));
    return {flat.left + blend * left, flat.right + blend * right};
}

}  // namespace engine
