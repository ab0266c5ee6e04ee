#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "combat/CombatHud.h"
#include "combat/FPSPlayer.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "controls_hud/ChangeControlMotion.h"
#include "controls_hud/InputControl.h"
#include "engine/ai/FirstPersonController.h"
#include "engine/ai/FirstPersonInput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "match/GameManager.h"
#include "profile/ArchiveData.h"
#include "profile/CharacterManager.h"
#include "profile/ProfileTestSupport.h"
#include "profile/WeaponManager.h"

namespace controls_test {

using namespace engine;

// What the controls ask of the HUD, counted.
class RecordingHud : public Component, public CombatHud {
public:
    int addHpEffects = 0;
    void KillEvent() override {}
    void HeadShootEvent() override {}
    int PlayerLifeKill() const override { return 0; }
    void ShowRevivalPlane(int, std::function<void(bool)>) override {}
    void ShowNormalRevivalPlane(std::function<void(bool)>) override {}
    void ShowPickUpPanel(int, int) override {}
    void ShowNoBulletPlane() override {}
    void ShowAddHpEffect() override { ++addHpEffects; }
};

class Holder : public Component, public InputControlPlayer {
public:
    bool IsRestarting() const override { return false; }
};

// Stands in for the player's movement code: hands the input record's signals to the body.
class MovementBridge : public Component {
public:
    InputControl* input = nullptr;
    FirstPersonController* walker = nullptr;
    void Update() override {
        if (!input || !walker) return;
        walker->SetInput(FirstPersonInput{input->moveX, input->moveY, input->lookX, input->lookY,
                                          input->jumpPress, input->crouchHold, input->sprintHold});
    }
};

// A headless match in miniature: the real player and weapon rack templates on a floor, the
// catalogue, a fresh profile with the stock each test sets, the touch kit with a script source,
// the real on-screen controls template at 1280 x 720, and a game manager with the real weapon
// chooser. Frames are 1/60 s.
class ControlsMatch : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    profile_test::TempProfile profile;
    World world;
    UiEventSystem* ui = nullptr;
    TouchKit* kit = nullptr;
    std::unique_ptr<ScriptedInput> script;
    WeaponManager* weapons = nullptr;
    GameObject* player = nullptr;
    FPSPlayer* body = nullptr;
    FirstPersonController* walker = nullptr;
    InputControl* input = nullptr;
    PlayerWeapons* rack = nullptr;
    GameObject* controls = nullptr;
    ChangeControlMotion* motion = nullptr;
    GameObject* chooser = nullptr;
    GameManager* manager = nullptr;
    RecordingHud* hud = nullptr;

    ControlsMatch() {
        Random::InitState(11);
        Resources::ClearOverlays();
        Resources::AddDefaultOverlays();
        Canvas::SetScreenSize({1280, 720});
        world.AddSystem(std::make_unique<PhysicsWorld>());
        world.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Null));
        ui = world.AddSystem(std::make_unique<UiEventSystem>());
        kit = &TouchKit::Install(world);
        kit->LoadBindings();
        script = std::make_unique<ScriptedInput>(*kit);
        GameObject* cat = world.ActiveScene().CreateGameObject("Catalogue");
        weapons = cat->AddComponent<WeaponManager>();
        cat->AddComponent<CharacterManager>();
        GameObject* floor = world.ActiveScene().CreateGameObject("Floor");
        floor->AddComponent<BoxCollider>()->SetSize({40, 0.2f, 40});
        floor->transform().SetPosition({0, -0.1f, 0});
        // The catalogue reads the profile's ownership when it starts.
        Step();
    }
    ~ControlsMatch() override {
        script.reset();
        Resources::ClearOverlays();
    }

    // Takes away what Build made, so a case can start its own match.
    void Clear() {
        for (GameObject* g : {player, controls, chooser, manager ? &manager->gameObject() : nullptr,
                              hud ? &hud->gameObject() : nullptr})
            if (g) world.Destroy(g);
        player = controls = chooser = nullptr;
        manager = nullptr;
        hud = nullptr;
        Step();
    }

    // Stock and ownership first, as a match start finds them; then the scene (a fresh one each
    // call).
    void Build(int grenades, int medKits, std::initializer_list<int> owned = {}) {
        if (player || controls) Clear();
        ArchiveData::GetInstance().SetGrenadeNum(grenades);
        ArchiveData::GetInstance().SetHealthNum(medKits);
        for (int id : owned) Own(id);
        player = Instantiate("templates/player/Player", Vector3(0, 0.05f, 0));
        body = player->GetComponent<FPSPlayer>();
        walker = player->GetComponent<FirstPersonController>();
        input = player->AddComponent<InputControl>();
        input->SetPlayer(player->AddComponent<Holder>());
        auto* bridge = player->AddComponent<MovementBridge>();
        bridge->input = input;
        bridge->walker = walker;
        GameObject* root = GameObject::Find("Player/Main Camera/WeaponRoot");
        rack =
            Instantiate("templates/player/WeaponRack", Vector3(0), Quaternion(1, 0, 0, 0), &root->transform())
                ->GetComponent<PlayerWeapons>();
        hud = world.ActiveScene().CreateGameObject("Hud")->AddComponent<RecordingHud>();
        controls = Instantiate("UIInterface/hud/TouchControls");
        motion = controls->GetComponent<ChangeControlMotion>();
        chooser = Instantiate("UIInterface/hud/WeaponChooseInGame");
        GameObject* g = world.ActiveScene().CreateGameObject("GameManager");
        g->SetActive(false);
        manager = g->AddComponent<GameManager>();
        manager->weaponChooseInGame = chooser;
        g->SetActive(true);
        // Past the rack's settling time, so switches play as in the middle of a match.
        StepSeconds(2.2f);
    }

    // The catalogue outlives each Build, as it outlives a match.
    void Own(int id, bool owned = true) {
        WeaponItem& item = weapons->weapons[static_cast<size_t>(id - 1)];
        item.owned = owned;
        item.stars = owned ? std::max(item.stars, 1) : 0;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    void StepSeconds(float s) { Step(static_cast<int>(std::lround(s / kFrame))); }
    static long long Next() { return Time::frameCount() + 1; }

    GameObject* Child(const std::string& path) const {
        Transform* t = controls->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // Centre of a control in screen pixels.
    Vector2 Centre(GameObject* g) const {
        Canvas::ForceUpdateCanvases();
        UiRect r = g->GetComponent<RectTransform>()->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // A finger down and up on an object, one frame each.
    void Tap(GameObject* g, int finger = 5) {
        const Vector2 at = Centre(g);
        script->PointerDown(finger, at);
        script->PointerUpAt(Next() + 1, finger, at);
        Step(2);
    }
    // Takes weapon `id` into the hand and waits out the switch.
    void Hold(int id) {
        rack->SelectWeapon(id);
        StepSeconds(1.2f);
        ASSERT_EQ(rack->currentWeapon, id);
    }
};

}  // namespace controls_test
