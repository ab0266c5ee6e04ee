#pragma once

#include <string>

namespace engine {
class Camera;
}

// Frames a windowed viewer run lasts when it only takes a screenshot.
inline constexpr int kViewerScreenshotFrames = 5;

// Opens the scene `name` for people who build maps: it is loaded now without its match
// (MatchScene::MatchRoots are left out) and shown from its main camera or, when it has none (map
// scenes: the player brings it), from a camera at eye height on the map's first spawn point (the
// scene's origin when it has no MapInfo). With `fly` that camera flies free (FlyCamera). Needs
// the scene manager of the running world.
engine::Camera* OpenSceneViewer(const std::string& name, bool fly);
