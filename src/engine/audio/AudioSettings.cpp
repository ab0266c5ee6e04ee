/*
 * Each call looks up the current audio system afresh; the sample rate is a mixer constant.
 */
#include "engine/audio/AudioSettings.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

double AudioSettings::dspTime() {
    AudioSystem* audio = AudioSystem::Current();
    return audio ? audio->GameClock() : 0.0;
}

int AudioSettings::outputSampleRate() {
    return Mixer::kSampleRate;
}

}  // namespace engine
