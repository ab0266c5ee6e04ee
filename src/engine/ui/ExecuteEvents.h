#pragma once

#include <exception>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Delivery of UI events to the handler components of an object. A handler that throws is logged
// and the others still run; broken content (ContentError) still stops the program.
class ExecuteEvents {
public:
    // Whether `obj` has an active, enabled component implementing H.
    template <class H>
    static bool CanHandle(const GameObject& obj) {
        if (obj.IsDestroyed() || !obj.activeInHierarchy()) return false;
        for (auto& c : obj.Components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
        return false;
    }

    // The nearest object from `obj` upwards that can handle H; null when none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* obj) {
        for (GameObject* g = obj; g;
             g = g->transform().GetParent() ? &g->transform().GetParent()->gameObject() : nullptr)
            if (CanHandle<H>(*g)) return g;
        return nullptr;
    }

    // Calls `fn(H&)` on each handler component of `obj`; returns whether there was one.
    template <class H, class F>
    static bool Execute(GameObject* obj, F&& fn) {
        if (!obj || !obj->IsAlive()) return false;
        std::vector<Ref<Component>> comps;
        for (auto& c : obj->Components()) comps.emplace_back(c.get());
        bool any = false;
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            H* h = dynamic_cast<H*>(c);
            if (!h) continue;
            any = true;
            try {
                fn(*h);
            } catch (const ContentError&) {
                throw;
            } catch (const std::exception& e) {
                Log::Error("UI event handler on '{}' failed: {}", obj->name, e.what());
            }
        }
        return any;
    }

    // Execute on the nearest handler from `obj` upwards; returns that object (null when none).
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* obj, F&& fn) {
        GameObject* target = GetEventHandler<H>(obj);
        if (target) Execute<H>(target, fn);
        return target;
    }
};

}  // namespace engine
