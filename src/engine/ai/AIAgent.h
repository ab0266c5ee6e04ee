#pragma once

#include <deque>
#include <string>

#include "engine/ai/AIStateChange.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class AISystem;
class NavMeshAgent;
class TargetRecord;
struct AgentStats;

// What soldiers and zombies share: the world's AISystem, the NavMeshAgent that moves them (on
// the same object; without one an agent senses and fights but stays where it is), sight checks
// paid from the system's per-frame ray budget, a record of every change of behaviour state
// with its reason, and the statistics of this life.
//
// While enabled the agent is known to the AISystem (noises reach it). Its statistics record
// starts when it is first enabled and ends when it dies or is destroyed.
class AIAgent : public Component {
public:
    // How many state changes History keeps.
    int historySize = 32;
    // Height of the eyes above the object's origin.
    float eyeHeight = 1.6f;
    // Layers that block sight (the map's walls; characters do not): the default layer unless
    // content names others. A body this agent drops when it dies leans against them too.
    int sightMask = LayerMask::Bit(LayerTable::kDefaultLayer);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual const char* Kind() const = 0;
    virtual int Faction() const = 0;
    // The combatant id credited with this agent's kills; -1 when it has none.
    virtual int CombatantId() const { return -1; }
    virtual bool isDead() const = 0;
    // Stops the agent for good and drops its body.
    virtual void Kill() = 0;
    // A noise (a shot, a blast) at `at` that this agent is within earshot of; `source` made it.
    virtual void HearNoise(const Vector3& at, TargetRecord* source) = 0;

    // Oldest first, at most historySize.
    const std::deque<AIStateChange>& History() const { return history_; }
    // This life's statistics; null before the agent was first enabled.
    const AgentStats* Stats() const;
    // Credits this agent with a kill in its statistics.
    void CountKill();
    NavMeshAgent* navAgent() const { return nav_; }
    Vector3 EyePosition() const;

protected:
    enum class Sight { Visible, Blocked, Deferred };
    // A line-of-sight ray against sightMask, if this frame's ray budget allows it.
    Sight LineOfSight(const Vector3& from, const Vector3& to);
    bool InViewCone(const Vector3& point, float fieldOfViewDegrees) const;
    // Records a change of state (and hands it to the system's log sink).
    void RecordStateChange(const char* from, const char* to, std::string reason);
    // Per-frame bookkeeping of the statistics; subclasses call it from Update.
    void TrackStats();
    void EndLife();
    // Turns the object about the vertical toward `point` by at most degreesPerSecond x dt;
    // returns the angle left, degrees.
    float TurnTowards(const Vector3& point, float degreesPerSecond, float dt);
    float AngleTo(const Vector3& point) const;
    // Game time of the next perception tick; first ones spread over `interval`.
    bool PerceptionDue(float interval);
    void PerceptionRetry() { retryLook_ = true; }

    AISystem* ai_ = nullptr;
    NavMeshAgent* nav_ = nullptr;

private:
    friend class AISystem;
    std::deque<AIStateChange> history_;
    int statsIndex_ = -1;
    bool lifeEnded_ = false;
    Vector3 lastPosition_{0, 0, 0};
    double nextMeshCheck_ = 0;
    bool wasOnMesh_ = true;
    double nextLook_ = -1;
    bool retryLook_ = false;
};

}  // namespace engine
