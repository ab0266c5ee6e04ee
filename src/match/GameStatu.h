#pragma once

// The state of a match controller (deathmatch or mission). A controller starts in NONE, enters
// INGAME when the match starts and leaves it once, for SUCCESS or FAILD; the other values are
// never set by the controllers. The HUD, the player and the weapons act only while INGAME.
enum class GameStatu { NONE = 0, PENDING = 1, INGAME = 2, FAILD = 3, SUCCESS = 4, PAUSED = 5, INIT = 6 };
