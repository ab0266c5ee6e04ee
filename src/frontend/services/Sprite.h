#pragma once

#include <string>

// An image the renderer draws by name. `path` is its resource path without extension (the sprite
// name handed to the renderer); the picture itself is the JSON descriptor `path` + ".json" under
// the assets, drawn procedurally (see assets/HeadSprite/README.md for the format). An empty path
// is "no image".
struct Sprite {
    std::string name;
    std::string path;

    bool IsEmpty() const { return path.empty(); }
    bool operator==(const Sprite&) const = default;
};
