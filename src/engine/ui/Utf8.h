#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Decodes the code point starting at byte `i` and moves `i` past it. On a malformed sequence
// (bad lead byte, truncated, overlong, surrogate or above U+10FFFF) it returns false and moves
// `i` by one byte, so callers can skip garbage and resynchronise.
bool DecodeNext(std::string_view s, size_t& i, char32_t& cp);
void Append(std::string& out, char32_t cp);
// The string without malformed bytes.
std::string Sanitize(std::string_view s);
size_t CodePointCount(std::string_view s);
// Length in UTF-16 code units: characters outside the basic plane (most emoji) count 2, which is
// how text-field limits on phones count.
size_t Utf16Length(std::string_view s);
size_t Utf16Units(char32_t cp);
// Byte offset of the `n`-th code point (the size when `n` is past the end).
size_t ByteOffset(std::string_view s, size_t n);
// The longest prefix of whole code points whose UTF-16 length is at most `units`.
std::string TruncateUtf16(std::string_view s, size_t units);

}  // namespace engine::utf8
