#pragma once

#include <string>

// One promoted game of the publisher: its name, store package id, icon and weight in the panel's
// random choice.
struct HighlyPromotionGameInfo {
    // Sprite path of the icon image (resource folder "HighlyPromotionIcon/").
    std::string highlyGameIconTexture;
    std::string gameName;
    std::string highlyGamePackageId;
    std::string textureName;
    int showWeight = 1;

    bool operator==(const HighlyPromotionGameInfo&) const = default;
};
