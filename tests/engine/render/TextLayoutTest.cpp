/*
 * Checks text layout as plain arithmetic. UTF-8 bytes are decoded to code points, broken into
 * lines by a made-up width function, and encoded back so that expectations can be written as
 * ordinary strings. Because the widths are fixed here, no font is loaded and each line break can
 * be worked out by hand. Alignment is tested apart from this, from block and rect sizes alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextLayout.h"

using namespace engine;

namespace {

// Every Latin character 10 px wide, every CJK character 20 px: enough to pin line breaks.
float FixedWidth(std::u32string_view s) {
    // "中文a" measures 20 + 20 + 10 = 50.
    float w = 0;
    for (char32_t c : s) w += TextLayout::IsCjk(c) ? 20.f : 10.f;
    return w;
}

// Runs the whole path from bytes to lines and back to bytes, with a line height of 18. The height
// has no effect on the strings returned.
std::vector<std::string> Lines(const std::string& text, float maxWidth) {
    auto result = TextLayout::Layout(TextLayout::Decode(text), maxWidth, 18, FixedWidth);
    std::vector<std::string> out;
    for (auto& l : result.lines) out.push_back(TextLayout::Encode(l.text));
    return out;
}

// A maxWidth of 0 turns wrapping off, leaving newlines as the breaks.
struct BreakCase {
    const char* what;
    std::string text;
    float maxWidth;
    std::vector<std::string> lines;
};

}  // namespace

// Sizes count code points, not bytes: "ação" is 6 bytes but 4 characters, as ç and ã take two
// bytes each.
TEST(TextLayout, DecodesUtf8ToCodePoints) {
    EXPECT_EQ(TextLayout::Decode("ação").size(), 4u);
    EXPECT_EQ(TextLayout::Decode("中文テスト").size(), 5u);
    EXPECT_EQ(TextLayout::Decode("VOCÊS (君)").size(), 9u);
    EXPECT_EQ(TextLayout::Decode("\xF0\x9F\x98\x80"), std::u32string(1, 0x1F600));
    for (const std::string& s :
         {std::string("ação"), std::string("中文テスト"), std::string("a\xF0\x9F\x98\x80z")})
        EXPECT_EQ(TextLayout::Encode(TextLayout::Decode(s)), s);
}

TEST(TextLayout, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string expected;
    };
    // Each undecodable byte here gives its own U+FFFD, so the two bytes left of a cut three-byte
    // character give two. Decoding resumes at the next byte, which is why the 'z' and "ok"
    // survive.
    const std::vector<Case> cases = {
        {"lone continuation byte", "a\x80z", U"a\uFFFDz"},
        {"truncated sequence at the end", "ab\xE4\xB8", U"ab\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead byte", "\xFFok", U"\uFFFDok"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextLayout::Decode(c.bytes), c.expected) << c.what;
}

TEST(TextLayout, BreaksLinesWhereTextMayBreak) {
    // A line may fill the width exactly: "Ads No" is 6 x 10 = 60 and fits in 60. In the
    // punctuation case four characters fill 80, but the full stop may not open a line, so 足 moves
    // down with it.
    const std::vector<BreakCase> cases = {
        {"fits on one line", "Ads No Fill", 200, {"Ads No Fill"}},
        {"breaks at spaces", "Ads No Fill", 60, {"Ads No", "Fill"}},
        {"no wrap without a width", "Ads No Fill", 0, {"Ads No Fill"}},
        {"explicit newlines, empty lines kept", "one\n\ntwo", 0, {"one", "", "two"}},
        {"trailing spaces do not count", "abcde     fgh", 50, {"abcde", "fgh"}},
        {"long word splits by character", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"CJK breaks between characters", "中文テスト", 45, {"中文", "テス", "ト"}},
        {"no line starts with closing punctuation", "子弹不足。好", 80, {"子弹不", "足。好"}},
        {"mixed scripts", "(VOCÊS) 你好", 90, {"(VOCÊS)", "你好"}},
        {"accents count once", "ação ação", 40, {"ação", "ação"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.text, c.maxWidth), c.lines) << c.what;
}

// "abcd" gives the width of 40, and three lines of 18 give the height of 54. Empty text yields no
// line at all, unlike the empty line kept between two newlines.
TEST(TextLayout, BlockSizeComesFromTheWidestLine) {
    auto r = TextLayout::Layout(TextLayout::Decode("ab\nabcd\na"), 0, 18, FixedWidth);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.width, 40);
    EXPECT_EQ(r.height, 54);
    EXPECT_EQ(r.lines[2].width, 10);
    EXPECT_TRUE(TextLayout::Layout(U"", 100, 18, FixedWidth).lines.empty());
}

TEST(TextLayout, AlignmentPlacesTheBlockInItsRect) {
    struct Case {
        UiTextAlign align;
        Vector2 offset;
        float lineOffset;
    };
    // A 40x18 block in a 100x50 rect; a 20 px line inside the 40 px block.
    const std::vector<Case> cases = {
        {UiTextAlign::UpperLeft, {0, 0}, 0},       {UiTextAlign::UpperCenter, {30, 0}, 10},
        {UiTextAlign::UpperRight, {60, 0}, 20},    {UiTextAlign::MiddleLeft, {0, 16}, 0},
        {UiTextAlign::MiddleCenter, {30, 16}, 10}, {UiTextAlign::MiddleRight, {60, 16}, 20},
        {UiTextAlign::LowerLeft, {0, 32}, 0},      {UiTextAlign::LowerCenter, {30, 32}, 10},
        {UiTextAlign::LowerRight, {60, 32}, 20},
    };
    // Centring halves the free space and right or bottom takes all of it: (100 - 40) / 2 = 30
    // across, (50 - 18) / 2 = 16 down, 50 - 18 = 32 at the bottom. The free space may be negative,
    // as in (20 - 40) / 2 = -10 below.
    for (const auto& c : cases) {
        Vector2 o = TextLayout::BlockOffset(c.align, {100, 50}, {40, 18});
        EXPECT_EQ(o, c.offset) << static_cast<int>(c.align);
        EXPECT_EQ(TextLayout::LineOffset(c.align, 40, 20), c.lineOffset) << static_cast<int>(c.align);
    }
    // Text wider than its rect overflows evenly on both sides when centred.
    EXPECT_EQ(TextLayout::BlockOffset(UiTextAlign::MiddleCenter, {20, 10}, {40, 10}), Vector2(-10, 0));
}
