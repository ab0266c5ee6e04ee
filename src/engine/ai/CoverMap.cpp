/*
 * Finds cover spots along navigation mesh edges, stores them and hands them out to agents. Build
 * and AddMarked append to spots_ and occupants_ together, so one index names the same spot in
 * both. Near turns a point into such indices, which Claim, Release and Occupant take. Build and
 * Clear renumber the spots and raise generation_, the sign that an index kept from before is
 * stale.
 */
#include "engine/ai/CoverMap.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/ai/AIAgent.h"
#include "engine/ai/NavMesh.h"
#include "engine/physics/Physics.h"

namespace engine {

CoverMap::CoverMap() = default;
CoverMap::~CoverMap() = default;

// Two spots match when they are closer than merge horizontally, within 1 m in height and have
// normals less than 60 degrees apart (dot above 0.5). Opposite sides of a thin wall and separate
// floors thus keep their own spots.
bool CoverMap::NearDuplicate(const Vector3& p, const Vector3& n, float merge) const {
    for (const CoverSpot& s : spots_) {
        if (!s.active) continue;
        Vector3 d = s.position - p;
        if (d.x * d.x + d.z * d.z < merge * merge && std::abs(d.y) < 1.f && glm::dot(s.normal, n) > 0.5f)
            return true;
    }
    return false;
}

void CoverMap::Build(NavMesh& mesh, const Settings& settings) {
    auto started = std::chrono::steady_clock::now();
    std::vector<CoverSpot> marked;
    std::vector<Ref<AIAgent>> markedOwners;
    for (size_t i = 0; i < spots_.size(); ++i)
        if (spots_[i].marked && spots_[i].active) {
            // Active marked spots move over with their occupants and come first, so a found spot
            // close to one is dropped as its duplicate. Claims on found spots end here.
            marked.push_back(spots_[i]);
            markedOwners.push_back(occupants_[i]);
        }
    spots_ = std::move(marked);
    occupants_ = std::move(markedOwners);
    ++generation_;

    Vector3 lo, hi;
    mesh.GetBounds(lo, hi);
    // The lower bound keeps a zero or negative spacing from looping forever.
    const float step = std::max(settings.spacing, 0.25f);
    // Eight directions: walls at any angle are met by one within 22.5 degrees.
    Vector3 dirs[8];
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 45.f * math::kDeg2Rad;
        dirs[i] = Vector3(std::sin(a), 0, std::cos(a));
    }
    for (float x = lo.x + step * 0.5f; x < hi.x; x += step) {
        for (float z = lo.z + step * 0.5f; z < hi.z; z += step) {
            std::optional<float> h = mesh.HeightAt({x, hi.y + 1.f, z});
            if (!h) continue;
            Vector3 p(x, *h, z);
            for (const Vector3& d : dirs) {
                NavMeshRaycastHit hit = mesh.Raycast(p, p + d * settings.probe);
                if (!hit.hit || hit.distance < 0.05f) continue;
                Vector3 n = hit.normal;
                n.y = 0;
                float len = glm::length(n);
                n = len > 1e-4f ? n / len : -d;
                // The normal must point back against the cast, away from the wall: the wall rays
                // below go along -n, and the spot keeps n.
                if (glm::dot(n, d) > 0) n = -n;
                Vector3 e = hit.position;
                if (NearDuplicate(e, n, settings.merge)) continue;
                // A ledge ends the mesh too; only something solid at waist height is cover.
                Vector3 waist = e + Vector3(0, settings.waistHeight, 0);
                if (!Physics::Raycast(waist, -n, settings.wallReach, settings.wallMask,
                                      QueryTriggerInteraction::Ignore))
                    continue;
                Vector3 head = e + Vector3(0, settings.headHeight, 0);
                // The head ray rejects nothing; it only tells standing cover from waist-high
                // cover.
                bool high = Physics::Raycast(head, -n, settings.wallReach, settings.wallMask,
                                             QueryTriggerInteraction::Ignore);
                spots_.push_back({e, n, high, false, true, 0});
                occupants_.emplace_back();
            }
        }
    }
    buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// Returns a handle, not an index. Handles start at 1 and survive renumbering. A normal with almost
// no horizontal part becomes the forward axis.
int CoverMap::AddMarked(const Vector3& position, const Vector3& normal, bool high) {
    Vector3 n(normal.x, 0, normal.z);
    float len = glm::length(n);
    n = len > 1e-4f ? n / len : math::kForward;
    int id = nextMarkId_++;
    spots_.push_back({position, n, high, true, true, id});
    occupants_.emplace_back();
    return id;
}

void CoverMap::RemoveMarked(int markId) {
    for (size_t i = 0; i < spots_.size(); ++i)
        if (spots_[i].marked && spots_[i].markId == markId) {
            // Erasing the entry would shift every later index, so it only goes inactive until the
            // next Build leaves it out.
            spots_[i].active = false;
            occupants_[i].Reset();
        }
}

void CoverMap::Clear() {
    spots_.clear();
    occupants_.clear();
    ++generation_;
}

int CoverMap::ActiveCount() const {
    return static_cast<int>(
        std::count_if(spots_.begin(), spots_.end(), [](const CoverSpot& s) { return s.active; }));
}

void CoverMap::Near(const Vector3& point, float radius, std::vector<int>& out) const {
    out.clear();
    std::vector<std::pair<float, int>> found;
    for (int i = 0; i < size(); ++i) {
        const CoverSpot& s = spots_[static_cast<size_t>(i)];
        if (!s.active) continue;
        Vector3 d = s.position - point;
        float d2 = d.x * d.x + d.z * d.z;
        if (d2 <= radius * radius) found.emplace_back(d2, i);
    }
    // Pairs sort by squared distance, then by index, so equally distant spots come out in a fixed
    // order. Occupied spots are listed too.
    std::sort(found.begin(), found.end());
    for (auto& f : found) out.push_back(f.second);
}

bool CoverMap::Claim(int index, AIAgent& agent) {
    if (index < 0 || index >= size()) return false;
    auto& occ = occupants_[static_cast<size_t>(index)];
    AIAgent* holder = occ.Get();
    // A dead holder loses the spot to the next claimant, and claiming a spot one already holds
    // succeeds.
    if (holder && holder != &agent && !holder->isDead()) return false;
    occ = &agent;
    return true;
}

void CoverMap::Release(int index, const AIAgent& agent) {
    if (index < 0 || index >= size()) return;
    auto& occ = occupants_[static_cast<size_t>(index)];
    // Only the current holder can free the spot; a late release by an agent since replaced changes
    // nothing.
    if (occ.Address() == &agent) occ.Reset();
}

AIAgent* CoverMap::Occupant(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    return occupants_[static_cast<size_t>(index)].Get();
}

}  // namespace engine
