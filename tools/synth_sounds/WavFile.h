#pragma once

#include <filesystem>

#include "Signal.h"

namespace synth {

// The tool's own small WAV reader and writer (16-bit PCM); kept apart from the engine so the
// sounds build before, and independently of, the game.
class WavFile {
public:
    // Writes 16-bit PCM at kRate with triangular dither; creates the folder. Throws on failure.
    static void Write(const std::filesystem::path& file, const Signal& signal);
    // Reads a 16-bit PCM mono or stereo file (what espeak-ng writes), resampled to kRate.
    static Signal Read(const std::filesystem::path& file);
};

}  // namespace synth
