#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

// One hit location of a character model (a solid collider on the characters layer): its name,
// the factor applied to damage that lands on it and, for a zombie's head, the clip heard when a
// shot there kills it. Pure data; the damage components of bots and zombies read it.
class HitBoxInfo : public engine::Component {
public:
    // Exactly this factor marks a head: a kill through it counts as a head shot.
    static constexpr float kHeadMultiplier = 3.0f;

    std::string location;
    float damageMultiplier = 1;
    // May be absent (only heads announce).
    engine::AudioClipPtr headShotClip;

    // Fields: location (text), damageMultiplier (> 0), headShotClip (asset path).
    void Configure(engine::ConfigReader& reader) override;

    bool IsHead() const { return damageMultiplier == kHeadMultiplier; }
};
