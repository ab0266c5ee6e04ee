/*
 * Holds the component factories in one function-local static, built on first use, so registrations
 * from static initialisers in other files work in whatever order they run.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry r;
    return r;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& type) const {
    auto it = factories_.find(type);
    if (it == factories_.end()) return nullptr;
    return it->second();
}

std::vector<std::string> ComponentRegistry::Types() const {
    std::vector<std::string> out;
    for (auto& [k, v] : factories_) out.push_back(k);
    return out;
}

}  // namespace engine
