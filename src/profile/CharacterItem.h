#pragma once

#include <string>

// One character skin of the catalogue: authored values from assets/content/characters.json plus
// `owned`, which the character manager loads from the profile and saves back. Ids 0..2 fight on
// the first team side, 3 and above on the second. The selected character's bonuses apply to
// every weapon in a match.
class CharacterItem {
public:
    int id = 0;        // = catalogue position
    int shopType = 0;  // 1 marks a premium character
    std::string displayName;
    bool owned = false;
    int price = 100;            // 0 or less: not sold for money
    int bullet = 0;             // rounds added to every weapon's clip and starting ammunition
    int power = 0;              // damage added to every weapon
    float fireRate = 0;         // seconds taken off every weapon's shot interval
    int stars = 1;              // rating 1..3
    std::string shopGunSprite;  // icon path under assets/
    int rewardTimes = 0;        // rewarded videos that earn it; 0 = not by videos
};
