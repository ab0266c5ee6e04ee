/*
 * Loads the start-up scene by name and checks what it puts on screen: its sprites exist, its
 * components are wired, its parts fit several screen shapes and its words fit their labels. Those
 * tests share a fixture that finds objects by path and puts the screen size back afterwards. The
 * last group works the other way round: it loads no scene by name, but hands the prefab loader one
 * broken component at a time and reads the error that comes back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "controls_hud/LocalizedLabel.h"
#include "engine/app/Screen.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/scenes/SceneFixture.h"
#include "engine/sdk/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/screens/BlinkingSplash.h"
#include "frontend/screens/PictureSplash.h"
#include "frontend/screens/RandomBgManager.h"
#include "frontend/screens/Splash.h"

using engine::GameObject;

namespace {

// Tests load the scene themselves; the fixture only looks objects up and cleans up. The screen
// size is static state shared by the whole test program, so a size set by one test would otherwise
// reach the next.
class StartupScene : public SceneFixture {
protected:
    // Screen and Canvas each hold a size of their own, so both are put back. Doing it in the
    // destructor covers a test body that an ASSERT has ended early.
    ~StartupScene() override {
        engine::Screen::Reset();
        engine::Canvas::SetScreenSize(savedCanvasScreen_);
    }

    // Throws rather than returning null, so a path that no longer matches the scene fails the test
    // with that path in the message instead of crashing on a null pointer.
    GameObject& Object(const std::string& path) {
        GameObject* g = GameObject::Find(path);
        if (!g) throw std::runtime_error("no object " + path);
        return *g;
    }
    engine::UiRect Bounds(const std::string& path) {
        return engine::RectTransform::FrameOf(Object(path)).ScreenBounds();
    }

private:
    // Read while the fixture is being built, before a test body can set another size; the
    // destructor relies on that.
    engine::Vector2 savedCanvasScreen_ = engine::Canvas::ScreenSize();
};

// Every picture the splash shows was painted by the build, and the splash's parts are wired.
TEST_F(StartupScene, ThePicturesExistAndThePartsAreWired) {
    scenes->LoadSceneNow("Startup");
    ASSERT_NE(Splash::instance, nullptr);
    std::vector<std::string> sprites;
    // An image with no sprite name has nothing to look up and is left out. The same name may be
    // collected twice, which only repeats its check.
    for (engine::Image* image : Object("Splash Canvas").GetComponentsInChildren<engine::Image>(true))
        if (!image->sprite.empty()) sprites.push_back(image->sprite);
    auto* pictures = Object("Splash Canvas/Picture Cycle").GetComponent<PictureSplash>();
    ASSERT_NE(pictures, nullptr);
    ASSERT_FALSE(pictures->spriteChangeList.empty());
    // An image names only the sprite it has now, so pictures the cycle has yet to reach must be
    // taken from its list or they would go unchecked.
    sprites.insert(sprites.end(), pictures->spriteChangeList.begin(), pictures->spriteChangeList.end());
    for (const std::string& sprite : sprites) {
        EXPECT_TRUE(engine::SpriteLibrary::Shared().Has(sprite)) << sprite << " was not painted";
        // Being known by name is not enough: a picture one pixel wide fails here.
        EXPECT_GT(engine::SpriteLibrary::Shared().Get(sprite).width, 1) << sprite;
    }
    EXPECT_NE(pictures->imageMain.Get(), nullptr);
    EXPECT_NE(pictures->imageBack.Get(), nullptr);
    for (const char* blinking : {"Splash Canvas/Logo", "Splash Canvas/Loading Text"}) {
        auto* blink = Object(blinking).GetComponent<BlinkingSplash>();
        ASSERT_NE(blink, nullptr) << blinking;
        EXPECT_NE(blink->mainTemp.Get(), nullptr) << blinking;
    }
    // The logo blinks in and stays; the pictures move on.
    const std::string first = pictures->imageMain->sprite;
    // 240 frames, four seconds at 60 a second. The wait has to outlast the logo's blinking and at
    // least one picture change, but must not end when the cycle is back at its first picture, or
    // the last check would fail. A change to either timing may need a new wait.
    Frames(4 * 60);
    EXPECT_FLOAT_EQ(Object("Splash Canvas/Logo").GetComponent<BlinkingSplash>()->mainTemp->alpha, 1);
    EXPECT_NE(pictures->imageMain->sprite, first);
}

// On a 4:3 tablet, 16:9 and 19.5:9 phones the parts of the splash stay on the screen and clear of
// each other, and the backdrop covers the whole screen.
TEST_F(StartupScene, ThePartsFitEveryScreenShapeWithoutOverlapping) {
    scenes->LoadSceneNow("Startup");
    // The backdrop is not in this list because it covers the whole screen and would overlap every
    // part; it is checked on its own below.
    const std::vector<std::string> parts = {"Splash Canvas/Logo", "Splash Canvas/Tagline",
                                            "Splash Canvas/Picture Cycle", "Splash Canvas/Loading Text",
                                            "Splash Canvas/Bar Frame"};
    // 1280x720 and 1920x1080 have the same shape, so between them only the scale differs; the
    // other two sizes change the shape.
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{1024, 768}, {1280, 720}, {1920, 1080}, {2340, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Both sizes have to change together, and a frame runs before any bounds are read so that
        // per-frame updates have seen the new size.
        engine::Screen::SetSize(w, h);
        engine::Canvas::SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
        Frames(1);
        const engine::UiRect back = Bounds("Splash Canvas/Backdrop");
        // The backdrop may miss an edge by up to half a pixel: on a screen 2340 wide its right
        // side must reach at least 2339.5. The parts below get no such slack.
        EXPECT_LE(back.x, 0.5f);
        EXPECT_LE(back.y, 0.5f);
        EXPECT_GE(back.x + back.width, w - 0.5f);
        EXPECT_GE(back.y + back.height, h - 0.5f);
        for (size_t i = 0; i < parts.size(); ++i) {
            const engine::UiRect a = Bounds(parts[i]);
            EXPECT_GE(a.x, 0) << parts[i];
            EXPECT_GE(a.y, 0) << parts[i];
            EXPECT_LE(a.x + a.width, w) << parts[i];
            EXPECT_LE(a.y + a.height, h) << parts[i];
            // Starting at i + 1 compares each pair once and never a part with itself: five parts
            // make ten pairs.
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_TRUE(engine::RectEmpty(engine::RectIntersection(a, Bounds(parts[j]))))
                    << parts[i] << " overlaps " << parts[j];
        }
    }
}

// The splash's words, in each of the five languages, fit on one line of their labels.
TEST_F(StartupScene, EveryLabelFitsOnOneLineInEveryLanguage) {
    scenes->LoadSceneNow("Startup");
    engine::FontLibrary fonts;
    // Without fonts the measurements below would mean nothing, so the test stops here with the
    // library's own error.
    ASSERT_TRUE(fonts.Available()) << fonts.Error();
    int labels = 0;
    for (LocalizedLabel* label : Object("Splash Canvas").GetComponentsInChildren<LocalizedLabel>(true)) {
        const engine::Text* text = label->gameObject().GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr) << label->gameObject().name;
        const engine::UiRect rect = label->gameObject().GetComponent<engine::RectTransform>()->rect();
        // The line height depends on the font size and weight, not on the words, so it is checked
        // once per label, while the width is checked for each language.
        EXPECT_LE(fonts.LineHeight(text->fontSize, text->bold), rect.height) << label->gameObject().name;
        for (std::string_view language : engine::Localization::kLanguages) {
            // The language is passed in with the key, so the test need not switch the game's
            // current language.
            const std::string& words = engine::Localization::Instance().Text(label->key, language);
            EXPECT_LE(fonts.Measure(engine::TextLayout::Decode(words), text->fontSize, text->bold),
                      rect.width)
                << label->gameObject().name << " in " << language << ": " << words;
        }
        ++labels;
    }
    // With no labels found the loop would check nothing and still pass.
    EXPECT_GT(labels, 0);
}

// Broken settings of the splash components are refused with the object and the field.
struct RefusedCase {
    // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
    const char* name;
    // The component as JSON text. It has to parse: only its settings are meant to be wrong.
    const char* component;
    // Text the error must contain: mostly the name of the bad field, but for the missing clip a
    // piece of the clip's path.
    const char* field;
};

class RefusedSettings : public SceneFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSettings, AreNamedInTheMessage) {
    const RefusedCase& k = GetParam();
    // The outer braces become an object because each entry is a pair that starts with a string.
    // The component list is built with json::array so that it stays an array even with a single
    // element.
    const nlohmann::json entry = {
        {"name", "Splash Part"}, {"components", nlohmann::json::array({nlohmann::json::parse(k.component)})}};
    try {
        engine::PrefabLoader::Instantiate(entry, "test-splash.json", world.ActiveScene(), nullptr, nullptr,
                                          nullptr);
        // Reached only if the loader accepts the broken settings. FAIL records the failure and
        // returns, so the handler below does not see it; an exception of another type also fails
        // the test.
        FAIL() << "accepted";
    } catch (const engine::ContentError& e) {
        // The file, the object and the field must all be named, so that whoever edits the content
        // can find the mistake from the message alone.
        const std::string what = e.what();
        EXPECT_NE(what.find("test-splash.json"), std::string::npos) << what;
        EXPECT_NE(what.find("Splash Part"), std::string::npos) << what;
        EXPECT_NE(what.find(k.field), std::string::npos) << what;
    }
}

// An absent list and an empty one are separate cases, since both must be refused. The search is
// case-sensitive, so "sound" in the ambience case is not met by a message that mentions only
// "firstSound".
INSTANTIATE_TEST_SUITE_P(
    StartupScene, RefusedSettings,
    ::testing::Values(
        RefusedCase{"NoPictures", R"({ "type": "PictureSplash", "spriteChangeList": [], "imageMain": "." })",
                    "spriteChangeList"},
        RefusedCase{"PicturesMissing", R"({ "type": "PictureSplash", "imageMain": "." })",
                    "spriteChangeList"},
        RefusedCase{"NoMainImage", R"({ "type": "PictureSplash", "spriteChangeList": ["A"] })", "imageMain"},
        RefusedCase{"NoBackImage",
                    R"({ "type": "PictureSplash", "splashMode": "splashWithBack", "spriteChangeList": ["A"],
                         "imageMain": "." })",
                    "imageBack"},
        RefusedCase{"UnknownMode",
                    R"({ "type": "PictureSplash", "splashMode": "slideshow", "spriteChangeList": ["A"],
                         "imageMain": "." })",
                    "splashMode"},
        RefusedCase{
            "NoChangeTime",
            R"({ "type": "PictureSplash", "changeTime": 0, "spriteChangeList": ["A"], "imageMain": "." })",
            "changeTime"},
        RefusedCase{"NoBlinks", R"({ "type": "BlinkingSplash", "blinkTimes": 0 })", "blinkTimes"},
        RefusedCase{"AlphaAboveOne", R"({ "type": "BlinkingSplash", "blinkAlphaMax": 1.5 })",
                    "blinkAlphaMax"},
        RefusedCase{"NegativeDelay", R"({ "type": "BlinkingSplash", "delayTime": -1 })", "delayTime"},
        RefusedCase{"NoAmbience",
                    R"({ "type": "RandomBgManager", "firstSound": ["Sounds/Ambience/Wind_Loop"] })", "sound"},
        RefusedCase{
            "EmptyOpening",
            R"({ "type": "RandomBgManager", "firstSound": [], "sound": ["Sounds/Ambience/Wind_Loop"] })",
            "firstSound"},
        RefusedCase{"MissingClip",
                    R"({ "type": "RandomBgManager", "firstSound": ["Sounds/Ambience/Wind_Loop"],
                         "sound": ["Sounds/Ambience/Nothing"] })",
                    "Nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
