/*
 * Checks how a frame time becomes a render quality, which frames count towards that time, and how
 * the choice survives in the settings store. The first test feeds Choose directly, the second
 * drives a probe frame by frame until it decides, and the third saves, reopens and loads. Stored
 * values pass through the same rules on loading, so edited or broken settings still give a usable
 * quality.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/render/RenderQualityProbe.h"
#include "engine/storage/SettingsStore.h"

using namespace engine;

namespace {

std::filesystem::path ScratchStore() {
    // The clock count in the name keeps runs from sharing a directory. The file itself is not
    // created here, and the caller removes the directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("probe-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    return dir / "profile.db";
}

}  // namespace

// Faster machines keep more: shadows go first, then light per pixel, then pixels.
TEST(RenderQualityProbe, ASlowerMachineGetsLessToDraw) {
    using S = RenderQuality::Shadows;
    struct Case {
        double ms;
        S shadows;
        bool pixelLighting;
        float scale;
    };
    // Neighbouring rows bracket the steps: High shadows end between 12 and 14 ms, light per pixel
    // between 24 and 28 ms.
    const Case cases[] = {{6, S::High, true, 1},      {12, S::High, true, 1},   {14, S::Low, true, 1},
                          {20, S::Off, true, 1},      {24, S::Off, true, 1},    {28, S::Off, false, 1},
                          {37, S::Off, false, 0.75f}, {60, S::Off, false, 0.5f}};
    for (const Case& c : cases) {
        const RenderQuality q = RenderQualityProbe::Choose(c.ms);
        EXPECT_EQ(q.shadows, c.shadows) << c.ms << " ms";
        EXPECT_EQ(q.pixelLighting, c.pixelLighting) << c.ms << " ms";
        EXPECT_EQ(q.normalMaps, c.pixelLighting) << c.ms << " ms: normal maps need light per pixel";
        EXPECT_FLOAT_EQ(q.renderScale, c.scale) << c.ms << " ms";
        EXPECT_TRUE(q.surfaces) << c.ms << " ms: the albedo stays";
    }
}

TEST(RenderQualityProbe, OnlyFramesThatDrawAWorldCountAndTheMedianDecides) {
    RenderQualityProbe probe;
    RenderQuality chosen;
    for (int i = 0; i < 500; ++i)
        ASSERT_FALSE(probe.AddFrame(3, RenderQualityProbe::kMinMeshes - 1, chosen)) << "a menu frame";
    // These slow frames must be dropped; counted, their 500 ms would weigh on the result.
    for (int i = 0; i < RenderQualityProbe::kWarmUpFrames; ++i)
        ASSERT_FALSE(probe.AddFrame(500, RenderQualityProbe::kMinMeshes, chosen)) << "a world's first frames";
    // Stops one frame short, so the decision must fall exactly on the next call. One frame in ten
    // takes 200 ms: the mean is about 38 ms, enough to cost render scale, while the median stays
    // at 20.
    for (int i = 0; i + 1 < RenderQualityProbe::kFrames; ++i)
        ASSERT_FALSE(probe.AddFrame(i % 10 == 0 ? 200 : 20, RenderQualityProbe::kMinMeshes, chosen));
    ASSERT_TRUE(probe.AddFrame(20, RenderQualityProbe::kMinMeshes, chosen));
    EXPECT_EQ(chosen.shadows, RenderQuality::Shadows::Off) << "a few slow frames do not decide";
    EXPECT_FLOAT_EQ(chosen.renderScale, 1);
}

TEST(RenderQualityProbe, TheChoiceIsStoredAndReadBackWithinItsRanges) {
    const auto file = ScratchStore();
    auto store = SettingsStore::Open(file);
    RenderQuality q;
    EXPECT_FALSE(RenderQualityProbe::Load(*store, q)) << "nothing stored yet";
    q.shadows = RenderQuality::Shadows::Low;
    q.renderScale = 0.75f;
    q.surfaces = false;
    q.pixelLighting = false;
    RenderQualityProbe::Save(*store, q);
    // Closes the first store before the second opens the same file, so the values must come from
    // disk.
    store.reset();
    store = SettingsStore::Open(file);
    RenderQuality back;
    ASSERT_TRUE(RenderQualityProbe::Load(*store, back));
    EXPECT_EQ(back.shadows, RenderQuality::Shadows::Low);
    EXPECT_FLOAT_EQ(back.renderScale, 0.75f);
    EXPECT_FALSE(back.surfaces);
    EXPECT_FALSE(back.normalMaps);
    EXPECT_FALSE(back.pixelLighting);
    store->SetInt(RenderQualityProbe::kSurfacesKey, 1);
    ASSERT_TRUE(RenderQualityProbe::Load(*store, back));
    EXPECT_TRUE(back.surfaces);
    EXPECT_FALSE(back.normalMaps) << "no normal maps while light is per corner";
    store->SetInt(RenderQualityProbe::kLightingKey, 1);
    // Both numbers lie outside their ranges: 9 ends at the highest shadow level, 10 at the lowest
    // scale.
    store->SetInt(RenderQualityProbe::kShadowsKey, 9);
    store->SetInt(RenderQualityProbe::kScaleKey, 10);
    ASSERT_TRUE(RenderQualityProbe::Load(*store, back));
    EXPECT_EQ(back.shadows, RenderQuality::Shadows::High) << "a broken value is kept in range";
    EXPECT_FLOAT_EQ(back.renderScale, 0.5f);
    EXPECT_TRUE(back.pixelLighting);
    EXPECT_TRUE(back.normalMaps);
    // The store lets go of its file before the directory is removed.
    store.reset();
    std::filesystem::remove_all(file.parent_path());
}
