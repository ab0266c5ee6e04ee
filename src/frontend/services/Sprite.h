#pragma once

#include <string>

// An image the renderer draws by name. `path` is its resource path without extension, the sprite
// name a UI Image takes; the picture is the shape descriptor `path` + ".json" under the assets
// (format in assets/HeadSprite/README.md), drawn into the sprite library when ResourceManager
// loads it. An empty path is "no image".
struct Sprite {
    std::string name;
    std::string path;

    bool IsEmpty() const { return path.empty(); }
    bool operator==(const Sprite&) const = default;
};
