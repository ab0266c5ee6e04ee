/*
 * Renders and measures Latin, Portuguese, Chinese and Japanese text, and checks which font face
 * supplies a character. A library keeps ordered chains of faces, regular and bold, and the first
 * face in the chain that has a character wins. Rendering gives an alpha bitmap, judged mostly by
 * its size and amount of ink. The tests assert Available() before using a library, so that missing
 * fonts fail with the library's own error text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"

using namespace engine;

namespace {

// Counts pixels with alpha above 64 out of 255, which leaves out the faint edges of smoothed
// glyphs.
int InkPixels(const TextBitmap& b) {
    int n = 0;
    for (uint8_t a : b.alpha) n += a > 64;
    return n;
}

// One library for the suite: opening the CJK collection is the slow part.
class Fonts : public ::testing::Test {
protected:
    // Faces and sizes loaded by one test remain for the next, so a test on the shared library
    // cannot count on a fresh one.
    static void SetUpTestSuite() { fonts_ = std::make_unique<FontLibrary>("SC"); }
    static void TearDownTestSuite() { fonts_.reset(); }
    static inline std::unique_ptr<FontLibrary> fonts_;
};

}  // namespace

TEST_F(Fonts, ChainStartsWithLatinThenCjk) {
    ASSERT_TRUE(fonts_->Available()) << fonts_->Error();
    auto chain = fonts_->Chain(false);
    // Must stop the test here, since the next lines index the first two entries.
    ASSERT_GE(chain.size(), 2u);
    EXPECT_EQ(chain[0].family, "Noto Sans");
    EXPECT_EQ(chain[1].family, "Noto Sans CJK SC");
    EXPECT_FALSE(fonts_->Chain(true).empty());
}

TEST_F(Fonts, EachCodePointComesFromTheFirstFaceThatHasIt) {
    ASSERT_TRUE(fonts_->Available()) << fonts_->Error();
    struct Case {
        char32_t c;
        const char* family;
    };
    const std::vector<Case> cases = {
        {U'A', "Noto Sans"},         {U'ç', "Noto Sans"},         {U'ã', "Noto Sans"},
        {U'Ê', "Noto Sans"},         {U'中', "Noto Sans CJK SC"}, {U'文', "Noto Sans CJK SC"},
        {U'テ', "Noto Sans CJK SC"}, {U'ス', "Noto Sans CJK SC"}, {U'廣', "Noto Sans CJK SC"},
    };
    for (const auto& c : cases) EXPECT_EQ(fonts_->FamilyFor(c.c), c.family) << static_cast<uint32_t>(c.c);
    EXPECT_EQ(fonts_->FaceFor(U'中', false), 1);
    // rfind from position 0 is a prefix test: the name has to begin with this text but may go on
    // after it.
    EXPECT_EQ(fonts_->FamilyFor(U'中', true).rfind("Noto Sans CJK", 0), 0u);
}

TEST_F(Fonts, CjkAndPortugueseTextRenderGlyphs) {
    ASSERT_TRUE(fonts_->Available()) << fonts_->Error();
    for (const std::string text : {"中文テスト", "ação", "子弹不足", "弾丸が足りない", "Sem Preenchimento"}) {
        // A width of 0 means no wrapping.
        TextBitmap b = fonts_->Render(text, 24, false, 0, UiTextAlign::UpperLeft);
        ASSERT_GT(b.width, 0) << text;
        ASSERT_EQ(b.alpha.size(), static_cast<size_t>(b.width) * b.height);
        // Each code point leaves ink: at least a few dozen solid pixels apiece at 24 px.
        EXPECT_GT(InkPixels(b), 25 * static_cast<int>(TextLayout::Decode(text).size())) << text;
    }
    TextBitmap cjk = fonts_->Render("中文テスト", 24, false, 0, UiTextAlign::UpperLeft);
    // Five full-width glyphs are about five ems wide, not five missing-glyph boxes of a Latin face.
    EXPECT_NEAR(cjk.width, 5 * 24, 12);
}

TEST_F(Fonts, AccentsDrawAboveTheLetters) {
    ASSERT_TRUE(fonts_->Available()) << fonts_->Error();
    TextBitmap plain = fonts_->Render("aco", 32, false, 0, UiTextAlign::UpperLeft);
    TextBitmap accented = fonts_->Render("ação", 32, false, 0, UiTextAlign::UpperLeft);
    EXPECT_GT(InkPixels(accented), InkPixels(plain) + 20);
}

TEST_F(Fonts, WrappingMakesTallerNarrowerText) {
    ASSERT_TRUE(fonts_->Available()) << fonts_->Error();
    const std::string text = "Sem Preenchimento Sem Preenchimento";
    TextBitmap one = fonts_->Render(text, 20, false, 0, UiTextAlign::UpperLeft);
    // Wraps at 200 pixels; the check below allows 2 more.
    TextBitmap wrapped = fonts_->Render(text, 20, false, 200, UiTextAlign::UpperLeft);
    EXPECT_LE(wrapped.width, 202);
    EXPECT_GE(wrapped.height, 2 * fonts_->LineHeight(20, false));
    EXPECT_EQ(one.height, fonts_->LineHeight(20, false));
    // Widths must add up: two words and a space measure the same as the phrase, give or take 2
    // pixels of rounding.
    EXPECT_NEAR(fonts_->Measure(U"ação", 20, false) * 2 + fonts_->Measure(U" ", 20, false),
                fonts_->Measure(U"ação ação", 20, false), 2);
}

TEST_F(Fonts, BoldInksMoreThanRegular) {
    ASSERT_TRUE(fonts_->Available()) << fonts_->Error();
    EXPECT_GT(InkPixels(fonts_->Render("Ads No Fill", 24, true, 0, UiTextAlign::UpperLeft)),
              InkPixels(fonts_->Render("Ads No Fill", 24, false, 0, UiTextAlign::UpperLeft)));
}

TEST(FontFallback, FontconfigSuppliesFacesForSymbolsTheChainLacks) {
    // Has its own library because the lookup below adds a face, which would otherwise stay in the
    // chain the other tests share.
    FontLibrary fonts("JP");
    ASSERT_TRUE(fonts.Available()) << fonts.Error();
    EXPECT_EQ(fonts.Chain(false)[1].family, "Noto Sans CJK JP");
    // Read before FamilyFor, which lengthens the chain when it has to look for another face.
    const size_t before = fonts.Chain(false).size();
    // A long arrow is in neither Noto Sans nor Noto Sans CJK.
    const std::string family = fonts.FamilyFor(U'\u27F6');
    EXPECT_FALSE(family.empty());
    // A result other than 0 means that the name does not begin with "Noto Sans", so the face came
    // from outside the first two families.
    EXPECT_NE(family.rfind("Noto Sans", 0), 0u) << family;
    EXPECT_GT(fonts.Chain(false).size(), before);
    EXPECT_EQ(fonts.FamilyFor(U'A'), "Noto Sans") << "the new face goes after the others";
}

TEST_F(Fonts, ManySizesKeepFewFontsOpenAndDrawTheSame) {
    ASSERT_TRUE(fonts_->Available()) << fonts_->Error();
    // Mixed scripts so every call needs two faces; the first size is drawn again after being closed.
    const std::string text = "Kill 中文 ação";
    const TextBitmap first = fonts_->Render(text, 13, false, 0, UiTextAlign::UpperLeft);
    // 66 sizes with two faces each make 132 fonts, so the limit of 24 holds only if earlier ones
    // are closed. Even sizes are bold, which brings in the other chain as well.
    for (int size = 14; size < 80; ++size) {
        fonts_->Render(text, size, size % 2 == 0, 0, UiTextAlign::UpperLeft);
        EXPECT_LE(fonts_->openFonts(), 24u) << size;
    }
    const TextBitmap again = fonts_->Render(text, 13, false, 0, UiTextAlign::UpperLeft);
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(again.height, first.height);
    // A font that was closed and opened again must give the same bitmap byte for byte. Two blank
    // bitmaps would also be equal, which the ink check below rules out.
    EXPECT_EQ(again.alpha, first.alpha);
    EXPECT_GT(InkPixels(again), 20);
}
