#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "frontend/screens/PictureSplash.h"

using engine::Image;

namespace {

constexpr float kFrame = 1.f / 60.f;

class PictureSplashTest : public ::testing::Test {
protected:
    ~PictureSplashTest() override { engine::Time::SetTimeScale(1); }

    PictureSplash* Make(PictureSplash::SplashMode mode) {
        engine::GameObject* canvas = world.ActiveScene().CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        back = world.ActiveScene().CreateGameObject("Back", &canvas->transform())->AddComponent<Image>();
        main = world.ActiveScene().CreateGameObject("Main", &canvas->transform())->AddComponent<Image>();
        engine::GameObject* holder = world.ActiveScene().CreateGameObject("Pictures", &canvas->transform());
        holder->SetActive(false);
        auto* pictures = holder->AddComponent<PictureSplash>();
        pictures->splashMode = mode;
        pictures->spriteChangeList = {"Art/A", "Art/B", "Art/C"};
        pictures->imageMain = main;
        pictures->imageBack = back;
        holder->SetActive(true);
        began = engine::Time::timeAsDouble();
        return pictures;
    }

    // Game seconds since the cycle was enabled.
    double Elapsed() const { return engine::Time::timeAsDouble() - began; }

    engine::World world;
    Image* main = nullptr;
    Image* back = nullptr;
    double began = 0;
};

// One picture change as the test sees it: when the main image took the new picture (game
// seconds), which one, what waits behind it, and how opaque the main image was then.
struct Change {
    double at;
    std::string main;
    std::string back;
    float alpha;
};

struct CycleCase {
    const char* name;
    PictureSplash::SplashMode mode;
    float timeScale;
    // After each change, game seconds until the main image is fully opaque again.
    double fadeIn;
};

class PictureCycle : public PictureSplashTest, public ::testing::WithParamInterface<CycleCase> {};

// Every 2 game seconds the main image fades out over 0.1 s and takes the next picture, wrapping
// after the last; plain, the new one fades in over 0.1 s, with a back image it is at full opacity
// at once and the back image already holds the one after.
TEST_P(PictureCycle, EveryTwoGameSecondsTheNextPictureComesInTheListsOrder) {
    const CycleCase& k = GetParam();
    engine::Time::SetTimeScale(k.timeScale);
    PictureSplash* pictures = Make(k.mode);
    const bool withBack = k.mode == PictureSplash::SplashMode::splashWithBack;
    EXPECT_EQ(main->sprite, "Art/A");
    EXPECT_FLOAT_EQ(main->color.a, 1);
    if (withBack) {
        EXPECT_EQ(back->sprite, "Art/B");
    }

    struct Sample {
        double at;
        float alpha;
    };
    std::vector<Sample> samples;
    std::vector<Change> changes;
    std::string shown = main->sprite;
    while (Elapsed() < 6.5) {
        world.Step(kFrame);
        samples.push_back({Elapsed(), main->color.a});
        if (main->sprite != shown) {
            shown = main->sprite;
            changes.push_back({Elapsed(), shown, back->sprite, main->color.a});
            EXPECT_EQ(pictures->currentIndex(), static_cast<int>(changes.size() % 3));
        }
    }
    // Outside the changes the main picture is fully shown; while it fades out it only grows
    // more transparent.
    const double slack = 3 * kFrame * k.timeScale;
    for (size_t i = 1; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        bool inChange = false;
        for (double mark = 2; mark < 7; mark += 2) {
            if (s.at >= mark && s.at < mark + 0.1 + k.fadeIn + slack) inChange = true;
            if (s.at >= mark && s.at < mark + 0.1 - slack) {
                EXPECT_LE(s.alpha, samples[i - 1].alpha + 1e-5f) << "at " << s.at;
            }
        }
        if (!inChange) {
            EXPECT_FLOAT_EQ(s.alpha, 1) << "at " << s.at;
        }
    }

    const std::vector<std::string> order = {"Art/B", "Art/C", "Art/A"};
    const std::vector<std::string> behind = {"Art/C", "Art/A", "Art/B"};
    ASSERT_EQ(changes.size(), 3u);
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE("change " + std::to_string(i + 1));
        const double mark = 2.0 * static_cast<double>(i + 1);
        EXPECT_EQ(changes[i].main, order[i]);
        EXPECT_NEAR(changes[i].at, mark + 0.1, 2.5 * kFrame * k.timeScale);
        if (withBack) {
            EXPECT_EQ(changes[i].back, behind[i]);
            EXPECT_FLOAT_EQ(changes[i].alpha, 1) << "shown at once";
        } else {
            EXPECT_LT(changes[i].alpha, 0.05f) << "it comes out of the transparent image";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    PictureSplash, PictureCycle,
    ::testing::Values(CycleCase{"Fading", PictureSplash::SplashMode::splash, 1, 0.1},
                      CycleCase{"FadingInSlowMotion", PictureSplash::SplashMode::splash, 0.5f, 0.1},
                      CycleCase{"WithBack", PictureSplash::SplashMode::splashWithBack, 1, 0},
                      CycleCase{"WithBackInSlowMotion", PictureSplash::SplashMode::splashWithBack, 0.5f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Disabled, the cycle stops where it is (also in the middle of a fade); enabled again it starts
// over from the first picture, fully shown, and changes 2 s later.
TEST_F(PictureSplashTest, DisablingStopsTheCycleAndEnablingStartsItOver) {
    PictureSplash* pictures = Make(PictureSplash::SplashMode::splash);
    while (Elapsed() < 2.05) world.Step(kFrame);
    const float midFade = main->color.a;
    ASSERT_GT(midFade, 0.f);
    ASSERT_LT(midFade, 1.f);
    pictures->SetEnabled(false);
    while (Elapsed() < 7) world.Step(kFrame);
    EXPECT_EQ(main->sprite, "Art/A");
    EXPECT_FLOAT_EQ(main->color.a, midFade);

    pictures->SetEnabled(true);
    began = engine::Time::timeAsDouble();
    EXPECT_EQ(main->sprite, "Art/A");
    EXPECT_FLOAT_EQ(main->color.a, 1);
    while (Elapsed() < 1.95) world.Step(kFrame);
    EXPECT_EQ(main->sprite, "Art/A");
    while (Elapsed() < 2.3) world.Step(kFrame);
    EXPECT_EQ(main->sprite, "Art/B");
    EXPECT_FLOAT_EQ(main->color.a, 1);
}

}  // namespace
