#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ai/NavMesh.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class NavMeshAgent;
class NavMeshCache;

// One life of an agent: from being enabled to being disabled or destroyed.
struct NavAgentRecord {
    // Name of the agent's object.
    std::string name;
    // Game time it was enabled, and disabled or destroyed (-1 while it lives).
    double startTime = 0;
    double endTime = -1;
    // Metres its object moved, sampled once per update; warps and jumps of more than a metre
    // in one frame are not counted.
    float travelled = 0;
    int offMeshEvents = 0;
    bool alive() const { return endTime < 0; }
    double Lifetime(double now) const { return (alive() ? now : endTime) - startTime; }
};

// Owns the current map's navigation mesh and the DetourCrowd that moves every enabled
// NavMeshAgent with local avoidance.
//
// The crowd advances once per frame in Update (after the components' Update, so a destination
// set in Update is followed the same frame) by Time::deltaTime: game time, so bullet time slows
// agents and a paused game (time scale 0) holds them. Agents enabled without a mesh, or away from
// it, wait and are placed on it as soon as a mesh is set or they come near it. Setting another
// mesh places every agent again and drops their paths.
//
// When a scene unloads, its agents are dropped (never touched again); when the active scene
// unloads, the mesh goes too (it is the map's), and agents of the persistent scene wait for the
// next one. Meshes come from a NavMeshCache (NavMeshCache::Shared() unless told otherwise), so
// reloading a map does not build again.
//
// Statistics for match reports: an off-mesh event is counted each time an agent's object (its
// position less baseOffset) ends an update more than kOffMeshDistance from the mesh surface after
// being on it (or when it first shows up away from it); and every agent life keeps a record of the distance
// travelled. Both cover the time since the mesh was set or ResetStatistics.
class NavigationSystem : public System {
public:
    static constexpr int kDefaultMaxAgents = 64;
    static constexpr float kOffMeshDistance = 0.5f;

    explicit NavigationSystem(int maxAgents = kDefaultMaxAgents);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // The system of the current world (or of `world`), added to it on first use.
    static NavigationSystem& Get();
    static NavigationSystem& Get(World& world);
    // The system of the current world; null when there is none.
    static NavigationSystem* Find();

    // The mesh of `mapName` for `geometry`, from the cache or built, made current. Throws
    // NavMeshBuildError (and keeps the current mesh) when it cannot be built.
    NavMesh& LoadNavMesh(const std::string& mapName, const NavMeshGeometry& geometry,
                         const NavMeshSettings& settings = {});
    void SetNavMesh(std::shared_ptr<NavMesh> mesh);
    void ClearNavMesh();
    // Null while no map is loaded.
    NavMesh* navMesh() const;
    // The map name the current mesh was loaded under (LoadNavMesh); empty for a mesh set
    // directly or none.
    const std::string& navMeshName() const;
    void SetCache(NavMeshCache& cache);
    NavMeshCache& cache() const;

    void Update() override;
    void OnSceneUnloading(Scene& scene) override;

    int maxAgents() const;
    // Enabled agents, on the mesh or waiting.
    int AgentCount() const;
    // Agents placed on the mesh and moved by the crowd.
    int CrowdAgentCount() const;

    int offMeshEvents() const;
    const std::vector<NavAgentRecord>& agentRecords() const;
    // Starts the statistics again; living agents get a fresh record.
    void ResetStatistics();

private:
    friend class NavMeshAgent;
    struct Impl;

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, const Vector3& point);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vector3& point);
    float RemainingDistance(NavMeshAgent& agent);
    Vector3 Velocity(const NavMeshAgent& agent) const;
    Vector3 DesiredVelocity(const NavMeshAgent& agent) const;
    Vector3 NextPosition(const NavMeshAgent& agent) const;
    Vector3 SteeringTarget(const NavMeshAgent& agent) const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
