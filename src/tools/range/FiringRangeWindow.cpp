/*
 * Builds a small shooting range in the running world's active scene and has a scripted shooter
 * show one weapon on it. OpenInWindow looks the weapon up in the catalogue, sets out the ground,
 * markers, player, weapon rack and two bots, and last hands these to a RangeDirector. From then on
 * the coroutine Play sets the pace with timed waits, while button presses are queued on the touch
 * kit by frame number. Play and LateUpdate share aim_: the routine chooses the target and the view
 * turns towards it.
 */
#include <cmath>
#include <memory>
#include <stdexcept>

#include "combat/HealthScript.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponEffects.h"
#include "controls_hud/InputControl.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/ai/NavMeshAgent.h"
#include "engine/ai/SoldierAI.h"
#include "engine/ai/SoldierGun.h"
#include "engine/ai/TargetRecord.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "frontend/services/GameTemplate.h"
#include "profile/CharacterManager.h"
#include "profile/WeaponManager.h"
#include "tools/range/FiringRange.h"

using namespace engine;

namespace {

// Gives InputControl a player to ask on the range, where it is simply never restarting.
class WindowShooter : public Component, public InputControlPlayer {
public:
    bool IsRestarting() const override { return false; }
};

// Plays the range for a person to watch: the chosen weapon fires at the 25 m target, reloads,
// then kills a standard bot at 10 m, the trigger and the reload button pressed through the touch
// kit. Every step is logged; the view follows the target being shot at.
class RangeDirector : public Component {
public:
    FirstPersonLook* look = nullptr;
    PlayerWeapons* rack = nullptr;
    // The weapon's catalogue id, which is also its index in the rack's weaponBehaviors.
    int slot = 0;
    GameObject* far = nullptr;
    HealthScript* standard = nullptr;

    // OpenInWindow fills the public fields after AddComponent has returned. Nothing here reads
    // them, and Play first does so after its opening wait.
    void Start() override {
        // Without a touch kit script_ stays null, and Play ends once the weapon has been selected.
        if (TouchKit* kit = TouchKit::Current()) script_ = std::make_unique<ScriptedInput>(*kit);
        StartRoutine(Play());
    }
    void OnDestroy() override { script_.reset(); }
    void LateUpdate() override {
        // aim_ is null until Play picks a target, so the view is left alone until then.
        if (!look || !aim_) return;
        const Vector3 eye = look->transform().GetPosition();
        // Aims 1.3 above the target's own position, which for a bot is the ground it stands on.
        const Vector3 at = aim_->transform().GetPosition() + Vector3(0, 1.3f, 0);
        look->SetRo(math::LookRotation(glm::normalize(at - eye)));
    }

private:
    // Turns seconds into frames at the present frame's length: 3 s at 0.02 s a frame gives 150.
    // The floor of 0.001 s keeps a zero frame time from dividing by zero.
    long long FramesOf(float seconds) const {
        return std::lround(seconds / std::max(Time::deltaTime(), 1e-3f));
    }

    // Holds the trigger for `seconds`; a weapon thrown on release is pulled and let go in turn.
    void Trigger(const WeaponBehavior& w, float seconds) {
        const long long start = Time::frameCount() + 1;
        if (!w.fireOnRelease) {
            script_->HoldFor(start, FramesOf(seconds), "Fire");
            return;
        }
        // The button stays down a little longer than the pull takes, then up a little longer than
        // the slower of the fire rate and the release, so one throw is over before the next pull.
        const long long hold = FramesOf(w.pullTime + 0.1f);
        const long long rest = FramesOf(std::max(w.fireRate, w.releaseTime) + 0.1f);
        // Starts a throw if its hold ends inside the time given. With a hold of 30 frames, a rest
        // of 50 and 500 frames in all, throws start at 0, 80, 160, 240, 320 and 400; one at 480
        // would run past the end.
        for (long long f = 0; f + hold < FramesOf(seconds); f += hold + rest)
            script_->HoldFor(start + f, hold, "Fire");
    }

    Routine Play() {
        co_await WaitSeconds(0.5);
        rack->GiveAllWeaponsAndAmmo();
        rack->SelectWeapon(slot);
        aim_ = far;
        co_await WaitSeconds(2.0);
        WeaponBehavior* w = rack->Current();
        if (!w || !script_) co_return;
        Log::Info("range: {} drawn, clip {} spare {}", w->displayName, w->bulletsLeft, w->ammo);
        Trigger(*w, 3.f);
        // Outlasts the 3 s of firing by 0.2 s, so the scripted trigger is up again before the
        // shots are counted and the reload is pressed.
        co_await WaitSeconds(3.2);
        Log::Info("range: fired {} shots, clip {} spare {}", w->shotsFired(), w->bulletsLeft, w->ammo);
        script_->PressAt(Time::frameCount() + 1, "Reload");
        script_->ReleaseAt(Time::frameCount() + 3, "Reload");
        co_await WaitSeconds(0.3);
        Log::Info("range: reloading {}, clip {} spare {}", w->reloading || w->IsReloadRunning(),
                  w->bulletsLeft, w->ammo);
        // Waits for the longer of the two reload times and a margin, so the counts logged next are
        // those after the reload.
        co_await WaitSeconds(std::max(w->reloadTime, w->reloadLastTime) + 0.2);
        Log::Info("range: reloaded, clip {} spare {}, reloads {}", w->bulletsLeft, w->ammo, w->reloadsDone());
        aim_ = &standard->gameObject();
        // Lets a frame pass with the new aim_, so that LateUpdate can turn the view to the near
        // bot before the trigger is queued.
        co_await NextFrame();
        const float start = Time::time();
        Trigger(*w, 10.f);
        while (!standard->isDead() && Time::time() - start < 10.f) co_await NextFrame();
        if (standard->isDead())
            Log::Info("range: the 10 m bot is down after {:.2f} s", Time::time() - start);
        else
            Log::Info("range: the 10 m bot still stands after 10 s");
    }

    // Owned here and dropped in OnDestroy; null when there was no touch kit at the start.
    std::unique_ptr<ScriptedInput> script_;
    GameObject* aim_ = nullptr;
};

// The same size goes to the collider and the mesh, so what is seen is also what a shot hits.
GameObject* Box(Scene& scene, const char* name, const Vector3& at, const Vector3& size, const Color& color) {
    GameObject* go = scene.CreateGameObject(name);
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize(size);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetShape(MeshRenderer::Shape::Box, size);
    r->material.color = color;
    return go;
}

}  // namespace

void FiringRange::OpenInWindow(const std::string& weaponName) {
    if (!World::HasCurrent()) throw std::logic_error("the range window needs a running world");
    Scene& scene = World::Current().ActiveScene();
    GameObject* services = scene.CreateGameObject("Catalogue");
    // The catalogue must exist before the lookup below, which reads its weapons at once.
    auto* catalogue = services->AddComponent<WeaponManager>();
    services->AddComponent<CharacterManager>();
    // Zero doubles as "not found", so an item with id 0 cannot be chosen. If several items share
    // the name, the last one wins.
    int slot = 0;
    const std::string wanted = weaponName.empty() ? "M4A1" : weaponName;
    for (const WeaponItem& item : catalogue->weapons)
        if (item.displayName == wanted && !item.isHealth) slot = item.id;
    if (slot == 0) throw ContentError("no weapon named \"" + wanted + "\" on the range");

    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform().SetLocalEulerAngles({48, -35, 0});
    sun->AddComponent<Light>();
    // Centred at y -0.1 and 0.2 thick, the slab has its top at y 0, the height at which the player
    // and the bots are placed.
    Box(scene, "Ground", {0, -0.1f, 50}, {24, 0.2f, 140}, {0.42f, 0.45f, 0.38f, 1});
    for (int d : Distances())
        Box(scene, "Marker", {-5.5f, 0.02f, static_cast<float>(d)}, {1.2f, 0.04f, 0.3f},
            {0.9f, 0.8f, 0.2f, 1});
    PrefabLoader::Instantiate("templates/pools/ObjectPool");
    scene.CreateGameObject("WeaponEffects")->AddComponent<WeaponEffects>();
    PrefabLoader::Instantiate("UIInterface/hud/CrossHair");

    GameObject* player =
        PrefabLoader::Instantiate("templates/player/Player", {0, 0, 0}, Quaternion(1, 0, 0, 0));
    player->AddComponent<InputControl>()->SetPlayer(player->AddComponent<WindowShooter>());
    Transform* root = player->transform().Find("Main Camera/WeaponRoot");
    // Built at the weapon root itself, so the weapons hang in front of the eyes.
    auto* rack =
        GameTemplate::Load("templates/player/WeaponRack").Instantiate(root)->GetComponent<PlayerWeapons>();

    // Places a bot facing back down the range towards the player at the origin. The AI, gun and
    // agent may be absent, but the prefab must carry a HealthScript, which is used without a
    // check.
    auto makeBot = [](float lateral, float distance, float health) {
        GameObject* bot = PrefabLoader::Instantiate("templates/bots/Solo_0", {lateral, 0, distance},
                                                    math::LookRotation({0, 0, -1}));
        // Targets stand still and never shoot back.
        if (auto* ai = bot->GetComponent<SoldierAI>()) ai->SetEnabled(false);
        if (auto* gun = bot->GetComponent<SoldierGun>()) gun->SetEnabled(false);
        if (auto* agent = bot->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
        auto* h = bot->GetComponent<HealthScript>();
        h->health = health;
        h->isGodMode = false;
        return h;
    };
    // A knife has to be close: its targets stand within reach.
    const bool melee = rack->weaponBehaviors[static_cast<size_t>(slot)]->IsMelee();
    // The first target's health of 1e9 lets it soak up the opening burst, while the second has 100
    // and can be brought down. In melee both stand 1.3 ahead, 0.4 to either side, so turning the
    // view is enough to switch between them.
    HealthScript* farBot = melee ? makeBot(0.4f, 1.3f, 1e9f) : makeBot(2, 25, 1e9f);
    HealthScript* standard = melee ? makeBot(-0.4f, 1.3f, 100) : makeBot(-2, 10, 100);

    auto* director = scene.CreateGameObject("RangeDirector")->AddComponent<RangeDirector>();
    director->look = player->GetComponentInChildren<FirstPersonLook>();
    director->rack = rack;
    director->slot = slot;
    director->far = &farBot->gameObject();
    director->standard = standard;
    Log::Info("range: {} in a window", wanted);
}
