/*
 * Checks how AudioClipLibrary finds, shares and lists clips, and how it fills config fields with
 * them. The fixture writes small WAV files into a root folder and an overlay, then points the
 * static Resources and the clip cache at them. Each file has its own number of frames or its own
 * name, so a test can tell which one was loaded. Failures are checked by the words in the
 * ContentError.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A 16-bit mono WAV of `frames` frames.
void WriteWav(const fs::path& p, int frames) {
    fs::create_directories(p.parent_path());
    std::vector<std::uint8_t> b;
    // Writes the low n bytes of v, lowest byte first, as WAV requires: 48000 is 0xBB80 and becomes
    // 80 BB 00 00.
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk, 8 for the
    // data header, then the samples. Ten frames give 56.
    put(36 + frames * 2, 4);
    tag("WAVE");
    tag("fmt ");
    // A 16-byte format chunk follows: PCM, one channel, 48000 frames a second, 96000 bytes a
    // second, 2 bytes a frame, 16 bits a sample.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(48000, 4);
    put(96000, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(frames * 2, 4);
    for (int i = 0; i < frames; ++i) put(1000, 2);
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// An asset folder with an overlay, as the game has (authored assets plus generated sounds).
class ClipLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path keeps tests that run side by side out of each other's
        // folders.
        base_ = fs::temp_directory_path() /
                ("skirmish_cliplib_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(base_);
        WriteWav(base_ / "assets/Sounds/Door.wav", 10);
        WriteWav(base_ / "generated/Music/Sound_Button.wav", 20);
        WriteWav(base_ / "generated/Music/Music_InGame.wav", 30);
        WriteWav(base_ / "generated/Music/Extra/Sound_GetCoin.wav", 40);
        std::ofstream(base_ / "generated/Music/readme.txt") << "not a clip";
        // Four bytes carry the right tag and nothing else, so the file exists but cannot be
        // decoded.
        std::ofstream(base_ / "assets/Sounds/Broken.wav") << "RIFF";
        Resources::SetRoot(base_ / "assets");
        Resources::ClearOverlays();
        Resources::AddOverlay(base_ / "generated");
        // The cache outlives a test, so a clip loaded earlier under the same path could hide the
        // file just written.
        AudioClipLibrary::ClearCache();
    }
    void TearDown() override {
        AudioClipLibrary::ClearCache();
        Resources::ClearOverlays();
        // Resources is static too, so later tests need the usual root back.
        Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        fs::remove_all(base_);
    }
    fs::path base_;
};

}  // namespace

TEST_F(ClipLibrary, LoadsFromTheRootOrTheOverlayAddingTheExtension) {
    AudioClipPtr door = AudioClipLibrary::Load("Sounds/Door");
    AudioClipPtr button = AudioClipLibrary::Load("Music/Sound_Button.wav");
    EXPECT_EQ(door->name(), "Door");
    EXPECT_EQ(door->samples(), 10);
    EXPECT_EQ(button->name(), "Sound_Button");
    EXPECT_EQ(button->samples(), 20);
}

TEST_F(ClipLibrary, DecodesEachFileOnceAndSharesIt) {
    // Compares pointers: the path with and without its extension must lead to one shared clip.
    EXPECT_EQ(AudioClipLibrary::Load("Sounds/Door"), AudioClipLibrary::Load("Sounds/Door.wav"));
}

TEST_F(ClipLibrary, MissingAndBrokenFiles) {
    EXPECT_EQ(AudioClipLibrary::TryLoad("Sounds/Nothing"), nullptr);
    try {
        AudioClipLibrary::Load("Sounds/Nothing");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Sounds/Nothing.wav"), std::string::npos) << e.what();
    }
    // A broken file is never mistaken for an absent one.
    EXPECT_THROW(AudioClipLibrary::TryLoad("Sounds/Broken"), ContentError);
    EXPECT_THROW(AudioClipLibrary::Load("../outside"), ContentError);
}

TEST_F(ClipLibrary, LoadAllTakesEveryWavUnderAFolderInPathOrder) {
    std::vector<std::string> names;
    for (const auto& clip : AudioClipLibrary::LoadAll("Music")) names.push_back(clip->name());
    // The order goes by path, not by clip name: "Extra/" sorts before "Music_InGame", which sorts
    // before "Sound_Button". The readme is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Sound_GetCoin", "Music_InGame", "Sound_Button"}));
}

TEST_F(ClipLibrary, ConfigFieldsLoadClipsOrNameTheBadField) {
    nlohmann::json fields = {
        {"fire", "Sounds/Door"}, {"none", nullptr}, {"list", {"Sounds/Door", "Music/Sound_Button"}}};
    ConfigReader reader(fields, "templates/Gun.json", "Gun", "Weapon");
    // none starts out holding a clip, so the null check below proves that a null in the config
    // clears the field.
    AudioClipPtr fire, none = AudioClipLibrary::Load("Sounds/Door");
    std::vector<AudioClipPtr> list;
    AudioClipLibrary::Field(reader, "fire", fire);
    AudioClipLibrary::Field(reader, "none", none);
    AudioClipLibrary::Field(reader, "list", list);
    EXPECT_EQ(fire->name(), "Door");
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(list.size(), 2u);
    // Reading a field marks its key as used, including the one that holds null.
    EXPECT_TRUE(reader.UnusedKeys().empty());

    nlohmann::json bad = {{"fire", "Sounds/Dor"}};
    ConfigReader badReader(bad, "templates/Gun.json", "Gun", "Weapon");
    try {
        AudioClipLibrary::Field(badReader, "fire", fire);
        FAIL();
    } catch (const ContentError& e) {
        std::string what = e.what();
        // The message must lead an author to the mistake: the template file, the object, the field
        // and the path that was tried.
        for (const char* part : {"templates/Gun.json", "Gun", "fire", "Sounds/Dor.wav"})
            EXPECT_NE(what.find(part), std::string::npos) << what;
    }
}
