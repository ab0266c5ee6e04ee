/*
 * Ages a surface mark in Update, derives its opacity from the time left in Fade, and destroys the
 * whole object once a positive lifetime has run out, while enabling and disabling keep it in
 * ActiveSet.
 */
#include "engine/render/Decal.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ActiveSet.h"

namespace engine {

REGISTER_COMPONENT(Decal);

Decal::~Decal() {
    ActiveSet<Decal>::Remove(this);
}

void Decal::Configure(ConfigReader& config) {
    config.Field("size", size);
    config.Field("color", color);
    config.Field("sprite", sprite);
    config.Field("lifetime", lifetime);
    config.Field("fadeTime", fadeTime);
    if (lifetime < 0 || fadeTime < 0) config.Fail("lifetime", "times cannot be negative");
}

void Decal::OnEnable() {
    ActiveSet<Decal>::Add(this);
}
void Decal::OnDisable() {
    ActiveSet<Decal>::Remove(this);
}

void Decal::Update() {
    age_ += Time::deltaTime();
    if (lifetime > 0 && age_ >= lifetime && World::HasCurrent()) Destroy(&gameObject());
}

float Decal::Fade() const {
    if (lifetime <= 0 || fadeTime <= 0) return 1;
    float left = lifetime - age_;
    // With lifetime 10 and fadeTime 2, age 7 clamps to 1 and age 9 gives 0.5.
    return math::Clamp01(left / fadeTime);
}

}  // namespace engine
