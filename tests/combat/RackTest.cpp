/*
 * Tests the player's weapon rack from its real template: which weapon a match starts with,
 * switching and its timing, ammo and weapon pickups, grenades and desktop buttons. The fixture
 * keeps one world with the weapon catalogue and the touch kit, and puts a player with a camera in
 * it. A test usually sets ownership and the profile first, then calls BuildRack, since the rack
 * takes its starting state from them. After that it steps the world in frames of 1/60 s and
 * compares the rack, the weapons and the profile. NextMatch replaces the player and leaves the
 * catalogue, so one test can play several matches.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DamageFixture.h"
#include "combat/AmmoPickup.h"
#include "combat/CombatHud.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponPickup.h"
#include "controls_hud/InputControl.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchKit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "profile/ArchiveData.h"
#include "profile/CharacterManager.h"
#include "profile/ProfileTestSupport.h"
#include "profile/WeaponManager.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Gives InputControl the player it asks for, one that is never restarting, so input is not held
// back for that reason.
class Holder : public Component, public InputControlPlayer {
public:
    bool IsRestarting() const override { return false; }
};

// The real rack template under a player's camera, with the catalogue and the touch kit; the
// profile is set before the rack is built, as a match start would find it.
class RackTest : public ::testing::Test {
protected:
    RackTest() {
        // A fixed seed makes whatever draws on the shared random state repeat from run to run.
        Random::InitState(7);
        Resources::ClearOverlays();
        Resources::AddDefaultOverlays();
        world.AddSystem(std::make_unique<PhysicsWorld>());
        // Sound runs without an output device, so the tests need no audio hardware.
        world.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Null));
        kit = &TouchKit::Install(world);
        script = std::make_unique<ScriptedInput>(*kit);
        GameObject* cat = world.ActiveScene().CreateGameObject("Catalogue");
        weapons = cat->AddComponent<WeaponManager>();
        cat->AddComponent<CharacterManager>();
        MakePlayer();
        Step();
    }
    ~RackTest() override {
        // The script drives the touch kit, so it is dropped while the world that the kit was
        // installed in still exists.
        script.reset();
        Resources::ClearOverlays();
    }

    void MakePlayer() {
        player = world.ActiveScene().CreateGameObject("Player");
        input = player->AddComponent<InputControl>();
        input->SetPlayer(player->AddComponent<Holder>());
        camera = world.ActiveScene().CreateGameObject("Main Camera", &player->transform());
        camera->AddComponent<Camera>();
        // Eye height; BuildRack hangs the rack under this camera.
        camera->transform().SetLocalPosition({0, 1.65f, 0});
    }
    // The player of the last match goes away; the catalogue stays, as it does across scenes.
    void NextMatch() {
        world.Destroy(player);
        // The step completes the destruction before a new player of the same name is made.
        Step();
        MakePlayer();
    }
    // Ownership and profile settings must be in place before this call. The step gives the new
    // rack its first frame, so that its starting weapon is chosen when the pointer is returned.
    PlayerWeapons* BuildRack() {
        GameObject* go = Instantiate("templates/player/WeaponRack", Vector3(0), Quaternion(1, 0, 0, 0),
                                     &camera->transform());
        Step();
        return go->GetComponent<PlayerWeapons>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    // Rounds to whole frames, so 0.25 s is 15 frames and 2.5 s is 150; plain truncation could lose
    // a frame when the float division falls just short of a whole number.
    void StepSeconds(float s) { Step(static_cast<int>(std::lround(s / kFrame))); }
    // Just one weapon object should be switched on at a time, so the tests expect 1 here once a
    // weapon is in hand.
    int ActiveWeapons(PlayerWeapons* rack) const {
        int n = 0;
        for (GameObject* go : rack->weaponOrder) n += go->activeSelf() ? 1 : 0;
        return n;
    }
    // Catalogue ids start at 1 and the list at 0, so id 4 is element 3. The stars are kept in step
    // with ownership: 1 for an owned weapon, 0 otherwise.
    void Own(int id, bool owned) {
        weapons->weapons[static_cast<size_t>(id - 1)].owned = owned;
        weapons->weapons[static_cast<size_t>(id - 1)].stars = owned ? 1 : 0;
    }

    // Declared before the world, so the temporary profile is there before any component is made
    // and outlives them all.
    profile_test::TempProfile profile;
    World world;
    TouchKit* kit = nullptr;
    std::unique_ptr<ScriptedInput> script;
    WeaponManager* weapons = nullptr;
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    InputControl* input = nullptr;
};

TEST_F(RackTest, SlotsFollowTheCatalogue) {
    PlayerWeapons* rack = BuildRack();
    // One slot more than the catalogue has items: the ids start at 1 and serve directly as slot
    // numbers, which leaves slot 0 as the extra one.
    ASSERT_EQ(rack->SlotCount(), static_cast<int>(weapons->weapons.size()) + 1);
    for (const WeaponItem& item : weapons->weapons) {
        // The health item is in the catalogue but is no weapon, so its slot is not compared.
        if (item.isHealth) continue;
        EXPECT_EQ(rack->weaponBehaviors[static_cast<size_t>(item.id)]->displayName, item.displayName);
        EXPECT_EQ(rack->weaponBehaviors[static_cast<size_t>(item.id)]->weaponNumber, item.id);
    }
    ASSERT_NE(rack->GrenadeWeaponBehaviorComponent, nullptr);
    EXPECT_EQ(rack->grenadeWeapon, 5);
}

// A fresh profile names the M4 it does not own yet: the match starts with the starter pistol.
TEST_F(RackTest, FirstWeaponFromTheProfileOrTheStarterPistolWhenNotOwned) {
    struct Case {
        bool ownM4;
        int expected;
    };
    // The profile asks for weapon 4 both times. Without ownership the rack falls back to 2, with
    // it the wish is granted.
    for (const Case c : {Case{false, 2}, Case{true, 4}}) {
        NextMatch();
        Own(4, c.ownM4);
        ArchiveData::GetInstance().SetFirstWeaponIndex(4);
        PlayerWeapons* rack = BuildRack();
        EXPECT_EQ(rack->currentWeapon, c.expected);
        EXPECT_EQ(ActiveWeapons(rack), 1);
        EXPECT_TRUE(rack->weaponOrder[static_cast<size_t>(c.expected)]->activeSelf());
    }
}

TEST_F(RackTest, TrialWeaponLastsOneMatch) {
    // The AWP is item 11; taking away its ownership means that only the trial can put it in the
    // rack.
    Own(11, false);
    ArchiveData::GetInstance().SetPlayerTryWeaponName("AWP");
    PlayerWeapons* rack = BuildRack();
    EXPECT_EQ(rack->currentWeapon, 11);
    EXPECT_TRUE(rack->HaveWeapon(11));
    // The text "null" is how the profile says that no trial is set. It is written back while the
    // rack is built, which is what limits the trial to one match.
    EXPECT_EQ(ArchiveData::GetInstance().GetPlayerTryWeaponName(), "null");

    NextMatch();
    ArchiveData::GetInstance().SetFirstWeaponIndex(2);
    PlayerWeapons* next = BuildRack();
    EXPECT_EQ(next->currentWeapon, 2);
    // The trial gave the weapon to the first rack only and left the catalogue unowned, so the
    // second rack does not have it.
    EXPECT_FALSE(next->HaveWeapon(11));
}

TEST_F(RackTest, UnknownTrialWeaponGivesNothingAndIsStillCleared) {
    // No item has this name, so the start falls through to the profile's first weapon.
    ArchiveData::GetInstance().SetPlayerTryWeaponName("Laser Rifle");
    ArchiveData::GetInstance().SetFirstWeaponIndex(2);
    PlayerWeapons* rack = BuildRack();
    EXPECT_EQ(rack->currentWeapon, 2);
    EXPECT_EQ(ArchiveData::GetInstance().GetPlayerTryWeaponName(), "null");
}

TEST_F(RackTest, GrenadeOwnedByStockOrByAPickup) {
    // With an empty stock the grenade slot counts as not held until a pickup brings some; with 3
    // in stock it is held from the start and loaded with those 3.
    ArchiveData::GetInstance().SetGrenadeNum(0);
    PlayerWeapons* rack = BuildRack();
    EXPECT_FALSE(rack->HaveWeapon(5));
    rack->AddGrendaNum(2);
    EXPECT_TRUE(rack->HaveWeapon(5));
    EXPECT_EQ(rack->GrenadeWeaponBehaviorComponent->ammo, 2);

    NextMatch();
    ArchiveData::GetInstance().SetGrenadeNum(3);
    PlayerWeapons* stocked = BuildRack();
    EXPECT_TRUE(stocked->HaveWeapon(5));
    EXPECT_EQ(stocked->GrenadeWeaponBehaviorComponent->ammo, 3);
}

TEST_F(RackTest, PickedUpGrenadesAreSpentBeforeTheStock) {
    ArchiveData::GetInstance().SetGrenadeNum(4);
    PlayerWeapons* rack = BuildRack();
    // One picked up and four in stock: the first use takes the picked up one and leaves 4, the
    // second finds none left and brings the stock to 3.
    rack->pickGrendaNum = 1;
    rack->ConsumeGrenade();
    EXPECT_EQ(rack->pickGrendaNum, 0);
    EXPECT_EQ(ArchiveData::GetInstance().GetGrenadeNum(), 4);
    rack->ConsumeGrenade();
    EXPECT_EQ(ArchiveData::GetInstance().GetGrenadeNum(), 3);
}

TEST_F(RackTest, SwitchRefusalsAndTimings) {
    Own(4, false);
    ArchiveData::GetInstance().SetFirstWeaponIndex(2);
    PlayerWeapons* rack = BuildRack();
    // Lets the draw at the match start finish, so the refusals below come from the slots asked for
    // and not from a switch still running.
    StepSeconds(2.5f);
    ASSERT_EQ(rack->currentWeapon, 2);

    rack->SelectWeapon(4);  // not owned
    StepSeconds(0.3f);
    EXPECT_EQ(rack->currentWeapon, 2);
    rack->SelectWeapon(14);  // the med kit slot is never drawn
    StepSeconds(0.3f);
    EXPECT_EQ(rack->currentWeapon, 2);

    // The times add up in frames from here. After 1 frame the old weapon is still in hand; after
    // 16 (0.27 s) the 0.2 s changeover is past; after 46 (0.77 s) the rack is still switching;
    // after 55 (0.92 s) the 0.87 s are over.
    rack->SelectWeapon(1);
    Step();
    EXPECT_EQ(rack->currentWeapon, 2) << "a switch during play takes 0.2 s";
    EXPECT_TRUE(rack->switching);
    StepSeconds(0.25f);
    EXPECT_EQ(rack->currentWeapon, 1);
    EXPECT_EQ(ActiveWeapons(rack), 1);
    StepSeconds(0.5f);
    EXPECT_TRUE(rack->switching) << "0.87 s of switching";
    StepSeconds(0.15f);
    EXPECT_FALSE(rack->switching);
}

TEST_F(RackTest, RevivalRefillsEveryWeaponButTheGrenade) {
    ArchiveData::GetInstance().SetGrenadeNum(2);
    PlayerWeapons* rack = BuildRack();
    // Reserve and magazine are both emptied, so any ammo found afterwards must come from the
    // refill.
    for (WeaponBehavior* w : rack->weaponBehaviors) {
        w->ammo = 0;
        w->bulletsLeft = 0;
    }
    rack->RefillForRevival();
    for (int i = 1; i < rack->SlotCount(); ++i) {
        WeaponBehavior* w = rack->weaponBehaviors[static_cast<size_t>(i)];
        // The grenade stays at 0 although the profile has 2 in stock: a revival hands out no
        // grenades.
        if (i == 5)
            EXPECT_EQ(w->ammo, 0);
        else
            EXPECT_EQ(w->ammo, w->maxAmmo) << w->displayName;
    }
}

TEST_F(RackTest, GiveAllWeaponsOwnsEverySlotWithFullAmmo) {
    PlayerWeapons* rack = BuildRack();
    rack->GiveAllWeaponsAndAmmo();
    // Unlike the revival refill, this covers every slot from 0 on, the grenade included.
    for (int i = 0; i < rack->SlotCount(); ++i) {
        EXPECT_TRUE(rack->HaveWeapon(i));
        EXPECT_EQ(rack->weaponBehaviors[static_cast<size_t>(i)]->ammo,
                  rack->weaponBehaviors[static_cast<size_t>(i)]->maxAmmo);
    }
}

TEST_F(RackTest, AmmoBoxFeedsTheWeaponInHandUpToItsCap) {
    struct Case {
        int ammo;
        int add;
        int expected;
        bool consumed;
    };
    // With the cap at 999, 980 + 30 would be 1010 and is cut to 999. A weapon exactly at the cap
    // still uses up the box, and only one above it, at 1000, refuses and leaves the box lying.
    const std::vector<Case> cases = {
        {980, 30, 999, true},
        {999, 30, 999, true},  // exactly full: taken, nothing added
        {1000, 30, 1000, false},
        {100, 30, 130, true},
    };
    Own(4, true);
    ArchiveData::GetInstance().SetFirstWeaponIndex(4);
    PlayerWeapons* rack = BuildRack();
    auto* hud = world.ActiveScene().CreateGameObject("HUD")->AddComponent<combattest::RecordingHud>();
    WeaponBehavior* rifle = rack->Current();
    ASSERT_EQ(rifle->weaponNumber, 4);
    for (const Case& c : cases) {
        hud->pickUps.clear();
        // Set again for each case so that the table's numbers hold whatever cap the catalogue
        // gives the rifle.
        rifle->maxAmmo = 999;
        rifle->ammo = c.ammo;
        GameObject* box = world.ActiveScene().CreateGameObject("AmmoPickup");
        auto* pickup = box->AddComponent<AmmoPickup>();
        pickup->ammoToAdd = c.add;
        // Goes empty when the pickup destroys its object, which is how the test tells a used box
        // from one that stayed.
        Ref<GameObject> ref = box;
        Step();
        pickup->PickUpItem(rack);
        Step();
        EXPECT_EQ(rifle->ammo, c.expected) << "from " << c.ammo;
        EXPECT_EQ(ref.Get() == nullptr, c.consumed) << "from " << c.ammo;
        using Notices = std::vector<std::pair<int, int>>;
        // The notice shows the box's own amount, 30, even where the cap let in only 19 or nothing.
        // A refused box shows no notice.
        const Notices expected = c.consumed ? Notices{{c.add, CombatHud::PickUpAmmo}} : Notices{};
        EXPECT_EQ(hud->pickUps, expected) << "from " << c.ammo;
        if (ref.Get()) world.Destroy(ref.Get());
    }
}

TEST_F(RackTest, GrenadePickupCountsOneButGivesItsAmount) {
    ArchiveData::GetInstance().SetGrenadeNum(0);
    PlayerWeapons* rack = BuildRack();
    auto* hud = world.ActiveScene().CreateGameObject("HUD")->AddComponent<combattest::RecordingHud>();
    // Noted before the pickup, to show later that the grenades did not end up in slot 3.
    const int pistolAmmo = rack->weaponBehaviors[3]->ammo;
    GameObject* box = world.ActiveScene().CreateGameObject("GrenadePickup");
    auto* pickup = box->AddComponent<AmmoPickup>();
    pickup->weaponNumber = AmmoPickup::kGrenadeSlot;
    pickup->ammoToAdd = 2;
    Step();
    pickup->PickUpItem(rack);
    // The two numbers differ on purpose: the pickup counts as one picked up grenade, while the
    // weapon's ammo grows by the full ammoToAdd of 2.
    EXPECT_EQ(rack->pickGrendaNum, 1);
    EXPECT_EQ(rack->GrenadeWeaponBehaviorComponent->ammo, 2);
    EXPECT_TRUE(rack->HaveWeapon(5));
    EXPECT_EQ(rack->weaponBehaviors[5], rack->GrenadeWeaponBehaviorComponent) << "slot 5 is the hand grenade";
    EXPECT_EQ(rack->weaponBehaviors[3]->ammo, pistolAmmo) << "component 3 is a pistol and gets nothing";
    const std::vector<std::pair<int, int>> notice = {{2, CombatHud::PickUpGrenade}};
    EXPECT_EQ(hud->pickUps, notice);
    rack->ConsumeGrenade();
    EXPECT_EQ(rack->pickGrendaNum, 0);
    EXPECT_EQ(ArchiveData::GetInstance().GetGrenadeNum(), 0) << "the stock is untouched";
}

TEST_F(RackTest, NoShotWhileTheRackIsSwitching) {
    ArchiveData::GetInstance().SetFirstWeaponIndex(1);
    PlayerWeapons* rack = BuildRack();
    StepSeconds(2.5f);
    rack->SelectWeapon(2);
    // Long enough for the 0.2 s changeover, so the pistol is in hand, but well short of the end of
    // the switch.
    StepSeconds(0.25f);
    ASSERT_EQ(rack->currentWeapon, 2);
    WeaponBehavior* pistol = rack->Current();
    // The draw (0.6 s) is over before the switch (0.87 s): only the switch holds the trigger.
    ASSERT_LT(pistol->readyTime, PlayerWeapons::kSwitchSeconds - 0.1f);
    // Holds the trigger for 120 frames, or 2 s, from the next frame on, which lasts beyond the end
    // of the switch.
    script->HoldFor(Time::frameCount() + 1, 120, "Fire");
    // Looks one frame ahead, so the loop stops before the step that ends the switch. Without the
    // added frame that step would run inside the loop, and a shot allowed by then would fail the
    // check.
    while (Time::time() + kFrame - rack->switchTime < PlayerWeapons::kSwitchSeconds) {
        Step();
        ASSERT_EQ(pistol->shotsFired(), 0) << Time::time() - rack->switchTime << " s into the switch";
    }
    StepSeconds(0.2f);
    EXPECT_GE(pistol->shotsFired(), 1) << "fires once the switch is over";
}

TEST_F(RackTest, WeaponPickupOwnsFeedsOrExchanges) {
    struct Case {
        const char* what;
        int slot;
        bool owned;
        bool rackFull;
        // When false, the pickup is meant to stay in the world after use.
        bool removeOnUse;
        int ammoBefore;
        int ammoAfter;  // -1: whatever the catalogue gives
        bool consumed;
    };
    const std::vector<Case> cases = {
        {"new weapon, room in the rack", 6, false, false, true, 0, -1, true},
        {"owned gun gains a clip", 6, true, false, true, 40, 40 + 30, true},
        {"owned gun near its cap", 6, true, false, true, 0, 0, true},
        {"owned, pickup that stays", 6, true, false, false, 40, 40, false},
        {"owned knife gains nothing", 1, true, false, true, 5, 5, true},
        // The SG553 in hand was given for this match only, so giving it up loses it.
        {"rack full: exchanged for the weapon in hand", 6, false, true, true, 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextMatch();
        Own(4, true);
        Own(6, c.owned);
        ArchiveData::GetInstance().SetFirstWeaponIndex(4);
        PlayerWeapons* rack = BuildRack();
        StepSeconds(2.5f);
        WeaponBehavior* weapon = rack->weaponBehaviors[static_cast<size_t>(c.slot)];
        // The cap is known only from the weapon itself, so this case starts 3 below it and the
        // zeros in its table row go unused. A clip of 30 would overshoot, and the ammo must end at
        // maxAmmo exactly.
        if (c.what == std::string("owned gun near its cap")) {
            weapon->ammo = weapon->maxAmmo - 3;
        } else {
            weapon->ammo = c.ammoBefore;
        }
        const int before = weapon->ammo;
        // The weapon held when the pickup is used: the M4 the match started with, or slot 7 once
        // the full rack case has switched to it.
        const int inHand = c.rackFull ? 7 : 4;
        if (c.rackFull) {
            // Gives the weapon to this rack only; the catalogue's ownership is not touched.
            rack->SetHaveWeapon(7, true);
            rack->SelectWeapon(7);
            StepSeconds(0.3f);
            rack->UpdateTotalWeapons();
            // Setting the limit to the number just counted makes the rack full, so a new weapon
            // can come in only by exchange.
            rack->maxWeapons = rack->totalWeapons;
        }
        const int total = rack->totalWeapons;
        GameObject* obj = world.ActiveScene().CreateGameObject("WeaponPickup");
        auto* pickup = obj->AddComponent<WeaponPickup>();
        pickup->weaponNumber = c.slot;
        pickup->removeOnUse = c.removeOnUse;
        Ref<GameObject> ref = obj;
        Step();
        // True in every case here, also when the owned knife gains nothing or the pickup stays, so
        // the result does not tell whether the pickup was used up.
        EXPECT_TRUE(pickup->PickUpItem(rack));
        // Read before time moves on, because a used pickup is destroyed in the following frames
        // and the pointer would no longer be valid.
        const int dropped = pickup->weaponToDrop;
        StepSeconds(0.3f);
        EXPECT_TRUE(rack->HaveWeapon(c.slot));
        EXPECT_EQ(ref.Get() == nullptr, c.consumed);
        if (c.what == std::string("owned gun near its cap")) {
            EXPECT_EQ(weapon->ammo, weapon->maxAmmo);
        } else if (c.ammoAfter >= 0) {
            EXPECT_EQ(weapon->ammo, c.ammoAfter);
        }
        if (!c.owned) {
            EXPECT_EQ(rack->currentWeapon, c.slot) << "a new weapon is drawn";
            // A new weapon comes with the catalogue's bulletNum, found at slot - 1, and not with
            // the ammo its slot had before.
            EXPECT_EQ(weapon->ammo, weapons->weapons[static_cast<size_t>(c.slot - 1)].bulletNum);
            EXPECT_NE(weapon->ammo, before);
        } else {
            EXPECT_EQ(rack->currentWeapon, inHand) << "an owned one is not drawn";
        }
        if (c.rackFull) {
            EXPECT_FALSE(rack->HaveWeapon(inHand)) << "the rifle in hand was given up";
            // One in and one out leaves the count as it was; with room in the rack it grows by
            // one, as checked below.
            EXPECT_EQ(rack->totalWeapons, total);
            EXPECT_EQ(dropped, inHand);
        } else if (!c.owned) {
            EXPECT_EQ(rack->totalWeapons, total + 1);
        }
        if (ref.Get()) world.Destroy(ref.Get());
    }
}

TEST_F(RackTest, WeaponPickupForASlotTheRackLacksStays) {
    PlayerWeapons* rack = BuildRack();
    GameObject* obj = world.ActiveScene().CreateGameObject("WeaponPickup");
    auto* pickup = obj->AddComponent<WeaponPickup>();
    // Past the last slot of the rack. The pickup must report failure and not destroy itself.
    pickup->weaponNumber = 99;
    Ref<GameObject> ref = obj;
    Step();
    EXPECT_FALSE(pickup->PickUpItem(rack));
    Step();
    EXPECT_NE(ref.Get(), nullptr);
}

// The grenade button is a tap: it draws the grenade, which pulls for its pull time and flies.
TEST_F(RackTest, QuickThrowKeepsTheNextGrenadeInHandAndGoesBackAfterTheLast) {
    ArchiveData::GetInstance().SetGrenadeNum(2);
    ArchiveData::GetInstance().SetFirstWeaponIndex(2);
    PlayerWeapons* rack = BuildRack();
    StepSeconds(2.5f);
    ASSERT_EQ(rack->currentWeapon, 2);
    WeaponBehavior* grenade = rack->GrenadeWeaponBehaviorComponent;

    // Set once and not cleared by the test: the weapon has to let go of it, or the second grenade
    // would follow the first at once.
    input->grenadeHold = true;
    StepSeconds(2.f);
    EXPECT_EQ(grenade->shotsFired(), 1);
    EXPECT_EQ(ArchiveData::GetInstance().GetGrenadeNum(), 1);
    EXPECT_EQ(rack->currentWeapon, 5) << "one grenade left: it stays in hand";
    EXPECT_FALSE(input->grenadeHold) << "the tap was let go by the weapon";
    // A second more with no input, to show that the grenade left in hand waits for a new command.
    StepSeconds(1.f);
    EXPECT_EQ(grenade->shotsFired(), 1) << "and is not thrown by itself";

    // The second throw uses the fire button, held for 60 frames or 1 s, instead of the grenade
    // button.
    script->HoldFor(Time::frameCount() + 1, 60, "Fire");
    StepSeconds(2.f);
    EXPECT_EQ(grenade->shotsFired(), 2);
    EXPECT_EQ(ArchiveData::GetInstance().GetGrenadeNum(), 0);
    StepSeconds(0.5f);
    EXPECT_EQ(rack->currentWeapon, 2) << "the last one thrown, the pistol is back";
    // The pull must also be over, not only the weapon changed.
    EXPECT_FALSE(rack->pullGrenadeState);
}

}  // namespace

// The desktop's number keys take the n-th weapon the rack holds (slot order, the grenade left
// out) and the wheel steps through the same list round, through the rack's own switch.
TEST_F(RackTest, NumberKeysAndTheWheelSwitchWeapons) {
    struct Case {
        const char* button;
        int expected;
    };
    // Held: the knife (1), the pistol (2) and the M4 (4); the match starts with the M4.
    const Case cases[] = {{"Weapon1", 1}, {"Weapon2", 2},    {"Weapon3", 4},   {"Weapon4", 4},
                          {"Weapon9", 4}, {"WeaponNext", 1}, {"WeaponPrev", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        NextMatch();
        // Ownership stays in the catalogue from match to match, so it is set for each case to keep
        // the held list the same.
        Own(3, false);
        Own(4, true);
        ArchiveData::GetInstance().SetFirstWeaponIndex(4);
        PlayerWeapons* rack = BuildRack();
        StepSeconds(1);
        ASSERT_EQ(rack->currentWeapon, 4);
        // Pressed for a single frame, so that the wheel buttons move one place.
        kit->PressButton(c.button, "test");
        Step();
        kit->ReleaseButton(c.button, "test");
        // Longer than the 0.87 s of a whole switch, so the result is read with the rack at rest.
        StepSeconds(1.5f);
        EXPECT_EQ(rack->currentWeapon, c.expected);
        EXPECT_EQ(ActiveWeapons(rack), 1);
    }
}
