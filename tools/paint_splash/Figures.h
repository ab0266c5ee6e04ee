#pragma once

#include <vector>

#include "Raster.h"

namespace paint {

// Silhouettes shared by the pictures, in a frame of their own: 100 units wide, feet on y = 200,
// facing right (mirror to face left).
std::vector<Contour> SoldierAiming();
std::vector<Contour> SoldierPatrolling();
std::vector<Contour> Zombie(float lean);
// A rifle 200 units long, muzzle to the right, and the dark cuts on it (port, slots).
std::vector<Contour> Rifle();
std::vector<Contour> RifleDetails();
// A pistol 92 units long, muzzle to the right, and its slide serrations and grip lines.
std::vector<Contour> Pistol();
std::vector<Contour> PistolDetails();
std::vector<Contour> Helicopter();

// Every contour scaled by `scale`, mirrored when asked, and placed with its frame's origin at
// (x, y).
std::vector<Contour> Placed(const std::vector<Contour>& shape, float scale, float x, float y,
                            bool mirror = false);

// A light edge on the side of a silhouette that faces the light: coverage of the mask where the
// mask moved by (dx, dy) towards the light is not.
Mask RimLight(const Mask& silhouette, int dx, int dy);

}  // namespace paint
