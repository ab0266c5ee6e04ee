#pragma once

namespace engine {

// Read-only facts about the audio output for game code.
class AudioSettings {
public:
    // The audio clock in seconds (samples mixed / output rate) of the current world's audio
    // system; 0 when there is none. Scheduled playback is expressed on this clock.
    static double dspTime();
    static int outputSampleRate();
};

}  // namespace engine
