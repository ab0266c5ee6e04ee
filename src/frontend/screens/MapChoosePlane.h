#pragma once

#include <functional>
#include <string>

#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"
#include "frontend/windows/UIBaseWindow.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class CharacterMenu;
class LoadingOnces;

// The main menu, the home view of the menu scene (the window controller's mainPlane): the
// player's name and head icon, the money counter (AssetCoin), four notice dots and a button to
// every other screen. It is shown while no main window is open, so its enable and disable hooks
// follow the player coming home and leaving.
//
//   Created        time scale 1, Instance = this, the start-up object kept, the widgets found
//                  by name (a missing one is broken content: engine::ContentError) and wired.
//   First shown    the once-a-run sign-in, the daily grenades, the menu music 0.5 s later, the
//                  first-play pointer while "FirstPlayGame" is 0, and 0.1 s later the automatic
//                  sequence that opens screens to guide the player (once per creation).
//   Each showing   header and notice dots refreshed, the 3D stage shown with the view;
//                  "On_OnSelfInfoChanged" heard until hidden.
//   Every frame    the device back key opens the settings, unless the loading window is up.
//
// The two delays run on the window controller when there is one, so a screen the sequence opens
// (which hides this view) does not cancel the music; they are skipped if this view is gone.
// Collaborators that a scene may lack (the start-up object, the window controller, the ad
// facade, the games services, the task counter, the audio service) are checked before use.
class MapChoosePlane : public UIBaseWindow {
public:
    static inline engine::InstanceSlot<MapChoosePlane> Instance;

    // Widget names in the template.
    static constexpr const char* kMapBtn = "Menu_Map";
    static constexpr const char* kShopBtn = "Menu_Shop";
    static constexpr const char* kLeaderBoardBtn = "Menu_LeaderBoard";
    static constexpr const char* kSignBtn = "Menu_Sign";
    static constexpr const char* kSettingBtn = "Menu_Setting";
    static constexpr const char* kFreeVideoBtn = "Menu_FreeVideo";
    static constexpr const char* kRateBtn = "Menu_Rate";
    static constexpr const char* kLuckDrawBtn = "Menu_LuckDraw";
    static constexpr const char* kCharacterBtn = "Menu_Character";
    static constexpr const char* kTaskBtn = "Menu_Task";
    static constexpr const char* kSelfInfoBtn = "Menu_Profile";
    static constexpr const char* kQuitBtn = "Menu_Quit";
    static constexpr const char* kSelfNameTxt = "Menu_SelfName";
    static constexpr const char* kSelfHeadImg = "Menu_SelfHead";
    static constexpr const char* kTiShiWeaponUpdate = "TiShi_WeaponUpdate";
    static constexpr const char* kTiShiSignIn = "TiShi_SignIn";
    static constexpr const char* kTiShiRoTate = "TiShi_RoTate";
    static constexpr const char* kTiShiTask = "TiShi_Task";
    static constexpr const char* kFirstPlayPointer = "Turtoi_FirstPlay";

    // Stored keys this screen owns or reads from the screens it opens.
    static constexpr const char* kGrenDayKey = "GrenDay";
    static constexpr const char* kDay1BonusKey = "Day1Bonus";
    // The toast when no rewarded video is ready (assets/localization/menu.json).
    static constexpr const char* kAdsNoFillKey = "menu.adsNoFill";
    static constexpr const char* kAppName = "Skirmish";

    static constexpr float kMusicDelay = 0.5f;
    static constexpr float kSequenceDelay = 0.1f;
    static constexpr float kToastSeconds = 2;
    static constexpr int kFreeVideoMinReward = 3000;
    // Grenades the daily top-up fills up to, and the stock at or below which it does.
    static constexpr int kDailyGrenades = 2;
    static constexpr int kDailyGrenadeThreshold = 1;
    // The catalogue position whose weapon, while not owned, makes a finished match open the lucky
    // draw.
    static constexpr int kLuckDrawWeaponPosition = 3;
    static constexpr int kShopGuideLevel = 2;
    static constexpr int kShopGuideMoney = 9999;

    LoadingOnces* loadingOnce = nullptr;
    engine::Image* _selfHeadImg = nullptr;
    engine::Text* _selfNameTxt = nullptr;
    engine::Button* _selfInfoBtn = nullptr;
    engine::GameObject* _tiShiWeaponUpdate = nullptr;
    engine::GameObject* _tiShiSignIn = nullptr;
    engine::GameObject* _tiShiRoTate = nullptr;
    engine::GameObject* _tiShiTask = nullptr;
    engine::GameObject* turtoiFirstPlayObj = nullptr;
    // The cross-promotion panel, when the scene has one; while it shows, the characters button
    // does nothing.
    engine::Ref<engine::GameObject> adHighlyRecommentedPlane;
    // The 3D stage in front of the backdrop (optional): part of the home view, shown with it, so
    // it shows the selection as it is each time the player comes home.
    engine::Ref<CharacterMenu> characterMenu;

    ~MapChoosePlane() override;
    // Fields: those of UIBaseWindow, adHighlyRecommentedPlane and characterMenu (object paths).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Back on top of the windows: the menu music again.
    void OnWindowEnter() override;

    // The button handlers.
    void OnClickMapBtn();
    void OnClickShopBtn();
    void OnClickLeaderBoardBtn();
    void OnClickSignBtn();
    void OnClickSettingBtn();
    void OnClickFreeVideoBtn();
    void OnClickRateBtn();
    void OnClickLuckDrawBtn();
    // Also the tap on the menu's 3D character (ZhenYingMouseDown).
    void OnClickCharacterBtn();
    void OnClickTaskBtn();
    void OnClickSelfInfoBtn();
    void OnClickQuitBtn();

    // The steps of the first showing, each on its own.
    void CallAuthenticate();
    void DailyGrenades();
    void AutomaticSequence();
    void RefreshHeader();
    void RefreshNoticeDots();

    // Day of the year (1..366) and of the month (1..31) of the local date now.
    static int TodayDayOfYear();
    static int TodayDayOfMonth();
    // The notice dot rules, read from the profile and the catalogue now.
    static bool ShowSignInDot();
    static bool ShowLuckDrawDot();
    static bool ShowWeaponUpdateDot();
    static bool ShowTaskDot();

private:
    engine::Button* FindButton(const char* name) const;
    engine::GameObject* FindObject(const char* name) const;
    void Wire(const char* name, void (MapChoosePlane::*handler)(), bool isNeedClickAudio);
    // Runs `action` on this view `delay` game seconds from now (see the class comment).
    void After(float delay, std::function<void(MapChoosePlane&)> action);
    static void Push(::UIType type);
    static void PlayMenuMusic();
    void OnSelfInfoChanged();
    void OnFreeVideoFinished(bool success);

    bool listening_ = false;
};
