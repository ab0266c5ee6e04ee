/*
 * Checks what pickups do when taken, when left lying and when spawned at random. A pickup is taken
 * by calling PickUpItem directly, and a step follows so that its destruction takes effect. A Ref
 * to the pickup then tells whether it was consumed, and a recording HUD tells what the player was
 * shown. The timed tests look just before and just after the moment that matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "DamageFixture.h"
#include "combat/CombatHud.h"
#include "combat/FPSPlayer.h"
#include "combat/HealthPickup.h"
#include "combat/RanomPickUp.h"
#include "combat/RotateWeapon.h"
#include "combat/WeaponPickup.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"

using namespace engine;
using combattest::CombatWorld;

namespace {

class PickupTest : public CombatWorld {};

TEST_F(PickupTest, HealthPackHealsUpToTheMaximumAndStaysWhenOverIt) {
    struct Case {
        float health;
        float expected;
        bool consumed;
    };
    // The pack holds 100: 150 becomes 200 and not 250, and 50 becomes 150. Only health already
    // above the maximum leaves the pack lying; the dead player's pack is used up without effect.
    const std::vector<Case> cases = {
        {150, 200, true}, {200, 200, true},                       // at the maximum it is still taken
        {50, 150, true},  {250, 250, false}, {0.5f, 0.5f, true},  // a dead player is not healed
    };
    auto* hud = Make("HUD")->AddComponent<combattest::RecordingHud>();
    for (const Case& c : cases) {
        hud->pickUps.clear();
        hud->addHpEffects = 0;
        GameObject* body = Make("Player");
        auto* player = body->AddComponent<FPSPlayer>();
        player->maximumHitPoints = 200;
        GameObject* packObj = Make("HealthPickup");
        auto* pack = packObj->AddComponent<HealthPickup>();
        Ref<GameObject> packRef = packObj;
        Step();
        // Set after the first step, so that nothing the player does when it starts can overwrite
        // the value under test.
        player->hitPoints = c.health;
        pack->PickUpItem(player);
        Step();
        EXPECT_FLOAT_EQ(player->hitPoints, c.expected) << "health " << c.health;
        EXPECT_EQ(packRef.Get() == nullptr, c.consumed) << "health " << c.health;
        // The notice tells what the pack holds, also when less was healed.
        using Notices = std::vector<std::pair<int, int>>;
        // A consumed pack gives exactly one notice of 100, even at full health where nothing was
        // added; a refused one gives none.
        const Notices expected = c.consumed ? Notices{{100, CombatHud::PickUpHealth}} : Notices{};
        EXPECT_EQ(hud->pickUps, expected) << "health " << c.health;
        EXPECT_EQ(hud->addHpEffects, c.consumed ? 1 : 0) << "health " << c.health;
        // Clears the player and any pack left over, so the next case starts with its own pair.
        world.Destroy(body);
        if (packRef.Get()) world.Destroy(packRef.Get());
        Step();
    }
}

// A null player is tolerated: the call does nothing and the pack is not consumed.
TEST_F(PickupTest, HealthPackWithoutAPlayerStays) {
    GameObject* packObj = Make("HealthPickup");
    auto* pack = packObj->AddComponent<HealthPickup>();
    Ref<GameObject> ref = packObj;
    Step();
    pack->PickUpItem(nullptr);
    Step();
    EXPECT_NE(ref.Get(), nullptr);
}

TEST_F(PickupTest, DropExpiresAfterItsStayTime) {
    GameObject* packObj = Make("Drop");
    auto* pack = packObj->AddComponent<HealthPickup>();
    Ref<GameObject> ref = packObj;
    Step();
    // Starts the countdown. The drop is still there after 9.9 s and gone after 10.1 s.
    pack->DestroyWeapon(10);
    StepSeconds(9.9f);
    EXPECT_NE(ref.Get(), nullptr);
    StepSeconds(0.2f);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(PickupTest, SpawnerRerollsEvery45Seconds) {
    // A fixed seed makes the rolls the same on each run.
    Random::InitState(42);
    GameObject* always = Make("Always");
    GameObject* never = Make("Never");
    GameObject* sometimes = Make("Sometimes");
    GameObject* spawnerObj = Make("Spawner");
    auto* spawner = spawnerObj->AddComponent<RanomPickUp>();
    // The number is the chance: 99 shows the object at every roll and -1 at none. The comparison
    // includes the number itself, so 30 stands for the 31 values from 0 to 30 out of a hundred,
    // hence the 0.31 below.
    spawner->pickUpList = {{99, always}, {-1, never}, {30, sometimes}};
    Step();
    EXPECT_TRUE(always->activeSelf());
    EXPECT_FALSE(never->activeSelf());

    always->SetActive(false);  // switched off between rolls: the next roll shows it again
    StepSeconds(44.f);
    EXPECT_FALSE(always->activeSelf());
    // Now about 45.5 s after the start, just past the second roll.
    StepSeconds(1.5f);
    EXPECT_TRUE(always->activeSelf());

    int present = 0;
    constexpr int kRolls = 2000;
    for (int i = 0; i < kRolls; ++i) {
        // Rolls directly instead of waiting 45 s each time. Over 2000 rolls one standard deviation
        // is about 0.01, so the tolerance is more than three of them.
        spawner->RefreshPickUps();
        present += sometimes->activeSelf() ? 1 : 0;
    }
    EXPECT_NEAR(present / static_cast<double>(kRolls), 0.31, 0.035);
}

TEST_F(PickupTest, SpinningModelSettlesFirstThenTurnsAndCanStillFall) {
    world.AddSystem(std::make_unique<PhysicsWorld>());
    GameObject* model = Make("Model");
    model->transform().SetPosition({2, 3, 0});
    model->AddComponent<SphereCollider>();
    auto* body = model->AddComponent<Rigidbody>();
    auto* spin = model->AddComponent<RotateWeapon>();
    spin->speed = 90;
    // Too early for the spin: the model is still free to settle, with no constraints on its body.
    StepSeconds(0.05f);
    EXPECT_FALSE(spin->spinning());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);
    StepSeconds(0.55f);
    EXPECT_TRUE(spin->spinning());
    // About half a second of spin at 90 degrees a second.
    const float yaw = model->transform().GetLocalEulerAngles().y;
    // 90 degrees a second for half a second is 45. The tolerance of 3 degrees allows for a
    // thirtieth of a second.
    EXPECT_NEAR(yaw, 90.f * 0.5f, 3.f);
    // The script turns the model from here on, so physics must not rotate it too, while the height
    // stays free for it to fall.
    EXPECT_TRUE(HasConstraint(body->constraints(), RigidbodyConstraints::FreezeRotation));
    EXPECT_FALSE(HasConstraint(body->constraints(), RigidbodyConstraints::FreezePositionY));
    EXPECT_LT(model->transform().GetPosition().y, 3.f) << "still falls";
    EXPECT_NEAR(model->transform().GetPosition().x, 2.f, 1e-3f);
}

TEST(WeaponPickupTemplate, IsAScar20ThatSpins) {
    Resources::ClearOverlays();
    Resources::AddDefaultOverlays();
    // The template is instantiated without naming a scene, so a world has to exist first.
    World w;
    GameObject* pickup = PrefabLoader::Instantiate("templates/pickups/WeaponPickup");
    ASSERT_NE(pickup, nullptr);
    auto* weapon = pickup->GetComponent<WeaponPickup>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->weaponNumber, 10);
    // The spinning part may sit on a child, so the search covers the whole pickup.
    EXPECT_NE(pickup->GetComponentInChildren<RotateWeapon>(), nullptr);
    Resources::ClearOverlays();
}

}  // namespace
