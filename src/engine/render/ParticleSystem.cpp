/*
 * Simulates particles on the CPU in world space and registers the emitter in the ActiveSet while
 * it is enabled. Update drives Simulate, which ages and moves the living particles, drops the
 * expired ones and then emits new ones through Emit. Play resets the cycle clock and fires the
 * first burst; Simulate ends the cycle or wraps it when looping. SizeOf and ColorOf work out a
 * particle's look from its age on demand.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ActiveSet.h"

namespace engine {

REGISTER_COMPONENT(ParticleSystem);

ParticleSystem::~ParticleSystem() {
    ActiveSet<ParticleSystem>::Remove(this);
}

void ParticleSystem::Configure(ConfigReader& config) {
    config.Field("duration", duration);
    config.Field("looping", looping);
    config.Field("playOnAwake", playOnAwake);
    config.Field("burstCount", burstCount);
    config.Field("emissionRate", emissionRate);
    config.Field("maxParticles", maxParticles);
    config.Field("startLifetime", startLifetime);
    config.Field("lifetimeVariance", lifetimeVariance);
    config.Field("speedVariance", speedVariance);
    config.Field("sizeVariance", sizeVariance);
    config.Field("startSpeed", startSpeed);
    config.Field("spreadAngle", spreadAngle);
    config.Field("shapeRadius", shapeRadius);
    config.Field("startSize", startSize);
    config.Field("endSize", endSize);
    config.Field("startColor", startColor);
    config.Field("endColor", endColor);
    config.Field("gravityModifier", gravityModifier);
    config.Field("drag", drag);
    config.Field("additive", additive);
    config.Field("sprite", sprite);
    config.Field("destroyWhenDone", destroyWhenDone);
    if (duration <= 0) config.Fail("duration", "must be above 0 seconds");
    if (startLifetime <= 0) config.Fail("startLifetime", "must be above 0 seconds");
    if (burstCount < 0 || emissionRate < 0 || maxParticles < 0)
        config.Fail("burstCount", "counts and rates cannot be negative");
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    ActiveSet<ParticleSystem>::Add(this);
}
void ParticleSystem::OnDisable() {
    ActiveSet<ParticleSystem>::Remove(this);
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
    // Checked after Simulate, so the object goes in the same update in which its last particle
    // expires.
    if (destroyWhenDone && !IsAlive() && World::HasCurrent()) Destroy(&gameObject());
}

// Restarting keeps the living particles, and they still count towards maxParticles in the new
// burst.
void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (!gameObject().activeInHierarchy()) return;
    // Whatever exceeds the cap is dropped, not postponed: with 990 of 1000 alive, Emit(50) adds
    // 10. Lowering maxParticles below the living count makes this negative, which the next check
    // catches.
    count = std::min(count, maxParticles - particleCount());
    if (count <= 0) return;
    const Vector3 origin = transform().GetPosition();
    const Quaternion rotation = transform().GetRotation();
    // cosTheta below runs from 1 down to this value, around local +Z: 0 degrees gives 1, a
    // straight line, and 180 gives -1, the whole sphere.
    const float cosSpread = std::cos(std::clamp(spreadAngle, 0.f, 180.f) * math::kDeg2Rad);
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap so wide cones don't bunch at the axis.
        float cosTheta = 1 - Random::value() * (1 - cosSpread);
        float sinTheta = std::sqrt(std::max(0.f, 1 - cosTheta * cosTheta));
        float phi = Random::Range(0.f, 6.2831853f);
        Vector3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        Particle p;
        p.position = origin + (shapeRadius > 0 ? Random::insideUnitSphere() * shapeRadius : Vector3(0));
        p.velocity = rotation * local * (startSpeed * (1 - speedVariance * Random::value()));
        // The 0.95 limit keeps a positive startLifetime from shrinking to zero, since SizeOf and
        // ColorOf divide by the lifetime.
        p.lifetime = startLifetime * (1 - std::clamp(lifetimeVariance, 0.f, 0.95f) * Random::value());
        p.sizeScale = 1 - std::clamp(sizeVariance, 0.f, 1.f) * Random::value();
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vector3 gravity(0, -9.81f * gravityModifier, 0);
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor at 0 stops a long step from reversing
    // it: drag 2 over 1 s would give -1.
    const float keep = drag > 0 ? std::max(0.f, 1 - drag * dt) : 1.f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Expired particles leave before emission, which frees their room under maxParticles for this
    // step's new ones.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    elapsed_ += dt;
    if (emissionRate > 0) {
        // elapsed_ already includes dt, so the step began at elapsed_ - dt. With duration 1, a 0.2
        // s step starting at 0.9 emits for only 0.1 s.
        float emitting = std::min(dt, std::max(0.f, duration - (elapsed_ - dt)));
        if (looping) emitting = dt;
        // The fraction carries over so low rates survive short frames: 30 per second at 0.02 s
        // adds 0.6, emitting 0, then 1 with 0.2 left.
        emitDebt_ += emitting * emissionRate;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    if (elapsed_ >= duration) {
        if (looping) {
            // Keeps the overshoot so cycles don't drift: 1.3 with duration 1 continues at 0.3. A
            // step spanning several cycles still fires a single burst.
            elapsed_ = std::fmod(elapsed_, duration);
            Emit(burstCount);
        } else {
            playing_ = false;
        }
    }
}

// Simulate erases particles once their age reaches their lifetime, so the ratio stays below 1 for
// those still in the list.
float ParticleSystem::SizeOf(const Particle& p) const {
    return math::Lerp(startSize, endSize, p.age / p.lifetime) * p.sizeScale;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Color::Lerp(startColor, endColor, p.age / p.lifetime);
}

}  // namespace engine
