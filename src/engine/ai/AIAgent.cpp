/*
 * Gives AI agents their shared senses, turning and life statistics. Enabling registers the agent
 * with the AISystem and, the first time, opens a statistics record there; statsIndex_ is the
 * agent's key to it. TrackStats then updates that record until EndLife closes it. Perception is
 * paced by PerceptionDue, and sight rays are drawn from the system's shared budget.
 */
#include "engine/ai/AIAgent.h"

#include <cmath>

#include "engine/ai/AISystem.h"
#include "engine/ai/NavMesh.h"
#include "engine/ai/NavMeshAgent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {
// How often the agent's place on the navigation mesh is checked, seconds.
constexpr double kMeshCheckInterval = 0.25;
// Moves longer than this in one frame are teleports, not travel.
constexpr float kTeleportDistance = 3.f;
constexpr float kOffMeshTolerance = 0.6f;
}  // namespace

void AIAgent::Awake() {
    ai_ = &AISystem::Get();
    nav_ = gameObject().GetComponent<NavMeshAgent>();
}

void AIAgent::OnEnable() {
    ai_ = &AISystem::Get();
    ai_->AddAgent(*this);
    // Enabling again continues the same record. Taking the position here keeps the first
    // TrackStats from measuring travel from the origin.
    if (statsIndex_ < 0) {
        statsIndex_ = ai_->BeginStats(*this);
        lastPosition_ = transform().GetPosition();
    }
}

void AIAgent::OnDisable() {
    if (ai_) ai_->RemoveAgent(*this);
}

void AIAgent::OnDestroy() {
    EndLife();
}

const AgentStats* AIAgent::Stats() const {
    if (!ai_ || statsIndex_ < 0) return nullptr;
    return &ai_->StatsAt(statsIndex_);
}

void AIAgent::CountKill() {
    if (ai_ && statsIndex_ >= 0) ++ai_->StatsAt(statsIndex_).kills;
}

Vector3 AIAgent::EyePosition() const {
    return transform().GetPosition() + Vector3(0, eyeHeight, 0);
}

AIAgent::Sight AIAgent::LineOfSight(const Vector3& from, const Vector3& to) {
    // Deferred means that no ray was cast, so it says nothing about whether the view is clear.
    if (!ai_->SpendRay()) return Sight::Deferred;
    return Physics::Linecast(from, to, sightMask, QueryTriggerInteraction::Ignore) ? Sight::Blocked
                                                                                   : Sight::Visible;
}

// Compares cosines instead of angles: a 90 degree field accepts directions within 45 degrees of
// forward, a dot product of about 0.707 or more. Height counts too, and a point at the eye itself
// is in view.
bool AIAgent::InViewCone(const Vector3& point, float fieldOfViewDegrees) const {
    Vector3 to = point - EyePosition();
    float len = glm::length(to);
    if (len < 1e-4f) return true;
    float cosHalf = std::cos(fieldOfViewDegrees * 0.5f * math::kDeg2Rad);
    return glm::dot(transform().Forward(), to / len) >= cosHalf;
}

void AIAgent::RecordStateChange(const char* from, const char* to, std::string reason) {
    AIStateChange c{gameObject().name, Kind(), from, to, std::move(reason), Time::timeAsDouble()};
    history_.push_back(c);
    while (static_cast<int>(history_.size()) > std::max(historySize, 1)) history_.pop_front();
    if (ai_) ai_->ReportStateChange(c);
}

void AIAgent::TrackStats() {
    if (!ai_ || statsIndex_ < 0 || lifeEnded_) return;
    AgentStats& s = ai_->StatsAt(statsIndex_);
    Vector3 p = transform().GetPosition();
    float moved = glm::distance(p, lastPosition_);
    // A jump of 3 m or more adds nothing, but lastPosition_ still moves on, so the next frame
    // measures from the new place.
    if (moved < kTeleportDistance) s.travelled += moved;
    lastPosition_ = p;
    s.minY = std::min(s.minY, p.y);
    if (p.y < ai_->FloorHeight()) s.fellBelowFloor = true;
    double now = Time::timeAsDouble();
    if (now >= nextMeshCheck_) {
        nextMeshCheck_ = now + kMeshCheckInterval;
        if (NavMesh* mesh = ai_->navMesh()) {
            bool on = mesh->IsOnMesh(p, kOffMeshTolerance);
            // Only the step from on to off counts; an agent that stays off the mesh for many
            // checks adds one event.
            if (!on && wasOnMesh_) ++s.offMeshEvents;
            wasOnMesh_ = on;
        }
    }
}

void AIAgent::EndLife() {
    if (lifeEnded_ || !ai_ || statsIndex_ < 0) return;
    lifeEnded_ = true;
    ai_->StatsAt(statsIndex_).endTime = Time::timeAsDouble();
    // With the owner cleared, ResetStatistics drops this record and does not reach for an agent
    // that may be destroyed.
    ai_->statsOwners_[static_cast<size_t>(statsIndex_)] = nullptr;
}

float AIAgent::AngleTo(const Vector3& point) const {
    Vector3 to = point - transform().GetPosition();
    to.y = 0;
    Vector3 f = transform().Forward();
    f.y = 0;
    if (glm::length(to) < 1e-4f || glm::length(f) < 1e-4f) return 0;
    return math::Angle(f, to);
}

// Height is ignored. At 180 degrees per second and a dt of 0.02 the step is at most 3.6 degrees,
// so an upright agent 10 degrees off gets 6.4 back.
float AIAgent::TurnTowards(const Vector3& point, float degreesPerSecond, float dt) {
    Vector3 to = point - transform().GetPosition();
    to.y = 0;
    if (glm::length(to) < 1e-3f) return 0;
    Quaternion want = math::LookRotation(glm::normalize(to));
    Quaternion now = transform().GetRotation();
    transform().SetRotation(math::RotateTowards(now, want, degreesPerSecond * dt));
    return math::Angle(transform().GetRotation(), want);
}

bool AIAgent::PerceptionDue(float interval) {
    double now = Time::timeAsDouble();
    // A negative nextLook_ marks the first call; the random delay keeps agents enabled together
    // from all looking in the same frame.
    if (nextLook_ < 0) nextLook_ = now + Random::Range(0.f, std::max(interval, 0.f));
    if (retryLook_ || now >= nextLook_) {
        retryLook_ = false;
        // Counted from now, not from the time that was due: with an interval of 0.2, a look due at
        // 10.00 but made at 10.03 is followed by one at 10.23.
        nextLook_ = now + interval;
        return true;
    }
    return false;
}

}  // namespace engine
