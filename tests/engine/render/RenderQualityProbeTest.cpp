#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/render/RenderQualityProbe.h"
#include "engine/storage/SettingsStore.h"

using namespace engine;

namespace {

std::filesystem::path ScratchStore() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("probe-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    return dir / "profile.db";
}

}  // namespace

// Faster machines keep more: shadows go first, then pixels.
TEST(RenderQualityProbe, ASlowerMachineGetsLessToDraw) {
    using S = RenderQuality::Shadows;
    struct Case {
        double ms;
        S shadows;
        float scale;
    };
    const Case cases[] = {{6, S::High, 1}, {12, S::High, 1},    {14, S::Low, 1},
                          {20, S::Off, 1}, {30, S::Off, 0.75f}, {50, S::Off, 0.5f}};
    for (const Case& c : cases) {
        const RenderQuality q = RenderQualityProbe::Choose(c.ms);
        EXPECT_EQ(q.shadows, c.shadows) << c.ms << " ms";
        EXPECT_FLOAT_EQ(q.renderScale, c.scale) << c.ms << " ms";
        EXPECT_TRUE(q.surfaces);
    }
}

TEST(RenderQualityProbe, OnlyFramesThatDrawAWorldCountAndTheMedianDecides) {
    RenderQualityProbe probe;
    RenderQuality chosen;
    for (int i = 0; i < 500; ++i)
        ASSERT_FALSE(probe.AddFrame(3, RenderQualityProbe::kMinMeshes - 1, chosen)) << "a menu frame";
    for (int i = 0; i < RenderQualityProbe::kWarmUpFrames; ++i)
        ASSERT_FALSE(probe.AddFrame(500, RenderQualityProbe::kMinMeshes, chosen)) << "a world's first frames";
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
    RenderQualityProbe::Save(*store, q);
    store.reset();
    store = SettingsStore::Open(file);
    RenderQuality back;
    ASSERT_TRUE(RenderQualityProbe::Load(*store, back));
    EXPECT_EQ(back.shadows, RenderQuality::Shadows::Low);
    EXPECT_FLOAT_EQ(back.renderScale, 0.75f);
    EXPECT_FALSE(back.surfaces);
    EXPECT_FALSE(back.normalMaps);
    store->SetInt(RenderQualityProbe::kShadowsKey, 9);
    store->SetInt(RenderQualityProbe::kScaleKey, 10);
    ASSERT_TRUE(RenderQualityProbe::Load(*store, back));
    EXPECT_EQ(back.shadows, RenderQuality::Shadows::High) << "a broken value is kept in range";
    EXPECT_FLOAT_EQ(back.renderScale, 0.5f);
    store.reset();
    std::filesystem::remove_all(file.parent_path());
}
