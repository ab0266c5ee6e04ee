#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

// Factories of every component type content may name, by class name.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static ComponentRegistry& Instance();

    void Register(const std::string& type, const std::type_info& info, Factory f) {
        factories_[type] = std::move(f);
        types_[type] = &info;
    }
    // The class registered under `type`; null when unknown.
    const std::type_info* TypeOf(const std::string& type) const {
        auto it = types_.find(type);
        return it == types_.end() ? nullptr : it->second;
    }
    bool Has(const std::string& type) const { return factories_.count(type) != 0; }
    // Null for an unknown type.
    std::unique_ptr<Component> Create(const std::string& type) const;
    std::vector<std::string> Types() const;

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, const std::type_info*> types_;
};

namespace detail {
template <class T>
struct ComponentRegistration {
    explicit ComponentRegistration(const char* name) {
        ComponentRegistry::Instance().Register(
            name, typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
};
}  // namespace detail

}  // namespace engine

// Registers a component class under its own name; put it in the class's .cpp file.
#define REGISTER_COMPONENT(Type)                                                      \
    static const ::engine::detail::ComponentRegistration<Type> kRegistration_##Type { \
#Type                                                                         \
    }
