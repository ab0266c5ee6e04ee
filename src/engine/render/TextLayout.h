#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// Line breaking and alignment of UI text, independent of fonts and GL: the width of a piece of
// text comes from a measuring function. Lines break at '\n', at spaces, between CJK characters
// (never before closing punctuation such as "。" or ","), and inside a word only when the word
// alone is wider than the line.
class TextLayout {
public:
    struct Line {
        std::u32string text;
        float width = 0;
    };
    struct Result {
        std::vector<Line> lines;
        float width = 0;
        float height = 0;
    };
    using Measure = std::function<float(std::u32string_view)>;

    // Code points of UTF-8 text; each malformed byte becomes U+FFFD.
    static std::u32string Decode(std::string_view utf8);
    static std::string Encode(std::u32string_view text);

    // Breaks `text` into lines no wider than `maxWidth` (0 or less: break only at '\n').
    static Result Layout(std::u32string_view text, float maxWidth, float lineHeight, const Measure& measure);

    // Top-left of a block of `blockSize` inside a rect of `rectSize` (y down), in whole pixels.
    static Vector2 BlockOffset(UiTextAlign align, Vector2 rectSize, Vector2 blockSize);
    // Left of a line of `lineWidth` inside its block, in whole pixels.
    static float LineOffset(UiTextAlign align, float blockWidth, float lineWidth);

    static bool IsCjk(char32_t c);
    static bool IsClosingPunctuation(char32_t c);
};

}  // namespace engine
