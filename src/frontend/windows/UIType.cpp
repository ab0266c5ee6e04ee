/*
 * Converts window keys to names and back by scanning one table, so the two directions agree as
 * long as each key and each name appears once.
 */
#include "frontend/windows/UIType.h"

#include <array>
#include <utility>

namespace {
// The length is written out, so a new enumerator needs both a row and a larger count; a spare slot
// would read as UnKnown with an empty name.
constexpr std::array<std::pair<UIType, std::string_view>, 17> kNames{{
    {UIType::UnKnown, "UnKnown"},
    {UIType::StartGame, "StartGame"},
    {UIType::GameMenu, "GameMenu"},
    {UIType::Loading, "Loading"},
    {UIType::MapChoosePlane, "MapChoosePlane"},
    {UIType::ShopPlane, "ShopPlane"},
    {UIType::Setting, "Setting"},
    {UIType::MoreGame, "MoreGame"},
    {UIType::LeaderBoard, "LeaderBoard"},
    {UIType::SelfProfile, "SelfProfile"},
    {UIType::LuckDrawPlane, "LuckDrawPlane"},
    {UIType::SignPlane, "SignPlane"},
    {UIType::RecieveRewardPlane, "RecieveRewardPlane"},
    {UIType::CharacterPlane, "CharacterPlane"},
    {UIType::GameQuitPlane, "GameQuitPlane"},
    {UIType::FreeRewardPlane, "FreeRewardPlane"},
    {UIType::DailyTaskPlane, "DailyTaskPlane"},
}};
}  // namespace

std::string_view UITypeName(UIType type) {
    for (const auto& [t, name] : kNames)
        if (t == type) return name;
    // Reached for gaps in the enumeration, such as 14; BuildTable skips a value when it gets this
    // empty name.
    return {};
}

std::optional<UIType> UITypeFromName(std::string_view name) {
    for (const auto& [t, n] : kNames)
        if (n == name) return t;
    return std::nullopt;
}
