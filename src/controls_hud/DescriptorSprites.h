#pragma once

#include <string>

namespace engine {
class GameObject;
}

// The HUD's pictures are shape descriptors (assets/HeadSprite/README.md). These draw them into
// the sprite library under their names before anything shows them.
//
// A sprite name with no descriptor file is left alone (the library then tries a PNG of that
// name); a broken descriptor throws engine::ContentError naming the file.
void LoadDescriptorSprite(const std::string& name);
// Every sprite named by an Image in `root`'s tree, inactive parts included.
void LoadDescriptorSprites(const engine::GameObject& root);
