#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A CPU particle emitter drawn as camera-facing quads (muzzle flashes, blood, smoke, sparks,
// explosions). Particles live in world space: moving the emitter does not drag them along.
// Each play cycle of `duration` seconds emits `burstCount` at its start plus `emissionRate` per
// second; with `looping` the cycles repeat until Stop. Particles leave along the object's forward
// within a cone of `spreadAngle` degrees (180 = every direction) from a sphere of `shapeRadius`.
// Size and colour go linearly from their start to their end values over each particle's life.
// Simulation runs in Update with game time, so it runs headless and pauses with the game.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position{0, 0, 0};
        Vector3 velocity{0, 0, 0};
        float age = 0;
        float lifetime = 1;
        float sizeScale = 1;
    };

    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    int burstCount = 10;
    float emissionRate = 0;
    int maxParticles = 1000;
    float startLifetime = 1;
    // Fractions 0..1 of random shortening of the lifetime, speed and size of each particle.
    float lifetimeVariance = 0;
    float speedVariance = 0;
    float sizeVariance = 0;
    float startSpeed = 5;
    float spreadAngle = 25;
    float shapeRadius = 0;
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor;
    Color endColor{1, 1, 1, 0};
    // Multiplies the world gravity of 9.81 m/s^2 downwards.
    float gravityModifier = 0;
    // Fraction of the velocity lost per second.
    float drag = 0;
    // Additive blending for light (flashes, sparks); alpha blending for matter (smoke, blood).
    bool additive = false;
    // Sprite name; empty uses a soft round dot.
    std::string sprite;
    // Destroys the object once the system has stopped emitting and its last particle died.
    bool destroyWhenDone = false;

    ~ParticleSystem() override;
    void Configure(ConfigReader& config) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play();
    // Stops emitting; the living particles finish unless `clear`.
    void Stop(bool clear = false);
    void Emit(int count);
    void Clear() { particles_.clear(); }
    // Advances the system by `dt` seconds (Update does this with the frame's delta).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
};

}  // namespace engine
