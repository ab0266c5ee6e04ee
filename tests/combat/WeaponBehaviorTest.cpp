/*
 * Drives a WeaponBehavior through whole frames of a world with null audio and checks its shots,
 * rounds, reloads, damage, spread and recoil. WeaponTest builds the player, camera and scripted
 * input; one derived fixture adds the object pool, impact effects and bots, another a shotgun. The
 * usual order is to make the weapon asleep, set its fields, wake it, let it settle, then script a
 * button and step the world. Presses are given by frame number, so they must be queued before
 * those frames run. Cases in one test share the world, so what one leaves behind can disturb the
 * next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DamageFixture.h"
#include "combat/BotIdentity.h"
#include "combat/ExplosiveObject.h"
#include "combat/FloatingText.h"
#include "combat/GameLayers.h"
#include "combat/HealthScript.h"
#include "combat/ObjectPool.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponEffects.h"
#include "controls_hud/InputControl.h"
#include "engine/ai/FirstPersonController.h"
#include "engine/ai/TargetRecord.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/LocalizationTestSupport.h"
#include "frontend/services/GameTemplate.h"
#include "profile/ArchiveData.h"
#include "profile/CharacterManager.h"
#include "profile/ProfileTestSupport.h"
#include "profile/WeaponManager.h"
#include "tools/range/FiringRange.h"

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
        // A fixed seed makes the random rolls repeat from run to run; the checks on the widest of
        // 2000 rays and on getting both low and high damage rely on it.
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
        // The camera hangs under the player and the weapons under the camera, 1.65 m up. Walls,
        // water and bots are placed to suit a ray from that height along +z.
        camera = world.ActiveScene().CreateGameObject("Main Camera", &player->transform());
        camera->AddComponent<Camera>();
        camera->transform().SetLocalPosition({0, 1.65f, 0});
        Step();
    }
    // The script was built on the kit, which was installed into the world, so it is released while
    // both still exist.
    ~WeaponTest() override { script.reset(); }

    // Switching the object off comes before AddComponent; the other way round, set-up could run on
    // the default fields. Values written after Wake miss the set-up, which adds the upgrade
    // bonuses to damage and ammo.
    WeaponBehavior* MakeWeapon() {
        GameObject* g = world.ActiveScene().CreateGameObject("Weapon", &camera->transform());
        g->SetActive(false);
        return g->AddComponent<WeaponBehavior>();
    }
    void Wake(WeaponBehavior* w) { w->gameObject().SetActive(true); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    // Waits out the settling time, rounded to frames, with two more to spare. Cases call it
    // between Wake and the first press or reload.
    void Settle() { Step(static_cast<int>(std::lround(WeaponBehavior::kLevelSettleSeconds / kFrame)) + 2); }
    void HoldFire(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        // The hold starts with the next frame, since the current one has already run. For 1 s it
        // covers 60 frames, and the 61st step leaves a frame with the button up, so that a later
        // hold counts as a new press.
        script->HoldFor(Time::frameCount() + 1, frames, "Fire");
        Step(frames + 1);
    }

    // Declared first, so it is built before the world and, as members go in reverse order,
    // destroyed after it.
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
    // Four stars give the gun damage and ammo, and the knife the sum of two damage steps; at three
    // stars the knife has the first step alone. With the M4A1's 0.01, 10, 5 at four stars, damage
    // goes from 30 to 35 and ammo from 50 to 60.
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
        // Slots count from 1 and the list from 0. The stars are written before Wake because the
        // bonus is worked out in the set-up.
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
    // One second at 0.097 s a shot holds ten full intervals, so with the shot at the press about
    // 11 are due; at 0.15 s it is six intervals and about 7. The bands allow one either way. A
    // semi-automatic gun fires once however long the button is held, unless auto-shoot is on.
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
        // Weapons of a test share one camera and one Fire button, so the finished one is switched
        // off before the next case presses it.
        w->gameObject().SetActive(false);
    }
}

TEST_F(WeaponTest, WholeClipReloadTakesWhatTheSpareRoundsAllow) {
    struct Case {
        int left, spare, clipAfter, spareAfter;
    };
    // A clip of 30 with 12 left wants 18. Ten spare rounds give 12 + 10 = 22 with none over; a
    // hundred cover the full 18, so 30 and 82. Rounds still in the clip are kept.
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
    // The widest of 2000 rays stands for the limit of the spread. Zoom cuts 0.1 to a third,
    // 0.0333: no ray may pass it, and one must come within 5% of it, or a weapon with no spread at
    // all would pass too.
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
    // The factor expected is (justFired - 4 + 1) to the power 1.2 / aimDirRecoilIncrease, here
    // 0.6. Five rounds give 2^0.6 = 1.52, a spread of 0.152; six give 3^0.6 = 1.93, so 0.193. At
    // four the burst has not yet outlasted shotsBeforeRecoil and a flat 1.2 applies.
    for (const Case& c : std::vector<Case>{{4, 1.2f}, {5, std::pow(2.f, 0.6f)}, {6, std::pow(3.f, 0.6f)}}) {
        w->bulletsJustFired = c.justFired;
        widest = 0;
        for (int i = 0; i < 2000; ++i) widest = std::max(widest, std::fabs(w->SprayDirection().x));
        EXPECT_NEAR(widest, 0.1f * c.factor, 0.1f * c.factor * 0.05f) << c.justFired;
    }
}

TEST_F(WeaponTest, EmptyTriggerOpensTheNoAmmoHintUntilTheProfileHasSeenIt) {
    auto* hud = world.ActiveScene().CreateGameObject("HUD")->AddComponent<combattest::RecordingHud>();
    WeaponBehavior* w = MakeWeapon();
    w->bulletsLeft = 0;
    w->ammo = 0;
    Wake(w);
    Settle();
    struct Case {
        int seen;
        int planes;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}}) {
        SCOPED_TRACE(c.seen);
        // The counter belongs to the HUD, which outlives the case; without the reset the second
        // case would still see the first one's plane.
        hud->noBulletPlanes = 0;
        ArchiveData::GetInstance().SetIsShowNoBullet(c.seen);
        HoldFire(0.5f);
        Step(2);
        EXPECT_EQ(hud->noBulletPlanes, c.planes) << "once per press, however long it is held";
    }
    EXPECT_EQ(w->shotsFired(), 0);
}

TEST_F(WeaponTest, OutOfAmmoTipInEveryLanguage) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"ChineseSimplified", "子弹不足"}, {"ChineseTraditional", "子彈不足"},
        {"Japanese", "弾丸が足りない"},    {"English", "NO AMMO"},
        {"Portuguese", "NO AMMO"},
    };
    for (const auto& [language, text] : cases) {
        localization_test::UseLanguage use(language);
        EXPECT_EQ(WeaponBehavior::NoAmmoTipText(), text) << language;
    }
}

// The shooter on a small range: the match pool, the impact effects and convict bots straight
// ahead with their torso at eye height, so an unkicked, unspread ray lands in the body.
class WeaponRangeTest : public WeaponTest {
protected:
    WeaponRangeTest() {
        Resources::ClearOverlays();
        Resources::AddDefaultOverlays();
        PrefabLoader::Instantiate("templates/pools/ObjectPool");
        effects = world.ActiveScene().CreateGameObject("WeaponEffects")->AddComponent<WeaponEffects>();
        Step();
    }
    ~WeaponRangeTest() override { Resources::ClearOverlays(); }

    // Places a bot facing back at the shooter. Two components hold the team, so they are set
    // together. Health of a million keeps the bot alive through long bursts, and god mode is off
    // so that hits count.
    HealthScript* Bot(float distance, int team = BotIdentity::kNoTeam) {
        GameObject* bot = PrefabLoader::Instantiate("templates/bots/Solo_0", {0, 0.4f, distance},
                                                    math::LookRotation({0, 0, -1}));
        bot->GetComponent<BotIdentity>()->teamId = team;
        bot->GetComponent<TargetRecord>()->teamId = team;
        auto* h = bot->GetComponent<HealthScript>();
        h->health = 1e6f;
        h->isGodMode = false;
        return h;
    }
    // A rifle that sends every ray where the camera looks, so a case sees only what it varies.
    WeaponBehavior* SteadyGun(int damage) {
        WeaponBehavior* w = MakeWeapon();
        w->damage = damage;
        w->shotSpread = 0;
        w->useWeaponKick = false;
        w->useTracers = false;
        w->semiAuto = true;
        w->fireRate = 0.1f;
        w->bulletsLeft = 100;
        w->bulletsPerClip = 100;
        w->bulletsToReload = 100;
        w->readyTime = 0;
        // Collects one entry per character hit, with its damage. The list belongs to the fixture,
        // so a test with several cases has to empty it itself.
        w->onCharacterHit = [this](GameObject&, float amount) { hits.push_back(amount); };
        Wake(w);
        Settle();
        return w;
    }
    void Tap() {
        // Two frames down and two more to run, so a semi-automatic gun fires once and its effects
        // are there when the checks are made.
        script->HoldFor(Time::frameCount() + 1, 2, "Fire");
        Step(4);
    }
    std::vector<FloatingText*> ShownNumbers() const {
        std::vector<FloatingText*> out;
        for (FloatingText* t : GameObject::FindObjectsOfType<FloatingText>())
            if (t->gameObject().activeInHierarchy()) out.push_back(t);
        return out;
    }

    WeaponEffects* effects = nullptr;
    std::vector<float> hits;
};

// With the spread taken out, the first shot of every hit-scan weapon lands exactly under the
// crosshair: the recoil that follows moves the next shot, not this one.
TEST_F(WeaponRangeTest, FirstShotOfEveryWeaponGoesWhereTheCrosshairPoints) {
    GameObject* wall = world.ActiveScene().CreateGameObject("Wall");
    wall->AddComponent<BoxCollider>()->SetSize({40, 40, 0.5f});
    wall->transform().SetPosition({0, 1.65f, 20});
    int checked = 0;
    for (const std::string& path : FiringRange::WeaponTemplates()) {
        SCOPED_TRACE(path);
        for (Decal* mark : GameObject::FindObjectsOfType<Decal>()) mark->gameObject().SetActive(false);
        GameObject* g = GameTemplate::Load(path).Instantiate(&camera->transform());
        auto* w = g->GetComponent<WeaponBehavior>();
        ASSERT_NE(w, nullptr);
        // Melee weapons and those that draw on a projectile pool have no ray to check. They are
        // removed again and not counted.
        if (w->IsMelee() || w->projectilePoolIndex != 0) {
            world.Destroy(g);
            Step();
            continue;
        }
        w->shotSpread = 0;
        w->bulletsLeft = std::max(w->bulletsLeft, 1);
        Settle();
        // One frame of Fire, so that an automatic gun does not get in a second shot, whose aim the
        // recoil would already have moved.
        script->HoldFor(Time::frameCount() + 1, 1, "Fire");
        Step(3);
        ASSERT_EQ(w->shotsFired(), 1);
        int marks = 0;
        for (Decal* mark : GameObject::FindObjectsOfType<Decal>()) {
            if (!mark->gameObject().activeInHierarchy()) continue;
            const Vector3 at = mark->transform().GetPosition();
            // The wall's near face is at 20 - 0.25 = 19.75 m, so 0.05 m there is about 0.15
            // degrees off the crosshair.
            EXPECT_NEAR(at.x, 0, 0.05f);
            EXPECT_NEAR(at.y, 1.65f, 0.05f) << "a shot " << (at.y > 1.65f ? "high" : "low");
            ++marks;
        }
        EXPECT_EQ(marks, w->projectileCount);
        // Recoil may have turned the camera, and the next gun has to start from straight ahead
        // again.
        camera->transform().SetLocalRotation(Quaternion(1, 0, 0, 0));
        world.Destroy(g);
        Step();
        ++checked;
    }
    EXPECT_GE(checked, 10) << "every gun of the catalogue was tried";
}

// The launchers and the hand grenade take their projectile from their own pool, and it bursts
// where it meets something (the shells) or when its fuse runs out (the grenade).
TEST_F(WeaponRangeTest, ProjectilesComeFromTheirPoolAndBurst) {
    GameObject* wall = world.ActiveScene().CreateGameObject("Wall");
    wall->AddComponent<BoxCollider>()->SetSize({40, 40, 0.5f});
    // The near face stands at 8.25 - 0.25 = 8 m, the z at which the shells are expected to burst.
    wall->transform().SetPosition({0, 1.65f, 8.25f});
    struct Case {
        const char* weapon;
        int pool;
        float hold;
        bool atWall;
    };
    const std::vector<Case> cases = {
        {"M32 Grenade Launcher", 12, 0.05f, true},
        {"RPG-7", 13, 0.05f, true},
        {"Frag Grenade", 14, 1.0f, false},
    };
    ObjectPool* pool = ObjectPool::instance;
    ASSERT_NE(pool, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        GameObject* g = GameTemplate::Load(std::string("templates/weapons/") + c.weapon)
                            .Instantiate(&camera->transform());
        auto* w = g->GetComponent<WeaponBehavior>();
        ASSERT_EQ(w->projectilePoolIndex, c.pool);
        ASSERT_LT(c.pool, pool->PoolCount());
        Settle();
        HoldFire(c.hold);
        Step(static_cast<int>(std::lround((c.atWall ? 1.5f : w->fuseTime + 1.f) / kFrame)));
        EXPECT_EQ(w->shotsFired(), 1);
        const ExplosiveObject* burst = nullptr;
        for (const Ref<GameObject>& obj : pool->objRegistry[static_cast<size_t>(c.pool)].pooledObjs) {
            const auto* e = obj.Get() ? obj->GetComponent<ExplosiveObject>() : nullptr;
            ASSERT_NE(e, nullptr) << "every object of the pool can burst";
            EXPECT_EQ(e->objectPoolIndex, c.pool) << "and goes back to the same pool";
            // A position other than the origin marks an object that has burst. The three weapons
            // use different pools, so an earlier case cannot leave its burst here.
            if (glm::length(e->explosePosition) > 0) burst = e;
        }
        ASSERT_NE(burst, nullptr) << "one of them burst";
        if (c.atWall) {
            EXPECT_NEAR(burst->explosePosition.z, 8, 0.3f);
            EXPECT_NEAR(burst->explosePosition.x, 0, 0.3f);
        } else {
            EXPECT_GT(burst->explosePosition.z, 1.f) << "thrown forward";
        }
        world.Destroy(g);
        Step();
    }
}

TEST_F(WeaponRangeTest, DamageRollIsWithinFiveOfBaseAndHighRollsShowOrange) {
    Bot(5);
    WeaponBehavior* w = SteadyGun(30);
    // Read after the gun has woken, because the set-up may have added a bonus to the 30.
    const float base = static_cast<float>(w->damage);
    w->semiAuto = false;
    // Three seconds at 0.1 s a shot bring about 30 hits, enough to expect rolls on both sides of
    // the base.
    HoldFire(3.f);
    ASSERT_GE(hits.size(), 20u);
    bool low = false, high = false;
    for (float h : hits) {
        EXPECT_GE(h, base - 5);
        EXPECT_LE(h, base + 5);
        low = low || h < base;
        high = high || h >= base;
    }
    EXPECT_TRUE(low && high);
    const std::vector<FloatingText*> shown = ShownNumbers();
    ASSERT_FALSE(shown.empty());
    for (FloatingText* t : shown) {
        const int value = std::stoi(t->text);
        SCOPED_TRACE(t->text);
        EXPECT_GE(value, static_cast<int>(base) - 5);
        EXPECT_LE(value, static_cast<int>(base) + 5);
        // Less than half green tells orange from the other colour. A roll equal to the base counts
        // as high: with a base of 30, a 30 is orange and a 29 is not.
        const bool orange = t->color.g < 0.5f;
        EXPECT_EQ(orange, value >= static_cast<int>(base));
        EXPECT_FLOAT_EQ(t->color.r, 1.f);
    }
}

TEST_F(WeaponRangeTest, EightPelletsIntoOneBodyAreEightHitsButAtMostThreeBloodEffects) {
    Bot(4);
    WeaponBehavior* w = SteadyGun(20);
    w->projectileCount = 8;
    // At 4 m a spread of 0.01 moves a pellet about 4 cm sideways at most, so the whole load stays
    // in the torso.
    w->shotSpread = 0.01f;
    const int bloodBefore = effects->fleshImpacts();
    Tap();
    EXPECT_EQ(w->shotsFired(), 1);
    EXPECT_EQ(hits.size(), 8u);
    EXPECT_EQ(effects->fleshImpacts() - bloodBefore, 3);
    EXPECT_EQ(ShownNumbers().size(), 8u);
}

TEST_F(WeaponRangeTest, ShotIntoWaterAlsoHitsWhatLiesBelowWithoutItsEffects) {
    HealthScript* bot = Bot(6);
    GameObject* water = world.ActiveScene().CreateGameObject("Pond");
    water->tag = GameLayers::kWaterTag;
    water->SetLayer(GameLayers::Get().water);
    water->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
    // The box reaches from 2.5 to 3.5 m at eye height, in front of the bot at 6 m, so the ray
    // meets the water first.
    water->transform().SetPosition({0, 1.65f, 3});
    Step();
    SteadyGun(30);
    const int bloodBefore = effects->fleshImpacts();
    const int otherBefore = effects->otherImpacts();
    const float healthBefore = bot->health;
    Tap();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_LT(bot->health, healthBefore);
    EXPECT_EQ(effects->otherImpacts() - otherBefore, 1);
    EXPECT_EQ(effects->fleshImpacts(), bloodBefore);
}

TEST_F(WeaponRangeTest, OnlyBotsOfTheOtherSideAreHurt) {
    struct Case {
        int team;
        bool hurt;
    };
    // The shooter counts as side 1: its own side is spared, and a bot without a team is an enemy
    // just like one of side 2.
    for (const Case& c : std::vector<Case>{{BotIdentity::kSide1Team, false},
                                           {BotIdentity::kSide2Team, true},
                                           {BotIdentity::kNoTeam, true}}) {
        SCOPED_TRACE(testing::Message() << "team " << c.team);
        hits.clear();
        HealthScript* bot = Bot(5, c.team);
        WeaponBehavior* w = SteadyGun(30);
        const float healthBefore = bot->health;
        const int bloodBefore = effects->fleshImpacts();
        Tap();
        EXPECT_EQ(w->shotsFired(), 1);
        EXPECT_EQ(hits.size(), c.hurt ? 1u : 0u);
        EXPECT_EQ(bot->health < healthBefore, c.hurt);
        EXPECT_EQ(ShownNumbers().empty(), !c.hurt);
        EXPECT_EQ(effects->fleshImpacts() > bloodBefore, c.hurt);
        // Out of the next case's way.
        Step(70);
        // The next bot stands in the same place, so this one has to go or it could stop the ray.
        bot->gameObject().SetActive(false);
        w->gameObject().SetActive(false);
    }
}

TEST_F(WeaponTest, SecondPressSoonerThanFourFifthsOfTheFireRateIsRefused) {
    struct Case {
        float fireRate;
        int gapFrames;
        int shots;
    };
    // Below 0.3 s the audio clock paces the weapon, above it the game clock.
    const std::vector<Case> cases = {
        {0.5f, 18, 1},                   // 0.30 s < 0.40 s
        {0.5f, 26, 2},                   // 0.43 s: sooner than the rate, yet past its four fifths
        {0.5f, 32, 2},  {0.25f, 10, 1},  // 0.17 s < 0.20 s
        {0.25f, 14, 2},                  // 0.23 s
    };
    // Auto-shoot would turn a held press of a semi-automatic gun into several shots and spoil the
    // count.
    ArchiveData::GetInstance().SetAutoShootIsOn(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.fireRate << " gap " << c.gapFrames);
        WeaponBehavior* w = MakeWeapon();
        w->semiAuto = true;
        w->fireRate = c.fireRate;
        w->bulletsLeft = 10;
        w->bulletsPerClip = 10;
        w->bulletsToReload = 10;
        w->readyTime = 0;
        Wake(w);
        Settle();
        // The gap runs from the start of one press to the start of the next, and both are queued
        // before stepping. With 26 frames and a rate of 0.5 s, 26 / 60 = 0.433 s is past 0.8 * 0.5
        // = 0.4 s, so two shots are expected.
        const long long first = Time::frameCount() + 1;
        script->HoldFor(first, 2, "Fire");
        script->HoldFor(first + c.gapFrames, 2, "Fire");
        Step(c.gapFrames + 4);
        EXPECT_EQ(w->shotsFired(), c.shots);
        Step(60);
        w->gameObject().SetActive(false);
    }
}

// A shotgun: clip 8 loaded one shell a step, 5 in the clip and 10 spare.
class StepwiseReloadTest : public WeaponTest {
protected:
    // Loading by single shells comes from bulletsToReload = 1; in the whole-clip tests it equals
    // the clip size.
    WeaponBehavior* Shotgun() {
        WeaponBehavior* w = MakeWeapon();
        w->bulletsPerClip = 8;
        w->bulletsToReload = 1;
        w->bulletsLeft = 5;
        w->ammo = 10;
        w->reloadTime = 0.5f;
        w->reloadLastTime = 0.4f;
        w->fireRate = 0.8f;
        w->readyTime = 0;
        Wake(w);
        Settle();
        return w;
    }
    void PressReload() {
        script->HoldFor(Time::frameCount() + 1, 2, "Reload");
        Step(3);
    }
    int Frames(float seconds) const { return static_cast<int>(std::lround(seconds / kFrame)); }
};

TEST_F(StepwiseReloadTest, ReloadButtonLoadsOneShellAStepUntilTheClipIsFull) {
    WeaponBehavior* w = Shotgun();
    PressReload();
    EXPECT_TRUE(w->reloading);
    // The first shell goes in with the press itself, so the clip is at 6 three frames later. Each
    // of the next two takes another half second.
    EXPECT_EQ(w->bulletsLeft, 6);
    Step(Frames(0.5f));
    EXPECT_EQ(w->bulletsLeft, 7);
    EXPECT_TRUE(w->reloading);
    Step(Frames(0.5f));
    EXPECT_EQ(w->bulletsLeft, 8);
    EXPECT_EQ(w->ammo, 7);
    EXPECT_FALSE(w->reloading);
    EXPECT_TRUE(w->lastReload);
    // lastReload stays up for a while after the final shell; half a second outlasts the
    // reloadLastTime of 0.4 s. The three steps together count as one reload.
    Step(Frames(0.5f));
    EXPECT_FALSE(w->lastReload);
    EXPECT_EQ(w->reloadsDone(), 1);
}

TEST_F(StepwiseReloadTest, FireAfterAStepInterruptsTheReload) {
    WeaponBehavior* w = Shotgun();
    PressReload();
    ASSERT_EQ(w->bulletsLeft, 6);
    // Held for 33 frames, longer than a reload step of 30 and shorter than the fire rate of 48, so
    // a single shot fits.
    HoldFire(0.55f);
    EXPECT_EQ(w->shotsFired(), 1);
    EXPECT_FALSE(w->reloading);
    Step(Frames(1.5f));
    // Had the reload gone on, 1.5 s would have filled the clip. The sum shows that no round was
    // lost: 5 + 10 less the one fired.
    EXPECT_LT(w->bulletsLeft, 8);
    EXPECT_EQ(w->bulletsLeft + w->ammo, 15 - 1);
}

TEST_F(WeaponTest, SprintingAwayPastHalfAReloadCompletesItAndBeforeHalfAbandonsIt) {
    struct Case {
        float sprintAfter;
        int clipAfter;
        int spareAfter;
    };
    GameObject* ground = world.ActiveScene().CreateGameObject("Ground");
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    ground->transform().SetPosition({0, -0.5f, 0});
    player->SetLayer(GameLayers::Get().player);
    player->AddComponent<CharacterController>()->SetRadius(0.4f);
    auto* body = player->AddComponent<FirstPersonController>();
    body->Teleport({0, 0.05f, 0});
    // Half of 1.75 s is 0.875 s. Sprinting from 1.0 s is past it, so 18 rounds still move over: 30
    // and 82. From 0.5 s it is not, and 12 and 100 stay as they were.
    for (const Case& c : std::vector<Case>{{1.0f, 30, 82}, {0.5f, 12, 100}}) {
        SCOPED_TRACE(testing::Message() << "sprint after " << c.sprintAfter);
        WeaponBehavior* w = MakeWeapon();
        w->bulletsPerClip = 30;
        w->bulletsToReload = 30;
        w->bulletsLeft = 12;
        w->ammo = 100;
        w->reloadTime = 1.75f;
        w->readyTime = 0;
        Wake(w);
        Settle();
        script->HoldFor(Time::frameCount() + 1, 2, "Reload");
        Step(1);
        ASSERT_TRUE(w->reloading);
        Step(static_cast<int>(std::lround(c.sprintAfter / kFrame)) - 1);
        // The input is given anew before each frame. Twenty frames are 0.33 s, so the early case
        // ends this loop at 0.83 s, still short of half a reload, and the late one at 1.33 s,
        // short of the natural end.
        for (int i = 0; i < 20; ++i) {
            body->SetInput({.moveY = 1, .sprint = true});
            Step();
        }
        ASSERT_TRUE(body->sprintActive());
        EXPECT_FALSE(w->IsReloadRunning());
        // Two more seconds are longer than a whole reload, so an abandoned one that was still
        // running would show in the counts.
        for (int i = 0; i < static_cast<int>(2.f / kFrame); ++i) {
            body->SetInput({.moveY = 1, .sprint = true});
            Step();
        }
        EXPECT_EQ(w->bulletsLeft, c.clipAfter);
        EXPECT_EQ(w->ammo, c.spareAfter);
        body->SetInput({});
        Step(30);
        w->gameObject().SetActive(false);
    }
}

TEST_F(WeaponTest, ViewClimbGrowsOnceTheBurstOfFireOutlastsShotsBeforeRecoil) {
    WeaponBehavior* w = MakeWeapon();
    w->useViewClimb = true;
    w->useRecoilIncrease = true;
    w->shotsBeforeRecoil = 4;
    w->viewKickIncrease = 1.75f;
    w->fireRate = 0.1f;
    w->bulletsLeft = 30;
    w->bulletsPerClip = 30;
    w->bulletsToReload = 30;
    w->readyTime = 0;
    Wake(w);
    Settle();
    const int frames = static_cast<int>(std::lround(0.8f / kFrame));
    script->HoldFor(Time::frameCount() + 1, frames, "Fire");
    std::vector<float> growth;
    // Steps one frame at a time and notes the growth on the frame a shot goes off, before the next
    // shot can change it. Seven shots take about 0.6 s, inside the 0.8 s hold.
    for (int i = 0; i < frames && growth.size() < 7; ++i) {
        const int before = w->shotsFired();
        Step();
        if (w->shotsFired() > before) growth.push_back(w->viewClimbGrowth);
    }
    ASSERT_EQ(growth.size(), 7u);
    // The first five shots share 1.2, as no more than four came before them. The sixth has five
    // before it: 5 - 4 + 1 = 2, and 2^(1.2 / 1.75) = 1.61. The seventh gives 3^0.686 = 2.12.
    for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(growth[i], 1.2f) << "shot " << i + 1;
    EXPECT_NEAR(growth[5], std::pow(2.f, 1.2f / 1.75f), 1e-4f);
    EXPECT_NEAR(growth[6], std::pow(3.f, 1.2f / 1.75f), 1e-4f);
}

}  // namespace
