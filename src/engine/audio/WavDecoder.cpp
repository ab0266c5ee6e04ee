/*
 * Turns the bytes of a WAV file into interleaved float samples, with no state kept between calls.
 * Decode first walks the chunks and notes where the format and sample bytes lie in the caller's
 * buffer, then checks the header fields, and only then allocates and converts. That order matters,
 * because the conversion loops and the byte readers do no bounds checks of their own. Each refusal
 * goes through Fail, which throws.
 */
#include "engine/audio/WavDecoder.h"

#include <cstring>

#include "engine/core/ContentError.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are little-endian. Building them byte by byte works on any host byte order and at
// unaligned addresses: bytes 34 12 give 0x1234.
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Relies on Decode having accepted the format and bit depth: a float that is not 32 bits wide is
// read as 64, and the default case below is 32-bit PCM. PCM is divided by half its range, so the
// lowest value maps to exactly -1 and the highest lands just under 1.
float DecodeSample(const std::uint8_t* p, std::uint16_t format, int bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            std::uint32_t u = U32(p);
            float f;
            // Copying the bits avoids the aliasing rules that a pointer cast would break.
            std::memcpy(&f, &u, sizeof f);
            return f;
        }
        std::uint64_t u = static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, sizeof d);
        return static_cast<float>(d);
    }
    switch (bits) {
        case 8:
            // 8-bit PCM is unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
            // about 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.f;
        case 16:
            return static_cast<std::int16_t>(U16(p)) / 32768.f;
        case 24: {
            std::uint32_t u = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                              (static_cast<std::uint32_t>(p[2]) << 16);
            // Shift the sign bit into place, then back with sign extension.
            std::int32_t v = static_cast<std::int32_t>(u << 8) >> 8;
            // Bytes 00 00 80 make u 0x800000, which the shifts turn into -8388608, so the result
            // is -1.
            return static_cast<float>(v / 8388608.0);
        }
        default:
            return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
    }
}

[[noreturn]] void Fail(const std::string& file, const std::string& why) {
    throw ContentError("audio file '" + file + "': " + why);
}

}  // namespace

WavDecoder::Result WavDecoder::Decode(std::span<const std::uint8_t> bytes, const std::string& file) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        Fail(file, "not a RIFF/WAVE file");

    const std::uint8_t* fmt = nullptr;
    std::uint32_t fmtSize = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;
    // Skips "RIFF", its size field and "WAVE". That size field is not read; the span's own length
    // sets the limit.
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        std::uint32_t size = U32(chunk + 4);
        // Cannot wrap, since the loop condition leaves at least 8 bytes after pos.
        std::size_t remaining = bytes.size() - pos - 8;
        bool isData = std::memcmp(chunk, "data", 4) == 0;
        // Past this check the whole chunk body lies inside the buffer, which is what makes the fmt
        // and data pointers usable after the loop.
        if (size > remaining) {
            if (isData)
                Fail(file, "truncated: the data chunk declares " + std::to_string(size) + " bytes but only " +
                               std::to_string(remaining) + " follow");
            Fail(file, "truncated: chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                           "' declares " + std::to_string(size) + " bytes but only " +
                           std::to_string(remaining) + " follow");
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            fmt = chunk + 8;
            fmtSize = size;
        } else if (isData) {
            // Samples may come before the format chunk; the scan then goes on until a 'fmt ' chunk
            // turns up or the file ends.
            data = chunk + 8;
            dataSize = size;
            // Chunks after the samples (cue points, lists) carry nothing we play.
            if (fmt) break;
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte: size 5 advances
        // 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1u);
    }
    if (!fmt) Fail(file, "no 'fmt ' chunk");
    if (!data) Fail(file, "no 'data' chunk (the file may be truncated)");
    // The fields read below end at byte 16.
    if (fmtSize < 16) Fail(file, "the 'fmt ' chunk is too short");

    std::uint16_t format = U16(fmt);
    int channels = U16(fmt + 2);
    std::uint32_t rate = U32(fmt + 4);
    int blockAlign = U16(fmt + 12);
    int bits = U16(fmt + 14);
    if (format == kFormatExtensible) {
        if (fmtSize < 40) Fail(file, "the extensible 'fmt ' chunk is too short");
        format = U16(fmt + 24);  // first two bytes of the sub-format GUID
    }
    if (format != kFormatPcm && format != kFormatFloat)
        Fail(file,
             "unsupported sample format " + std::to_string(format) + " (only PCM and IEEE float are read)");
    if (channels != 1 && channels != 2)
        Fail(file, std::to_string(channels) + " channels (only mono or stereo are read)");
    if (rate < 1000 || rate > 384000) Fail(file, "implausible sample rate " + std::to_string(rate));
    bool bitsOk = format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                       : (bits == 32 || bits == 64);
    if (!bitsOk)
        Fail(file, std::to_string(bits) + "-bit " + (format == kFormatPcm ? "PCM" : "float") +
                       " samples are not supported");
    int bytesPerSample = bits / 8;
    // Also guarantees a non-zero divisor for the frame count. 16-bit stereo needs 2 x 2 = 4.
    if (blockAlign != bytesPerSample * channels)
        Fail(file, "block size " + std::to_string(blockAlign) + " does not match " +
                       std::to_string(channels) + " x " + std::to_string(bits) + "-bit samples");
    // A partial frame at the end is dropped: 10 bytes of 16-bit stereo give 2 frames.
    std::size_t frames = dataSize / blockAlign;
    if (frames == 0) Fail(file, "holds no samples");

    Result out;
    out.sampleRate = static_cast<int>(rate);
    out.channels = channels;
    out.samples.resize(frames * channels);
    float* dst = out.samples.data();
    const std::size_t n = out.samples.size();
    if (format == kFormatPcm && bits == 16) {
        // The common case (all our clips, espeak-ng's output) gets a loop of its own.
        for (std::size_t i = 0; i < n; ++i)
            dst[i] = static_cast<std::int16_t>(U16(data + i * 2)) * (1.f / 32768.f);
    } else {
        for (std::size_t i = 0; i < n; ++i) dst[i] = DecodeSample(data + i * bytesPerSample, format, bits);
    }
    return out;
}

}  // namespace engine
