#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// An ordered walk for agents: the listed waypoints, or the object's children in order when
// none are listed. An agent walks it round and round when `loop`, else back and forth.
class WaypointGroup : public Component {
public:
    std::vector<Transform*> waypoints;
    bool loop = true;

    void Configure(ConfigReader& reader) override;

    int Count() const;
    Vector3 Point(int index) const;
    // The waypoint after `index` when walking in `direction` (1 or -1, turned around at the
    // ends of a non-looping walk).
    int Next(int index, int& direction) const;
};

}  // namespace engine
