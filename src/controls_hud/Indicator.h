#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

// One damage arrow of the threat indicators, on the arrow's root object. Its first child is the
// part that turns (about the crosshair); the descendant "Image_Indicator" is the picture that
// fades. Life: pooled (inactive) -> in use -> fading for _damageDofadeTime -> pooled again.
//
// ShowIndicator shows it at full colour and starts the hide timer; every new hit restarts the
// timer, so the arrow stays until _damageShowTime after the last hit and then fades out. When the
// picture names a shape descriptor it is drawn into the sprite library as the arrow wakes.
class Indicator : public engine::Component {
public:
    float _damageShowTime = 1;
    float _damageDofadeTime = 1;

    engine::Transform* _indicator = nullptr;
    engine::Image* _damageImg = nullptr;
    engine::Color initDamageImgColor;
    engine::Ref<engine::GameObject> _target;
    bool isUed = false;
    bool isDoFade = false;
    engine::Tween doFade;

    // Fields: _damageShowTime, _damageDofadeTime.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;

    void ShowIndicator(engine::Transform* target);
    // Fades the picture out; at the end the arrow is free and hidden, and with `destroy` its
    // shooter is also forgotten by the indicator service.
    void HideDamageIndicatorImg(bool destroy);
    // Degrees, counter-clockwise on screen from pointing right.
    void SetIndicatorRotation(float angle);
    // Starts (restarts) or stops the hide timer.
    void StartTimeTimer(bool isStart);

private:
    engine::RoutineId hideTimer_;
};
