#pragma once

// How a combatant was killed; travels with every damage to a bot and on to the kill feed, which
// picks its picture by the value.
enum class KillType { Melee = 0, ShotGun = 1, Grenda = 2, Sniper = 3, M4Super = 4 };
