/*
 * Times drawing a whole map from above into a picture, once for each map name registered at the
 * end. Resources, layers and a headless world are set up first, then the scene is loaded and its
 * drawable surfaces collected, all before the timed loop. Only the bake is repeated, and the
 * triangle and pixel counts are reported beside its time to show how much work each map gave it.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/GameLayers.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/minimap/MinimapRaster.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/MapGeometry.h"
#include "engine/scenes/SceneManager.h"
#include "match/MatchScene.h"

using namespace engine;

namespace {

// Drawing a whole map from above, as the minimap does once when a match's HUD first needs it:
// every drawn surface of the map's geometry at the template's 5 pixels a metre.
void BM_MinimapBake(benchmark::State& state, const std::string& name) {
    Log::SetEnabled(false);
    Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
    Resources::ClearOverlays();
    Resources::AddDefaultOverlays();
    GameLayers::Load();
    Time::SetFixedDeltaTime(1.f / 60.f);
    World world;
    world.AddSystem(std::make_unique<PhysicsWorld>());
    world.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Null));
    auto* scenes = world.AddSystem(std::make_unique<SceneManager>());
    // Set before the load, which has to know the match's own root objects to leave them out; only
    // the map is wanted here.
    scenes->leftOutRoots = MatchScene::MatchRoots();
    scenes->LoadSceneNow(name);
    MapGeometry* map = GameObject::FindObjectOfType<MapGeometry>();
    std::vector<MinimapSurface> surfaces = MinimapRaster::SurfacesOf(map->gameObject());
    MinimapRaster::Options options;
    // The cost grows with the square of this value: a 10 x 10 m patch takes about 50 x 50 pixels
    // at 5, and four times as many at 10.
    options.pixelsPerMetre = 5;
    options.region = map->WorldBounds();
    size_t triangles = 0;
    for (const MinimapSurface& s : surfaces) triangles += s.mesh->TriangleCount();
    // Lives outside the loop so that the last bake's size is still there for the pixel counter.
    MinimapPicture picture;
    for (auto _ : state) {
        picture = MinimapRaster::Bake(surfaces, options);
        benchmark::DoNotOptimize(picture.rgba.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["pixels"] = static_cast<double>(picture.width) * picture.height;
    // The log switch is shared by the whole process, so it is turned back on for the benchmarks
    // that run next.
    Log::SetEnabled(true);
}

BENCHMARK_CAPTURE(BM_MinimapBake, Demo1, std::string("Demo 1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MinimapBake, Demo4, std::string("Demo 4"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MinimapBake, Demo7, std::string("Demo 7"))->Unit(benchmark::kMillisecond);

}  // namespace
