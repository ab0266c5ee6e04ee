#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "match/CardLimitType.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class Tips;
class WeaponItem;

// One face-down card of the deathmatch prize page. It draws its prize once, when first shown
// (Start: the card page becomes visible); a tap on the back flips it when its lock allows; the
// results panel calls GetReward for every card when the player leaves, and only flipped cards pay.
//
// Draw: a = random 0..999 against the cumulative thresholds (out of 1000) cashPercent <=
// grendaPercent <= healthPercent <= gunPercent: 1..cash money, ..grenades, ..medical kits,
// ..the weapon; 0 and anything above gunPercent give nothing. A weapon already owned (or not in
// the catalogue) is never offered: the card draws again until another outcome comes up. Amounts
// are random in [min, max).
//
// Locks read the running deathmatch (MatchView): a Win card opens unless the match was lost, a
// First card only for the top killer; an Ads card needs a rewarded video
// (without one ready a toast says so, drawn over the results canvas). The flip turns the back edge-on over
// mTime, then the face (authored edge-on, rotation (0, 90, 0)) to face the player over mTime, in game time.
//
// Catalogue entries are named by display name and found in WeaponManager::Instance when used;
// without the manager the grenade and medical-kit faces keep their authored look and the weapon
// cannot be drawn. All parts are optional.
class CardPrize : public engine::Component {
public:
    static constexpr int kOddsScale = 1000;
    static constexpr float kToastSeconds = 2;
    // The money face's name (in Chinese in every language, as the game has always shown it) and
    // the toast of an Ads card without a video: keys of the localization tables.
    static constexpr const char* kCashNameKey = "results.cash";
    static constexpr const char* kNoFillKey = "results.adsNoFill";

    enum RewardId { kNothing = -1, kMoney = 0, kGrenades = 1, kMedKits = 2, kWeapon = 3 };
    // Pictures of the prize kinds (by reward id) for catalogue entries without a drawn picture.
    static constexpr const char* kFallbackPictures[4] = {
        "UIInterface/Finish/Coin", "UIInterface/Finish/PrizeGrenade", "UIInterface/Finish/PrizeMedKit",
        "UIInterface/Finish/PrizeWeapon"};

    // Configuration.
    CardLimitType type = CardLimitType::None;
    engine::Ref<engine::GameObject> front;
    engine::Ref<engine::GameObject> backLock;
    engine::Ref<engine::GameObject> backOpen;
    engine::Ref<engine::Button> back;
    engine::Ref<engine::Text> frontName;
    engine::Ref<engine::Text> frontNum;
    engine::Ref<engine::Image> frontImg;
    engine::Ref<engine::GameObject> coinImg;
    engine::AudioClipPtr clickAudio;
    engine::Ref<engine::AudioSource> audioSource;
    float mTime = 0.3f;
    int cashPercent = 400;
    int grendaPercent = 700;
    int healthPercent = 900;
    int gunPercent = 1000;
    int minCash = 500;
    int maxCash = 3000;
    int minGrenda = 1;
    int maxGrenda = 4;
    int minHealth = 1;
    int maxHealth = 4;
    std::string gunData;
    std::string grendaData = "Frag Grenade";
    std::string healthData = "Med Kit";

    // State.
    int rewardId = kNothing;
    int prize = 0;
    bool isClick = false;
    bool isWatchAds = false;

    // Content fields: every configuration field above (the parts and texts as object paths,
    // clickAudio as a clip path), `type` under the key "limitType" (0..3). Thresholds must rise within
    // 0..1000 and each range's minimum may not exceed its maximum.
    void Configure(engine::ConfigReader& reader) override;
    // Draws the prize and wires the back button.
    void Start() override;

    void Init();
    void OnClickCard();
    void GetReward();

    // The toast of an Ads card without a video, in the run's language.
    static std::string NoFillText();
    // Whether a tap may open this card now (the lock, not the flip state).
    bool IsLockOpen() const;
    // The outcome of one draw `a` (0..999) by the thresholds, before the owned-weapon rule.
    int OutcomeOf(int a) const;

private:
    engine::Routine Flip();
    WeaponItem* Entry(const std::string& displayName) const;
    void ShowFace(const std::string& name, const std::string& num, bool withPicture, const WeaponItem* entry);
    void ShowOpenBack();
    void ShowToastOverThePage(Tips* toast);

    bool wired_ = false;
};
