#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "frontend/screens/CharacterMenu.h"
#include "frontend/screens/CharacterMenuPlayer.h"
#include "frontend/screens/SlefRotate.h"

using menutest::MainMenu;

namespace {

const std::vector<std::string> kModels{"Ranger", "Viper", "Ghost", "Raider"};

// The home view with the 3D stage in front of a camera, as the menu scene has them: four
// characters on the stage, 4 m in front of a camera that lets pointers reach 3D objects.
class Stage {
public:
    explicit Stage(int firstCharacter = 0, int firstWeapon = 4) {
        m.StartServices();
        engine::SettingsStore::Current().SetString(MapChoosePlane::kDay1BonusKey, "true");
        m.profile().SetFirstCharacterIndex(firstCharacter);
        m.profile().SetFirstWeaponIndex(firstWeapon);
        engine::Scene& scene = m.world().ActiveScene();
        engine::GameObject* eye = scene.CreateGameObject("Main Camera");
        eye->tag = "MainCamera";
        camera = eye->AddComponent<engine::Camera>();
        eye->AddComponent<engine::PhysicsRaycaster>();

        root = scene.CreateGameObject("CharacterMenu");
        root->SetActive(false);
        root->transform().SetPosition({0, -1, 4});
        root->transform().SetEulerAngles({0, 180, 0});
        std::vector<engine::GameObject*> models;
        for (const std::string& name : kModels) {
            engine::GameObject* model =
                engine::Instantiate("templates/menu/MenuCharacter_" + name, {0, 0, 0},
                                    engine::Quaternion(1, 0, 0, 0), &root->transform());
            model->transform().SetLocalPosition({0, 0, 0});
            models.push_back(model);
        }
        stage = root->AddComponent<CharacterMenu>();
        stage->playerList = models;
        m.Open();
        m.plane->characterMenu = stage;
        panels = m.Widget("SidePanels").GetComponent<engine::CanvasGroup>();
        for (engine::GameObject* model : models)
            model->GetComponent<SlefRotate>()->ui = m.Widget("SidePanels").GetComponent<engine::Animator>();
        root->SetActive(true);
        m.Seconds(1);
    }

    engine::GameObject* Shown() const {
        engine::GameObject* shown = nullptr;
        for (engine::GameObject* g : stage->playerList)
            if (g->activeSelf()) {
                EXPECT_EQ(shown, nullptr) << "one model at a time";
                shown = g;
            }
        return shown;
    }
    // Where the shown model's chest is on the screen (UI pixels, top left origin).
    engine::Vector2 OnScreen() const {
        const engine::Vector3 p =
            camera->WorldToScreenPoint(Shown()->transform().TransformPoint({0, 1.1f, 0}));
        return {p.x, static_cast<float>(engine::Camera::ScreenHeight()) - p.y};
    }
    float Yaw() const {
        const engine::Vector3 f = Shown()->transform().Forward();
        return std::atan2(f.x, f.z) * 180.f / 3.14159265f;
    }
    // A finger pressed on the model, moved `dx` pixels in steps of 10 a frame, and lifted.
    void Drag(float dx) {
        engine::UiEventSystem& events = *m.menu.events;
        engine::Vector2 at = OnScreen();
        events.PointerDown(0, at);
        m.Frames(1);
        const int steps = static_cast<int>(std::abs(dx) / 10);
        for (int i = 0; i < steps; ++i) {
            at.x += dx / static_cast<float>(steps);
            events.PointerMove(0, at);
            m.Frames(1);
        }
        events.PointerUp(0, at);
        m.Frames(1);
    }

    MainMenu m;
    engine::Camera* camera = nullptr;
    engine::GameObject* root = nullptr;
    CharacterMenu* stage = nullptr;
    engine::CanvasGroup* panels = nullptr;
};

float Wrap(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

// Dragging turns the model about the vertical axis by half a degree per pixel, against the
// finger's direction of travel; it is no tap, so the character screen stays shut.
TEST(MenuStage, DraggingTheModelTurnsIt) {
    struct Case {
        float dx;
        float degrees;
    };
    for (const Case& c : {Case{-100, 50}, Case{60, -30}, Case{-300, 150}}) {
        SCOPED_TRACE(c.dx);
        Stage s;
        const float before = s.Yaw();
        s.Drag(c.dx);
        EXPECT_NEAR(Wrap(s.Yaw() - before), c.degrees, 0.5f);
        EXPECT_TRUE(s.m.controller().windowStack().empty());
    }
}

TEST(MenuStage, HoldingTheModelFadesTheSideButtonsUntilItIsLetGo) {
    Stage s;
    EXPECT_FLOAT_EQ(s.panels->alpha, 1);
    engine::UiEventSystem& events = *s.m.menu.events;
    engine::Vector2 at = s.OnScreen();
    events.PointerDown(0, at);
    s.m.Seconds(0.5);
    EXPECT_LT(s.panels->alpha, 0.5f);
    at.x += 30;
    events.PointerMove(0, at);
    s.m.Frames(1);
    events.PointerUp(0, at);
    EXPECT_TRUE(s.m.controller().windowStack().empty()) << "a turn, not a tap";
    s.m.Seconds(0.5);
    EXPECT_FLOAT_EQ(s.panels->alpha, 1);
}

// A tap on the model opens the character screen, as the characters button does.
TEST(MenuStage, TappingTheModelOpensTheCharacters) {
    Stage s;
    s.m.menu.events->PointerDown(0, s.OnScreen());
    s.m.menu.events->PointerUp(0, s.OnScreen());
    EXPECT_EQ(s.m.controller().windowStack(), std::vector<UIType>{UIType::CharacterPlane});
    s.m.Seconds(1);
    EXPECT_FALSE(s.root->activeInHierarchy()) << "the stage leaves with the home view";
    s.m.GoHome();
    EXPECT_TRUE(s.root->activeInHierarchy());
}

// The stage shows the selected character, each time the player comes home.
TEST(MenuStage, TheSelectedCharacterStands) {
    Stage s(3);
    ASSERT_NE(s.Shown(), nullptr);
    EXPECT_EQ(s.Shown()->name, "MenuCharacter_Raider");
    s.m.controller().Push(UIType::CharacterPlane);
    s.m.profile().SetFirstCharacterIndex(1);
    s.m.GoHome();
    EXPECT_EQ(s.Shown()->name, "MenuCharacter_Viper");
    s.m.controller().Push(UIType::CharacterPlane);
    s.m.profile().SetFirstCharacterIndex(40);
    s.m.GoHome();
    EXPECT_EQ(s.Shown(), nullptr) << "no model for that position";
}

// The model holds the selected weapon when it is one of the five rifles, its own otherwise;
// only that weapon's hand position shows, and each weapon is made once per model.
TEST(MenuStage, TheModelHoldsTheSelectedRifleOrItsOwn) {
    struct Case {
        int firstWeapon;
        const char* held;  // Ranger's own is the M4A1, Raider's the AK47
        int character;
    };
    const std::vector<Case> cases = {
        {4, "M4A1", 0}, {6, "AK47", 0}, {7, "SG553", 0}, {10, "Scar20", 0}, {11, "AWP", 0}, {1, "M4A1", 0},
        {2, "M4A1", 0}, {0, "M4A1", 0}, {99, "M4A1", 0}, {1, "AK47", 3},    {11, "AWP", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstWeapon) + " on " + kModels[static_cast<size_t>(c.character)]);
        Stage s(c.character, c.firstWeapon);
        auto* player = s.Shown()->GetComponent<CharacterMenuPlayer>();
        EXPECT_EQ(player->_weaponName, c.held);
        for (engine::Transform* hand : player->_weaponContainerList) {
            const bool holds = hand->gameObject().name == std::string("Hand_") + c.held;
            EXPECT_EQ(hand->gameObject().activeSelf(), holds) << hand->gameObject().name;
            if (holds) {
                ASSERT_EQ(hand->Children().size(), 1u);
                EXPECT_EQ(hand->Children()[0]->gameObject().name, c.held);
            }
        }
    }
}

TEST(MenuStage, EachWeaponModelIsMadeOncePerModel) {
    Stage s(0, 6);
    auto* player = s.Shown()->GetComponent<CharacterMenuPlayer>();
    for (int weapon : {11, 6, 11, 6}) {
        s.m.controller().Push(UIType::ShopPlane);
        s.m.profile().SetFirstWeaponIndex(weapon);
        s.m.GoHome();
    }
    EXPECT_EQ(player->_nowCloneWeaponName, (std::vector<std::string>{"AK47", "AWP"}));
    size_t made = 0;
    for (engine::Transform* hand : player->_weaponContainerList) made += hand->Children().size();
    EXPECT_EQ(made, 2u);
}

}  // namespace
