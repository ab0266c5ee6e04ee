#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Signal.h"
#include "VoiceSounds.h"

namespace synth {

// One generated clip: its path under the generated-assets folder and how it is made.
struct ClipRecipe {
    std::string path;
    std::function<Signal(const SpeechContext&)> make;
};

// Every clip the game ships. "Music/" holds exactly the clips the audio service loads by name.
std::vector<ClipRecipe> Catalogue();

}  // namespace synth
