/*
 * Runs a prize card from draw to payout. Configure rejects odds and ranges that are out of order,
 * then Start calls Init, which fixes rewardId and prize and fills the hidden face. A tap goes
 * through OnClickCard, which either deals with the video lock or sets isClick and launches the
 * Flip routine. GetReward later reads those same three fields, so the payout follows the stored
 * draw and not a new one.
 */
#include "match/CardPrize.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/sdk/Localization.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/Tips.h"
#include "match/DescriptorSprites.h"
#include "match/MatchView.h"
#include "profile/ArchiveData.h"
#include "profile/WeaponManager.h"

REGISTER_COMPONENT(CardPrize);

namespace {

void Show(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// Without an AudioManager the sound counts as off, so the click stays silent.
bool SoundOn() {
    return AudioManager::instance && AudioManager::instance->isSoundVolumeOn();
}

}  // namespace

void CardPrize::Configure(engine::ConfigReader& reader) {
    reader.Field("limitType", type);
    reader.Reference("front", front);
    reader.Reference("backLock", backLock);
    reader.Reference("backOpen", backOpen);
    reader.Reference("back", back);
    reader.Reference("frontName", frontName);
    reader.Reference("frontNum", frontNum);
    reader.Reference("frontImg", frontImg);
    reader.Reference("coinImg", coinImg);
    engine::AudioClipLibrary::Field(reader, "clickAudio", clickAudio);
    reader.Reference("audioSource", audioSource);
    reader.Field("mTime", mTime);
    reader.Field("cashPercent", cashPercent);
    reader.Field("grendaPercent", grendaPercent);
    reader.Field("healthPercent", healthPercent);
    reader.Field("gunPercent", gunPercent);
    reader.Field("minCash", minCash);
    reader.Field("maxCash", maxCash);
    reader.Field("minGrenda", minGrenda);
    reader.Field("maxGrenda", maxGrenda);
    reader.Field("minHealth", minHealth);
    reader.Field("maxHealth", maxHealth);
    reader.Field("gunData", gunData);
    reader.Field("grendaData", grendaData);
    reader.Field("healthData", healthData);
    // A number outside the enum would match no case in IsLockOpen and count as an open card.
    if (static_cast<int>(type) < 0 || static_cast<int>(type) > static_cast<int>(CardLimitType::Ads))
        reader.Fail("limitType", "must be 0 (None), 1 (Win), 2 (First) or 3 (Ads)");
    // Equal neighbours are allowed and give an empty band: with grendaPercent equal to
    // cashPercent, grenades are never drawn.
    if (cashPercent < 0 || grendaPercent < cashPercent || healthPercent < grendaPercent ||
        gunPercent < healthPercent || gunPercent > kOddsScale)
        reader.Fail(
            "gunPercent",
            "the odds cashPercent <= grendaPercent <= healthPercent <= gunPercent must rise within 0..1000");
    if (minCash > maxCash) reader.Fail("minCash", "is above maxCash");
    if (minGrenda > maxGrenda) reader.Fail("minGrenda", "is above maxGrenda");
    if (minHealth > maxHealth) reader.Fail("minHealth", "is above maxHealth");
    if (mTime < 0) reader.Fail("mTime", "must not be negative");
}

void CardPrize::Start() {
    Init();
    // Keeps a repeated Start from adding a second listener, though Init would still draw again.
    if (!wired_) {
        if (engine::Button* b = back.Get()) {
            // The listener holds a Ref instead of `this`, so a press after the card is destroyed
            // does nothing.
            engine::Ref<CardPrize> self(this);
            b->onClick.AddListener([self] {
                if (CardPrize* card = self.Get()) card->OnClickCard();
            });
        }
        wired_ = true;
    }
}

WeaponItem* CardPrize::Entry(const std::string& displayName) const {
    if (displayName.empty() || !WeaponManager::Instance) return nullptr;
    return WeaponManager::Instance->FindByName(displayName);
}

// Each band leaves out its lower threshold and includes its upper one, so no value fits two. With
// the default thresholds 400 is money, 401 grenades, 900 medical kits and 901 the weapon; as draws
// stop at 999, the weapon has 99 chances in 1000 and nothing has one, the 0.
int CardPrize::OutcomeOf(int a) const {
    if (a > 0 && a <= cashPercent) return kMoney;
    if (a > cashPercent && a <= grendaPercent) return kGrenades;
    if (a > grendaPercent && a <= healthPercent) return kMedKits;
    if (a > healthPercent && a <= gunPercent) return kWeapon;
    return kNothing;
}

void CardPrize::ShowOpenBack() {
    Show(backLock.Get(), false);
    Show(backOpen.Get(), true);
}

// With withPicture set, rewardId must already be 0..3, because it indexes kFallbackPictures. The
// picture and the coin are alternatives: showing one hides the other.
void CardPrize::ShowFace(const std::string& name, const std::string& num, bool withPicture,
                         const WeaponItem* entry) {
    if (engine::Text* t = frontName.Get()) t->text = name;
    if (engine::Text* t = frontNum.Get()) t->text = num;
    if (engine::Image* img = frontImg.Get()) {
        if (withPicture) {
            // A catalogue entry without a drawn shop picture shows the prize kind's own.
            const std::string shop = entry ? entry->shopGunSprite : std::string();
            img->sprite = DescriptorSprites::Ensure(shop) ? shop : kFallbackPictures[rewardId];
            // A fallback picture has not been through Ensure yet when it is chosen above.
            DescriptorSprites::Ensure(img->sprite);
        }
        img->gameObject().SetActive(withPicture);
    }
    Show(coinImg.Get(), !withPicture);
}

void CardPrize::Init() {
    // Only an owned or missing weapon goes round again. A draw of 0 is possible whatever the
    // thresholds are, so even a card whose whole range is the weapon can end, with nothing.
    for (;;) {
        if ((type == CardLimitType::Win && MatchView::DeathmatchState() == GameStatu::SUCCESS) ||
            (type == CardLimitType::First && MatchView::IsMaxKiller()))
            ShowOpenBack();
        const int a = engine::Random::Range(0, kOddsScale);
        rewardId = OutcomeOf(a);
        switch (rewardId) {
            case kMoney:
                prize = engine::Random::Range(minCash, maxCash);
                ShowFace(engine::Localization::Instance().Text(kCashNameKey), std::to_string(prize), false,
                         nullptr);
                return;
            case kGrenades:
            case kMedKits: {
                const bool grenades = rewardId == kGrenades;
                prize = grenades ? engine::Random::Range(minGrenda, maxGrenda)
                                 : engine::Random::Range(minHealth, maxHealth);
                // Without a catalogue entry the name is blank and the kind's fallback picture
                // appears, but the amount is still shown and paid, since GetReward does not look
                // this entry up.
                const WeaponItem* entry = Entry(grenades ? grendaData : healthData);
                ShowFace(entry ? entry->displayName : std::string(), std::to_string(prize), true, entry);
                return;
            }
            case kWeapon: {
                const WeaponItem* gun = Entry(gunData);
                // An owned (or unknown) weapon is no prize: draw again.
                if (!gun || gun->owned) continue;
                prize = 1;
                ShowFace(gun->displayName, "1", true, gun);
                return;
            }
            default:
                // ShowFace is not called here, so the face keeps the look it had.
                prize = 0;
                return;
        }
    }
}

bool CardPrize::IsLockOpen() const {
    switch (type) {
        case CardLimitType::Win:
            return MatchView::DeathmatchState() != GameStatu::FAILD;
        case CardLimitType::First:
            return MatchView::IsMaxKiller();
        case CardLimitType::Ads:
            return isWatchAds;
        case CardLimitType::None:
            break;
    }
    return true;
}

std::string CardPrize::NoFillText() {
    return engine::Localization::Instance().Text(kNoFillKey);
}

void CardPrize::OnClickCard() {
    // An Ads card takes two taps: the first starts the video, whose success only unlocks the card,
    // and a later one flips it.
    if (type == CardLimitType::Ads && !isWatchAds) {
        AdServiceManager* ads = AdServiceManager::instance;
        if (ads && ads->_rewardedVideoLoaded) {
            engine::Ref<CardPrize> self(this);
            ads->ShowRewardVedio([self](bool ok) {
                // The video may end after the card is gone. A false result leaves the lock closed,
                // so another tap can try again.
                CardPrize* card = self.Get();
                if (!card || !ok) return;
                card->isWatchAds = true;
                card->ShowOpenBack();
            });
        } else {
            ShowToastOverThePage(GameUtility::CreateDoMoveTips(NoFillText(), kToastSeconds));
        }
        return;
    }
    if (!IsLockOpen() || isClick) return;
    // Set before the flip starts, so taps during the animation are ignored and the card pays even
    // if the player leaves before the face is visible.
    isClick = true;
    StartRoutine(Flip());
    if (engine::AudioSource* source = audioSource.Get(); source && clickAudio && SoundOn())
        source->PlayOneShot(clickAudio);
}

void CardPrize::ShowToastOverThePage(Tips* toast) {
    // In a match the toast has no menu to sit on; the results canvas is what the player sees.
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    // Without a canvas the toast stays under the parent it was created with.
    if (!toast || !canvas) return;
    engine::Transform& page = canvas->rootCanvas()->gameObject().transform();
    toast->transform().SetParent(&page, false);
    // The local offset kept by SetParent belonged to the old parent, so it is cleared, and the
    // anchored position with it.
    toast->transform().SetLocalPosition(engine::Vector3(0));
    if (auto* toastRect = toast->gameObject().GetComponent<engine::RectTransform>())
        toastRect->anchoredPosition = {0, 0};
}

// The wait puts the two turns in sequence; without it back and face would rotate together. With
// mTime at 0.3 the whole flip takes 0.6 seconds. A missing back still costs the first wait.
engine::Routine CardPrize::Flip() {
    if (engine::Button* b = back.Get()) engine::DOLocalRotate(b->transform(), {0, 90, 0}, mTime);
    co_await engine::WaitSeconds(mTime);
    if (engine::GameObject* face = front.Get()) engine::DOLocalRotate(face->transform(), {0, 0, 0}, mTime);
}

// Needs a single call per card: isClick stays set, so money, grenades and kits are added on every
// call.
void CardPrize::GetReward() {
    if (!isClick) return;
    ArchiveData& archive = ArchiveData::GetInstance();
    switch (rewardId) {
        case kMoney:
            // UseMoney takes an amount to spend, so a prize of 500 is passed as -500 to add it.
            archive.UseMoney(-prize);
            break;
        case kGrenades:
            // The saturating sum stops at the integer limit instead of wrapping to a negative
            // count.
            archive.SetGrenadeNum(engine::math::SaturatingAdd(archive.GetGrenadeNum(), prize));
            break;
        case kMedKits:
            archive.SetHealthNum(engine::math::SaturatingAdd(archive.GetHealthNum(), prize));
            break;
        case kWeapon:
            // Ownership is tested again because two cards can draw the same weapon before either
            // pays; the second then leaves its stars alone. A found entry also proves that
            // WeaponManager::Instance is set for the save.
            if (WeaponItem* gun = Entry(gunData); gun && !gun->owned) {
                gun->owned = true;
                gun->stars = 1;
                WeaponManager::Instance->Save2File(true);
            }
            break;
        default:
            break;
    }
}
