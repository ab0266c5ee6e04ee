#pragma once

#include <string>

#include "engine/ai/AIAgent.h"
#include "engine/core/Object.h"

namespace engine {

class TargetRecord;
class WaypointGroup;

// A zombie: walks its waypoint group (or stands) until it notices an enemy (seen in its cone
// with a clear line of sight, heard within hearingRadius, or hurt by it), then chases it on the
// navigation mesh and strikes it in melee range through the AISystem's melee hook; an
// exploding zombie (needBlast) asks the blast hook to blow it up instead once it is close.
// It keeps chasing for chaseMemory seconds after it last sensed its target.
//
// Enemies are the registered targets whose team is not its faction. While alive it is in the
// world's NpcRegistry (unless registerAsNpc is off); Kill unregisters it, which tells the
// registry's listeners about a non-ally's death once. Destroyed without dying, it leaves the
// registry silently.
//
// States, each change recorded with its reason: Idle, Patrol, Chase, Attack, Exploding, Dead.
class ZombieAI : public AIAgent {
public:
    enum class State { Idle, Patrol, Chase, Attack, Exploding, Dead };
    static const char* StateName(State s);

    int faction = 0;
    WaypointGroup* waypointGroup = nullptr;
    // Number (from 1) of the waypoint the walk starts at; 0: no waypoint walk.
    int firstWaypoint = 1;
    float waypointRadius = 1.f;
    // Seconds it stands at each waypoint.
    float waypointPause = 0.f;

    float walkSpeed = 1.2f;
    float runSpeed = 3.2f;
    float turnSpeed = 300.f;
    float fieldOfView = 120.f;
    float sightRange = 25.f;
    float hearingRadius = 8.f;
    float perceptionInterval = 0.3f;
    float chaseMemory = 10.f;
    float repathInterval = 0.3f;

    // A blow starts within attackRange, lands attackWindup seconds later if the target is
    // still within reach (attackRange x 1.25), and the next may start attackInterval after.
    float attackRange = 1.6f;
    float attackWindup = 0.4f;
    float attackInterval = 1.2f;
    float attackDamage = 10.f;

    bool needBlast = false;
    float blastRange = 2.f;
    bool registerAsNpc = true;
    // Topple the body on death (off when the game swaps in a dead body of its own).
    bool fallOnDeath = true;

    void Configure(ConfigReader& reader) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    const char* Kind() const override { return "zombie"; }
    int Faction() const override { return faction; }
    bool isDead() const override { return state_ == State::Dead; }
    void HearNoise(const Vector3& at, TargetRecord* source) override;

    // Gives it a walk; it starts at firstWaypoint when not chasing.
    void SetWaypointGroup(WaypointGroup* group);
    // Hurt by `attacker`: it goes for it (an unknown attacker changes nothing).
    void OnDamage(TargetRecord* attacker);
    // Makes `target` its prey at once.
    void Alert(TargetRecord& target, const std::string& reason);
    void Kill() override;

    State state() const { return state_; }
    TargetRecord* target() const { return target_.Get(); }
    int currentWaypoint() const { return waypoint_; }
    bool blasted() const { return blasted_; }
    int strikes() const { return strikes_; }

private:
    void ChangeState(State to, std::string reason);
    void Enter(State s);
    void Sense();
    bool IsEnemy(const TargetRecord& t) const;
    bool HasWalk() const;
    void RunPatrol();
    void RunChase();
    void RunAttack();
    void Face(float dt);
    void GoTo(const Vector3& p, float speed);
    void DropGoneTarget();

    State state_ = State::Idle;
    double stateSince_ = 0;
    Ref<TargetRecord> target_;
    double lastSensed_ = -1e9;
    Vector3 lastPath_{0, 0, 0};
    double nextPath_ = 0;
    int waypoint_ = 0;
    int walkDirection_ = 1;
    double pauseUntil_ = -1;
    bool swinging_ = false;
    double swingLands_ = 0;
    double nextSwing_ = 0;
    int strikes_ = 0;
    bool blasted_ = false;
    bool warnedNoBlastHook_ = false;
};

}  // namespace engine
