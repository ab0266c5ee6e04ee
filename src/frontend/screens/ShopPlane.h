#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/InstanceSlot.h"
#include "engine/storage/SettingsStore.h"
#include "frontend/windows/UIBaseWindow.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

class ModelPreview;
class ShopWeaponScript;
class WeaponItem;

// The weapon shop (window ShopPlane): the shop's weapons in a grid, the one shown as a 3D model
// with five rating bars, and buying it for money, earning it by rewarded videos, buying grenade
// and med-kit stock, and upgrading an owned weapon three times.
//
// Created: the widgets are found by name, the buttons wired, the shop list built (catalogue
// records of shopType 0, 1 and 3 in catalogue order) and its first record shown. Enabled: the
// display is refreshed from the profile. Every purchase, grant and upgrade changes the profile in
// one grouped commit (money, stock, ownership string, "FirstWeapon", "RewardTimes"); when that
// commit fails a toast says so and no success is announced.
//
// Content: the children "Button_Close", "Button_Buy", "Button_Video", "Button_Upgrade",
// "Text_GunName", "Text_Price", "Text_UpgradeCost", "Count", "FreeGot", "NoFreeGot",
// "Image_Grenade" and "Image_Health" (each with a "Text"), "Star_0".."Star_2" under
// `upGradeStarsContent`, and per rating (Power, FireRate, Accuracy, ClipSize, MaxZoom) "Text_<r>Num",
// "Slider_<r>" (a filled Image: fill 1 is a full bar, more is allowed) and "Text_<r>Upgrade", with
// "Slider_<r>Add" for Power, FireRate and ClipSize. A missing one is broken content.
class ShopPlane : public UIBaseWindow {
public:
    static constexpr float kBarLerpSpeed = 3;
    static constexpr float kToastSeconds = 2;
    static constexpr float kStarBigSeconds = 0.3f;
    static constexpr float kStarBackSeconds = 0.15f;
    // The preview pose of a weapon model, degrees.
    static constexpr float kModelPitch = 0, kModelYaw = 135, kModelRoll = 6;

    static inline engine::InstanceSlot<ShopPlane> Instance;

    std::vector<WeaponItem>* _weaponItemsList = nullptr;
    std::vector<WeaponItem*> gunWeaponList;
    int currentIndex = 0;
    WeaponItem* _currentItem = nullptr;
    std::vector<ShopWeaponScript*> weaponItemList;
    std::string _weaponItem;
    engine::Transform* _weaponGridContent = nullptr;
    ModelPreview* preview = nullptr;
    engine::Text* _gunName = nullptr;
    engine::Text* _gunPrice = nullptr;
    engine::Button* _backBtn = nullptr;
    engine::Button* _buyBtn = nullptr;
    engine::Button* _videoBtn = nullptr;
    engine::Button* _upgradeBtn = nullptr;
    engine::Text* _videoNumText = nullptr;
    engine::GameObject* _freeGotText = nullptr;
    engine::GameObject* _NofreeGotPlane = nullptr;
    engine::GameObject* _grenadeNumImg = nullptr;
    engine::GameObject* _healthNumImg = nullptr;
    engine::Text* _upGradeCost = nullptr;
    engine::GameObject* upGradeStarsContent = nullptr;
    std::array<engine::GameObject*, 3> upGradeStars{};
    engine::Text *_powerNum = nullptr, *_fireRateNum = nullptr, *_accuracyNum = nullptr,
                 *_clipSizeNum = nullptr, *_maxZoomNum = nullptr;
    engine::Image *_powerSlider = nullptr, *_fireRateSlider = nullptr, *_accuracySlider = nullptr,
                  *_clipSizeSlider = nullptr, *_maxZoomSlider = nullptr;
    engine::Text *_powerUpgradeNum = nullptr, *_fireRateUpgradeNum = nullptr, *_clipSizeUpgradeNum = nullptr,
                 *_accuracyUpgradeNum = nullptr, *_maxZoomUpgradeNum = nullptr;
    engine::Image *_powerAddSlider = nullptr, *_fireRateAddSlider = nullptr, *_clipSizeAddSlider = nullptr;
    engine::GameObject* _updateResultPar = nullptr;
    engine::GameObject* turtioUpgradeObj = nullptr;
    float animationDelayTime = 2;
    float animUpdateSpeed = 1;
    bool isInUpdateAni = false;

    // Fields: those of UIBaseWindow, _weaponItem (template of a grid entry), _weaponGridContent,
    // preview, _updateResultPar, turtioUpgradeObj, upGradeStarsContent (object paths),
    // animationDelayTime, animUpdateSpeed.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    // Also clears the holder's shade, which would dim the 3D preview seen through the window.
    void OnWindowEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A grid entry was pressed: shows the weapon at that shop position.
    void ShowWeapon(int position);
    // Ratings, main panel and grid from the profile and the record shown.
    void Refresh();

    void OnClickBuyBtn();
    void OnClickVideoBtn();
    void OnClickUpgradeBtn();
    void OnClickBackBtn();

    // Bar targets of a record, as the rating table has them.
    static float PowerTarget(const WeaponItem& item);
    static float FireRateTarget(const WeaponItem& item);
    static float ClipSizeTarget(const WeaponItem& item);

private:
    struct Bar {
        engine::Image* image = nullptr;
        float target = 0;
        engine::RoutineId routine;
    };

    void RefreshRatings();
    void RefreshMainPanel();
    void RefreshGrid();
    void MoveBar(Bar& bar, float target);
    engine::Routine BarRoutine(Bar* bar);
    engine::Routine UpgradeAnimation();
    void OnVideoFinished(bool success);
    void Grant();
    // Commits the group; on failure tells the player. True when the change is on disk.
    bool Commit(engine::SettingsStore::Group& group);
    static void Toast(const char* key);

    std::array<Bar, 5> bars_{};
    engine::RoutineId upgradeRoutine_;
};
