#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// A loaded object template (a JSON file under the assets) ready to be instantiated. Loading
// checked that the file exists and parses; the content is cached by the engine's resources.
class GameTemplate {
public:
    // Loads `path` (relative to the assets, without ".json"); throws engine::ContentError naming
    // the file when it is missing or broken.
    static GameTemplate Load(const std::string& path);

    const std::string& path() const { return path_; }
    // The file's name without folder and extension, e.g. "Tips".
    std::string name() const;
    const nlohmann::json& Content() const;

    // Builds it in the active scene and wakes it. Under `parent` it keeps the template's local pose.
    engine::GameObject* Instantiate(engine::Transform* parent = nullptr) const;
    // Same, placed at a world position and rotation.
    engine::GameObject* Instantiate(const engine::Vector3& position, const engine::Quaternion& rotation,
                                    engine::Transform* parent = nullptr) const;

    bool operator==(const GameTemplate& o) const { return path_ == o.path_; }

private:
    explicit GameTemplate(std::string path) : path_(std::move(path)) {}
    std::string path_;
};
