#pragma once

#include "Signal.h"

namespace synth::music {

// Stereo loops whose end joins their start without a seam (note and reverb tails wrap around).
// The menu loop is calm and wide; the in-game loop is faster and driving.
Signal MainInterface();
Signal InGame();

}  // namespace synth::music
