/*
 * Represents a template by its path alone and goes back to the engine's resources whenever the
 * content is needed. Load reads the JSON before constructing the object, so a failure there throws
 * and no template comes into being.
 */
#include "frontend/services/GameTemplate.h"

#include <filesystem>

#include "engine/core/PrefabLoader.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

GameTemplate GameTemplate::Load(const std::string& path) {
    engine::Resources::LoadJson(path);
    return GameTemplate(path);
}

std::string GameTemplate::name() const {
    // For a path such as "UI/Tips", stem() drops the folder and leaves "Tips".
    return std::filesystem::path(path_).stem().string();
}

const nlohmann::json& GameTemplate::Content() const {
    return engine::Resources::LoadJson(path_);
}

engine::GameObject* GameTemplate::Instantiate(engine::Transform* parent) const {
    // The template's own local pose is kept under the parent.
    return engine::PrefabLoader::Instantiate(Content(), path_, engine::World::Current().ActiveScene(), parent,
                                             nullptr, nullptr);
}

engine::GameObject* GameTemplate::Instantiate(const engine::Vector3& position,
                                              const engine::Quaternion& rotation,
                                              engine::Transform* parent) const {
    return engine::PrefabLoader::Instantiate(path_, position, rotation, parent);
}
