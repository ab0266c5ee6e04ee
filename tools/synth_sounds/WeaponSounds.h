#pragma once

#include "Signal.h"

namespace synth::weapons {

// Fire sounds, one per weapon class.
Signal PistolFire();
Signal SmgFire();
Signal RifleFire();
Signal ShotgunFire();
Signal SniperFire();
Signal LauncherFire();
Signal KnifeSwish();

// Reload steps and handling.
Signal MagOut();
Signal MagIn();
Signal BoltPull();
Signal BoltRelease();
Signal ShellInsert();
Signal Pump();
Signal EmptyClick();
Signal Draw();
Signal Switch();
Signal GrenadePin();
Signal GrenadeThrow();

}  // namespace synth::weapons
