/*
 * Answers where a walk's points are and which comes next; the walker keeps its own index and
 * direction.
 */
#include "engine/ai/WaypointGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"

namespace engine {

REGISTER_COMPONENT(WaypointGroup);

void WaypointGroup::Configure(ConfigReader& reader) {
    reader.Reference("waypoints", waypoints);
    reader.Field("loop", loop);
}

int WaypointGroup::Count() const {
    if (!waypoints.empty()) return static_cast<int>(waypoints.size());
    return transform().ChildCount();
}

Vector3 WaypointGroup::Point(int index) const {
    int n = Count();
    if (n == 0) return transform().GetPosition();
    // Wraps negative indices too: with 4 points, -1 % 4 is -1, and adding 4 gives 3.
    index = ((index % n) + n) % n;
    if (!waypoints.empty()) {
        Transform* t = waypoints[static_cast<size_t>(index)];
        // An empty slot in the list still counts as a point and stands at the group's own
        // position.
        return t ? t->GetPosition() : transform().GetPosition();
    }
    return transform().GetChild(index)->GetPosition();
}

int WaypointGroup::Next(int index, int& direction) const {
    int n = Count();
    if (n <= 1) return 0;
    if (direction == 0) direction = 1;
    if (loop) return ((index + direction) % n + n) % n;
    int next = index + direction;
    if (next < 0 || next >= n) {
        // With 3 points, going up from index 2 gives 3, so the direction flips and the answer is
        // 1: the end point is not visited twice.
        direction = -direction;
        next = index + direction;
    }
    return next;
}

}  // namespace engine
