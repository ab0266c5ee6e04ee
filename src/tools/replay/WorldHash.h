#pragma once

#include <cstdint>

namespace engine {
class World;
}

// A fingerprint of the match's state: the random generator, the game clock, the pose of every
// active object that takes part in physics (combatants, hit boxes, projectiles, pickups) and the
// scoreboard. Objects only shown (the UI, effects) stay out, so a run in a window and one
// without hash alike.
class WorldHash {
public:
    static std::uint64_t Of(engine::World& world);
};
