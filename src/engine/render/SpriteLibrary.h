#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Pixels of a sprite, RGBA8 rows top to bottom. `revision` changes whenever the pixels under a
// name are replaced, so GPU copies know to refresh.
struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint64_t revision = 0;
};

// Sprite names to pixels. A name is either registered by code (RegisterProcedural) or a PNG file
// in the assets, "<name>.png" relative to the asset folder ("UI/Icons/coin" reads
// UI/Icons/coin.png). An unknown or unreadable name gives a 1x1 white image and one warning per
// name, so a missing icon shows as a plain rectangle rather than stopping the game.
// Works without GL; the renderer uploads what it draws.
class SpriteLibrary {
public:
    static SpriteLibrary& Shared();

    // Replaces any earlier image under `name`. `rgba` must hold width * height * 4 bytes.
    void RegisterProcedural(const std::string& name, int width, int height, std::vector<uint8_t> rgba);
    // Registers `name` to be drawn by `make` the first time its pixels are asked for (Get), so a
    // picture that is never shown costs nothing (a headless run draws none). Replaces any earlier
    // image under `name`. What `make` returns is checked as RegisterProcedural checks it; its
    // revision is set here.
    void RegisterDeferred(const std::string& name, std::function<SpriteImage()> make);
    // The image for `name`, loading its PNG on first use.
    const SpriteImage& Get(const std::string& name);
    // True when `name` is registered (drawn or deferred) or its PNG exists.
    bool Has(const std::string& name);
    // Forgets every image (after a change of asset folder).
    void Clear();

private:
    std::map<std::string, SpriteImage> images_;
    std::map<std::string, std::function<SpriteImage()>> deferred_;
    std::set<std::string> warned_;
    uint64_t nextRevision_ = 1;
};

}  // namespace engine
