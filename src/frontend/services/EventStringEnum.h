/*
 * Gives each event one constant, so that the code adding a listener and the code triggering it use
 * the same key. The bus compares the text exactly, including case, and several texts differ from
 * their constant's name, so pass the constant instead of retyping the string.
 */
#pragma once

// Names of the events on the bus; the text is the key.
class EventStringEnum {
public:
    static constexpr const char* OnSensitivityValueChanged = "ON_SENSITIVITY_VALUE_CHANGED_EVENT";
    static constexpr const char* OnVolumeChanged = "ON_VOLUME_CHANGED";
    static constexpr const char* OnMusicChanged = "ON_MUSIC_CHANGED";
    static constexpr const char* OnMoneyNumChanged = "ON_MONEYNUM_CHANGED";
    static constexpr const char* OnTicketsNumChanged = "ON_TICKETS_CHANGED";
    static constexpr const char* OnPromotionAdsOn = "ON_Promotion_Ads_On";
    static constexpr const char* OnSelfInfoChanged = "On_OnSelfInfoChanged";
    static constexpr const char* OnUnlockMapByMoney = "On_OnUnlockMapByCost";
    static constexpr const char* OnSelectedMapChanged = "On_OnSelectedMapChanged";
    // An example of the difference: the key says "Unlock_Num", not "UnlockWeapon".
    static constexpr const char* OnUnlockWeaponChanged = "On_Unlock_Num_Changed";
    static constexpr const char* OnDamageEffect = "On_DamageEffect_Changed";
    static constexpr const char* OnAimChanged = "On_Aim_Changed";
};
