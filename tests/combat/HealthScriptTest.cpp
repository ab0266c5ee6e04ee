/*
 * Checks what a hit does to a bot: health, shields, the hurt mark, staggering, death, the
 * announcement heard and the item dropped. Damage mostly enters through a HitBox, which scales it
 * and passes it to the bot's HealthScript; the shield tests and the drop count call HealthScript
 * directly. Attacker id 0 is the player. Announcements are replaced by tones of known level, so a
 * test can tell from the level it hears which one was played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/DamageFixture.h"
#include "combat/HealthScript.h"
#include "combat/HitBox.h"
#include "engine/ai/SoldierAI.h"
#include "engine/ai/TargetRecord.h"
#include "engine/core/Math.h"
#include "engine/core/PrefabLoader.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "profile/GameConfig.h"

using namespace engine;
using combattest::CombatWorld;
using combattest::RecordingHud;
using combattest::Tone;

namespace {

// Each call has a level of its own. They stay distinct after the 0.7 volume that the kill shot and
// first blood are played at: 0.007, 0.014, 0.03, 0.04 and 0.05.
constexpr float kKillShot = 0.01f;
constexpr float kFirstBlood = 0.02f;
constexpr float kDoubleKill = 0.03f;
constexpr float kTripleKill = 0.04f;
constexpr float kHeadShot = 0.05f;

// Bots of the game's templates in a scene without a match: they are vulnerable at once.
class BotHealth : public CombatWorld {
protected:
    BotHealth() {
        // Cleared first so that the defaults go onto an empty set; the destructor clears them
        // again for the tests that follow.
        Resources::ClearOverlays();
        Resources::AddDefaultOverlays();
        GameConfig::currentPlayerCount = 8;
        world.AddSystem(std::make_unique<PhysicsWorld>());
    }
    ~BotHealth() override { Resources::ClearOverlays(); }

    // A side-2 soldier at `at` whose announcements are tones and whose hurt sounds are silent, with
    // the listener standing at it.
    GameObject* Soldier(const Vector3& at = {0, 0, 10}) {
        GameObject* bot = Instantiate("templates/bots/Soldier_Bad_0", at);
        HealthScript* h = bot->GetComponent<HealthScript>();
        h->killShot = Tone(kKillShot);
        h->firstBlood = Tone(kFirstBlood);
        h->doubleKill = Tone(kDoubleKill);
        h->tribleKill = Tone(kTripleKill);
        h->headShot = Tone(kHeadShot);
        h->damagedSounds.clear();
        ears->transform().SetPosition(at);
        return bot;
    }
    // The soldier's AI (the template's own).
    static SoldierAI* Ai(GameObject& bot) {
        // Adds one if the template has none, so the caller gets an AI either way.
        SoldierAI* ai = bot.GetComponent<SoldierAI>();
        return ai ? ai : bot.AddComponent<SoldierAI>();
    }
    // location must name a part that Find can reach from the bot's root, such as Head or LegL,
    // because the result is used directly.
    static HitBox* Box(GameObject& bot, const char* location) {
        return bot.transform().Find(location)->gameObject().GetComponent<HitBox>();
    }
};

// headShots and kills are the calls the HUD should have counted; a killing blow makes exactly one
// of the two. heard is the level of the announcement in the mix.
struct AnnounceCase {
    const char* name;
    const char* location;
    KillType killType;
    // Kills in the player's current life before this one.
    int lifeKillsBefore;
    int headShots;
    int kills;
    float heard;
};

class Announcement : public BotHealth, public ::testing::WithParamInterface<AnnounceCase> {};

TEST_P(Announcement, DependsOnWhereTheKillingBlowLandedAndOnTheStreak) {
    const AnnounceCase& k = GetParam();
    auto* hud = Make("HUD")->AddComponent<RecordingHud>();
    // Picks the announcement of a plain kill: 0 gives first blood, 1 the double kill, 2 the triple
    // kill, and 3 goes back to the plain kill call.
    hud->lifeKill = k.lifeKillsBefore;
    GameObject* bot = Soldier();
    bot->GetComponent<HealthScript>()->health = 1;
    Box(*bot, k.location)->Damage(10, 0, k.killType);
    EXPECT_EQ(hud->headShots, k.headShots);
    EXPECT_EQ(hud->kills, k.kills);
    EXPECT_NEAR(Heard(), k.heard, 1e-5f);
}

// The same head box gives a head shot with a shotgun but a plain kill with a grenade, so the kill
// type matters as much as the place.
INSTANTIATE_TEST_SUITE_P(
    Cases, Announcement,
    ::testing::Values(AnnounceCase{"HeadShot", "Head", KillType::ShotGun, 0, 1, 0, kHeadShot},
                      AnnounceCase{"GrenadeThroughTheHead", "Head", KillType::Grenda, 0, 0, 1,
                                   kFirstBlood * 0.7f},
                      AnnounceCase{"FirstBlood", "Torso", KillType::ShotGun, 0, 0, 1, kFirstBlood * 0.7f},
                      AnnounceCase{"DoubleKill", "Torso", KillType::ShotGun, 1, 0, 1, kDoubleKill},
                      AnnounceCase{"TripleKill", "LegL", KillType::ShotGun, 2, 0, 1, kTripleKill},
                      AnnounceCase{"FourthKill", "Torso", KillType::ShotGun, 3, 0, 1, kKillShot * 0.7f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BotHealth, WithoutAHudAKillPlaysThePlainKillCall) {
    GameObject* bot = Soldier();
    bot->GetComponent<HealthScript>()->health = 1;
    Box(*bot, "Torso")->Damage(10, 0, KillType::ShotGun);
    // With no HUD there is no streak to read, so even a first kill gets the plain call, 0.01 x
    // 0.7.
    EXPECT_NEAR(Heard(), kKillShot * 0.7f, 1e-5f);
}

// The player's kill calls are the game's voice, not a sound of the battlefield: a bot that falls
// far away is announced as loud as one at the player's feet, on both ears.
struct FarKillCase {
    const char* location;
    float heard;
};

class FarKill : public BotHealth, public ::testing::WithParamInterface<FarKillCase> {};

TEST_P(FarKill, ThePlayersKillCallIsHeardAtFullLevelHoweverFarTheBotFell) {
    GameObject* bot = Soldier({0, 0, 10});
    // Has to come after Soldier, which puts the listener at the bot; the two are now 410 apart.
    ears->transform().SetPosition({0, 0, -400});
    bot->GetComponent<HealthScript>()->health = 1;
    Box(*bot, GetParam().location)->Damage(10, 0, KillType::ShotGun);
    // Room for 16 interleaved stereo frames; samples 30 and 31 are the left and right of the last
    // one.
    std::vector<float> out(2 * 16);
    audio->mixer().Mix(out.data(), 16);
    EXPECT_NEAR(out[30], GetParam().heard, 1e-5f);
    EXPECT_NEAR(out[31], GetParam().heard, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FarKill,
                         ::testing::Values(FarKillCase{"Torso", kKillShot * 0.7f},
                                           FarKillCase{"Head", kHeadShot}),
                         [](const auto& info) { return std::string(info.param.location); });

TEST_F(BotHealth, TheHeadBoxTriplesTheDamageAndLimbsTakeTheirShare) {
    GameObject* bot = Soldier();
    HealthScript* h = bot->GetComponent<HealthScript>();
    // 30 x 3 takes 90 of the 100 points.
    Box(*bot, "Head")->Damage(30, 0, KillType::ShotGun);
    EXPECT_FLOAT_EQ(h->health, 10);
    h->health = 100;
    // An arm passes on three quarters, so 20 becomes 15. RecentDamage holds this scaled figure and
    // has dropped it 1.1 s later.
    Box(*bot, "ArmL")->Damage(20, 0, KillType::ShotGun);
    EXPECT_FLOAT_EQ(h->health, 85);
    EXPECT_FLOAT_EQ(Box(*bot, "ArmL")->RecentDamage(), 15);
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(Box(*bot, "ArmL")->RecentDamage(), 0);
}

TEST_F(BotHealth, AHitBoxWithoutAHealthOwnerIgnoresDamage) {
    GameObject* crate = Make("Crate");
    auto* box = crate->AddComponent<HitBox>();
    // Neither the crate nor a parent has a HealthScript, so the hit has nowhere to go and is not
    // even remembered as recent damage.
    box->Damage(50, 0, KillType::ShotGun);
    EXPECT_EQ(box->RecentDamage(), 0);
}

// Without blocking, the hit comes off health and shields alike: 15 against 10 shields leaves 85
// and 0. With blocking, only the overflow reaches health: 15 - 10 = 5 leaves 95.
struct ShieldCase {
    bool blocks;
    float damage;
    float health;
    float shields;
};

class Shields : public BotHealth, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(Shields, TakeTheirShareOrTheWholeHitWhenTheyBlock) {
    const ShieldCase& k = GetParam();
    GameObject* bot = Make("Bot");
    // Kept inactive while the fields are set, because maxShields is taken from shields when the
    // component wakes.
    bot->SetActive(false);
    auto* h = bot->AddComponent<HealthScript>();
    h->shields = 10;
    h->shieldsBlockDamage = k.blocks;
    bot->SetActive(true);
    ASSERT_EQ(h->maxShields, 10);
    h->Damage(k.damage, 5, KillType::ShotGun, false);
    EXPECT_FLOAT_EQ(h->health, k.health);
    EXPECT_FLOAT_EQ(h->shields, k.shields);
}

INSTANTIATE_TEST_SUITE_P(Cases, Shields,
                         ::testing::Values(ShieldCase{false, 4, 96, 6}, ShieldCase{false, 15, 85, 0},
                                           ShieldCase{true, 4, 100, 6}, ShieldCase{true, 10, 100, 0},
                                           ShieldCase{true, 15, 95, 0}));

TEST_F(BotHealth, ANegativeShieldSettingBecomesATenthOfAPoint) {
    GameObject* bot = Make("Bot");
    bot->SetActive(false);
    auto* h = bot->AddComponent<HealthScript>();
    h->shields = -5;
    // Waking is where the -5 is corrected, and the corrected value becomes the maximum too.
    bot->SetActive(true);
    EXPECT_FLOAT_EQ(h->shields, 0.1f);
    EXPECT_FLOAT_EQ(h->maxShields, 0.1f);
}

TEST_F(BotHealth, ShieldsComeBackAtTheirRateFiveSecondsAfterTheLastHit) {
    GameObject* bot = Make("Bot");
    bot->SetActive(false);
    auto* h = bot->AddComponent<HealthScript>();
    h->shields = 10;
    bot->SetActive(true);
    h->Damage(10, 5, KillType::ShotGun, false);
    ASSERT_EQ(h->shields, 0);
    StepSeconds(4.9f);
    EXPECT_EQ(h->shields, 0);
    // Now 5.5 s after the hit, the shields have had 0.5 s at 10 a second. The tolerance of 0.5
    // allows for 0.05 s of frame timing.
    StepSeconds(0.6f);
    EXPECT_NEAR(h->shields, 5, 10 * 0.05f);
    // Time enough for 20 more points, so this also shows that refilling stops at the maximum.
    StepSeconds(2);
    EXPECT_FLOAT_EQ(h->shields, 10);
}

TEST_F(BotHealth, OnlyThePlayersHitsMarkTheBotHurtForOneAndAHalfSeconds) {
    GameObject* bot = Soldier();
    HealthScript* h = bot->GetComponent<HealthScript>();
    Box(*bot, "Torso")->Damage(1, 3, KillType::ShotGun);
    EXPECT_FALSE(h->isGetHurt);
    Box(*bot, "Torso")->Damage(1, 0, KillType::ShotGun);
    EXPECT_TRUE(h->isGetHurt);
    StepSeconds(1);
    Box(*bot, "Torso")->Damage(1, 0, KillType::ShotGun);
    // This is 2.4 s after the first hit but 1.4 s after the second, so a clock that kept running
    // from the first would have cleared the mark.
    StepSeconds(1.4f);
    EXPECT_TRUE(h->isGetHurt) << "the second hit restarted the 1.5 s";
    StepSeconds(0.2f);
    EXPECT_FALSE(h->isGetHurt);
}

TEST_F(BotHealth, AHardHitStaggersTheAIAtMostOncePerInterval) {
    GameObject* bot = Soldier();
    SoldierAI* ai = Ai(*bot);
    HealthScript* h = bot->GetComponent<HealthScript>();
    // Takes chance out, so that only the threshold and the interval decide.
    h->staggerOdds = 1;
    Step();
    auto staggers = [&] {
        return std::count_if(ai->History().begin(), ai->History().end(),
                             [](const AIStateChange& c) { return std::string(c.to) == "Stagger"; });
    };
    Box(*bot, "Torso")->Damage(0.5f, 0, KillType::ShotGun);
    EXPECT_EQ(staggers(), 0) << "not above the threshold";
    Box(*bot, "Torso")->Damage(5, 0, KillType::ShotGun);
    EXPECT_EQ(staggers(), 1);
    StepSeconds(0.7f);
    Box(*bot, "Torso")->Damage(5, 0, KillType::ShotGun);
    EXPECT_EQ(staggers(), 1) << "within timeBetweenNextStaggers";
    // Now 1.2 s after the first stagger but 0.5 s after the refused hit. Since 0.7 s was too soon,
    // a stagger here also shows that a refused hit does not restart the interval.
    StepSeconds(0.5f);
    Box(*bot, "Torso")->Damage(5, 0, KillType::ShotGun);
    EXPECT_EQ(staggers(), 2);
}

TEST_F(BotHealth, DeathStopsTheAIAndTheHealthComponent) {
    GameObject* bot = Soldier();
    SoldierAI* ai = Ai(*bot);
    Step();
    // 100 x 3 against 100 points kills outright.
    Box(*bot, "Head")->Damage(100, 0, KillType::ShotGun);
    EXPECT_TRUE(ai->isDead());
    EXPECT_FALSE(bot->GetComponent<HealthScript>()->enabled());
    // The AI and the component stop at once, but the body needs time to fall.
    StepSeconds(2);
    EXPECT_GT(math::Angle(bot->transform().GetRotation(), Quaternion(1, 0, 0, 0)), 45.f) << "the body fell";
}

TEST_F(BotHealth, TheDropLandsAboveTheBodyAndGoesAwayAfterItsStayTime) {
    GameObject* bot = Soldier({4, 0, 6});
    HealthScript* h = bot->GetComponent<HealthScript>();
    // The drop is made during the killing hit, so its rotation and stay time must be set before
    // it.
    h->gunItemRotation = {0, 90, 0};
    h->gunStayTime = 10;
    h->health = 1;
    Box(*bot, "Torso")->Damage(5, 0, KillType::ShotGun);
    Ref<GameObject> drop = h->drop();
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->transform().GetPosition(), Vector3(4, 0.3f, 6));
    EXPECT_LT(math::Angle(drop->transform().GetRotation(), math::Euler(0, 90, 0)), 0.01f);
    // Looks about 0.1 s either side of the 10 s stay.
    StepSeconds(9.9f);
    EXPECT_TRUE(drop);
    StepSeconds(0.2f);
    EXPECT_FALSE(drop);
}

TEST_F(BotHealth, OverManyKillsFiftyOneInAHundredDropsAreTheHealthPickup) {
    // At 51 in 100, about 1020 health pickups are expected; the tolerance of 0.03 admits 960 to
    // 1080.
    constexpr int kKills = 2000;
    int health = 0;
    int ammo = 0;
    for (int i = 0; i < kKills; ++i) {
        GameObject* bot = Make("Bot");
        auto* h = bot->AddComponent<HealthScript>();
        h->headShot = h->killShot = Tone(0.001f, 0.01f);
        h->gunItem = "templates/pickups/AmmoPickup";
        h->giftItem = "templates/pickups/HealthPickup";
        h->Damage(500, 0, KillType::ShotGun, false);
        GameObject* drop = h->drop();
        ASSERT_NE(drop, nullptr);
        (drop->name == "HealthPickup" ? health : ammo) += 1;
        Destroy(drop);
        Destroy(bot);
        if (i % 100 == 99) Step();
    }
    EXPECT_EQ(health + ammo, kKills);
    EXPECT_NEAR(static_cast<double>(health) / kKills, 0.51, 0.03);
}

TEST_F(BotHealth, WithOnlyOneDropConfiguredNothingDrops) {
    GameObject* bot = Soldier();
    HealthScript* h = bot->GetComponent<HealthScript>();
    // Both items must be set for a drop, so clearing this one is enough to prevent it. The bot
    // still dies as usual, which KillState shows.
    h->giftItem.clear();
    h->health = 1;
    Box(*bot, "Torso")->Damage(5, 0, KillType::ShotGun);
    EXPECT_EQ(h->drop(), nullptr);
    EXPECT_TRUE(h->KillState);
}

}  // namespace
