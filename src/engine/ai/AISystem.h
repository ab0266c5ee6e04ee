#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/ai/AIHooks.h"
#include "engine/ai/AIStateChange.h"
#include "engine/ai/AgentStats.h"
#include "engine/ai/CoverMap.h"
#include "engine/ai/NpcRegistry.h"
#include "engine/ai/TargetRegistry.h"
#include "engine/core/World.h"

namespace engine {

class AIAgent;
class NavMesh;
class TargetRecord;

// The AI of one world: the registry of targets, the NPC registry, the hooks through which
// agents fire, throw and strike, the state-change log sink, the cover spots of the current
// map, the per-frame budget of sight rays and the statistics of every agent life.
//
// The ray budget is shared by all agents and refilled after the components' Update each
// frame, so however many agents look at once, perception costs at most rayBudgetPerFrame rays
// a frame; an agent that finds the budget spent looks again next frame.
//
// When the active scene unloads, its cover spots and registrations go with it; hooks, the
// log sink and statistics stay until changed or reset.
class AISystem final : public System {
public:
    AISystem();
    ~AISystem() override;

    // The system of the current world, added to it on first use.
    static AISystem& Get();
    // The system of the current world; null when it has none.
    static AISystem* Find();

    AIHooks hooks;
    // Hears every change of state of every agent (for --ai-log).
    std::function<void(const AIStateChange&)> onStateChange;
    int rayBudgetPerFrame = 24;
    // Agents below this height have fallen through the floor. NaN: one metre below the lowest
    // point of the navigation mesh.
    float floorY = std::numeric_limits<float>::quiet_NaN();

    TargetRegistry& targets() { return targets_; }
    NpcRegistry& npcs() { return npcs_; }

    // Takes one ray from this frame's budget; false when it is spent.
    bool SpendRay();
    int raysThisFrame() const { return raysThisFrame_; }
    long long raysTotal() const { return raysTotal_; }

    void ReportStateChange(const AIStateChange& change);
    // Every enabled agent within `radius` of `at` hears it.
    void MakeNoise(const Vector3& at, float radius, TargetRecord* source);
    const std::vector<AIAgent*>& agents() const { return agents_; }

    // The navigation mesh of the world's NavigationSystem; null without one.
    NavMesh* navMesh() const;
    float FloorHeight() const;
    // Cover spots: those found along the walls of the current navigation mesh plus the marked
    // CoverPoints. ReadyCover first finds them again when the mesh changed since (BuildCover
    // does it ahead of time, once the map's colliders exist); cover() returns them as they are.
    CoverMap& cover() { return cover_; }
    CoverMap& ReadyCover();
    void BuildCover();
    CoverMap::Settings coverSettings;

    // One record per agent life, in the order they started.
    const std::vector<AgentStats>& agentStats() const { return stats_; }
    // Forgets ended lives; living agents keep their records, restarted from now.
    void ResetStatistics();

    void Update() override;
    void OnSceneUnloading(Scene& scene) override;

private:
    friend class AIAgent;
    int BeginStats(AIAgent& agent);
    AgentStats& StatsAt(int index) { return stats_[static_cast<size_t>(index)]; }
    void AddAgent(AIAgent& agent);
    void RemoveAgent(AIAgent& agent);

    TargetRegistry targets_;
    NpcRegistry npcs_;
    CoverMap cover_;
    const NavMesh* coverMesh_ = nullptr;
    std::vector<AIAgent*> agents_;
    std::vector<AgentStats> stats_;
    std::vector<AIAgent*> statsOwners_;
    int raysThisFrame_ = 0;
    long long raysTotal_ = 0;
};

}  // namespace engine
