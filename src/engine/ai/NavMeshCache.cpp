/*
 * Keeps built meshes in a list guarded by one mutex, with the latest used at the front. Lookups
 * compare the map name and a combined hash, and a match moves to the front; a miss in GetOrBuild
 * builds a mesh and stores it there, and entries past the capacity fall off the back.
 */
#include "engine/ai/NavMeshCache.h"

#include "engine/core/Log.h"

namespace engine {

NavMeshCache& NavMeshCache::Shared() {
    static NavMeshCache cache;
    return cache;
}

uint64_t NavMeshCache::KeyHash(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    return geometry.Hash() * 1099511628211ull ^ settings.Hash();
}

// The caller must hold mutex_, since even a lookup reorders the list.
std::shared_ptr<NavMesh> NavMeshCache::FindLocked(const std::string& mapName, uint64_t hash) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->map != mapName || it->hash != hash) continue;
        // Splicing relinks the node without copying the entry.
        entries_.splice(entries_.begin(), entries_, it);
        return entries_.front().mesh;
    }
    return nullptr;
}

std::shared_ptr<NavMesh> NavMeshCache::Find(const std::string& mapName, const NavMeshGeometry& geometry,
                                            const NavMeshSettings& settings) {
    std::lock_guard lock(mutex_);
    return FindLocked(mapName, KeyHash(geometry, settings));
}

std::shared_ptr<NavMesh> NavMeshCache::GetOrBuild(const std::string& mapName, const NavMeshGeometry& geometry,
                                                  const NavMeshSettings& settings) {
    uint64_t hash = KeyHash(geometry, settings);
    {
        std::lock_guard lock(mutex_);
        if (auto mesh = FindLocked(mapName, hash)) {
            ++hits_;
            return mesh;
        }
    }
    // Built outside the lock: another map may load meanwhile.
    std::shared_ptr<NavMesh> mesh = NavMesh::Build(geometry, settings, "navigation mesh of " + mapName);
    Log::Debug("navigation mesh of {}: {} polygons in {:.1f} ms", mapName, mesh->PolygonCount(),
               mesh->BuildSeconds() * 1000);
    std::lock_guard lock(mutex_);
    ++builds_;
    // The lock was free during the build, so two threads may both have built this map. Removing by
    // name leaves one entry per map, the last one stored; a mesh dropped here lives on while
    // others hold its pointer.
    entries_.remove_if([&](const Entry& e) { return e.map == mapName; });
    entries_.push_front({mapName, hash, mesh});
    while (entries_.size() > capacity_) entries_.pop_back();
    return mesh;
}

void NavMeshCache::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

size_t NavMeshCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

int NavMeshCache::builds() const {
    std::lock_guard lock(mutex_);
    return builds_;
}

int NavMeshCache::hits() const {
    std::lock_guard lock(mutex_);
    return hits_;
}

}  // namespace engine
