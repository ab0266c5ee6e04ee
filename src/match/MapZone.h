#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A named region of a map for the minimap: a box of `size` around its object (turned with it),
// shown by name and colour when the player enters it.
// Content fields: zoneName, color, size.
class MapZone : public engine::Component {
public:
    std::string zoneName;
    engine::Color color{1, 1, 1, 1};
    engine::Vector3 size{10, 10, 10};

    void Configure(engine::ConfigReader& reader) override;

    bool Contains(const engine::Vector3& worldPoint) const;
    // The zone holding `worldPoint` among the active ones; where zones overlap the smallest wins
    // (a building inside a district). Null outside every zone.
    static MapZone* At(const engine::Vector3& worldPoint);
};
