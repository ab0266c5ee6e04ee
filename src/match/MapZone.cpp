/*
 * Tests points against boxes that turn with their objects and picks the zone to show for a
 * position. At asks Contains of each enabled zone and compares the volumes of those that match.
 */
#include "match/MapZone.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"

REGISTER_COMPONENT(MapZone);

void MapZone::Configure(engine::ConfigReader& reader) {
    reader.Field("zoneName", zoneName);
    reader.Field("color", color);
    reader.Field("size", size);
    if (zoneName.empty()) reader.Fail("zoneName", "a zone needs a name to show");
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) reader.Fail("size", "sizes must be above 0");
}

bool MapZone::Contains(const engine::Vector3& worldPoint) const {
    engine::Vector3 local = transform().InverseTransformPoint(worldPoint);
    engine::Vector3 scale = transform().GetLossyScale();
    // InverseTransformPoint undoes the object's scale; the size is in metres of its own axes.
    local *= engine::Vector3(std::abs(scale.x), std::abs(scale.y), std::abs(scale.z));
    // The box is centred on the object and its faces count as inside. With size.x 10 and scale 2,
    // a point 4 m along x comes back as 2, is multiplied to 4 and passes against 5.
    return std::abs(local.x) <= size.x * 0.5f && std::abs(local.y) <= size.y * 0.5f &&
           std::abs(local.z) <= size.z * 0.5f;
}

MapZone* MapZone::At(const engine::Vector3& worldPoint) {
    MapZone* best = nullptr;
    float bestVolume = 0;
    for (MapZone* zone : engine::GameObject::FindObjectsOfType<MapZone>()) {
        if (!zone->enabled() || !zone->Contains(worldPoint)) continue;
        float volume = zone->size.x * zone->size.y * zone->size.z;
        // Strictly smaller, so of two equal volumes the first found stays.
        if (!best || volume < bestVolume) best = zone, bestVolume = volume;
    }
    return best;
}
