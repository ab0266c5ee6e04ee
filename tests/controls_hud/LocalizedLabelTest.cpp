#include <gtest/gtest.h>

#include <string>

#include "controls_hud/LocalizedLabel.h"
#include "engine/app/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/sdk/Localization.h"
#include "engine/ui/Text.h"

namespace {

// A label shown before the run's language is chosen (the start-up scene's) turns to that language
// in the next frame.
TEST(LocalizedLabel, FollowsTheLanguageChosenAfterItWasShown) {
    engine::Localization& texts = engine::Localization::Instance();
    const std::string saved(texts.Language());
    texts.SetLanguage("English");
    engine::World world;
    engine::GameObject* object = world.ActiveScene().CreateGameObject("Label");
    object->SetActive(false);
    auto* text = object->AddComponent<engine::Text>();
    object->AddComponent<LocalizedLabel>()->key = "startup.loading";
    object->SetActive(true);
    EXPECT_EQ(text->text, texts.Text("startup.loading", "English"));
    world.Step(1.f / 60);
    texts.SetLanguage("Japanese");
    world.Step(1.f / 60);
    EXPECT_EQ(text->text, texts.Text("startup.loading", "Japanese"));
    text->text = "changed by hand";
    world.Step(1.f / 60);
    EXPECT_EQ(text->text, "changed by hand") << "only a change of language rewrites it";
    texts.SetLanguage(saved);
}

// Where the player points with a mouse, prompts that say "tap" say "click": the label shows the
// desktop wording when a table has one, else its own text.
TEST(LocalizedLabel, TheDesktopWordingReplacesTheTouchOneWhereThereIsAMouse) {
    struct Case {
        bool mouse;
        const char* key;
        std::string expected;
    };
    engine::Localization& texts = engine::Localization::Instance();
    const std::string saved(texts.Language());
    texts.SetLanguage("English");
    const Case cases[] = {
        {false, "hud.noBulletHint", texts.Text("hud.noBulletHint")},
        {true, "hud.noBulletHint", texts.Text("desktop.hud.noBulletHint")},
        {true, "results.cardHint", texts.Text("desktop.results.cardHint")},
        {true, "startup.loading", texts.Text("startup.loading")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::Device::SetMousePointer(c.mouse);
        engine::World world;
        engine::GameObject* object = world.ActiveScene().CreateGameObject("Label");
        object->SetActive(false);
        auto* text = object->AddComponent<engine::Text>();
        object->AddComponent<LocalizedLabel>()->key = c.key;
        object->SetActive(true);
        EXPECT_EQ(text->text, c.expected);
    }
    EXPECT_NE(texts.Text("desktop.hud.noBulletHint").find("Click"), std::string::npos);
    engine::Device::SetMousePointer(false);
    texts.SetLanguage(saved);
}

}  // namespace
