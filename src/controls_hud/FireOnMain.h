#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class ParticleSystem;
}  // namespace engine

// A decorative figure of the menu scenes that fires at a fixed point in short bursts; it takes
// no input and hurts nothing.
//
// Timing (game time): after a quiet spell of `insettime` seconds, it fires `index` (3) shots
// `fireRate` apart, then the spell starts again. The first shot after the figure is enabled
// fires as soon as the spell is over.
//
// A shot aims from the figure's position raised by `eyeHeight` at `targetPos` (world space):
// the tracer emitter (optional) is put 3 units behind the muzzle flash along that aim, turned
// along it, and emits its emission rate's worth of particles, the newest leaving along the aim
// at the emitter's start speed; the animator among the children gets the trigger "Attack"; the
// shot sound plays once at 0.4 while the sound switch is on (silently otherwise). The muzzle
// flash (optional) shows for the first 0.33 x fireRate after each shot.
class FireOnMain : public engine::Component {
public:
    static constexpr int kBurstShots = 3;
    static constexpr float kShotVolume = 0.4f;
    static constexpr float kFlashShare = 0.33f;
    static constexpr float kTracerBack = 3.f;

    float fireRate = 0.097f;
    float insettime = 0.5f;
    int index = kBurstShots;
    float eyeHeight = 1.6f;
    engine::Vector3 targetPos{0, 1.6f, 10};
    engine::Ref<engine::GameObject> muzzleFlash;
    engine::Ref<engine::ParticleSystem> npcTracerParticles;
    engine::AudioClipPtr firesnd;
    engine::Ref<engine::AudioSource> audioSource;

    // Fields: fireRate, insettime, eyeHeight, targetPos, muzzleFlash, npcTracerParticles,
    // audioSource (object paths), firesnd (clip). Without an audio source one is added.
    void Configure(engine::ConfigReader& r) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    float lastShotTime() const { return lastShot_; }
    int shotsFired() const { return shots_; }

private:
    void Fire();

    engine::Ref<engine::Animator> animator_;
    float timer_ = 0;
    float lastShot_ = 0;
    bool shooting_ = false;
    int shots_ = 0;
};
