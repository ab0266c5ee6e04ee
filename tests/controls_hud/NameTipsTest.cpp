/*
 * Checks the health label shown for the enemy under the crosshair: its text, when it is visible
 * and what blocks it. Each scene places an enemy with its health on the root and a separate
 * collider on a child, runs frames so the label looks ahead of the eye, then reads the fixture's
 * text. The last test repeats this with the real zombie templates and also fires a ray with the
 * weapon's bullet mask, since the label's collider must not catch shots.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IndicatorsFixture.h"
#include "combat/CharacterDamage.h"
#include "combat/FPSPlayer.h"
#include "combat/GameLayers.h"
#include "combat/WeaponBehavior.h"
#include "controls_hud/NameTips.h"
#include "engine/core/PrefabLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// The layer of the colliders built by Enemy. They are the only colliders those enemies have, so
// the label must look for its targets on this layer.
constexpr int kEnemyLayer = 25;

class NameTipsTest : public IndicatorsFixture {
protected:
    NameTipsTest() { tips = Label<NameTips>("TargetHP"); }

    // An enemy whose label collider (on the enemy layer) stands at `at`; its health sits on the root.
    CharacterDamage* Enemy(Vector3 at, float hitPoints, float initial = 100) {
        GameObject* root = Make("Zombie", at);
        auto* health = root->AddComponent<CharacterDamage>();
        health->hitPoints = hitPoints;
        health->initialHitPoints = initial;
        // The box is centred one unit above the root and is two high, so an enemy at y -1 gets a
        // box from -1 to 1, around the level view line.
        GameObject* label = Make("Label", at + Vector3(0, 1, 0), root);
        label->SetLayer(kEnemyLayer);
        label->AddComponent<BoxCollider>()->SetSize({0.8f, 2, 0.8f});
        return health;
    }
    // Centred at height 1 and measuring 20 by 6, the wall covers x from -10 to 10 and y from -2 to
    // 4, so it crosses the view line completely.
    void Wall(float z, int layer) {
        GameObject* wall = Make("Wall", {0, 1, z});
        wall->SetLayer(layer);
        wall->AddComponent<BoxCollider>()->SetSize({20, 6, 0.5f});
    }

    NameTips* tips = nullptr;
};

}  // namespace

TEST(NameTipsFormat, RoundsToAWholePercentAndShowsNoDigitsForZero) {
    struct Case {
        float percent;
        const char* text;
    };
    // Rounding happens before the zero test: 0.6 becomes 1 and keeps its digit, while 0.4 becomes
    // 0 and leaves only the percent sign.
    const std::vector<Case> cases = {
        {57.4f, "HP: 57%"}, {57.5f, "HP: 58%"}, {100, "HP: 100%"}, {1.2f, "HP: 1%"},
        {0.6f, "HP: 1%"},   {0.4f, "HP: %"},    {0, "HP: %"},
    };
    for (const Case& c : cases) EXPECT_EQ(NameTips::FormatHp(c.percent), c.text) << c.percent;
}

TEST_F(NameTipsTest, HiddenWhenCreated) {
    text->SetEnabled(true);
    GameObject* g = world.ActiveScene().CreateGameObject("Other", &canvas->transform());
    auto* label = g->AddComponent<Text>();
    // The Text is added first so the new component finds a label to switch off. No frame runs
    // before the check, so hiding has to happen as the component is added.
    g->AddComponent<NameTips>();
    EXPECT_FALSE(label->enabled());
}

TEST_F(NameTipsTest, ShowsTheHealthOfAClearlySeenLivingEnemy) {
    struct Case {
        Vector3 enemy;
        float hitPoints, initial;
        int wallLayer;     // -1: no wall
        const char* text;  // null: hidden
        const char* what;
    };
    // The box is 0.8 wide, so at x 1.2 its near edge is 0.8 from the view line and at 2.5 it is
    // 2.1; the assisting radius has to lie between the two. Visibility depends on hit points above
    // 1, not on the percentage: 2 of 1000 is 0.2 %, which still shows the label but without
    // digits.
    const std::vector<Case> cases = {
        {{0, -1, 10}, 50, 100, -1, "HP: 50%", "straight ahead"},
        {{1.2f, -1, 10}, 50, 100, -1, "HP: 50%", "beside the crosshair, inside the assisting radius"},
        {{2.5f, -1, 10}, 50, 100, -1, nullptr, "outside the radius"},
        {{0, -1, 800}, 73, 100, -1, "HP: 73%", "far away: the cast has no length limit"},
        {{0, -1, 10}, 50, 100, 0, nullptr, "behind a wall"},
        {{0, -1, 10},
         50,
         100,
         GameLayers::Get().labelTransparent,
         "HP: 50%",
         "a wall the label sees through"},
        {{0, -1, 10}, 50, 100, 2, "HP: 50%", "a wall on the ignored layer"},
        {{0, -1, 10}, 1, 100, -1, nullptr, "one hit point is as good as dead"},
        {{0, -1, 10}, 0, 100, -1, nullptr, "dead"},
        {{0, -1, 10}, 1.5f, 100, -1, "HP: 2%", "just alive"},
        {{0, -1, 10}, 2, 1000, -1, "HP: %", "a sliver of a big health"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterDamage* enemy = Enemy(c.enemy, c.hitPoints, c.initial);
        // Layer 0 is a real layer, hence -1 for no wall. At z 5 the wall stands in front of the
        // enemies, the nearest of which are at z 10.
        if (c.wallLayer >= 0) Wall(5, c.wallLayer);
        Frames(2);
        if (c.text) {
            EXPECT_TRUE(text->enabled());
            EXPECT_EQ(text->text, c.text);
        } else {
            EXPECT_FALSE(text->enabled());
        }
        // Find gives null in the cases without a wall. Both objects must go before the next case,
        // or they would stand in its line of sight.
        for (GameObject* g : {&enemy->gameObject(), GameObject::Find("Wall")})
            if (g) Destroy(g);
        Frames(1);
        EXPECT_FALSE(text->enabled()) << "nobody under the crosshair";
    }
}

TEST_F(NameTipsTest, ADownedPlayerKeepsTheLastResult) {
    GameObject* body = Make("Player", {0, -1.6f, 0});
    auto* player = body->AddComponent<FPSPlayer>();
    CharacterDamage* enemy = Enemy({0, -1, 10}, 80);
    Frames(2);
    ASSERT_EQ(text->text, "HP: 80%");
    // The enemy's health changes together with the player's, so a label that still refreshed would
    // read 40%. Staying at 80% shows that the whole update is suspended, and it resumes once the
    // player is healthy again.
    player->hitPoints = 0.5f;
    enemy->hitPoints = 40;
    Frames(2);
    EXPECT_TRUE(text->enabled());
    EXPECT_EQ(text->text, "HP: 80%");
    player->hitPoints = 100;
    Frames(2);
    EXPECT_EQ(text->text, "HP: 40%");
}

TEST_F(NameTipsTest, EveryZombieTemplateShowsItsHealthAndStillTakesTheBullet) {
    for (const char* model : {"Zombie_0", "Zombie_1", "Zombie_2", "Zombie_3", "Zombie_Exploding"}) {
        SCOPED_TRACE(model);
        GameObject* zombie = Instantiate(std::string("templates/zombies/") + model, Vector3(0, -1.6f, 8),
                                         math::Euler({0, 180, 0}));
        auto* health = zombie->GetComponent<CharacterDamage>();
        ASSERT_NE(health, nullptr);
        // Half of the model's own initial health gives 50% whatever that amount is, so one
        // expected text fits the five templates.
        health->hitPoints = health->initialHitPoints / 2;
        Frames(2);
        EXPECT_TRUE(text->enabled());
        EXPECT_EQ(text->text, "HP: 50%");

        // A player's shot along the same view meets the body, not the label's volume.
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(eye->transform().GetPosition(), {0, 0, 1}, hit, 100,
                                     WeaponBehavior().bulletMask));
        EXPECT_EQ(hit.gameObject->layer(), GameLayers::Get().characters) << hit.gameObject->name;
        // Each zombie is removed before the next one is placed on the same spot, so a ray cannot
        // meet the previous model.
        Destroy(zombie);
        Frames(1);
    }
}
