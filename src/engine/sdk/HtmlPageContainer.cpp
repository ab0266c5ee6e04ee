/*
 * Lets litehtml lay out a page and turns its drawing calls into UI objects of the engine. Layout
 * asks for fonts, text widths, style sheets and the page size; drawing then reports boxes, borders
 * and text runs, which Rect and Fill place under the parent given to BeginPaint. Drawing calls
 * that arrive outside BeginPaint and EndPaint create nothing, because scene_ is null then.
 * Alongside the objects, draw_text gathers the page's words in paintedText_ as plain text.
 */
#include "engine/sdk/HtmlPageContainer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

Color ToColor(litehtml::web_color c) {
    return {c.red / 255.f, c.green / 255.f, c.blue / 255.f, c.alpha / 255.f};
}

// "a/b/../c.png" inside the assets, or empty when it leaves them or is an address.
std::string AssetPath(const std::string& base, const std::string& src) {
    // Addresses with a scheme and paths from the root are refused, since only assets beside or
    // near the page can be resolved.
    if (src.empty() || src.find("://") != std::string::npos || src[0] == '/') return {};
    std::filesystem::path p = std::filesystem::path(base) / src;
    // Normalising works on the text alone, without touching the disk. From "pages/help",
    // "../img/a.png" becomes "pages/img/a.png", while "../../../a.png" still starts with ".." and
    // is refused.
    std::string normal = p.lexically_normal().generic_string();
    if (normal.rfind("..", 0) == 0) return {};
    return normal;
}

}  // namespace

HtmlPageContainer::HtmlPageContainer(FontLibrary& fonts, std::string baseFolder, float width, float height,
                                     std::string language)
    : fonts_(fonts),
      baseFolder_(std::move(baseFolder)),
      width_(width),
      height_(height),
      language_(std::move(language)) {}

// Starts a fresh painting: the gathered text and the position of the last run are cleared, so
// nothing carries over from an earlier one. Scene and parent are only borrowed until EndPaint.
void HtmlPageContainer::BeginPaint(Scene& scene, GameObject& parent) {
    scene_ = &scene;
    parent_ = &parent;
    paintedText_.clear();
    lastTextY_ = -1;
    lastTextRight_ = 0;
}

void HtmlPageContainer::EndPaint() {
    scene_ = nullptr;
    parent_ = nullptr;
}

std::string HtmlPageContainer::SpriteFor(const std::string& src) const {
    std::string path = AssetPath(baseFolder_, src);
    if (path.empty()) return {};
    const std::filesystem::path p(path);
    // Sprites are named without their extension, so "pages/a.png" becomes "pages/a".
    return (p.parent_path() / p.stem()).generic_string();
}

// Page coordinates run down from the top left, so the object is anchored and pivoted there and y
// changes sign: a box at (10, 30) is placed at (10, -30). Callers check scene_ first, because it
// is used here without a test.
GameObject* HtmlPageContainer::Rect(const std::string& name, float x, float y, float w, float h) {
    GameObject* g = scene_->CreateGameObject(name, &parent_->transform());
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = Vector2(0, 1);
    rt->pivot = Vector2(0, 1);
    rt->anchoredPosition = Vector2(x, -y);
    rt->sizeDelta = Vector2(std::max(w, 0.f), std::max(h, 0.f));
    return g;
}

void HtmlPageContainer::Fill(const char* name, const litehtml::position& pos, litehtml::web_color color) {
    // Transparent or empty boxes make no object, which keeps pages full of unstyled elements
    // light.
    if (!scene_ || color.alpha == 0 || pos.width <= 0 || pos.height <= 0) return;
    auto* image = Rect(name, pos.x, pos.y, pos.width, pos.height)->AddComponent<Image>();
    image->color = ToColor(color);
    image->raycastTarget = false;
}

// The returned handle is the address of a heap object owned by fontsMade_, so it stays valid when
// the vector grows, until delete_font. Family and italic style are ignored; weights from 600 up
// count as bold.
litehtml::uint_ptr HtmlPageContainer::create_font(const litehtml::tchar_t*, int size, int weight,
                                                  litehtml::font_style, unsigned int decoration,
                                                  litehtml::font_metrics* fm) {
    auto font = std::make_unique<Font>();
    font->size = std::max(size, 1);
    font->bold = weight >= 600;
    font->underline = (decoration & litehtml::font_decoration_underline) != 0;
    if (fm) {
        const int height = fonts_.LineHeight(font->size, font->bold);
        // When the library reports no line height, 5/4 of the size stands in: size 16 gives 20,
        // with ascent 16 and descent 4.
        fm->height = height > 0 ? height : font->size * 5 / 4;
        fm->ascent = fm->height * 4 / 5;
        // Taken as the remainder so that both parts add up to the height despite integer division:
        // 19 splits into 15 and 4.
        fm->descent = fm->height - fm->ascent;
        fm->x_height = font->size / 2;
        // Spaces are asked for only when underlined, so the line runs on between words.
        fm->draw_spaces = font->underline;
    }
    fontsMade_.push_back(std::move(font));
    return reinterpret_cast<litehtml::uint_ptr>(fontsMade_.back().get());
}

void HtmlPageContainer::delete_font(litehtml::uint_ptr hFont) {
    std::erase_if(fontsMade_,
                  [&](const auto& f) { return reinterpret_cast<litehtml::uint_ptr>(f.get()) == hFont; });
}

int HtmlPageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    const Font* font = reinterpret_cast<const Font*>(hFont);
    if (!font) return 0;
    const std::u32string decoded = TextLayout::Decode(text);
    const float measured = fonts_.Measure(decoded, font->size, font->bold);
    // Without fonts (a machine with none) words still take room, so the layout stays readable.
    if (measured <= 0 && !decoded.empty()) return static_cast<int>(decoded.size()) * font->size / 2;
    // Rounded up, so 41.2 reserves 42 and a run is not given less room than it needs.
    return static_cast<int>(std::ceil(measured));
}

void HtmlPageContainer::draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                                  litehtml::web_color color, const litehtml::position& pos) {
    const Font* font = reinterpret_cast<const Font*>(hFont);
    if (!scene_ || !font || !text) return;
    std::string run(text);
    const bool blank = run.find_first_not_of(' ') == std::string::npos;
    // The page's words read as a text: a space where the page leaves a gap or a new line starts.
    const bool apart = pos.y != lastTextY_ || pos.x > lastTextRight_ + 1;
    lastTextY_ = pos.y;
    lastTextRight_ = pos.right();
    // Skips the space at the very start and after another space, so gaps never double up.
    if ((blank || apart) && !paintedText_.empty() && paintedText_.back() != ' ') paintedText_ += ' ';
    // An underlined blank goes on, because its line still has to be drawn.
    if (blank && !font->underline) return;
    // A little room to the right, so the renderer never wraps a run that the page measured whole.
    GameObject* g = Rect("Text", pos.x, pos.y, pos.width + font->size, pos.height + 2);
    auto* label = g->AddComponent<Text>();
    label->text = run;
    label->fontSize = font->size;
    label->bold = font->bold;
    label->color = ToColor(color);
    label->alignment = UiTextAlign::UpperLeft;
    label->raycastTarget = false;
    // Uses the measured width, not the widened one of the label, so the line ends with the text. A
    // run at y 100 and 20 high gets it at 118.
    if (font->underline) Fill("Underline", {pos.x, pos.bottom() - 2, pos.width, 1}, color);
    if (!blank) paintedText_ += run;
}

int HtmlPageContainer::pt_to_px(int pt) const {
    // Multiplies before dividing, in whole numbers: 12 points give 16 pixels, and 10 give 13.
    return pt * 96 / 72;
}

int HtmlPageContainer::get_default_font_size() const {
    return 16;
}

const litehtml::tchar_t* HtmlPageContainer::get_default_font_name() const {
    return "sans-serif";
}

void HtmlPageContainer::draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) {
    // The marker's box is filled with its colour, whatever its type says.
    litehtml::position dot = marker.pos;
    Fill("ListMarker", dot, marker.color);
}

// Nothing is loaded ahead of time; draw_background names the sprite when the picture is painted.
void HtmlPageContainer::load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) {}

void HtmlPageContainer::get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*,
                                       litehtml::size& sz) {
    // Pictures are drawn when shown; the page gives their size.
    sz.width = 0;
    sz.height = 0;
}

// litehtml sends image elements through here as well as CSS backgrounds. A plain colour covers the
// clip box; a picture goes into the origin box, and no colour is painted with it.
void HtmlPageContainer::draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) {
    if (!scene_) return;
    if (bg.image.empty()) {
        Fill("Background", bg.clip_box, bg.color);
        return;
    }
    const std::string sprite = SpriteFor(bg.image);
    if (sprite.empty()) {
        Log::Warn("web view: picture '{}' is not in the assets", bg.image);
        return;
    }
    const litehtml::position& box = bg.origin_box;
    auto* image = Rect("Picture", box.x, box.y, box.width, box.height)->AddComponent<Image>();
    image->sprite = sprite;
    image->preserveAspect = true;
    image->raycastTarget = false;
}

void HtmlPageContainer::draw_borders(litehtml::uint_ptr, const litehtml::borders& b,
                                     const litehtml::position& p, bool) {
    auto edge = [&](const litehtml::border& e, litehtml::position pos) {
        if (e.width > 0 && e.style != litehtml::border_style_none && e.style != litehtml::border_style_hidden)
            Fill("Border", pos, e.color);
    };
    // Each side is a solid strip inside the box, whatever its visible style; in a box 100 wide, a
    // right border of 3 starts at 97. Left and right are drawn last, so their colours win at the
    // corners.
    edge(b.top, {p.x, p.y, p.width, b.top.width});
    edge(b.bottom, {p.x, p.bottom() - b.bottom.width, p.width, b.bottom.width});
    edge(b.left, {p.x, p.y, b.left.width, p.height});
    edge(b.right, {p.right() - b.right.width, p.y, b.right.width, p.height});
}

void HtmlPageContainer::set_caption(const litehtml::tchar_t* caption) {
    caption_ = caption ? caption : "";
}

// Ignored, because pictures and style sheets are resolved against the folder given to the
// constructor.
void HtmlPageContainer::set_base_url(const litehtml::tchar_t*) {}

void HtmlPageContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

void HtmlPageContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
    if (onAnchorClick && url) onAnchorClick(url);
}

void HtmlPageContainer::set_cursor(const litehtml::tchar_t*) {}

void HtmlPageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    if (tt == litehtml::text_transform_uppercase)
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    else if (tt == litehtml::text_transform_lowercase)
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void HtmlPageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url,
                                   litehtml::tstring&) {
    const std::string path = AssetPath(baseFolder_, url);
    if (path.empty() || !Resources::Exists(path)) {
        Log::Warn("web view: style sheet '{}' not found", url);
        // The text stays as it came in and the page is laid out without this sheet.
        return;
    }
    text = Resources::ReadText(path);
}

void HtmlPageContainer::set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) {}

void HtmlPageContainer::del_clip() {}

void HtmlPageContainer::get_client_rect(litehtml::position& client) const {
    client = {0, 0, static_cast<int>(width_), static_cast<int>(height_)};
}

std::shared_ptr<litehtml::element> HtmlPageContainer::create_element(
    const litehtml::tchar_t*, const litehtml::string_map&, const std::shared_ptr<litehtml::document>&) {
    // Null tells litehtml to build its own standard element for the tag.
    return nullptr;
}

void HtmlPageContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    // Viewport and device get the same size, so media queries on width and device-width agree.
    media.width = media.device_width = static_cast<int>(width_);
    media.height = media.device_height = static_cast<int>(height_);
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void HtmlPageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    // litehtml matches :lang(x) against the language and against "language-culture".
    const size_t dash = language_.find('-');
    language = language_.substr(0, dash);
    // "de-AT" gives "de" and "AT". Without a dash the culture must be set apart: npos + 1 wraps to
    // 0, and substr would return the whole language again.
    culture = dash == std::string::npos ? std::string() : language_.substr(dash + 1);
}

}  // namespace engine
