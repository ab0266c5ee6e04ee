#include <gtest/gtest.h>

#include <string>

#include "controls_hud/LocalizedLabel.h"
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

}  // namespace
