#include "engine/ai/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourPathQueue.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/ai/NavMeshAgent.h"
#include "engine/ai/NavMeshCache.h"
#include "engine/ai/NavMeshImpl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// DetourCrowd's corridors hold this many polygons; a longer path is cut and the crowd plans the
// rest when the agent gets near the cut.
constexpr int kCorridorPolys = 256;
// Room for the search result in Plan, which hands at most the first kCorridorPolys of it to the
// corridor.
constexpr int kSearchPolys = 1024;
// Within this of the wanted stop the agent has arrived.
constexpr float kArriveTolerance = 0.03f;
// Share of the acceleration braking plans with.
constexpr float kBrakingShare = 0.8f;
// Braking never drops below this, so the last centimetres take no time.
constexpr float kMinApproachSpeed = 0.5f;
// Moved further than this in one frame by game code, the agent is placed again rather than
// walked there along the surface.
constexpr float kFollowLimit = 1.f;
// At 60 frames a second this is four path measurements a second for an agent.
constexpr long long kRemainingRefreshFrames = 15;
// Half sizes: a foot up to 1 m aside or 1.5 m above or below the mesh can still be placed.
const Vector3 kPlaceExtents{1.f, 1.5f, 1.f};

struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// Points into the vector itself, so the vector must outlive the Detour call that reads it.
const float* F(const Vector3& v) {
    return &v.x;
}
Vector3 V(const float* f) {
    return Vector3(f[0], f[1], f[2]);
}
// Ignores height, so a point straight above another is at distance 0.
float Horizontal(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

}  // namespace

struct NavigationSystem::Impl {
    int maxAgents;
    std::shared_ptr<NavMesh> mesh;
    std::string meshName;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    // Not owned: a cache given to SetCache must outlive its use here.
    NavMeshCache* cache = &NavMeshCache::Shared();
    // Not owned either; agents come and go through Register and Unregister.
    std::vector<NavMeshAgent*> agents;
    // Agents refer to their record by index. Closed records stay in the list, so these indices
    // hold until ResetStatistics empties it and opens new ones.
    std::vector<NavAgentRecord> records;
    int offMeshEvents = 0;

    NavMesh::Impl& M() const { return mesh->impl(); }
    const dtQueryFilter* Filter() const { return &M().walkFilter; }
    // Null while the agent has no place in the crowd, which callers must check unless they already
    // know its index is valid.
    dtCrowdAgent* Agent(const NavMeshAgent& a) const {
        return a.crowdIndex_ >= 0 && crowd ? crowd->getEditableAgent(a.crowdIndex_) : nullptr;
    }

    static Vector3 Foot(const NavMeshAgent& a) {
        return a.gameObject().transform().GetPosition() - math::kUp * a.baseOffset;
    }

    dtCrowdAgentParams Params(const NavMeshAgent& a, float maxSpeed) const {
        dtCrowdAgentParams p{};
        p.radius = a.radius;
        p.height = a.height;
        p.maxAcceleration = a.acceleration;
        p.maxSpeed = maxSpeed;
        // Only near neighbours and walls steer the avoidance: in a crowd of bots the far ones
        // cost samples and change nothing.
        // Only near neighbours and walls steer the avoidance: in a crowd of bots the far ones
        // cost samples and change nothing.
        p.collisionQueryRange = a.radius * 8;
        p.pathOptimizationRange = a.radius * 30;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        if (a.obstacleAvoidanceType != NavMeshAgent::NoObstacleAvoidance) {
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            p.obstacleAvoidanceType =
                static_cast<unsigned char>(std::clamp(a.obstacleAvoidanceType - 1, 0, 3));
        }
        p.queryFilterType = 0;
        return p;
    }

    void MakeCrowd() {
        crowd.reset(dtAllocCrowd());
        float maxRadius = std::max(1.f, mesh->settings().agentRadius * 2);
        if (!crowd || !crowd->init(maxAgents, maxRadius, M().mesh.get()))
            throw std::runtime_error("navigation: out of memory for a crowd of " + std::to_string(maxAgents));
        crowd->getEditableFilter(0)->setIncludeFlags(navflags::kWalk);
        // Low, medium, good and high quality: more velocity samples each.
        struct Quality {
            unsigned char divs, rings, depth;
        };
        const Quality qualities[] = {{5, 2, 1}, {5, 2, 2}, {6, 2, 2}, {7, 2, 2}};
        for (int i = 0; i < 4; ++i) {
            dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
            p.velBias = 0.5f;
            p.adaptiveDivs = qualities[i].divs;
            p.adaptiveRings = qualities[i].rings;
            p.adaptiveDepth = qualities[i].depth;
            crowd->setObstacleAvoidanceParams(i, &p);
        }
    }

    // Puts the agent on the mesh near its object; false when the object is away from the mesh
    // or the crowd is full.
    bool Place(NavMeshAgent& a) {
        if (!crowd) return false;
        Vector3 onMesh;
        dtPolyRef ref = M().Nearest(Foot(a), kPlaceExtents, onMesh);
        if (!ref) return false;
        dtCrowdAgentParams p = Params(a, a.speed);
        int idx = crowd->addAgent(F(onMesh), &p);
        if (idx < 0) {
            if (!a.crowdFullWarned_)
                Log::Warn("navigation: {} cannot join the crowd, all {} places are taken",
                          a.gameObject().name, maxAgents);
            a.crowdFullWarned_ = true;
            return false;
        }
        a.crowdIndex_ = idx;
        // Neighbours in the crowd plan on alternate updates, so the work is spread evenly. Counted
        // from the agent's own updates, never the clock's frames: a replay loads in another number
        // of frames.
        a.planSkipped_ = (idx & 1) != 0;
        ResetAt(*crowd->getEditableAgent(idx), ref, onMesh);
        return true;
    }

    // Stands the crowd agent still at `pos` on polygon `ref`, without a move request.
    void ResetAt(dtCrowdAgent& ag, dtPolyRef ref, const Vector3& pos) {
        ag.corridor.reset(ref, F(pos));
        // Walls, neighbours and corners gathered at the old place would otherwise steer the agent
        // at the new one.
        ag.boundary.reset();
        ag.partial = false;
        ag.topologyOptTime = 0;
        ag.targetReplanTime = 0;
        ag.nneis = 0;
        ag.ncorners = 0;
        dtVset(ag.dvel, 0, 0, 0);
        dtVset(ag.nvel, 0, 0, 0);
        dtVset(ag.vel, 0, 0, 0);
        dtVcopy(ag.npos, F(pos));
        ag.desiredSpeed = 0;
        ag.state = DT_CROWDAGENT_STATE_WALKING;
        ag.targetState = DT_CROWDAGENT_TARGET_NONE;
        ag.targetRef = 0;
        ag.targetReplan = false;
        // Forgets a path request that may still be queued for the old target.
        ag.targetPathqRef = DT_PATHQ_INVALID;
    }

    void LeaveCrowd(NavMeshAgent& a) {
        if (a.crowdIndex_ >= 0 && crowd) crowd->removeAgent(a.crowdIndex_);
        a.crowdIndex_ = -1;
    }

    // Plans from where the agent stands and hands the path to its corridor.
    bool Plan(NavMeshAgent& a, const Vector3& point, bool returning = false) {
        dtCrowdAgent* ag = Agent(a);
        if (!ag) return false;
        NavMesh::Impl& m = M();
        Vector3 target;
        dtPolyRef targetRef = m.Nearest(point, m.settings.queryExtents, target);
        // The corridor already knows which polygon the agent stands on. A search by position could
        // pick another floor where floors lie close above each other.
        dtPolyRef startRef = ag->corridor.getFirstPoly();
        // Different islands never connect: no need to search the whole island to learn that.
        if (!targetRef || !startRef || m.IslandOf(startRef) != m.IslandOf(targetRef)) return false;
        dtPolyRef path[kSearchPolys];
        int count = 0;
        if (dtStatusFailed(m.query->findPath(startRef, targetRef, ag->npos, F(target), Filter(), path, &count,
                                             kSearchPolys)) ||
            count == 0)
            return false;
        // A path of 300 polygons is cut to its first 256, while targetRef below still names the
        // real goal polygon. That mismatch is what makes the crowd replan as the cut comes near.
        ag->corridor.setCorridor(F(target), path, std::min(count, kCorridorPolys));
        ag->targetRef = targetRef;
        dtVcopy(ag->targetPos, F(target));
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
        ag->targetReplanTime = 0;
        ag->partial = false;
        // Marking the target valid skips the crowd's path queue, so the agent can set off in the
        // next step.
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        // Steer and Remaining may read the corners before the next crowd step. Left at zero after
        // a reset, they would make CornerDistance report a straight line that reaches the end.
        ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys,
                                                DT_CROWDAGENT_MAX_CORNERS, m.query.get(), Filter());
        a.target_ = target;
        a.hasPath_ = true;
        a.arrived_ = false;
        a.returning_ = returning;
        // Forces Remaining to measure the new path instead of counting down the old one.
        a.remainingFrame_ = -1;
        return true;
    }

    // Path length left along the corridor, exact up to the corridor's end.
    float ExactRemaining(const dtCrowdAgent& ag) const {
        constexpr int kMaxCorners = 256;
        float pts[kMaxCorners * 3];
        int n = 0;
        const NavMesh::Impl& m = M();
        // Pulls the corridor tight into corner points whose segments are summed below. If that
        // fails, the straight distance stands in for the path length.
        if (dtStatusFailed(m.query->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(),
                                                     ag.corridor.getPathCount(), pts, nullptr, nullptr, &n,
                                                     kMaxCorners)) ||
            n == 0)
            return dtVdist(ag.npos, ag.corridor.getTarget());
        float sum = 0;
        for (int i = 1; i < n; ++i) sum += dtVdist(&pts[(i - 1) * 3], &pts[i * 3]);
        return sum;
    }

    // Path length left: exact once the crowd's corners reach the end, otherwise the exact
    // length refreshed a few times a second less the distance walked since.
    float Remaining(NavMeshAgent& a) const {
        // Dereferences without a check: the agent must be in the crowd.
        const dtCrowdAgent& ag = *Agent(a);
        bool reachesEnd = false;
        float corners = CornerDistance(ag, reachesEnd);
        if (reachesEnd) return corners;
        long long frame = Time::frameCount();
        if (a.remainingFrame_ < 0 || frame - a.remainingFrame_ >= kRemainingRefreshFrames) {
            a.remaining_ = ExactRemaining(ag);
            a.remainingFrame_ = frame;
            a.remainingTravelled_ = a.travelled_;
        }
        // If 40 m were left when 100 m had been travelled, then at 103 m the estimate is 37 m. The
        // corners are a real part of the path, so their length is the lower limit when the
        // estimate falls too far.
        return std::max(corners, a.remaining_ - (a.travelled_ - a.remainingTravelled_));
    }

    // Length through the crowd's next corners; `reachesEnd` when they include the path's end.
    static float CornerDistance(const dtCrowdAgent& ag, bool& reachesEnd) {
        // Detour drops corners the agent has practically reached, so with none left the target
        // itself is the remaining stretch.
        if (ag.ncorners == 0) {
            reachesEnd = true;
            return dtVdist(ag.npos, ag.targetPos);
        }
        // The crowd keeps just the next few corners. Without the end flag on the last one, the sum
        // covers the first part of a longer path.
        reachesEnd = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
        float sum = dtVdist(ag.npos, ag.cornerVerts);
        for (int i = 1; i < ag.ncorners; ++i)
            sum += dtVdist(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
        return sum;
    }

    // Follows game code that moved the object since the last update.
    void FollowObject(NavMeshAgent& a) {
        dtCrowdAgent* ag = Agent(a);
        Vector3 pivot = a.gameObject().transform().GetPosition();
        // The object still stands exactly where WriteBack or Warp put it, so nothing else moved
        // it. With updatePosition off, game code owns the position and it is compared each time.
        if (a.updatePosition && a.written_ && pivot == a.lastWritten_) return;
        Vector3 foot = pivot - math::kUp * a.baseOffset;
        float moved = glm::distance(foot, V(ag->npos));
        // Absorbs the rounding from adding and subtracting baseOffset.
        if (moved < 1e-4f) return;
        NavMesh::Impl& m = M();
        if (moved <= kFollowLimit) {
            // Along the surface, so a wall between stops the agent at the wall.
            ag->corridor.movePosition(F(foot), m.query.get(), Filter());
            dtVcopy(ag->npos, ag->corridor.getPos());
            return;
        }
        Vector3 onMesh;
        dtPolyRef ref = m.Nearest(foot, kPlaceExtents, onMesh);
        if (!ref) {
            // Update checks the index again before steering, and Place retries in the next update.
            LeaveCrowd(a);
            return;
        }
        ResetAt(*ag, ref, onMesh);
        // A jump is not travel.
        a.sampled_ = false;
        // ResetAt has dropped the move request, so the path is planned again from the new place,
        // toward the point originally asked for.
        if (a.hasPath_ && !Plan(a, a.destination_)) a.hasPath_ = false;
    }

    // Speed for this update: held when stopped, braking toward the stop, and arrival.
    void Steer(NavMeshAgent& a) {
        dtCrowdAgent* ag = Agent(a);
        float desired = a.isStopped ? 0.f : a.speed;
        if (a.hasPath_ && a.arrived_) {
            if (Horizontal(V(ag->npos), a.target_) > a.stoppingDistance + std::max(0.5f, a.radius) &&
                !Plan(a, a.destination_, true))
                a.hasPath_ = false;
        } else if (a.hasPath_ && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            // The crowd's own replanning found no way on.
            a.hasPath_ = false;
        } else if (a.hasPath_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            bool reachesEnd = false;
            float left = CornerDistance(*ag, reachesEnd);
            float braking = a.acceleration > 0 ? a.speed * a.speed / (2 * a.acceleration) : 0.f;
            if (!reachesEnd && left < a.stoppingDistance + braking + 1) left = Remaining(a);
            if (left <= a.stoppingDistance + kArriveTolerance) {
                a.arrived_ = true;
                crowd->resetMoveTarget(a.crowdIndex_);
            } else if (!a.isStopped) {
                // Walking back after running on, it brakes even without autoBraking, or it
                // would run on again.
                if ((a.autoBraking || a.returning_) && a.acceleration > 0) {
                    // A little under full deceleration, so the velocity keeps up with the cap.
                    float cap = std::sqrt(2 * kBrakingShare * a.acceleration *
                                          std::max(0.f, left - a.stoppingDistance));
                    desired = std::min(a.speed, std::max(cap, std::min(a.speed, kMinApproachSpeed)));
                }
                if (reachesEnd && ag->ncorners > 0) {
                    // Detour slows agents within two radii of the end on its own; the braking
                    // above replaces that, so scale it back out.
                    float range = 2 * a.radius;
                    const float* last = &ag->cornerVerts[(ag->ncorners - 1) * 3];
                    float d = std::min(dtVdist2D(ag->npos, last), range);
                    desired /= std::max(d / range, 0.25f);
                }
            }
        }
        dtCrowdAgentParams p = Params(a, desired);
        if (p.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) {
            // Velocity planning (avoidance, the shortcut to the next corner) at 30 Hz, half the
            // agents each frame: between two plans the agent keeps its velocity, and a plan may
            // change it twice as fast, so speeds and stops come out as at 60 Hz. Collisions
            // and the walk along the surface still run every frame.
            a.planSkipped_ = !a.planSkipped_;
            if (a.planSkipped_) {
                p.updateFlags &=
                    static_cast<unsigned char>(~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS));
                p.maxAcceleration = 0;
            } else {
                p.maxAcceleration *= 2;
            }
        }
        crowd->updateAgentParameters(a.crowdIndex_, &p);
    }

    void WriteBack(NavMeshAgent& a, float dt) {
        const dtCrowdAgent* ag = Agent(a);
        Transform& t = a.gameObject().transform();
        if (a.updatePosition) {
            Vector3 pivot = V(ag->npos) + math::kUp * a.baseOffset;
            t.SetPosition(pivot);
            // Remembered so that FollowObject can tell this move from one made by game code.
            a.lastWritten_ = pivot;
            a.written_ = true;
        }
        if (a.updateRotation) {
            Vector3 dir(ag->vel[0], 0, ag->vel[2]);
            float len = glm::length(dir);
            // At a near standstill the direction is mostly noise and the division could be by
            // zero, so the agent keeps its facing.
            if (len > 0.05f) {
                Quaternion want = math::LookRotation(dir / len);
                t.SetRotation(math::RotateTowards(t.GetRotation(), want, a.angularSpeed * dt));
            }
        }
    }

    void Measure(NavMeshAgent& a) {
        Vector3 foot = Foot(a);
        // The first sample merely sets the starting point; without this, the way from an old or
        // unset sample would count as travel.
        if (a.sampled_) a.travelled_ += glm::distance(foot, a.lastSample_);
        a.lastSample_ = foot;
        a.sampled_ = true;
        // The agent's own position is on the mesh: near it is the cheap answer.
        const dtCrowdAgent* ag = Agent(a);
        bool on = (ag && glm::distance(foot, V(ag->npos)) <= kOffMeshDistance) ||
                  mesh->IsOnMesh(foot, kOffMeshDistance);
        NavAgentRecord* rec =
            a.record_ >= 0 && a.record_ < static_cast<int>(records.size()) ? &records[a.record_] : nullptr;
        // Counts the moment of leaving the mesh, not the time spent off it: a hundred frames
        // outside are one event and one warning.
        if (!on && !a.offMesh_) {
            ++offMeshEvents;
            if (rec) ++rec->offMeshEvents;
            Log::Warn("navigation: {} is off the navigation mesh at ({:.2f}, {:.2f}, {:.2f})",
                      a.gameObject().name, foot.x, foot.y, foot.z);
        }
        a.offMesh_ = !on;
        if (rec) rec->travelled = a.travelled_;
    }

    void OpenRecord(NavMeshAgent& a) {
        a.record_ = static_cast<int>(records.size());
        // The -1 stands for an end time not yet known, until CloseRecord fills it in.
        records.push_back({a.gameObject().name, Time::timeAsDouble(), -1, a.travelled_, 0});
    }
    void CloseRecord(NavMeshAgent& a) {
        if (a.record_ < 0 || a.record_ >= static_cast<int>(records.size())) return;
        records[a.record_].endTime = Time::timeAsDouble();
        records[a.record_].travelled = a.travelled_;
        a.record_ = -1;
    }

    // Slot numbers mean nothing once the crowd is gone, so each agent gives up its index along
    // with its path. The agents stay registered and can be placed in the next crowd.
    void DropPaths() {
        for (NavMeshAgent* a : agents) {
            a->crowdIndex_ = -1;
            a->hasPath_ = false;
            a->arrived_ = false;
            a->written_ = false;
        }
        crowd.reset();
    }
};

NavigationSystem::NavigationSystem(int maxAgents) : impl_(std::make_unique<Impl>()) {
    impl_->maxAgents = std::max(1, maxAgents);
}

NavigationSystem::~NavigationSystem() {
    // Agents may outlive the system, so their pointers back to it are cleared.
    for (NavMeshAgent* a : impl_->agents) {
        a->system_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

NavigationSystem& NavigationSystem::Get() {
    return Get(World::Current());
}

NavigationSystem& NavigationSystem::Get(World& world) {
    if (auto* s = world.GetSystem<NavigationSystem>()) return *s;
    return *world.AddSystem(std::make_unique<NavigationSystem>());
}

// Unlike Get, creates nothing: null when there is no current world or it has no navigation system.
NavigationSystem* NavigationSystem::Find() {
    return World::HasCurrent() ? World::Current().GetSystem<NavigationSystem>() : nullptr;
}

NavMesh& NavigationSystem::LoadNavMesh(const std::string& mapName, const NavMeshGeometry& geometry,
                                       const NavMeshSettings& settings) {
    // A failed build throws here, before anything is changed, so the previous mesh stays in use.
    std::shared_ptr<NavMesh> mesh = impl_->cache->GetOrBuild(mapName, geometry, settings);
    SetNavMesh(mesh);
    // Set last, because SetNavMesh clears the name.
    impl_->meshName = mapName;
    return *mesh;
}

void NavigationSystem::SetNavMesh(std::shared_ptr<NavMesh> mesh) {
    if (!mesh) {
        ClearNavMesh();
        return;
    }
    Impl& s = *impl_;
    s.DropPaths();
    s.mesh = std::move(mesh);
    s.meshName.clear();
    for (NavMeshAgent* a : s.agents) a->offMesh_ = false;
    // Closes the old counts and opens a fresh record per agent, so the figures belong to the new
    // mesh alone.
    ResetStatistics();
    s.MakeCrowd();
    // Those too far from the new mesh stay without a slot, and Update tries them again.
    for (NavMeshAgent* a : s.agents) s.Place(*a);
}

void NavigationSystem::ClearNavMesh() {
    impl_->DropPaths();
    impl_->mesh.reset();
    impl_->meshName.clear();
}
NavMesh* NavigationSystem::navMesh() const {
    return impl_->mesh.get();
}
const std::string& NavigationSystem::navMeshName() const {
    return impl_->meshName;
}
void NavigationSystem::SetCache(NavMeshCache& cache) {
    impl_->cache = &cache;
}
NavMeshCache& NavigationSystem::cache() const {
    return *impl_->cache;
}
int NavigationSystem::maxAgents() const {
    return impl_->maxAgents;
}
int NavigationSystem::AgentCount() const {
    return static_cast<int>(impl_->agents.size());
}
int NavigationSystem::CrowdAgentCount() const {
    dtCrowd* crowd = impl_->crowd.get();
    if (!crowd) return 0;
    int n = 0;
    // Detour's getAgentCount returns the number of slots, not of agents, so the active ones are
    // counted.
    for (int i = 0; i < crowd->getAgentCount(); ++i) n += crowd->getAgent(i)->active ? 1 : 0;
    return n;
}
int NavigationSystem::offMeshEvents() const {
    return impl_->offMeshEvents;
}
const std::vector<NavAgentRecord>& NavigationSystem::agentRecords() const {
    return impl_->records;
}

void NavigationSystem::ResetStatistics() {
    Impl& s = *impl_;
    s.records.clear();
    s.offMeshEvents = 0;
    for (NavMeshAgent* a : s.agents) {
        a->travelled_ = 0;
        a->sampled_ = false;
        s.OpenRecord(*a);
    }
}

void NavigationSystem::Update() {
    Impl& s = *impl_;
    float dt = Time::deltaTime();
    // In a frame without elapsed time nothing is placed, moved or measured.
    if (!s.crowd || dt <= 0) return;
    for (NavMeshAgent* a : s.agents) {
        if (a->crowdIndex_ < 0 && !s.Place(*a)) continue;
        s.FollowObject(*a);
        if (a->crowdIndex_ >= 0) s.Steer(*a);
    }
    // One step for all agents, after the last has been steered, so that avoidance works with the
    // current speeds of its neighbours.
    s.crowd->update(dt, nullptr);
    for (NavMeshAgent* a : s.agents) {
        if (a->crowdIndex_ >= 0) s.WriteBack(*a, dt);
        // Also runs for agents without a crowd slot, so one that could not be placed is reported
        // as off the mesh.
        s.Measure(*a);
    }
}

void NavigationSystem::OnSceneUnloading(Scene& scene) {
    Impl& s = *impl_;
    // Iterates over a copy, because Unregister erases from the list.
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(s.agents))
        if (&a->gameObject().scene() == &scene) Unregister(*a);
    if (&scene == &scene.world().ActiveScene()) ClearNavMesh();
}

void NavigationSystem::Register(NavMeshAgent& a) {
    Impl& s = *impl_;
    if (a.system_ == this) return;
    a.system_ = this;
    a.crowdIndex_ = -1;
    a.hasPath_ = false;
    a.arrived_ = false;
    a.written_ = false;
    a.sampled_ = false;
    a.offMesh_ = false;
    a.travelled_ = 0;
    s.agents.push_back(&a);
    s.OpenRecord(a);
    s.Place(a);
}

void NavigationSystem::Unregister(NavMeshAgent& a) {
    Impl& s = *impl_;
    if (a.system_ != this) return;
    s.LeaveCrowd(a);
    s.CloseRecord(a);
    std::erase(s.agents, &a);
    a.system_ = nullptr;
    a.hasPath_ = false;
    a.arrived_ = false;
}

bool NavigationSystem::SetDestination(NavMeshAgent& a, const Vector3& point) {
    Impl& s = *impl_;
    if (!s.crowd || (a.crowdIndex_ < 0 && !s.Place(a))) return false;
    Vector3 previous = a.destination_;
    a.destination_ = point;
    if (s.Plan(a, point)) return true;
    // Plan changes nothing before it fails, so an earlier path goes on. Later replanning reads
    // destination_, which must then still hold the point of that path.
    a.destination_ = previous;
    return false;
}

void NavigationSystem::ResetPath(NavMeshAgent& a) {
    a.hasPath_ = false;
    a.arrived_ = false;
    if (a.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->resetMoveTarget(a.crowdIndex_);
}

bool NavigationSystem::Warp(NavMeshAgent& a, const Vector3& point) {
    Impl& s = *impl_;
    if (!s.crowd) return false;
    Vector3 onMesh;
    dtPolyRef ref = s.M().Nearest(point, kPlaceExtents, onMesh);
    if (!ref) return false;
    // Place would start from where the object stands now, so an agent without a slot is added here
    // at the warp target instead.
    if (a.crowdIndex_ < 0) {
        dtCrowdAgentParams p = s.Params(a, a.speed);
        int idx = s.crowd->addAgent(F(onMesh), &p);
        if (idx < 0) return false;
        a.crowdIndex_ = idx;
    }
    s.ResetAt(*s.Agent(a), ref, onMesh);
    a.hasPath_ = false;
    a.arrived_ = false;
    Vector3 pivot = onMesh + math::kUp * a.baseOffset;
    a.gameObject().transform().SetPosition(pivot);
    // Recorded as written and sampled at the new place, so the jump is neither taken for a move by
    // game code nor counted as travel.
    a.lastWritten_ = pivot;
    a.written_ = true;
    a.lastSample_ = onMesh;
    a.sampled_ = true;
    return true;
}

float NavigationSystem::RemainingDistance(NavMeshAgent& a) {
    const dtCrowdAgent* ag = impl_->Agent(a);
    if (!ag || !a.hasPath_) return 0;
    // Arrival has cleared the crowd's target, so the straight distance to the stored one is used
    // instead of corners.
    if (a.arrived_) return dtVdist(ag->npos, F(a.target_));
    return impl_->Remaining(a);
}

Vector3 NavigationSystem::Velocity(const NavMeshAgent& a) const {
    const dtCrowdAgent* ag = impl_->Agent(a);
    return ag ? V(ag->vel) : Vector3(0);
}

Vector3 NavigationSystem::DesiredVelocity(const NavMeshAgent& a) const {
    const dtCrowdAgent* ag = impl_->Agent(a);
    // The velocity chosen after avoidance, before the acceleration limit that yields the one
    // returned by Velocity.
    return ag ? V(ag->nvel) : Vector3(0);
}

Vector3 NavigationSystem::NextPosition(const NavMeshAgent& a) const {
    const dtCrowdAgent* ag = impl_->Agent(a);
    // With updatePosition off, game code can read the crowd's position here and move the object
    // itself.
    return ag ? V(ag->npos) + math::kUp * a.baseOffset : a.gameObject().transform().GetPosition();
}

Vector3 NavigationSystem::SteeringTarget(const NavMeshAgent& a) const {
    const dtCrowdAgent* ag = impl_->Agent(a);
    if (!ag) return a.gameObject().transform().GetPosition();
    // The first corner is the next turn of the path. It lies on the mesh, without baseOffset.
    if (a.hasPath_ && !a.arrived_ && ag->ncorners > 0) return V(ag->cornerVerts);
    return V(ag->npos);
}

}  // namespace engine
