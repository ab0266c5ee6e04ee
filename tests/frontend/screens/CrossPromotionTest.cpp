/*
 * Exercises the screens that advertise other games: a panel shown after matches, a small icon that
 * takes the games in turn, and a page listing more games. PromotionMenu feeds a promotion list to
 * the manager and then builds the layer holding the panel and the icon, while MoreGamesPage lets
 * the run's services create the page. Tests tap buttons or advance time and read the resulting
 * state. Opened store pages and network reachability are kept in static state, so tests clear the
 * first before use and the fixture restores the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "engine/app/Device.h"
#include "engine/sdk/StorePage.h"
#include "engine/sdk/WebView.h"
#include "engine/ui/Image.h"
#include "frontend/screens/AdHighlyRecommented.h"
#include "frontend/screens/AdsPromotionIcon.h"
#include "frontend/screens/BlingGif.h"
#include "frontend/screens/MoreGamesControllerFull.h"
#include "frontend/screens/RunServices.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "platform_services/PromotionGameManager.h"

namespace {

// ShowInterval 3 is the number of finished matches between two panels. The icon test expects the
// games in this order.
const char* kThreeGames = R"({"ShowInterval": "3", "IsStartRecommented": "0", "AdContent": [
    {"GameName": "One", "GamePackageId": "com.one", "GameTextureName": "TankRally.png", "DisplayWeight": "1"},
    {"GameName": "Two", "GamePackageId": "com.two", "GameTextureName": "SkyPilots.png", "DisplayWeight": "1"},
    {"GameName": "Three", "GamePackageId": "com.three", "GameTextureName": "ZombieFarm.png", "DisplayWeight": "1"}]})";

// The main menu's services with the promotion list read from `config`, and the promotion layer.
class PromotionMenu {
public:
    // The callback is set before the list is handled, so a call made during that step reaches the
    // event dispatcher. The layer comes after, so its components start with the list already read,
    // and the last frame lets them act on it before a test looks.
    explicit PromotionMenu(const char* config = kThreeGames) {
        m.StartServices();
        manager =
            m.world().PersistentScene().CreateGameObject("Promotion")->AddComponent<PromotionGameManager>();
        manager->configuration.clear();
        manager->onPromotionAdsOn = [](bool on) {
            EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(
                EventStringEnum::OnPromotionAdsOn, on);
        };
        manager->DealHighlyPromotionMessages(config);
        layer = engine::PrefabLoader::Instantiate("UIInterface/Promotion/Promotion");
        panel = layer->GetComponent<AdHighlyRecommented>();
        icon = GameUtility::FindDeepChild<AdsPromotionIcon>(&layer->transform(), "AdsPromotionIcon");
        bling = GameUtility::FindDeepChild<BlingGif>(&layer->transform(), "BlingGif");
        m.Frames(1);
    }
    // Reads the child's own active flag, whatever the state of its parents.
    bool PanelShown() {
        return GameUtility::FindDeepChild<engine::GameObject>(&layer->transform(), "RecommentedSonTrans")
            ->activeSelf();
    }

    // Owns the world in which the objects below live; the pointers are only views into it.
    menutest::MainMenu m;
    PromotionGameManager* manager = nullptr;
    engine::GameObject* layer = nullptr;
    AdHighlyRecommented* panel = nullptr;
    AdsPromotionIcon* icon = nullptr;
    BlingGif* bling = nullptr;
};

TEST(AdHighlyRecommented, ShowsAfterEveryThirdFinishedMatch) {
    PromotionMenu p;
    // The play counter reaches 3 at the third match, the panel opens and sets it back to 0, so
    // matches 4 and 5 count 1 and 2 and the sixth opens it again.
    const bool expected[] = {false, false, true, false, false, true};
    for (int match = 1; match <= 6; ++match) {
        SCOPED_TRACE(match);
        ++LoadingOnces::Instance->alreadyPlayTimes;
        p.panel->CheckIsShowAdHighlyRecommented(false);
        EXPECT_EQ(p.panel->isOn, expected[match - 1]);
        EXPECT_EQ(p.PanelShown(), expected[match - 1]);
        if (expected[match - 1]) {
            EXPECT_EQ(LoadingOnces::Instance->alreadyPlayTimes, 0);
            ASSERT_TRUE(p.panel->adhrm);
            // A quarter of a second gives the pulse time to leave full size; the scale must then
            // lie from kPulseScale up to just under 1.
            p.m.Seconds(0.25);
            const float pulse =
                GameUtility::FindDeepChildTransform(&p.layer->transform(), "AnimationLayerTrans")
                    ->GetLocalScale()
                    .x;
            EXPECT_LT(pulse, 1.f) << "the picture pulses";
            EXPECT_GE(pulse, AdHighlyRecommented::kPulseScale);
            // Closing matters for the next round too, which expects the panel to be off.
            p.m.menu.Tap(
                *GameUtility::FindDeepChild<engine::GameObject>(&p.layer->transform(), "Button_Close"));
            EXPECT_FALSE(p.panel->isOn);
        }
    }
}

TEST(AdHighlyRecommented, WithoutAPageTheDownloadButtonOpensTheStorePage) {
    PromotionMenu p;
    // PromotionMenu does not call RunServices::Ensure, so no more-games page exists and the button
    // has to take the store route.
    ASSERT_FALSE(MoreGamesControllerFull::Instance);
    engine::StorePage::ClearOpened();
    // Passing true opens the panel although this test has counted no match.
    p.panel->CheckIsShowAdHighlyRecommented(true);
    ASSERT_TRUE(p.panel->isOn);
    p.m.menu.Tap(*GameUtility::FindDeepChild<engine::GameObject>(&p.layer->transform(), "Button_DownLoad"));
    ASSERT_EQ(engine::StorePage::Opened().size(), 1u);
    EXPECT_EQ(engine::StorePage::Opened()[0],
              engine::StorePage::DetailsAddress(p.panel->adhrm->highlyGamePackageId));
    EXPECT_TRUE(p.panel->isOn) << "the panel stays open";
}

TEST(AdsPromotionIcon, ShowsTheGamesInTurnFiveSecondsApart) {
    PromotionMenu p;
    std::vector<std::string> shown;
    // Each round lasts 4.5 + 0.6 = 5.1 s, so the looks drift 0.1 s later every time. The fourth
    // one comes at about 19.8 s, still ahead of the change due at 20 s. The fourth game is the
    // first again, since the list wraps round.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(p.icon->_adsMessageItem);
        shown.push_back(p.icon->_adsMessageItem->highlyGamePackageId);
        p.m.Seconds(4.5);
        EXPECT_EQ(p.icon->_adsMessageItem->highlyGamePackageId, shown.back()) << "not before five seconds";
        p.m.Seconds(0.6);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"com.one", "com.two", "com.three", "com.one"}));
    EXPECT_TRUE(p.icon->gameObject().GetComponent<engine::Image>()->enabled());
    EXPECT_TRUE(p.bling->_isBlingBling);
    EXPECT_TRUE(p.bling->gameObject().GetComponent<engine::Image>()->enabled());
}

TEST(AdsPromotionIcon, WithNothingToPromoteItStaysInvisible) {
    PromotionMenu p(R"({"ShowInterval": "3", "IsStartRecommented": "0", "AdContent": []})");
    // Longer than one five-second turn, so an icon that was timing would have tried to change.
    p.m.Seconds(6);
    EXPECT_FALSE(p.icon->_adsMessageItem);
    EXPECT_FALSE(p.icon->gameObject().GetComponent<engine::Image>()->enabled());
    EXPECT_FALSE(p.icon->IsTiming());
    EXPECT_FALSE(p.bling->_isBlingBling);
    EXPECT_FALSE(p.bling->gameObject().GetComponent<engine::Image>()->enabled());
}

// The more-games page as the run makes it.
class MoreGamesPage {
public:
    // The network state is set before the services start, so the page's first load already runs
    // under it.
    explicit MoreGamesPage(bool online) {
        engine::Device::SetNetworkReachable(online);
        m.StartServices();
        RunServices::Ensure(m.world());
        page = MoreGamesControllerFull::Instance;
    }
    ~MoreGamesPage() { engine::Device::SetNetworkReachable(true); }
    engine::WebView& view() { return *page->webView; }
    // Checks the whole hierarchy, so a screen under an inactive parent counts as hidden.
    bool ScreenShown() { return page->screen->activeInHierarchy(); }

    menutest::MainMenu m;
    MoreGamesControllerFull* page = nullptr;
};

TEST(MoreGamesControllerFull, AShowBeforeTheLoadShowsNothingAndTheNextShowsThePage) {
    for (bool online : {false, true}) {
        SCOPED_TRACE(online ? "online (the web page fails)" : "offline");
        MoreGamesPage p(online);
        ASSERT_TRUE(p.page);
        // The early request is dropped rather than remembered: once the load has finished, the
        // screen remains hidden until Show is called again.
        p.page->Show();
        EXPECT_FALSE(p.ScreenShown());
        EXPECT_FALSE(p.view().IsShowing());
        EXPECT_FALSE(p.page->Loaded());
        p.m.Seconds(1.5);
        ASSERT_TRUE(p.page->Loaded());
        // Both rounds end on the local page: offline there is no web to reach, and online the web
        // page fails and the local one takes its place.
        EXPECT_EQ(p.view().Url(), MoreGamesControllerFull::kLocalPage);
        EXPECT_FALSE(p.ScreenShown()) << "loading alone shows nothing";
        p.page->Show();
        EXPECT_TRUE(p.ScreenShown());
        EXPECT_TRUE(p.view().IsShowing());
        EXPECT_EQ(p.view().Title(), "More games");
        for (const char* game : {"Tank Rally", "Sky Pilots", "Zombie Farm", "Sniper Ridge", "Block Racer"})
            EXPECT_NE(p.view().PageText().find(game), std::string::npos) << game;

        // Back navigation is off, and once a page is there the network coming back changes nothing.
        EXPECT_FALSE(p.view().OnBackKey());
        EXPECT_FALSE(p.view().OnBackGesture());
        // In the offline round this is the network's return; Load must leave the page already
        // there in place.
        engine::Device::SetNetworkReachable(true);
        p.page->Load();
        p.m.Seconds(1);
        EXPECT_EQ(p.view().Url(), MoreGamesControllerFull::kLocalPage);

        engine::StorePage::ClearOpened();
        ASSERT_FALSE(p.view().Links().empty());
        // A click on a game's link opens that game's store page, the only entry in the list just
        // cleared.
        EXPECT_TRUE(p.view().ClickLink(p.view().Links().front().href));
        EXPECT_EQ(engine::StorePage::Opened(),
                  std::vector<std::string>{engine::StorePage::DetailsAddress("com.skirmish.tankrally")});
        p.page->Hide();
        EXPECT_FALSE(p.ScreenShown());
        EXPECT_FALSE(p.view().IsShowing());
    }
}

}  // namespace
