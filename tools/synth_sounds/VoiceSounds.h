#pragma once

#include <filesystem>
#include <string>

#include "Signal.h"

namespace synth {

// What the speech recipes need from the build: the espeak-ng program and a scratch folder.
struct SpeechContext {
    std::string espeak = "espeak-ng";
    std::filesystem::path scratch;
};

namespace voices {

// Grunts and cries by formant synthesis.
Signal PainSmall();
Signal PainBig();
Signal Death();
Signal Drowning();
Signal DrowningDeath();
Signal BotHurt(int variant);
Signal BotDeath(int variant);
Signal ZombieHurt();
Signal ZombieDeath();
Signal ZombieGroan(int variant);

// A line spoken by espeak-ng, given an arena announcer's treatment (band-limited, driven, with a
// slap-back echo). Throws when espeak-ng fails.
Signal Announcement(const SpeechContext& ctx, const std::string& text);
// The head-shot effect: a bright metallic hit under the spoken words.
Signal HeadShotEffect(const SpeechContext& ctx);

}  // namespace voices
}  // namespace synth
