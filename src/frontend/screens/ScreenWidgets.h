#pragma once

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frontend/services/GameUtility.h"

// What the menu screens share to read their templates and fill them: a child that a screen's
// template must have is found by name, and its absence is broken content naming the window, the
// child and what it should be.
namespace screen_widgets {

template <class T>
T* Require(engine::Transform& root, const std::string& name, const char* what = "child") {
    T* found = GameUtility::FindDeepChild<T>(&root, name);
    if (!found)
        throw engine::ContentError("window '" + root.gameObject().name + "' has no " + what + " '" + name +
                                   "'");
    return found;
}

inline void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

inline void SetShown(engine::Component* widget, bool shown) {
    if (widget) SetShown(&widget->gameObject(), shown);
}

// Numbers as a player reads them: whole numbers without decimals, others with up to three.
inline std::string Number(float value) {
    if (std::abs(value - std::round(value)) < 1e-4f)
        return std::to_string(static_cast<long long>(std::round(value)));
    std::string s = fmt::format("{:.3f}", value);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace screen_widgets
