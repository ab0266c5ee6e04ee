#pragma once

#include <functional>
#include <string>

#include "engine/ai/AIHooks.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class TargetRecord;

// A bot's gun: fires in bursts at rateOfFire with a pause between bursts, holds clipSize
// rounds and takes reloadTime to reload. It does not make bullets: each shot is a ShotRequest
// handed to onFire when set, else to the world's AISystem fire hook, carrying shooterId (the
// combatant the kill is credited to) and the projectile setting.
//
// The AI aims; the gun adds its own spread (a cone of `spread` degrees, uniform over its
// area) to the direction it is given.
class SoldierGun : public Component {
public:
    int shooterId = -1;
    // Where bullets start; without one, muzzleHeight above the object's origin, 0.5 m ahead.
    Transform* muzzle = nullptr;
    float muzzleHeight = 1.5f;
    float rateOfFire = 8.f;
    int burstMin = 3;
    int burstMax = 6;
    float burstPauseMin = 0.35f;
    float burstPauseMax = 0.8f;
    int clipSize = 30;
    float reloadTime = 2.2f;
    float range = 60.f;
    float spread = 0.6f;
    std::string projectile;
    std::function<void(const ShotRequest&)> onFire;

    void Configure(ConfigReader& reader) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // Fires one shot along `direction` when ready (rate, burst pause, rounds, not reloading);
    // false otherwise.
    bool Fire(const Vector3& direction, TargetRecord* target = nullptr);
    bool ReadyToFire() const;
    // Starts a reload unless one runs or the clip is full; false then.
    bool StartReload();
    // The next shot starts a fresh burst (after the AI stopped firing for a while).
    void ResetBurst();

    int bulletsLeft() const { return bulletsLeft_; }
    bool reloading() const { return reloading_; }
    bool empty() const { return bulletsLeft_ <= 0; }
    int shotsFired() const { return shotsFired_; }
    Vector3 MuzzlePosition() const;

private:
    void NewBurst();

    int bulletsLeft_ = 0;
    bool reloading_ = false;
    double reloadDone_ = 0;
    double nextShot_ = 0;
    int burstLeft_ = 0;
    int shotsFired_ = 0;
    bool warnedNoHook_ = false;
};

}  // namespace engine
