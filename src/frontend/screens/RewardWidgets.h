#pragma once

#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frontend/services/GameUtility.h"

// Widget lookups of the reward screens: a child that a screen's template must have is found by
// name, and its absence is broken content naming the screen, the child and what it should be.
namespace reward_widgets {

template <class T>
T* Require(engine::Transform& root, const std::string& name, const char* what) {
    T* found = GameUtility::FindDeepChild<T>(&root, name);
    if (!found)
        throw engine::ContentError("window '" + root.gameObject().name + "' has no " + what + " '" + name +
                                   "'");
    return found;
}

inline void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace reward_widgets
