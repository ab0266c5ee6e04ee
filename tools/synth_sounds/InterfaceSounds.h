/*
 * Builds the interface clips: each call takes no arguments and returns a new peak-normalised
 * signal, with fixed seeds wherever noise is used.
 */
#pragma once

#include "Signal.h"

namespace synth::ui {

Signal Button();
Signal Coin();
Signal HitMarker();
Signal PickupAmmo();
Signal PickupHealth();
Signal PickupWeapon();
Signal PickupFull();
Signal Heal();
Signal GodMode();
Signal LuckyDrawTick();
Signal LuckyDrawWin();
Signal CardFlip();
Signal MatchStart();
Signal Victory();
Signal Defeat();
// Seamless loops.
Signal HeartbeatLoop();
Signal WindLoop();

}  // namespace synth::ui
