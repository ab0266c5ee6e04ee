#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Decodes RIFF/WAVE files: PCM 8 (unsigned), 16, 24 and 32 bit, IEEE float 32 and 64 bit, in
// plain or extensible headers, mono or stereo. Anything else, and any file whose chunks do not
// add up, is refused with a ContentError that names the file and the fault.
class WavDecoder {
public:
    struct Result {
        int sampleRate = 0;
        int channels = 0;
        // Interleaved, -1..1.
        std::vector<float> samples;
        std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    };

    static Result Decode(std::span<const std::uint8_t> bytes, const std::string& fileForMessages);
};

}  // namespace engine
