#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/WeaponBehavior.h"
#include "controls_hud/InputControl.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchKit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "profile/ArchiveData.h"
#include "profile/CharacterManager.h"
#include "profile/ProfileTestSupport.h"
#include "profile/WeaponManager.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

class Shooter : public Component, public InputControlPlayer {
public:
    bool IsRestarting() const override { return false; }
};

// A player with a camera, the input record on the touch kit, the catalogue, and a weapon built
// inactive so a case can set its fields before its set-up runs.
class WeaponTest : public ::testing::Test {
protected:
    WeaponTest() {
        Random::InitState(99);
        world.AddSystem(std::make_unique<PhysicsWorld>());
        world.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Null));
        kit = &TouchKit::Install(world);
        script = std::make_unique<ScriptedInput>(*kit);
        GameObject* cat = world.ActiveScene().CreateGameObject("Catalogue");
        weapons = cat->AddComponent<WeaponManager>();
        characters = cat->AddComponent<CharacterManager>();
        player = world.ActiveScene().CreateGameObject("Player");
        auto* shooter = player->AddComponent<Shooter>();
        input = player->AddComponent<InputControl>();
        input->SetPlayer(shooter);
        camera = world.ActiveScene().CreateGameObject("Main Camera", &player->transform());
        camera->AddComponent<Camera>();
        camera->transform().SetLocalPosition({0, 1.65f, 0});
        Step();
    }
    ~WeaponTest() override { script.reset(); }

    WeaponBehavior* MakeWeapon() {
        GameObject* g = world.ActiveScene().CreateGameObject("Weapon", &camera->transform());
        g->SetActive(false);
        return g->AddComponent<WeaponBehavior>();
    }
    void Wake(WeaponBehavior* w) { w->gameObject().SetActive(true); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    void Settle() { Step(static_cast<int>(std::lround(WeaponBehavior::kLevelSettleSeconds / kFrame)) + 2); }
    void HoldFire(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        script->HoldFor(Time::frameCount() + 1, frames, "Fire");
        Step(frames + 1);
    }

    profile_test::TempProfile profile;
    World world;
    TouchKit* kit = nullptr;
    std::unique_ptr<ScriptedInput> script;
    WeaponManager* weapons = nullptr;
    CharacterManager* characters = nullptr;
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    InputControl* input = nullptr;
};

TEST_F(WeaponTest, UpgradeBonusesDependOnStarsAndKind) {
    struct Case {
        int slot;
        int stars;
        int expectedDamageGain;
        int expectedAmmoGain;
    };
    // Slot 1 is the knife, slot 4 the M4A1 (updateAddPro 0.01, 10, 5); the starting character
    // adds nothing.
    const WeaponItem& knife = weapons->weapons[0];
    const WeaponItem& gun = weapons->weapons[3];
    const std::vector<Case> cases = {
        {1, 4, static_cast<int>(knife.updateAddPro[1]) + static_cast<int>(knife.updateAddPro[2]), 0},
        {1, 3, static_cast<int>(knife.updateAddPro[1]), 0},
        {1, 1, 0, 0},
        {4, 4, static_cast<int>(gun.updateAddPro[2]), static_cast<int>(gun.updateAddPro[1])},
        {4, 2, 0, 0},
        {4, 0, 0, 0},
    };
    const CharacterItem& hero =
        characters->characters[static_cast<size_t>(ArchiveData::GetInstance().GetFirstCharacterIndex())];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " stars " << c.stars);
        weapons->weapons[static_cast<size_t>(c.slot - 1)].stars = c.stars;
        WeaponBehavior* w = MakeWeapon();
        w->weaponNumber = c.slot;
        w->damage = 30;
        w->ammo = 50;
        w->maxAmmo = 999;
        Wake(w);
        EXPECT_EQ(w->damage, 30 + c.expectedDamageGain + hero.power);
        EXPECT_EQ(w->ammo, 50 + c.expectedAmmoGain + hero.bullet);
    }
}

TEST_F(WeaponTest, HeldAutomaticFiresAtItsRateAndSemiAutoOncePerPress) {
    struct Case {
        bool semi;
        bool autoShoot;
        float fireRate;
        int minShots;
        int maxShots;
    };
    const std::vector<Case> cases = {
        {false, false, 0.097f, 10, 12},  // 1 s held
        {true, false, 0.15f, 1, 1},
        {true, true, 0.15f, 6, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "semi " << c.semi << " auto-shoot " << c.autoShoot);
        ArchiveData::GetInstance().SetAutoShootIsOn(c.autoShoot);
        WeaponBehavior* w = MakeWeapon();
        w->semiAuto = c.semi;
        w->fireRate = c.fireRate;
        w->bulletsLeft = 100;
        w->bulletsPerClip = 100;
        w->bulletsToReload = 100;
        w->readyTime = 0;
        Wake(w);
        Settle();
        HoldFire(1.f);
        EXPECT_GE(w->shotsFired(), c.minShots);
        EXPECT_LE(w->shotsFired(), c.maxShots);
        Step(30);
        w->gameObject().SetActive(false);
    }
}

TEST_F(WeaponTest, WholeClipReloadTakesWhatTheSpareRoundsAllow) {
    struct Case {
        int left, spare, clipAfter, spareAfter;
    };
    for (const Case& c : std::vector<Case>{{12, 10, 22, 0}, {12, 100, 30, 82}}) {
        WeaponBehavior* w = MakeWeapon();
        w->bulletsPerClip = 30;
        w->bulletsToReload = 30;
        w->bulletsLeft = c.left;
        w->ammo = c.spare;
        w->reloadTime = 1.75f;
        Wake(w);
        Settle();
        ASSERT_TRUE(w->CheckForReload());
        Step(static_cast<int>(1.8f / kFrame));
        EXPECT_EQ(w->bulletsLeft, c.clipAfter);
        EXPECT_EQ(w->ammo, c.spareAfter);
        w->gameObject().SetActive(false);
    }
}

TEST_F(WeaponTest, SpreadShrinksWhenZoomedAndGrowsInSustainedFire) {
    WeaponBehavior* w = MakeWeapon();
    w->shotSpread = 0.1f;
    Wake(w);
    float widest = 0;
    w->zoomed = true;
    for (int i = 0; i < 2000; ++i) {
        const Vector3 d = w->SprayDirection();
        widest = std::max(widest, std::fabs(d.x));
    }
    EXPECT_LE(widest, 0.1f / 3 + 1e-5f);
    EXPECT_GT(widest, 0.1f / 3 * 0.95f);

    w->zoomed = false;
    w->useRecoilIncrease = true;
    w->shotsBeforeRecoil = 4;
    w->aimDirRecoilIncrease = 2;
    struct Case {
        int justFired;
        float factor;
    };
    for (const Case& c : std::vector<Case>{{4, 1.2f}, {5, std::pow(2.f, 0.6f)}, {6, std::pow(3.f, 0.6f)}}) {
        w->bulletsJustFired = c.justFired;
        widest = 0;
        for (int i = 0; i < 2000; ++i) widest = std::max(widest, std::fabs(w->SprayDirection().x));
        EXPECT_NEAR(widest, 0.1f * c.factor, 0.1f * c.factor * 0.05f) << c.justFired;
    }
}

TEST_F(WeaponTest, OutOfAmmoTipInEveryLanguage) {
    EXPECT_EQ(WeaponBehavior::NoAmmoTipText(2), "子弹不足");
    EXPECT_EQ(WeaponBehavior::NoAmmoTipText(3), "子彈不足");
    EXPECT_EQ(WeaponBehavior::NoAmmoTipText(4), "弾丸が足りない");
    EXPECT_EQ(WeaponBehavior::NoAmmoTipText(1), "NO AMMO");
    EXPECT_EQ(WeaponBehavior::NoAmmoTipText(5), "NO AMMO");
}

}  // namespace
