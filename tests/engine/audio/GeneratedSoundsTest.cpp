/*
 * Checks the sound files synthesized by the build, loading them through the same overlays and clip
 * library the engine uses. The fixture resets the resource overlays and the clip cache around each
 * test, so a clip is looked up afresh. One test walks the build's manifest and bounds length and
 * peak, and the others name the clips that must exist or must loop cleanly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/resources/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The clips the build synthesized, as listed in its manifest.
std::vector<std::string> Manifest() {
    // If the file cannot be opened, the read loop ends at once and the result is empty, which the
    // manifest test reports as a failure.
    std::ifstream in(fs::path(SKIRMISH_GENERATED_ASSETS) / "clips.txt");
    std::vector<std::string> paths;
    // Only the text before the first tab is the path. A line without a tab is kept whole, since
    // find then returns npos.
    for (std::string line; std::getline(in, line);) paths.push_back(line.substr(0, line.find('\t')));
    return paths;
}

class GeneratedSounds : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::ClearOverlays();
        Resources::AddDefaultOverlays();
        // The cache is emptied after the overlays change, so a clip cached by an earlier test
        // cannot stand in for one found through the overlays.
        AudioClipLibrary::ClearCache();
    }
    void TearDown() override {
        AudioClipLibrary::ClearCache();
        Resources::ClearOverlays();
    }
};

}  // namespace

TEST_F(GeneratedSounds, EveryListedClipLoadsThroughTheAssetOverlay) {
    std::vector<std::string> paths = Manifest();
    // Without this stop an empty manifest would pass, as the loop below would check nothing.
    ASSERT_FALSE(paths.empty()) << "the build did not synthesize the sounds";
    for (const std::string& p : paths) {
        SCOPED_TRACE(p);
        AudioClipPtr clip = AudioClipLibrary::Load(p);
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LT(clip->length(), 20.f);
        float peak = 0;
        for (float s : clip->data()) peak = std::max(peak, std::abs(s));
        // The lower bound catches a clip that is silent or nearly so, the upper one a clip that
        // exceeds full scale.
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.f);
    }
}

TEST_F(GeneratedSounds, TheMusicFolderHoldsExactlyTheClipsTheAudioServiceLoadsByName) {
    std::set<std::string> names;
    for (const auto& clip : AudioClipLibrary::LoadAll("Music")) names.insert(clip->name());
    // Comparing whole sets fails on an extra clip as well as on a lacking one.
    EXPECT_EQ(names, (std::set<std::string>{"Music_MainInterface", "Music_InGame", "Sound_Button",
                                            "Sound_HeadShoot", "Sound_GetCoin"}));
}

TEST_F(GeneratedSounds, MusicLoopsAreStereoAndJoinWithoutAClick) {
    for (const char* name :
         {"Music/Music_MainInterface", "Music/Music_InGame", "Sounds/Ambience/Wind_Loop"}) {
        SCOPED_TRACE(name);
        AudioClipPtr clip = AudioClipLibrary::Load(name);
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_GE(clip->length(), 8.f);
        EXPECT_LE(clip->length(), 16.f);
        // The jump from the last frame to the first is no bigger than the loop's usual steps.
        const auto& d = clip->data();
        double sum = 0;
        // Samples are interleaved, so a stride of 2 compares neighbouring frames of the left
        // channel only.
        for (size_t i = 2; i < d.size(); i += 2) sum += std::abs(d[i] - d[i - 2]);
        double typical = sum / static_cast<double>(d.size() / 2);
        // Index size - 2 is the left sample of the last frame. The added 0.005 keeps a very quiet
        // loop, whose usual step is near zero, from failing on a tiny jump.
        EXPECT_LT(std::abs(d[0] - d[d.size() - 2]), 4 * typical + 0.005);
    }
}

TEST_F(GeneratedSounds, WeaponClassesAndAnnouncementsAllExist) {
    for (const char* p :
         {"Sounds/Weapons/Pistol_Fire", "Sounds/Weapons/Rifle_Fire", "Sounds/Weapons/Shotgun_Fire",
          "Sounds/Weapons/Sniper_Fire", "Sounds/Weapons/Launcher_Fire", "Sounds/Weapons/Knife_Swish",
          "Sounds/Weapons/Empty_Click", "Sounds/Impacts/Impact_Metal_1", "Sounds/Impacts/Impact_Flesh_1",
          "Sounds/Impacts/Impact_Default_1", "Sounds/Explosions/Explosion_Large", "Sounds/Announcer/HeadShot",
          "Sounds/Announcer/FirstBlood", "Sounds/Announcer/DoubleKill", "Sounds/Announcer/TripleKill",
          "Sounds/Announcer/Kill"})
        EXPECT_NE(AudioClipLibrary::TryLoad(p), nullptr) << p;
}
