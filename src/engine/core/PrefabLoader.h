#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

// Builds scene objects from content. An object entry:
//   { "name": "Barrel", "tag": "Metal", "layer": 1, "active": true,
//     "position": [x,y,z], "rotation": [pitch,yaw,roll], "scale": [x,y,z],
//     "components": [ { "type": "ClassName", "<field>": value, ... } ],
//     "children": [ <object entries> ] }
// or an instance of another template, with optional overrides:
//   { "template": "templates/props/Barrel", "name": ..., "position": ..., ...,
//     "override": { "ClassName": { "<field>": value } }, "children": [ extra children ] }
// Unknown keys, component types and fields are refused with the file, object and name.
// Reference fields hold object paths: "A/B" from the file's root object ("." is the root itself;
// in a scene file the scene's roots), "/A/B" from the scene's roots.
class PrefabLoader {
public:
    // Builds the template file at `path` (relative to the assets, ".json" optional) in the active
    // scene, then wakes it (Awake, OnEnable) when its root is active.
    static GameObject* Instantiate(const std::string& path, const Vector3& position = Vector3(0),
                                   const Quaternion& rotation = Quaternion(1, 0, 0, 0), Transform* parent = nullptr);
    // Same from an already parsed template; `file` names it in messages.
    static GameObject* Instantiate(const nlohmann::json& tmpl, const std::string& file, Scene& scene,
                                   Transform* parent, const Vector3* position, const Quaternion* rotation);
    // Builds a list of root entries of a scene file into `scene` and wakes them.
    static std::vector<GameObject*> BuildScene(const nlohmann::json& objects, const std::string& file, Scene& scene);
};

// Shorthand for game code: instantiate a template in the active scene.
GameObject* Instantiate(const std::string& templatePath, const Vector3& position = Vector3(0),
                        const Quaternion& rotation = Quaternion(1, 0, 0, 0), Transform* parent = nullptr);

}  // namespace engine
