#pragma once

#include <string>
#include <vector>

#include "combat/PlayerArsenal.h"
#include "controls_hud/InputControl.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine
class FPSPlayer;
class WeaponBehavior;

// The player's weapon rack for one match, on the object above every weapon of the game (one
// WeaponBehavior child each, in slot order: slot 0 unarmed, slot i the catalogue entry whose id
// is i). It decides what the player owns this match (catalogue and profile), draws the first
// weapon or the one-match trial weapon, switches weapons with their timings and animations,
// runs the quick grenade throw (a tap of the grenade button draws, pulls and throws one grenade;
// with grenades left the next stays in hand for the trigger, after the last the previous weapon
// comes back; picked-up grenades are spent before the profile's stock) and
// drops the weapon in hand when the player dies.
//
// Set-up (Awake) collects the weapons (inactive ones included); the player, his input record and
// the camera are found among the parents (each may be absent). Per-slot rack rules (selectable by
// cycling, droppable, counted, drop template, vertical) come from `slotRules`; unlisted slots are
// selectable, droppable and counted.
//
// Guarantees: at most one weapon is active; a switch is refused for an unowned slot (other than
// 0), for a weapon that is not selectable (unless it is a quick throw), while the weapon in hand
// is hidden and during a grenade pull; for kSwitchSeconds after a switch `switching` is set.
class PlayerWeapons : public engine::Component, public PlayerArsenal, public InputControlRack {
public:
    static constexpr float kSwitchSeconds = 0.87f;
    static constexpr float kSprintSwitchSeconds = 0.44f;
    static constexpr float kGrenadeDisplaySeconds = 2.f;
    static constexpr float kSwitchDelay = 0.2f;
    static constexpr float kLevelSoundSeconds = 1.f;
    static constexpr float kLevelSettleSeconds = 2.f;

    // What the rack knows about a slot beyond its weapon's own configuration.
    struct SlotRule {
        int slot = 0;
        bool haveWeapon = false;
        bool cycleSelect = true;
        bool droppable = true;
        bool addsToTotalWeaps = true;
        bool verticalWeapon = false;
        std::string weaponDropObj;
    };

    std::vector<engine::GameObject*> weaponOrder;
    std::vector<WeaponBehavior*> weaponBehaviors;
    std::vector<engine::GameObject*> grenadeOrder;
    std::vector<SlotRule> slotRules;
    int firstWeapon = 1;
    int backupWeapon = 1;
    int maxWeapons = 10;
    int grenadeWeapon = 5;
    int currentWeapon = 0;
    int currentGrenade = 0;
    int totalWeapons = 0;
    WeaponBehavior* CurrentWeaponBehaviorComponent = nullptr;
    WeaponBehavior* GrenadeWeaponBehaviorComponent = nullptr;
    float switchTime = -16;
    bool switching = false;
    float sprintSwitchTime = -16;
    bool sprintSwitching = false;
    bool displayingGrenade = false;
    float grenDisplayTime = -16;
    int prevWepToGrenIndex = 0;
    bool pullGrenadeState = false;
    bool grenadeThrownState = false;
    bool offhandThrowActive = false;
    bool dropWeapon = false;
    bool deadDropped = false;
    // Grenades picked up this match and not yet thrown; spent before the profile's stock.
    int pickGrendaNum = 0;
    engine::Color waterMuzzleFlashColor{0.4f, 0.6f, 1.f, 1.f};
    engine::AudioClipPtr changesnd;
    engine::GameObject* zoomPic = nullptr;
    float shellParentTime = 0.5f;
    float shellDzParentTime = 0.1f;
    float shellBtParentTime = 0.2f;

    // Fields: firstWeapon, backupWeapon, maxWeapons, changesnd, waterMuzzleFlashColor,
    // shellParentTime, shellDzParentTime, shellBtParentTime, slotRules (list of {slot,
    // cycleSelect, droppable, addsToTotalWeaps, verticalWeapon, weaponDropObj}).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    // Re-reads ownership and starting ammunition from the catalogue (callers pass 0).
    void RefreshWeaponOwn(int index);
    void SelectFirstWeapon() override;
    // Starts the switch to slot `index` (refused as the class comment says).
    void SelectWeapon(int index, bool isOffhandThrow = false, bool endOffhandThrow = false);
    // Gives and selects the catalogue weapon named `name` for this match.
    void CheckIsHasTryWeapon(const std::string& name);
    // Grenades picked up: the hand grenade gains them and is owned while it has any.
    void AddGrendaNum(int num);
    void UpdateTotalWeapons();
    void DropWeapon(int weapon);
    engine::Routine DisplayGrenadeSwitch();
    void GiveAllWeaponsAndAmmo();
    const std::vector<WeaponBehavior*>& WeaponBehaviors() const { return weaponBehaviors; }
    void SetDeadDropped(bool value) { deadDropped = value; }

    bool HaveWeapon(int slot) const;
    void SetHaveWeapon(int slot, bool value);
    const SlotRule& Rule(int slot) const;
    int SlotCount() const { return static_cast<int>(weaponBehaviors.size()); }
    // The weapon in hand; null before the first switch.
    WeaponBehavior* Current() const { return CurrentWeaponBehaviorComponent; }
    // Spends one grenade: the picked-up counter first, then the profile's stock.
    void ConsumeGrenade();

    // What the player's health code asks of the rack.
    Stance CurrentStance() const override;
    void PlayBlock() override;
    void RefillForRevival() override;

    // What the input record's crosshair step asks of the weapon in hand.
    bool HidesCrosshair() const override;
    bool IsShooting() const override;

private:
    engine::Routine SwitchRoutine(int index, bool isOffhandThrow, bool endOffhandThrow);
    void UpdateQuickThrow();
    // Number keys pick the n-th weapon the rack holds (slot order, the grenade left out); the
    // wheel steps through the same list, round.
    void UpdateWeaponKeys();
    std::vector<int> KeySlots() const;
    // What a match starts with when the stored first weapon is not in the rack (a fresh profile
    // names a gun it does not own yet): the first gun it holds, else slot 1.
    int FallbackWeapon() const;
    void UpdateDeathHide();
    void UpdateDeathDrop();
    void Play(WeaponBehavior* weapon, const char* trigger);
    float LevelTime() const;
    bool Sprinting() const;

    std::vector<SlotRule> rules_;
    FPSPlayer* player_ = nullptr;
    InputControl* input_ = nullptr;
    engine::AudioSource* switchSource_ = nullptr;
    engine::RoutineId switchRoutine_;
    float levelStart_ = 0;
    int grenadeShots_ = 0;
    bool pausedAudio_ = false;
    // Weapon models hidden while the player is dead, shown again when he lives.
    bool hiddenForDeath_ = false;
    std::vector<engine::Ref<engine::GameObject>> deathHidden_;
};
