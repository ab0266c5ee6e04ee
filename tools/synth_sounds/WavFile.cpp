/*
 * Converts between Signal and 16-bit PCM WAV files. Write assembles the header and quantised
 * samples in memory, then goes through a temporary file and a rename. Read loads the whole file
 * and walks its chunks until it reaches the data chunk, whose samples it converts using the format
 * noted from an earlier fmt chunk. Both report failure by throwing.
 */
#include "WavFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "Noise.h"

namespace synth {

namespace {

// WAV numbers are little-endian, so the low byte goes first whatever the host's own order: 0x1234
// is stored as 34 12.
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(b, static_cast<std::uint16_t>(v >> 16));
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

void WavFile::Write(const std::filesystem::path& file, const Signal& signal) {
    const auto channels = static_cast<std::uint16_t>(signal.channels());
    const auto dataBytes = static_cast<std::uint32_t>(signal.data().size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // Counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the data
    // header make 36, plus the samples.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, channels);
    Put32(b, kRate);
    // Bytes per second, followed by bytes per frame: stereo gives 192000 and 4.
    Put32(b, kRate * channels * 2u);
    Put16(b, static_cast<std::uint16_t>(channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    Noise dither(0xD17E5);
    for (float s : signal.data()) {
        double v =
            std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0 + (dither.Uniform() - dither.Uniform());
        // Clamped again because dither can push a full-scale sample past 32767, and the cast to 16
        // bits would wrap it to the opposite sign.
        auto q = static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
        Put16(b, static_cast<std::uint16_t>(q));
    }
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::path temp = file;
    temp += ".part";
    {
        // The inner scope closes this stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + temp.string());
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    // Renamed into place so an interrupted build never leaves half a file behind.
    std::filesystem::rename(temp, file);
}

Signal WavFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error(file.string() + " is not a WAV file");
    int channels = 0, rate = 0, bits = 0;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        std::uint32_t size = Get32(b.data() + pos + 4);
        const std::uint8_t* body = b.data() + pos + 8;
        // espeak-ng streams its output and may leave the data size unset: take what is there.
        std::size_t avail = std::min<std::size_t>(size, b.size() - pos - 8);
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && avail >= 16) {
            if (Get16(body) != 1) throw std::runtime_error(file.string() + ": not PCM");
            channels = Get16(body + 2);
            rate = static_cast<int>(Get32(body + 4));
            bits = Get16(body + 14);
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            // These are still zero if no usable fmt chunk came before the data, so that order is
            // required and its absence throws here.
            if (bits != 16 || channels < 1 || channels > 2 || rate <= 0)
                throw std::runtime_error(file.string() + ": expected 16-bit mono or stereo PCM");
            // Counts whole frames; leftover bytes at the end are dropped.
            std::size_t frames = avail / (2 * channels);
            if (frames == 0) throw std::runtime_error(file.string() + ": no samples");
            // Resample by linear interpolation to kRate (speech only: quality is ample).
            double step = static_cast<double>(rate) / kRate;
            // At 24000 Hz step is 0.5, so 1000 frames become 2000, and output frame 3 reads
            // position 1.5, the mean of source frames 1 and 2.
            auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / step);
            Signal s(channels, outFrames);
            auto sample = [&](std::size_t f, int ch) {
                // Lets the f0 + 1 neighbour of the last frame repeat the final sample instead of
                // reading past it.
                f = std::min(f, frames - 1);
                return static_cast<std::int16_t>(Get16(body + (f * channels + ch) * 2)) / 32768.f;
            };
            for (std::size_t i = 0; i < outFrames; ++i) {
                double src = static_cast<double>(i) * step;
                auto f0 = static_cast<std::size_t>(src);
                auto t = static_cast<float>(src - static_cast<double>(f0));
                for (int ch = 0; ch < channels; ++ch)
                    s.at(i, ch) = sample(f0, ch) * (1 - t) + sample(f0 + 1, ch) * t;
            }
            return s;
        }
        // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1u);
    }
    throw std::runtime_error(file.string() + ": no audio data");
}

}  // namespace synth
