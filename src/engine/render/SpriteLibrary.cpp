/*
 * Turns a sprite name into pixels by trying ready images, then deferred draw functions, then a PNG
 * from the assets, and keeps the result for later calls. Registering a name removes it from the
 * other map, so a name is either ready or deferred, not both. Failed names are stored as images
 * too, and warned_ is what tells them from real ones.
 */
#include "engine/render/SpriteLibrary.h"

#include <stb/stb_image.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

SpriteLibrary& SpriteLibrary::Shared() {
    static SpriteLibrary library;
    return library;
}

void SpriteLibrary::RegisterProcedural(const std::string& name, int width, int height,
                                       std::vector<uint8_t> rgba) {
    // The check comes before any change, so a refused call leaves the earlier image in place.
    // Width is widened before multiplying, so the product is not computed in int; 2x3 pixels need
    // 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("sprite '" + name + "': " + std::to_string(rgba.size()) + " bytes for " +
                                    std::to_string(width) + "x" + std::to_string(height) + " RGBA pixels");
    warned_.erase(name);
    deferred_.erase(name);
    // The counter is shared by all names and Clear does not reset it, so a replaced image cannot
    // repeat an old revision.
    images_[name] = SpriteImage{width, height, std::move(rgba), nextRevision_++};
}

void SpriteLibrary::RegisterDeferred(const std::string& name, std::function<SpriteImage()> make) {
    if (!make) throw std::invalid_argument("sprite '" + name + "': no function to draw it");
    warned_.erase(name);
    images_.erase(name);
    deferred_[name] = std::move(make);
}

bool SpriteLibrary::Has(const std::string& name) {
    if (deferred_.count(name)) return true;
    if (images_.count(name)) return !warned_.count(name);
    try {
        return Resources::Exists(name + ".png");
    } catch (const std::exception&) {
        return false;
    }
}

const SpriteImage& SpriteLibrary::Get(const std::string& name) {
    if (auto it = images_.find(name); it != images_.end()) return it->second;
    if (auto it = deferred_.find(name); it != deferred_.end()) {
        // Moved out and erased before it runs, so a make that calls back into the library cannot
        // destroy the function while it is executing.
        const std::function<SpriteImage()> make = std::move(it->second);
        deferred_.erase(it);
        SpriteImage drawn = make();
        RegisterProcedural(name, drawn.width, drawn.height, std::move(drawn.rgba));
        return images_[name];
    }
    SpriteImage image;
    image.revision = nextRevision_++;
    std::string why;
    try {
        if (!name.empty() && Resources::Exists(name + ".png")) {
            const std::string path = Resources::Resolve(name + ".png").string();
            int w = 0, h = 0, n = 0;
            // The last argument asks for four channels whatever the file holds, which is why the
            // copy below uses w * h * 4.
            stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
            if (pixels) {
                image.width = w;
                image.height = h;
                image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
                stbi_image_free(pixels);
            } else {
                why = std::string("cannot decode ") + path + ": " + stbi_failure_reason();
            }
        } else {
            why = "no sprite registered and no " + name + ".png in the assets";
        }
    } catch (const std::exception& e) {
        why = e.what();
    }
    // Each failure above leaves rgba empty. The white pixel is cached like a real image, so the
    // file is not tried again until the name is registered or Clear runs.
    if (image.rgba.empty()) {
        if (warned_.insert(name).second) Log::Warn("sprite '{}': {}; drawing it plain white", name, why);
        image.width = image.height = 1;
        image.rgba = {255, 255, 255, 255};
    }
    return images_[name] = std::move(image);
}

void SpriteLibrary::Clear() {
    images_.clear();
    deferred_.clear();
    warned_.clear();
}

}  // namespace engine
