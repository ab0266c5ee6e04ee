#pragma once

#include <functional>

// What the damage, weapon, pickup and control code ask of the in-match HUD. The HUD component
// implements it; a match without a HUD simply has none, and every caller looks it up (Current)
// and skips when absent.
class CombatHud {
public:
    virtual ~CombatHud() = default;

    // The first active HUD in the loaded scenes; null when the match has none.
    static CombatHud* Current();

    // The player killed a bot: kill notice, streak and the match's kill counters.
    virtual void KillEvent() = 0;
    // The player killed a bot through its head: head-shot notice, streak and counters.
    virtual void HeadShootEvent() = 0;
    // The streak value of the player's last plain kill (1 first blood, 2 double, 3 triple).
    virtual int PlayerLifeKill() const = 0;
    // The deathmatch revival panel; `answer` is called once with the player's choice.
    virtual void ShowRevivalPlane(int killerId, std::function<void(bool)> answer) = 0;
    // The mission revival panel (revive by rewarded video); `answer` as above.
    virtual void ShowNormalRevivalPlane(std::function<void(bool)> answer) = 0;

    // Pickup kinds of the pickup notice.
    enum PickUpType { PickUpHealth = 0, PickUpAmmo = 1, PickUpGrenade = 2 };
    // A pickup was taken: "+count" with the picture of its kind.
    virtual void ShowPickUpPanel(int count, int type) = 0;
    // The player ran out of ammunition: the first-time hint.
    virtual void ShowNoBulletPlane() = 0;
    // A medical kit was used: the healing effect.
    virtual void ShowAddHpEffect() = 0;
};
