/*
 * Decodes, encodes and measures UTF-8 text. The reading functions loop over DecodeNext, which
 * moves forward on every call, so they finish on malformed input too.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

// Needs i < s.size(). A failure skips just one byte, so decoding can pick up again at the next
// valid sequence; cp is then not meaningful.
bool DecodeNext(std::string_view s, size_t& i, char32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        // The smallest value that needs this length, used to reject overlong forms: C0 80 decodes
        // to 0, below 0x80.
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return false;
    }
    if (i + len > s.size()) {
        ++i;
        return false;
    }
    for (size_t k = 1; k < len; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += len;
    return true;
}

// U+20AC takes the three-byte branch and becomes E2 82 AC. The value is not validated here.
void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Copies the valid sequences and drops malformed bytes without a replacement character.
std::string Sanitize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t start = i;
        char32_t cp;
        if (DecodeNext(s, i, cp)) out.append(s.substr(start, i - start));
    }
    return out;
}

size_t CodePointCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        if (DecodeNext(s, i, cp)) ++n;
    }
    return n;
}

// Code points from 0x10000 up need a surrogate pair in UTF-16.
size_t Utf16Units(char32_t cp) {
    return cp >= 0x10000 ? 2 : 1;
}

size_t Utf16Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        if (DecodeNext(s, i, cp)) n += Utf16Units(cp);
    }
    return n;
}

// A malformed byte uses up one step. If n exceeds the text, the result is s.size().
size_t ByteOffset(std::string_view s, size_t n) {
    size_t i = 0;
    for (size_t k = 0; k < n && i < s.size(); ++k) {
        char32_t cp;
        DecodeNext(s, i, cp);
    }
    return i;
}

// Never splits a code point: an "a" followed by U+1F600 needs 1 + 2 units, so a limit of 2 keeps
// only the "a".
std::string TruncateUtf16(std::string_view s, size_t units) {
    size_t used = 0, i = 0, end = 0;
    while (i < s.size()) {
        char32_t cp;
        size_t start = i;
        if (!DecodeNext(s, i, cp)) continue;
        if (used + Utf16Units(cp) > units) return std::string(s.substr(0, start));
        used += Utf16Units(cp);
        end = i;
    }
    return std::string(s.substr(0, end));
}

}  // namespace engine::utf8
