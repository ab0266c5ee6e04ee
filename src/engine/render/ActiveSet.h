#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// The enabled instances of a render component type, in the order they were enabled. Components
// join in OnEnable and leave in OnDisable and in their destructor, so the list never dangles and
// the renderer never walks the whole scene graph to find what to draw.
template <class T>
class ActiveSet {
public:
    static const std::vector<T*>& All() { return Items(); }
    static void Add(T* item) {
        auto& v = Items();
        if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
    }
    static void Remove(T* item) {
        auto& v = Items();
        auto it = std::find(v.begin(), v.end(), item);
        if (it != v.end()) v.erase(it);
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
