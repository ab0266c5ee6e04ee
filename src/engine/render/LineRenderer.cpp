/*
 * Holds the two end points of a line and the time since they were last set, from which Fade works
 * out the opacity. Update advances that clock and can destroy the object, both setters put it back
 * to zero, and OnEnable and OnDisable decide whether the line is in ActiveSet<LineRenderer>.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ActiveSet.h"

namespace engine {

REGISTER_COMPONENT(LineRenderer);

LineRenderer::~LineRenderer() {
    ActiveSet<LineRenderer>::Remove(this);
}

void LineRenderer::Configure(ConfigReader& config) {
    config.Field("startPoint", startPoint);
    config.Field("endPoint", endPoint);
    config.Field("useWorldSpace", useWorldSpace);
    config.Field("startWidth", startWidth);
    config.Field("endWidth", endWidth);
    config.Field("startColor", startColor);
    config.Field("endColor", endColor);
    config.Field("fadeTime", fadeTime);
    config.Field("destroyAfterFade", destroyAfterFade);
    config.Field("additive", additive);
    if (fadeTime < 0) config.Fail("fadeTime", "cannot be negative");
}

void LineRenderer::OnEnable() {
    ActiveSet<LineRenderer>::Add(this);
}
void LineRenderer::OnDisable() {
    ActiveSet<LineRenderer>::Remove(this);
}

void LineRenderer::Update() {
    sinceSet_ += Time::deltaTime();
    // A fadeTime of 0 means no fade, so such a line stays even with destroyAfterFade set.
    if (destroyAfterFade && fadeTime > 0 && sinceSet_ >= fadeTime && World::HasCurrent())
        Destroy(&gameObject());
}

void LineRenderer::SetPositions(const Vector3& start, const Vector3& end) {
    startPoint = start;
    endPoint = end;
    sinceSet_ = 0;
}

// Every index other than 0 writes the end point.
void LineRenderer::SetPosition(int index, const Vector3& p) {
    (index == 0 ? startPoint : endPoint) = p;
    sinceSet_ = 0;
}

Vector3 LineRenderer::WorldStart() const {
    return useWorldSpace ? startPoint : transform().TransformPoint(startPoint);
}
Vector3 LineRenderer::WorldEnd() const {
    return useWorldSpace ? endPoint : transform().TransformPoint(endPoint);
}

float LineRenderer::Fade() const {
    if (fadeTime <= 0) return 1;
    // With fadeTime 2 and 0.5 seconds gone this gives 0.75; past 2 seconds it stays at 0.
    return math::Clamp01(1 - sinceSet_ / fadeTime);
}

}  // namespace engine
