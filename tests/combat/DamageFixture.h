#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "combat/CombatHud.h"
#include "combat/PlayerArsenal.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace combattest {

constexpr float kFrame = 1.f / 60.f;

// A clip holding `level` in every frame for a few seconds: what is heard tells which clips play.
inline engine::AudioClipPtr Tone(float level, float seconds = 8) {
    const auto frames = static_cast<size_t>(seconds * engine::AudioClip::kRate);
    return std::make_shared<engine::AudioClip>("tone", 1, engine::AudioClip::kRate,
                                               std::vector<float>(frames, level));
}

// Everything the HUD is told, for the checks.
class RecordingHud : public engine::Component, public CombatHud {
public:
    int kills = 0;
    int headShots = 0;
    int lifeKill = 0;
    int revivalPanels = 0;
    int normalRevivalPanels = 0;
    int lastKillerId = -2;
    std::function<void(bool)> answer;

    void KillEvent() override {
        ++kills;
        ++lifeKill;
    }
    void HeadShootEvent() override { ++headShots; }
    int PlayerLifeKill() const override { return lifeKill; }
    void ShowRevivalPlane(int killerId, std::function<void(bool)> a) override {
        ++revivalPanels;
        lastKillerId = killerId;
        answer = std::move(a);
    }
    void ShowNormalRevivalPlane(std::function<void(bool)> a) override {
        ++normalRevivalPanels;
        answer = std::move(a);
    }
    // Each pickup notice as (count, type).
    std::vector<std::pair<int, int>> pickUps;
    int noBulletPlanes = 0;
    int addHpEffects = 0;

    void ShowPickUpPanel(int count, int type) override { pickUps.emplace_back(count, type); }
    void ShowNoBulletPlane() override { ++noBulletPlanes; }
    void ShowAddHpEffect() override { ++addHpEffects; }
};

// A weapon rack that only records what the health code asked of it.
class RecordingArsenal : public engine::Component, public PlayerArsenal {
public:
    Stance stance;
    int blocks = 0;
    int refills = 0;
    int firstWeaponSelections = 0;

    Stance CurrentStance() const override { return stance; }
    void PlayBlock() override { ++blocks; }
    void RefillForRevival() override { ++refills; }
    void SelectFirstWeapon() override { ++firstWeaponSelections; }
};

// A headless world with sound on the null device and a listener at the origin, stepped at
// 60 Hz with a fixed seed.
class CombatWorld : public ::testing::Test {
protected:
    CombatWorld() {
        engine::Random::InitState(1234);
        audio = world.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOutput::Null));
        ears = world.ActiveScene().CreateGameObject("Ears");
        ears->AddComponent<engine::AudioListener>();
    }

    engine::GameObject* Make(const char* name, engine::GameObject* parent = nullptr) {
        return world.ActiveScene().CreateGameObject(name, parent ? &parent->transform() : nullptr);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

    // The sample the speakers play next (left channel): the sum of every clip sounding, each
    // at its own level times its volume.
    float Heard() {
        std::vector<float> out(2 * 16);
        audio->mixer().Mix(out.data(), 16);
        return out[30];
    }

    engine::World world;
    engine::AudioSystem* audio = nullptr;
    engine::GameObject* ears = nullptr;
};

}  // namespace combattest
