/*
 * Converts text between UTF-8 and code points, breaks it into lines and computes where blocks and
 * lines sit in a rectangle. Layout splits the text at newlines, has Segments cut a paragraph into
 * unbreakable pieces, and fills lines greedily, asking the measuring callback for widths. The
 * offset functions then turn an alignment into pixel positions. No state is kept between calls.
 */
#include "engine/render/TextLayout.h"

#include <cmath>

namespace engine {

// The lead byte gives the number of continuation bytes, and each of those adds six bits: E2 82 AC
// starts as 2, becomes 0x82, then 0x20AC.
std::u32string TextLayout::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes. C0 AF decodes to 0x2F, below 0x80,
        // and is refused as overlong.
        char32_t minimum = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, minimum = 0x10000;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        size_t j = 1;
        for (; ok && j <= static_cast<size_t>(extra); ++j) {
            if (i + j >= s.size()) {
                ok = false;
                break;
            }
            const unsigned char cc = static_cast<unsigned char>(s[i + j]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are malformed too.
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Skips one byte rather than the whole expected sequence, so a valid character after a
            // broken one survives: E2 41 gives U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string TextLayout::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Surrogates and values past Unicode have no valid UTF-8 form, so they are replaced before
        // encoding.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Segments makes each of these characters a piece of its own, which allows a line break on either
// side unless closing punctuation follows.
bool TextLayout::IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, punctuation, kana, CJK ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // extension planes
}

bool TextLayout::IsClosingPunctuation(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U",.!?;:)]}%"
        U"\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1B\uFF1A\uFF09\u300D\u300F\u3009\u300B\u3011\u201D"
        U"\u2019\u30FC\u3005\u30FB";
    return kClosing.find(c) != std::u32string_view::npos;
}

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Pieces that move to the next line whole: a word, one CJK character (with any closing
// punctuation after it), or a run of spaces.
std::vector<std::u32string> Segments(std::u32string_view paragraph) {
    std::vector<std::u32string> out;
    // Space is tested first because U+3000 also lies inside the IsCjk ranges.
    auto kindOf = [](char32_t c) { return IsSpace(c) ? 0 : TextLayout::IsCjk(c) ? 2 : 1; };
    int lastKind = -1;
    for (char32_t c : paragraph) {
        const int kind = kindOf(c);
        // Closing punctuation joins the piece before it and leaves lastKind alone. So "a,b" stays
        // one piece, while an ideograph after a full stop still starts a new one. After a space it
        // begins its own piece.
        const bool attach = !out.empty() && lastKind != 0 && TextLayout::IsClosingPunctuation(c);
        if (attach || (kind == lastKind && kind != 2)) {
            out.back().push_back(c);
        } else {
            out.emplace_back(1, c);
            lastKind = kind;
        }
    }
    return out;
}

std::u32string TrimTrailingSpace(std::u32string s) {
    while (!s.empty() && IsSpace(s.back())) s.pop_back();
    return s;
}

}  // namespace

// Greedy filling: at one unit per character and maxWidth 5, "ab cde fg" gives "ab", "cde" and
// "fg", since both "ab cde" and "cde fg" measure 6.
TextLayout::Result TextLayout::Layout(std::u32string_view text, float maxWidth, float lineHeight,
                                      const Measure& measure) {
    Result result;
    if (text.empty()) return result;
    // Trailing spaces go before measuring, so they do not shift centred or right-aligned lines.
    auto push = [&](std::u32string line) {
        line = TrimTrailingSpace(std::move(line));
        float w = line.empty() ? 0.f : measure(line);
        result.lines.push_back({std::move(line), w});
    };
    size_t start = 0;
    // The <= lets a final newline produce one more empty line: "a\n" has two lines.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        std::u32string_view paragraph =
            text.substr(start, end == std::u32string_view::npos ? end : end - start);
        if (maxWidth <= 0) {
            push(std::u32string(paragraph));
        } else {
            std::u32string line;
            for (const std::u32string& seg : Segments(paragraph)) {
                // Spaces never cause a break: they join unmeasured, then count with the next word
                // or are trimmed at the line end. At the start of a line they are dropped, so
                // wrapped text loses its indent.
                if (IsSpace(seg[0])) {
                    if (!line.empty()) line += seg;
                    continue;
                }
                if (measure(TrimTrailingSpace(line + seg)) <= maxWidth) {
                    line += seg;
                    continue;
                }
                if (!TrimTrailingSpace(line).empty()) {
                    push(std::move(line));
                    // line was moved from, so it is put back into a known empty state.
                    line.clear();
                }
                if (measure(seg) <= maxWidth) {
                    line = seg;
                    continue;
                }
                // A word wider than the line breaks between characters.
                for (char32_t c : seg) {
                    // An empty line accepts one character even if that is too wide, so a tiny
                    // maxWidth still makes progress. With room for 3, "abcdefg" gives "abc" and
                    // "def", and "g" stays open for the next word.
                    std::u32string next = line + c;
                    if (!line.empty() && measure(next) > maxWidth) {
                        push(std::move(line));
                        line = std::u32string(1, c);
                    } else {
                        line = std::move(next);
                    }
                }
            }
            push(std::move(line));
        }
        if (end == std::u32string_view::npos) break;
        start = end + 1;
    }
    // The block is as wide as its widest line, not maxWidth.
    for (const Line& l : result.lines) result.width = std::max(result.width, l.width);
    result.height = lineHeight * static_cast<float>(result.lines.size());
    return result;
}

// Relies on UiTextAlign counting row by row in threes: the remainder picks the column and the
// quotient the row. Index 5 is right and middle, so a 30x11 block in a 100x40 rect lands at (70,
// 14), with 14.5 floored. A block larger than the rect can get a negative offset.
Vector2 TextLayout::BlockOffset(UiTextAlign align, Vector2 rectSize, Vector2 blockSize) {
    const int index = static_cast<int>(align);
    const float fx = static_cast<float>(index % 3) * 0.5f;
    const float fy = static_cast<float>(index / 3) * 0.5f;
    return {std::floor((rectSize.x - blockSize.x) * fx), std::floor((rectSize.y - blockSize.y) * fy)};
}

float TextLayout::LineOffset(UiTextAlign align, float blockWidth, float lineWidth) {
    // Only the column matters here; the row was already applied to the whole block.
    const float fx = static_cast<float>(static_cast<int>(align) % 3) * 0.5f;
    return std::floor((blockWidth - lineWidth) * fx);
}

}  // namespace engine
