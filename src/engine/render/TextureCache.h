#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/ui/UiDrawList.h"

namespace engine {

class FontLibrary;
class SpriteLibrary;

// GPU textures of sprites (one per name, refreshed when its pixels change) and of rendered text
// (one per text, size, weight, wrap width and alignment; drawn white and tinted when used, so
// colours share a texture). Text textures not used for a while are evicted, oldest first, once
// there are more than kMaxTexts or they hold more than kMaxTextBytes. Needs a current GL context.
class TextureCache {
public:
    static constexpr size_t kMaxTexts = 512;
    static constexpr size_t kMaxTextBytes = 32u << 20;

    struct Texture {
        unsigned id = 0;
        int width = 0;
        int height = 0;
    };

    TextureCache(SpriteLibrary& sprites, FontLibrary* fonts) : sprites_(sprites), fonts_(fonts) {}
    ~TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void SetFonts(FontLibrary* fonts) { fonts_ = fonts; }
    Texture White();
    Texture Sprite(const std::string& name);
    // Null when the text draws nothing (empty, only spaces, or no fonts).
    const Texture* Text(const std::string& utf8, int pixelSize, bool bold, float wrapWidth,
                        UiTextAlign align);
    void EndFrame();
    // Frees every GL texture; the context must be current.
    void Release();

    size_t textCount() const { return texts_.size(); }
    size_t textBytes() const { return textBytes_; }

private:
    struct SpriteEntry {
        Texture texture;
        uint64_t revision = 0;
    };
    struct TextEntry {
        Texture texture;
        bool empty = false;
        std::list<std::string>::iterator lru;
    };
    void Evict();

    SpriteLibrary& sprites_;
    FontLibrary* fonts_;
    Texture white_;
    std::unordered_map<std::string, SpriteEntry> spriteTextures_;
    std::unordered_map<std::string, TextEntry> texts_;
    // Most recently used first.
    std::list<std::string> lru_;
    size_t textBytes_ = 0;
};

}  // namespace engine
