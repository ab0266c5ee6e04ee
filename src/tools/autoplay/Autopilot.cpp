#include "tools/autoplay/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "combat/AmmoPickup.h"
#include "combat/FPSPlayer.h"
#include "combat/GameLayers.h"
#include "combat/HealthPickup.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponPickup.h"
#include "controls_hud/InputControl.h"
#include "engine/ai/AIAgent.h"
#include "engine/ai/AISystem.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/ai/NavMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/TouchJoystick.h"
#include "engine/input/TouchPad.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/AdVideoOverlayView.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "frontend/services/GameUtility.h"
#include "match/GameController.h"
#include "profile/GameConfig.h"
#include "tools/autoplay/TouchDriver.h"

namespace {

using engine::Vector2;
using engine::Vector3;
namespace math = engine::math;

// What the eye's line of sight is stopped by: everything but the player's own body and what
// rays ignore anyway.
int SightMask() {
    return engine::Physics::kDefaultRaycastLayers & ~engine::LayerMask::Bit(GameLayers::Get().player);
}
constexpr double kPerceptionInterval = 0.1;
constexpr double kPathInterval = 1.0;
// A target out of sight this long is given up.
constexpr double kForgetSeconds = 1.5;
constexpr float kEngageDistance = 6.f;
constexpr float kZombieKeepAway = 7.f;
constexpr float kMeleeReach = 2.f;
// Where and how long to look for a place to see an enemy that no path reaches.
constexpr float kVantageRadius = 15.f;
constexpr double kVantageSeconds = 8.0;
// A video's close button still there this long after the tap is tapped again.
constexpr double kVideoCloseRetrySeconds = 1.0;
// After finding the look pad covered, the thumb tries it again this much later.
constexpr double kPadRetrySeconds = 0.25;
// Seconds without covering this much ground, firing or being hurt before wandering elsewhere,
// and how long a wander lasts at most.
constexpr double kStallSeconds = 20;
constexpr float kProgressDistance = 3.f;
constexpr double kWanderSeconds = 15;
constexpr double kEscapeSeconds = 3;
// Supplies are fetched from this far, unless an enemy is nearer than the second figure.
constexpr float kSupplySearch = 30.f;
constexpr float kSupplyEnemyDistance = 12.f;
// A path ending farther than this from the enemy does not lead to him.
constexpr float kReachTolerance = 2.5f;
// How far round and how high above us a way out of a basin is looked for.
constexpr float kWayUpSearch = 30.f;
constexpr float kWayUpClimb = 1.5f;
// How far in front of a ramp's foot the climb out starts, and how near the mesh counts as on it.
constexpr float kWayUpApproach = 2.5f;
constexpr float kOnMeshTolerance = 0.5f;
constexpr float kSpreadAtBody = 0.3f;

bool Within(const engine::GameObject* hit, const engine::GameObject& target) {
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->GetParent())
        if (&t->gameObject() == &target) return true;
    return false;
}

Vector3 Flat(const Vector3& v) {
    return {v.x, 0, v.z};
}

float YawOf(const Vector3& dir) {
    return std::atan2(dir.x, dir.z) * math::kRad2Deg;
}

float PitchOf(const Vector3& dir) {
    const float flat = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    return -std::atan2(dir.y, flat) * math::kRad2Deg;
}

}  // namespace

Autopilot::Autopilot(TouchDriver& touch, std::uint32_t seed, AutopilotSkill skill)
    : touch_(touch), skill_(skill), rng_(seed) {}

float Autopilot::Uniform(float a, float b) {
    return std::uniform_real_distribution<float>(a, b)(rng_);
}

float Autopilot::Normal(float spread) {
    return std::normal_distribution<float>(0.f, spread)(rng_);
}

void Autopilot::Begin(FPSPlayer& player, std::vector<engine::GameObject*> uiRoots, bool mission) {
    player_ = &player;
    playerObject_ = &player.gameObject();
    look_ = player.gameObject().GetComponentInChildren<engine::FirstPersonLook>(true);
    input_ = player.gameObject().GetComponentInChildren<InputControl>(true);
    weapons_ = player.gameObject().GetComponentInChildren<PlayerWeapons>(true);
    engine::Log::Debug("autopilot: rack {} with {} weapons, current {}", weapons_ ? "found" : "missing",
                       weapons_ ? weapons_->weaponBehaviors.size() : 0,
                       weapons_ ? weapons_->currentWeapon : -1);
    if (weapons_)
        engine::Log::Debug("autopilot: owns 1 {} 4 {} first {} switching {}", weapons_->HaveWeapon(1),
                           weapons_->HaveWeapon(4), weapons_->firstWeapon, weapons_->switching);
    uiRoots_.clear();
    for (engine::GameObject* g : uiRoots) uiRoots_.emplace_back(g);
    mission_ = mission;
    mainIsland_ = -1;
    target_ = nullptr;
    path_.clear();
    lastHealth_ = player.hitPoints;
}

void Autopilot::Stop() {
    touch_.LiftAll();
}

engine::GameObject* Autopilot::FindUi(const std::string& name) const {
    for (const auto& root : uiRoots_)
        if (engine::GameObject* g = root.Get()) {
            if (g->name == name) return g;
            if (auto* found = GameUtility::FindDeepChild<engine::GameObject>(&g->transform(), name))
                return found;
        }
    return nullptr;
}

bool Autopilot::IsEnemy(const engine::AIAgent& agent) const {
    if (agent.isDead() || !agent.gameObject().activeInHierarchy()) return false;
    if (mission_) return true;
    const int id = agent.CombatantId();
    if (id <= 0) return false;
    const bool team = GameController::instance && GameController::instance->IsTeamMode;
    return !team || id >= GameConfig::currentPlayerCount / 2;
}

Vector3 Autopilot::EyePosition() const {
    return look_ ? look_->transform().GetPosition() : playerObject_.Get()->transform().GetPosition();
}

std::optional<Vector3> Autopilot::AimPoint(const engine::AIAgent& agent, bool head) const {
    engine::Transform* root = &agent.gameObject().transform();
    if (engine::Transform* part = GameUtility::FindDeepChildTransform(root, head ? "Head" : "Torso"))
        return part->GetPosition() + Vector3(0, head ? 0.05f : 0.1f, 0);
    return agent.EyePosition() - Vector3(0, head ? 0 : 0.35f, 0);
}

bool Autopilot::CanSee(const Vector3& from, const Vector3& to, const engine::GameObject& target) const {
    engine::RaycastHit hit;
    if (!engine::Physics::Linecast(from, to, hit, SightMask(), engine::QueryTriggerInteraction::Ignore))
        return true;
    return Within(hit.gameObject, target);
}

std::vector<Autopilot::Enemy> Autopilot::Enemies(bool withSight) {
    std::vector<Enemy> out;
    engine::AISystem* ai = engine::AISystem::Find();
    if (!ai) return out;
    const Vector3 eye = EyePosition();
    for (engine::AIAgent* agent : ai->agents()) {
        if (!agent || !IsEnemy(*agent)) continue;
        Enemy e;
        e.agent = agent;
        e.aimPoint = AimPoint(*agent, false).value_or(agent->EyePosition());
        e.distance = math::Distance(eye, e.aimPoint);
        if (withSight && e.distance <= skill_.sightRange)
            e.visible = CanSee(eye, e.aimPoint, agent->gameObject());
        out.push_back(e);
    }
    std::sort(out.begin(), out.end(), [](const Enemy& a, const Enemy& b) { return a.distance < b.distance; });
    return out;
}

bool Autopilot::HandleVideo(TouchDriver& touch, int& watched) {
    engine::AdNetwork& network = engine::AdNetwork::Instance();
    if (!network.Overlay().showing) {
        touch.SetVideoCloseTappedAt(-1);
        return false;
    }
    // Watched to the end, then closed, as a person who wants the reward does: not twice in a
    // row, since the overlay takes a moment to go and a second tap would land on what lies under
    // the X; only when it is still there a second later.
    const double now = engine::Time::realtimeAsDouble();
    const double tappedAt = touch.videoCloseTappedAt();
    if (network.Overlay().finished && (tappedAt < 0 || now - tappedAt > kVideoCloseRetrySeconds))
        if (engine::AdVideoOverlayView* view = network.OverlayView(); view && view->closeButton())
            if (touch.tapsInFlight() == 0 && touch.Tap(&view->closeButton()->gameObject())) {
                if (tappedAt < 0) ++watched;
                touch.SetVideoCloseTappedAt(now);
            }
    return true;
}

void Autopilot::Act(double now, float dt) {
    touch_.Tick();
    if (!player_ || !playerObject_.Get()) return;
    if (HandleVideo(touch_, stats_.videosWatched)) return;
    if (player_->isDead() || player_->activeDie || !playerObject_.Get()->activeInHierarchy()) {
        ActDead(now);
        return;
    }
    if (wasDead_) {
        wasDead_ = false;
        hasWalkPosition_ = false;
        // A revived player holds the profile's weapon again.
        chooserDone_ = false;
        emptyHandled_ = false;
        revivalDecided_ = false;
        target_ = nullptr;
        path_.clear();
    }
    ActAlive(now, dt);
}

void Autopilot::ActDead(double now) {
    if (!wasDead_) {
        wasDead_ = true;
        touch_.Up(kMoveFinger);
        touch_.Up(kLookFinger);
        touch_.Up(kFireFinger);
        target_ = nullptr;
    }
    if (now < nextDeathTap_ || touch_.tapsInFlight() > 0) return;
    if (!mission_) {
        // The respawn button works once the tip shows; tapping earlier does nothing.
        engine::GameObject* tip = FindUi("RespawnTip");
        engine::GameObject* button = FindUi("Button_Respawn");
        if (button && button->activeInHierarchy() && (!tip || tip->activeInHierarchy())) {
            if (touch_.Tap(button)) ++stats_.respawns;
            nextDeathTap_ = now + 1.0;
        }
        return;
    }
    engine::GameObject* video = FindUi("Button_WatchVideo");
    if (!video || !video->activeInHierarchy()) return;
    if (!revivalDecided_) {
        revivalDecided_ = true;
        revivalAccept_ = Uniform(0, 1) < skill_.reviveChance;
        (revivalAccept_ ? stats_.revivalsAccepted : stats_.revivalsDeclined)++;
        // A person takes a moment to decide.
        nextDeathTap_ = now + Uniform(0.6f, 1.5f);
        return;
    }
    if (revivalAccept_ && touch_.Tap(video)) nextDeathTap_ = now + 2.0;
}

void Autopilot::ActAlive(double now, float dt) {
    // A settings panel opened by a stray touch is closed again before anything else.
    if (engine::GameObject* settings = FindUi("Setting"); settings && settings->activeInHierarchy())
        if (touch_.tapsInFlight() > 0 || touch_.Tap(GameUtility::FindDeepChild<engine::GameObject>(
                                             &settings->transform(), "Button_Close")))
            return;
    if (now >= nextPerception_) {
        nextPerception_ = now + kPerceptionInterval;
        ChooseTarget(now);
    }
    if (player_->hitPoints < lastHealth_) hurtAt_ = now;
    lastHealth_ = player_->hitPoints;
    Aim(now, dt);
    Walk(now);
    Extras(now);
    if (now >= nextTrace_) {
        nextTrace_ = now + 2;
        const Vector3 p = playerObject_.Get()->transform().GetPosition();
        const std::vector<Enemy> enemies = Enemies(false);
        const Vector3 nearest =
            enemies.empty() ? Vector3(0) : enemies.front().agent->gameObject().transform().GetPosition();
        engine::Log::Debug(
            "autopilot {:.1f}s at ({:.1f}, {:.1f}, {:.1f}) yaw {:.0f} pitch {:.0f} hp {:.0f}: {} path {}, "
            "{} enemies (nearest at {:.1f}, {:.1f}, {:.1f}), target {}, weapon {} {}/{} fire {}",
            now, p.x, p.y, p.z, look_ ? look_->yaw() : 0.f, look_ ? look_->pitch() : 0.f, player_->hitPoints,
            touch_.IsDown(kMoveFinger) ? "walking" : "standing", path_.size(), enemies.size(), nearest.x,
            nearest.y, nearest.z, target_.Get() ? target_.Get()->name : std::string("none"),
            weapons_ && weapons_->Current() ? weapons_->Current()->displayName : std::string("none"),
            weapons_ && weapons_->Current() ? weapons_->Current()->bulletsLeft : -1,
            weapons_ && weapons_->Current() ? weapons_->Current()->ammo : -1, input_ && input_->fireHold);
    }
}

void Autopilot::ChooseTarget(double now) {
    const std::vector<Enemy> enemies = Enemies(true);
    const Vector3 eye = EyePosition();
    const Vector3 forward = look_ ? look_->Forward() : math::kForward;
    engine::GameObject* current = target_.Get();
    const Enemy* best = nullptr;
    bool currentVisible = false;
    for (const Enemy& e : enemies) {
        if (!e.visible) continue;
        if (&e.agent->gameObject() == current) currentVisible = true;
        const float off = math::Angle(forward, e.aimPoint - eye);
        // Out of the view cone only what just hurt us gets noticed.
        if (off > skill_.viewConeDegrees / 2 && now - hurtAt_ > 1.0) continue;
        if (!best) best = &e;
    }
    if (current && currentVisible) {
        lastSeen_ = now;
        return;
    }
    if (current && now - lastSeen_ < kForgetSeconds) return;
    if (!best) {
        target_ = nullptr;
        return;
    }
    target_ = &best->agent->gameObject();
    targetSince_ = now;
    lastSeen_ = now;
    reactAt_ = now + Uniform(skill_.reactionMin, skill_.reactionMax);
    aimHead_ = Uniform(0, 1) < skill_.headAimChance;
    aimError_ = Vector2(Normal(skill_.aimErrorDegrees), Normal(skill_.aimErrorDegrees * 0.6f));
}

bool Autopilot::LostGrip(int finger, bool controlHolds) const {
    // Keys and the captured mouse drive the stick and the pad without a finger on them.
    const bool lost = touch_.style() != InputStyle::Keyboard && touch_.Landed(finger) && !controlHolds;
    if (lost) engine::Log::Debug("autopilot: finger {} lost its control", finger);
    return lost;
}

void Autopilot::Look(float yawDegrees, float pitchDegrees) {
    engine::GameObject* padObject = touch_.Control("rotatePad");
    auto* pad = padObject ? padObject->GetComponent<engine::TouchPad>() : nullptr;
    auto* rt = padObject ? padObject->GetComponent<engine::RectTransform>() : nullptr;
    if (!pad || !rt || !input_ || !look_) return;
    // The look chain: pad motion / sensitivity -> dead zone -> lookOffset x (sensitivity + 0.5)
    // -> degrees per unit of the view (scaled by the zoom).
    float degreesPerUnit = input_->lookOffset * (input_->MouseLookSensitivity + 0.5f) * look_->sensitivity;
    if (degreesPerUnit <= 0) return;
    Vector2 wanted(yawDegrees / degreesPerUnit, -pitchDegrees / degreesPerUnit);
    float length = std::sqrt(wanted.x * wanted.x + wanted.y * wanted.y);
    if (length < 0.02f) return;
    const float cap = skill_.maxLookDeflection;
    if (length > cap) {
        wanted *= cap / length;
        length = cap;
    }
    const float dz = input_->deadzone;
    const Vector2 raw = wanted / length * (dz + length * (1 - dz));
    const float canvasToPixels = rt->rect().width > 0 ? rt->GetScreenRect().width / rt->rect().width : 1.f;
    const Vector2 step(raw.x * pad->sensitivity * canvasToPixels, -raw.y * pad->sensitivity * canvasToPixels);

    const std::optional<engine::UiRect> r = TouchDriver::ScreenRect(padObject);
    if (!r) return;
    const Vector2 position = touch_.Position(kLookFinger);
    const Vector2 next = position + step;
    const float margin = std::max(std::abs(step.x), std::abs(step.y)) + 4;
    const bool inside = next.x > r->x + margin && next.x < r->x + r->width - margin &&
                        next.y > r->y + margin && next.y < r->y + r->height - margin;
    if (!touch_.IsDown(kLookFinger) || !inside || LostGrip(kLookFinger, pad->fingerCount() > 0)) {
        // The thumb runs out of pad: lift it and put it down again in the middle.
        touch_.Up(kLookFinger);
        if (engine::Time::time() < padBlockedUntil_) return;
        if (auto at = TouchDriver::HitPoint(padObject)) {
            touch_.Down(kLookFinger, *at);
        } else {
            // Something covers the pad (a panel): look again a moment later, not every frame.
            padBlockedUntil_ = engine::Time::time() + kPadRetrySeconds;
            if (engine::UiEventSystem* ui = engine::UiEventSystem::Current()) {
                const engine::GameObject* cover =
                    ui->Raycast(Vector2(r->x + r->width / 2, r->y + r->height / 2));
                engine::Log::Debug("autopilot: the look pad is covered by {}",
                                   cover ? cover->name : std::string("nothing"));
            }
        }
        return;
    }
    touch_.Move(kLookFinger, next);
}

void Autopilot::Aim(double now, float dt) {
    (void)dt;
    if (!look_) return;
    engine::GameObject* target = target_.Get();
    auto* agent = target ? target->GetComponent<engine::AIAgent>() : nullptr;
    if (agent && !IsEnemy(*agent)) {
        target_ = nullptr;
        agent = nullptr;
    }
    const Vector3 eye = EyePosition();
    const Vector3 forward = look_->Forward();
    if (!agent || now < reactAt_) {
        FireControl(now, false);
        // Look where we walk, level.
        if (!path_.empty()) {
            const Vector3 to = Flat(path_.front() - eye);
            if (to.x * to.x + to.z * to.z > 0.25f)
                Look(math::DeltaAngle(YawOf(forward), YawOf(to)) * 0.15f, (0 - PitchOf(forward)) * 0.15f);
        }
        return;
    }
    const Vector3 point = AimPoint(*agent, aimHead_).value_or(agent->EyePosition());
    const Vector3 to = point - eye;
    // The error fades as the thumb settles on the target, with a little tremor left.
    const float settle = static_cast<float>(std::exp(-(now - reactAt_) / skill_.aimSettleSeconds));
    const Vector2 error = aimError_ * settle + Vector2(Normal(0.15f), Normal(0.1f));
    const float dyaw = math::DeltaAngle(YawOf(forward), YawOf(to) + error.x);
    const float dpitch = PitchOf(to) + error.y - PitchOf(forward);
    // A thumb closes most of the gap each frame, not all of it.
    Look(dyaw * 0.35f, dpitch * 0.35f);

    const float distance = std::max(0.5f, std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z));
    const float tolerance = std::atan2(0.3f, distance) * math::kRad2Deg + 0.6f;
    const float off = math::Angle(forward, to);
    // A blade only reaches what stands next to us.
    WeaponBehavior* weapon = weapons_ ? weapons_->Current() : nullptr;
    // Bullets are few: a gun is fired once its spread stays about within a body at that range.
    const bool inReach =
        HoldingMelee() ? distance < kMeleeReach : !weapon || distance * weapon->shotSpread < kSpreadAtBody;
    FireControl(now, inReach && off < tolerance && CanSee(eye, point, *target));
}

void Autopilot::FireControl(double now, bool aligned) {
    engine::GameObject* fire = touch_.Control("Fire");
    WeaponBehavior* weapon = weapons_ ? weapons_->Current() : nullptr;
    const bool empty = weapon && !weapon->isGrenadeWeapon && weapon->bulletsLeft <= 0;
    if (!fire || !aligned || empty || now < pauseUntil_) {
        if (touch_.IsDown(kFireFinger)) {
            touch_.Up(kFireFinger);
            if (aligned) pauseUntil_ = now + Uniform(0.08f, 0.2f);
        }
        return;
    }
    if (!touch_.IsDown(kFireFinger)) {
        if (auto at = TouchDriver::HitPoint(fire)) {
            touch_.Down(kFireFinger, *at);
            burstUntil_ = now + Uniform(0.25f, 0.7f);
            ++stats_.shotsBursts;
        }
        return;
    }
    if (now >= burstUntil_) {
        touch_.Up(kFireFinger);
        pauseUntil_ = now + Uniform(0.08f, 0.25f);
    }
}

void Autopilot::Stick(const Vector2& axes) {
    engine::GameObject* stickObject = touch_.Control("moveJoystick");
    if (!stickObject) return;
    if (axes.x == 0 && axes.y == 0) {
        touch_.Up(kMoveFinger);
        return;
    }
    auto* stick = stickObject->GetComponent<engine::TouchJoystick>();
    engine::RectTransform* base =
        stick && stick->base.Get() ? stick->base.Get() : stickObject->GetComponent<engine::RectTransform>();
    const std::optional<engine::UiRect> baseRect =
        TouchDriver::ScreenRect(base ? &base->gameObject() : nullptr);
    if (LostGrip(kMoveFinger, stick && stick->held())) {
        // The stick let go of the thumb (it was switched off under it a moment): lift it and
        // put it down again a moment later, as a person does.
        touch_.Up(kMoveFinger);
        stickBlockedUntil_ = engine::Time::time() + kPadRetrySeconds;
        return;
    }
    if (!touch_.IsDown(kMoveFinger)) {
        if (engine::Time::time() < stickBlockedUntil_) return;
        // Thumb down first; the push follows next frame (a dynamic stick centres on the thumb).
        std::optional<Vector2> at;
        if (baseRect && stick && !stick->dynamicOrigin)
            at = Vector2(baseRect->x + baseRect->width / 2, baseRect->y + baseRect->height / 2);
        else
            at = TouchDriver::HitPoint(stickObject);
        if (at) touch_.Down(kMoveFinger, *at);
        return;
    }
    if (!touch_.Landed(kMoveFinger) || !baseRect) return;
    const float radius = std::max(8.f, baseRect->width / 2);
    const Vector2 origin(baseRect->x + baseRect->width / 2, baseRect->y + baseRect->height / 2);
    touch_.Move(kMoveFinger, origin + Vector2(axes.x, -axes.y) * radius * 1.1f);
}

void Autopilot::Walk(double now) {
    engine::GameObject* body = playerObject_.Get();
    if (!body || !look_) return;
    const Vector3 position = body->transform().GetPosition();
    if (hasWalkPosition_) stats_.travelled += math::Distance(Flat(position), Flat(walkPosition_));
    walkPosition_ = position;
    hasWalkPosition_ = true;
    engine::AISystem* ai = engine::AISystem::Find();
    engine::NavMesh* mesh = ai ? ai->navMesh() : nullptr;

    engine::GameObject* target = target_.Get();
    auto* agent = target ? target->GetComponent<engine::AIAgent>() : nullptr;
    const bool zombies = mission_ && agent && std::string(agent->Kind()) != "soldier";
    float targetDistance = agent ? math::Distance(position, target->transform().GetPosition()) : 1e9f;

    // Getting nowhere for a long while (no ground covered, no shot, no hurt): wander off to
    // somewhere else on the map and look from there.
    if (math::Distance(Flat(position), Flat(progressAnchor_)) > kProgressDistance || target_.Get() ||
        now - hurtAt_ < 1) {
        progressAnchor_ = position;
        lastProgress_ = now;
    }
    if (mesh && now - lastProgress_ > kStallSeconds && (!wander_ || now > wanderUntil_)) {
        wander_ = mesh->RandomPoint();
        wanderUntil_ = now + kWanderSeconds;
        lastProgress_ = now;
        // And in case we are caught where no path leads out: a few blind steps first.
        const float a = Uniform(0, 6.2832f);
        escape_ = Vector3(std::sin(a), 0, std::cos(a));
        escapeUntil_ = now + kEscapeSeconds;
    }
    if (wander_ && (now > wanderUntil_ || math::Distance(Flat(*wander_), Flat(position)) < 1.5f))
        wander_.reset();

    if (now >= nextPath_ && mesh) {
        nextPath_ = now + kPathInterval;
        path_.clear();
        const std::vector<Enemy> enemies = Enemies(false);
        std::optional<Vector3> goal;
        const std::optional<Vector3> supplies = SupplyNearby(position, targetDistance);
        if (wander_ && !target_.Get())
            goal = wander_;
        else if (supplies)
            goal = supplies;
        else if (target)
            goal = target->transform().GetPosition();
        else if (!enemies.empty())
            goal = enemies.front().agent->gameObject().transform().GetPosition();
        if (mainIsland_ < 0) mainIsland_ = mesh->IslandAt(position);
        if (!mesh->IsOnMesh(position, kOnMeshTolerance) || mesh->IslandAt(position) != mainIsland_) {
            // Off the walkable ground (fallen into a basin, onto a ledge of its own): make for
            // the way up to the main ground, else straight for the goal, jumping when stuck.
            const std::vector<Vector3> way = WayUp(*mesh, position);
            if (!way.empty())
                path_ = way;
            else if (goal)
                path_.push_back(*goal);
        } else if (supplies) {
            const engine::NavPath p = mesh->FindPath(position, *goal);
            for (const Vector3& c : p.corners)
                if (math::Distance(Flat(c), Flat(position)) > 0.6f) path_.push_back(c);
        } else if (goal) {
            engine::NavPath p = mesh->FindPath(position, *goal);
            // Nothing leads to it (a guard on a wall-walk): walk about near where the ground
            // comes closest, to find a place it can be seen and shot from.
            const bool reaches =
                !p.corners.empty() && math::Distance(p.corners.back(), *goal) < kReachTolerance;
            if (p.status != engine::NavPathStatus::Invalid && !p.corners.empty() && !reaches) {
                if (now >= nextVantage_ || !vantage_) {
                    vantage_ = mesh->RandomPointAround(p.corners.back(), kVantageRadius);
                    nextVantage_ = now + kVantageSeconds;
                }
                if (vantage_) p = mesh->FindPath(position, *vantage_);
            } else {
                vantage_.reset();
            }
            for (const Vector3& c : p.corners)
                if (math::Distance(Flat(c), Flat(position)) > 0.6f) path_.push_back(c);
            if (p.status == engine::NavPathStatus::Invalid) path_.push_back(*goal);
        }
    }
    while (!path_.empty() && math::Distance(Flat(path_.front()), Flat(position)) < 0.8f)
        path_.erase(path_.begin());

    Vector3 wanted(0, 0, 0);
    if (now < escapeUntil_) {
        // Blind steps out of a corner the paths do not see, whatever the plan says.
        wanted = escape_;
    } else if (agent && now >= reactAt_) {
        // In a fight: strafe from side to side, close in when far, back off from zombies.
        if (now >= nextStrafe_) {
            nextStrafe_ = now + Uniform(0.6f, 1.6f);
            strafe_ = Uniform(0, 1) < 0.25f ? 0.f : (Uniform(0, 1) < 0.5f ? -1.f : 1.f);
        }
        const Vector3 forward = Flat(look_->Forward());
        const Vector3 right(forward.z, 0, -forward.x);
        wanted = right * strafe_ * 0.8f;
        if (zombies && targetDistance < kZombieKeepAway && !HoldingMelee())
            wanted -= forward;
        else if (targetDistance > (HoldingMelee() ? kMeleeReach * 0.6f : kEngageDistance) && !path_.empty())
            wanted +=
                glm::normalize(Flat(path_.front() - position) + Vector3(0, 1e-4f, 0)) * Vector3(1, 0, 1);
    } else if (!path_.empty()) {
        wanted = Flat(path_.front() - position);
    }

    const float len = std::sqrt(wanted.x * wanted.x + wanted.z * wanted.z);
    if (len < 1e-3f) {
        Stick({0, 0});
        stuckSince_ = -1;
        lastPosition_ = position;
        return;
    }
    wanted /= len;
    const float yaw = look_->yaw() * (1 / math::kRad2Deg);
    const Vector3 forward(std::sin(yaw), 0, std::cos(yaw));
    const Vector3 right(std::cos(yaw), 0, -std::sin(yaw));
    Stick({wanted.x * right.x + wanted.z * right.z, wanted.x * forward.x + wanted.z * forward.z});

    // Pushing without getting anywhere: jump, and look for another way.
    const float moved = math::Distance(Flat(position), Flat(lastPosition_));
    if (moved > 0.5f || stuckSince_ < 0) {
        stuckSince_ = now;
        lastPosition_ = position;
    } else if (now - stuckSince_ > 1.5) {
        if (engine::GameObject* jump = touch_.Control("Jump"); jump && touch_.tapsInFlight() == 0)
            if (touch_.Tap(jump, 3)) ++stats_.jumps;
        strafe_ = -strafe_;
        nextPath_ = now;
        stuckSince_ = now;
    }
}

std::vector<Vector3> Autopilot::WayUp(engine::NavMesh& mesh, const Vector3& position) const {
    const std::optional<Vector3> way = mesh.NearestOnLevel(position, kWayUpSearch, kWayUpClimb, mainIsland_);
    if (!way) return {};
    // The mesh of a ramp starts a little above the floor: walk round to its foot first, in front
    // of it downhill, and climb it from there rather than run into its side.
    auto height = [&](float dx, float dz) { return mesh.HeightAt({way->x + dx, way->y + 1, way->z + dz}); };
    const std::optional<float> east = height(1, 0), west = height(-1, 0), north = height(0, 1),
                               south = height(0, -1);
    if (!east || !west || !north || !south) return {*way};
    const Vector3 uphill(*east - *west, 0, *north - *south);
    const float steep = std::sqrt(uphill.x * uphill.x + uphill.z * uphill.z);
    if (steep < 0.05f) return {*way};
    const Vector3 foot = *way - uphill / steep * kWayUpApproach;
    if (math::Distance(Flat(foot), Flat(position)) < 0.8f) return {*way};
    return {Vector3(foot.x, position.y, foot.z), *way};
}

std::optional<Vector3> Autopilot::SupplyNearby(const Vector3& position, float enemyDistance) const {
    WeaponBehavior* weapon = weapons_ ? weapons_->Current() : nullptr;
    const bool shortOfBullets = weapon && !weapon->IsMelee() && !weapon->isGrenadeWeapon &&
                                weapon->bulletsLeft + weapon->ammo < weapon->bulletsPerClip;
    const bool hurt = player_ && player_->hitPoints < skill_.medKitHealth;
    // An enemy close by is dealt with first.
    if ((!shortOfBullets && !hurt) || enemyDistance < kSupplyEnemyDistance) return std::nullopt;
    std::optional<Vector3> best;
    float bestDistance = kSupplySearch;
    auto consider = [&](const engine::Component& pickup) {
        if (!pickup.gameObject().activeInHierarchy()) return;
        const Vector3 at = pickup.transform().GetPosition();
        const float d = math::Distance(at, position);
        if (d < bestDistance) {
            bestDistance = d;
            best = at;
        }
    };
    if (shortOfBullets) {
        for (AmmoPickup* a : engine::GameObject::FindObjectsOfType<AmmoPickup>())
            if (a->weaponNumber != AmmoPickup::kGrenadeSlot) consider(*a);
        for (WeaponPickup* w : engine::GameObject::FindObjectsOfType<WeaponPickup>()) consider(*w);
    }
    if (hurt)
        for (HealthPickup* h : engine::GameObject::FindObjectsOfType<HealthPickup>()) consider(*h);
    return best;
}

bool Autopilot::GunEmpty() const {
    WeaponBehavior* weapon = weapons_ ? weapons_->Current() : nullptr;
    return weapon && !weapon->IsMelee() && !weapon->isGrenadeWeapon && weapon->bulletsLeft <= 0 &&
           weapon->ammo <= 0;
}

bool Autopilot::HoldingMelee() const {
    WeaponBehavior* weapon = weapons_ ? weapons_->Current() : nullptr;
    return weapon && weapon->IsMelee();
}

bool Autopilot::LabelCount(const std::string& button) const {
    engine::GameObject* b = FindUi(button);
    if (!b || !b->activeInHierarchy()) return false;
    auto* label = GameUtility::FindDeepChild<engine::Text>(&b->transform(), "Text_Count");
    if (!label) return true;
    const std::string& text = label->text;
    return !text.empty() && text != "0";
}

bool Autopilot::ChooseWeapon(double now) {
    if (chooserDone_ || now < nextChooser_) return false;
    engine::GameObject* panel = FindUi("WeaponChooseInGame");
    engine::GameObject* grid = FindUi("GridLayOutGroup");
    if (panel && panel->activeInHierarchy() && grid) {
        // The rows list the weapons we may take, cheapest first: the last is the best gun; with
        // every bullet spent the first, the blade, is what is left.
        engine::GameObject* best = nullptr;
        const bool empty = GunEmpty();
        for (engine::Transform* row : grid->transform().Children())
            if (row->gameObject().activeInHierarchy() && row->gameObject().GetComponent<engine::Button>() &&
                (!best || !empty))
                best = &row->gameObject();
        chooserDone_ = true;
        if (best && touch_.Tap(best)) {
            ++stats_.weaponChanges;
            return true;
        }
        // Nothing to take: close it by its background, as a thumb beside the list would.
        if (engine::UiEventSystem* ui = engine::UiEventSystem::Current())
            if (const std::optional<engine::UiRect> r = TouchDriver::ScreenRect(panel))
                for (float f : {0.02f, 0.98f})
                    if (const Vector2 at(r->x + r->width * f, r->y + r->height * f);
                        ui->Raycast(at) == panel) {
                        touch_.TapAt(at);
                        return true;
                    }
        return false;
    }
    if (!HoldingMelee() && !GunEmpty()) {
        chooserDone_ = true;
        return false;
    }
    engine::GameObject* button = FindUi("Button_Weapon");
    if (!button || !button->activeInHierarchy() || !touch_.Tap(button)) {
        chooserDone_ = true;
        return false;
    }
    nextChooser_ = now + 0.3;
    return true;
}

void Autopilot::Extras(double now) {
    if (touch_.tapsInFlight() > 0) return;
    if (GunEmpty() && !emptyHandled_) {
        emptyHandled_ = true;
        chooserDone_ = false;
    }
    if (ChooseWeapon(now)) return;
    WeaponBehavior* weapon = weapons_ ? weapons_->Current() : nullptr;
    const bool fighting = target_.Get() && now >= reactAt_;
    if (weapon && !weapon->isGrenadeWeapon && !weapon->reloading && weapon->ammo > 0 && now >= nextReload_ &&
        (weapon->bulletsLeft <= 0 || (!fighting && weapon->bulletsLeft < weapon->bulletsPerClip / 3))) {
        if (engine::GameObject* reload = touch_.Control("Reload"); reload && touch_.Tap(reload)) {
            ++stats_.reloads;
            nextReload_ = now + 2.5;
            return;
        }
    }
    if (player_->hitPoints < skill_.medKitHealth && now >= nextMedKit_ && LabelCount("Button_MedKit")) {
        if (touch_.Tap(FindUi("Button_MedKit"))) {
            ++stats_.medKits;
            nextMedKit_ = now + 4;
            return;
        }
    }
    if (fighting && now >= nextGrenade_) {
        nextGrenade_ = now + 2;
        engine::GameObject* target = target_.Get();
        const float d = math::Distance(EyePosition(), target->transform().GetPosition());
        if (d > 8 && d < 28 && Uniform(0, 1) < skill_.grenadeChance && LabelCount("Button_Grenade"))
            if (touch_.Tap(FindUi("Button_Grenade"))) {
                ++stats_.grenades;
                nextGrenade_ = now + skill_.grenadeCooldown;
            }
    }
}
