#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class HtmlPageContainer;

// Our stand-in for a phone's in-app web view: a UI object that shows an HTML/CSS page laid out
// and painted by litehtml (HtmlPageContainer), scrolling vertically inside its own rect. The view
// (its child "Viewport") starts hidden; the component itself stays active, so pages load while
// hidden, as a phone's web view loads off screen.
//
// Guarantees:
// - A load is answered later, never inside the call: the page is read and painted, and
//   onPageFinished or onPageError is called, in a later Update (loadSeconds of real time on).
// - Addresses: a path relative to the assets ("local_www/index.html"), "file://" + an absolute
//   path, or "http(s)://...". This build has no network client, so a web address always ends in
//   onPageError ("no network connection" when the device is offline); a missing or unreadable
//   file does too. An error leaves the last page shown.
// - Links: a press on a link calls onLinkClicked with its address; the view does not leave the
//   page by itself (its owner decides: a store address, another page through LoadUrl).
// - History: each finished page is added; OnBackKey goes back one page only while
//   handleBackKey is set, and a back gesture only while allowsBackForwardNavigationGestures is.
class WebView : public Component {
public:
    std::function<void(const std::string& url)> onPageFinished;
    std::function<void(const std::string& message)> onPageError;
    std::function<void(const std::string& url)> onLinkClicked;
    // The reader's language as a language tag ("ja", "zh-TW"): a span marked with a lang
    // attribute shows only when it is this one, so a page can carry its words in several
    // languages. Applies to pages loaded from now on.
    std::string language = "en";
    bool allowsBackForwardNavigationGestures = true;
    bool handleBackKey = true;
    double loadSeconds = 0.25;

    WebView();
    ~WebView() override;

    void LoadUrl(const std::string& url);
    // Changes `language` and paints the shown page again in it at once.
    void SetLanguage(const std::string& tag);
    void Reload();
    // Drops remembered pages' texts (the next load reads the file again).
    void CleanCache();
    void Show();
    void Hide();
    bool IsShowing() const;
    bool IsLoading() const { return pending_; }

    // The device back key reached the view: true when it went back a page.
    bool OnBackKey();
    // A back swipe on the view: true when it went back a page.
    bool OnBackGesture();

    const std::string& Url() const { return url_; }
    const std::string& Title() const;
    // The texts of the shown page, in paint order (tests, support).
    const std::string& PageText() const;
    const std::vector<std::string>& History() const { return history_; }
    // The links of the shown page: address and place (page pixels from the top-left).
    struct Link {
        std::string href;
        float x = 0, y = 0, width = 0, height = 0;
    };
    const std::vector<Link>& Links() const { return links_; }
    // Presses the link with this address as a tap on it would; false when the page has none.
    bool ClickLink(const std::string& href);

    void Awake() override;
    void Update() override;

private:
    void Finish();
    void Paint(const std::string& html, const std::string& baseFolder);
    void BuildTree();
    std::string ReadPage(const std::string& url, std::string& baseFolder, std::string& error) const;

    struct Page;
    std::unique_ptr<Page> page_;
    std::string url_;
    std::string pendingUrl_;
    bool pending_ = false;
    bool pendingIsBack_ = false;
    double due_ = 0;
    std::vector<std::string> history_;
    std::vector<Link> links_;
    GameObject* viewport_ = nullptr;
    GameObject* content_ = nullptr;
};

}  // namespace engine
