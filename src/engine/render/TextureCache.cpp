/*
 * Keeps GL textures for sprites and rendered text so that repeated draws reuse them. Sprites stay
 * until Release and are uploaded again when their library revision changes. Text goes through a
 * map plus a recency list, with the newest at the front, and EndFrame trims the oldest entries
 * once a count or byte limit is passed. Uploads and deletions need the owning context to be
 * current.
 */
#include "engine/render/TextureCache.h"

#include <epoxy/gl.h>

#include <cmath>

#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

namespace {

GLuint Upload(int width, int height, const uint8_t* pixels, bool coverageOnly, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Coverage rows are one byte per pixel; under the default alignment of 4, a row 5 wide would
    // be read as 8 bytes and the image would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (coverageOnly) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        // Text is ink coverage only: sample it as white with that alpha.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // The default minifying filter expects mipmaps, and a texture without them would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}

}  // namespace

TextureCache::Texture TextureCache::White() {
    if (!white_.id) {
        const uint8_t px[4] = {255, 255, 255, 255};
        white_ = {Upload(1, 1, px, false, false), 1, 1};
    }
    return white_;
}

TextureCache::Texture TextureCache::Sprite(const std::string& name) {
    if (name.empty()) return White();
    const SpriteImage& image = sprites_.Get(name);
    // Creates an entry with no texture on first sight, which then falls through to the upload.
    SpriteEntry& entry = spriteTextures_[name];
    if (entry.texture.id && entry.revision == image.revision) return entry.texture;
    if (entry.texture.id) glDeleteTextures(1, &entry.texture.id);
    // A power of two shares no bits with the number below it: 64 & 63 is 0, but 48 & 47 is 32. One
    // pixel also passes, hence the extra width test.
    const bool pow2 = (image.width & (image.width - 1)) == 0 && (image.height & (image.height - 1)) == 0;
    entry.texture = {Upload(image.width, image.height, image.rgba.data(), false, pow2 && image.width > 1),
                     image.width, image.height};
    entry.revision = image.revision;
    return entry.texture;
}

const TextureCache::Texture* TextureCache::Text(const std::string& utf8, int pixelSize, bool bold,
                                                float wrapWidth, UiTextAlign align) {
    if (!fonts_ || utf8.empty()) return nullptr;
    std::string key = utf8;
    key += '\x1f';
    // Holds what shapes the bitmap. The wrap width is rounded, so 200.3 and 200.4 share an entry,
    // and only the alignment column counts, so top-left and bottom-left share too.
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(std::lround(wrapWidth)) + ":" +
           std::to_string(static_cast<int>(align) % 3);
    if (auto it = texts_.find(key); it != texts_.end()) {
        // Splicing moves the node without invalidating the iterator stored in the entry.
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return it->second.empty ? nullptr : &it->second.texture;
    }
    TextBitmap bitmap = fonts_->Render(utf8, pixelSize, bold, wrapWidth, align);
    TextEntry entry;
    bool ink = false;
    for (uint8_t a : bitmap.alpha)
        if (a) {
            ink = true;
            break;
        }
    if (bitmap.width > 0 && bitmap.height > 0 && ink) {
        entry.texture = {Upload(bitmap.width, bitmap.height, bitmap.alpha.data(), true, false), bitmap.width,
                         bitmap.height};
        // Has to equal width times height, the amount Evict takes off again.
        textBytes_ += bitmap.alpha.size();
    } else {
        // Text without ink is remembered as well, so a string of blanks is not rendered again
        // every frame.
        entry.empty = true;
    }
    lru_.push_front(key);
    entry.lru = lru_.begin();
    auto [it, inserted] = texts_.emplace(std::move(key), entry);
    return it->second.empty ? nullptr : &it->second.texture;
}

void TextureCache::EndFrame() {
    Evict();
}

void TextureCache::Evict() {
    // The back of the list is the longest unused. Blank entries count towards kMaxTexts but hold
    // no bytes.
    while (!lru_.empty() && (texts_.size() > kMaxTexts || textBytes_ > kMaxTextBytes)) {
        auto it = texts_.find(lru_.back());
        if (it != texts_.end()) {
            if (it->second.texture.id) {
                glDeleteTextures(1, &it->second.texture.id);
                textBytes_ -= static_cast<size_t>(it->second.texture.width) * it->second.texture.height;
            }
            texts_.erase(it);
        }
        lru_.pop_back();
    }
}

void TextureCache::Release() {
    if (white_.id) glDeleteTextures(1, &white_.id);
    // Zeroed ids make later requests upload afresh, so the cache can be used again after a
    // release.
    white_ = {};
    for (auto& [name, e] : spriteTextures_)
        if (e.texture.id) glDeleteTextures(1, &e.texture.id);
    spriteTextures_.clear();
    for (auto& [key, e] : texts_)
        if (e.texture.id) glDeleteTextures(1, &e.texture.id);
    texts_.clear();
    lru_.clear();
    textBytes_ = 0;
}

}  // namespace engine
