#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine {

// Coverage of rendered text: one byte per pixel (0 empty, 255 full ink), rows top to bottom.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

// Installed fonts in a fallback chain, drawn through SDL2_ttf: Noto Sans first (Latin with
// accents), then Noto Sans CJK (Chinese and Japanese, with kana), then whatever fontconfig
// (fc-match) offers for sans-serif, Chinese and Japanese. Each code point is drawn by the first
// face in the chain that has a glyph for it; for a code point none has, fontconfig is asked once
// for a face that covers it, which then joins the end of the chain. Needs no window or GL context.
// Without any usable font every call still works and draws nothing; the reason is logged once
// and kept in Error().
class FontLibrary {
public:
    struct Face {
        std::string path;
        long index = 0;
        std::string family;
        bool bold = false;
        // No bold file was found, so the regular face is emboldened by SDL2_ttf.
        bool syntheticBold = false;
    };

    // `cjkRegion` picks the face of a CJK collection: "SC", "TC", "JP" or "KR".
    explicit FontLibrary(std::string cjkRegion = "SC");
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool Available() const { return !regular_.empty(); }
    const std::string& Error() const { return error_; }
    std::vector<Face> Chain(bool bold) const;

    // The face that draws `c` (position in Chain(bold)); -1 when no face has a glyph for it (the
    // first face then draws its missing-glyph box).
    int FaceFor(char32_t c, bool bold);
    // Family name of that face ("Noto Sans CJK SC"), empty when none.
    std::string FamilyFor(char32_t c, bool bold = false);

    int LineHeight(int pixelSize, bool bold);
    float Measure(std::u32string_view text, int pixelSize, bool bold);
    // Lays the UTF-8 text out (wrapping at `wrapWidth` when above 0, lines aligned as `align`
    // says horizontally) and draws it.
    TextBitmap Render(std::string_view utf8, int pixelSize, bool bold, float wrapWidth, UiTextAlign align);
    size_t openFonts() const { return openFonts_; }

private:
    void Discover(const std::string& cjkRegion);
    int AddFace(Face face);
    // Null when the face cannot be opened at that size.
    void* FontAt(int face, int pixelSize);
    std::vector<std::pair<int, std::u32string>> Runs(std::u32string_view text, bool bold);
    void DrawLine(std::u32string_view line, int pixelSize, bool bold, int x, int baseline, TextBitmap& out);

    std::vector<Face> faces_;
    std::vector<int> regular_;
    std::vector<int> bold_;
    // A face opened at one size costs its own tables (a CJK face over 100 KB), and the UI asks for
    // many sizes: only the most recently used stay open.
    static constexpr size_t kMaxOpenFonts = 24;
    struct OpenFont {
        void* font = nullptr;
        uint64_t lastUse = 0;
    };
    // Marks one public call: fonts fetched during it stay open until it returns.
    class Call {
    public:
        explicit Call(FontLibrary& library);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        FontLibrary& library_;
    };
    void CloseLeastRecentlyUsed();

    std::map<std::pair<int, int>, OpenFont> fonts_;
    size_t openFonts_ = 0;
    uint64_t call_ = 0;
    int callDepth_ = 0;
    std::unordered_map<char32_t, int> glyphFace_[2];
    std::string error_;
    int fontconfigLookups_ = 0;
    static constexpr int kMaxFontconfigLookups = 64;
    bool ttfStarted_ = false;
};

}  // namespace engine
