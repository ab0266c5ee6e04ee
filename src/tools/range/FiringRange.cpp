/*
 * Measures weapons by playing them in a private world with a fixed seed, a fixed frame length and
 * a scripted Fire button. Main picks templates from the catalogue and calls Run, TimeToKill and
 * Print for each. Both measurements build a fresh RangeWorld, put up targets, build the player
 * with the weapon, let the level settle, schedule the trigger, and then aim and step frame by
 * frame. Run gathers hits through the weapon's callback, while TimeToKill ends at the first step
 * that finds the bot dead.
 */
#include "tools/range/FiringRange.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "combat/HealthScript.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponEffects.h"
#include "controls_hud/InputControl.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "frontend/services/GameTemplate.h"
#include "profile/ArchiveData.h"
#include "profile/CatalogueContent.h"
#include "profile/CharacterManager.h"
#include "profile/WeaponManager.h"

using namespace engine;

namespace {

constexpr float kEyeHeight = 1.65f;
// Height of the aim above the target's origin; from the eye at 1.65 a bot 10 m ahead is seen about
// 2 degrees downward.
constexpr float kTargetAim = 1.3f;
// Kept standing for the hit counts: only the time-to-kill bot has standard health.
constexpr float kDummyHealth = 1e9f;
constexpr uint32_t kSeed = 20261223;

// The range's shooter is never being respawned, so the input record always reads the kit.
class RangeShooter : public Component, public InputControlPlayer {
public:
    bool IsRestarting() const override { return false; }
};

// The world of one measurement. The raw pointers refer to objects that belong to it and are not
// owned here; player, camera and weapon stay null until MakePlayer has run.
struct RangeWorld {
    World world;
    TouchKit* kit = nullptr;
    std::unique_ptr<ScriptedInput> script;
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    WeaponBehavior* weapon = nullptr;

    RangeWorld() {
        // Spread and recoil draw from the shared generator: the same figures on every run.
        Random::InitState(kSeed);
        world.AddSystem(std::make_unique<PhysicsWorld>());
        world.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Null));
        kit = &TouchKit::Install(world);
        script = std::make_unique<ScriptedInput>(*kit);
        Scene& scene = world.ActiveScene();
        GameObject* services = scene.CreateGameObject("Catalogue");
        services->AddComponent<WeaponManager>();
        services->AddComponent<CharacterManager>();
        PrefabLoader::Instantiate("templates/pools/ObjectPool");
        scene.CreateGameObject("WeaponEffects")->AddComponent<WeaponEffects>();
        GameObject* ground = scene.CreateGameObject("Ground");
        auto* box = ground->AddComponent<BoxCollider>();
        // Centred 0.1 below zero, the slab has its top at height 0 and reaches from z -20 to 120,
        // past the farthest bot at 50.
        box->SetSize({20, 0.2f, 140});
        ground->transform().SetPosition({0, -0.1f, 50});
    }
    // The script goes while the world whose kit it drives still stands.
    ~RangeWorld() { script.reset(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(FiringRange::kFrame);
    }

    // The bot is turned along -z to face the shooter. One whose template has no HealthScript is
    // still returned, with the given health unused.
    GameObject* Target(float distance, float lateral, float health) {
        GameObject* bot = PrefabLoader::Instantiate("templates/bots/Solo_0", {lateral, 0, distance},
                                                    math::LookRotation({0, 0, -1}));
        if (auto* h = bot->GetComponent<HealthScript>()) {
            h->health = health;
            h->isGodMode = false;
        }
        return bot;
    }

    void MakePlayer(const std::string& weaponTemplate) {
        Scene& scene = world.ActiveScene();
        player = scene.CreateGameObject("Player");
        player->tag = "Player";
        auto* shooter = player->AddComponent<RangeShooter>();
        player->AddComponent<InputControl>()->SetPlayer(shooter);
        camera = scene.CreateGameObject("Main Camera", &player->transform());
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        camera->transform().SetLocalPosition({0, kEyeHeight, 0});
        GameObject* root = scene.CreateGameObject("WeaponRoot", &camera->transform());
        // Built under the camera so its set-up finds the input record and the view.
        GameObject* w = GameTemplate::Load(weaponTemplate).Instantiate(&root->transform());
        weapon = w->GetComponent<WeaponBehavior>();
        // Run and TimeToKill use the weapon without a null check, so a template lacking the
        // component has to stop here.
        if (!weapon) throw ContentError(weaponTemplate + ".json: no WeaponBehavior on the weapon");
    }

    // Sets the rotation outright, so any turn the view took during the last step is replaced by a
    // straight aim.
    void Face(GameObject* target) {
        const Vector3 eye = camera->transform().GetPosition();
        const Vector3 at = target->transform().GetPosition() + Vector3(0, kTargetAim, 0);
        camera->transform().SetRotation(math::LookRotation(glm::normalize(at - eye)));
    }
};

// Holds "Fire" for `frames` from the next frame. A weapon thrown on release is pulled and let go
// over and over instead (pull a little past its pull time, let go until it may pull again), as a
// player holding the trigger down would get nothing. Returns the releases scheduled.
int PullTrigger(RangeWorld& range, const WeaponBehavior& w, int frames) {
    const long long start = Time::frameCount() + 1;
    if (!w.fireOnRelease) {
        range.script->HoldFor(start, frames, "Fire");
        return 0;
    }
    // The extra 0.1 s and the rounding up keep the hold longer than the pull: a pullTime of 0.4 s
    // gives 30 frames.
    const int hold = static_cast<int>(std::ceil((w.pullTime + 0.1f) / FiringRange::kFrame));
    // The slower of the two times sets the pause; a fireRate of 0.9 s with a shorter releaseTime
    // gives 60 frames.
    const int rest =
        static_cast<int>(std::ceil((std::max(w.fireRate, w.releaseTime) + 0.1f) / FiringRange::kFrame));
    int releases = 0;
    // Leaves out a pull whose release would fall outside the run. With hold 30, rest 60 and 600
    // frames, pulls start at 0, 90 and so on up to 540, which makes 7.
    for (int f = 0; f + hold < frames; f += hold + rest) {
        range.script->HoldFor(start + f, hold, "Fire");
        ++releases;
    }
    return releases;
}

// The object hit may be a part of a bot, so the climb goes up to one listed in targets; -1 means
// it belongs to none of them.
int ObjectDistance(GameObject& hit, const std::map<GameObject*, int>& targets) {
    for (Transform* t = &hit.transform(); t; t = t->GetParent()) {
        auto it = targets.find(&t->gameObject());
        if (it != targets.end()) return it->second;
    }
    return -1;
}

}  // namespace

std::optional<float> FiringRange::TimeToKill(const std::string& weaponTemplate) {
    RangeWorld range;
    GameObject* bot = range.Target(10, 0, 100);
    auto* health = bot->GetComponent<HealthScript>();
    range.MakePlayer(weaponTemplate);
    range.Step(static_cast<int>(std::lround(WeaponBehavior::kLevelSettleSeconds / kFrame)) + 1);
    const int holdFrames = static_cast<int>(std::lround(kHoldSeconds / kFrame));
    PullTrigger(range, *range.weapon, holdFrames);
    // Counted from the frame the trigger goes down.
    const float start = Time::time() + kFrame;
    for (int f = 0; f < holdFrames; ++f) {
        range.Face(bot);
        range.Step();
        // The first step counts as time zero, so a death found after the 31st gives 30 frames,
        // about 0.5 s. Without a HealthScript the loop runs out and no time is returned.
        if (health && health->isDead()) return Time::time() - start;
    }
    return std::nullopt;
}

const std::vector<int>& FiringRange::Distances() {
    static const std::vector<int> d = {5, 10, 25, 50};
    return d;
}

std::vector<std::string> FiringRange::WeaponTemplates() {
    std::vector<std::string> out;
    // This manager is a plain local attached to no object, so Awake is called by hand before its
    // list is read.
    WeaponManager manager;
    manager.Awake();
    // Every weapon the catalogue plays with: a missing template stops the range with its path.
    for (const WeaponItem& item : manager.weapons)
        if (const std::optional<std::string> path = CatalogueContent::WeaponTemplate(item)) {
            if (!Resources::Exists(*path + ".json"))
                throw ContentError(std::string(CatalogueContent::kWeaponsFile) + ": weapon '" +
                                   item.displayName + "': template '" + *path + "' not found (looked for " +
                                   (Resources::Root() / (*path + ".json")).string() + ")");
            out.push_back(*path);
        }
    return out;
}

FiringRange::Result FiringRange::Run(const std::string& weaponTemplate) {
    RangeWorld range;
    Result r;
    std::map<GameObject*, int> targets;
    std::vector<GameObject*> lanes;
    for (size_t i = 0; i < Distances().size(); ++i) {
        // Lanes lie 3 m apart at -4.5, -1.5, 1.5 and 4.5, which keeps near bots out of the line to
        // far ones. The 1.5 is the middle index of four distances and has to change with their
        // number.
        const float lateral = (static_cast<float>(i) - 1.5f) * 3.f;
        GameObject* bot = range.Target(static_cast<float>(Distances()[i]), lateral, kDummyHealth);
        targets[bot] = Distances()[i];
        lanes.push_back(bot);
    }
    range.MakePlayer(weaponTemplate);
    WeaponBehavior& w = *range.weapon;
    r.weapon = w.displayName.empty() ? w.gameObject().name : w.displayName;
    r.fireRate = w.fireRate;
    // Each distance has its entry from the start, so a lane without hits is still printed as 0.
    for (int d : Distances()) r.hits[d] = 0;
    double damageSum = 0;
    int damageHits = 0;
    // Counts hits, not shots, under the distance of the bot struck, even when another lane was
    // aimed at. The callback refers to locals of Run, so it must not be called after Run returns.
    w.onCharacterHit = [&](GameObject& obj, float amount) {
        const int d = ObjectDistance(obj, targets);
        if (d < 0) return;
        ++r.hits[d];
        damageSum += amount;
        ++damageHits;
    };

    // Reloads refuse to start in a level's first seconds: let the range settle first.
    range.Step(static_cast<int>(std::lround(WeaponBehavior::kLevelSettleSeconds / kFrame)) + 1);
    const int holdFrames = static_cast<int>(std::lround(kHoldSeconds / kFrame));
    // 600 frames over 4 lanes give 150 each; the min in the loop keeps leftover frames of an
    // uneven split on the last lane.
    const int laneFrames = holdFrames / static_cast<int>(lanes.size());
    // Read before the hold uses it up; a weapon without doReload is counted by ammo alone.
    const int startAmmo = w.doReload ? w.bulletsLeft + w.ammo : w.ammo;
    const int releases = PullTrigger(range, w, holdFrames);
    int reloadingFrames = 0;
    for (int f = 0; f < holdFrames; ++f) {
        range.Face(
            lanes[static_cast<size_t>(std::min<int>(f / laneFrames, static_cast<int>(lanes.size()) - 1))]);
        range.Step();
        if (w.reloading) ++reloadingFrames;
    }
    r.shots = w.shotsFired();
    r.reloads = w.reloadsDone();
    // An average per hit, not per shot, and 0 when nothing was hit.
    r.meanDamage = damageHits ? static_cast<float>(damageSum / damageHits) : 0.f;
    // What the fire rate allows in the time the weapon was not reloading or being readied.
    const float firingTime = kHoldSeconds - static_cast<float>(reloadingFrames) * kFrame;
    // The added 1 is the shot at time zero: 120 reloading frames leave 8 s, and at 0.3 s a shot
    // that is 26 whole intervals and 27 shots. The bound of 0.001 keeps a fireRate of 0 from
    // dividing by zero.
    r.expectedShots = std::max(0, static_cast<int>(std::floor(firingTime / std::max(w.fireRate, 1e-3f))) + 1);
    // A thrown weapon throws once per release, as long as it has something to throw.
    if (w.fireOnRelease) r.expectedShots = std::min(releases, startAmmo);
    return r;
}

// Writes one line per weapon in either form; an empty kill time becomes null in JSON and "never"
// in text.
void FiringRange::Print(const Result& r, bool json, std::ostream& out) {
    char buf[64];
    if (json) {
        out << "{\"weapon\":\"" << r.weapon << "\",\"fireRate\":";
        std::snprintf(buf, sizeof buf, "%.4g", r.fireRate);
        out << buf << ",\"shots\":" << r.shots << ",\"expectedShots\":" << r.expectedShots << ",\"hits\":{";
        bool first = true;
        for (auto& [d, n] : r.hits) {
            out << (first ? "" : ",") << "\"" << d << "\":" << n;
            first = false;
        }
        std::snprintf(buf, sizeof buf, "%.2f", r.meanDamage);
        out << "},\"meanDamage\":" << buf << ",\"reloads\":" << r.reloads << ",\"ttk10\":";
        if (r.ttk10) {
            std::snprintf(buf, sizeof buf, "%.3f", *r.ttk10);
            out << buf;
        } else {
            out << "null";
        }
        out << "}\n";
        return;
    }
    std::snprintf(buf, sizeof buf, "%.3f", r.fireRate);
    out << r.weapon << ": fire rate " << buf << " s, shots " << r.shots << " (fire rate implies "
        << r.expectedShots << "), hits";
    for (auto& [d, n] : r.hits) out << " " << d << "m:" << n;
    std::snprintf(buf, sizeof buf, "%.1f", r.meanDamage);
    out << ", mean damage " << buf << ", reloads " << r.reloads << ", ttk@10m ";
    if (r.ttk10) {
        std::snprintf(buf, sizeof buf, "%.2f s", *r.ttk10);
        out << buf << "\n";
    } else {
        out << "never\n";
    }
}

int FiringRange::Main(const std::string& weaponName, bool json, std::ostream& out, std::ostream& err) {
    std::vector<std::string> templates = WeaponTemplates();
    if (!weaponName.empty()) {
        const std::string wanted = "templates/weapons/" + weaponName;
        // The name has to equal the template path after "templates/weapons/". An unknown one
        // returns 2 before logging or the profile is touched.
        if (std::find(templates.begin(), templates.end(), wanted) == templates.end()) {
            err << "skirmish: no weapon named \"" << weaponName << "\" on the range\n";
            return 2;
        }
        templates = {wanted};
    }
    // The figures are the output: engine chatter (no listener, missing projectile pools) stays out.
    Log::SetEnabled(false);
    // The range holds the trigger, so semi-automatic weapons fire at their rate as with auto-shoot.
    ArchiveData& profile = ArchiveData::GetInstance();
    const bool autoShoot = profile.GetAutoShootIsOn();
    // Written only when the setting was off; the same test after the loop puts it back.
    if (!autoShoot) profile.SetAutoShootIsOn(true);
    int status = 0;
    for (const std::string& t : templates) {
        try {
            Result r = Run(t);
            // A world of its own, once the hold's world is gone.
            r.ttk10 = TimeToKill(t);
            // Printing waits for both runs, so a weapon that throws ContentError in either gets an
            // error line and no figures, while the others still run.
            Print(r, json, out);
        } catch (const ContentError& e) {
            err << "error: " << e.what() << "\n";
            status = 1;
        }
    }
    if (!autoShoot) profile.SetAutoShootIsOn(false);
    return status;
}
