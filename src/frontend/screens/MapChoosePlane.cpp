/*
 * Drives the home menu: it ties buttons to windows, refreshes the header and notice dots, and on
 * its first start runs the daily and guiding steps. Awake finds and wires the widgets, OnEnable
 * and OnDisable follow each showing, and Start begins the one-time work, part of it delayed. Many
 * buttons just push a window type onto the window controller, and Push does nothing when there is
 * none. Lasting progress is kept in ArchiveData, while flags on the LoadingOnces object tell the
 * automatic sequence how the player got here; it clears them as it goes so that they act once.
 */
#include "frontend/screens/MapChoosePlane.h"

#include <chrono>

#include "engine/app/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/TouchKit.h"
#include "engine/sdk/Localization.h"
#include "engine/sdk/RatePrompt.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/screens/AdHighlyRecommented.h"
#include "frontend/screens/CharacterMenu.h"
#include "frontend/screens/LeaderBoard.h"
#include "frontend/screens/LoadingOnces.h"
#include "frontend/screens/ReceiveRewardPlane.h"
#include "frontend/screens/SelfProfile.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/services/TaskManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "frontend/windows/UIMainController.h"
#include "platform_services/GamesServicesManager.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"
#include "profile/GameConst.h"
#include "profile/WeaponManager.h"

REGISTER_COMPONENT(MapChoosePlane);

namespace {

// Flooring to whole days drops the time of day, so 00:01 and 23:59 of one date give the same
// value.
std::chrono::year_month_day Today() {
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(GameUtility::Now()));
}

EventManager& Events() {
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

ArchiveData& Profile() {
    return ArchiveData::GetInstance();
}

// Tells a key that was never stored from one holding a default value, which a plain read could
// not. Without a settings store the answer is false, the same as for a key not yet written.
bool HasStoredKey(const char* key) {
    return engine::SettingsStore::HasCurrent() && engine::SettingsStore::Current().HasKey(key);
}

}  // namespace

MapChoosePlane::~MapChoosePlane() = default;

void MapChoosePlane::Configure(engine::ConfigReader& r) {
    UIBaseWindow::Configure(r);
    r.Reference("adHighlyRecommentedPlane", adHighlyRecommentedPlane);
    r.Reference("characterMenu", characterMenu);
}

// Throws instead of returning null, so FindButton and Awake can use the result directly and a
// broken template fails when the view is created.
engine::GameObject* MapChoosePlane::FindObject(const char* name) const {
    engine::GameObject* found = GameUtility::FindDeepChild<engine::GameObject>(&transform(), name);
    if (!found)
        throw engine::ContentError("main menu '" + gameObject().name + "' has no child named '" + name + "'");
    return found;
}

engine::Button* MapChoosePlane::FindButton(const char* name) const {
    engine::Button* button = FindObject(name)->GetComponent<engine::Button>();
    if (!button)
        throw engine::ContentError("main menu '" + gameObject().name + "': '" + name + "' has no Button");
    return button;
}

// The lambda keeps the view as a plain pointer, unlike the delayed and ad callbacks, because the
// button is found below this view's own transform. FindButton throws on a wrong name, so a handler
// is not silently left unwired.
void MapChoosePlane::Wire(const char* name, void (MapChoosePlane::*handler)(), bool isNeedClickAudio) {
    EventTriggerListener::OnClickAddListener(
        FindButton(name), [this, handler] { (this->*handler)(); }, isNeedClickAudio);
}

void MapChoosePlane::Awake() {
    // The delays started in Start count game seconds, so a time scale of 0 left by an earlier
    // scene would hold them up.
    engine::Time::SetTimeScale(1);
    Instance.Set(this);
    loadingOnce = LoadingOnces::Instance;
    ResourceManager::GetInstance().LoadTemplateSprites(gameObject());

    _selfNameTxt = FindObject(kSelfNameTxt)->GetComponent<engine::Text>();
    _selfHeadImg = FindObject(kSelfHeadImg)->GetComponent<engine::Image>();
    if (!_selfNameTxt || !_selfHeadImg)
        throw engine::ContentError("main menu '" + gameObject().name + "': '" + kSelfNameTxt +
                                   "' needs a Text and '" + kSelfHeadImg + "' an Image");
    _selfInfoBtn = FindButton(kSelfInfoBtn);
    _tiShiWeaponUpdate = FindObject(kTiShiWeaponUpdate);
    _tiShiSignIn = FindObject(kTiShiSignIn);
    _tiShiRoTate = FindObject(kTiShiRoTate);
    _tiShiTask = FindObject(kTiShiTask);
    turtoiFirstPlayObj = FindObject(kFirstPlayPointer);

    Wire(kMapBtn, &MapChoosePlane::OnClickMapBtn, true);
    Wire(kShopBtn, &MapChoosePlane::OnClickShopBtn, true);
    Wire(kLeaderBoardBtn, &MapChoosePlane::OnClickLeaderBoardBtn, true);
    Wire(kSignBtn, &MapChoosePlane::OnClickSignBtn, true);
    Wire(kSettingBtn, &MapChoosePlane::OnClickSettingBtn, true);
    Wire(kFreeVideoBtn, &MapChoosePlane::OnClickFreeVideoBtn, true);
    // The rate button plays its click itself.
    Wire(kRateBtn, &MapChoosePlane::OnClickRateBtn, false);
    Wire(kLuckDrawBtn, &MapChoosePlane::OnClickLuckDrawBtn, true);
    Wire(kCharacterBtn, &MapChoosePlane::OnClickCharacterBtn, true);
    Wire(kTaskBtn, &MapChoosePlane::OnClickTaskBtn, true);
    Wire(kSelfInfoBtn, &MapChoosePlane::OnClickSelfInfoBtn, true);
    Wire(kQuitBtn, &MapChoosePlane::OnClickQuitBtn, true);
}

void MapChoosePlane::OnEnable() {
    if (CharacterMenu* stage = characterMenu.Get()) stage->gameObject().SetActive(true);
    // Done at each showing, because the window the player returns from may have changed the name,
    // the money, the weapons or the sign-in state.
    RefreshHeader();
    RefreshNoticeDots();
    // Guards against adding the listener twice; OnDisable resets the flag when it removes it.
    if (!listening_) {
        Events().AddEventListener(EventStringEnum::OnSelfInfoChanged, this,
                                  &MapChoosePlane::OnSelfInfoChanged);
        listening_ = true;
    }
}

void MapChoosePlane::OnDisable() {
    if (CharacterMenu* stage = characterMenu.Get()) stage->gameObject().SetActive(false);
    if (listening_) {
        Events().RemoveEventListener(EventStringEnum::OnSelfInfoChanged, this,
                                     &MapChoosePlane::OnSelfInfoChanged);
        listening_ = false;
    }
}

void MapChoosePlane::OnDestroy() {
    Instance.Clear(this);
}

void MapChoosePlane::Start() {
    CallAuthenticate();
    DailyGrenades();
    After(kMusicDelay, [](MapChoosePlane&) { PlayMenuMusic(); });
    if (turtoiFirstPlayObj) turtoiFirstPlayObj->SetActive(Profile().GetFirstPlayGame() == 0);
    After(kSequenceDelay, [](MapChoosePlane& plane) { plane.AutomaticSequence(); });
}

void MapChoosePlane::After(float delay, std::function<void(MapChoosePlane&)> action) {
    engine::Ref<MapChoosePlane> self(this);
    // The closure owns the action, since the parameter ends with this call while the delay is
    // still running.
    auto call = [self, action = std::move(action)] {
        if (MapChoosePlane* plane = self.Get()) action(*plane);
    };
    if (UIMainController* controller = UIMainController::instance)
        controller->Invoke(delay, call);
    else
        Invoke(delay, call);
}

void MapChoosePlane::Update() {
    engine::TouchKit* kit = engine::TouchKit::Current();
    if (!kit || !kit->GetButtonDown(UIMainController::kBackKeyButton)) return;
    UIMainController* controller = UIMainController::instance;
    if (controller && !controller->BackKeyTaken() && controller->GetCurrentUIType() != ::UIType::Loading) {
        // The press is claimed before the push, so whatever else tests BackKeyTaken for it finds
        // it used and does not act as well.
        controller->TakeBackKey();
        controller->Push(::UIType::Setting);
    }
}

void MapChoosePlane::OnWindowEnter() {
    UIBaseWindow::OnWindowEnter();
    PlayMenuMusic();
}

void MapChoosePlane::PlayMenuMusic() {
    if (AudioManager* audio = AudioManager::instance)
        audio->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
}

void MapChoosePlane::Push(::UIType type) {
    if (UIMainController* controller = UIMainController::instance) controller->Push(type);
}

void MapChoosePlane::CallAuthenticate() {
    GamesServicesManager* games = GamesServicesManager::Instance;
    // The mark is kept on the start-up object rather than on this view, so a menu created again
    // does not repeat the request. Without that object there is nowhere to remember it, and no
    // request is made.
    if (!loadingOnce || loadingOnce->alreadyCalledAuthenticate || !games) return;
    if (games->Authenticated() || !games->IsServiceSupported()) return;
    games->Authenticate(
        [] {
            // Looked up again rather than captured, as the sign-in can finish after the service
            // object it began with is gone.
            if (GamesServicesManager* g = GamesServicesManager::Instance) g->LoadFromCloud();
        },
        true);
    // Reached only when a request was really made. If the player was signed in already or the
    // service is unsupported, the mark stays false and the next menu checks again.
    loadingOnce->alreadyCalledAuthenticate = true;
}

int MapChoosePlane::TodayDayOfYear() {
    using namespace std::chrono;
    const year_month_day today = Today();
    // Counts the days since 1 January and adds 1, so 1 January gives 1, 1 February gives 32 and 31
    // December gives 365, or 366 in a leap year.
    return (sys_days(today) - sys_days(today.year() / January / 1)).count() + 1;
}

int MapChoosePlane::TodayDayOfMonth() {
    // std::chrono::day converts to unsigned only, and only explicitly, hence the two casts.
    return static_cast<int>(static_cast<unsigned>(Today().day()));
}

void MapChoosePlane::DailyGrenades() {
    ArchiveData& profile = Profile();
    const int today = TodayDayOfYear();
    // The default of 0 matches no real day, as TodayDayOfYear starts at 1, so a new profile always
    // gets past this test.
    if (profile.GetLocalArchiveData(kGrenDayKey, 0) == today) return;
    // A stock of 0 or 1 is set to 2, not raised by 2. With 2 or more it returns without noting the
    // day, so the top-up can still happen later the same day once the stock has dropped.
    if (profile.GetGrenadeNum() > kDailyGrenadeThreshold) return;
    // The stock and the day it was topped up on go together, or the top-up repeats.
    engine::SettingsStore::Group group(engine::SettingsStore::Current());
    profile.SetGrenadeNum(kDailyGrenades);
    profile.SetLocalArchiveData(kGrenDayKey, today);
    group.Commit();
}

void MapChoosePlane::AutomaticSequence() {
    ArchiveData& profile = Profile();
    // The steps from here on do not exclude one another: one run may push several windows, in the
    // order written.
    if (!HasStoredKey(kDay1BonusKey)) Push(::UIType::SignPlane);
    if (loadingOnce && loadingOnce->isFirstAppShowHighRecommented)
        loadingOnce->isFirstAppShowHighRecommented = false;
    if (loadingOnce && loadingOnce->isToNextLevel) {
        // Cleared before the push so that the map screen opens once for this request, not each
        // time the menu is created.
        loadingOnce->isToNextLevel = false;
        Push(::UIType::MapChoosePlane);
    }
    // Kept in a local because both the lucky draw step and the ad step depend on it, and the flag
    // itself is cleared in between.
    const bool fromMatch = loadingOnce && loadingOnce->isShowAdsFromSettlement;
    if (fromMatch && profile.GetHasTicketsSpin() == 0) {
        WeaponManager* weapons = WeaponManager::Instance;
        // Position 3 needs a catalogue of at least 4 entries; a shorter one skips the step instead
        // of reading past its end.
        if (weapons && static_cast<int>(weapons->weapons.size()) > kLuckDrawWeaponPosition &&
            !weapons->weapons[kLuckDrawWeaponPosition].owned)
            Push(::UIType::LuckDrawPlane);
    }
    // Tested and marked together, so that the first ticket leads the player to the wheel and later
    // runs of the sequence do not.
    if (profile.GetPlayerTickets() > 0 && profile.GetFirstTimeTicketsSpin() == 0) {
        profile.SetFirstTimeTicketsSpin();
        Push(::UIType::LuckDrawPlane);
    }
    // All three must hold: the level is exactly 2, the money is above 9999, so 10000 is the least
    // that counts, and the first-upgrade mark is still 0.
    if (GameConst::GetInstance().currentNormalMapLevel == kShopGuideLevel &&
        profile.GetPlayerMoney() > kShopGuideMoney && profile.GetFirstUpdateWeapon() == 0)
        Push(::UIType::ShopPlane);
    if (fromMatch) {
        // Cleared whether or not an ad is ready, so an ad that was missing now is not made up for
        // on a later visit.
        loadingOnce->isShowAdsFromSettlement = false;
        AdServiceManager* ads = AdServiceManager::instance;
        engine::Ref<MapChoosePlane> self(this);
        if (ads && ads->IsInterstitialReady())
            ads->ShowInterstitial([self] {
                // The ad ends later, when the view may be gone, and a scene need not have the
                // panel. Each link from view to object to component is therefore tested before
                // use.
                MapChoosePlane* plane = self.Get();
                engine::GameObject* layer = plane ? plane->adHighlyRecommentedPlane.Get() : nullptr;
                if (AdHighlyRecommented* panel = layer ? layer->GetComponent<AdHighlyRecommented>() : nullptr)
                    panel->CheckIsShowAdHighlyRecommented(false);
            });
    }
}

void MapChoosePlane::RefreshHeader() {
    ArchiveData& profile = Profile();
    if (_selfNameTxt) _selfNameTxt->text = profile.GetSelfName();
    if (_selfHeadImg)
        _selfHeadImg->sprite =
            ResourceManager::GetInstance().GetHeadSprite(profile.GetSelfHeadSpriteIndex()).path;
}

void MapChoosePlane::OnSelfInfoChanged() {
    RefreshHeader();
}

// The dot shows while no sign-in entry exists and also while the entry is the text "false". The
// value is stored as a string, so it is compared as one.
bool MapChoosePlane::ShowSignInDot() {
    if (!HasStoredKey(kDay1BonusKey)) return true;
    return Profile().GetLocalArchiveData(kDay1BonusKey, std::string()) == "false";
}

bool MapChoosePlane::ShowLuckDrawDot() {
    // Compares the day of the month noted at the last free draw with today's: a draw on the 14th
    // hides the dot for the 14th, and it returns on the 15th.
    return Profile().GetLastFreeLuckDrawDay() != TodayDayOfMonth();
}

bool MapChoosePlane::ShowWeaponUpdateDot() {
    WeaponManager* manager = WeaponManager::Instance;
    if (!manager) return false;
    const int money = Profile().GetPlayerMoney();
    // One affordable upgrade is enough, so the search stops at the first match. With 5000 coins,
    // an owned three-star weapon of shopType 1 whose upgrade costs exactly 5000 counts; one with
    // four stars does not, nor does one of shopType 2.
    for (const WeaponItem& w : manager->weapons)
        // Grenade and med-kit stock is marked owned when bought but has no upgrades to offer.
        if (w.owned && !w.IsStockEntry() && w.stars <= 3 && (w.shopType == 0 || w.shopType == 1) &&
            w.RealUpdateCost() <= money)
            return true;
    return false;
}

bool MapChoosePlane::ShowTaskDot() {
    TaskManager* tasks = TaskManager::Instance;
    return tasks && tasks->IsTaskHighLight;
}

// Each rule is worked out anew from stored data, so this can be called after any change without
// keeping track of what changed.
void MapChoosePlane::RefreshNoticeDots() {
    if (_tiShiSignIn) _tiShiSignIn->SetActive(ShowSignInDot());
    if (_tiShiRoTate) _tiShiRoTate->SetActive(ShowLuckDrawDot());
    if (_tiShiWeaponUpdate) _tiShiWeaponUpdate->SetActive(ShowWeaponUpdateDot());
    if (_tiShiTask) _tiShiTask->SetActive(ShowTaskDot());
}

void MapChoosePlane::OnClickMapBtn() {
    Push(::UIType::MapChoosePlane);
}

void MapChoosePlane::OnClickShopBtn() {
    Push(::UIType::ShopPlane);
}

void MapChoosePlane::OnClickLeaderBoardBtn() {
    GamesServicesManager* games = GamesServicesManager::Instance;
    if (games && games->Authenticated()) {
        Push(::UIType::LeaderBoard);
        // The board is looked up after the push, since opening the window may be what creates it;
        // looked up earlier it could still be null.
        if (LeaderBoard* board = LeaderBoard::Instance) board->OnClickHeadShotBtn();
        return;
    }
    if (!games) return;
    // When not signed in, the press only starts the sign-in. The board is not opened afterwards,
    // so the player has to press again.
    games->Authenticate(
        [] {
            if (GamesServicesManager* g = GamesServicesManager::Instance) g->LoadFromCloud();
        },
        false);
}

void MapChoosePlane::OnClickSignBtn() {
    Push(::UIType::SignPlane);
}

void MapChoosePlane::OnClickSettingBtn() {
    Push(::UIType::Setting);
}

void MapChoosePlane::OnClickFreeVideoBtn() {
    AdServiceManager* ads = AdServiceManager::instance;
    // A missing ad service and a video that is not loaded end alike, in the toast below.
    if (ads && ads->_rewardedVideoLoaded) {
        engine::Ref<MapChoosePlane> self(this);
        ads->ShowRewardVedio([self](bool success) {
            if (MapChoosePlane* plane = self.Get()) plane->OnFreeVideoFinished(success);
        });
        return;
    }
    GameUtility::CreateDoMoveTips(engine::Localization::Instance().Text(kAdsNoFillKey), kToastSeconds);
}

void MapChoosePlane::OnFreeVideoFinished(bool success) {
    // A video that did not succeed pays nothing and shows no message.
    if (!success) return;
    const int amount = engine::Random::Range(kFreeVideoMinReward, GameConfig::watchVideoRewardNum);
    // A negative amount adds money: a reward of 4000 is passed as -4000. It is paid before the
    // notice that announces it.
    Profile().UseMoney(-amount);
    ReceiveRewardPlane::Show(SignInGiftType::Coin, amount);
    // Needed here because the view may not be hidden and shown again, and the added money can make
    // a weapon upgrade affordable.
    RefreshNoticeDots();
}

void MapChoosePlane::OnClickRateBtn() {
    if (AudioManager* audio = AudioManager::instance) audio->PlayEffect(SoundType::Sound_Button, 1);
    engine::RatePrompt::Instance().Show(kAppName, [](const engine::RatePrompt::Answer& answer) {
        // Every answer stores 1, whatever the choice was; only a sent mail also sets the mark on
        // the start-up object. The callback uses no member of this view, so it does not matter if
        // the view has gone by then.
        Profile().SetIsRateUsFiveStars(1);
        if (answer.choice == engine::RatePrompt::Choice::SentMail && LoadingOnces::Instance)
            LoadingOnces::Instance->isRatedUsBad = true;
    });
}

void MapChoosePlane::OnClickLuckDrawBtn() {
    Push(::UIType::LuckDrawPlane);
}

void MapChoosePlane::OnClickCharacterBtn() {
    // With no promotion object, or none carrying the panel component, the test below fails and the
    // characters window opens as usual.
    engine::GameObject* promotion = adHighlyRecommentedPlane.Get();
    if (AdHighlyRecommented* panel = promotion ? promotion->GetComponent<AdHighlyRecommented>() : nullptr;
        panel && panel->isOn)
        return;
    Push(::UIType::CharacterPlane);
}

void MapChoosePlane::OnClickTaskBtn() {
    Push(::UIType::DailyTaskPlane);
}

void MapChoosePlane::OnClickSelfInfoBtn() {
    Push(::UIType::SelfProfile);
    // Comes after the push for the same reason as with the leader board: the window's instance may
    // not exist before it is opened.
    if (SelfProfile* profile = SelfProfile::instance) profile->OnPlaneEnable();
}

void MapChoosePlane::OnClickQuitBtn() {
    Push(::UIType::GameQuitPlane);
}
