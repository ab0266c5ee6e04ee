/*
 * Holds the AI state that the agents of a world share. Agents add and remove themselves in
 * agents_, the list MakeNoise walks. stats_ and statsOwners_ run in parallel and are addressed by
 * the index each agent keeps, so they must change together. SpendRay counts up to the budget until
 * Update sets the count back to zero. Cover is built lazily, when ReadyCover finds a mesh other
 * than the one last used.
 */
#include "engine/ai/AISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ai/AIAgent.h"
#include "engine/ai/NavMesh.h"
#include "engine/ai/NavigationSystem.h"
#include "engine/ai/TargetRecord.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

AISystem::AISystem() = default;
AISystem::~AISystem() = default;

AISystem& AISystem::Get() {
    World& w = World::Current();
    if (AISystem* s = w.GetSystem<AISystem>()) return *s;
    return *w.AddSystem(std::make_unique<AISystem>());
}

AISystem* AISystem::Find() {
    return World::HasCurrent() ? World::Current().GetSystem<AISystem>() : nullptr;
}

bool AISystem::SpendRay() {
    if (raysThisFrame_ >= rayBudgetPerFrame) return false;
    ++raysThisFrame_;
    ++raysTotal_;
    return true;
}

void AISystem::ReportStateChange(const AIStateChange& change) {
    if (onStateChange) onStateChange(change);
}

void AISystem::MakeNoise(const Vector3& at, float radius, TargetRecord* source) {
    // A copy: hearing may change who is listening.
    std::vector<AIAgent*> listeners = agents_;
    for (AIAgent* a : listeners) {
        // An earlier listener's reaction may have removed this agent, so the pointer is looked up
        // before it is followed.
        if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) continue;
        if (a->isDead() || &a->gameObject() == (source ? &source->gameObject() : nullptr)) continue;
        if (glm::distance(a->transform().GetPosition(), at) <= radius) a->HearNoise(at, source);
    }
}

NavMesh* AISystem::navMesh() const {
    NavigationSystem* nav = NavigationSystem::Find();
    return nav ? nav->navMesh() : nullptr;
}

float AISystem::FloorHeight() const {
    if (!std::isnan(floorY)) return floorY;
    NavMesh* mesh = navMesh();
    // Nothing lies below minus infinity, so without a mesh no agent is marked as fallen.
    if (!mesh) return -std::numeric_limits<float>::infinity();
    Vector3 lo, hi;
    mesh->GetBounds(lo, hi);
    return lo.y - 1.f;
}

CoverMap& AISystem::ReadyCover() {
    if (navMesh() != coverMesh_) BuildCover();
    return cover_;
}

void AISystem::BuildCover() {
    NavMesh* mesh = navMesh();
    coverMesh_ = mesh;
    if (mesh)
        cover_.Build(*mesh, coverSettings);
    else
        cover_.Clear();
}

int AISystem::BeginStats(AIAgent& agent) {
    AgentStats s;
    s.name = agent.gameObject().name;
    s.kind = agent.Kind();
    s.combatantId = agent.CombatantId();
    s.faction = agent.Faction();
    s.startTime = Time::timeAsDouble();
    stats_.push_back(std::move(s));
    statsOwners_.push_back(&agent);
    return static_cast<int>(stats_.size()) - 1;
}

// Builds compacted lists and renumbers the agents to match. With records 0, 1 and 2, of which 1
// has ended, the agent at 2 moves to index 1. Identity fields are carried over, while travel,
// kills and the other totals start afresh.
void AISystem::ResetStatistics() {
    std::vector<AgentStats> kept;
    std::vector<AIAgent*> owners;
    for (size_t i = 0; i < stats_.size(); ++i) {
        if (!stats_[i].alive() || !statsOwners_[i]) continue;
        AgentStats s;
        s.name = stats_[i].name;
        s.kind = stats_[i].kind;
        s.combatantId = stats_[i].combatantId;
        s.faction = stats_[i].faction;
        s.startTime = Time::timeAsDouble();
        statsOwners_[i]->statsIndex_ = static_cast<int>(kept.size());
        kept.push_back(std::move(s));
        owners.push_back(statsOwners_[i]);
    }
    stats_ = std::move(kept);
    statsOwners_ = std::move(owners);
}

void AISystem::AddAgent(AIAgent& agent) {
    // Adding an agent twice has no effect, so it hears each noise once.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void AISystem::RemoveAgent(AIAgent& agent) {
    std::erase(agents_, &agent);
}

void AISystem::Update() {
    raysThisFrame_ = 0;
}

void AISystem::OnSceneUnloading(Scene& scene) {
    // Other scenes can unload without costing the active one its cover.
    if (&scene != &scene.world().ActiveScene()) return;
    cover_.Clear();
    // Forgetting the mesh makes ReadyCover build again for the next one, even if it is allocated
    // at the same address.
    coverMesh_ = nullptr;
}

}  // namespace engine
