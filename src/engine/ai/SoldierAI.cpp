/*
 * Drives a soldier by a state machine. Each frame Update follows progress, drops a target that is
 * gone, looks around when a look is due, runs the current state's method and then turns the body.
 * Looking, noises and hits write target_, visible_ and lastKnown_, and the firing, cover and
 * movement code decides from those. State changes go through ChangeState, which runs Exit for the
 * old state and Enter for the new one, so whatever Enter reads must be set before the call. Sight
 * and shot checks can come back Deferred, which means not answered yet and must not be taken for
 * blocked.
 */
#include "engine/ai/SoldierAI.h"

#include <algorithm>
#include <cmath>

#include "engine/ai/AISystem.h"
#include "engine/ai/BodyFall.h"
#include "engine/ai/CoverMap.h"
#include "engine/ai/NavMesh.h"
#include "engine/ai/NavMeshAgent.h"
#include "engine/ai/SoldierGun.h"
#include "engine/ai/TargetRecord.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace engine {

REGISTER_COMPONENT(SoldierAI);

namespace {
// A hit within this many seconds counts as being under fire.
constexpr double kUnderFireTime = 1.5;
// Seconds without progress along a path before another destination is chosen.
constexpr double kStuckTime = 3.0;
// Chest height of a cover check and of a hiding agent.
constexpr float kCoverChest = 1.2f;
// How far a shot's line must keep from geometry to count as clear, metres.
constexpr float kShotClearance = 0.15f;
// Seconds a line-of-fire check holds.
constexpr double kFireCheckInterval = 0.3;
// A hunt that ends farther than this from its quarry walks on up to it.
constexpr float kHuntReach = 3.f;
// The launch angle of bot grenades above the horizontal.
constexpr float kThrowAngle = 40.f;

// Timers in this code are absolute times in double seconds from this clock; a float would lose its
// fine steps as the count grows.
double Now() {
    return Time::timeAsDouble();
}

// Standard normal deviate from the engine's generator (Box-Muller).
float Gaussian() {
    // Zero would send the logarithm to minus infinity. The floor of 1e-7 also bounds the result:
    // sqrt(-2 ln 1e-7) is about 5.7, so no shot strays more than that many deviations.
    float u1 = std::max(Random::value(), 1e-7f);
    float u2 = Random::value();
    return std::sqrt(-2.f * std::log(u1)) * std::cos(2.f * 3.14159265f * u2);
}

// Distance over the ground only, so a difference in height, as on stairs, does not keep a soldier
// from counting as near a spot.
float Flat(const Vector3& a, const Vector3& b) {
    Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.z * d.z);
}
}  // namespace

const char* SoldierAI::StateName(State s) {
    switch (s) {
        case State::Patrol:
            return "Patrol";
        case State::Engage:
            return "Engage";
        case State::TakeCover:
            return "TakeCover";
        case State::Reload:
            return "Reload";
        case State::Search:
            return "Search";
        case State::Flee:
            return "Flee";
        case State::Dodge:
            return "Dodge";
        case State::Stagger:
            return "Stagger";
        case State::Dead:
            return "Dead";
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new state is left out.
    return "?";
}

// The range checks come after the reads because pairs such as reactionTimeMin and reactionTimeMax
// can only be compared once both have their values.
void SoldierAI::Configure(ConfigReader& reader) {
    reader.Field("historySize", historySize);
    reader.Field("eyeHeight", eyeHeight);
    LayerMask::ReadMask(reader, "sightMask", sightMask);
    reader.Field("skill", skill);
    reader.Field("reactionTimeMin", reactionTimeMin);
    reader.Field("reactionTimeMax", reactionTimeMax);
    reader.Field("aimErrorAtSkill0", aimErrorAtSkill0);
    reader.Field("aimErrorAtSkill1", aimErrorAtSkill1);
    reader.Field("aimSettleTime", aimSettleTime);
    reader.Field("aimSettleStartFactor", aimSettleStartFactor);
    reader.Field("movingTargetError", movingTargetError);
    reader.Field("movingShooterFactor", movingShooterFactor);
    reader.Field("fireAngle", fireAngle);
    reader.Field("verticalErrorFactor", verticalErrorFactor);
    reader.Field("fireRange", fireRange);
    reader.Field("noShotTime", noShotTime);
    reader.Field("fieldOfView", fieldOfView);
    reader.Field("sightRange", sightRange);
    reader.Field("nearSenseRadius", nearSenseRadius);
    reader.Field("perceptionInterval", perceptionInterval);
    reader.Field("maxRaysPerLook", maxRaysPerLook);
    reader.Field("loseSightTime", loseSightTime);
    reader.Field("patrolSpeed", patrolSpeed);
    reader.Field("combatSpeed", combatSpeed);
    reader.Field("runSpeed", runSpeed);
    reader.Field("turnSpeed", turnSpeed);
    reader.Field("patrolRadius", patrolRadius);
    reader.Field("huntChance", huntChance);
    reader.Field("huntSpread", huntSpread);
    reader.Field("flankChance", flankChance);
    reader.Field("flankWidth", flankWidth);
    reader.Field("flankMinDistance", flankMinDistance);
    reader.Field("preferredRange", preferredRange);
    reader.Field("strafeRadius", strafeRadius);
    reader.Field("strafeIntervalMin", strafeIntervalMin);
    reader.Field("strafeIntervalMax", strafeIntervalMax);
    reader.Field("searchTime", searchTime);
    reader.Field("coverSearchRadius", coverSearchRadius);
    reader.Field("coverHoldMin", coverHoldMin);
    reader.Field("coverHoldMax", coverHoldMax);
    reader.Field("coverChance", coverChance);
    reader.Field("coverRetryTime", coverRetryTime);
    reader.Field("maxCoverChecks", maxCoverChecks);
    reader.Field("fleeHealth", fleeHealth);
    reader.Field("fleeTime", fleeTime);
    reader.Field("dodgeChance", dodgeChance);
    reader.Field("dodgeDistance", dodgeDistance);
    reader.Field("dodgeTime", dodgeTime);
    reader.Field("dodgeCooldown", dodgeCooldown);
    reader.Field("staggerTime", staggerTime);
    reader.Field("grenades", grenades);
    reader.Field("grenadeMinRange", grenadeMinRange);
    reader.Field("grenadeMaxRange", grenadeMaxRange);
    reader.Field("grenadeCooldown", grenadeCooldown);
    reader.Field("grenadeChance", grenadeChance);
    reader.Field("grenadeProjectile", grenadeProjectile);
    if (skill < 0 || skill > 1) reader.Fail("skill", "must be 0..1");
    if (reactionTimeMin < 0 || reactionTimeMax < reactionTimeMin)
        reader.Fail("reactionTimeMin", "needs 0 <= reactionTimeMin <= reactionTimeMax");
    if (aimErrorAtSkill0 < 0 || aimErrorAtSkill1 < 0)
        reader.Fail("aimErrorAtSkill0", "errors must not be negative");
    // Written as a negated test so that NaN, for which both comparisons are false, is refused too.
    // The tests below of the form !(x > 0) work the same way.
    if (!(fieldOfView > 0 && fieldOfView <= 360)) reader.Fail("fieldOfView", "must be 0..360 degrees");
    if (!(sightRange > 0)) reader.Fail("sightRange", "must be positive");
    if (!(perceptionInterval > 0)) reader.Fail("perceptionInterval", "must be positive");
    if (maxRaysPerLook < 1) reader.Fail("maxRaysPerLook", "must be at least 1");
    if (patrolSpeed < 0 || combatSpeed < 0 || runSpeed < 0)
        reader.Fail("patrolSpeed", "speeds must not be negative");
    if (!(turnSpeed > 0)) reader.Fail("turnSpeed", "must be positive");
    if (strafeIntervalMin < 0 || strafeIntervalMax < strafeIntervalMin)
        reader.Fail("strafeIntervalMin", "needs 0 <= strafeIntervalMin <= strafeIntervalMax");
    if (coverHoldMin < 0 || coverHoldMax < coverHoldMin)
        reader.Fail("coverHoldMin", "needs 0 <= coverHoldMin <= coverHoldMax");
    if (grenades < 0) reader.Fail("grenades", "must not be negative");
    if (flankChance < 0 || flankChance > 1) reader.Fail("flankChance", "must be 0..1");
    if (flankWidth < 0 || flankMinDistance < 0) reader.Fail("flankWidth", "flank sizes must not be negative");
}

void SoldierAI::Awake() {
    AIAgent::Awake();
    self_ = gameObject().GetComponent<TargetRecord>();
    gun_ = gameObject().GetComponentInChildren<SoldierGun>(true);
    // The configured number stays untouched in grenades; only this copy is counted down by throws.
    grenadesLeft_ = grenades;
}

// Looks again for the components Awake did not find, which covers those added between the two
// calls.
void SoldierAI::Start() {
    if (!nav_) nav_ = gameObject().GetComponent<NavMeshAgent>();
    if (!self_) self_ = gameObject().GetComponent<TargetRecord>();
    if (!gun_) gun_ = gameObject().GetComponentInChildren<SoldierGun>(true);
    // Face turns the body, often away from the direction of travel while fighting, so the nav
    // agent must not turn it as well.
    if (nav_) nav_->updateRotation = false;
    progressAt_ = transform().GetPosition();
    progressTime_ = Now();
    stateSince_ = Now();
    // Calls Enter directly because ChangeState ignores a change to the current state, and the
    // starting state would then never get its entry action, such as a first patrol destination.
    Enter(state_);
}

int SoldierAI::Faction() const {
    return self_ ? self_->teamId : -1;
}

// The gun's shooterId wins when it is set (0 or more); the target record's id is the fallback, and
// -1 means neither is there.
int SoldierAI::CombatantId() const {
    if (gun_ && gun_->shooterId >= 0) return gun_->shooterId;
    return self_ ? self_->combatantId : -1;
}

int SoldierAI::TeamOf(const TargetRecord& t) const {
    return t.teamId;
}

bool SoldierAI::IsEnemy(const TargetRecord& t) const {
    // The second test covers a soldier whose self_ is null or another record on the same object,
    // so that it never picks itself.
    if (&t == self_ || &t.gameObject() == &gameObject()) return false;
    // Without a record of its own the soldier has no team, and everyone else counts as an enemy.
    return !self_ || TeamOf(t) != self_->teamId;
}

std::string SoldierAI::NameOf(const TargetRecord* t) const {
    return t ? t->gameObject().name : std::string("?");
}

// Skill 1 gives reactionTimeMin and skill 0 gives reactionTimeMax, varied by 15 percent either
// way. With 0.2 and 0.6 seconds and skill 0.5 the base is 0.4 and the result 0.34 to 0.46. The
// clamp keeps the variation from leaving the configured range at either end.
float SoldierAI::ReactionTime() const {
    float base = math::Lerp(reactionTimeMax, reactionTimeMin, math::Clamp01(skill));
    return math::Clamp(base * Random::Range(0.85f, 1.15f), reactionTimeMin, reactionTimeMax);
}

float SoldierAI::timeSinceHit() const {
    return static_cast<float>(Now() - lastHit_);
}

bool SoldierAI::UnderFire() const {
    return Now() - lastHit_ < kUnderFireTime;
}

// ---- state machine ----

void SoldierAI::ChangeState(State to, std::string reason) {
    // A repeated request does nothing: stateSince_ keeps running and neither Exit nor Enter is
    // called. Code that wants a fresh move within the same state has to call MoveTo itself.
    if (to == state_) return;
    State from = state_;
    RecordStateChange(StateName(from), StateName(to), std::move(reason));
    // Exit runs while state_ is still the old state, and Enter runs once state_ and stateSince_
    // describe the new one.
    Exit(from, to);
    state_ = to;
    stateSince_ = Now();
    Enter(to);
}

void SoldierAI::Exit(State s, State next) {
    // A dodge or a stagger can lead back to TakeCover through resume_, so the claim on the spot
    // survives these short states instead of being lost to another soldier.
    bool keepsCover = next == State::Reload || next == State::Dodge || next == State::Stagger;
    if ((s == State::TakeCover || s == State::Flee) && !keepsCover) ReleaseCover();
    if (s == State::TakeCover && !keepsCover) inCover_ = false;
    // Takes back the stop that Stagger put on the nav agent; without this it would stand still
    // until the next MoveTo.
    if (s == State::Stagger && nav_) nav_->isStopped = false;
}

void SoldierAI::Enter(State s) {
    double now = Now();
    switch (s) {
        case State::Patrol:
            // A hunt broken off by a fight is taken up again before a new destination is drawn.
            if (!ResumeHunt()) PickPatrolDestination();
            break;
        case State::Engage:
            // Makes the first EngageMovement act at once instead of waiting out a strafe interval
            // left from an earlier fight.
            nextMove_ = now;
            break;
        case State::TakeCover:
            inCover_ = false;
            // When the spot has become invalid no move is started, and RunTakeCover leaves the
            // state on its next run.
            if (CoverValid()) MoveTo(ai_->cover().spot(coverIndex_).position, runSpeed);
            break;
        case State::Reload:
            if (gun_) gun_->StartReload();
            break;
        case State::Search:
            searchArrived_ = false;
            // Each search gets one new chance to throw; see MaybeThrowGrenade.
            grenadeConsidered_ = false;
            if (hasLastKnown_) MoveTo(lastKnown_, combatSpeed);
            break;
        case State::Flee:
            MoveTo(fleeTo_, runSpeed);
            break;
        // Nothing to start here: TryDodge and Stagger give their own movement orders right after
        // ChangeState returns.
        case State::Dodge:
        case State::Stagger:
            break;
        case State::Dead:
            break;
    }
}

void SoldierAI::Update() {
    if (state_ == State::Dead) return;
    float dt = Time::deltaTime();
    // With game time stopped nothing is run, so no look, shot or random draw happens during a
    // pause.
    if (dt <= 0) return;
    TrackStats();
    // Progress is noted before the state methods because they ask Stuck, which compares the clock
    // with progressTime_.
    TrackProgress();
    // Must come before the look and the state methods, so that they do not work on a target that
    // has been unregistered, disabled or destroyed.
    DropGoneTarget();
    if (PerceptionDue(perceptionInterval)) Look();
    switch (state_) {
        case State::Patrol:
            RunPatrol();
            break;
        case State::Engage:
            RunEngage();
            break;
        case State::TakeCover:
            RunTakeCover();
            break;
        case State::Reload:
            RunReload();
            break;
        case State::Search:
            RunSearch();
            break;
        case State::Flee:
            RunFlee();
            break;
        case State::Dodge:
        case State::Stagger:
            RunTimed();
            break;
        case State::Dead:
            return;
    }
    if (state_ != State::Dead) Face(dt);
}

void SoldierAI::RunPatrol() {
    if (visible_ && target_) {
        ChangeState(State::Engage, "spotted " + NameOf(target_.Get()));
        return;
    }
    // Tops up below half a clip. With a clipSize of 30, 14 bullets left start a reload (28 < 30)
    // and 15 do not.
    if (gun_ && !gun_->reloading() && gun_->bulletsLeft() * 2 < gun_->clipSize) {
        // Tells RunReload to keep strolling while the gun is being loaded.
        resume_ = State::Patrol;
        ChangeState(State::Reload, "topping up the clip");
        return;
    }
    if (nav_ && (!nav_->hasPath() || Arrived() || Stuck())) {
        TargetRecord* hunted = hunted_.Get();
        // The soldier has reached the side point of a flanking route, or given up on it, and now
        // heads for the real goal. The flag is cleared first so that the next arrival falls
        // through to the quarry itself.
        if (hasHuntGoal_) {
            hasHuntGoal_ = false;
            MoveTo(huntGoal_, patrolSpeed);
        } else if (hunted && HuntOn(*hunted) && !Stuck()) {
            // The goal of a hunt is only near the quarry, so it walks on to where the quarry is
            // now. A stuck soldier skips this and draws another destination, since the same walk
            // would probably fail again.
            MoveTo(hunted->Position(), patrolSpeed);
        } else {
            PickPatrolDestination();
        }
    }
}

// The order of the checks is their priority: no target, flight, lost sight, an empty clip, cover
// under fire, and only then shooting and moving. Each change of state returns at once, so nothing
// below acts for a state already left.
void SoldierAI::RunEngage() {
    TargetRecord* t = target_.Get();
    double now = Now();
    if (!t) {
        ChangeState(State::Patrol, "no target left");
        return;
    }
    // TryTakeCover sets fled_ when a flight begins, which closes this branch afterwards. Failed
    // tries are a second apart, and they share nextCoverTry_ with the under-fire check below, so
    // one can delay the other.
    if (health_ < fleeHealth && !fled_ && now >= nextCoverTry_) {
        nextCoverTry_ = now + 1.0;
        if (TryTakeCover("badly hurt", true)) return;
    }
    // Takes the later of the last sighting and the last contact, so a hit from the target keeps
    // the fight going although it is out of sight.
    if (!visible_ && now - std::max(lastSeen_, lastContact_) > loseSightTime) {
        ChangeState(State::Search, "lost sight of " + NameOf(t));
        return;
    }
    if (gun_ && gun_->empty()) {
        resume_ = State::Engage;
        // Preferred over loading in the open; RunTakeCover starts the reload itself, on the way or
        // on arrival.
        if (!TryTakeCover("clip empty, reloading behind cover", false))
            ChangeState(State::Reload, "clip empty");
        return;
    }
    // The next try is booked before the chance is rolled, so a failed roll also costs
    // coverRetryTime. Otherwise a roll each frame would make even a small coverChance nearly
    // certain.
    if (UnderFire() && !shieldsFull_ && now >= nextCoverTry_) {
        nextCoverTry_ = now + coverRetryTime;
        if (Random::value() < coverChance && TryTakeCover("shields down under fire", false)) return;
    }
    // Fires before the check below because it refreshes the line-of-fire answer and noShotSince_
    // that the check reads.
    MaybeFire();
    // Seen for long without a shot or a way to one (over a wall it cannot get round): it
    // looks for someone else for a while.
    if (fireCheckTarget_ == t && !fireCheckClear_ && now - noShotSince_ > noShotTime) {
        // Look passes over this target until ignoredUntil_; without that it would be picked again
        // at the next look and the same standoff would start over.
        ignored_ = t;
        ignoredUntil_ = now + noShotTime;
        // Forgetting the last answer makes noShotSince_ start afresh when this target is fought
        // again.
        fireCheckTarget_ = nullptr;
        std::string who = NameOf(t);
        target_.Reset();
        visible_ = false;
        ChangeState(State::Patrol, "no shot at " + who);
        return;
    }
    EngageMovement();
}

void SoldierAI::RunTakeCover() {
    double now = Now();
    // The spot can stop being valid while held, because the cover map has a new generation or the
    // spot is no longer active.
    if (!CoverValid()) {
        ChangeState(target_ ? State::Engage : State::Patrol, "cover spot gone");
        return;
    }
    const CoverSpot& spot = ai_->cover().spot(coverIndex_);
    if (!inCover_) {
        // Within 0.8 metres on the ground counts as being there. The time to stay is drawn once on
        // arrival, and the stop is used to fill the clip even when it is not empty.
        if (Flat(transform().GetPosition(), spot.position) < 0.8f) {
            inCover_ = true;
            inCoverSince_ = now;
            until_ = now + Random::Range(coverHoldMin, coverHoldMax);
            if (gun_) gun_->StartReload();
        } else if (now - stateSince_ > 8.0 || Stuck()) {
            ChangeState(target_ ? State::Engage : State::Patrol, "could not reach cover");
            return;
        } else if (gun_ && gun_->empty()) {
            gun_->StartReload();
        }
    }
    // A hit in the first 0.2 seconds is forgiven, since it most likely belongs to the run in. A
    // later one shows that the spot does not hide it from the shooter.
    if (inCover_ && lastHit_ > inCoverSince_ + 0.2) {
        ChangeState(target_ ? State::Engage : State::Search, "hit while in cover");
        return;
    }
    MaybeFire();
    if (!inCover_) return;
    // A running reload holds the soldier here without a limit of its own, while missing shields
    // hold it at most coverHoldMax past until_. Arriving at 10 with a hold of 2 and a coverHoldMax
    // of 4, it may leave at 12 with full shields and at 16 without.
    bool reloading = gun_ && gun_->reloading();
    // Shields regenerate while hidden: stay for them, but not forever.
    bool waitShields = !shieldsFull_ && now < until_ + coverHoldMax;
    if (now >= until_ && !reloading && !waitShields) {
        if (target_ && now - std::max(lastSeen_, lastContact_) < searchTime)
            ChangeState(visible_ ? State::Engage : State::Search, "leaving cover to fight");
        else
            ChangeState(State::Patrol, "nothing left to hide from");
    }
}

// Keeps moving while the gun loads: strafing when the target is in sight, strolling when the
// reload began on patrol. Once done, it fights a visible target, searches for one met within
// searchTime, and otherwise patrols.
void SoldierAI::RunReload() {
    if (gun_ && gun_->reloading()) {
        if (target_ && visible_) {
            EngageMovement();
        } else if (resume_ == State::Patrol && nav_ && (!nav_->hasPath() || Arrived() || Stuck())) {
            PickPatrolDestination();
        }
        return;
    }
    double now = Now();
    if (target_ && visible_)
        ChangeState(State::Engage, "reloaded");
    else if (target_ && now - std::max(lastSeen_, lastContact_) < searchTime)
        ChangeState(State::Search, "reloaded");
    else
        ChangeState(State::Patrol, "reloaded");
}

// Works in two phases: first the walk to lastKnown_ that Enter or HearNoise started, then short
// walks around that place. searchTime counts from entering the state, so the walk there uses part
// of it.
void SoldierAI::RunSearch() {
    double now = Now();
    if (visible_ && target_) {
        ChangeState(State::Engage, "found " + NameOf(target_.Get()) + " again");
        return;
    }
    if (MaybeThrowGrenade()) return;
    if (now - stateSince_ > searchTime) {
        ChangeState(State::Patrol, "gave up searching for " + NameOf(target_.Get()));
        return;
    }
    if (!nav_) return;
    if (!searchArrived_) {
        if (Arrived() || Stuck() || !nav_->hasPath()) {
            // Being stuck or without a path also ends the walk, so an unreachable place is
            // searched from as near as the soldier got.
            searchArrived_ = true;
            nextMove_ = now;
        }
        return;
    }
    if (now >= nextMove_) {
        nextMove_ = now + Random::Range(1.5f, 3.f);
        if (NavMesh* mesh = ai_->navMesh())
            if (auto p = mesh->RandomPointAround(lastKnown_, 6.f)) MoveTo(*p, patrolSpeed);
    }
}

// The flight ends on arrival, when stuck or after fleeTime, whichever is first. Face does not turn
// a fleeing soldier to its target, so the shots below only come off when the enemy happens to lie
// within fireAngle of the way it is facing.
void SoldierAI::RunFlee() {
    double now = Now();
    TargetRecord* t = target_.Get();
    // Cornered: fight back at close range.
    if (t && visible_ && glm::distance(t->Position(), transform().GetPosition()) < 8.f) MaybeFire();
    if (Arrived() || Stuck() || now - stateSince_ > fleeTime) {
        if (t && visible_)
            ChangeState(State::Engage, "cornered, fighting back");
        else
            ChangeState(State::Patrol, "got away");
    }
}

void SoldierAI::RunTimed() {
    if (state_ == State::Dodge) MaybeFire();
    if (Now() < until_) return;
    // Going back to one of the timed states would run it again with until_ already past, so those
    // become Engage.
    State back = resume_ == State::Dodge || resume_ == State::Stagger ? State::Engage : resume_;
    // These two fallbacks work in sequence: lost cover becomes Engage, and Engage without a target
    // becomes Patrol. In the other order a soldier with neither would end up in Engage.
    if (back == State::TakeCover && !CoverValid()) back = State::Engage;
    if (back == State::Engage && !target_) back = State::Patrol;
    ChangeState(back, state_ == State::Dodge ? "dodge done" : "steadied");
}

// ---- perception ----

void SoldierAI::DropGoneTarget() {
    TargetRecord* t = target_.Get();
    if (t && t->isRegistered() && t->isActiveAndEnabled()) return;
    // No object and no address means there was no target at all. An address without an object is a
    // target destroyed since, which still has to be cleared and reported below.
    if (!t && !target_.Address()) return;
    std::string who = t ? NameOf(t) : "its target";
    target_.Reset();
    visible_ = false;
    hasLastKnown_ = false;
    // The other states test for a missing target themselves when they end, so a reload or a stay
    // in cover is not cut short.
    if (state_ == State::Engage || state_ == State::Search) ChangeState(State::Patrol, who + " is gone");
}

// Sets head only when the chest is hidden and the head is not, which makes MaybeFire aim at the
// head. A deferred chest ray is returned as it is, without trying the head.
AIAgent::Sight SoldierAI::See(TargetRecord& t, bool& head) {
    Vector3 eye = EyePosition();
    head = false;
    Sight s = LineOfSight(eye, t.AimPoint());
    if (s != Sight::Blocked) return s;
    // A low wall hides the chest but not the head.
    Sight h = LineOfSight(eye, t.HeadPoint());
    if (h == Sight::Visible) head = true;
    return h;
}

// Gathers enemies in range and view, checks the current target first and then the others, within
// maxRaysPerLook. At most one of them is acquired per look.
void SoldierAI::Look() {
    candidates_.clear();
    Vector3 eye = EyePosition();
    for (TargetRecord* t : ai_->targets().Targets()) {
        if (!t->isActiveAndEnabled() || !IsEnemy(*t)) continue;
        if (t == ignored_.Get() && Now() < ignoredUntil_) continue;
        float d = glm::distance(eye, t->AimPoint());
        if (d > sightRange) continue;
        // Within nearSenseRadius an enemy is noticed even behind the back, though it still has to
        // pass the line-of-sight check.
        if (d > nearSenseRadius && !InViewCone(t->AimPoint(), fieldOfView)) continue;
        // A higher priority makes a target rank as if nearer: with priority 4 at 40 metres it
        // sorts like one at 20. A priority of zero or less leaves the plain distance.
        candidates_.push_back({t, t->priority > 0 ? d / std::sqrt(t->priority) : d});
    }
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });

    TargetRecord* current = target_.Get();
    int rays = 0;
    bool deferred = false;
    bool currentVisible = false;
    bool currentHead = false;
    float currentDistance = 0;
    for (const Candidate& c : candidates_) {
        if (c.target != current) continue;
        Sight s = See(*current, currentHead);
        // One ray when the chest was seen, two when the head had to be tried as well.
        rays += s == Sight::Visible && !currentHead ? 1 : 2;
        deferred = s == Sight::Deferred;
        currentVisible = s == Sight::Visible;
        currentDistance = c.distance;
        break;
    }
    TargetRecord* best = nullptr;
    bool bestHead = false;
    // While the current target's ray is unanswered nobody else is considered, so a soldier does
    // not drop a target that may be in plain sight.
    if (!deferred) {
        // Others, nearest first. Only a clearly nearer enemy is worth switching from a target
        // in sight; without one, each look starts further down the list, so a few rays a look
        // still reach a visible enemy behind several hidden nearer ones.
        others_.clear();
        for (const Candidate& c : candidates_) {
            if (c.target == current) continue;
            // The list is sorted, so the first one too far ends the search. With the current
            // target at 20, only those at up to 14 are checked.
            if (currentVisible && c.distance > currentDistance * 0.7f) break;
            others_.push_back(c);
        }
        size_t n = others_.size();
        // Goes round the list from lookCursor_: with five others and a cursor of 3, the order is
        // 3, 4, 0, 1, 2. The test for n == 0 also avoids a division by zero.
        size_t start = currentVisible || n == 0 ? 0 : static_cast<size_t>(lookCursor_) % n;
        size_t checked = 0;
        for (; checked < n && rays < maxRaysPerLook; ++checked) {
            const Candidate& c = others_[(start + checked) % n];
            bool head = false;
            Sight s = See(*c.target, head);
            rays += s == Sight::Visible && !head ? 1 : 2;
            if (s == Sight::Deferred) {
                deferred = true;
                break;
            }
            if (s == Sight::Visible) {
                best = c.target;
                bestHead = head;
                break;
            }
        }
        // Moves on by the number found hidden. A deferred one is not counted, so with an unchanged
        // list the next look begins with it.
        if (!best) lookCursor_ += static_cast<int>(checked);
    }
    // When a look ends with a ray unanswered and nobody seen, visible_ keeps its old value,
    // because no answer is no proof that the target is hidden.
    if (best)
        Acquire(*best, bestHead);
    else if (currentVisible)
        Acquire(*current, currentHead);
    else if (!deferred)
        visible_ = false;
    if (deferred) PerceptionRetry();
}

// Only a new target or one out of sight for longer than loseSightTime restarts the reaction. After
// a shorter gap acquired_ stays as it was, so the aim is still settled and the soldier can fire at
// once.
void SoldierAI::Acquire(TargetRecord& t, bool head) {
    double now = Now();
    if (target_.Get() != &t) {
        target_ = &t;
        acquired_ = now;
        reaction_ = ReactionTime();
        // A burst begun on the previous target must not carry over to this one.
        if (gun_) gun_->ResetBurst();
    } else if (!visible_ && now - lastSeen_ > loseSightTime) {
        // Seen again after losing it: already alert, so quicker.
        acquired_ = now;
        reaction_ = ReactionTime() * 0.6f;
    }
    visible_ = true;
    aimHead_ = head;
    lastSeen_ = now;
    lastContact_ = now;
    lastKnown_ = t.Position();
    hasLastKnown_ = true;
}

void SoldierAI::HearNoise(const Vector3& at, TargetRecord* source) {
    // In the other states the soldier has something more pressing to do, and a noise must not pull
    // it away.
    if (state_ != State::Patrol && state_ != State::Search) return;
    if (source && !IsEnemy(*source)) return;
    // A known target is kept even when the noise came from somebody else; only the place to search
    // moves. visible_ stays false, so the source has to be seen before it can be shot at.
    if (source && !target_) {
        target_ = source;
        acquired_ = Now();
        reaction_ = ReactionTime();
    }
    // Set before ChangeState, because entering Search walks to lastKnown_.
    lastKnown_ = at;
    hasLastKnown_ = true;
    lastContact_ = Now();
    if (state_ == State::Patrol)
        ChangeState(State::Search, "heard a noise");
    else
        MoveTo(at, combatSpeed);
}

void SoldierAI::OnDamage(TargetRecord* attacker, float) {
    if (state_ == State::Dead) return;
    double now = Now();
    // Noted before the attacker is looked at, so a hit from an unknown source still counts as
    // being under fire and as a hit in cover.
    lastHit_ = now;
    if (!attacker || !IsEnemy(*attacker)) return;
    attacker_ = attacker;
    hitFrom_ = attacker->Position();
    hasHitFrom_ = true;
    TargetRecord* current = target_.Get();
    // An enemy in sight is not given up for another attacker. Otherwise the attacker becomes the
    // target, still unseen, with a reaction time cut to 70 percent.
    if (!current || !visible_ || current == attacker) {
        if (current != attacker) {
            target_ = attacker;
            acquired_ = now;
            reaction_ = ReactionTime() * 0.7f;
            visible_ = false;
        }
        lastKnown_ = attacker->Position();
        hasLastKnown_ = true;
        lastContact_ = now;
        PerceptionRetry();
    }
    // A reload, cover, flight, dodge or stagger carries on; those states pick up the new target
    // when they end.
    if (state_ == State::Patrol || state_ == State::Search)
        ChangeState(State::Engage, "hit by " + NameOf(attacker));
}

// An id that cannot be resolved goes on as a null attacker: the hit is timed but gives no target
// and no direction.
void SoldierAI::OnDamage(int attackerId, float amount) {
    OnDamage(ai_ ? ai_->targets().FindById(attackerId) : nullptr, amount);
}

// ---- firing ----

float SoldierAI::AimErrorAgainst(const TargetRecord& t) const {
    double now = Now();
    float base = math::Lerp(aimErrorAtSkill0, aimErrorAtSkill1, math::Clamp01(skill));
    // Goes from 0 when the reaction ends to 1 after aimSettleTime. Half way, a start factor of 3
    // has come down to 2, since the factor runs towards 1.
    float settled = aimSettleTime > 0
                        ? math::Clamp01(static_cast<float>(now - acquired_ - reaction_) / aimSettleTime)
                        : 1.f;
    float factor = math::Lerp(aimSettleStartFactor, 1.f, settled);
    if (nav_ && glm::length(nav_->velocity()) > 0.5f) factor *= movingShooterFactor;
    Vector3 line = t.AimPoint() - EyePosition();
    float len = glm::length(line);
    Vector3 v = t.velocity();
    // Removes the part of the velocity along the line of sight. A target moving 4 towards the
    // shooter and 3 sideways counts as 3, and one running straight at it adds no error.
    Vector3 across = len > 1e-4f ? v - line / len * glm::dot(v, line / len) : v;
    // The error for a moving target is added, not multiplied, so skill, settling and standing
    // still do not reduce it.
    return base * factor + movingTargetError * glm::length(across);
}

Vector3 SoldierAI::AimDirection(const Vector3& from, const Vector3& point, const TargetRecord& t) {
    Vector3 dir = point - from;
    float len = glm::length(dir);
    // With the muzzle practically on the aim point there is no direction to normalise, so the shot
    // goes straight ahead.
    dir = len > 1e-4f ? dir / len : transform().Forward();
    float sigma = AimErrorAgainst(t);
    lastAimError_ = sigma;
    float yawErr = Gaussian() * sigma;
    float pitchErr = Gaussian() * sigma * verticalErrorFactor;
    // Close to vertical the cross product with up shrinks towards zero and has no usable
    // direction, so a fixed axis is used for the pitch error.
    Vector3 side = std::abs(dir.y) < 0.99f ? glm::normalize(glm::cross(math::kUp, dir)) : math::kRight;
    return glm::normalize(math::AngleAxis(yawErr, math::kUp) * (math::AngleAxis(pitchErr, side) * dir));
}

// The tests run from cheap to costly, with LineOfFire last because it can spend rays. The sighting
// must also be recent: with a perceptionInterval of 0.2 seconds it may be at most 0.35 old, so a
// late look stops the fire instead of letting it follow a target nobody has checked.
void SoldierAI::MaybeFire() {
    TargetRecord* t = target_.Get();
    if (!gun_ || !t || !visible_) return;
    double now = Now();
    // Only at what it saw in its latest look.
    if (now - lastSeen_ > perceptionInterval * 1.5 + 0.05) return;
    if (now < acquired_ + reaction_) return;
    Vector3 point = aimHead_ ? t->HeadPoint() : t->AimPoint();
    if (AngleTo(point) > fireAngle) return;
    Vector3 muzzle = gun_->MuzzlePosition();
    if (glm::distance(muzzle, point) > std::min(gun_->range, fireRange)) return;
    if (!gun_->ReadyToFire()) return;
    // Passes point by reference: the muzzle may have a line to the chest where the eye saw only
    // the head, or the reverse, and the shot then goes to the part that can be hit.
    if (!LineOfFire(muzzle, *t, point)) return;
    gun_->Fire(AimDirection(muzzle, point, *t), t);
}

AIAgent::Sight SoldierAI::ClearShot(const Vector3& from, const Vector3& to) {
    Vector3 d = to - from;
    float len = glm::length(d);
    // Too short a line for the cast below, so it counts as clear and costs no ray.
    if (len <= kShotClearance * 2) return Sight::Visible;
    if (!ai_->SpendRay()) return Sight::Deferred;
    // The cast is shorter than the line by the sphere's radius, so the front of the sphere ends at
    // the aim point. Over 10 metres the centre travels 9.85 and does not strike what lies behind
    // the target.
    RaycastHit hit;
    // A fat line: a shot that grazes a parapet or a door frame would mostly hit it.
    bool blocked = Physics::SphereCast(from, kShotClearance, d / len, hit, len - kShotClearance, sightMask,
                                       QueryTriggerInteraction::Ignore);
    return blocked ? Sight::Blocked : Sight::Visible;
}

bool SoldierAI::LineOfFire(const Vector3& muzzle, const TargetRecord& t, Vector3& point) {
    double now = Now();
    // The eye may see over what the gun would hit (a low wall, a corner): checked a few times a
    // second, chest first, then head.
    if (&t == fireCheckTarget_ && now < fireCheckUntil_) {
        // Only the answer is reused; the point is taken afresh, so shots follow a moving target
        // between checks.
        if (fireCheckClear_) point = fireCheckHead_ ? t.HeadPoint() : t.AimPoint();
        return fireCheckClear_;
    }
    Sight chest = ClearShot(muzzle, t.AimPoint());
    // Returns before anything is stored, so the next call asks again instead of holding a false
    // answer for kFireCheckInterval.
    if (chest == Sight::Deferred) return false;
    bool clear = chest == Sight::Visible;
    bool head = false;
    if (!clear) {
        Sight h = ClearShot(muzzle, t.HeadPoint());
        if (h == Sight::Deferred) return false;
        clear = head = h == Sight::Visible;
    }
    // Marks the first blocked check of an unbroken run. Clear at 5.0, blocked at 5.3 and again at
    // 5.6 leaves it at 5.3, and RunEngage measures noShotTime from there. It must stand before the
    // lines below, since it needs the previous target and answer.
    if (&t != fireCheckTarget_ || clear || fireCheckClear_) noShotSince_ = now;
    // The code here only compares this with other targets and does not read through it, as the
    // target may be gone by the next check.
    fireCheckTarget_ = &t;
    fireCheckUntil_ = now + kFireCheckInterval;
    fireCheckClear_ = clear;
    fireCheckHead_ = head;
    if (clear) {
        point = head ? t.HeadPoint() : t.AimPoint();
    } else if (state_ == State::Engage) {
        // Blocked where it stands: move for a clear shot at once.
        nextMove_ = now;
    }
    return clear;
}

// Thrown at a place where an enemy was seen between 0.5 and 5 seconds ago: sooner it may just step
// back into view, later it has probably moved on.
bool SoldierAI::MaybeThrowGrenade() {
    if (grenadeConsidered_ || grenadesLeft_ <= 0 || !hasLastKnown_) return false;
    double now = Now();
    double unseen = now - lastSeen_;
    if (unseen < 0.5 || unseen > 5.0 || now < nextGrenade_) return false;
    float d = Flat(lastKnown_, transform().GetPosition());
    if (d < grenadeMinRange || d > grenadeMaxRange) return false;
    // Set only once time and range fit, so a soldier still too far away keeps its chance for later
    // in the search. From here on the roll is spent, whether it succeeds or not.
    grenadeConsidered_ = true;
    if (Random::value() >= grenadeChance) return false;
    return ThrowGrenade(lastKnown_);
}

bool SoldierAI::ThrowGrenade(const Vector3& point) {
    // Without a hook to take the throw nothing is spent.
    if (!ai_->hooks.grenade) return false;
    Vector3 origin = EyePosition() + transform().Forward() * 0.4f;
    Vector3 flat(point.x - origin.x, 0, point.z - origin.z);
    float range = glm::length(flat);
    if (range < 1e-3f) return false;
    // The angle is fixed and the speed is solved from it: speed squared is g times range squared
    // over 2 cos²a (range tan a - rise). For 20 metres on level ground and g of 9.81 that gives
    // about 14.1 metres per second.
    float rise = point.y - origin.y;
    float a = kThrowAngle * math::kDeg2Rad;
    float g = -Physics::gravity().y;
    float denom = 2.f * std::cos(a) * std::cos(a) * (range * std::tan(a) - rise);
    // The denominator is zero or negative when the point lies on or above the straight launch
    // line, which no speed can reach. At 20 metres that is a rise of about 16.8.
    if (denom <= 0 || g <= 0) return false;
    float speed = std::sqrt(g * range * range / denom);
    Vector3 velocity = flat / range * (speed * std::cos(a)) + math::kUp * (speed * std::sin(a));
    ai_->hooks.grenade({CombatantId(), &gameObject(), origin, velocity, point, grenadeProjectile});
    --grenadesLeft_;
    nextGrenade_ = Now() + grenadeCooldown;
    return true;
}

// ---- cover ----

Vector3 SoldierAI::ThreatPosition() const {
    // Goes from the best knowledge to the poorest: the target in sight, where one was last known,
    // where the last hit came from, and finally a point ahead so that callers always get a
    // position.
    if (TargetRecord* t = target_.Get(); t && visible_) return t->Position();
    if (hasLastKnown_) return lastKnown_;
    if (hasHitFrom_) return hitFrom_;
    return transform().GetPosition() + transform().Forward() * 10.f;
}

// An index only means something within the generation of the map it was taken from, so the
// generation is compared before the spot is read.
bool SoldierAI::CoverValid() const {
    return coverIndex_ >= 0 && coverGeneration_ == ai_->cover().generation() &&
           coverIndex_ < ai_->cover().size() && ai_->cover().spot(coverIndex_).active;
}

void SoldierAI::ReleaseCover() {
    // An index from an older generation is just forgotten, since in the present map it may stand
    // for a spot that someone else holds.
    if (coverIndex_ >= 0 && coverGeneration_ == ai_->cover().generation())
        ai_->cover().Release(coverIndex_, *this);
    coverIndex_ = -1;
}

// Sorts the spots by a score, lower being better, and takes the first that hides the soldier from
// the threat. Returns true only when a spot was claimed or a flight began, so callers can fall
// back to something else.
bool SoldierAI::TryTakeCover(std::string reason, bool fleeing) {
    if (!nav_ || !ai_->navMesh()) return false;
    CoverMap& cover = ai_->ReadyCover();
    Vector3 self = transform().GetPosition();
    Vector3 threat = ThreatPosition();
    float selfToThreat = Flat(self, threat);
    float radius = fleeing ? coverSearchRadius * 1.5f : coverSearchRadius;
    cover.Near(self, radius, coverNear_);
    struct Scored {
        float score;
        int index;
    };
    std::vector<Scored> scored;
    for (int i : coverNear_) {
        AIAgent* holder = cover.Occupant(i);
        // A spot held by a dead soldier counts as free, and so does the soldier's own.
        if (holder && holder != this && !holder->isDead()) continue;
        const CoverSpot& s = cover.spot(i);
        Vector3 toThreat = threat - s.position;
        toThreat.y = 0;
        float dThreat = glm::length(toThreat);
        // Too close to the threat to be of use; it also keeps the division below away from zero.
        if (dThreat < 5.f) continue;
        // The wall must stand between the spot and the threat.
        if (glm::dot(-s.normal, toThreat / dThreat) < 0.3f) continue;
        float dSelf = Flat(self, s.position);
        // Short of fleeing, a spot more than 2 metres nearer the threat costs 8 extra. With the
        // threat at 20 metres, a spot 6 metres off and 15 from the threat scores 14 and loses to
        // one 12 metres off that stays 20 away.
        float score = fleeing ? dSelf - dThreat : dSelf + (dThreat < selfToThreat - 2.f ? 8.f : 0.f);
        if (fleeing && dThreat < selfToThreat) continue;
        scored.push_back({score, i});
    }
    std::sort(scored.begin(), scored.end(),
              [](const Scored& a, const Scored& b) { return a.score < b.score; });
    Vector3 threatEye = threat + Vector3(0, eyeHeight, 0);
    int checks = 0;
    int chosen = -1;
    for (const Scored& s : scored) {
        if (checks >= maxCoverChecks) break;
        // Looks from the threat's eyes to the chest of someone at the spot, so here Blocked is the
        // answer wanted.
        Sight sight = LineOfSight(threatEye, cover.spot(s.index).position + Vector3(0, kCoverChest, 0));
        // With no more answers to be had now, the remaining spots are not tried. A fleeing soldier
        // then runs for open ground, and any other gives up this attempt.
        if (sight == Sight::Deferred) break;
        ++checks;
        if (sight == Sight::Blocked) {
            chosen = s.index;
            break;
        }
    }
    if (chosen < 0 && fleeing) {
        // Nowhere to hide: just get away from the threat.
        Vector3 away = self - threat;
        away.y = 0;
        // Standing on the threat leaves no direction to run, so backwards is used.
        if (glm::length(away) < 1e-3f) away = -transform().Forward();
        std::optional<Vector3> p =
            ai_->navMesh()->RandomPointAround(self + glm::normalize(away) * coverSearchRadius, 3.f);
        if (!p) return false;
        fled_ = true;
        ReleaseCover();
        // Has to be set before ChangeState, since entering Flee walks to it.
        fleeTo_ = *p;
        ChangeState(State::Flee, std::move(reason));
        return true;
    }
    // Returns before the old spot is released, so a refused claim changes nothing.
    if (chosen < 0 || !cover.Claim(chosen, *this)) return false;
    ReleaseCover();
    coverIndex_ = chosen;
    coverGeneration_ = cover.generation();
    inCover_ = false;
    if (fleeing) {
        fled_ = true;
        fleeTo_ = cover.spot(chosen).position;
        ChangeState(State::Flee, std::move(reason));
    } else if (state_ == State::TakeCover) {
        // ChangeState would ignore a change to the same state, so the walk to the new spot is
        // started here.
        MoveTo(cover.spot(chosen).position, runSpeed);
    } else {
        ChangeState(State::TakeCover, std::move(reason));
    }
    return true;
}

// ---- dodging, staggering, dying ----

bool SoldierAI::TryDodge() {
    double now = Now();
    if (state_ == State::Dead || state_ == State::Dodge || state_ == State::Stagger || now < nextDodge_ ||
        !nav_)
        return false;
    NavMesh* mesh = ai_->navMesh();
    if (!mesh) return false;
    // A failed roll also blocks the next try for half a second. Otherwise several calls in quick
    // succession would each roll and push the real chance well above dodgeChance.
    if (Random::value() >= dodgeChance) {
        nextDodge_ = now + 0.5;
        return false;
    }
    Vector3 self = transform().GetPosition();
    Vector3 toThreat = ThreatPosition() - self;
    toThreat.y = 0;
    if (glm::length(toThreat) < 1e-3f) toThreat = transform().Forward();
    Vector3 side = glm::normalize(glm::cross(math::kUp, toThreat));
    if (Random::value() < 0.5f) side = -side;
    // Tries a random side first and then the other one.
    for (int attempt = 0; attempt < 2; ++attempt, side = -side) {
        // Follows the mesh to see how far the way is free. With a dodgeDistance of 3, a side with
        // less than 1.5 metres is refused, and a longer one is used up to where it ends.
        NavMeshRaycastHit r = mesh->Raycast(self, self + side * dodgeDistance);
        if (r.distance < dodgeDistance * 0.5f) continue;
        // Read before ChangeState overwrites state_, as RunTimed needs it to find the way back.
        resume_ = state_;
        nextDodge_ = now + dodgeCooldown;
        until_ = now + dodgeTime;
        ChangeState(State::Dodge, "dodging fire");
        MoveTo(r.position, runSpeed * 1.3f);
        return true;
    }
    nextDodge_ = now + 0.5;
    return false;
}

void SoldierAI::Stagger() {
    if (state_ == State::Dead) return;
    // Set even when already staggering, so a further hit prolongs the stagger without touching
    // resume_.
    until_ = Now() + staggerTime;
    if (state_ == State::Stagger) return;
    // A stagger during a dodge keeps what the dodge was going to return to, since the dodge itself
    // is over.
    if (state_ != State::Dodge) resume_ = state_;
    ChangeState(State::Stagger, "staggered by a hit");
    if (nav_) nav_->isStopped = true;
}

void SoldierAI::Kill() {
    // Falls away from where the last known attacker stood, or backwards when no hit had a known
    // source.
    Vector3 dir = hasHitFrom_ ? transform().GetPosition() - hitFrom_ : -transform().Forward();
    Kill(dir);
}

void SoldierAI::Kill(const Vector3& fallDirection) {
    if (state_ == State::Dead) return;
    ChangeState(State::Dead, "killed");
    // Exit has already done this for TakeCover and Flee, but a soldier killed while reloading,
    // dodging or staggering can still hold a claim.
    ReleaseCover();
    inCover_ = false;
    visible_ = false;
    target_.Reset();
    if (nav_) nav_->SetEnabled(false);
    // Other soldiers test isRegistered in DropGoneTarget and HuntOn, so this makes them let go of
    // the dead one.
    if (self_) self_->Unregister();
    if (gun_) {
        gun_->SetEnabled(false);
        // The hands let go: the gun hangs along the body, so it lies with it instead of
        // standing up out of the fallen body.
        if (Transform* muzzle = gun_->muzzle;
            muzzle && muzzle->GetParent() && muzzle->GetParent() != &transform())
            muzzle->GetParent()->SetLocalRotation(math::Euler(Vector3(90, 0, 0)));
    }
    BodyFall* fall = gameObject().GetComponent<BodyFall>();
    if (!fall) {
        fall = gameObject().AddComponent<BodyFall>();
        // Only a component added here gets this mask; one already on the object keeps its own
        // settings.
        fall->wallMask = sightMask;
    }
    fall->Begin(fallDirection);
    EndLife();
    SetEnabled(false);
}

// ---- movement ----

bool SoldierAI::MoveTo(const Vector3& point, float speed) {
    if (!nav_) return false;
    nav_->speed = speed;
    nav_->isStopped = false;
    moveTarget_ = point;
    moveSpeed_ = speed;
    hasMoveTarget_ = nav_->SetDestination(point);
    // Each order restarts the stuck clock, so a new walk gets the full kStuckTime before it counts
    // as failed.
    progressAt_ = transform().GetPosition();
    progressTime_ = Now();
    return hasMoveTarget_;
}

// No nav agent and no path both count as arrived, so a caller waiting for arrival never waits for
// a walk that is not taking place.
bool SoldierAI::Arrived(float slack) const {
    if (!nav_) return true;
    if (!nav_->hasPath()) return true;
    return nav_->remainingDistance() <= nav_->stoppingDistance + slack;
}

void SoldierAI::TrackProgress() {
    Vector3 p = transform().GetPosition();
    // Measured from the last mark, not from the last frame: a soldier shuffling on the spot stays
    // within half a metre of it and is found stuck, while a slow but steady one is not.
    if (glm::distance(p, progressAt_) > 0.5f) {
        progressAt_ = p;
        progressTime_ = Now();
    }
}

bool SoldierAI::Stuck() const {
    return nav_ && nav_->hasPath() && !Arrived() && Now() - progressTime_ > kStuckTime;
}

bool SoldierAI::HuntOn(const TargetRecord& t) const {
    return t.isRegistered() && t.isActiveAndEnabled() &&
           Flat(transform().GetPosition(), t.Position()) > kHuntReach;
}

bool SoldierAI::ResumeHunt() {
    // A fight on the way does not make a hunter forget whom it set out for.
    TargetRecord* hunted = hunted_.Get();
    NavMesh* mesh = ai_ ? ai_->navMesh() : nullptr;
    // A quarry that is gone or already within kHuntReach ends the hunt, and Enter then draws a new
    // destination.
    if (!hunted || !nav_ || !mesh || !HuntOn(*hunted)) {
        hunted_.Reset();
        return false;
    }
    // The old goal was chosen for where the quarry was before the fight, so the detour is dropped.
    hasHuntGoal_ = false;
    std::optional<Vector3> p = mesh->RandomPointAround(hunted->Position(), kHuntReach);
    return p && MoveTo(*p, patrolSpeed);
}

void SoldierAI::PickPatrolDestination() {
    NavMesh* mesh = ai_ ? ai_->navMesh() : nullptr;
    if (!nav_ || !mesh) return;
    Vector3 self = transform().GetPosition();
    std::optional<Vector3> p;
    hasHuntGoal_ = false;
    hunted_.Reset();
    if (Random::value() < huntChance) {
        float total = 0;
        for (TargetRecord* t : ai_->targets().Targets())
            if (t->isActiveAndEnabled() && IsEnemy(*t)) total += t->priority;
        if (total > 0) {
            // Draws an enemy with a chance in proportion to its priority. With priorities 1 and 3
            // the draw is out of 4: a pick of 2.5 leaves 1.5 after the first and falls below zero
            // at the second, which is chosen.
            float pick = Random::Range(0.f, total);
            TargetRecord* hunted = nullptr;
            for (TargetRecord* t : ai_->targets().Targets()) {
                if (!t->isActiveAndEnabled() || !IsEnemy(*t) || t->priority <= 0) continue;
                // Assigned before the subtraction, so a pick at the very top of the range still
                // ends with the last enemy instead of none.
                hunted = t;
                pick -= t->priority;
                if (pick < 0) break;
            }
            if (hunted) p = mesh->RandomPointAround(hunted->Position(), huntSpread);
            if (p) hunted_ = hunted;
            if (p && Random::value() < flankChance) {
                Vector3 way = *p - self;
                way.y = 0;
                const float length = glm::length(way);
                // Short ways are not worth a detour. The side point lies half way along and off to
                // one side by flankWidth times the length: 40 metres with a flankWidth of 0.5
                // gives 20 ahead and 20 aside.
                if (length > 2 * flankMinDistance) {
                    Vector3 side = glm::normalize(glm::cross(math::kUp, way));
                    if (Random::value() < 0.5f) side = -side;
                    if (auto via =
                            mesh->RandomPointAround(self + way * 0.5f + side * (length * flankWidth), 4.f)) {
                        // The real goal is put by for RunPatrol, which walks to it after the side
                        // point.
                        huntGoal_ = *p;
                        hasHuntGoal_ = true;
                        p = via;
                    }
                }
            }
        }
    }
    // Covers patrols without a hunt and hunts that found no point; anywhere on the mesh is the
    // last resort.
    if (!p) p = mesh->RandomPointAround(self, patrolRadius);
    if (!p) p = mesh->RandomPoint();
    if (p) MoveTo(*p, patrolSpeed);
}

void SoldierAI::EngageMovement() {
    TargetRecord* t = target_.Get();
    double now = Now();
    if (!nav_ || !t || now < nextMove_) return;
    // Booked before the move is chosen, so a failed attempt also waits for the next interval
    // instead of trying again each frame. LineOfFire shortens the wait when it finds the shot
    // blocked.
    nextMove_ = now + Random::Range(strafeIntervalMin, strafeIntervalMax);
    NavMesh* mesh = ai_->navMesh();
    if (!mesh) return;
    Vector3 self = transform().GetPosition();
    Vector3 there = visible_ ? t->Position() : lastKnown_;
    float d = Flat(self, there);
    // Seen but not hittable from here (a gate, a parapet): push on toward it.
    bool blocked = visible_ && fireCheckTarget_ == t && now < fireCheckUntil_ + 1.0 && !fireCheckClear_;
    // A blocked answer still counts for a second after it expires, so the soldier keeps pushing
    // forward between checks instead of falling back to strafing.
    if (!visible_ || blocked) {
        // The path there leads round whatever is in the way; when there is none, another
        // angle may do.
        if (!MoveTo(there, combatSpeed))
            if (auto p = mesh->RandomPointAround(self, strafeRadius * 2)) MoveTo(*p, combatSpeed);
        return;
    }
    // Only closes in beyond 1.25 times preferredRange, so it does not creep forward at each small
    // retreat. With a range of 20 it starts past 25, and from 30 metres it aims 10 ahead.
    if (d > preferredRange * 1.25f) {
        // Close in to fighting range.
        Vector3 toward = there - self;
        toward.y = 0;
        float step = d - preferredRange;
        if (glm::length(toward) > 1e-3f) {
            if (auto p = mesh->RandomPointAround(self + glm::normalize(toward) * step, 2.f))
                MoveTo(*p, combatSpeed);
        }
        return;
    }
    // A moving target is harder to hit.
    if (auto p = mesh->RandomPointAround(self, strafeRadius)) MoveTo(*p, combatSpeed);
}

void SoldierAI::Face(float dt) {
    if (state_ == State::Stagger) return;
    TargetRecord* t = target_.Get();
    Vector3 self = transform().GetPosition();
    // A fleeing soldier is left out so that it faces the way it runs.
    if (t && visible_ && state_ != State::Flee) {
        TurnTowards(t->Position(), turnSpeed, dt);
        return;
    }
    // Without a visible target these states keep facing where the enemy was last known, so the
    // soldier is ready when it shows up again. Search joins them only after arrival; until then it
    // looks where it walks.
    bool fighting = state_ == State::Engage || state_ == State::Reload || state_ == State::Dodge ||
                    (state_ == State::TakeCover && inCover_) || (state_ == State::Search && searchArrived_);
    if (fighting && hasLastKnown_ && (t || state_ == State::Search)) {
        TurnTowards(lastKnown_, turnSpeed, dt);
        return;
    }
    if (nav_) {
        Vector3 v = nav_->velocity();
        v.y = 0;
        // Below 0.2 metres per second the direction of the velocity is mostly noise and would make
        // a standing soldier twitch.
        if (glm::length(v) > 0.2f) TurnTowards(self + v, turnSpeed, dt);
    }
}

}  // namespace engine
