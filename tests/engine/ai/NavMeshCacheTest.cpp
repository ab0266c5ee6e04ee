/*
 * Checks when NavMeshCache hands back a mesh it already has and when it builds another. Identity
 * is tested by comparing pointers, with the build and hit counters as a second witness. An entry
 * belongs to a map name and matches only the geometry and settings it was built from. The last
 * test goes through a NavigationSystem, where the cache has to keep a mesh alive across a scene
 * change.
 */
#include <gtest/gtest.h>

#include "NavTestLevel.h"
#include "engine/ai/NavMeshCache.h"
#include "engine/ai/NavigationSystem.h"
#include "engine/core/World.h"

using namespace engine;

TEST(NavMeshCache, SameMapAndGeometryIsBuiltOnce) {
    NavMeshCache cache;
    NavMeshGeometry level = navtest::TestLevel();
    auto first = cache.GetOrBuild("Demo 1", level);
    auto again = cache.GetOrBuild("Demo 1", level);
    EXPECT_EQ(first, again);
    EXPECT_EQ(cache.builds(), 1);
    EXPECT_EQ(cache.hits(), 1);
    EXPECT_EQ(cache.Find("Demo 1", level), first);
    // Another map with the same geometry has its own entry.
    auto other = cache.GetOrBuild("Demo 2", level);
    EXPECT_NE(other, first);
    EXPECT_EQ(cache.size(), 2u);
}

TEST(NavMeshCache, ChangedGeometryOrSettingsReplaceTheMapsEntry) {
    NavMeshCache cache;
    NavMeshGeometry level = navtest::TestLevel();
    auto first = cache.GetOrBuild("Demo 1", level);
    NavMeshGeometry moved = level;
    // One extra box is enough to make the geometry differ under the same map name.
    moved.AddBox({-10, 0.5f, 10}, {1, 0.5f, 1});
    auto second = cache.GetOrBuild("Demo 1", moved);
    EXPECT_NE(second, first);
    NavMeshSettings wide;
    wide.agentRadius = 0.6f;
    auto third = cache.GetOrBuild("Demo 1", moved, wide);
    EXPECT_NE(third, second);
    EXPECT_EQ(cache.builds(), 3);
    // Three builds leave one entry, because each replaced the one before under the same name.
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.Find("Demo 1", level), nullptr);
    // The mesh handed out earlier stays usable after its entry went.
    EXPECT_TRUE(first->IsOnMesh({0, 0, 5}, 0.1f));
}

TEST(NavMeshCache, FailedBuildCachesNothing) {
    NavMeshCache cache;
    // Empty geometry can't be built, and the failed attempt isn't counted as a build either.
    EXPECT_THROW(cache.GetOrBuild("Broken", NavMeshGeometry{}), NavMeshBuildError);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.builds(), 0);
}

TEST(NavMeshCache, KeepsTheMostRecentlyUsedMaps) {
    NavMeshCache cache(2);
    NavMeshGeometry level = navtest::TestLevel();
    auto a = cache.GetOrBuild("A", level);
    cache.GetOrBuild("B", level);
    // Asking for A again makes B the least recently used, so C pushes out B. Without this line A
    // would go.
    cache.GetOrBuild("A", level);
    cache.GetOrBuild("C", level);
    EXPECT_EQ(cache.Find("A", level), a);
    EXPECT_EQ(cache.Find("B", level), nullptr);
    EXPECT_NE(cache.Find("C", level), nullptr);
}

TEST(NavMeshCache, ReloadingAMapInTheWorldReusesItsMesh) {
    // Declared before the world, so it is destroyed after the system that uses it.
    NavMeshCache cache;
    World world;
    auto& nav = *world.AddSystem(std::make_unique<NavigationSystem>());
    nav.SetCache(cache);
    NavMeshGeometry level = navtest::TestLevel();
    NavMesh* first = &nav.LoadNavMesh("Demo 1", level);
    world.ReplaceActiveScene("Demo 1");
    EXPECT_EQ(nav.navMesh(), nullptr);
    NavMesh* second = &nav.LoadNavMesh("Demo 1", level);
    // The scene change took the mesh from the system but not from the cache, so the second load
    // returns the same object.
    EXPECT_EQ(first, second);
    EXPECT_EQ(cache.builds(), 1);
    // A map that fails to build leaves the current one in place.
    EXPECT_THROW(nav.LoadNavMesh("Broken", NavMeshGeometry{}), NavMeshBuildError);
    EXPECT_EQ(nav.navMesh(), second);
}
