/*
 * Puts bots and zombies in front of a fixed camera, hurts them through their body boxes and reads
 * back the marker overhead: its facing, size, health bar and name. Markers adds the camera to the
 * match scene, MarkerOf finds a character's marker and Hit deals the damage. The tests change the
 * scene first, then step the world so that the marker can react, and only then look at it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/BotIdentity.h"
#include "combat/CharacterDamage.h"
#include "combat/DamageMatchFixture.h"
#include "combat/FloatingText.h"
#include "combat/HealthScript.h"
#include "combat/HitBox.h"
#include "combat/LocationDamage.h"
#include "combat/OverheadMarker.h"
#include "engine/core/Math.h"
#include "engine/core/PrefabLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;
using combattest::MatchScene;

namespace {

// The markers over characters, seen from a main camera at the origin looking along +Z.
class Markers : public MatchScene {
protected:
    Markers() {
        GameObject* cam = Make("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
    }
    static OverheadMarker* MarkerOf(GameObject& character) {
        return character.GetComponent<OverheadMarker>();
    }
    // Attacker 0 is the player and other numbers are bots. The torso passes damage on unscaled, so
    // the tests can subtract it straight from the health.
    static void Hit(GameObject& bot, float damage, int attacker) {
        bot.transform().Find("Torso")->gameObject().GetComponent<HitBox>()->Damage(damage, attacker,
                                                                                   KillType::ShotGun);
    }
    Camera* camera = nullptr;
};

TEST_F(Markers, TheSideMarkerFacesTheCameraAndGrowsWithDistance) {
    GameObject* bot = Instantiate("templates/bots/Soldier_Bad_2", {0, 0, 40});
    // Turned by 10 degrees so that a marker left at its default rotation would fail the comparison
    // below.
    camera->transform().SetRotation(math::Euler(0, 10, 0));
    Step();
    OverheadMarker* m = MarkerOf(*bot);
    ASSERT_TRUE(m->teamState->activeInHierarchy());
    const Transform& root = m->teamState->transform().GetParent()->gameObject().transform();
    EXPECT_LT(math::Angle(root.GetRotation(), camera->transform().GetRotation()), 0.01f);
    // The camera stands at the origin, so the length of the root's position is its distance from
    // the camera. At 40 units the scale is about 40 * 0.125 = 5.
    const float distance = glm::length(root.GetPosition());
    EXPECT_NEAR(root.GetLocalScale().x, distance * 0.125f, 1e-3f);
    EXPECT_EQ(m->teamState->GetComponent<MeshRenderer>()->material.color,
              bot->GetComponent<BotIdentity>()->displayColor);

    // At about 4 units the formula gives roughly 0.5, which the lower limit raises to 1.
    bot->transform().SetPosition({0, 0, 4});
    Step();
    EXPECT_FLOAT_EQ(root.GetLocalScale().x, 1) << "never smaller than 1";

    // A friend pressed against the camera: his marker would fill the screen.
    bot->transform().SetPosition({0, -1.5f, 0.5f});
    Step();
    EXPECT_FALSE(m->teamState->activeSelf());
    bot->transform().SetPosition({0, 0, 4});
    Step();
    EXPECT_TRUE(m->teamState->activeSelf());
}

TEST_F(Markers, TheHealthBarShowsOnlyForOneAndAHalfSecondsAfterThePlayersHit) {
    GameObject* bot = Instantiate("templates/bots/Soldier_Bad_2", {0, 0, 20});
    OverheadMarker* m = MarkerOf(*bot);
    Step();
    EXPECT_FALSE(m->hpState->activeSelf());
    // This hit keeps the bar hidden but still costs 10 health, which counts in the fill checked
    // below: (100 - 10 - 30) / 100 = 0.6.
    Hit(*bot, 10, 2);
    Step();
    EXPECT_FALSE(m->hpState->activeSelf()) << "a bot's hit does not show it";
    Hit(*bot, 30, 0);
    Step();
    EXPECT_TRUE(m->hpState->activeSelf());
    EXPECT_NEAR(m->Fill(), 0.6f, 1e-5f);
    EXPECT_NEAR(m->sliderHp->transform().GetLocalScale().x, 0.6f, 1e-5f);
    StepSeconds(1.6f);
    EXPECT_FALSE(m->hpState->activeSelf());
}

TEST_F(Markers, ADeadCharacterShowsNoMarker) {
    GameObject* bot = Instantiate("templates/bots/Soldier_Bad_2", {0, 0, 20});
    OverheadMarker* m = MarkerOf(*bot);
    // The player's hit would normally open the bar, so this also shows that death wins over a
    // fresh hit.
    Hit(*bot, 500, 0);
    Step();
    EXPECT_FALSE(m->teamState->activeSelf());
    EXPECT_FALSE(m->hpState->activeSelf());
}

TEST_F(Markers, InADeathmatchTheBarCountsTheHealthBonusAndTheBotShowsItsName) {
    GameController* c = Deathmatch(true);
    GameObject* bot = Bot(*c, 5);
    Health(*bot)->health = 55;
    // A hit of zero damage from the player opens the bar and leaves the health at 55.
    Hit(*bot, 0, 0);
    Step();
    OverheadMarker* m = MarkerOf(*bot);
    EXPECT_NEAR(m->Fill(), 55 / (100 + c->enemyHealthAdd), 1e-5f);
    ASSERT_TRUE(m->nameTag->activeSelf());
    EXPECT_EQ(m->nameTag->GetComponent<FloatingText>()->text, c->all_players[5].name);
}

TEST_F(Markers, AZombiesBarIsMeasuredAgainstFiveHundred) {
    Mission(true);
    auto zombies = GameObject::FindObjectsOfType<CharacterDamage>();
    ASSERT_FALSE(zombies.empty());
    CharacterDamage* z = zombies[0];
    ASSERT_FLOAT_EQ(z->hitPoints, 500);
    // The player's transform is passed as the source of the hit. The torso takes the 250 unscaled,
    // and half of the 500 points remain.
    z->transform().Find("Torso")->gameObject().GetComponent<LocationDamage>()->ApplyDamage(
        250, {0, 0, 1}, {0, 1, 0}, &playerObject->transform(), true, false);
    Step();
    OverheadMarker* m = MarkerOf(z->gameObject());
    EXPECT_TRUE(m->hpState->activeSelf());
    EXPECT_NEAR(m->Fill(), 0.5f, 1e-5f);
    EXPECT_FALSE(m->nameTag->activeSelf()) << "mission enemies have no names";
}

}  // namespace
