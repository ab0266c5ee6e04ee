/*
 * Runs the weapon shop around one current record. A grid press changes that record, a button press
 * changes the profile, and Refresh then redraws ratings, main panel and grid from both. Awake has
 * to come first, as it finds the widgets and fills the shop list with pointers into the catalogue.
 * Each rating bar is moved by its own routine; the upgrade animation takes over one bar and one
 * star and holds back star redraws through isInUpdateAni until it ends.
 */
#include "frontend/screens/ShopPlane.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/Localization.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/screens/ModelPreview.h"
#include "frontend/screens/ReceiveRewardPlane.h"
#include "frontend/screens/ScreenWidgets.h"
#include "frontend/screens/ShopWeaponScript.h"
#include "frontend/screens/SignInGiftType.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/GameTemplate.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/TaskManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "frontend/windows/UIMainController.h"
#include "frontend/windows/UIWindowPanel.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"
#include "profile/WeaponManager.h"

REGISTER_COMPONENT(ShopPlane);

namespace {

using screen_widgets::Number;
using screen_widgets::SetShown;

template <class T>
T* Find(engine::Transform& root, const std::string& name) {
    return screen_widgets::Require<T>(root, name);
}

constexpr float kCoinVolume = 0.7f;
// A bar closer than this to its target has arrived (a lerp alone never quite gets there).
constexpr float kBarArrived = 1e-4f;
// These values index bars_, so a new rating needs a larger array as well as a name here.
enum BarIndex { kPower, kFireRate, kAccuracy, kClipSize, kMaxZoom };

ArchiveData& Profile() {
    return ArchiveData::GetInstance();
}

}  // namespace

void ShopPlane::Configure(engine::ConfigReader& r) {
    UIBaseWindow::Configure(r);
    r.Required("_weaponItem", _weaponItem);
    r.Reference("_weaponGridContent", _weaponGridContent);
    r.Reference("preview", preview);
    r.Reference("_updateResultPar", _updateResultPar);
    r.Reference("turtioUpgradeObj", turtioUpgradeObj);
    r.Reference("upGradeStarsContent", upGradeStarsContent);
    r.Field("animationDelayTime", animationDelayTime, 0.f, 60.f);
    // The lower bound stays above zero because a speed of 0 would leave the upgraded bar still
    // until UpgradeAnimation sets its final value.
    r.Field("animUpdateSpeed", animUpdateSpeed, 0.01f, 100.f);
}

void ShopPlane::Awake() {
    Instance.Set(this);
    // RefreshGrid parents its entries to the grid content, and the star lookup below dereferences
    // the star parent, so neither may be null. The preview is optional and is tested before each
    // use.
    if (!_weaponGridContent)
        throw engine::ContentError("shop window '" + gameObject().name + "' needs _weaponGridContent");
    if (!upGradeStarsContent)
        throw engine::ContentError("shop window '" + gameObject().name + "' needs upGradeStarsContent");
    engine::Transform& root = transform();
    _gunName = Find<engine::Text>(root, "Text_GunName");
    _gunPrice = Find<engine::Text>(root, "Text_Price");
    _backBtn = Find<engine::Button>(root, "Button_Close");
    _buyBtn = Find<engine::Button>(root, "Button_Buy");
    _videoBtn = Find<engine::Button>(root, "Button_Video");
    _upgradeBtn = Find<engine::Button>(root, "Button_Upgrade");
    _videoNumText = Find<engine::Text>(root, "Count");
    _freeGotText = Find<engine::GameObject>(root, "FreeGot");
    _NofreeGotPlane = Find<engine::GameObject>(root, "NoFreeGot");
    _grenadeNumImg = Find<engine::GameObject>(root, "Image_Grenade");
    _healthNumImg = Find<engine::GameObject>(root, "Image_Health");
    // The results are dropped on purpose: these two lookups check early for the Text children that
    // RefreshMainPanel looks up again when it writes the stock counts.
    Find<engine::Text>(_grenadeNumImg->transform(), "Text");
    Find<engine::Text>(_healthNumImg->transform(), "Text");
    _upGradeCost = Find<engine::Text>(root, "Text_UpgradeCost");
    for (size_t i = 0; i < upGradeStars.size(); ++i)
        upGradeStars[i] =
            Find<engine::GameObject>(upGradeStarsContent->transform(), "Star_" + std::to_string(i));
    _powerNum = Find<engine::Text>(root, "Text_PowerNum");
    _fireRateNum = Find<engine::Text>(root, "Text_FireRateNum");
    _accuracyNum = Find<engine::Text>(root, "Text_AccuracyNum");
    _clipSizeNum = Find<engine::Text>(root, "Text_ClipSizeNum");
    _maxZoomNum = Find<engine::Text>(root, "Text_MaxZoomNum");
    _powerSlider = Find<engine::Image>(root, "Slider_Power");
    _fireRateSlider = Find<engine::Image>(root, "Slider_FireRate");
    _accuracySlider = Find<engine::Image>(root, "Slider_Accuracy");
    _clipSizeSlider = Find<engine::Image>(root, "Slider_ClipSize");
    _maxZoomSlider = Find<engine::Image>(root, "Slider_MaxZoom");
    _powerUpgradeNum = Find<engine::Text>(root, "Text_PowerUpgrade");
    _fireRateUpgradeNum = Find<engine::Text>(root, "Text_FireRateUpgrade");
    _clipSizeUpgradeNum = Find<engine::Text>(root, "Text_ClipSizeUpgrade");
    _accuracyUpgradeNum = Find<engine::Text>(root, "Text_AccuracyUpgrade");
    _maxZoomUpgradeNum = Find<engine::Text>(root, "Text_MaxZoomUpgrade");
    _powerAddSlider = Find<engine::Image>(root, "Slider_PowerAdd");
    _fireRateAddSlider = Find<engine::Image>(root, "Slider_FireRateAdd");
    _clipSizeAddSlider = Find<engine::Image>(root, "Slider_ClipSizeAdd");
    // MoveBar and its routine reach the images only through bars_, so these links must be in place
    // before the first refresh.
    bars_[kPower].image = _powerSlider;
    bars_[kFireRate].image = _fireRateSlider;
    bars_[kAccuracy].image = _accuracySlider;
    bars_[kClipSize].image = _clipSizeSlider;
    bars_[kMaxZoom].image = _maxZoomSlider;
    GameTemplate::Load(
        _weaponItem);  // a broken entry template stops the window here, not at the first refresh

    EventTriggerListener::OnClickAddListener(
        _backBtn, [this] { OnClickBackBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _buyBtn, [this] { OnClickBuyBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _videoBtn, [this] { OnClickVideoBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _upgradeBtn, [this] { OnClickUpgradeBtn(); }, true);

    if (WeaponManager* manager = WeaponManager::Instance) {
        // Both lists refer to the manager's own vector. Adding or removing records there later
        // could leave the pointers in gunWeaponList dangling.
        _weaponItemsList = &manager->weapons;
        // A position in the filtered list is what currentIndex and ShowWeapon use, not a catalogue
        // index or a weapon id. With records of type 0, 2 and 3 in a row, the third one gets
        // position 1.
        for (WeaponItem& w : manager->weapons)
            if (w.shopType == 0 || w.shopType == 1 || w.shopType == 3) gunWeaponList.push_back(&w);
    } else {
        engine::Log::Warn("shop: no weapon catalogue; the shop is empty");
    }
    currentIndex = 0;
    // With an empty list there is no current record; the refresh code and the buy, video and
    // upgrade handlers each test for that.
    _currentItem = gunWeaponList.empty() ? nullptr : gunWeaponList.front();
}

void ShopPlane::OnEnable() {
    Refresh();
}

void ShopPlane::OnWindowEnable() {
    // The 3D preview shows through this window: its holder's shade would dim it.
    if (UIWindowPanel* holder = uiWindowPanel.Get())
        if (auto* shade = holder->gameObject().GetComponent<engine::Image>()) shade->color.a = 0;
    UIBaseWindow::OnWindowEnable();
}

void ShopPlane::OnDisable() {
    // Closed mid-animation: the upgrade is saved already, only its show is cut short.
    if (isInUpdateAni) {
        // Clearing the flag lets the upgrade button react again and lets the next refresh set the
        // stars from the record.
        isInUpdateAni = false;
        SetShown(_updateResultPar, false);
        for (engine::GameObject* star : upGradeStars) {
            // The tweens go first, because one still running would overwrite the scale that is
            // reset on the next line.
            engine::KillTweens(star->transform());
            star->transform().SetLocalScale({1, 1, 1});
        }
    }
}

void ShopPlane::OnDestroy() {
    Instance.Clear(this);
}

// A position outside the list keeps the record already shown, and no grid entry is marked, since
// currentIndex then matches none of them.
void ShopPlane::ShowWeapon(int position) {
    currentIndex = position;
    if (position >= 0 && position < static_cast<int>(gunWeaponList.size()))
        _currentItem = gunWeaponList[static_cast<size_t>(position)];
    Refresh();
}

void ShopPlane::Refresh() {
    RefreshRatings();
    RefreshMainPanel();
    RefreshGrid();
}

// Gives the fill as a share of the reference power: 30 against a maximum of 120 fills 0.25 of the
// bar. Type 0 is measured against the light maximum, other types against the heavy one. The result
// is not capped, so a power above the maximum gives more than 1.
float ShopPlane::PowerTarget(const WeaponItem& w) {
    return static_cast<float>(w.RealPower()) /
           (w.shopType == 0 ? GameConfig::maxLightPower : GameConfig::maxHeavyPower);
}

// The ratio is turned over because a smaller rate value ranks higher: against a reference of 0.1,
// a rate of 0.2 fills half the bar and 0.1 fills it. Type 3 counts as light here, unlike in the
// power and clip size targets. A rate of 0 or less gives an empty bar and avoids the division.
float ShopPlane::FireRateTarget(const WeaponItem& w) {
    const float reference =
        (w.shopType == 0 || w.shopType == 3) ? GameConfig::maxLightFireRate : GameConfig::maxHeavyFireRate;
    const float rate = w.RealFireRate();
    return rate > 0 ? reference / rate : 0;
}

float ShopPlane::ClipSizeTarget(const WeaponItem& w) {
    return static_cast<float>(w.RealClipSize()) /
           (w.shopType == 0 ? GameConfig::maxLightClipSize : GameConfig::maxHeavyClipSize);
}

void ShopPlane::RefreshRatings() {
    WeaponItem* w = _currentItem;
    if (!w) return;
    // The preview bars show the next level under the bars of this one.
    WeaponItem next = *w;
    // Only the copy takes the raised level, so the catalogue record stays as it is. At level 4 the
    // cap makes the preview equal to the present value.
    next.stars = std::min(4, w->stars + 1);
    _powerAddSlider->fillAmount = PowerTarget(next);
    _fireRateAddSlider->fillAmount = FireRateTarget(next);
    _clipSizeAddSlider->fillAmount = ClipSizeTarget(next);
    _powerNum->text = std::to_string(w->RealPower());
    MoveBar(bars_[kPower], PowerTarget(*w));
    const bool powerUp = w->IsShowPowerUpgrade();
    SetShown(_powerAddSlider, powerUp);
    SetShown(_powerUpgradeNum, powerUp);
    // The slots of updateAddPro follow the upgrade steps: 0 is the fire rate, 1 the clip size and
    // 2 the power. UpgradeAnimation picks its bar in the same order.
    if (powerUp) _powerUpgradeNum->text = "+" + Number(w->updateAddPro[2]);

    _fireRateNum->text = Number(w->RealFireRate());
    MoveBar(bars_[kFireRate], FireRateTarget(*w));
    const bool rateUp = w->IsShowFireRateUpgrade();
    SetShown(_fireRateAddSlider, rateUp);
    SetShown(_fireRateUpgradeNum, rateUp);
    // The minus sign agrees with FireRateTarget, where a lower rate fills more of the bar.
    if (rateUp) _fireRateUpgradeNum->text = "-" + Number(w->updateAddPro[0]);

    _clipSizeNum->text = std::to_string(w->RealClipSize());
    MoveBar(bars_[kClipSize], ClipSizeTarget(*w));
    const bool clipUp = w->IsShowSizeClipUpgrade();
    // Built ahead of the gun test because both branches use it, as clip size for a gun and as
    // power for the rest.
    const std::string clipText = "+" + Number(w->updateAddPro[1]);
    if (w->isGun) {
        SetShown(_clipSizeAddSlider, clipUp);
        SetShown(_clipSizeUpgradeNum, clipUp);
        if (clipUp) _clipSizeUpgradeNum->text = clipText;
    } else {
        // A knife's second upgrade adds damage: it previews on the power row, which keeps its
        // state from above when that upgrade is not next.
        SetShown(_clipSizeAddSlider, false);
        SetShown(_clipSizeUpgradeNum, false);
        if (clipUp) {
            _powerAddSlider->fillAmount = PowerTarget(next);
            SetShown(_powerAddSlider, true);
            SetShown(_powerUpgradeNum, true);
            _powerUpgradeNum->text = clipText;
        }
    }

    _accuracyNum->text = std::to_string(w->stability);
    MoveBar(bars_[kAccuracy], static_cast<float>(w->stability) / GameConfig::maxAccuracy);
    SetShown(_accuracyUpgradeNum, false);
    _maxZoomNum->text = std::to_string(w->zoom);
    MoveBar(bars_[kMaxZoom], static_cast<float>(w->zoom) / GameConfig::maxZoom);
    SetShown(_maxZoomUpgradeNum, false);
}

// Stopping the old routine first leaves one routine from here per bar; two would each add their
// own step in the same frame. A refresh therefore also starts the delay again. The routine keeps a
// pointer to the bar, which works because bars_ is a fixed member array.
void ShopPlane::MoveBar(Bar& bar, float target) {
    bar.target = target;
    StopRoutine(bar.routine);
    bar.routine = StartRoutine(BarRoutine(&bar));
}

// After the delay, each frame closes part of the remaining gap. With the speed of 3 and frames of
// 0.1 seconds that part is 0.3, so a bar going from 0 to 1 reads 0.3, then 0.51.
engine::Routine ShopPlane::BarRoutine(Bar* bar) {
    co_await engine::WaitSeconds(animationDelayTime);
    while (true) {
        float& value = bar->image->fillAmount;
        if (std::abs(value - bar->target) < kBarArrived) {
            value = bar->target;
            co_return;
        }
        // The factor is capped at 1 so that a frame longer than a third of a second lands on the
        // target and does not overshoot it.
        value += (bar->target - value) * std::min(1.f, engine::Time::deltaTime() * kBarLerpSpeed);
        co_await engine::NextFrame();
    }
}

void ShopPlane::RefreshMainPanel() {
    WeaponItem* w = _currentItem;
    // Buttons, counters and the upgrade hint start hidden, so the code below only has to show what
    // this record calls for, and the early return for an empty shop leaves none of them visible.
    for (engine::Component* b :
         {static_cast<engine::Component*>(_buyBtn), static_cast<engine::Component*>(_upgradeBtn),
          static_cast<engine::Component*>(_videoBtn)})
        SetShown(b, false);
    SetShown(_grenadeNumImg, false);
    SetShown(_healthNumImg, false);
    SetShown(turtioUpgradeObj, false);
    if (!w) {
        _gunName->text.clear();
        if (preview) preview->Show("", {});
        return;
    }
    _gunName->text = w->displayName;
    if (preview && !preview->Show(w->displayName, {kModelPitch, kModelYaw, kModelRoll}))
        engine::Log::Warn("shop: no 3D model named '{}'", w->displayName);

    // A stock entry can be bought again and again, a weapon only while it is not owned.
    const bool buyable = w->IsStockEntry() || !w->owned;
    SetShown(_buyBtn, buyable);
    // The price goes with the button that pays it.
    if (engine::Transform* priceRow = _gunPrice->transform().GetParent();
        priceRow && priceRow != &transform())
        priceRow->gameObject().SetActive(buyable);
    // Stock entries have no upgrades: their owned mark only records a purchase.
    const bool upgradable = !w->IsMaxUpgrade() && w->owned && w->shopType != 2 && !w->IsStockEntry();
    SetShown(_upgradeBtn, upgradable);
    if (upgradable) {
        _upGradeCost->text = std::to_string(w->RealUpdateCost());
        // The hint needs both a profile with no first upgrade recorded and enough money for this
        // one.
        SetShown(turtioUpgradeObj,
                 Profile().GetFirstUpdateWeapon() == 0 && Profile().GetPlayerMoney() >= w->RealUpdateCost());
    }
    SetShown(upGradeStarsContent, w->shopType != 2);
    // Star i is lit when i + 1 is below the level: level 3 lights Star_0 and Star_1, level 1
    // lights none. During the upgrade animation the stars are left alone, so picking another
    // weapon does not hide the one being scaled.
    if (!isInUpdateAni)
        for (size_t i = 0; i < upGradeStars.size(); ++i)
            SetShown(upGradeStars[i], static_cast<int>(i) + 1 < w->stars);
    _gunPrice->text = std::to_string(w->price);
    if (w->isGrenade) {
        SetShown(_grenadeNumImg, true);
        Find<engine::Text>(_grenadeNumImg->transform(), "Text")->text =
            "X" + std::to_string(Profile().GetGrenadeNum());
    }
    if (w->isHealth) {
        SetShown(_healthNumImg, true);
        Find<engine::Text>(_healthNumImg->transform(), "Text")->text =
            "X" + std::to_string(Profile().GetHealthNum());
    }
    // A rewardTimes of 0 marks a weapon that videos cannot earn. Otherwise the button covers two
    // states: after 2 of 3 videos it reads "2 / 3", and from 3 on it shows the earned label and a
    // press collects the weapon.
    if (w->rewardTimes != 0 && !w->owned) {
        SetShown(_videoBtn, true);
        const int watched = Profile().GetRewardTimes();
        const bool earned = watched >= w->rewardTimes;
        SetShown(_NofreeGotPlane, !earned);
        SetShown(_freeGotText, earned);
        if (!earned) _videoNumText->text = std::to_string(watched) + " / " + std::to_string(w->rewardTimes);
    }
}

// Entry i shows gunWeaponList[i]. Entries are made when a position is first needed and filled
// again on later refreshes, so the grid does not rebuild its objects each time.
void ShopPlane::RefreshGrid() {
    for (ShopWeaponScript* entry : weaponItemList) entry->gameObject().SetActive(false);
    const int money = Profile().GetPlayerMoney();
    const GameTemplate entryTemplate = GameTemplate::Load(_weaponItem);
    for (size_t i = 0; i < gunWeaponList.size(); ++i) {
        if (i >= weaponItemList.size()) {
            engine::GameObject* made = entryTemplate.Instantiate(_weaponGridContent);
            made->transform().SetLocalPosition({0, 0, 0});
            made->transform().SetLocalScale({1, 1, 1});
            auto* script = made->GetComponent<ShopWeaponScript>();
            if (!script)
                throw engine::ContentError("shop grid entry '" + _weaponItem + "' needs a ShopWeaponScript");
            // Added only after the script check, so weaponItemList holds no null pointers for the
            // loops above to trip on.
            weaponItemList.push_back(script);
        }
        ShopWeaponScript* entry = weaponItemList[i];
        entry->gameObject().SetActive(true);
        entry->Init(*gunWeaponList[i], static_cast<int>(i), static_cast<int>(i) == currentIndex, money,
                    [this](int position) { ShowWeapon(position); });
    }
}

void ShopPlane::Toast(const char* key) {
    GameUtility::CreateDoMoveTips(engine::Localization::Instance().Text(key), kToastSeconds);
}

bool ShopPlane::Commit(engine::SettingsStore::Group& group) {
    if (group.Commit()) return true;
    Toast("shop.saveFailed");
    return false;
}

void ShopPlane::OnClickBuyBtn() {
    WeaponItem* w = _currentItem;
    // The panel hides the button in these cases, but the test matters here too: buying an owned
    // weapon again would set its level back to 1.
    if (!w || (w->owned && !w->IsStockEntry())) return;
    ArchiveData& profile = Profile();
    // Tested before the group is opened, so a refused purchase changes nothing.
    if (profile.GetPlayerMoney() < w->price) {
        Toast("shop.notEnoughMoney");
        return;
    }
    SignInGiftType gift = SignInGiftType::Gun;
    int amount = 1;
    // Opened ahead of the first setter so that stock, weapon choice, money and ownership share one
    // commit. A setter moved above this line would fall outside it.
    engine::SettingsStore::Group group(engine::SettingsStore::Current());
    if (w->isGrenade) {
        gift = SignInGiftType::Grenade;
        amount = w->grenadeBeSoldNum_Money;
        profile.SetGrenadeNum(profile.GetGrenadeNum() + amount);
    } else if (w->isHealth) {
        gift = SignInGiftType::MedicalBag;
        // Med kits take their pack size from the same field as grenades. With 2 in stock and a
        // pack of 5 the profile goes to 7, while the reward window is given 5.
        amount = w->grenadeBeSoldNum_Money;
        profile.SetHealthNum(profile.GetHealthNum() + amount);
    } else {
        // The new weapon goes into the next match.
        profile.SetFirstWeaponIndex(w->id);
    }
    // Ownership and level have to change before Save2File is called, so that the save sees the new
    // state.
    w->owned = true;
    w->stars = 1;
    profile.UseMoney(w->price);
    if (WeaponManager* manager = WeaponManager::Instance) manager->Save2File(true);
    const bool saved = Commit(group);
    if (saved) ReceiveRewardPlane::Show(gift, amount, w->displayName, w->shopGunSprite);
    Refresh();
}

void ShopPlane::OnClickVideoBtn() {
    WeaponItem* w = _currentItem;
    if (!w) return;
    // With enough videos watched, this press collects the weapon and plays no ad. For a
    // rewardTimes of 3, the third video only raises the count to 3; the next press grants the
    // weapon.
    if (Profile().GetRewardTimes() >= w->rewardTimes) {
        Grant();
        return;
    }
    AdServiceManager* ads = AdServiceManager::instance;
    if (!ads || !ads->_rewardedVideoLoaded) {
        Toast("shop.adsNoFill");
        return;
    }
    // The ad may finish after the shop is destroyed, so the callback holds a Ref it can test and
    // does not capture the raw pointer.
    engine::Ref<ShopPlane> self(this);
    ads->ShowRewardVedio([self](bool success) {
        if (ShopPlane* shop = self.Get()) {
            shop->OnVideoFinished(success);
        } else if (success) {
            // Watched to the end: the count is the player's even if the shop went away.
            Profile().SetRewardTimes(Profile().GetRewardTimes() + 1);
        }
    });
}

// Counts one finished video and redraws the count or the earned label. It does not hand over the
// weapon: that takes another press, which leads to Grant. A video that was broken off changes
// nothing.
void ShopPlane::OnVideoFinished(bool success) {
    if (!success) return;
    Profile().SetRewardTimes(Profile().GetRewardTimes() + 1);
    ReceiveRewardPlane::Show(SignInGiftType::Movie, 1, "", "");
    Refresh();
}

void ShopPlane::Grant() {
    WeaponItem* w = _currentItem;
    // An owned weapon is left alone, since running on would put an upgraded one back to level 1.
    if (!w || w->owned) return;
    engine::SettingsStore::Group group(engine::SettingsStore::Current());
    w->owned = true;
    w->stars = 1;
    Profile().SetFirstWeaponIndex(w->id);
    if (WeaponManager* manager = WeaponManager::Instance) manager->Save2File(true);
    if (Commit(group)) ReceiveRewardPlane::Show(SignInGiftType::Gun, 1, w->displayName, w->shopGunSprite);
    Refresh();
}

void ShopPlane::OnClickUpgradeBtn() {
    WeaponItem* w = _currentItem;
    // Presses during the animation are dropped, so a second upgrade cannot start while the star
    // and bar of the first are still moving.
    if (!w || isInUpdateAni) return;
    if (!w->owned || w->IsMaxUpgrade() || w->shopType == 2 || w->IsStockEntry()) return;
    ArchiveData& profile = Profile();
    // Read once, before the level changes, so the sum tested is also the sum paid.
    const int cost = w->RealUpdateCost();
    if (profile.GetPlayerMoney() < cost) {
        Toast("shop.notEnoughMoney");
        return;
    }
    engine::SettingsStore::Group group(engine::SettingsStore::Current());
    TaskManager::Count(TaskType::WeaponUpgradeCount);
    profile.SetFirstUpdateWeapon();
    profile.UseMoney(cost);
    // Levels run from 1 to 4: 1 becomes 2, 3 becomes 4, and a higher value would be brought back
    // to 4.
    w->stars = w->stars >= 3 ? 4 : w->stars + 1;
    if (WeaponManager* manager = WeaponManager::Instance) manager->Save2File(true);
    if (!Commit(group)) {
        Refresh();
        return;
    }
    SetShown(turtioUpgradeObj, false);
    SetShown(_updateResultPar, true);
    StopRoutine(upgradeRoutine_);
    upgradeRoutine_ = StartRoutine(UpgradeAnimation());
}

// Shows an upgrade that is already committed. The star grows to double size and shrinks back in
// about 0.45 seconds (0.3 + 0.15), while the bar of the improved rating moves to its new value.
// The star's tweens decide when the loop ends.
engine::Routine ShopPlane::UpgradeAnimation() {
    WeaponItem* w = _currentItem;
    if (AudioManager* audio = AudioManager::instance)
        audio->PlayEffect(SoundType::Sound_GetCoin, kCoinVolume);
    // From here on the flag blocks further upgrades and keeps RefreshMainPanel from touching the
    // stars.
    isInUpdateAni = true;
    // The level is the one just reached: 2 takes Star_0, 3 takes Star_1 and 4 takes Star_2. The
    // clamp keeps the index within the array for other values.
    const int level = std::clamp(w->stars, 2, 4);
    engine::GameObject* star = upGradeStars[static_cast<size_t>(level - 2)];
    star->SetActive(true);
    // Shared with the tweens, which may outlive this routine when the window closes meanwhile.
    auto starDone = std::make_shared<bool>(false);
    engine::Ref<engine::GameObject> starRef(star);
    engine::DOScale(star->transform(), 2.f, kStarBigSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([starRef, starDone] {
            engine::GameObject* s = starRef.Get();
            // With the star gone there is nothing to shrink, but the flag must still be set or the
            // loop below would keep waiting.
            if (!s) {
                *starDone = true;
                return;
            }
            engine::DOScale(s->transform(), 1.f, kStarBackSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([starDone] { *starDone = true; });
        });
    Bar* bar = level == 4 ? &bars_[kPower] : level == 3 ? &bars_[kClipSize] : &bars_[kFireRate];
    // The bar's own routine has to stop, or its lerp would change the same fill amount while the
    // loop below moves it.
    StopRoutine(bar->routine);
    float target = level == 4   ? PowerTarget(*w)
                   : level == 3 ? std::min(1.f, ClipSizeTarget(*w))
                                : FireRateTarget(*w);
    bar->target = target;
    while (!*starDone) {
        float& value = bar->image->fillAmount;
        // At a speed of 1 the bar moves one full length per second, so it covers about 0.45 of it
        // while the star plays. A larger gap is closed by the assignment after the loop.
        const float step = engine::Time::deltaTime() * animUpdateSpeed;
        // A gap no larger than the step goes straight to the target, which keeps the bar from
        // swinging around it. From 0.50 to 0.60 in steps of 0.04 it reads 0.54, 0.58, 0.60.
        value = std::abs(target - value) <= step ? target : value + (target > value ? step : -step);
        co_await engine::NextFrame();
    }
    bar->image->fillAmount = target;
    // Cleared before the refresh, which would otherwise skip the stars and leave them as the
    // animation set them.
    isInUpdateAni = false;
    SetShown(_updateResultPar, false);
    Refresh();
}

void ShopPlane::OnClickBackBtn() {
    UIMainController* controller = UIMainController::instance;
    // Pop acts on the controller's current window, so it is used only when that is this one. In
    // other cases, or without a controller, the window runs its own disable step.
    if (controller && controller->GetCurrentUIType() == selfUIType)
        controller->Pop();
    else
        OnWindwoDisable();
}
