/*
 * Runs a zombie as a state machine: each Update drops a vanished prey, senses when perception is
 * due, runs the handler of the current state and then turns the body. Sensing, noise and damage
 * all funnel into Alert, which sets the prey and starts a chase. States switch through
 * ChangeState, whose call to Enter resets what the new state relies on, so handlers keep little of
 * their own. Movement goes to the nav agent through GoTo, while bites and blasts are handed to the
 * AISystem hooks. Kill is the way into Dead, and Update does nothing from then on.
 */
#include "engine/ai/ZombieAI.h"

#include <algorithm>
#include <cmath>

#include "engine/ai/AISystem.h"
#include "engine/ai/BodyFall.h"
#include "engine/ai/NavMeshAgent.h"
#include "engine/ai/TargetRecord.h"
#include "engine/ai/WaypointGroup.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

REGISTER_COMPONENT(ZombieAI);

namespace {
// Timers are stored as absolute times in double, since a float clock would lose fine steps as the
// session grows long.
double Now() {
    return Time::timeAsDouble();
}

float Flat(const Vector3& a, const Vector3& b) {
    Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.z * d.z);
}

// Reach is measured on the ground, but a target a storey up is out of it.
bool WithinReach(const Vector3& a, const Vector3& b, float reach) {
    return Flat(a, b) <= reach && std::abs(a.y - b.y) < 1.5f;
}
}  // namespace

// The names end up in the recorded state changes; "?" is reached just for a value outside the
// enum.
const char* ZombieAI::StateName(State s) {
    switch (s) {
        case State::Idle:
            return "Idle";
        case State::Patrol:
            return "Patrol";
        case State::Chase:
            return "Chase";
        case State::Attack:
            return "Attack";
        case State::Exploding:
            return "Exploding";
        case State::Dead:
            return "Dead";
    }
    return "?";
}

void ZombieAI::Configure(ConfigReader& reader) {
    reader.Field("historySize", historySize);
    reader.Field("eyeHeight", eyeHeight);
    LayerMask::ReadMask(reader, "sightMask", sightMask);
    reader.Field("faction", faction);
    reader.Reference("waypointGroup", waypointGroup);
    reader.Field("firstWaypoint", firstWaypoint);
    reader.Field("waypointRadius", waypointRadius);
    reader.Field("waypointPause", waypointPause);
    reader.Field("walkSpeed", walkSpeed);
    reader.Field("runSpeed", runSpeed);
    reader.Field("turnSpeed", turnSpeed);
    reader.Field("fieldOfView", fieldOfView);
    reader.Field("sightRange", sightRange);
    reader.Field("hearingRadius", hearingRadius);
    reader.Field("perceptionInterval", perceptionInterval);
    reader.Field("chaseMemory", chaseMemory);
    reader.Field("repathInterval", repathInterval);
    reader.Field("attackRange", attackRange);
    reader.Field("attackWindup", attackWindup);
    reader.Field("attackInterval", attackInterval);
    reader.Field("attackDamage", attackDamage);
    reader.Field("needBlast", needBlast);
    reader.Field("blastRange", blastRange);
    reader.Field("registerAsNpc", registerAsNpc);
    reader.Field("fallOnDeath", fallOnDeath);
    // Checked after all fields are read. The !(x > 0) form also rejects NaN, which a plain x <= 0
    // test would let through.
    if (firstWaypoint < 0) reader.Fail("firstWaypoint", "must not be negative (0 turns the walk off)");
    if (!(perceptionInterval > 0)) reader.Fail("perceptionInterval", "must be positive");
    if (!(attackRange > 0)) reader.Fail("attackRange", "must be positive");
    // Either time being negative is reported under attackWindup, and likewise either speed under
    // walkSpeed.
    if (attackWindup < 0 || attackInterval < 0) reader.Fail("attackWindup", "times must not be negative");
    if (!(turnSpeed > 0)) reader.Fail("turnSpeed", "must be positive");
    if (walkSpeed < 0 || runSpeed < 0) reader.Fail("walkSpeed", "speeds must not be negative");
}

void ZombieAI::Awake() {
    AIAgent::Awake();
}

void ZombieAI::OnEnable() {
    AIAgent::OnEnable();
    // ai_ is used unchecked here, so it must be set by this point. The Dead test keeps a killed
    // zombie out of the registry if it is enabled again.
    if (registerAsNpc && state_ != State::Dead) ai_->npcs().Register(*this);
}

void ZombieAI::OnDestroy() {
    // Forget, unlike the Unregister call in Kill, leaves without announcing a death.
    if (ai_) ai_->npcs().Forget(*this);
    AIAgent::OnDestroy();
}

void ZombieAI::Start() {
    if (!nav_) nav_ = gameObject().GetComponent<NavMeshAgent>();
    // Face does the turning, so the nav agent must not rotate the body as well.
    if (nav_) nav_->updateRotation = false;
    stateSince_ = Now();
    if (HasWalk()) {
        // Turns the 1-based setting into an index and clamps it: firstWaypoint 9 with 4 waypoints
        // gives index 3. It is set even when already chasing, so a later return to Patrol has a
        // valid waypoint.
        waypoint_ = std::min(firstWaypoint, waypointGroup->Count()) - 1;
        // Alerted before its first frame: the chase comes first.
        if (state_ == State::Idle) ChangeState(State::Patrol, "walking its waypoints");
    }
}

bool ZombieAI::HasWalk() const {
    return waypointGroup && firstWaypoint > 0 && waypointGroup->Count() > 0;
}

// A chasing or attacking zombie just stores the new walk and takes it up when it next enters
// Patrol. One already patrolling needs Enter called directly, because ChangeState ignores a change
// to the same state.
void ZombieAI::SetWaypointGroup(WaypointGroup* group) {
    waypointGroup = group;
    if (!HasWalk()) return;
    waypoint_ = std::min(firstWaypoint, waypointGroup->Count()) - 1;
    walkDirection_ = 1;
    if (state_ == State::Idle)
        ChangeState(State::Patrol, "given waypoints");
    else if (state_ == State::Patrol)
        Enter(State::Patrol);
}

void ZombieAI::ChangeState(State to, std::string reason) {
    if (to == state_) return;
    // Recorded before state_ is overwritten, as the old name is still needed.
    RecordStateChange(StateName(state_), StateName(to), std::move(reason));
    state_ = to;
    stateSince_ = Now();
    Enter(to);
}

void ZombieAI::Enter(State s) {
    // Leaving Attack in mid-swing cancels the blow, while nextSwing_ is kept, so a pause already
    // running still holds on return.
    swinging_ = false;
    if (nav_) nav_->isStopped = false;
    switch (s) {
        case State::Idle:
            if (nav_ && nav_->isOnNavMesh()) nav_->ResetPath();
            break;
        case State::Patrol:
            pauseUntil_ = -1;
            if (HasWalk()) GoTo(waypointGroup->Point(waypoint_), walkSpeed);
            break;
        case State::Chase:
            // Zero lets RunChase ask for a path on its first pass instead of waiting out
            // repathInterval.
            nextPath_ = 0;
            break;
        case State::Attack:
        case State::Exploding:
            if (nav_) nav_->isStopped = true;
            break;
        case State::Dead:
            break;
    }
}

bool ZombieAI::IsEnemy(const TargetRecord& t) const {
    // The object test stops a zombie from hunting a target record on its own body, whatever team
    // that has.
    return t.teamId != faction && &t.gameObject() != &gameObject();
}

void ZombieAI::GoTo(const Vector3& p, float speed) {
    if (!nav_) return;
    nav_->speed = speed;
    nav_->SetDestination(p);
    lastPath_ = p;
}

// When already in Chase or Attack, only the prey and the time it was last sensed change; the state
// handler then reacts to the new prey's distance.
void ZombieAI::Alert(TargetRecord& target, const std::string& reason) {
    if (state_ == State::Dead || state_ == State::Exploding || !IsEnemy(target)) return;
    target_ = &target;
    lastSensed_ = Now();
    if (state_ == State::Idle || state_ == State::Patrol) ChangeState(State::Chase, reason);
}

void ZombieAI::OnDamage(TargetRecord* attacker) {
    if (attacker) Alert(*attacker, "hurt by " + attacker->gameObject().name);
}

void ZombieAI::HearNoise(const Vector3&, TargetRecord* source) {
    if (source) Alert(*source, "heard " + source->gameObject().name);
}

void ZombieAI::Sense() {
    Vector3 self = transform().GetPosition();
    TargetRecord* best = nullptr;
    float bestDistance = 0;
    bool heard = false;
    for (TargetRecord* t : ai_->targets().Targets()) {
        if (!t->isActiveAndEnabled() || !IsEnemy(*t)) continue;
        float d = glm::distance(self, t->Position());
        // Skips candidates no nearer than the best so far before the costlier sight test: with one
        // found at 12, another at 15 is never checked for sight. On a tie the earlier one stays.
        if (best && d >= bestDistance) continue;
        // Within hearingRadius neither the view cone nor the line of sight matters, so prey is
        // noticed from behind or through a wall.
        bool byEar = d <= hearingRadius;
        if (!byEar) {
            if (d > sightRange || !InViewCone(t->AimPoint(), fieldOfView)) continue;
            Sight s = LineOfSight(EyePosition(), t->AimPoint());
            // A deferred sight check has no answer yet, so the scan ends here; a nearer target
            // already found is still acted on below.
            if (s == Sight::Deferred) {
                PerceptionRetry();
                break;
            }
            if (s != Sight::Visible) continue;
        }
        best = t;
        bestDistance = d;
        heard = byEar;
    }
    if (!best) return;
    // Sensing the current prey again just renews chaseMemory. A different nearest enemy replaces
    // the prey through Alert.
    if (best == target_.Get()) {
        lastSensed_ = Now();
        return;
    }
    Alert(*best, (heard ? "heard " : "saw ") + best->gameObject().name);
}

void ZombieAI::DropGoneTarget() {
    TargetRecord* t = target_.Get();
    if (t && t->isRegistered() && t->isActiveAndEnabled()) return;
    // No object and no address means there was no prey. An address without an object means the
    // prey was destroyed, which must still end the chase.
    if (!t && !target_.Address()) return;
    target_.Reset();
    if (state_ == State::Chase || state_ == State::Attack)
        ChangeState(HasWalk() ? State::Patrol : State::Idle, "its prey is gone");
}

void ZombieAI::Update() {
    if (state_ == State::Dead) return;
    float dt = Time::deltaTime();
    // With time stopped, nothing is sensed, decided or turned.
    if (dt <= 0) return;
    TrackStats();
    // Runs before Sense, so a new prey can be picked in the same frame the old one vanished.
    DropGoneTarget();
    if (state_ != State::Exploding && PerceptionDue(perceptionInterval)) Sense();
    switch (state_) {
        case State::Idle:
            break;
        case State::Patrol:
            RunPatrol();
            break;
        case State::Chase:
            RunChase();
            break;
        case State::Attack:
            RunAttack();
            break;
        case State::Exploding:
        case State::Dead:
            break;
    }
    Face(dt);
}

void ZombieAI::RunPatrol() {
    if (!HasWalk() || !nav_) return;
    Vector3 p = waypointGroup->Point(waypoint_);
    if (Flat(transform().GetPosition(), p) > waypointRadius) {
        // Paths again when the waypoint itself has moved more than 0.1 from where the last path
        // led, or when no path is left.
        if (!nav_->hasPath() || glm::distance(lastPath_, p) > 0.1f) GoTo(p, walkSpeed);
        return;
    }
    double now = Now();
    // A negative pauseUntil_ means no pause has begun. With waypointPause 0 the zombie moves on in
    // the same frame.
    if (pauseUntil_ < 0) pauseUntil_ = now + waypointPause;
    if (now < pauseUntil_) return;
    pauseUntil_ = -1;
    waypoint_ = waypointGroup->Next(waypoint_, walkDirection_);
    GoTo(waypointGroup->Point(waypoint_), walkSpeed);
}

void ZombieAI::RunChase() {
    TargetRecord* t = target_.Get();
    double now = Now();
    // With chaseMemory 10, prey last sensed at 100 s is given up just after 110 s.
    if (!t || now - lastSensed_ > chaseMemory) {
        target_.Reset();
        ChangeState(HasWalk() ? State::Patrol : State::Idle, "lost the scent");
        return;
    }
    Vector3 self = transform().GetPosition();
    Vector3 there = t->Position();
    // Tested before the bite, since the default blastRange of 2 is wider than attackRange at 1.6.
    // Without a hook it falls through to biting and warns once.
    if (needBlast) {
        if (WithinReach(self, there, blastRange)) {
            if (ai_->hooks.blast) {
                blasted_ = true;
                ChangeState(State::Exploding, "close enough to blow up");
                ai_->hooks.blast({this, t, self});
                return;
            }
            if (!warnedNoBlastHook_) {
                warnedNoBlastHook_ = true;
                Log::Warn("ZombieAI on '{}' needs to blast but no blast hook is set: it bites instead",
                          gameObject().name);
            }
        }
    }
    if (WithinReach(self, there, attackRange)) {
        ChangeState(State::Attack, "in reach of " + t->gameObject().name);
        return;
    }
    // Repaths at most once per repathInterval, and then only if the prey has moved more than 0.3
    // from the last goal or there is no path to follow.
    if (now >= nextPath_ && (glm::distance(there, lastPath_) > 0.3f || !nav_ || !nav_->hasPath())) {
        nextPath_ = now + repathInterval;
        GoTo(there, runSpeed);
    }
}

void ZombieAI::RunAttack() {
    TargetRecord* t = target_.Get();
    if (!t) return;
    double now = Now();
    Vector3 self = transform().GetPosition();
    Vector3 there = t->Position();
    if (swinging_) {
        if (now < swingLands_) return;
        swinging_ = false;
        // The windup is taken off so that swings start attackInterval apart: begun at 10.0 with
        // 0.4 and 1.2, a blow lands at 10.4 and the next may start at 11.2. A windup longer than
        // the interval leaves no extra wait.
        nextSwing_ = now + std::max(0.f, attackInterval - attackWindup);
        if (WithinReach(self, there, attackRange * 1.25f)) {
            // Counts blows that land in reach, even when no melee hook is set.
            ++strikes_;
            if (ai_->hooks.melee) ai_->hooks.melee({this, t, attackDamage});
        }
        return;
    }
    // The wider reach stops flicker between states: by default Attack begins at 1.6 and is left
    // only beyond 2.0. A swing under way is finished first, as the branch above returns.
    if (!WithinReach(self, there, attackRange * 1.25f)) {
        ChangeState(State::Chase, t->gameObject().name + " got away");
        return;
    }
    if (now >= nextSwing_ && AngleTo(there) < 45.f) {
        swinging_ = true;
        swingLands_ = now + attackWindup;
    }
}

void ZombieAI::Face(float dt) {
    TargetRecord* t = target_.Get();
    if (state_ == State::Attack && t) {
        TurnTowards(t->Position(), turnSpeed, dt);
        return;
    }
    if (state_ == State::Exploding || !nav_) return;
    Vector3 v = nav_->velocity();
    v.y = 0;
    // Below this speed the direction of travel is too unsteady to follow, so the zombie keeps its
    // heading.
    if (glm::length(v) > 0.2f) TurnTowards(transform().GetPosition() + v, turnSpeed, dt);
}

void ZombieAI::Kill() {
    if (state_ == State::Dead) return;
    // Becoming Dead first makes a nested Kill, say from a registry listener, return at once.
    ChangeState(State::Dead, "killed");
    target_.Reset();
    if (nav_) nav_->SetEnabled(false);
    if (ai_) ai_->npcs().Unregister(*this);
    if (fallOnDeath) {
        BodyFall* fall = gameObject().GetComponent<BodyFall>();
        if (!fall) {
            fall = gameObject().AddComponent<BodyFall>();
            // Only a BodyFall added here gets this mask; one already on the object keeps its own
            // settings.
            fall->wallMask = sightMask;
        }
        // The body topples backwards, away from where it was facing.
        fall->Begin(-transform().Forward());
    }
    EndLife();
    SetEnabled(false);
}

}  // namespace engine
