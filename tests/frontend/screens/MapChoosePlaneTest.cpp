/*
 * Drives the home view through its real services and checks what the player would notice: stock,
 * open windows, notice dots, toasts, money, header and music. Most tests follow one path: create a
 * MainMenu, start the services, write the profile or settings, open the view, then tap or let time
 * pass. The order matters, because some state is read when the services start, some when the view
 * first shows and some on each return home. Tables of cases build a new MainMenu per row, so one
 * row's profile does not leak into the next. Storing "true" under the bonus key keeps the sign-in
 * window from opening by itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/sdk/RatePrompt.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/screens/AdHighlyRecommented.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/services/Tips.h"
#include "platform_services/PromotionGameManager.h"
#include "profile/GameConst.h"

using menutest::MainMenu;
using menutest::Services;

namespace {

// Uses the game's own clock, so the tests and the code under test agree on the date.
std::chrono::year_month_day Today() {
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(GameUtility::Now()));
}

// Counts from 1: for 1 February, 31 days have passed since 1 January, giving 32.
int DayOfYear() {
    using namespace std::chrono;
    const year_month_day d = Today();
    return (sys_days(d) - sys_days(d.year() / January / 1)).count() + 1;
}

int DayOfMonth() {
    return static_cast<int>(static_cast<unsigned>(Today().day()));
}

// Fetched on each call and not kept, so a test writes to the store that is current at that moment.
engine::SettingsStore& Store() {
    return engine::SettingsStore::Current();
}

// The toast on screen now, or null.
Tips* Toast() {
    engine::GameObject* g = engine::GameObject::Find("Tips");
    return g ? g->GetComponent<Tips>() : nullptr;
}

// The first showing tops up the grenades once a calendar day, and only a stock of 1 or less.
TEST(MapChoosePlane, TheDailyGrenadesComeOnceADayAndOnlyToAnAlmostEmptyStock) {
    struct Case {
        const char* what;
        int grenDay;  // 0: never stored
        int stock;
        int expectedStock;
        // Stays at the old value when nothing was given, so a day without a top-up is not marked
        // as used.
        int expectedGrenDay;
    };
    const int today = DayOfYear();
    // On 1 January this gives 365 even if the old year had 366 days; the rows need just a day that
    // differs from today's.
    const int yesterday = today == 1 ? 365 : today - 1;
    const std::vector<Case> cases = {
        {"first run, empty", 0, 0, 2, today},
        {"first run, one left", 0, 1, 2, today},
        {"first run, two left", 0, 2, 2, 0},
        {"first run, plenty", 0, 5, 5, 0},
        {"a new day, one left", yesterday, 1, 2, today},
        {"a new day, three left", yesterday, 3, 3, yesterday},
        {"already today, empty", today, 0, 0, today},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainMenu m;
        // A grenDay of 0 leaves the key out of the store altogether, as on a first run.
        if (c.grenDay) Store().SetInt(MapChoosePlane::kGrenDayKey, c.grenDay);
        // Must come before the view opens, as the stock is judged at its first showing.
        m.profile().SetGrenadeNum(c.stock);
        m.StartServices();
        m.OpenAndSettle();
        EXPECT_EQ(m.profile().GetGrenadeNum(), c.expectedStock);
        EXPECT_EQ(Store().GetInt(MapChoosePlane::kGrenDayKey, 0), c.expectedGrenDay);
        // Coming home again the same run does not top up twice.
        m.profile().SetGrenadeNum(0);
        // Takes the player away and back with an empty stock. In the row with two left the stored
        // day is still 0, so a second check would give grenades; the stock staying at 0 shows that
        // the check is not repeated.
        m.controller().Push(UIType::ShopPlane);
        m.GoHome();
        EXPECT_EQ(m.profile().GetGrenadeNum(), 0);
    }
}

// Which screens the menu opens by itself 0.1 s after it first shows, for the state the player
// arrives in; later ones lie on top.
TEST(MapChoosePlane, TheAutomaticSequenceOpensTheScreensThePlayerIsDue) {
    struct Case {
        const char* what;
        // Runs after the services start, so it may use the pointers the fixture has filled in.
        std::function<void(MainMenu&)> arrange;
        std::vector<UIType> expected;
    };
    // Removes the sign-in window from the sequence, leaving the row's own condition to decide the
    // result.
    auto bonusSeen = [](MainMenu&) { Store().SetString(MapChoosePlane::kDay1BonusKey, "true"); };
    // Needs the LoadingOnces service, which carries this flag to the menu.
    auto fromMatch = [](MainMenu& m) { m.once->isShowAdsFromSettlement = true; };
    const std::vector<Case> cases = {
        {"first run: the daily bonus", [](MainMenu&) {}, {UIType::SignPlane}},
        {"bonus already set up: nothing", bonusSeen, {}},
        {"the mission result asked for the next level: the map screen",
         [&](MainMenu& m) {
             bonusSeen(m);
             m.once->isToNextLevel = true;
         },
         {UIType::MapChoosePlane}},
        {"back from a match, no spin yet, the fourth weapon not owned: the lucky draw",
         [&](MainMenu& m) {
             bonusSeen(m);
             fromMatch(m);
         },
         {UIType::LuckDrawPlane}},
        {"back from a match, the fourth weapon owned: nothing",
         [&](MainMenu& m) {
             bonusSeen(m);
             fromMatch(m);
             // Owning this one weapon is enough to cancel the draw, though the player does come
             // from a match.
             m.weapons->weapons[MapChoosePlane::kLuckDrawWeaponPosition].owned = true;
         },
         {}},
        {"back from a match after a ticket spin: nothing",
         [&](MainMenu& m) {
             bonusSeen(m);
             fromMatch(m);
             // A spin already paid for with a ticket also cancels the draw, with the weapon still
             // not owned.
             m.profile().SetHasTicketsSpin();
         },
         {}},
        {"not from a match: no lucky draw for the weapon", bonusSeen, {}},
        {"first tickets: the lucky draw",
         [&](MainMenu& m) {
             bonusSeen(m);
             m.profile().SetPlayerTickets(2);
         },
         {UIType::LuckDrawPlane}},
        {"tickets after the first spin: nothing",
         [&](MainMenu& m) {
             bonusSeen(m);
             // The same two tickets as in the row before, so the first-spin mark alone makes the
             // difference.
             m.profile().SetPlayerTickets(2);
             m.profile().SetFirstTimeTicketsSpin();
         },
         {}},
        {"level 2 with 10000 money and no upgrade yet: the shop",
         [&](MainMenu& m) {
             bonusSeen(m);
             GameConst::GetInstance().currentNormalMapLevel = 2;
             // Exactly the threshold; the next row has one less, which pins the comparison to "at
             // least 10000".
             m.profile().SetPlayerMoney(10000);
         },
         {UIType::ShopPlane}},
        {"level 2 with 9999 money: nothing",
         [&](MainMenu& m) {
             bonusSeen(m);
             GameConst::GetInstance().currentNormalMapLevel = 2;
             m.profile().SetPlayerMoney(9999);
         },
         {}},
        {"level 3 with 10500 money: nothing",
         [&](MainMenu& m) {
             bonusSeen(m);
             GameConst::GetInstance().currentNormalMapLevel = 3;
             // More than enough money, so it is the level that keeps the shop closed.
             m.profile().SetPlayerMoney(10500);
         },
         {}},
        {"level 2 after the first upgrade: nothing",
         [&](MainMenu& m) {
             bonusSeen(m);
             GameConst::GetInstance().currentNormalMapLevel = 2;
             m.profile().SetPlayerMoney(10500);
             // Level and money both qualify here, so the upgrade mark is what keeps the shop
             // closed.
             m.profile().SetFirstUpdateWeapon();
         },
         {}},
        {"everything at once, in order",
         [&](MainMenu& m) {
             // The bonus is not marked as seen in this row, so the sign-in window comes first. One
             // ticket brings the lucky draw, and level 2 with 20000 money brings the shop.
             m.once->isToNextLevel = true;
             fromMatch(m);
             m.profile().SetPlayerTickets(1);
             // The map screen opened by the next-level step chooses the level from the progress.
             m.profile().SetMapLevel(ArchiveData::NormalMapKey(0), 2);
             GameConst::GetInstance().currentNormalMapLevel = 2;
             m.profile().SetPlayerMoney(20000);
         },
         {UIType::SignPlane, UIType::MapChoosePlane, UIType::LuckDrawPlane, UIType::ShopPlane}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainMenu m;
        m.StartServices();
        // Between the two calls on purpose: the rows dereference the services, and the view acts
        // on this state once it shows.
        c.arrange(m);
        m.Open();
        // Three frames are too short for the delay to run out, so the sequence must not have
        // started.
        m.Frames(3);
        EXPECT_TRUE(m.controller().windowStack().empty()) << "0.1 s after the first showing";
        m.Seconds(1);
        // Compares the whole stack, bottom window first, so a wrong order or an extra window fails
        // too.
        EXPECT_EQ(m.controller().windowStack(), c.expected);
        // The flags are used up even where no window opened; otherwise they would act again on the
        // next menu.
        EXPECT_FALSE(m.once->isToNextLevel);
        EXPECT_FALSE(m.once->isShowAdsFromSettlement);
        // Holds for each row with tickets: the sequence sets the mark itself, or the row had set
        // it already.
        if (m.profile().GetPlayerTickets() > 0) {
            EXPECT_EQ(m.profile().GetFirstTimeTicketsSpin(), 1);
        }
        // Once per creation: coming home opens nothing more.
        m.GoHome();
        EXPECT_TRUE(m.HomeShown());
        EXPECT_TRUE(m.controller().windowStack().empty());
    }
}

// The red dots, refreshed each time the player comes home.
TEST(MapChoosePlane, NoticeDotsFollowTheirRules) {
    struct Case {
        const char* what;
        const char* dot;
        std::function<void(MainMenu&)> before;  // before the catalogue loads
        std::function<void(MainMenu&)> arrange;
        bool shown;
    };
    // For rows that need nothing in place before the services start.
    auto none = [](MainMenu&) {};
    // The inner lambda copies the pointer, which stays valid because the rows pass string
    // literals.
    auto bonus = [](const char* text) {
        return [text](MainMenu&) { Store().SetString(MapChoosePlane::kDay1BonusKey, text); };
    };
    auto money = [](int amount) { return [amount](MainMenu& m) { m.profile().SetPlayerMoney(amount); }; };
    // Rows sit on both sides of each limit: 1999 and 2000 for the knife, 2999 and 3000 for the
    // pistol. With the knife fully upgraded, 2999 would still cover its 2000, so a hidden dot
    // shows that it is left out. The lucky draw row needs a day other than today: it stores 1, or
    // 2 when today is the 1st.
    const std::vector<Case> cases = {
        {"sign-in: no bonus record yet", MapChoosePlane::kTiShiSignIn, none,
         [](MainMenu&) { Store().DeleteKey(MapChoosePlane::kDay1BonusKey); }, true},
        {"sign-in: today's not collected", MapChoosePlane::kTiShiSignIn, none, bonus("false"), true},
        {"sign-in: collected", MapChoosePlane::kTiShiSignIn, none, bonus("true"), false},
        {"lucky draw: free spin not used today", MapChoosePlane::kTiShiRoTate, none,
         [](MainMenu& m) { m.profile().SetLastFreeLuckDrawDay(DayOfMonth() == 1 ? 2 : 1); }, true},
        {"lucky draw: free spin used today", MapChoosePlane::kTiShiRoTate, none,
         [](MainMenu& m) { m.profile().SetLastFreeLuckDrawDay(DayOfMonth()); }, false},
        {"upgrade: the knife's 2000 not affordable", MapChoosePlane::kTiShiWeaponUpdate, none, money(1999),
         false},
        {"upgrade: the knife's 2000 affordable", MapChoosePlane::kTiShiWeaponUpdate, none, money(2000), true},
        {"upgrade: a fully upgraded knife does not count", MapChoosePlane::kTiShiWeaponUpdate,
         [](MainMenu&) { Store().SetString(WeaponManager::kOwnershipKey, "4100000000000000"); }, money(2999),
         false},
        {"upgrade: the pistol's 3000 then", MapChoosePlane::kTiShiWeaponUpdate,
         [](MainMenu&) { Store().SetString(WeaponManager::kOwnershipKey, "4100000000000000"); }, money(3000),
         true},
        {"tasks: one complete", MapChoosePlane::kTiShiTask, none,
         [](MainMenu& m) { m.tasks->IsTaskHighLight = true; }, true},
        {"tasks: none complete", MapChoosePlane::kTiShiTask, none,
         [](MainMenu& m) { m.tasks->IsTaskHighLight = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainMenu m;
        // The catalogue reads the stored ownership as it starts, so writing it after StartServices
        // would be too late.
        c.before(m);
        m.StartServices();
        // Keeps the opening quiet; the sign-in rows overwrite or delete the key afterwards in
        // arrange.
        Store().SetString(MapChoosePlane::kDay1BonusKey, "true");
        m.OpenAndSettle();
        c.arrange(m);
        // The state was changed with the view already open, so the dots catch up only through
        // leaving and coming back.
        m.controller().Push(UIType::Setting);
        m.GoHome();
        EXPECT_EQ(m.Showing(c.dot), c.shown);
    }
}

TEST(MapChoosePlane, WithoutTheCatalogueOrTheTaskCounterTheirDotsStayHidden) {
    MainMenu m;
    Services s;
    s.weapons = false;
    s.tasks = false;
    m.StartServices(s);
    // Far above the 2000 that lights the dot with a catalogue present, so lack of money cannot be
    // why it stays hidden.
    m.profile().SetPlayerMoney(1000000);
    m.OpenAndSettle();
    EXPECT_FALSE(m.Showing(MapChoosePlane::kTiShiWeaponUpdate));
    EXPECT_FALSE(m.Showing(MapChoosePlane::kTiShiTask));
}

// Every button of the home view opens its screen (an empty window until that screen is built).
TEST(MapChoosePlane, EachButtonOpensItsWindow) {
    struct Case {
        const char* button;
        UIType window;
    };
    // The leaderboard, rating and free video buttons open no main window and have tests of their
    // own.
    const std::vector<Case> cases = {
        {MapChoosePlane::kMapBtn, UIType::MapChoosePlane},
        {MapChoosePlane::kShopBtn, UIType::ShopPlane},
        {MapChoosePlane::kSignBtn, UIType::SignPlane},
        {MapChoosePlane::kSettingBtn, UIType::Setting},
        {MapChoosePlane::kLuckDrawBtn, UIType::LuckDrawPlane},
        {MapChoosePlane::kCharacterBtn, UIType::CharacterPlane},
        {MapChoosePlane::kTaskBtn, UIType::DailyTaskPlane},
        {MapChoosePlane::kSelfInfoBtn, UIType::SelfProfile},
        {MapChoosePlane::kQuitBtn, UIType::GameQuitPlane},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MainMenu m;
        m.StartServices();
        Store().SetString(MapChoosePlane::kDay1BonusKey, "true");
        m.OpenAndSettle();
        m.Tap(c.button);
        // The window is on the stack as soon as the tap returns; the home view is checked a second
        // later, once the change of screens has finished.
        EXPECT_EQ(m.controller().windowStack(), std::vector<UIType>{c.window});
        m.Seconds(1);
        EXPECT_FALSE(m.HomeShown());
        EXPECT_TRUE(m.menu.Shown(c.window));
    }
}

// Signed out (no games service on this device), the leaderboard asks for a sign-in and opens
// nothing.
TEST(MapChoosePlane, TheLeaderboardSignsInFirst) {
    // Created before the menu, so it is already listening when the sign-in fails.
    services_test::LogCapture log;
    MainMenu m;
    m.StartServices();
    Store().SetString(MapChoosePlane::kDay1BonusKey, "true");
    m.OpenAndSettle();
    m.Tap(MapChoosePlane::kLeaderBoardBtn);
    m.Seconds(0.5);
    EXPECT_TRUE(m.controller().windowStack().empty());
    EXPECT_TRUE(m.HomeShown());
    EXPECT_NE(log.Text().find("sign-in failed"), std::string::npos);
}

TEST(MapChoosePlane, TheCharactersButtonWaitsWhileTheCrossPromotionShows) {
    MainMenu m;
    m.StartServices();
    Store().SetString(MapChoosePlane::kDay1BonusKey, "true");
    m.OpenAndSettle();
    // The manager is in place before the promotion panel is instantiated.
    m.world().PersistentScene().CreateGameObject("Promotion")->AddComponent<PromotionGameManager>();
    engine::GameObject* promotion = engine::PrefabLoader::Instantiate("UIInterface/Promotion/Promotion");
    // Hands the panel to the view directly; the characters button looks at this one to decide
    // whether to wait.
    m.plane->adHighlyRecommentedPlane = promotion;
    // Gives the new objects a few frames to start before the panel is shown.
    m.Seconds(0.1);
    auto* panel = promotion->GetComponent<AdHighlyRecommented>();
    panel->ShowAdHighlyRecommented();
    // Without a panel that is really on, the refused tap below would prove nothing.
    ASSERT_TRUE(panel->isOn);
    m.Tap(MapChoosePlane::kCharacterBtn);
    EXPECT_TRUE(m.controller().windowStack().empty());
    // The same tap now works, so the panel was what held the button back.
    panel->HideAdHighlyRecommented();
    m.Tap(MapChoosePlane::kCharacterBtn);
    EXPECT_EQ(m.controller().windowStack(), std::vector<UIType>{UIType::CharacterPlane});
}

TEST(MapChoosePlane, RateUsShowsTheRatingPromptAndRemembersTheAnswer) {
    MainMenu m;
    m.StartServices();
    Store().SetString(MapChoosePlane::kDay1BonusKey, "true");
    m.OpenAndSettle();
    engine::RatePrompt& prompt = engine::RatePrompt::Instance();
    // Queued before the tap, because the prompt takes its answer when it is shown.
    prompt.AnswerNextWith(engine::RatePrompt::AnswerForStars(2));
    m.Tap(MapChoosePlane::kRateBtn);
    EXPECT_EQ(prompt.TimesShown(), 1);
    // Becomes 1 after two stars as well, so it records that the player answered, not that the
    // rating was five.
    EXPECT_EQ(m.profile().GetIsRateUsFiveStars(), 1);
    EXPECT_TRUE(m.once->isRatedUsBad) << "two stars send the player to the feedback mail";
    EXPECT_TRUE(m.controller().windowStack().empty());
}

// The back key on the home view opens the settings; the next press closes them.
TEST(MapChoosePlane, TheBackKeyOpensTheSettings) {
    MainMenu m;
    m.StartServices();
    Store().SetString(MapChoosePlane::kDay1BonusKey, "true");
    m.OpenAndSettle();
    m.menu.PressBackKey();
    m.Frames(1);
    EXPECT_EQ(m.controller().windowStack(), std::vector<UIType>{UIType::Setting});
    // Lets the settings finish opening before the second press.
    m.Seconds(1);
    m.menu.PressBackKey();
    m.Seconds(1);
    EXPECT_TRUE(m.controller().windowStack().empty()) << "the back key closes the open window first";
    // Neither press may be taken as a request to leave the game.
    EXPECT_FALSE(m.menu.app.quitRequested());
}

// The free video pays 3000 to 4999 money and shows the reward notice; with no video ready the
// toast says so, in the run's language.
TEST(MapChoosePlane, TheFreeVideoPaysOrSaysThereIsNoVideo) {
    for (const bool videoReady : {true, false}) {
        SCOPED_TRACE(videoReady ? "a video is ready" : "no video");
        MainMenu m;
        Services s;
        s.ads = true;
        // A rate of 1 fills each request and 0 fills none, so the outcome does not depend on
        // chance.
        s.adSettings.fillRate = videoReady ? 1.f : 0.f;
        // Shorter than the second that OpenAndSettle waits, so a video is loaded before the tap.
        s.adSettings.videoLoadSeconds = 0.5;
        s.adSettings.videoSeconds = 2;
        // Nobody is there to close the video; it ends after 2 s and closes itself within the 4 s
        // waited below.
        s.adSettings.autoClose = true;
        m.StartServices(s);
        Store().SetString(MapChoosePlane::kDay1BonusKey, "true");
        m.profile().SetPlayerMoney(100);
        m.OpenAndSettle();
        ASSERT_EQ(m.ads->_rewardedVideoLoaded, videoReady);
        m.Tap(MapChoosePlane::kFreeVideoBtn);
        m.Frames(1);
        // Noted after one frame, and the text copied, because the toast is gone by the time the 4
        // s are over.
        const bool toast = Toast() != nullptr;
        const std::string toastText = toast ? Toast()->contentText()->text : "";
        m.Seconds(4);
        // Measured from the starting 100, so a balance of 3100 to 5099 is a correct payment.
        const int gained = m.profile().GetPlayerMoney() - 100;
        if (videoReady) {
            EXPECT_GE(gained, 3000);
            EXPECT_LT(gained, 5000);
            // The reward notice goes on a stack of its own, apart from the main windows that
            // windowStack lists.
            EXPECT_EQ(m.controller().httpWindowStack(), std::vector<UIType>{UIType::RecieveRewardPlane});
            EXPECT_FALSE(toast);
        } else {
            EXPECT_EQ(gained, 0);
            EXPECT_TRUE(m.controller().httpWindowStack().empty());
            EXPECT_TRUE(toast);
            EXPECT_EQ(toastText, "Ads No Fill");
        }
    }
}

TEST(MapChoosePlane, TheNoVideoToastSpeaksTheRunsLanguage) {
    struct Case {
        const char* language;
        const char* toast;
    };
    for (const Case& c : {Case{"English", "Ads No Fill"}, Case{"ChineseSimplified", "广告无填充"},
                          Case{"ChineseTraditional", "廣告無填充"}, Case{"Japanese", "広告なし"},
                          Case{"Portuguese", "Anúncios sem preenchimento"}}) {
        SCOPED_TRACE(c.language);
        MainMenu m;
        // The default services include no ad service, so there is no video to offer.
        m.StartServices();
        Store().SetString(MapChoosePlane::kDay1BonusKey, "true");
        m.OpenAndSettle();
        // Changed with the view already open: the toast must look up its text when it appears, not
        // when the menu is built.
        engine::Localization::Instance().SetLanguage(c.language);
        m.Tap(MapChoosePlane::kFreeVideoBtn);
        m.Frames(1);
        ASSERT_NE(Toast(), nullptr);
        EXPECT_EQ(Toast()->contentText()->text, c.toast);
        // Longer than the toast's 2 s, so it must have been removed by then.
        m.Seconds(3);
        EXPECT_EQ(Toast(), nullptr) << "gone after 2 s";
    }
}

// The header shows the stored name and head icon, and follows "On_OnSelfInfoChanged".
TEST(MapChoosePlane, TheHeaderShowsTheProfileAndFollowsItsChanges) {
    MainMenu m;
    m.StartServices();
    Store().SetString(MapChoosePlane::kDay1BonusKey, "true");
    m.profile().SetSelfName("Vostrik");
    // Name and icon are stored before opening, so the first check covers what the view reads by
    // itself.
    m.profile().SetSelfHeadSpriteIndex(4);
    m.OpenAndSettle();
    auto* name = m.Widget(MapChoosePlane::kSelfNameTxt).GetComponent<engine::Text>();
    auto* head = m.Widget(MapChoosePlane::kSelfHeadImg).GetComponent<engine::Image>();
    EXPECT_EQ(name->text, "Vostrik");
    EXPECT_EQ(head->sprite, ResourceManager::GetInstance().GetHeadSprite(4).path);
    m.profile().SetSelfName("Ghost Rider");
    // There is no icon 12, so the header must fall back to icon 0.
    m.profile().SetSelfHeadSpriteIndex(12);
    // The header is checked with no frame in between, so the handlers have to run inside this
    // call.
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnSelfInfoChanged);
    EXPECT_EQ(name->text, "Ghost Rider");
    EXPECT_EQ(head->sprite, ResourceManager::GetInstance().GetHeadSprite(0).path) << "an unknown icon";
}

// The menu music starts 0.5 s after the first showing, even when the automatic sequence has
// opened a screen over the home view by then.
TEST(MapChoosePlane, TheMenuMusicStartsHalfASecondInWhateverOpens) {
    MainMenu m;
    Services s;
    s.audio = true;
    m.StartServices(s);
    // Open alone lets no time pass, so the test can count from the first showing.
    m.Open();
    engine::AudioSource* music = AudioManager::instance->musicAudioSource();
    m.Seconds(0.4);
    // The bonus key is not set here, so the sign-in window already covers the home view when the
    // music falls due.
    EXPECT_EQ(m.controller().windowStack(), std::vector<UIType>{UIType::SignPlane});
    EXPECT_FALSE(music->isPlaying());
    // 0.4 + 0.2 = 0.6 s, just past the 0.5 s mark, while the check above lay just before it.
    m.Seconds(0.2);
    ASSERT_TRUE(music->isPlaying());
    ASSERT_NE(music->clip, nullptr);
    EXPECT_EQ(music->clip->name(), "Music_MainInterface");
}

TEST(MapChoosePlane, TheFirstPlayPointerShowsUntilTheFirstMatch) {
    for (const int firstPlay : {0, 1}) {
        SCOPED_TRACE(firstPlay);
        MainMenu m;
        m.StartServices();
        Store().SetString(MapChoosePlane::kDay1BonusKey, "true");
        // The new profile has not recorded a match, so the first pass leaves it as it is.
        if (firstPlay) m.profile().SetFirstPlayGame();
        m.OpenAndSettle();
        EXPECT_EQ(m.Showing(MapChoosePlane::kFirstPlayPointer), firstPlay == 0);
    }
}

TEST(MapChoosePlane, MissingWidgetsAreBrokenContent) {
    MainMenu m;
    m.StartServices();
    // Has none of the child widgets that the view's prefab brings.
    engine::GameObject* bare = m.world().ActiveScene().CreateGameObject("Home");
    // The error must come out of AddComponent itself, before a frame runs, so a broken prefab
    // fails where it is created.
    EXPECT_THROW(bare->AddComponent<MapChoosePlane>(), engine::ContentError);
}

}  // namespace
