#pragma once

// What the player's health code asks of the weapon rack. The rack implements it; a player
// without one (no weapons yet, tests) simply has none and those steps are skipped.
class PlayerArsenal {
public:
    // The weapon in hand as far as taking a hit is concerned.
    struct Stance {
        // The weapon blocks while raised (zoomIsBlock) and absorbs this share of the damage.
        bool zoomIsBlock = false;
        float blockDefenseAmt = 0;
        // Cosine of the half-angle in front of the player that a block covers.
        float blockCoverage = 0;
        // Blocks only melee blows.
        bool onlyBlockMelee = false;
        // Raised (zoomed or guarding).
        bool zoomed = false;
        // The weapon's fire rate has passed since its last shot, so it can guard again.
        bool fireRateElapsed = false;
        bool isMelee = false;
    };

    virtual ~PlayerArsenal() = default;

    virtual Stance CurrentStance() const = 0;
    // A hit was blocked: block sound and particles, and the weapon's blockState.
    virtual void PlayBlock() = 0;
    // Revival: every weapon but the grenade slot gets full reserve and a full clip.
    virtual void RefillForRevival() = 0;
    // Takes the weapon the profile chose as the first weapon into the hand.
    virtual void SelectFirstWeapon() = 0;
};
