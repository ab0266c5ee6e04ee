/*
 * Runs the loading window inside a map screen and follows it until the match scene replaces the
 * menu. LoadingWindow writes small match scenes to scratch files and finds the window on the
 * screen. The map name is set before the window is pushed, in time for the choice of picture; the
 * load itself begins with LoadScene. Once the match scene is active the window has gone with the
 * menu, so what is checked after that comes from the world, the ad service and values noted
 * earlier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "MapScreenFixture.h"
#include "engine/core/Time.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sdk/BannerAdView.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform_services/RectangleBannerController.h"

using namespace mapscreentest;

namespace {

// A match scene of the test's own under the game's name, built one root a frame when slow.
class LoadingWindow : public windowstest::ScratchWindows {
protected:
    // The "Match" object is written even for 0 roots; with 2 roots it is followed by "Crate 0" and
    // "Crate 1". The separating comma is added only when crates follow, to keep the JSON valid.
    void WriteMatchScene(const std::string& name, int roots) {
        std::string objects;
        for (int i = 0; i < roots; ++i)
            objects += (i ? ", " : "") + ("{ \"name\": \"Crate " + std::to_string(i) + "\" }");
        Write("scenes/" + name + ".json", "{ \"name\": \"" + name +
                                              "\", \"objects\": [ { \"name\": \"Match\" }" +
                                              (roots ? ", " : "") + objects + " ] }");
    }
    // Gives null when the window is not there or is of another type.
    static LoadingGame* Loading(MapScreen& screen) {
        return dynamic_cast<LoadingGame*>(screen.Window(UIType::Loading));
    }
};

}  // namespace

// The mission picture for a mission map, the deathmatch picture for anything else.
TEST_F(LoadingWindow, ThePictureFollowsTheKindOfMap) {
    struct Case {
        const char* map;
        bool mission;
    };
    // "normalmap1" differs from a mission name only in case and must count as deathmatch, as must
    // the empty name.
    for (const Case& c : {Case{"NormalMap0", true}, Case{"NormalMap6", true}, Case{"level1", false},
                          Case{"level8", false}, Case{"", false}, Case{"normalmap1", false}}) {
        SCOPED_TRACE(c.map);
        MapScreen screen;
        GameConst::GetInstance().currentMapName = c.map;
        screen.controller->Push(UIType::Loading);
        LoadingGame* loading = Loading(screen);
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->isNormal, c.mission);
        EXPECT_EQ(loading->_normalLoading->activeInHierarchy(), c.mission);
        EXPECT_EQ(loading->_pvpLoading->activeInHierarchy(), !c.mission);
    }
}

// However fast the match loads, the window stays 5 s, its bar never ahead of 0.9 × elapsed / 5
// and full on its last frame; a slower load shows its own progress after the fifth second.
TEST_F(LoadingWindow, TheMatchComesAfterFiveSecondsAtTheEarliestAndTheBarKeepsToTime) {
    // The slow case has 480 crates. Built one a frame at 60 frames a second they take 8 s, hence
    // no match before 8.1 s; the quick case is held back by the window's five seconds alone.
    struct Case {
        const char* name;
        int roots;
        double matchNoEarlierThan;
    };
    for (const Case& c : {Case{"a quick load", 0, 5.1}, Case{"an eight-second load", 480, 8.1}}) {
        SCOPED_TRACE(c.name);
        WriteMatchScene("Demo 3", c.roots);
        MapScreen screen;
        engine::SceneManager* scenes = screen.app.world().AddSystem(std::make_unique<engine::SceneManager>());
        // With no build time allowed per frame, the scene manager gets through one root a frame,
        // which makes the slow load's length predictable.
        if (c.roots) scenes->buildBudgetMs = 0;
        GameConst::GetInstance().currentMapName = "level4";
        screen.controller->Push(UIType::Loading);
        LoadingGame* loading = Loading(screen);
        ASSERT_NE(loading, nullptr);
        engine::RectTransform* fill = loading->_image_SliderContent->rectTransform();
        // The bar is full when its width equals the grid's width plus _offSet; dividing by this
        // sum turns the width into a fraction.
        const float full = loading->bottomGrid->rect().width + loading->_offSet;
        ASSERT_GT(full, 100) << "the bar is laid out";
        loading->LoadScene("Demo 3");
        // The menu scene's name is noted before the load can replace it; a different active name
        // is the sign that the match has come.
        const std::string menu = screen.app.world().ActiveScene().name();
        const double began = engine::Time::timeAsDouble();
        float last = 0;
        bool followedProgress = false;
        double matchAt = -1;
        // At most 20 s of frames, so a match that never comes fails the assertion below instead of
        // looping forever.
        for (int frame = 0; frame < 60 * 20; ++frame) {
            screen.Frames(1);
            const double elapsed = engine::Time::timeAsDouble() - began;
            // Must be tested right after the frame: once the menu scene is gone, loading and fill
            // point to destroyed objects, so the loop has to leave before touching them.
            if (screen.app.world().ActiveScene().name() != menu) {
                matchAt = elapsed;
                break;
            }
            const float bar = fill->sizeDelta.x / full;
            // A full bar is exempt, as the window's last frame jumps to 1. Until then, 2.5 s allow
            // at most 0.9 × 0.5 = 0.45.
            if (bar < 1) {
                EXPECT_LE(bar, 0.9 * std::min(elapsed / 5.0, 1.0) + 1e-4) << "at " << elapsed << " s";
                EXPECT_GE(bar + 1e-4f, last) << "the bar never goes back, at " << elapsed << " s";
            }
            // From here time no longer holds the bar back, so it must equal the load's progress.
            // The quick load has to be past 0.9 by now and must never enter this branch, which
            // followedProgress confirms at the end.
            if (elapsed > 5.2 && loading->async->progress() < 0.9f) {
                EXPECT_NEAR(bar, loading->async->progress(), 1e-4);
                followedProgress = true;
            }
            EXPECT_FLOAT_EQ(fill->sizeDelta.y, 0) << "its height is left to its anchors";
            last = bar;
        }
        ASSERT_GT(matchAt, 0) << "the match scene never came";
        EXPECT_EQ(screen.app.world().ActiveScene().name(), "Demo 3");
        EXPECT_GE(matchAt, c.matchNoEarlierThan);
        EXPECT_LE(matchAt, c.matchNoEarlierThan + 0.25);
        // The loop breaks before updating last, so it still holds the bar of the frame before the
        // match appeared.
        EXPECT_FLOAT_EQ(last, 1) << "full on the window's last frame";
        EXPECT_EQ(followedProgress, c.roots > 0);
        EXPECT_EQ(UIMainController::instance, nullptr) << "the menu went with its scene";
    }
}

// While the window shows, the top banner and (when one is loaded) the rectangle banner at the
// centre show too; both go when the match replaces the menu.
TEST_F(LoadingWindow, TheBannersShowWhileLoadingAndGoWithTheMenu) {
    for (bool rectangle : {true, false}) {
        SCOPED_TRACE(rectangle ? "with a rectangle banner" : "without one");
        WriteMatchScene("Demo 11", 0);
        MapScreen screen;
        screen.app.world().AddSystem(std::make_unique<engine::SceneManager>());
        // Clears the simulated ad network, so a banner from the first pass does not carry over
        // into the second.
        engine::BannerAdView::ResetNetwork();
        AdServiceManager* ads = screen.Ads();
        RectangleBannerController* banner = nullptr;
        if (rectangle) {
            // This call is what creates the rectangle banner's controller; the other pass leaves
            // it out and later checks that the window has not created one itself.
            banner = ads->RectangleBanner();
            for (int i = 0; i < 300 && !banner->Loaded(); ++i) screen.Frames(1);
            ASSERT_TRUE(banner->Loaded());
            ASSERT_FALSE(banner->bannerView->IsVisible()) << "kept hidden until someone shows it";
        }
        ASSERT_TRUE(ads->IsBannerLoaded());
        GameConst::GetInstance().currentMapName = "NormalMap0";
        screen.controller->Push(UIType::Loading);
        EXPECT_TRUE(ads->_isBannerShowing);
        if (rectangle) {
            EXPECT_TRUE(banner->bannerView->IsVisible());
            EXPECT_EQ(banner->bannerView->position(), RectangleBannerController::kPositionCenter);
        } else {
            EXPECT_EQ(ads->gameObject().GetComponent<RectangleBannerController>(), nullptr)
                << "the loading window does not make one";
        }
        Loading(screen)->LoadScene("Demo 11");
        // Longer than the window's five-second minimum, so the empty match scene has replaced the
        // menu by then.
        screen.Seconds(5.5);
        ASSERT_EQ(screen.app.world().ActiveScene().name(), "Demo 11");
        // The ad service outlives the menu scene, so its state and the banner's can still be read
        // here.
        EXPECT_FALSE(ads->_isBannerShowing);
        if (rectangle) {
            EXPECT_FALSE(banner->bannerView->IsVisible());
        }
    }
}
