#pragma once

#include <litehtml/litehtml.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class FontLibrary;
class GameObject;
class Scene;

// litehtml's document container over the engine's UI: fonts are measured with the engine's font
// chain, and painting a page builds UI objects under a parent (an Image per background, border
// edge and list marker, a Text per run of text, an Image per picture), in page pixels from the
// top-left (a page pixel is a canvas unit). Pictures are sprites named by their asset path
// without the extension ("HighlyPromotionIcon/TankRally"); their size comes from the page
// (width and height attributes). Only the engine's web view uses it.
class HtmlPageContainer : public litehtml::document_container {
public:
    // `baseFolder`: asset folder of the page (for relative pictures and style sheets); empty for a
    // page outside the assets. `language`: the reader's language tag ("pt-BR").
    HtmlPageContainer(FontLibrary& fonts, std::string baseFolder, float width, float height,
                      std::string language = "en");
    virtual ~HtmlPageContainer() = default;

    // Everything painted from now on goes under `parent` in `scene`.
    void BeginPaint(Scene& scene, GameObject& parent);
    void EndPaint();

    const std::string& caption() const { return caption_; }
    // The texts painted, in paint order, with a space between words and lines (what a reader of
    // the page sees).
    const std::string& paintedText() const { return paintedText_; }
    // Resolves a page-relative picture to its sprite name.
    std::string SpriteFor(const std::string& src) const;

    std::function<void(const std::string& url)> onAnchorClick;

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                    bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(
        const litehtml::tchar_t* tag_name, const litehtml::string_map& attributes,
        const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct Font {
        int size = 16;
        bool bold = false;
        bool underline = false;
    };
    GameObject* Rect(const std::string& name, float x, float y, float w, float h);
    void Fill(const char* name, const litehtml::position& pos, litehtml::web_color color);

    FontLibrary& fonts_;
    std::string baseFolder_;
    float width_, height_;
    std::string language_;
    std::vector<std::unique_ptr<Font>> fontsMade_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::string caption_;
    std::string paintedText_;
    int lastTextY_ = -1;
    int lastTextRight_ = 0;
};

}  // namespace engine
