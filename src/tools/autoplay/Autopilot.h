#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class NavMesh;
class AIAgent;
class FirstPersonLook;
class GameObject;
}  // namespace engine
class FPSPlayer;
class InputControl;
class PlayerWeapons;
class TouchDriver;

// How well the autopilot plays: a fair human on a phone, not an aimbot.
struct AutopilotSkill {
    // Seconds from an enemy coming into sight to the first reaction.
    float reactionMin = 0.25f;
    float reactionMax = 0.5f;
    // Spread (degrees) of the aim error when a target is taken up; it shrinks with time on target.
    float aimErrorDegrees = 5.f;
    float aimSettleSeconds = 0.7f;
    // Largest turn a thumb gives in one frame, as a share of the pad's full deflection.
    float maxLookDeflection = 0.9f;
    // Field of view in which enemies are noticed (degrees, whole cone).
    float viewConeDegrees = 120.f;
    float headAimChance = 0.3f;
    float sightRange = 70.f;
    // Chance to accept the mission revival video when it is offered.
    float reviveChance = 0.8f;
    float grenadeChance = 0.35f;
    float grenadeCooldown = 12.f;
    // Below this health a med kit is used when one is left.
    float medKitHealth = 45.f;
};

// Plays the player of a running match through the on-screen controls only (TouchDriver): the
// joystick "moveJoystick" to walk, drags on "rotatePad" to look, "Fire" held in bursts,
// "Reload", "Jump" when stuck, the grenade and med-kit buttons, the deathmatch respawn button
// and the mission revival video (watched to its end, then closed).
//
// It reads the game as a player reads the screen: where enemies are and whether they can be
// seen (a line of sight from the camera), its own health and ammunition, what the HUD shows.
// Decisions are drawn from its own generator (seeded), so it never shifts the game's random
// numbers. Act runs once after every frame and queues the touches of the next.
class Autopilot {
public:
    static constexpr int kMoveFinger = 1;
    static constexpr int kLookFinger = 2;
    static constexpr int kFireFinger = 3;

    struct Stats {
        int shotsBursts = 0;
        int reloads = 0;
        int grenades = 0;
        int medKits = 0;
        int respawns = 0;
        int revivalsAccepted = 0;
        int revivalsDeclined = 0;
        int videosWatched = 0;
        int jumps = 0;
        int weaponChanges = 0;
        // Metres the player walked (on the ground plane).
        float travelled = 0;
    };

    Autopilot(TouchDriver& touch, std::uint32_t seed, AutopilotSkill skill = {});

    // `uiRoots`: the match's on-screen parts (the HUD and controls are found under them).
    void Begin(FPSPlayer& player, std::vector<engine::GameObject*> uiRoots, bool mission);
    // One decision step after a frame of `dt` game seconds.
    void Act(double now, float dt);
    // Lets go of every control (the match is over).
    void Stop();

    const Stats& stats() const { return stats_; }
    // Shared with the results pilot, which watches videos the same way.
    static bool HandleVideo(TouchDriver& touch, int& watched);

private:
    struct Enemy {
        engine::AIAgent* agent = nullptr;
        engine::Vector3 aimPoint{0, 0, 0};
        float distance = 0;
        bool visible = false;
    };

    engine::GameObject* FindUi(const std::string& name) const;
    std::vector<Enemy> Enemies(bool withSight);
    bool IsEnemy(const engine::AIAgent& agent) const;
    std::optional<engine::Vector3> AimPoint(const engine::AIAgent& agent, bool head) const;
    bool CanSee(const engine::Vector3& from, const engine::Vector3& to,
                const engine::GameObject& target) const;
    engine::Vector3 EyePosition() const;

    void ActDead(double now);
    void ActAlive(double now, float dt);
    void ChooseTarget(double now);
    void Aim(double now, float dt);
    void Look(float yawDegrees, float pitchDegrees);
    void Walk(double now);
    void Stick(const engine::Vector2& axes);
    // Whether the finger is down and its press arrived, but the control it was put on does not
    // hold it (switched off under it, or covered when it landed).
    bool LostGrip(int finger, bool controlHolds) const;
    void FireControl(double now, bool aligned);
    void Extras(double now);
    bool LabelCount(const std::string& button) const;
    bool HoldingMelee() const;
    // Off the mesh: the points to walk to, in order, to climb back onto it (empty: none near).
    std::vector<engine::Vector3> WayUp(engine::NavMesh& mesh, const engine::Vector3& position) const;
    // Where to fetch bullets or health when short of them and no enemy is near; empty when
    // there is no need or nothing lies within reach.
    std::optional<engine::Vector3> SupplyNearby(const engine::Vector3& position, float enemyDistance) const;
    // The gun in hand has no bullet left at all.
    bool GunEmpty() const;
    // With a blade in hand: opens the weapon chooser and takes the best weapon it offers.
    bool ChooseWeapon(double now);

    float Uniform(float a, float b);
    float Normal(float spread);

    TouchDriver& touch_;
    AutopilotSkill skill_;
    std::mt19937 rng_;
    engine::Ref<engine::GameObject> playerObject_;
    FPSPlayer* player_ = nullptr;
    engine::FirstPersonLook* look_ = nullptr;
    InputControl* input_ = nullptr;
    PlayerWeapons* weapons_ = nullptr;
    std::vector<engine::Ref<engine::GameObject>> uiRoots_;
    bool mission_ = false;

    // The target and how the aim on it develops.
    engine::Ref<engine::GameObject> target_;
    bool aimHead_ = false;
    double targetSince_ = 0;
    double reactAt_ = 0;
    double lastSeen_ = -1e9;
    engine::Vector2 aimError_{0, 0};
    double nextPerception_ = 0;

    // Walking: a path to a goal, refreshed now and then.
    std::vector<engine::Vector3> path_;
    double nextPath_ = 0;
    // The island of the navigation mesh the player started on (-1 until known).
    int mainIsland_ = -1;
    // Where the autopilot last got somewhere, and where it wanders when stuck there.
    engine::Vector3 progressAnchor_{0, 0, 0};
    double lastProgress_ = 0;
    std::optional<engine::Vector3> wander_;
    double wanderUntil_ = 0;
    engine::Vector3 escape_{0, 0, 1};
    double escapeUntil_ = 0;
    // Game time until which the look pad counts as covered.
    double padBlockedUntil_ = -1;
    double stickBlockedUntil_ = -1;
    // A place to look from at an enemy no path reaches, and when to pick another.
    std::optional<engine::Vector3> vantage_;
    double nextVantage_ = 0;
    engine::Vector3 lastPosition_{0, 0, 0};
    double stuckSince_ = -1;
    float strafe_ = 0;
    double nextStrafe_ = 0;

    // Firing in bursts.
    double burstUntil_ = 0;
    double pauseUntil_ = 0;
    double nextReload_ = 0;
    double nextGrenade_ = 0;
    double nextMedKit_ = 0;
    double nextDeathTap_ = 0;
    bool wasDead_ = false;
    bool revivalDecided_ = false;
    bool revivalAccept_ = false;
    double lastDamageCheck_ = 0;
    float lastHealth_ = 100;
    double hurtAt_ = -1e9;
    double nextTrace_ = 0;
    bool chooserDone_ = false;
    bool emptyHandled_ = false;
    double nextChooser_ = 0;
    engine::Vector3 walkPosition_{0, 0, 0};
    bool hasWalkPosition_ = false;

    Stats stats_;
};
