/*
 * Shows HTML pages from the assets or from files as UI objects inside a scrolling viewport.
 * LoadUrl just notes the request; Update waits until it is due and calls Finish, which reads the
 * page, paints it, updates the history and tells the game. Paint lays the page out with litehtml,
 * draws it under content_ and puts touch areas over its links. Awake builds the viewport and
 * content objects, so it must run before showing, hiding or painting. The painted page is kept so
 * that a language change can repaint it without reading it again.
 */
#include "engine/sdk/WebView.h"

#include <litehtml/litehtml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/app/Device.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/HtmlPageContainer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

REGISTER_COMPONENT(WebView);

namespace {

// The browser's own defaults, the part of HTML's default style sheet the pages we show rely on.
constexpr const char* kMasterStyleSheet = R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, nav, section, article, main, aside, figure,
figcaption { display: block; }
head, style, script, title, link, meta { display: none; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; } thead { display: table-header-group; } tbody { display: table-row-group; }
td, th { display: table-cell; padding: 1px; } th { font-weight: bold; text-align: center; }
body { margin: 8px; color: black; font-size: 16px; line-height: 1.25; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, h5, h6 { margin: 1.12em 0; font-weight: bold; }
p, blockquote, ul, ol, dl { margin: 1em 0; }
ol, ul { padding-left: 40px; } ul { list-style-type: disc; } ol { list-style-type: decimal; }
b, strong { font-weight: bold; } i, em { font-style: italic; }
a { color: #0645ad; text-decoration: underline; cursor: pointer; }
img { display: inline-block; } br { display: block; }
hr { border: 1px inset; margin: .5em auto; }
center { text-align: center; }
)css";

// One context per reader's language: the defaults plus the rule that a span marked with a
// language shows only for readers of that language (pages offer their words in several).
litehtml::context& Context(const std::string& language) {
    // Contexts are kept by language tag, so the style sheet is parsed once for each. For "en" the
    // first added rule hides spans that have a lang attribute and the second shows those marked
    // "en". Both selectors weigh the same, so the later one wins and their order matters.
    static std::map<std::string, std::unique_ptr<litehtml::context>> contexts;
    std::unique_ptr<litehtml::context>& context = contexts[language];
    if (!context) {
        context = std::make_unique<litehtml::context>();
        const std::string css = std::string(kMasterStyleSheet) +
                                "span[lang] { display: none; }\nspan[lang=\"" + language +
                                "\"] { display: inline; }\n";
        context->load_master_stylesheet(css.c_str());
    }
    return *context;
}

// Where an element is on the page: an inline one (a link around words) has no box of its own, so
// its place is the union of its descendants' boxes.
litehtml::position PlaceOf(const litehtml::element::ptr& el) {
    litehtml::position p = el->get_placement();
    if (p.width > 0 && p.height > 0) return p;
    // Zero width means that no box has been found yet. The first real box replaces this one
    // instead of being joined to it, which would stretch the result to the page's corner.
    litehtml::position all{0, 0, 0, 0};
    for (size_t i = 0; i < el->get_children_count(); ++i) {
        const litehtml::position c = PlaceOf(el->get_child(static_cast<int>(i)));
        if (c.width <= 0 || c.height <= 0) continue;
        if (all.width <= 0) {
            all = c;
            continue;
        }
        // Boxes at x 10 with width 40 and at x 55 with width 30 join to x 10 with width 75.
        const int left = std::min(all.left(), c.left()), top = std::min(all.top(), c.top());
        const int right = std::max(all.right(), c.right()), bottom = std::max(all.bottom(), c.bottom());
        all = {left, top, right - left, bottom - top};
    }
    return all;
}

// One library serves the pages of all web views. Containers hold a reference to it, so it has to
// outlive them, which a static does.
FontLibrary& MeasuringFonts() {
    static FontLibrary fonts;
    return fonts;
}

}  // namespace

// The order of the first two members matters: the document uses the container through a plain
// pointer, and members are destroyed last to first, so the document goes while its container still
// exists. The source text and folder are kept for SetLanguage.
struct WebView::Page {
    std::unique_ptr<HtmlPageContainer> container;
    litehtml::document::ptr document;
    std::string html;
    std::string baseFolder;
};

WebView::WebView() = default;
WebView::~WebView() = default;

void WebView::Awake() {
    BuildTree();
}

void WebView::BuildTree() {
    Scene& scene = gameObject().scene();
    viewport_ = scene.CreateGameObject("Viewport", &transform());
    auto* vrt = viewport_->AddComponent<RectTransform>();
    vrt->anchorMin = Vector2(0, 0);
    vrt->anchorMax = Vector2(1, 1);
    vrt->sizeDelta = Vector2(0, 0);
    auto* back = viewport_->AddComponent<Image>();
    back->color = {1, 1, 1, 1};
    viewport_->AddComponent<RectMask2D>();
    content_ = scene.CreateGameObject("Page", &viewport_->transform());
    auto* crt = content_->AddComponent<RectTransform>();
    // The page hangs from the viewport's top edge at full width with its pivot on top, so a larger
    // height in sizeDelta extends it downwards.
    crt->anchorMin = Vector2(0, 1);
    crt->anchorMax = Vector2(1, 1);
    crt->pivot = Vector2(0.5f, 1);
    crt->sizeDelta = Vector2(0, 0);
    auto* scroll = viewport_->AddComponent<ScrollRect>();
    scroll->content = crt;
    scroll->viewport = vrt;
    scroll->horizontal = false;
    scroll->vertical = true;
    // Hidden until Show is called; loading a page does not reveal it.
    viewport_->SetActive(false);
}

// Nothing is read here. A second call before the first is due replaces it, and its waiting time
// starts afresh.
void WebView::LoadUrl(const std::string& url) {
    pendingUrl_ = url;
    pending_ = true;
    pendingIsBack_ = false;
    due_ = Time::realtimeAsDouble() + loadSeconds;
}

void WebView::SetLanguage(const std::string& tag) {
    if (tag == language) return;
    language = tag;
    if (page_) {
        // Copied because these strings belong to page_, which Paint replaces. The repaint leaves
        // the history alone and runs no page callbacks.
        const std::string html = page_->html, base = page_->baseFolder;
        Paint(html, base);
    }
}

// url_ is the last page that loaded successfully, so this does nothing before the first success.
void WebView::Reload() {
    if (!url_.empty()) LoadUrl(url_);
}

void WebView::CleanCache() {
    Resources::ClearCache();
}

void WebView::Show() {
    viewport_->SetActive(true);
}

void WebView::Hide() {
    viewport_->SetActive(false);
}

bool WebView::IsShowing() const {
    return viewport_->activeInHierarchy();
}

// The last history entry is the page on screen, so going back takes two entries. With A and B, B
// is dropped and A is loaded. The back mark is set after LoadUrl because LoadUrl clears it; Finish
// then does not add A a second time.
bool WebView::OnBackKey() {
    if (!handleBackKey || history_.size() < 2) return false;
    history_.pop_back();
    LoadUrl(history_.back());
    pendingIsBack_ = true;
    return true;
}

// Takes the same steps as OnBackKey, under its own setting.
bool WebView::OnBackGesture() {
    if (!allowsBackForwardNavigationGestures || history_.size() < 2) return false;
    history_.pop_back();
    LoadUrl(history_.back());
    pendingIsBack_ = true;
    return true;
}

const std::string& WebView::Title() const {
    // Returned by reference when there is no page yet, so it has to outlive the call.
    static const std::string kNone;
    return page_ && page_->container ? page_->container->caption() : kNone;
}

const std::string& WebView::PageText() const {
    static const std::string kNone;
    return page_ && page_->container ? page_->container->paintedText() : kNone;
}

void WebView::Update() {
    if (pending_ && Time::realtimeAsDouble() >= due_) Finish();
}

// Success is told by an empty `error`, not by the returned text, since a page may be empty. The
// rfind calls with position 0 test how the address starts.
std::string WebView::ReadPage(const std::string& url, std::string& baseFolder, std::string& error) const {
    baseFolder.clear();
    if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) {
        error = Device::networkReachable() ? "this web view has no network client (" + url + ")"
                                           : "no network connection";
        return {};
    }
    if (url.rfind("file://", 0) == 0) {
        const std::filesystem::path file = url.substr(7);
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = "cannot open " + file.string();
            return {};
        }
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    if (!Resources::Exists(url)) {
        error = "no page " + url + " in the assets";
        return {};
    }
    // "pages/news/index.html" gives "pages/news", against which the page's relative pictures are
    // resolved.
    baseFolder = std::filesystem::path(url).parent_path().generic_string();
    return Resources::ReadText(url);
}

void WebView::Finish() {
    // Cleared before the callbacks run, so a LoadUrl made inside one stays pending. The address is
    // copied for the same reason: such a call overwrites pendingUrl_.
    pending_ = false;
    const std::string url = pendingUrl_;
    std::string baseFolder, error;
    std::string html;
    try {
        html = ReadPage(url, baseFolder, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    // On failure the page on screen, url_ and the history are left as they are.
    if (!error.empty()) {
        Log::Warn("web view: {} failed: {}", url, error);
        if (onPageError) onPageError(error);
        return;
    }
    Paint(html, baseFolder);
    url_ = url;
    // A reload finds its address already last in the history and does not add it again.
    if (!pendingIsBack_ && (history_.empty() || history_.back() != url)) history_.push_back(url);
    if (onPageFinished) onPageFinished(url);
}

void WebView::Paint(const std::string& html, const std::string& baseFolder) {
    World& world = gameObject().scene().world();
    for (Transform* child : content_->transform().Children()) world.Destroy(&child->gameObject());
    links_.clear();

    auto* viewportRect = viewport_->GetComponent<RectTransform>();
    const UiRect area = viewportRect->rect();
    // A viewport that has no usable size yet gets 800 by 600, so the page can still be laid out.
    const float width = area.width > 1 ? area.width : 800;
    const float height = area.height > 1 ? area.height : 600;

    // Built aside and handed to page_ at the very end, so the previous page stays in place until
    // the new one is painted.
    auto page = std::make_unique<Page>();
    page->html = html;
    page->baseFolder = baseFolder;
    page->container =
        std::make_unique<HtmlPageContainer>(MeasuringFonts(), baseFolder, width, height, language);
    page->document =
        litehtml::document::createFromUTF8(html.c_str(), page->container.get(), &Context(language));
    // Layout comes first: the page height, the drawing and the link positions below all depend on
    // it.
    page->document->render(static_cast<int>(width));
    auto* crt = content_->GetComponent<RectTransform>();
    crt->anchoredPosition = Vector2(0, 0);
    // The content is at least as tall as the view: in a view of 600, a page of 300 gets 600 and a
    // page of 1500 keeps 1500.
    crt->sizeDelta =
        Vector2(0, static_cast<float>(std::max(page->document->height(), static_cast<int>(height))));

    Scene& scene = gameObject().scene();
    // The container needs the scene and parent before draw, because litehtml's drawing calls
    // create the objects there.
    page->container->BeginPaint(scene, *content_);
    litehtml::position clip(0, 0, static_cast<int>(width), page->document->height());
    page->document->draw(0, 0, 0, &clip);
    page->container->EndPaint();

    // Touch areas are created after the drawing, so they follow the painted objects among the
    // children of content_. Anchors without an href get none.
    for (const litehtml::element::ptr& a : page->document->root()->select_all("a")) {
        const char* href = a->get_attr("href");
        if (!href) continue;
        const litehtml::position p = PlaceOf(a);
        Link link{href, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.width),
                  static_cast<float>(p.height)};
        GameObject* hit = scene.CreateGameObject("Link", &content_->transform());
        auto* rt = hit->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = Vector2(0, 1);
        rt->pivot = Vector2(0, 1);
        // Page coordinates grow downwards and UI coordinates upwards, hence the sign: a link at y
        // 120 is placed at -120.
        rt->anchoredPosition = Vector2(link.x, -link.y);
        rt->sizeDelta = Vector2(link.width, link.height);
        auto* image = hit->AddComponent<Image>();
        // Fully transparent: it gives the button an area to touch without covering the words.
        image->color = {1, 1, 1, 0};
        auto* button = hit->AddComponent<Button>();
        // The listener holds its own copy of the address, since `link` is moved from just below
        // and links_ is cleared by the next Paint.
        button->onClick.AddListener([this, target = link.href] { ClickLink(target); });
        links_.push_back(std::move(link));
    }
    page_ = std::move(page);
}

// The href is compared as the page writes it. The method returns straight after the callback,
// which may repaint the page and clear links_ during the loop; links sharing an address thus
// report one click.
bool WebView::ClickLink(const std::string& href) {
    for (const Link& link : links_)
        if (link.href == href) {
            if (onLinkClicked) onLinkClicked(href);
            return true;
        }
    return false;
}

}  // namespace engine
