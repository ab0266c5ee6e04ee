/*
 * Checks the map screen's content instead of its behaviour: label texts against the translation
 * tables, text sizes against their boxes, and widget rectangles against the screen and one
 * another. Two routes are used. One walks the raw template JSON with EachObject, without a window;
 * the other opens the real window, forces a canvas update and reads the laid out rectangles.
 * Misfit measures a text with the font library that LanguageFonts hands out for its language and
 * returns the reason in words, so a failure explains itself. The tests that measure text skip
 * where the fonts are not available.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MapScreenFixture.h"
#include "controls_hud/LocalizedLabel.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "frontend/screens/MapChooseBtn.h"
#include "frontend/screens/MapNormalLevelItem.h"

using namespace mapscreentest;

namespace {

constexpr const char* kTemplates[] = {"UIInterface/MapChoosePlane.json", "UIInterface/Loading.json"};

// Visits an object before its children and hands over the path of names from the file down, such
// as file/root/child. Missing components or children count as empty lists. The callable is passed
// on as an lvalue, so one and the same object sees the whole tree and its captured counters add
// up. The components array is a temporary, which means pointers into it are good only during that
// call.
template <typename Visit>
void EachObject(const nlohmann::json& object, const std::string& path, Visit&& visit) {
    const std::string here = path + "/" + object.value("name", std::string("?"));
    visit(here, object.value("components", nlohmann::json::array()));
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
        EachObject(child, here, visit);
}

// The fonts a language's text is drawn with (the CJK face of its region).
class LanguageFonts {
public:
    // Builds a library the first time its region is asked for and keeps it after that. Languages
    // other than Japanese and traditional Chinese share the SC library, English included. The
    // returned reference belongs to this object and must not outlive it.
    engine::FontLibrary& For(std::string_view language) {
        const std::string region = language == "Japanese"             ? "JP"
                                   : language == "ChineseTraditional" ? "TC"
                                                                      : "SC";
        auto& slot = fonts_[region];
        if (!slot) slot = std::make_unique<engine::FontLibrary>(region);
        return *slot;
    }

private:
    std::map<std::string, std::unique_ptr<engine::FontLibrary>> fonts_;
};

// Why `text` does not fit a rect of `width` x `height` canvas units at `fontSize` drawn `scale`
// pixels a unit; empty when it fits: every line within the width, no word wider than it, all
// lines within the height.
std::string Misfit(engine::FontLibrary& fonts, const std::string& text, int fontSize, bool bold, float width,
                   float height, float scale) {
    // Rounds to the nearest whole pixel: size 25 at scale 1.5 is 37.5 and becomes 38. The box is
    // scaled by the same factor, so text and box are compared in pixels.
    const int px = static_cast<int>(fontSize * scale + 0.5f);
    const float w = width * scale, h = height * scale;
    auto measure = [&](std::u32string_view s) { return fonts.Measure(s, px, bold); };
    const std::u32string decoded = engine::TextLayout::Decode(text);
    std::u32string word;
    // The space added at the end closes the last word, so that it is measured too. Words are
    // checked apart from the layout because wrapping cannot make a single word narrower.
    for (char32_t c : decoded + U" ") {
        if (c == U' ' || c == U'\n') {
            if (!word.empty() && measure(word) > w + 0.5f)
                return "the word '" + engine::TextLayout::Encode(word) + "' is wider than its box";
            word.clear();
        } else if (!engine::TextLayout::IsCjk(c)) {
            word += c;
        } else {
            word.clear();
        }
    }
    const auto layout =
        engine::TextLayout::Layout(decoded, w, static_cast<float>(fonts.LineHeight(px, bold)), measure);
    // Half a pixel is allowed here and for the word width, to absorb rounding.
    if (layout.height > h + 0.5f)
        return std::to_string(layout.lines.size()) + " lines, " + std::to_string(layout.height) +
               " px high in " + std::to_string(h) + " px";
    return "";
}

}  // namespace

// A fixed label names a text of the tables in all five languages, and its English is what the
// template shows before the language is applied.
TEST(MapScreenContent, EveryFixedLabelHasFiveTranslationsMatchingItsText) {
    const engine::Localization& texts = engine::Localization::Instance();
    for (const char* file : kTemplates) {
        int labels = 0;
        EachObject(engine::Resources::LoadJson(file), file,
                   [&](const std::string& where, const nlohmann::json& comps) {
                       const nlohmann::json* text = nullptr;
                       const nlohmann::json* label = nullptr;
                       for (const nlohmann::json& c : comps) {
                           if (c.value("type", "") == "Text") text = &c;
                           if (c.value("type", "") == "LocalizedLabel") label = &c;
                       }
                       if (!label) return;
                       ++labels;
                       SCOPED_TRACE(where);
                       // An ASSERT in here leaves only the lambda, so the walk goes on with the
                       // next object and further bad labels are still reported.
                       ASSERT_NE(text, nullptr);
                       const std::string key = label->value("key", "");
                       ASSERT_TRUE(texts.Has(key)) << key;
                       EXPECT_EQ(texts.Text(key, "English"), text->value("text", ""));
                   });
        // A template without any label would pass the checks above unnoticed; the count makes that
        // a failure.
        EXPECT_GT(labels, 0) << file;
    }
}

// Every text of both windows fits its box in every language, at the canvas scales of a 720p and
// a 1080p screen: fixed labels and the longest values the code writes (the unlock hints have a
// test of their own).
TEST(MapScreenContent, EveryTextFitsItsBoxInEveryLanguage) {
    MapScreen screen;
    screen.OpenMapScreen();
    screen.controller->Push(UIType::Loading);
    screen.Seconds(1);
    engine::Canvas::ForceUpdateCanvases();
    LanguageFonts fonts;
    if (!fonts.For("English").Available()) GTEST_SKIP() << fonts.For("English").Error();
    const engine::Localization& texts = engine::Localization::Instance();
    // The longest numbers the code writes into a box.
    const std::map<std::string, std::vector<std::string>> written = {
        {"Text_GoldReward", {"x1450"}}, {"Text_TicketReward", {"x5"}}, {"Text_Complete", {"100%"}}};
    int checked = 0;
    for (UIBaseWindow* window : {screen.Window(UIType::MapChoosePlane), screen.Window(UIType::Loading)}) {
        ASSERT_NE(window, nullptr);
        for (engine::Text* label : window->gameObject().GetComponentsInChildren<engine::Text>(true)) {
            const engine::GameObject& object = label->gameObject();
            const engine::UiRect box = label->rectTransform()->rect();
            for (std::string_view language : engine::Localization::kLanguages) {
                std::vector<std::string> candidates;
                // A later rule replaces what an earlier one found: a value the code writes stands
                // in for the translation, and a level label gets 7-20, the last level of the map
                // numbered 7. A text that meets none of the rules has no candidates and is not
                // measured.
                if (const auto* fixed = object.GetComponent<LocalizedLabel>())
                    candidates.push_back(texts.Text(fixed->key, language));
                if (auto it = written.find(object.name); it != written.end()) candidates = it->second;
                // The name alone does not single out a level label, so the parent must carry a
                // MapNormalLevelItem; a root has no parent, which is tested before the parent is
                // used.
                if (object.name == MapNormalLevelItem::kTextName && object.transform().GetParent() &&
                    object.transform().GetParent()->gameObject().GetComponent<MapNormalLevelItem>())
                    candidates = {"7-20"};
                for (const std::string& candidate : candidates)
                    for (float scale : {1.f, 1.5f}) {
                        const std::string why = Misfit(fonts.For(language), candidate, label->fontSize,
                                                       label->bold, box.width, box.height, scale);
                        EXPECT_TRUE(why.empty()) << object.name << " in " << language << " at scale " << scale
                                                 << ": '" << candidate << "': " << why;
                        ++checked;
                    }
            }
        }
    }
    // Guards against a run in which hardly any text was found and the loops had nothing to fail
    // on.
    EXPECT_GT(checked, 100);
}

// The unlock hint of every closed map, in every language, fits the card it is written on.
TEST(MapScreenContent, EveryUnlockHintFitsItsCard) {
    MapScreen screen;
    screen.archive.SetChooseType(1);
    screen.OpenMapScreen();
    engine::Canvas::ForceUpdateCanvases();
    LanguageFonts fonts;
    if (!fonts.For("English").Available()) GTEST_SKIP();
    for (std::string_view language : engine::Localization::kLanguages) {
        engine::Localization::Instance().SetLanguage(language);
        for (const char* map : {"level3", "level4", "level7", "level8"}) {
            SCOPED_TRACE(std::string(map) + " in " + std::string(language));
            // The sixth character is the map's digit: 3 and 4 are on the team tab, 7 and 8 on the
            // solo tab.
            screen.Press(map[5] <= '4' ? "Button_Team" : "Button_Solo");
            engine::Text* hint = screen.Get(std::string(map) + "/Text_Unlock").GetComponent<engine::Text>();
            ASSERT_TRUE(screen.MapLocked(map));
            // An empty hint would fit a box of any size, so it has to be ruled out before
            // measuring.
            ASSERT_FALSE(hint->text.empty());
            const engine::UiRect box = hint->rectTransform()->rect();
            for (float scale : {1.f, 1.5f})
                EXPECT_EQ(Misfit(fonts.For(language), hint->text, hint->fontSize, hint->bold, box.width,
                                 box.height, scale),
                          "")
                    << hint->text;
        }
    }
}

// On every screen shape the menu is laid out for, the controls and panels lie on the screen and
// none covers another.
TEST(MapScreenContent, NothingOverlapsOrLeavesTheScreen) {
    struct Screen {
        float width, height;
    };
    for (const Screen& s : {Screen{1280, 720}, Screen{1920, 1080}, Screen{2340, 1080}, Screen{1024, 768}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(s.width)) + "x" +
                     std::to_string(static_cast<int>(s.height)));
        MapScreen screen({s.width, s.height});
        screen.OpenMapScreen();
        struct Group {
            const char* tab;
            std::vector<std::string> widgets;
        };
        // These five stay in view on every tab and are therefore tested together with the widgets
        // of each group.
        const std::vector<std::string> frame = {"Button_Normal", "Button_Team", "Button_Solo", "Button_Close",
                                                "Button_Play"};
        std::vector<std::string> levels;
        for (int k = 0; k < 20; ++k) levels.push_back("Level_" + std::to_string(k));
        std::vector<Group> groups = {
            {"Button_Normal", {"TitleView", "Levels/Heading", "LevelList", "RewardPreview"}},
            {"Button_Team",
             {"level1", "level2", "level3", "level4", "TeamPanel/Content/Rules", "WinsChallenge"}},
            {"Button_Solo", {"level5", "level6", "level7", "level8", "SoloPanel/Content/Rules"}},
        };
        for (Group& g : groups) {
            SCOPED_TRACE(g.tab);
            screen.Press(g.tab);
            screen.Seconds(0.5);
            engine::Canvas::ForceUpdateCanvases();
            std::vector<std::string> all = frame;
            all.insert(all.end(), g.widgets.begin(), g.widgets.end());
            std::vector<engine::UiRect> rects;
            for (const std::string& name : all) {
                const engine::UiRect r =
                    screen.Get(name).GetComponent<engine::RectTransform>()->GetScreenRect();
                EXPECT_GE(r.x, -0.5f) << name;
                EXPECT_GE(r.y, -0.5f) << name;
                EXPECT_LE(r.x + r.width, s.width + 0.5f) << name;
                EXPECT_LE(r.y + r.height, s.height + 0.5f) << name;
                rects.push_back(r);
            }
            // Compares each pair once; the eleven widgets of the team tab make 55 pairs. Two
            // rectangles overlap when they share more than half a pixel on both axes: if one ends
            // at 100 and the next begins at 99.7, they count as touching, since 99.7 is not below
            // 99.5.
            for (size_t i = 0; i < rects.size(); ++i)
                for (size_t j = i + 1; j < rects.size(); ++j) {
                    const engine::UiRect& a = rects[i];
                    const engine::UiRect& b = rects[j];
                    const bool overlap = a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f &&
                                         a.y < b.y + b.height - 0.5f && b.y < a.y + a.height - 0.5f;
                    EXPECT_FALSE(overlap) << all[i] << " and " << all[j];
                }
            // The tiles lie inside LevelList and would count as overlapping it, so they are kept
            // out of the pairs and compared with the list's edges instead.
            if (std::string(g.tab) == "Button_Normal") {
                std::vector<engine::UiRect> tiles;
                for (const std::string& name : levels)
                    tiles.push_back(screen.Get(name).GetComponent<engine::RectTransform>()->GetScreenRect());
                const engine::UiRect list =
                    screen.Get("LevelList").GetComponent<engine::RectTransform>()->GetScreenRect();
                for (size_t i = 0; i < tiles.size(); ++i) {
                    EXPECT_GE(tiles[i].x, list.x - 0.5f) << levels[i];
                    EXPECT_LE(tiles[i].y + tiles[i].height, list.y + list.height + 0.5f) << levels[i];
                }
            }
        }
    }
}
