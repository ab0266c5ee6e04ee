#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavigationSystem;

// Moves its object along the navigation mesh of the world's NavigationSystem, with avoidance of
// the other agents (DetourCrowd).
//
// Enabled, it joins the crowd at the nearest mesh point to its object's position less
// baseOffset, when one lies within 1 m across and 1.5 m up or down (else it waits until its
// object comes that near); disabled or destroyed, it leaves the crowd and is never touched again.
// Paths are planned at once in SetDestination, so pathPending is always false.
//
// With updatePosition the agent writes its object's position after each crowd update (on the
// mesh surface, raised by baseOffset); moving the object from game code moves the agent there.
// Without it, game code moves the object itself (a character controller, physics) from
// desiredVelocity or nextPosition, and each update starts from wherever the object got to.
// With updateRotation the object turns (about the vertical) toward its direction of travel at
// angularSpeed.
//
// Arrival: once the path length left is within stoppingDistance the agent stops steering and
// brakes; hasPath stays true until ResetPath. With autoBraking it slows down ahead of time so it
// comes to rest there. Pushed well away after arriving, it walks back.
class NavMeshAgent : public Component {
public:
    enum ObstacleAvoidanceType {
        NoObstacleAvoidance = 0,
        LowQualityObstacleAvoidance = 1,
        MedQualityObstacleAvoidance = 2,
        GoodQualityObstacleAvoidance = 3,
        HighQualityObstacleAvoidance = 4,
    };

    // Metres per second, degrees per second, metres per second squared.
    float speed = 3.5f;
    float angularSpeed = 120;
    float acceleration = 8;
    float stoppingDistance = 0;
    float radius = 0.4f;
    float height = 1.8f;
    // Height of the object's origin above the mesh surface.
    float baseOffset = 0;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
    ObstacleAvoidanceType obstacleAvoidanceType = HighQualityObstacleAvoidance;
    // Holds the agent where it is (braking) and keeps its path.
    bool isStopped = false;

    void Configure(ConfigReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;

    // Plans a path to the mesh point nearest `point` and follows it. False (and the old path
    // kept) when the agent is not on the mesh, `point` is not near it or cannot be reached.
    bool SetDestination(const Vector3& point);
    void ResetPath();
    // Moves the agent and its object at once to the mesh point nearest `point`, dropping the
    // path; false (nothing moves) when no mesh point is as near as for joining the crowd.
    bool Warp(const Vector3& point);

    // The point last asked for, as given.
    Vector3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    // Path length left to the destination; 0 without a path. Exact near the end; further away
    // measured a few times a second and counted down by the distance walked in between.
    float remainingDistance();
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    Vector3 velocity() const;
    // The velocity the agent wants this step (after avoidance).
    Vector3 desiredVelocity() const;
    // Where the agent's object belongs after the last update (on the mesh, raised by baseOffset).
    Vector3 nextPosition() const;
    // The next corner of the path, or the agent's position without one.
    Vector3 steeringTarget() const;
    // Metres travelled since it was enabled (as in its NavAgentRecord).
    float travelledDistance() const { return travelled_; }

private:
    friend class NavigationSystem;

    NavigationSystem* system_ = nullptr;
    int crowdIndex_ = -1;
    // Flips every crowd update: the agent plans its velocity on one of every two.
    bool planSkipped_ = false;
    int record_ = -1;
    bool hasPath_ = false;
    bool arrived_ = false;
    bool returning_ = false;
    Vector3 destination_{0, 0, 0};
    // The destination on the mesh.
    Vector3 target_{0, 0, 0};
    // Object position written by the last update, to notice game code moving the object.
    Vector3 lastWritten_{0, 0, 0};
    bool written_ = false;
    Vector3 lastSample_{0, 0, 0};
    bool sampled_ = false;
    bool offMesh_ = false;
    bool crowdFullWarned_ = false;
    float travelled_ = 0;
    // Path length measured exactly at a frame, and the distance travelled then.
    long long remainingFrame_ = -1;
    float remaining_ = 0;
    float remainingTravelled_ = 0;
};

}  // namespace engine
