#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "engine/ai/NavMesh.h"

namespace engine {

// Built navigation meshes kept in memory by map name, so loading a map again does not build its
// mesh again. An entry matches only the same geometry and settings (by hash); a changed map
// replaces its old entry. The least recently used entries go when more than `capacity` are
// kept. Safe to call from a loading thread; the meshes themselves are used from one thread.
class NavMeshCache {
public:
    explicit NavMeshCache(size_t capacity = 16) : capacity_(capacity < 1 ? 1 : capacity) {}
    NavMeshCache(const NavMeshCache&) = delete;
    NavMeshCache& operator=(const NavMeshCache&) = delete;

    // The cache every world shares unless told otherwise.
    static NavMeshCache& Shared();

    // The cached mesh of `mapName` for this geometry and these settings, built (and kept) when
    // missing. Throws NavMeshBuildError like NavMesh::Build; a failed build caches nothing.
    std::shared_ptr<NavMesh> GetOrBuild(const std::string& mapName, const NavMeshGeometry& geometry,
                                        const NavMeshSettings& settings = {});
    // Null when not cached.
    std::shared_ptr<NavMesh> Find(const std::string& mapName, const NavMeshGeometry& geometry,
                                  const NavMeshSettings& settings = {});

    void Clear();
    size_t size() const;
    int builds() const;
    int hits() const;

private:
    struct Entry {
        std::string map;
        uint64_t hash;
        std::shared_ptr<NavMesh> mesh;
    };
    static uint64_t KeyHash(const NavMeshGeometry& geometry, const NavMeshSettings& settings);
    std::shared_ptr<NavMesh> FindLocked(const std::string& mapName, uint64_t hash);

    size_t capacity_;
    mutable std::mutex mutex_;
    // Most recently used first.
    std::list<Entry> entries_;
    int builds_ = 0;
    int hits_ = 0;
};

}  // namespace engine
