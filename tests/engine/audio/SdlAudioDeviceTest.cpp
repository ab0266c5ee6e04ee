#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestClips.h"
#include "engine/audio/AudioSystem.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Points SDL at its "disk" driver, which writes the device's stream to a file at the pace of a
// real card: what the player would hear, with no sound card needed.
class DiskDriver {
public:
    explicit DiskDriver(const fs::path& file) {
        Save("SDL_AUDIODRIVER");
        Save("SDL_DISKAUDIOFILE");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~DiskDriver() {
        for (auto& [name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    void Save(const std::string& name) {
        const char* v = std::getenv(name.c_str());
        saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(SdlAudioDevice, TheDeviceStreamCarriesAScheduledClipFromItsExactSampleLateByTheLookAhead) {
    // Of this process: two suites running at once never write the same file.
    fs::path file =
        fs::temp_directory_path() / ("skirmish_disk_audio-" + std::to_string(::getpid()) + ".raw");
    fs::remove(file);
    std::int64_t startSample = Mixer::SampleAt(0.0537);
    {
        DiskDriver disk(file);
        AudioSystem audio(AudioOutput::Device);
        ASSERT_TRUE(audio.HasDevice()) << "SDL's disk audio driver did not open";
        EXPECT_EQ(audio.device().Name(), "SDL disk");
        audio.mixer().Play(audiotest::Constant(2400, 0.25f), {.gainLeft = 1, .gainRight = 0.5f}, startSample);
        // The device's own thread advances the clock; the game loop only waits here.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (audio.mixer().DspTime() < 0.2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        audio.Update();  // with a real device the game loop does not move the clock
        ASSERT_GE(audio.mixer().DspTime(), 0.2);
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<float> stream;
    for (float f; in.read(reinterpret_cast<char*>(&f), sizeof f);) stream.push_back(f);
    fs::remove(file);
    ASSERT_GE(stream.size(), static_cast<size_t>(Mixer::SampleAt(0.2)) * 2);
    long first = -1, count = 0;
    for (size_t frame = 0; frame < stream.size() / 2; ++frame)
        if (stream[frame * 2] != 0.f) {
            if (first < 0) first = static_cast<long>(frame);
            ++count;
            ASSERT_FLOAT_EQ(stream[frame * 2], 0.25f);
            ASSERT_FLOAT_EQ(stream[frame * 2 + 1], 0.125f);
        }
    // The output limiter's look-ahead delays the whole stream by the same few frames.
    EXPECT_EQ(first, startSample + Limiter::kLookAheadFrames);
    EXPECT_EQ(count, 2400);
}
