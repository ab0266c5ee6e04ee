/*
 * Runs the real player template, weapon rack and crosshair frame by frame against one motionless
 * target, and checks when the crosshair tracks it, turns the view and asks for fire. Settings go
 * into the profile first, Build then makes the player, rack, crosshair and target, and the tests
 * step the world and read the results from the crosshair, the InputControl, the look and the
 * weapon's shot count. One world, touch kit and catalogue serve all cases of a test, so Reset must
 * clear the objects of one case before Build makes the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/FPSPlayer.h"
#include "combat/GameLayers.h"
#include "combat/HealthScript.h"
#include "combat/HitBox.h"
#include "combat/PlayerWeapons.h"
#include "combat/UICrossHair.h"
#include "combat/WeaponBehavior.h"
#include "controls_hud/InputControl.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "frontend/services/GameTemplate.h"
#include "profile/ArchiveData.h"
#include "profile/CharacterManager.h"
#include "profile/ProfileTestSupport.h"
#include "profile/WeaponManager.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

// The least that InputControl needs as its player: one that is never restarting. The plain Player
// template brings no input of its own, so Build adds both.
class Holder : public Component, public InputControlPlayer {
public:
    bool IsRestarting() const override { return false; }
};

// The player template with the real rack and the match crosshair, facing +Z down a lane where
// one target of nobody's side stands 10 m away.
class CrossHairTest : public ::testing::Test {
protected:
    CrossHairTest() {
        Random::InitState(11);
        Resources::ClearOverlays();
        Resources::AddDefaultOverlays();
        world.AddSystem(std::make_unique<PhysicsWorld>());
        // The null output runs the audio system without a sound device.
        world.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Null));
        kit = &TouchKit::Install(world);
        script = std::make_unique<ScriptedInput>(*kit);
        GameObject* cat = world.ActiveScene().CreateGameObject("Catalogue");
        cat->AddComponent<WeaponManager>();
        cat->AddComponent<CharacterManager>();
        GameObject* ground = world.ActiveScene().CreateGameObject("Ground");
        ground->AddComponent<BoxCollider>()->SetSize({60, 0.2f, 60});
        // The box is 0.2 thick, so its top lies at y = 0, where the player and the target stand.
        ground->transform().SetPosition({0, -0.1f, 0});
        // The catalogue reads the profile's ownership on its first frame.
        Step();
    }
    ~CrossHairTest() override {
        // The script refers to the touch kit installed in the world, so it goes before the world
        // does.
        script.reset();
        Resources::ClearOverlays();
    }

    // `firstWeapon` is the slot drawn at the start (2 the Glock, 1 the knife: always owned).
    void Build(bool aimAssist, bool autoShoot, int firstWeapon, float botLateral) {
        // The settings must be in the profile before the crosshair is made: it does not read the
        // aim setting every frame, only again when the change event comes.
        ArchiveData& profile = ArchiveData::GetInstance();
        profile.SetAutoAimIsOn(aimAssist);
        profile.SetAutoShootIsOn(autoShoot);
        profile.SetFirstWeaponIndex(firstWeapon);
        // The quaternion is the identity, w first, so the player looks along +Z.
        player = PrefabLoader::Instantiate("templates/player/Player", {0, 0, 0}, Quaternion(1, 0, 0, 0));
        input = player->AddComponent<InputControl>();
        input->SetPlayer(player->AddComponent<Holder>());
        Transform* root = player->transform().Find("Main Camera/WeaponRoot");
        rack = GameTemplate::Load("templates/player/WeaponRack")
                   .Instantiate(root)
                   ->GetComponent<PlayerWeapons>();
        look = player->GetComponentInChildren<FirstPersonLook>();
        GameObject* ui = PrefabLoader::Instantiate("UIInterface/hud/CrossHair");
        crossHair = ui->GetComponent<UICrossHair>();
        // Past the level's first seconds and the first weapon's draw; then the target appears.
        StepSeconds(2.5f);
        // A standing target with a body box at eye height (no AI: it must hold still).
        bot = world.ActiveScene().CreateGameObject("Target");
        bot->transform().SetPosition({botLateral, 0, 10});
        health = bot->AddComponent<HealthScript>();
        health->isGodMode = false;
        // Enough health to outlast every shot of a case; a target that died would end the
        // tracking.
        health->health = 1e6f;
        GameObject* torso = world.ActiveScene().CreateGameObject("Torso", &bot->transform());
        torso->SetLayer(GameLayers::Get().characters);
        torso->tag = GameLayers::kHitBoxTag;
        // The box is 1 m high around 1.65, from 1.15 to 2.15, so a level line from the eyes, 1.6
        // to 1.7 up, meets it.
        torso->transform().SetLocalPosition({0, 1.65f, 0});
        torso->AddComponent<BoxCollider>()->SetSize({0.5f, 1.0f, 0.3f});
        torso->AddComponent<HitBox>();
        // Replaces the whole list. A Wall must therefore come after Build, and a second Build
        // after Reset, or the earlier objects are never destroyed.
        made_ = {player, bot, ui};
    }
    // The objects of the last case go; the catalogue and the kit stay.
    void Reset() {
        for (GameObject* go : made_) world.Destroy(go);
        made_.clear();
        // Gives the world a frame to drop the destroyed objects before new ones are made.
        Step();
    }
    // In the settings test the wall is centred at x = 1.5 x 0.42 = 0.63 and is 0.6 wide, so it
    // spans 0.33 to 0.93. Halfway to the target the sight line passes x = 0.75, behind the wall,
    // while the line straight ahead at x = 0 stays open.
    void Wall(const Vector3& centre, const Vector3& size) {
        GameObject* wall = world.ActiveScene().CreateGameObject("Wall");
        made_.push_back(wall);
        wall->AddComponent<BoxCollider>()->SetSize(size);
        wall->transform().SetPosition(centre);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    // Rounded, not cut off, so that 2.5 s gives 150 frames even if the division lands just below.
    void StepSeconds(float s) { Step(static_cast<int>(std::lround(s / kFrame))); }
    // The count belongs to the weapon in hand, so two readings compare only while that weapon
    // stays; with none in hand it is 0.
    int Shots() const { return rack->Current() ? rack->Current()->shotsFired() : 0; }

    // Declared before the world, so it is destroyed after it and the profile outlasts the
    // components that use it.
    profile_test::TempProfile profile;
    World world;
    TouchKit* kit = nullptr;
    std::unique_ptr<ScriptedInput> script;
    GameObject* player = nullptr;
    InputControl* input = nullptr;
    PlayerWeapons* rack = nullptr;
    FirstPersonLook* look = nullptr;
    GameObject* bot = nullptr;
    HealthScript* health = nullptr;
    UICrossHair* crossHair = nullptr;

private:
    std::vector<GameObject*> made_;
};

TEST_F(CrossHairTest, AssistAndAutoShootFollowTheSettingsTheSightLineAndTheStick) {
    struct Case {
        const char* what;
        bool aimAssist, autoShoot;
        float lateral;
        bool wall, stickPushed;
        bool tracked, fires, turns;
    };
    const std::vector<Case> cases = {
        {"assist off, auto-shoot on, enemy under the crosshair", false, true, 0, false, false, true, true,
         false},
        {"assist off, auto-shoot on, enemy beside the line", false, true, 1.2f, false, false, false, false,
         false},
        {"assist on, enemy within 2 m of the line", true, false, 1.5f, false, false, true, false, true},
        {"assist on, auto-shoot on, enemy within 2 m", true, true, 1.5f, false, false, true, true, true},
        {"assist on, stick pushed", true, false, 1.5f, false, true, true, false, false},
        {"assist on, enemy behind a wall", true, true, 1.5f, true, false, false, false, false},
        {"assist on, enemy 3 m off the line", true, true, 3.2f, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Build(c.aimAssist, c.autoShoot, 2, c.lateral);
        ASSERT_NE(rack->Current(), nullptr);
        // The shot counts and the expected assist hold for this slot only, so a case that starts
        // with another weapon stops here.
        ASSERT_EQ(rack->currentWeapon, 2);
        // Covers the sight line to the bot, not the line straight ahead.
        if (c.wall) Wall({c.lateral * 0.42f, 1.5f, 5}, {0.6f, 3, 0.2f});
        // Scripted for the coming frame, the first one of the loop below. Even a push of 0.05 must
        // keep the view from being turned, though the enemy is still tracked.
        if (c.stickPushed) script->SetAxisAt(Time::frameCount() + 1, "moveJoystick", {0.05f, 0});
        // Read after Build, so what happened during the start and the draw is not counted.
        const float yaw = look->yaw();
        const int shots = Shots();
        bool tracked = false, requested = false;
        // One second of frames. Both flags latch, so a single frame is enough to set them, and an
        // expected false means that it happened in no frame.
        for (int f = 0; f < 60; ++f) {
            Step();
            tracked = tracked || crossHair->m_CurrentTrackedEnemy.Get() != nullptr;
            requested = requested || input->autoShoot;
        }
        EXPECT_EQ(tracked, c.tracked);
        EXPECT_EQ(requested, c.fires);
        EXPECT_EQ(Shots() > shots, c.fires) << "the weapon fires only through auto-shoot here";
        const float turned = std::fabs(look->yaw() - yaw);
        // A target 1.5 m aside at 10 m stands about 8.5 degrees off the line, so more than 3 is a
        // clear part of the way, while the other cases allow practically no turn.
        if (c.turns)
            EXPECT_GT(turned, 3.f) << "turned towards the enemy " << c.lateral << " m aside";
        else
            EXPECT_LT(turned, 0.01f);
        // The script outlives the case, so the stick is let go for the next one.
        script->SetAxisAt(Time::frameCount() + 1, "moveJoystick", {0, 0});
    }
}

// Both settings are on and the target stands straight ahead, so the weapon is the only thing that
// can hold the assist back.
TEST_F(CrossHairTest, AWeaponWithoutAssistNeitherTracksNorShoots) {
    Build(true, true, 1, 0);
    ASSERT_EQ(rack->currentWeapon, 1);
    ASSERT_FALSE(rack->Current()->NeedAssit) << "the knife";
    StepSeconds(1.f);
    EXPECT_EQ(crossHair->m_CurrentTrackedEnemy.Get(), nullptr);
    EXPECT_FALSE(input->autoShoot);
    EXPECT_FALSE(input->fireHold);
}

TEST_F(CrossHairTest, DeadEnemyOrDeadPlayerStopsAutoShootAtTheNextFrame) {
    for (const char* who : {"enemy", "player"}) {
        SCOPED_TRACE(who);
        Reset();
        Build(false, true, 2, 0);
        Step(2);
        // The premise of the test: without auto-shoot running first, the checks below would pass
        // for nothing.
        ASSERT_TRUE(input->autoShoot);
        // The value is set directly, without a damaging hit, so the crosshair has to notice the
        // zero by itself.
        if (std::string(who) == "enemy")
            health->health = 0;
        else
            player->GetComponent<FPSPlayer>()->hitPoints = 0;
        Step();
        EXPECT_FALSE(input->autoShoot);
        // Half a second more shows that the request does not come back while the body still stands
        // there.
        StepSeconds(0.5f);
        EXPECT_FALSE(input->autoShoot);
    }
}

TEST_F(CrossHairTest, AimSettingIsReadAgainWhenItChanges) {
    Build(false, false, 2, 1.5f);
    EXPECT_EQ(crossHair->AssistedTargetingRadius, 0);
    ArchiveData::GetInstance().SetAutoAimIsOn(true);
    EXPECT_EQ(crossHair->AssistedTargetingRadius, 0) << "read on the event, not every frame";
    // No frame is stepped between the event and the checks, so the radius has to change within
    // this call.
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnAimChanged);
    EXPECT_EQ(crossHair->AssistedTargetingRadius, UICrossHair::kAssistRadius);
    EXPECT_EQ(crossHair->AssistedTargetingTrackingRadius, UICrossHair::kAssistRadius);
    // The target is 1.5 m off the line and could not be tracked with a radius of 0, so tracking it
    // now shows that the new value is in use.
    StepSeconds(0.5f);
    EXPECT_NE(crossHair->m_CurrentTrackedEnemy.Get(), nullptr);
}

}  // namespace
