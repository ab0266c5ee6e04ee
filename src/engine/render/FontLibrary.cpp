/*
 * Picks fonts for text, measures it and renders it into an alpha bitmap through SDL_ttf.
 * Construction fills two ordered chains of face ids, regular and bold, from known Noto paths and
 * fontconfig; FaceFor walks a chain for the first face that has a code point. Render lays text out
 * by calling back into Measure, then DrawLine draws the lines; both split text with Runs, so
 * widths and drawing agree. Opened fonts sit in fonts_, keyed by face and pixel size, and a Call
 * object marks the running outermost call so its fonts are not closed under it.
 */
#include "engine/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"

namespace engine {

namespace {

constexpr const char* kNotoRegular = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
constexpr const char* kNotoBold = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
constexpr const char* kNotoCjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kNotoCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

TTF_Font* AsFont(void* p) {
    return static_cast<TTF_Font*>(p);
}

std::string FamilyOf(TTF_Font* font) {
    // SDL_ttf may return null here, which std::string cannot be built from.
    const char* name = TTF_FontFaceFamilyName(font);
    return name ? name : "";
}

// "file|index" lines from fontconfig for a pattern; empty when fc-match is missing.
std::vector<std::pair<std::string, long>> FcMatch(const std::string& pattern) {
    std::vector<std::pair<std::string, long>> out;
    // The pattern lands inside single quotes of a shell command, so it must not contain one
    // itself. Callers pass fixed patterns or one with a hex code point.
    std::string cmd = "fc-match -f '%{file}|%{index}\\n' '" + pattern + "' 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    char buf[1024];
    while (std::fgets(buf, sizeof buf, pipe)) {
        std::string line(buf);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        // Searched from the right, so a path that itself holds a bar stays whole: "/a/b.ttc|2"
        // gives "/a/b.ttc" and 2.
        auto bar = line.rfind('|');
        if (bar == std::string::npos) continue;
        long index = std::strtol(line.c_str() + bar + 1, nullptr, 10);
        out.emplace_back(line.substr(0, bar), index);
    }
    pclose(pipe);
    return out;
}

}  // namespace

FontLibrary::FontLibrary(std::string cjkRegion) {
    if (TTF_Init() != 0) {
        error_ = std::string("fonts: SDL2_ttf failed to start: ") + TTF_GetError();
        Log::Error("{}", error_);
        return;
    }
    // Remembered so the destructor calls TTF_Quit only after a successful TTF_Init.
    ttfStarted_ = true;
    Discover(cjkRegion);
    if (!Available()) {
        error_ =
            std::string("fonts: no usable font found; looked for ") + kNotoRegular + ", " + kNotoCjkRegular +
            " and fontconfig's sans-serif (install fonts-noto-core and fonts-noto-cjk). Text will not show.";
        Log::Error("{}", error_);
    }
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit. Entries whose open failed hold null and are skipped.
    for (auto& [key, open] : fonts_)
        if (open.font) TTF_CloseFont(AsFont(open.font));
    if (ttfStarted_) TTF_Quit();
}

// Returns the id of the face, its index in faces_, or -1 if it cannot be opened. A face with the
// same path, index and bold flag is reused, so an id stays unique. Ids remain valid because faces_
// only grows.
int FontLibrary::AddFace(Face face) {
    for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i].path == face.path && faces_[i].index == face.index && faces_[i].bold == face.bold)
            return static_cast<int>(i);
    TTF_Font* probe = TTF_OpenFontIndex(face.path.c_str(), 16, face.index);
    if (!probe) {
        Log::Warn("fonts: cannot open {} (face {}): {}", face.path, face.index, TTF_GetError());
        return -1;
    }
    face.family = FamilyOf(probe);
    faces_.push_back(face);
    const int id = static_cast<int>(faces_.size() - 1);
    // The probe is kept as the face's 16 pixel font, the size FaceFor uses for glyph tests, so it
    // need not be opened again.
    fonts_[{id, 16}] = {probe, call_};
    ++openFonts_;
    return id;
}

// The order of the add calls is the order of preference, since FaceFor takes the first face in the
// chain with the glyph. Noto Sans comes first, then CJK, then whatever fontconfig offers.
void FontLibrary::Discover(const std::string& cjkRegion) {
    namespace fs = std::filesystem;
    auto exists = [](const char* p) {
        std::error_code ec;
        return fs::is_regular_file(p, ec);
    };
    auto add = [&](std::vector<int>& chain, Face f) {
        int id = AddFace(std::move(f));
        if (id >= 0 && std::find(chain.begin(), chain.end(), id) == chain.end()) chain.push_back(id);
    };
    // The face of a collection whose family ends with the region ("Noto Sans CJK SC").
    auto cjkIndex = [&](const char* path) {
        for (long i = 0; i < 10; ++i) {
            TTF_Font* f = TTF_OpenFontIndex(path, 16, i);
            if (!f) break;
            std::string family = FamilyOf(f);
            TTF_CloseFont(f);
            // The family must end with the region and have text before it. Monospaced families can
            // share that ending, so they are passed over. Without a match the collection's face 0
            // is used.
            if (family.size() >= cjkRegion.size() + 1 && family.find("Mono") == std::string::npos &&
                family.compare(family.size() - cjkRegion.size(), cjkRegion.size(), cjkRegion) == 0)
                return i;
        }
        return 0L;
    };

    if (exists(kNotoRegular)) add(regular_, {kNotoRegular, 0, "", false, false});
    if (exists(kNotoCjkRegular))
        add(regular_, {kNotoCjkRegular, cjkIndex(kNotoCjkRegular), "", false, false});
    if (exists(kNotoBold))
        add(bold_, {kNotoBold, 0, "", true, false});
    else if (exists(kNotoRegular))
        add(bold_, {kNotoRegular, 0, "", true, true});
    if (exists(kNotoCjkBold))
        add(bold_, {kNotoCjkBold, cjkIndex(kNotoCjkBold), "", true, false});
    else if (exists(kNotoCjkRegular))
        add(bold_, {kNotoCjkRegular, cjkIndex(kNotoCjkRegular), "", true, true});

    // Fontconfig fills gaps (other distributions' paths, scripts Noto Sans lacks).
    for (const char* pattern : {"sans-serif", "sans-serif:lang=zh-cn", "sans-serif:lang=ja"}) {
        for (auto& [path, index] : FcMatch(pattern)) {
            if (!exists(path.c_str())) continue;
            add(regular_, {path, index, "", false, false});
            add(bold_, {path, index, "", true, true});
        }
    }
}

std::vector<FontLibrary::Face> FontLibrary::Chain(bool bold) const {
    std::vector<Face> out;
    for (int id : bold ? bold_ : regular_) out.push_back(faces_[id]);
    return out;
}

FontLibrary::Call::Call(FontLibrary& library) : library_(library) {
    // Only the outermost call advances the stamp. Nested ones, such as Render calling Measure and
    // that calling FaceFor, share it, so fonts fetched by the outer call count as in use until it
    // ends.
    if (library_.callDepth_++ == 0) ++library_.call_;
}

FontLibrary::Call::~Call() {
    --library_.callDepth_;
}

// Closes the open font with the oldest stamp, but none stamped with the running call, because
// callers up the stack may still hold its raw pointer. Scanning the map is enough as the number of
// open fonts is bounded by a limit.
void FontLibrary::CloseLeastRecentlyUsed() {
    auto oldest = fonts_.end();
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
        if (it->second.font && it->second.lastUse < call_ &&
            (oldest == fonts_.end() || it->second.lastUse < oldest->second.lastUse))
            oldest = it;
    // Every open font serves the running call: it may go over the limit for a moment.
    if (oldest == fonts_.end()) return;
    TTF_CloseFont(AsFont(oldest->second.font));
    fonts_.erase(oldest);
    --openFonts_;
}

// Returns the cached font for a face and size, opening it on first use. The pointer stays usable
// for the running Call; a later one may close the font, so it should not be stored.
void* FontLibrary::FontAt(int face, int pixelSize) {
    // Clamped before the key is built, so 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(face, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        it->second.lastUse = call_;
        return it->second.font;
    }
    if (openFonts_ >= kMaxOpenFonts) CloseLeastRecentlyUsed();
    const Face& f = faces_[face];
    TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), pixelSize, f.index);
    if (!font) {
        Log::Warn("fonts: cannot open {} at {} px: {}", f.path, pixelSize, TTF_GetError());
    } else {
        if (f.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        ++openFonts_;
    }
    // A failed open is stored as null too, so it is neither retried nor logged again. It does not
    // count towards openFonts_.
    fonts_[key] = {font, call_};
    return font;
}

// Returns a position in the chosen chain, not a face id, or -1 when no face has the glyph. Results
// are cached per weight, misses included, so repeated text costs one map lookup per character.
int FontLibrary::FaceFor(char32_t c, bool bold) {
    Call call(*this);
    const std::vector<int>& chain = bold ? bold_ : regular_;
    auto& cache = glyphFace_[bold ? 1 : 0];
    if (auto it = cache.find(c); it != cache.end()) return it->second;
    auto search = [&]() {
        for (size_t i = 0; i < chain.size(); ++i) {
            TTF_Font* font = AsFont(FontAt(chain[i], 16));
            if (font && TTF_GlyphIsProvided32(font, c)) return static_cast<int>(i);
        }
        return -1;
    };
    int found = search();
    // Symbols no listed face has: ask fontconfig once for a face covering this code point.
    if (found < 0 && !chain.empty() && c > U' ' && fontconfigLookups_ < kMaxFontconfigLookups) {
        ++fontconfigLookups_;
        char pattern[48];
        std::snprintf(pattern, sizeof pattern, "sans-serif:charset=%x", static_cast<unsigned>(c));
        for (auto& [path, index] : FcMatch(pattern)) {
            std::error_code ec;
            // Both weights are registered together, the bold one synthetic, so regular and bold
            // text gain the code point at once.
            if (!std::filesystem::is_regular_file(path, ec)) continue;
            int regular = AddFace({path, index, "", false, false});
            int bold = AddFace({path, index, "", true, true});
            if (regular < 0 || bold < 0) continue;
            TTF_Font* font = AsFont(FontAt(regular, 16));
            if (!font || !TTF_GlyphIsProvided32(font, c)) continue;
            // New faces go at the end, because the positions already cached must keep pointing at
            // the same faces.
            if (std::find(regular_.begin(), regular_.end(), regular) == regular_.end())
                regular_.push_back(regular);
            if (std::find(bold_.begin(), bold_.end(), bold) == bold_.end()) bold_.push_back(bold);
            // The chains grew: code points cached as missing may be drawable now.
            for (auto& other : glyphFace_)
                for (auto it = other.begin(); it != other.end();)
                    it = it->second < 0 ? other.erase(it) : std::next(it);
            // Searched again rather than computed, since the position depends on the weight asked
            // for.
            found = search();
        }
    }
    cache[c] = found;
    return found;
}

std::string FontLibrary::FamilyFor(char32_t c, bool bold) {
    Call call(*this);
    int i = FaceFor(c, bold);
    if (i < 0) return "";
    return faces_[(bold ? bold_ : regular_)[i]].family;
}

// Splits text into stretches drawn with one face each, pairing a face id with its characters. The
// chain must not be empty, as a leading space or unknown glyph takes its first face.
std::vector<std::pair<int, std::u32string>> FontLibrary::Runs(std::u32string_view text, bool bold) {
    std::vector<std::pair<int, std::u32string>> runs;
    const std::vector<int>& chain = bold ? bold_ : regular_;
    for (char32_t c : text) {
        int pos = FaceFor(c, bold);
        // Spaces and unknown glyphs stay with the run around them, so a run breaks only where
        // the script does.
        if (pos < 0 || c == U' ') pos = runs.empty() ? 0 : -1;
        // Here -1 means "join the previous run". A Latin word, a space and a CJK word thus give
        // two runs, with the space in the first.
        int face = pos < 0 ? runs.back().first : chain[pos];
        if (runs.empty() || runs.back().first != face)
            runs.emplace_back(face, std::u32string(1, c));
        else
            runs.back().second.push_back(c);
    }
    return runs;
}

// The chain's first face sets the spacing for the whole text, whichever faces its runs use.
// Without a font the pixel size stands in.
int FontLibrary::LineHeight(int pixelSize, bool bold) {
    Call call(*this);
    const std::vector<int>& chain = bold ? bold_ : regular_;
    if (chain.empty()) return pixelSize;
    TTF_Font* font = AsFont(FontAt(chain[0], pixelSize));
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

// Sums the widths of the runs. A run whose font cannot be opened adds nothing, and DrawLine does
// not advance for it either.
float FontLibrary::Measure(std::u32string_view text, int pixelSize, bool bold) {
    Call call(*this);
    if (!Available()) return 0;
    float width = 0;
    for (auto& [face, run] : Runs(text, bold)) {
        TTF_Font* font = AsFont(FontAt(face, pixelSize));
        int w = 0, h = 0;
        if (font && TTF_SizeUTF8(font, TextLayout::Encode(run).c_str(), &w, &h) == 0)
            width += static_cast<float>(w);
    }
    return width;
}

// Draws the runs left to right into the bitmap, clipping at its edges. It opens no Call itself and
// relies on the one held by Render to keep its fonts open.
void FontLibrary::DrawLine(std::u32string_view line, int pixelSize, bool bold, int x, int baseline,
                           TextBitmap& out) {
    for (auto& [face, run] : Runs(line, bold)) {
        TTF_Font* font = AsFont(FontAt(face, pixelSize));
        if (!font) continue;
        const std::string utf8 = TextLayout::Encode(run);
        int advance = 0, h = 0;
        TTF_SizeUTF8(font, utf8.c_str(), &advance, &h);
        // The colour does not matter, as only the surface's alpha is read below.
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (s) {
            // The loop reads pixels as 32-bit values, so other formats are converted first. The
            // converted copy is freed separately from the original.
            SDL_Surface* argb =
                s->format->BytesPerPixel == 4 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            if (argb) {
                SDL_LockSurface(argb);
                const SDL_PixelFormat* fmt = argb->format;
                // Runs of another face sit on the same baseline as the line's first face.
                const int top = baseline - TTF_FontAscent(font);
                for (int sy = 0; sy < argb->h; ++sy) {
                    const int dy = top + sy;
                    if (dy < 0 || dy >= out.height) continue;
                    // Rows are stepped by pitch in bytes, since a row may be padded beyond its
                    // visible pixels.
                    const auto* row = reinterpret_cast<const uint32_t*>(
                        static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(sy) * argb->pitch);
                    for (int sx = 0; sx < argb->w; ++sx) {
                        const int dx = x + sx;
                        if (dx < 0 || dx >= out.width) continue;
                        const uint8_t a = static_cast<uint8_t>((row[sx] & fmt->Amask) >> fmt->Ashift);
                        uint8_t& dst = out.alpha[static_cast<size_t>(dy) * out.width + dx];
                        // Keeping the larger alpha lets overlapping glyph edges merge instead of
                        // the later one erasing the earlier.
                        dst = std::max(dst, a);
                    }
                }
                SDL_UnlockSurface(argb);
                if (argb != s) SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(s);
        }
        // Moves on by the measured width, not the surface width, to match what Measure told the
        // layout.
        x += advance;
    }
}

// Returns an empty bitmap for empty text, no fonts or a layout without width. The Call taken here
// covers the layout, the measuring and all drawing.
TextBitmap FontLibrary::Render(std::string_view utf8, int pixelSize, bool bold, float wrapWidth,
                               UiTextAlign align) {
    TextBitmap out;
    Call call(*this);
    if (!Available() || utf8.empty()) return out;
    // Clamped as in FontAt, so the fallback metrics use the same size as the fonts.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const int lineHeight = LineHeight(pixelSize, bold);
    auto layout = TextLayout::Layout(TextLayout::Decode(utf8), wrapWidth, static_cast<float>(lineHeight),
                                     [&](std::u32string_view s) { return Measure(s, pixelSize, bold); });
    if (layout.lines.empty() || layout.width <= 0) return out;
    // Two spare columns leave room for glyphs reaching past their advance: a width of 40 gives 42.
    out.width = static_cast<int>(std::ceil(layout.width)) + 2;
    out.height = static_cast<int>(std::ceil(layout.height));
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
    TTF_Font* primary = AsFont(FontAt((bold ? bold_ : regular_)[0], pixelSize));
    const int ascent = primary ? TTF_FontAscent(primary) : pixelSize;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const auto& line = layout.lines[i];
        if (line.text.empty()) continue;
        int x = static_cast<int>(TextLayout::LineOffset(align, layout.width, line.width));
        DrawLine(line.text, pixelSize, bold, x, static_cast<int>(i) * lineHeight + ascent, out);
    }
    return out;
}

}  // namespace engine
