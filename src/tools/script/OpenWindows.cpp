#include "tools/script/OpenWindows.h"

#include <functional>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace {

constexpr const char* kController = "UIMainController";

bool Holds(const engine::GameObject& object, const std::type_info& type) {
    for (const auto& component : object.Components())
        if (component && typeid(*component) == type) return true;
    for (const engine::Transform* child : object.transform().Children())
        if (Holds(child->gameObject(), type)) return true;
    return false;
}

}  // namespace

OpenWindows OpenWindows::Of(engine::World& world) {
    const std::type_info* type = engine::ComponentRegistry::Instance().TypeOf(kController);
    if (!type) return {};
    for (engine::Scene* scene : world.LoadedScenes())
        for (const engine::GameObject* root : scene->Roots())
            if (Holds(*root, *type))
                throw std::logic_error(std::string("the scene holds a ") + kController +
                                       ", whose windows this build of the driver cannot read yet");
    return {};
}
