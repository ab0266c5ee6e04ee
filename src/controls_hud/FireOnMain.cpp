/*
 * Stages bursts of gunfire towards a fixed point, with tracers, animation, sound and muzzle flash.
 * Update counts the pause and the shots of a burst and calls Fire, then records the shot time in
 * lastShot_. LateUpdate derives the flash from that same time, so it needs no timer of its own.
 */
#include "controls_hud/FireOnMain.h"

#include <cmath>

#include "combat/CombatSound.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

REGISTER_COMPONENT(FireOnMain);

void FireOnMain::Configure(ConfigReader& r) {
    r.Field("fireRate", fireRate);
    r.Field("insettime", insettime);
    r.Field("eyeHeight", eyeHeight);
    r.Field("targetPos", targetPos);
    r.Reference("muzzleFlash", muzzleFlash);
    r.Reference("npcTracerParticles", npcTracerParticles);
    r.Reference("audioSource", audioSource);
    AudioClipLibrary::Field(r, "firesnd", firesnd);
    // Despite its name, fireRate is the seconds between shots.
    if (fireRate <= 0) r.Fail("fireRate", "must be above 0");
    if (insettime < 0) r.Fail("insettime", "must not be negative");
}

void FireOnMain::Awake() {
    animator_ = gameObject().GetComponentInChildren<Animator>(true);
    if (!audioSource) {
        auto* source = gameObject().AddComponent<AudioSource>();
        source->playOnAwake = false;
        audioSource = source;
    }
}

void FireOnMain::OnEnable() {
    // Puts the last shot far enough back that no shot counts as under way: with fireRate 0.1 at
    // time 0, 0.2 seconds have passed.
    lastShot_ = -2 * fireRate;
}

// timer_ keeps running through a burst and is reset only after its last shot. With insettime 2,
// fireRate 0.1 and 3 shots left, they come just after 2.0, 2.1 and 2.2 seconds, then the pause
// starts over.
void FireOnMain::Update() {
    timer_ += Time::deltaTime();
    if (timer_ <= insettime) return;
    const float now = Time::time();
    if (now - lastShot_ > fireRate) shooting_ = false;
    if (shooting_) return;
    Fire();
    lastShot_ = now;
    shooting_ = true;
    if (--index < 1) {
        timer_ = 0;
        index = kBurstShots;
    }
}

void FireOnMain::Fire() {
    ++shots_;
    const Vector3 eye = transform().GetPosition() + Vector3(0, eyeHeight, 0);
    Vector3 aim = targetPos - eye;
    const float length = glm::length(aim);
    // A target practically at the eye has no direction, and dividing by its length would spoil the
    // aim; the forward axis stands in.
    aim = length > 1e-5f ? aim / length : transform().Forward();
    if (ParticleSystem* tracer = npcTracerParticles.Get()) {
        const Vector3 from = muzzleFlash ? muzzleFlash->transform().GetPosition() : eye;
        tracer->transform().SetPosition(from - aim * kTracerBack);
        tracer->transform().SetRotation(math::LookRotation(aim));
        // The emission rate serves as tracers per shot: 3 gives two within the emitter's cone and
        // one straight, and a rate that rounds to 0 gives none.
        const int count = static_cast<int>(std::lround(tracer->emissionRate));
        if (count > 1) tracer->Emit(count - 1);
        if (count > 0) {
            // The newest tracer flies exactly along the aim, whatever cone the emitter has.
            const float spread = tracer->spreadAngle, variance = tracer->speedVariance;
            tracer->spreadAngle = 0;
            tracer->speedVariance = 0;
            tracer->Emit(1);
            // Restored at once, so the next shot's other tracers scatter again.
            tracer->spreadAngle = spread;
            tracer->speedVariance = variance;
        }
    }
    if (Animator* anim = animator_.Get()) anim->SetTrigger("Attack");
    if (AudioSource* source = audioSource.Get(); source && firesnd)
        source->PlayOneShot(firesnd, CombatSound::SoundOn() ? kShotVolume : 0.f);
}

void FireOnMain::LateUpdate() {
    if (GameObject* flash = muzzleFlash.Get()) {
        // With a share of 0.5 and fireRate 0.1 the flash would stay lit for 0.05 seconds.
        const bool show = Time::time() - lastShot_ < kFlashShare * fireRate;
        if (flash->activeSelf() != show) flash->SetActive(show);
    }
}
