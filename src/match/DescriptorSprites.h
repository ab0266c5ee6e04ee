#pragma once

#include <string>

namespace engine {
class GameObject;
}

// The results pages name their pictures by path; each is a shape descriptor ("<path>.json")
// that must be drawn into the sprite library before the first frame shows it.
class DescriptorSprites {
public:
    // Draws `path` when it has a descriptor and the library lacks it; true when the sprite is
    // ready. A path without a descriptor is left to the library (a plain rectangle). A broken
    // descriptor throws engine::ContentError naming the file.
    static bool Ensure(const std::string& path);
    // Ensure for the sprite of every Image under `root`, inactive ones included.
    static void EnsureAll(engine::GameObject& root);
};
