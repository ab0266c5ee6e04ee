#pragma once

#include <memory>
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
// Unknown keys, component types and fields are refused with the file, object and name; so is a
// tag that the loaded layer table (LayerTable) does not list.
// Reference fields hold object paths: "A/B" from the file's root object ("." is the root itself;
// in a scene file the scene's roots), "/A/B" from the scene's roots.
class PrefabLoader {
public:
    // Builds the template file at `path` (relative to the assets, ".json" optional) in the active
    // scene, then wakes it (Awake, OnEnable) when its root is active.
    static GameObject* Instantiate(const std::string& path, const Vector3& position = Vector3(0),
                                   const Quaternion& rotation = Quaternion(1, 0, 0, 0),
                                   Transform* parent = nullptr);
    // Same from an already parsed template; `file` names it in messages.
    static GameObject* Instantiate(const nlohmann::json& tmpl, const std::string& file, Scene& scene,
                                   Transform* parent, const Vector3* position, const Quaternion* rotation);
    // Builds a list of root entries of a scene file into `scene` and wakes them.
    static std::vector<GameObject*> BuildScene(const nlohmann::json& objects, const std::string& file,
                                               Scene& scene);

    // The same build one root entry at a time, so a background load can spread it over frames.
    // Nothing is woken and no reference is resolved before Resolve (or Finish), so an entry may
    // refer to one built after it. A refused entry throws ContentError (from Step, Resolve or
    // Finish) and takes back every object built so far; so does dropping the build unfinished.
    // `objects` must outlive it. Root entries named in `leaveOut` (by their "name", or a
    // template instance's by its template's root) are not built; a reference into one is
    // refused like any other path that leads nowhere.
    class SceneBuild {
    public:
        SceneBuild(const nlohmann::json& objects, std::string file, Scene& scene,
                   std::vector<std::string> leaveOut = {});
        ~SceneBuild();
        SceneBuild(const SceneBuild&) = delete;
        SceneBuild& operator=(const SceneBuild&) = delete;

        // Builds the next root entry; false when every entry was already built.
        bool Step();
        size_t built() const;
        size_t total() const;
        // Builds what is left and resolves the references (once).
        void Resolve();
        // Resolves when not yet done, then wakes the roots in file order.
        std::vector<GameObject*> Finish();

    private:
        struct State;
        std::unique_ptr<State> state_;
    };
};

// Shorthand for game code: instantiate a template in the active scene.
GameObject* Instantiate(const std::string& templatePath, const Vector3& position = Vector3(0),
                        const Quaternion& rotation = Quaternion(1, 0, 0, 0), Transform* parent = nullptr);

}  // namespace engine
