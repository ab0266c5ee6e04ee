#pragma once

#include <map>
#include <string>

#include "frontend/windows/UIType.h"

// The window table: the template path of every window type, under UIRelativePath. It is read
// once from the window table file (ResourceManager::kWindowTable), so the types and paths stay
// data; a broken table throws engine::ContentError naming the file.
class UIResourceDefines {
public:
    static constexpr const char* UIRelativePath = "UIInterface/";

    // Every type with a template, mapped to its path under UIRelativePath ("ShopPlane",
    // "DailyBonus"). UnKnown has none: looking it up with at() throws std::out_of_range.
    static const std::map<UIType, std::string>& windowTemplatePathDic();
};
