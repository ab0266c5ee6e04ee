#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A straight strip between two points drawn as a camera-facing quad: bullet tracers, laser
// sights. SetPositions restarts the fade: with `fadeTime` above 0 the alpha falls to 0 over that
// many seconds, and with `destroyAfterFade` the object goes once it is invisible.
// Content fields: startPoint, endPoint, useWorldSpace, startWidth, endWidth, startColor,
// endColor, fadeTime, destroyAfterFade, additive.
class LineRenderer : public Component {
public:
    Vector3 startPoint{0, 0, 0};
    Vector3 endPoint{0, 0, 1};
    // Otherwise the points are in the object's local space.
    bool useWorldSpace = true;
    float startWidth = 0.03f;
    float endWidth = 0.03f;
    Color startColor{1, 0.9f, 0.6f, 1};
    Color endColor{1, 0.9f, 0.6f, 0.2f};
    float fadeTime = 0;
    bool destroyAfterFade = false;
    bool additive = true;

    ~LineRenderer() override;
    void Configure(ConfigReader& config) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetPositions(const Vector3& start, const Vector3& end);
    // Unity-style single point setter: index 0 is the start, 1 the end.
    void SetPosition(int index, const Vector3& p);
    Vector3 WorldStart() const;
    Vector3 WorldEnd() const;
    // Opacity factor from the fade, 0..1.
    float Fade() const;

private:
    float sinceSet_ = 0;
};

}  // namespace engine
