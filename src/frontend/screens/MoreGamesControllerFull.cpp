/*
 * Connects a web view to the game: it picks the page to load, follows the result through callbacks
 * and handles links clicked inside it. Awake sets the callbacks and hides the screen, then Start
 * begins loading so that the page can be ready before it is asked for. `loaded` decides whether
 * Show displays the page or starts another load, and loadingLocal_ tells OnPageError whether the
 * local page is still left to try.
 */
#include "frontend/screens/MoreGamesControllerFull.h"

#include "engine/app/Device.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/sdk/Localization.h"
#include "engine/sdk/StorePage.h"
#include "engine/sdk/WebView.h"
#include "engine/ui/Button.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/windows/EventTriggerListener.h"

REGISTER_COMPONENT(MoreGamesControllerFull);

namespace {

// The package id of a store address ("...details?id=com.x.y"), empty when it is none.
std::string StorePackage(const std::string& href) {
    // The id runs from after the key to the next '&': "details?id=com.x.y&hl=en" gives "com.x.y".
    // An address with nothing after the key also gives an empty string, so the caller treats it as
    // no store link.
    const std::string key = "details?id=";
    const size_t at = href.find(key);
    if (at == std::string::npos) return {};
    std::string id = href.substr(at + key.size());
    if (size_t end = id.find('&'); end != std::string::npos) id.resize(end);
    return id;
}

// The page's language tag for the game's current language.
std::string PageLanguage() {
    static const std::pair<const char*, const char*> kTags[] = {{"English", "en"},
                                                                {"ChineseSimplified", "zh-CN"},
                                                                {"ChineseTraditional", "zh-TW"},
                                                                {"Japanese", "ja"},
                                                                {"Portuguese", "pt-BR"}};
    const std::string_view current = engine::Localization::Instance().Language();
    for (const auto& [name, tag] : kTags)
        if (current == name) return tag;
    // A language missing from the table gets the English page.
    return "en";
}

}  // namespace

void MoreGamesControllerFull::Configure(engine::ConfigReader& r) {
    r.Field("url", url);
    r.Reference("screen", screen);
    r.Reference("webView", webView);
}

void MoreGamesControllerFull::Awake() {
    if (!screen || !webView)
        throw engine::ContentError("MoreGamesControllerFull needs its screen and webView");
    Instance.Set(this);
    engine::WebView* view = webView.Get();
    // Set before Start calls Load, so the outcome of the first load is not missed.
    view->onPageFinished = [this](const std::string& address) { OnPageFinished(address); };
    view->onPageError = [this](const std::string& message) { OnPageError(message); };
    view->onLinkClicked = [this](const std::string& href) { OnLinkClicked(href); };
    view->allowsBackForwardNavigationGestures = false;
    view->handleBackKey = false;
    if (engine::Button* close =
            GameUtility::FindDeepChild<engine::Button>(&screen->transform(), "Button_Close"))
        EventTriggerListener::OnClickAddListener(
            close, [this] { Hide(); }, true);
    screen->SetActive(false);
}

void MoreGamesControllerFull::Start() {
    Load();
}

void MoreGamesControllerFull::OnDestroy() {
    Instance.Clear(this);
}

void MoreGamesControllerFull::Load() {
    // A finished page is never loaded again from here; OnPageError clears the flag and so makes a
    // new load possible.
    if (loaded || !webView) return;
    // Set ahead of both LoadUrl calls, so the local and the remote page alike are requested with
    // the language in place.
    webView->language = PageLanguage();
    if (!engine::Device::networkReachable()) {
        loadingLocal_ = true;
        webView->LoadUrl(kLocalPage);
        return;
    }
    loadingLocal_ = false;
    // The cache is emptied only on the way to the remote page, so that it is fetched anew; the
    // offline branch has already returned.
    webView->CleanCache();
    webView->LoadUrl(url);
}

void MoreGamesControllerFull::OnPageFinished(const std::string& address) {
    loaded = true;
    engine::Log::Info("WebViewLoadFinish {}", address);
    // The page's pictures are the game's own images, drawn the first time they show.
    ResourceManager::GetInstance().LoadTemplateSprites(webView->gameObject());
}

void MoreGamesControllerFull::OnPageError(const std::string& message) {
    engine::Log::Warn("Loaded failed ,message:{}", message);
    // Clearing the flag matters when the local page fails as well: the next Show then calls Load,
    // which checks the network again and can go back to the remote page.
    loaded = false;
    // The local page is the last resort: if it fails too there is nothing more to try.
    if (loadingLocal_) return;
    loadingLocal_ = true;
    webView->LoadUrl(kLocalPage);
}

void MoreGamesControllerFull::OnLinkClicked(const std::string& href) {
    // Store links go to the store page by package id; other links are only logged, and this
    // handler opens nothing for them.
    if (std::string package = StorePackage(href); !package.empty()) {
        engine::StorePage::Open(package);
        return;
    }
    engine::Log::Info("more-games page: link {} is not a store page", href);
}

void MoreGamesControllerFull::Show() {
    // Nothing appears on this call when the page is not ready, and the load's completion does not
    // open the screen either, so Show has to be called again.
    if (!loaded) {
        Load();
        return;
    }
    // The game's language may have been chosen after the page loaded.
    webView->SetLanguage(PageLanguage());
    screen->SetActive(true);
    webView->Show();
}

void MoreGamesControllerFull::Hide() {
    if (screen) screen->SetActive(false);
    if (webView) webView->Hide();
}

void MoreGamesControllerFull::ReloadPage() {
    // Does nothing until a page has finished loading; before that, Load is the way to start one.
    if (loaded && webView) webView->Reload();
}
