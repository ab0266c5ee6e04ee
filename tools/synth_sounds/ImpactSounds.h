#pragma once

#include "Signal.h"

namespace synth::impacts {

// Bullet impacts by surface; `variant` (0, 1, 2) gives the random lists some variety.
Signal Metal(int variant);
Signal Flesh(int variant);
Signal Default(int variant);
// Melee blows.
Signal MeleeFlesh();
Signal MeleeDefault();
// Grenades, barrels and rockets.
Signal ExplosionLarge();
Signal ExplosionSmall();

}  // namespace synth::impacts
