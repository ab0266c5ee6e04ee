/*
 * Reads one hit location's name, damage factor and head-shot clip from content.
 */
#include "combat/HitBoxInfo.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"

REGISTER_COMPONENT(HitBoxInfo);

void HitBoxInfo::Configure(engine::ConfigReader& reader) {
    reader.Field("location", location);
    reader.Field("damageMultiplier", damageMultiplier);
    // Negated so that NaN, which fails every comparison, is refused along with 0 and negatives.
    if (!(damageMultiplier > 0)) reader.Fail("damageMultiplier", "must be above 0");
    engine::AudioClipLibrary::Field(reader, "headShotClip", headShotClip);
}
