#pragma once

#include <initializer_list>
#include <string>

#include "engine/core/ConfigReader.h"

namespace engine::uiconfig {

// Reads an enumeration written either by name ("MiddleCenter") or by number; `names` lists the
// enumerators in order. Anything else is refused with the accepted names.
template <class E>
void Enum(ConfigReader& r, const std::string& key, E& out, std::initializer_list<const char*> names) {
    if (!r.Has(key)) return;
    r.Consume(key);
    const nlohmann::json& j = r.Raw()[key];
    int index = 0;
    for (const char* n : names) {
        if ((j.is_string() && j.get<std::string>() == n) ||
            (j.is_number_integer() && j.get<int>() == index)) {
            out = static_cast<E>(index);
            return;
        }
        ++index;
    }
    std::string list;
    for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    r.Fail(key, "expected one of " + list);
}

// Reads a number and refuses values outside [lo, hi].
template <class T>
void Ranged(ConfigReader& r, const std::string& key, T& out, T lo, T hi) {
    r.Field(key, out, lo, hi);
}

inline const std::initializer_list<const char*> kAlignNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                               "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                               "LowerLeft",  "LowerCenter",  "LowerRight"};

}  // namespace engine::uiconfig
