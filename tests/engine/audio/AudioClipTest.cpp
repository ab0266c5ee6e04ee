/*
 * Checks AudioClip::LoadWav against WAV files assembled byte by byte. A test describes the header
 * in a WavSpec, turns its samples into bytes with Pcm16 or Float32, lets Wav put the two together
 * and writes the result into a folder of its own. Good files are checked by their decoded floats,
 * broken ones by the words of the ContentError. The broken files come from the same builders,
 * either cut short or given a header the loader does not accept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ContentError.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes WAV bytes by hand, field by field, so the loader is checked against the format itself
// rather than against a writer of ours.
struct WavSpec {
    // The defaults make a plain 16-bit mono PCM file, so a test names just the fields it changes.
    // Format 1 is PCM and 3 is floating point.
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 48000;
    std::uint16_t bits = 16;
    bool extensible = false;
    // Extra chunk before the data (writers add "LIST" metadata).
    bool listChunk = false;
};

// WAV stores numbers lowest byte first, whatever the byte order of the machine running the test.
void Put(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Tag(std::vector<std::uint8_t>& b, const char* t) {
    // Copies exactly four bytes, which is why the tag "fmt " needs its trailing space.
    b.insert(b.end(), t, t + 4);
}

std::vector<std::uint8_t> Wav(const WavSpec& s, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> b;
    Tag(b, "RIFF");
    // The full size is not known yet. This holds its place until the end of the function fills it
    // in.
    Put(b, 0, 4);
    Tag(b, "WAVE");
    Tag(b, "fmt ");
    Put(b, s.extensible ? 40 : 16, 4);
    // 0xFFFE says that the real format code stands in the extension below.
    Put(b, s.extensible ? 0xFFFE : s.format, 2);
    Put(b, s.channels, 2);
    Put(b, s.rate, 4);
    // Bytes a second: 48000 x 1 x 16 / 8 = 96000 for the default spec. The next field is the same
    // without the rate, 2 bytes a frame.
    Put(b, s.rate * s.channels * s.bits / 8, 4);
    Put(b, s.channels * s.bits / 8, 2);
    Put(b, s.bits, 2);
    if (s.extensible) {
        // The extension's 22 bytes are 2 for the valid bits, 4 for the speaker mask and 16 for the
        // GUID. With its own 2-byte length and the basic 16 that makes the 40 declared above.
        Put(b, 22, 2);
        Put(b, s.bits, 2);
        // Mask 3 is front left plus front right, and 4 is front centre.
        Put(b, s.channels == 2 ? 3 : 4, 4);
        Put(b, s.format, 2);  // the sub-format GUID starts with the format code
        const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), rest, rest + 14);
    }
    if (s.listChunk) {
        Tag(b, "LIST");
        // The pad byte is not counted in the size, so a reader that skips just 5 bytes lands on
        // the pad and misses the data tag.
        Put(b, 5, 4);
        b.insert(b.end(), {'I', 'N', 'F', 'O', 'x', 0});  // odd size plus its pad byte
    }
    Tag(b, "data");
    Put(b, static_cast<std::uint32_t>(data.size()), 4);
    b.insert(b.end(), data.begin(), data.end());
    // The RIFF size does not count the tag and the size field themselves, 8 bytes in all.
    std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& v) {
    std::vector<std::uint8_t> b;
    // The cast keeps the bit pattern of negative samples: -32768 becomes 0x8000, written as 00 80.
    for (std::int16_t x : v) Put(b, static_cast<std::uint16_t>(x), 2);
    return b;
}
std::vector<std::uint8_t> Float32(const std::vector<float>& v) {
    std::vector<std::uint8_t> b;
    for (float x : v) {
        std::uint32_t u;
        // Copies the float's bits unchanged; a cast would convert the value to an integer instead.
        std::memcpy(&u, &x, 4);
        Put(b, u, 4);
    }
    return b;
}

class WavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterised tests contain a slash, which would make a nested folder whose
        // parent TearDown leaves behind.
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::temp_directory_path() / ("skirmish_wav_" + name);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    fs::path dir_;
};

}  // namespace

TEST_F(WavFiles, Reads16BitMono) {
    fs::path p = Write("mono16.wav", Wav({}, Pcm16({0, 16384, -32768, 32767})));
    auto clip = AudioClip::LoadWav(p, "mono16");
    EXPECT_EQ(clip->name(), "mono16");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->samples(), 4);
    // Samples are divided by 32768, so 16384 gives 0.5 and the largest value stays just under 1.
    EXPECT_EQ(clip->data(), (std::vector<float>{0.f, 0.5f, -1.f, 32767.f / 32768.f}));
}

TEST_F(WavFiles, ReadsStereoFloatInAnExtensibleHeaderPastOtherChunks) {
    std::vector<float> samples{0.25f, -0.75f, 1.f, -1.f};
    WavSpec spec{.format = 3, .channels = 2, .bits = 32, .extensible = true, .listChunk = true};
    auto clip = AudioClip::LoadWav(Write("stereo.wav", Wav(spec, Float32(samples))), "stereo");
    EXPECT_EQ(clip->channels(), 2);
    // samples() counts frames, so four values in two channels make 2.
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_EQ(clip->data(), samples);
}

TEST_F(WavFiles, Reads8BitUnsigned) {
    auto clip = AudioClip::LoadWav(Write("u8.wav", Wav({.bits = 8}, {128, 255, 0})), "u8");
    // 8-bit WAV is unsigned with silence at 128: 255 gives (255 - 128) / 128 and 0 gives -1.
    EXPECT_EQ(clip->data(), (std::vector<float>{0.f, 127.f / 128.f, -1.f}));
}

TEST_F(WavFiles, ResamplesOtherRatesToTheMixerRateKeepingPitchAndLength) {
    // One second of a 441 Hz sine at 22050 Hz.
    std::vector<std::int16_t> s(22050);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * 441 * i / 22050.0));
    auto clip = AudioClip::LoadWav(Write("speech.wav", Wav({.rate = 22050}, Pcm16(s))), "speech");
    EXPECT_EQ(clip->sourceFrequency(), 22050);
    EXPECT_EQ(clip->frequency(), 48000);
    // 22050 frames at 22050 Hz last one second, which is 48000 frames at the mixer's rate.
    EXPECT_EQ(clip->samples(), 48000);
    int crossings = 0;
    for (size_t i = 1; i < clip->data().size(); ++i)
        crossings += (clip->data()[i - 1] < 0) != (clip->data()[i] < 0);
    // Each of the 441 cycles crosses zero twice, making 882. The margin of two allows for the ends
    // of the clip.
    EXPECT_NEAR(crossings, 882, 2);
}

// The name serves both as the file's name and as the test's suffix, so it must be made of letters
// and digits.
struct BrokenCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* expectedWords;
};

class BrokenWav : public WavFiles, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenWav, IsRefusedWithAMessageNamingTheFile) {
    fs::path p = Write(std::string(GetParam().name) + ".wav", GetParam().bytes);
    try {
        AudioClip::LoadWav(p, "broken");
        FAIL() << "loaded a broken file";
    } catch (const ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find(p.string()), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().expectedWords), std::string::npos) << what;
    }
}

std::vector<std::uint8_t> Truncated() {
    auto b = Wav({}, Pcm16(std::vector<std::int16_t>(1000, 5)));
    // The file has 44 bytes of header and 2000 of samples. The cut leaves 1300 of them while the
    // data chunk still declares 2000.
    b.resize(b.size() - 700);
    return b;
}
std::vector<std::uint8_t> HeaderOnly() {
    auto b = Wav({}, Pcm16({1, 2}));
    // The format chunk ends at byte 36, so 30 bytes stop partway through its fields.
    b.resize(30);
    return b;
}

// The cases from SixChannels on are whole files, refused for what their headers say or for having
// no samples.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenWav,
    ::testing::Values(
        BrokenCase{"Truncated", Truncated(), "truncated"},
        BrokenCase{"CutInsideTheHeader", HeaderOnly(), "truncated"},
        BrokenCase{"NotAWav", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "not a RIFF/WAVE"},
        BrokenCase{"SixChannels", Wav({.channels = 6}, Pcm16(std::vector<std::int16_t>(12))), "6 channels"},
        BrokenCase{"Compressed", Wav({.format = 2}, Pcm16({1, 2})), "unsupported sample format"},
        BrokenCase{"Float16", Wav({.format = 3, .bits = 16}, Pcm16({1, 2})), "not supported"},
        BrokenCase{"NoSamples", Wav({}, {}), "no samples"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WavFiles, AMissingFileIsAContentError) {
    EXPECT_THROW(AudioClip::LoadWav(dir_ / "absent.wav", "absent"), ContentError);
}
