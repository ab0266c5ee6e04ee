#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// A short text that hangs at its object's place in the world (floating damage numbers). The UI
// draws only screen-space canvases, so the text is a UI label on a shared overlay canvas
// ("FloatingTextCanvas", a root of the same scene, drawn under the HUD) that follows the
// object's projection through the main camera after every frame.
//
// The label's height on screen is that of a `characterHeight` metre tall text at the object's
// distance, times the object's vertical scale, kept between `minSize` and `maxSize` canvas units
// so it stays readable near and far. It shows while the object is active and in front of the main
// camera, with `text` in `color` (alpha included, so fades just change color.a); with
// `hideBehindWalls` a wall of the Default layer between the camera and the object hides it.
// Labels never stack: one that would cover a label placed earlier in the frame moves up above
// it. Without a main camera, or in a world nothing draws (no Renderer), nothing shows.
class FloatingText : public engine::Component {
public:
    static constexpr const char* kCanvasName = "FloatingTextCanvas";

    std::string text;
    engine::Color color{1, 1, 1, 1};
    float characterHeight = 0.3f;
    bool bold = true;
    float minSize = 16;
    float maxSize = 30;
    bool hideBehindWalls = false;

    ~FloatingText() override;
    // Fields: text, color, characterHeight (> 0), bold, minSize, maxSize (0 < minSize <= maxSize),
    // hideBehindWalls.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The overlay label; null before Awake or once the canvas was torn down.
    engine::Text* label() const;
    // Places the label now (LateUpdate does this every frame).
    void UpdateLabel();

private:
    engine::Ref<engine::GameObject> label_;
};
