#pragma once

// This folder holds the window framework of the menus: the window keys, the base window and its
// hooks, the window stack that pushes main windows and popups, button wiring and screen adaptation.

#include <optional>
#include <string_view>

// The key of every menu window. The template path of each window is data
// (assets/UIInterface/windows.json), looked up through ResourceManager::GetWindowTemplate.
enum class UIType {
    UnKnown = 0,
    StartGame = 1,
    GameMenu = 2,
    Loading = 3,
    MapChoosePlane = 4,
    ShopPlane = 5,
    Setting = 6,
    MoreGame = 7,
    LeaderBoard = 8,
    SelfProfile = 9,
    LuckDrawPlane = 10,
    SignPlane = 11,
    RecieveRewardPlane = 12,
    CharacterPlane = 13,
    GameQuitPlane = 15,
    FreeRewardPlane = 19,
    DailyTaskPlane = 20,
};

// The enumerator's own name ("ShopPlane"); windows are named after it.
std::string_view UITypeName(UIType type);
// The enumerator named `name`, letter for letter; none for an unknown name.
std::optional<UIType> UITypeFromName(std::string_view name);
