#pragma once

#include <string>

// How the weapon shop and the character screen announce what the player just got: the reward
// notice popup (RecieveRewardPlane) over every window, told the kind of gift, the amount, the
// name and the picture. The kinds carry the reward notice's gift-type numbers.
//
// While the reward notice is the untitled stand-in window, only the popup opens; the notice's
// own ShowRecievedPlane takes over here once it exists (one place to change).
class ShopRewardNotice {
public:
    enum class Gift { Grenade = 1, MedicalBag = 2, Gun = 3, Character = 4, Movie = 5 };

    static void Show(Gift gift, int amount, const std::string& name, const std::string& sprite);
};
