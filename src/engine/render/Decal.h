#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A small textured quad stuck on a surface (bullet marks, blood splats). The quad lies in the
// object's local XY plane and faces along its forward, so place the object at the hit point with
// its forward along the surface normal. It fades out over the last `fadeTime` seconds of
// `lifetime` and then destroys its object; a lifetime of 0 keeps it for good. Only the newest
// kMaxDrawn decals are drawn, so long fights don't pile up overdraw.
// Content fields: size, color, sprite, lifetime, fadeTime.
class Decal : public Component {
public:
    static constexpr int kMaxDrawn = 256;

    Vector2 size{0.15f, 0.15f};
    Color color{1, 1, 1, 1};
    // Sprite name; empty draws a dark round mark.
    std::string sprite;
    float lifetime = 10;
    float fadeTime = 1;

    ~Decal() override;
    void Configure(ConfigReader& config) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    float age() const { return age_; }
    // Opacity factor from the fade, 0..1.
    float Fade() const;

private:
    float age_ = 0;
};

}  // namespace engine
