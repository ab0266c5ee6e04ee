#pragma once

#include <string>
#include <vector>

#include "engine/ai/AIAgent.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SoldierGun;
class TargetRecord;

// A bot soldier: patrols the map, sees enemies in its view cone with a clear line of sight,
// fights the nearest one it sees, takes cover, reloads, searches where it last saw its target,
// flees once when badly hurt, dodges and staggers when hit, throws grenades at enemies that
// hide, and dies.
//
// Parts on the same object: a NavMeshAgent moves it (without one it fights where it stands;
// the AI turns the object itself, so the agent's updateRotation is switched off), a SoldierGun
// fires (without one it never shoots), and its own TargetRecord gives its team (without one it
// is nobody's friend). Enemies are the registered targets of other teams.
//
// Behaviour is an explicit state machine; every change of state is recorded with its reason
// (History, and the AISystem's log sink):
//   Patrol     walks to random points, or toward where enemies are (huntChance)
//   Engage     faces its target, fires in bursts once its reaction time has passed and the
//              gun has a clear line of fire (else it moves), strafes or closes to preferredRange
//   TakeCover  runs to a cover spot hidden from the threat, reloads there, fires from it when
//              the threat shows, and leaves after a while (later while shields are down)
//   Reload     a reload pause out in the open
//   Search     goes to where the target was last seen and looks around; may throw a grenade
//   Flee       once per life, below fleeHealth, runs to cover away from the threat
//   Dodge      a quick sidestep when hit (TryDodge)
//   Stagger    a short stun when hit hard (Stagger)
//   Dead       stopped for good; the body topples (BodyFall)
//
// Perception runs every perceptionInterval seconds per bot (the first tick of each bot at a
// random offset, so bots look in different frames), at most maxRaysPerLook rays a tick and
// within the AISystem's frame budget. The current target is checked first; another enemy
// replaces it only when it is visible and clearly nearer. Without a target in sight the others
// are checked nearest first, each tick going on where the last one stopped.
//
// Tuning (why the defaults are what they are): a bot that sees you waits a reaction time of
// about 0.3-0.6 s (shorter with skill) before its first shot, so a player who peeks and fires
// first usually wins the exchange. Its aim error starts at aimSettleStartFactor times its
// settled error and settles over aimSettleTime, fires in bursts of 3-6 with pauses, and grows
// with the target's sideways speed and its own movement: a moving player is hard to hit, but
// one who stands still in the open is hit more and more often and dies in a few seconds under
// two bots. Error in degrees is a normal distribution with the standard deviation
// Lerp(aimErrorAtSkill0, aimErrorAtSkill1, skill) once settled across the line of fire
// (verticalErrorFactor of it up and down). Beyond fireRange it closes in instead of spraying.
class SoldierAI : public AIAgent {
public:
    enum class State { Patrol, Engage, TakeCover, Reload, Search, Flee, Dodge, Stagger, Dead };
    static const char* StateName(State s);

    // 0 (novice) .. 1 (veteran): reaction time and aim.
    float skill = 0.5f;
    float reactionTimeMin = 0.3f;
    float reactionTimeMax = 0.6f;
    // Standard deviation of the settled aim error, degrees, at skill 0 and 1.
    float aimErrorAtSkill0 = 3.5f;
    float aimErrorAtSkill1 = 0.5f;
    float aimSettleTime = 1.5f;
    float aimSettleStartFactor = 2.5f;
    // Extra error, degrees per m/s of the target's speed across the line of fire.
    float movingTargetError = 0.4f;
    // Error factor while the bot itself moves.
    float movingShooterFactor = 1.25f;
    // Fires only when facing the aim point within this many degrees.
    float fireAngle = 10.f;
    // Vertical error is this fraction of the horizontal (bots sway more than they bob).
    float verticalErrorFactor = 0.7f;
    // Beyond this distance a target in sight is closed in on, not fired at (spraying at long
    // range wastes the clip).
    float fireRange = 32.f;
    // Seconds a target may stay in sight without a clear shot before it is left alone (for as
    // long again) in favour of others.
    float noShotTime = 5.f;

    // Senses: a cone of fieldOfView degrees out to sightRange, all around within
    // nearSenseRadius.
    float fieldOfView = 130.f;
    float sightRange = 45.f;
    float nearSenseRadius = 3.f;
    float perceptionInterval = 0.2f;
    int maxRaysPerLook = 3;
    // Seconds without seeing the target before it is searched for.
    float loseSightTime = 1.2f;

    // Metres per second of each gait, and turning speed in degrees per second.
    float patrolSpeed = 2.5f;
    float combatSpeed = 3.5f;
    float runSpeed = 5.f;
    float turnSpeed = 360.f;
    float patrolRadius = 30.f;
    // Chance that a patrol leg heads toward a random enemy (within huntSpread metres of it).
    float huntChance = 0.5f;
    float huntSpread = 8.f;
    // Chance that a hunt longer than 2 x flankMinDistance goes round: first to a point beside
    // the straight way, flankWidth times its length off to one side, so hunters do not all
    // walk into the same fight in the middle of the map.
    float flankChance = 0.5f;
    float flankWidth = 0.35f;
    float flankMinDistance = 10.f;
    float preferredRange = 18.f;
    float strafeRadius = 3.f;
    float strafeIntervalMin = 1.f;
    float strafeIntervalMax = 2.2f;
    float searchTime = 7.f;

    float coverSearchRadius = 14.f;
    float coverHoldMin = 1.f;
    float coverHoldMax = 2.5f;
    // Chance of running for cover when hit with shields down, and how soon it is tried again.
    float coverChance = 0.6f;
    float coverRetryTime = 4.f;
    int maxCoverChecks = 4;

    // Health fraction (SetHealthFraction) below which it flees, once per life.
    float fleeHealth = 0.25f;
    float fleeTime = 5.f;

    float dodgeChance = 0.35f;
    float dodgeDistance = 2.5f;
    float dodgeTime = 0.6f;
    float dodgeCooldown = 2.5f;
    float staggerTime = 0.6f;

    int grenades = 1;
    float grenadeMinRange = 6.f;
    float grenadeMaxRange = 22.f;
    float grenadeCooldown = 10.f;
    float grenadeChance = 0.4f;
    std::string grenadeProjectile;

    void Configure(ConfigReader& reader) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    const char* Kind() const override { return "soldier"; }
    int Faction() const override;
    int CombatantId() const override;
    bool isDead() const override { return state_ == State::Dead; }
    void HearNoise(const Vector3& at, TargetRecord* source) override;

    // Hit by `attacker` (null or unknown: only the hit is noted). Turns toward and engages an
    // enemy attacker unless already fighting a target it sees. Friends are ignored.
    void OnDamage(TargetRecord* attacker, float amount = 0);
    // The same with the attacker's combatant id (looked up among the registered targets).
    void OnDamage(int attackerId, float amount = 0);
    // The game's health of this bot, 0..1 (for fleeing).
    void SetHealthFraction(float fraction) { health_ = fraction; }
    // The shields became full again, or stopped being full.
    void OnShieldsChanged(bool full) { shieldsFull_ = full; }
    bool shieldsFull() const { return shieldsFull_; }
    // Reached a cover spot and holding it.
    bool isInCover() const { return state_ == State::TakeCover && inCover_; }
    // Sidesteps when a dodge is due (chance, cooldown, room to the side); true when it does.
    bool TryDodge();
    void Stagger();
    void Kill() override;
    // Dies, the body falling toward `direction`.
    void Kill(const Vector3& fallDirection);

    State state() const { return state_; }
    TargetRecord* target() const { return target_.Get(); }
    bool targetVisible() const { return visible_; }
    SoldierGun* gun() const { return gun_; }
    // Seconds since it was last hit (a large number when never).
    float timeSinceHit() const;
    // The aim error (degrees) of its latest shot.
    float lastAimError() const { return lastAimError_; }
    // What its aim error would be now against `target`, degrees.
    float AimErrorAgainst(const TargetRecord& target) const;

private:
    struct Candidate {
        TargetRecord* target;
        // Metres, shortened by the target's priority.
        float distance;
    };

    void ChangeState(State to, std::string reason);
    void Enter(State s);
    void Exit(State s, State next);
    void RunPatrol();
    void RunEngage();
    void RunTakeCover();
    void RunReload();
    void RunSearch();
    void RunFlee();
    void RunTimed();

    void Look();
    Sight See(TargetRecord& t, bool& head);
    void Acquire(TargetRecord& t, bool head);
    void DropGoneTarget();
    int TeamOf(const TargetRecord& t) const;
    bool IsEnemy(const TargetRecord& t) const;
    std::string NameOf(const TargetRecord* t) const;
    float ReactionTime() const;

    void MaybeFire();
    // Whether a shot from `muzzle` reaches `t` (its chest, else its head: `point` says which).
    bool LineOfFire(const Vector3& muzzle, const TargetRecord& t, Vector3& point);
    Sight ClearShot(const Vector3& from, const Vector3& to);
    Vector3 AimDirection(const Vector3& from, const Vector3& point, const TargetRecord& t);
    bool MaybeThrowGrenade();
    bool ThrowGrenade(const Vector3& point);

    bool TryTakeCover(std::string reason, bool fleeing);
    bool CoverValid() const;
    void ReleaseCover();
    Vector3 ThreatPosition() const;

    void PickPatrolDestination();
    void EngageMovement();
    bool MoveTo(const Vector3& point, float speed);
    // Still worth walking up to: registered, active and farther than a few metres.
    bool HuntOn(const TargetRecord& t) const;
    // Patrol goes on after the hunted enemy, if there is one; false when there is none.
    bool ResumeHunt();
    bool Arrived(float slack = 0.6f) const;
    bool Stuck() const;
    void TrackProgress();
    void Face(float dt);
    bool UnderFire() const;

    State state_ = State::Patrol;
    State resume_ = State::Patrol;
    double stateSince_ = 0;
    double until_ = 0;

    TargetRecord* self_ = nullptr;
    SoldierGun* gun_ = nullptr;

    Ref<TargetRecord> target_;
    bool visible_ = false;
    bool aimHead_ = false;
    double lastSeen_ = -1e9;
    double lastContact_ = -1e9;
    Vector3 lastKnown_{0, 0, 0};
    bool hasLastKnown_ = false;
    double acquired_ = 0;
    float reaction_ = 0.45f;

    Ref<TargetRecord> attacker_;
    double lastHit_ = -1e9;
    Vector3 hitFrom_{0, 0, 0};
    bool hasHitFrom_ = false;

    int coverIndex_ = -1;
    unsigned coverGeneration_ = 0;
    bool inCover_ = false;
    double inCoverSince_ = 0;
    Vector3 fleeTo_{0, 0, 0};
    Vector3 huntGoal_{0, 0, 0};
    bool hasHuntGoal_ = false;
    // The enemy the current patrol leg hunts; the hunter walks up to it when the leg ends
    // without sight of it (a camper behind a wall is found, not walked past).
    Ref<TargetRecord> hunted_;
    Vector3 moveTarget_{0, 0, 0};
    float moveSpeed_ = 0;
    bool hasMoveTarget_ = false;

    float health_ = 1.f;
    bool shieldsFull_ = true;
    bool fled_ = false;
    double nextMove_ = 0;
    double nextDodge_ = 0;
    double nextCoverTry_ = 0;
    double nextGrenade_ = 0;
    int grenadesLeft_ = 0;
    bool grenadeConsidered_ = false;
    bool searchArrived_ = false;
    Vector3 progressAt_{0, 0, 0};
    double progressTime_ = 0;
    float lastAimError_ = 0;
    const TargetRecord* fireCheckTarget_ = nullptr;
    double fireCheckUntil_ = 0;
    bool fireCheckClear_ = false;
    bool fireCheckHead_ = false;
    double noShotSince_ = 0;
    Ref<TargetRecord> ignored_;
    double ignoredUntil_ = 0;

    std::vector<Candidate> candidates_;
    std::vector<Candidate> others_;
    int lookCursor_ = 0;
    std::vector<int> coverNear_;
};

}  // namespace engine
