/*
 * Loads pages into a web view inside a small UI scene and checks what the reader would see. Page
 * builds the scene and records the view's callbacks; LoadUrl only starts a load, and stepping the
 * world with Seconds brings the answer as a finished address or an error message. The tests then
 * read the title, text, links and history from the view. Pages come from the game's assets or from
 * temporary files, and network reachability is a global switch on Device.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/WebView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/ProfileTestSupport.h"

namespace {

// Length of one simulated frame in seconds.
constexpr float kFrame = 1.f / 60;

// A world with one canvas and one web view on it. The callbacks capture this, so a Page must stay
// where it was built and not be copied or moved.
struct Page {
    Page() {
        engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        engine::GameObject* root = world.ActiveScene().CreateGameObject("Canvas");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        engine::GameObject* g = world.ActiveScene().CreateGameObject("WebView", &root->transform());
        auto* rt = g->AddComponent<engine::RectTransform>();
        rt->sizeDelta = {900, 600};
        view = g->AddComponent<engine::WebView>();
        // Both callbacks are in place before a test can call LoadUrl, so no answer is missed.
        view->onPageFinished = [this](const std::string& url) { finished.push_back(url); };
        view->onPageError = [this](const std::string& message) { errors.push_back(message); };
    }
    // Advances simulated time, without waiting in real time. The quotient is cut to whole frames:
    // the float kFrame lies slightly above 1/60, so Seconds(1) gives just under 60 and runs 59
    // steps.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame); ++i) world.Step(kFrame);
    }
    // Counts the text components on the view's object and everything below it. The lambda calls
    // itself for the children, which is why it is held in a named std::function and captured by
    // reference.
    int TextObjects() const {
        int n = 0;
        std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
            if (t.gameObject().GetComponent<engine::Text>()) ++n;
            for (engine::Transform* c : t.Children()) walk(*c);
        };
        walk(view->transform());
        return n;
    }

    // The view pointer refers to a component inside this world and is valid only as long as the
    // world is.
    engine::World world;
    engine::WebView* view = nullptr;
    std::vector<std::string> finished, errors;
};

TEST(WebView, APageLoadsLaterAndIsPaintedIntoTheUi) {
    Page p;
    p.view->LoadUrl("local_www/index.html");
    EXPECT_TRUE(p.view->IsLoading());
    EXPECT_TRUE(p.finished.empty()) << "never inside the call";
    p.Seconds(1);
    // Comparing the whole list also proves that the page finished exactly once, and that the
    // address is reported as it was given.
    ASSERT_EQ(p.finished, std::vector<std::string>{"local_www/index.html"});
    EXPECT_EQ(p.view->Title(), "More games");
    EXPECT_NE(p.view->PageText().find("More games from the Skirmish team"), std::string::npos);
    EXPECT_GT(p.TextObjects(), 10) << "each run of text is a UI text";
    EXPECT_FALSE(p.view->IsShowing()) << "loaded off screen";
    EXPECT_EQ(p.view->Links().size(), 10u);
    // A link without an area could not be hit by a tap.
    for (const auto& link : p.view->Links()) {
        EXPECT_GT(link.width, 0);
        EXPECT_GT(link.height, 0);
    }
}

// The page carries its words in five languages; the reader sees his own only.
TEST(WebView, APageShowsTheReadersLanguage) {
    struct Case {
        const char* language;
        const char* shown;
    };
    // English has to stay first, because the repaint check at the end of the loop looks for the
    // text of cases[0].
    const Case cases[] = {{"en", "More games from the Skirmish team"},
                          {"ja", "Skirmish \u30c1\u30fc\u30e0\u306e\u4ed6\u306e\u30b2\u30fc\u30e0"},
                          {"pt-BR", "Mais jogos da equipe Skirmish"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Page p;
        // Setting the field is enough here because no page has been painted yet.
        p.view->language = c.language;
        p.view->LoadUrl("local_www/index.html");
        p.Seconds(1);
        EXPECT_NE(p.view->PageText().find(c.shown), std::string::npos) << p.view->PageText();
        for (const Case& other : cases) {
            // Both references point into the same array, so equal addresses mean the same case.
            if (&other == &c) continue;
            EXPECT_EQ(p.view->PageText().find(other.shown), std::string::npos) << other.language;
        }
        // A language chosen after the load paints the shown page again at once.
        p.view->SetLanguage("en");
        EXPECT_NE(p.view->PageText().find(cases[0].shown), std::string::npos);
    }
}

TEST(WebView, AddressesThatCannotBeReadEndInAnError) {
    // The error is a fragment that the message must contain; an empty one means that the page has
    // to load.
    struct Case {
        const char* what;
        std::string url;
        bool online;
        const char* error;
    };
    profile_test::TempDir dir;
    std::ofstream(dir.path / "page.html")
        << "<html><head><title>Own</title></head><body><p>Hello <b>there</b></p></body></html>";
    const Case cases[] = {
        {"a web address offline", "https://example.com/", false, "no network connection"},
        {"a web address online", "https://example.com/", true, "no network client"},
        {"a missing asset", "local_www/missing.html", true, "no page"},
        {"a missing file", "file://" + (dir.path / "none.html").string(), true, "cannot open"},
        {"a file that exists", "file://" + (dir.path / "page.html").string(), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Device::SetNetworkReachable(c.online);
        Page p;
        p.view->LoadUrl(c.url);
        p.Seconds(1);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(p.errors.empty());
            EXPECT_EQ(p.view->Title(), "Own");
            // The tags are gone, but the space between the plain and the bold run is kept.
            EXPECT_EQ(p.view->PageText(), "Hello there");
        } else {
            // A failed load gives one error and no finished page, never both.
            ASSERT_EQ(p.errors.size(), 1u);
            EXPECT_NE(p.errors[0].find(c.error), std::string::npos) << p.errors[0];
            EXPECT_TRUE(p.finished.empty());
        }
        engine::Device::SetNetworkReachable(true);
    }
}

TEST(WebView, BackNavigationFollowsItsSwitches) {
    Page p;
    p.view->LoadUrl("local_www/index.html");
    p.Seconds(1);
    profile_test::TempDir dir;
    std::ofstream(dir.path / "b.html") << "<p>B</p>";
    p.view->LoadUrl("file://" + (dir.path / "b.html").string());
    p.Seconds(1);
    // Going back needs an earlier page, so both loads must be in the history before the switches
    // are tried.
    ASSERT_EQ(p.view->History().size(), 2u);
    p.view->handleBackKey = false;
    p.view->allowsBackForwardNavigationGestures = false;
    // With its switch off, the key or gesture returns false and is not used up by the view.
    EXPECT_FALSE(p.view->OnBackKey());
    EXPECT_FALSE(p.view->OnBackGesture());
    p.view->handleBackKey = true;
    EXPECT_TRUE(p.view->OnBackKey());
    // Going back loads the earlier page again, so the world is stepped before the address is
    // compared.
    p.Seconds(1);
    EXPECT_EQ(p.view->Url(), "local_www/index.html");
}

}  // namespace
