#pragma once

#include "engine/physics/LayerMask.h"

namespace engine {

// Collision layers and tags that scenes and templates agree on.
namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kBreakable = 1;
// Never hit by queries that use the default mask.
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kPlayer = 11;
// Bots, zombies and their hit boxes.
inline constexpr int kCharacters = 13;
// Seen by the aim line-of-sight tests together with the default layer.
inline constexpr int kSightBlocker = 15;
// Left out of the mask a shot uses after it entered water.
inline constexpr int kNotUnderWater = 18;
inline constexpr int kSightBlocker2 = 23;
inline constexpr int kEnemyLabel = 25;
// Ignored by the line test of the enemy health label.
inline constexpr int kLabelTransparent = 27;
}  // namespace layers

namespace tags {
inline constexpr const char* kUntagged = "Untagged";
inline constexpr const char* kWater = "Water";
inline constexpr const char* kFlesh = "Flesh";
inline constexpr const char* kMetal = "Metal";
inline constexpr const char* kHitBox = "HitBox";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kUsable = "Usable";
inline constexpr const char* kUIRoot = "UIRoot";
inline constexpr const char* kZoom = "Zoom";
}  // namespace tags

}  // namespace engine
