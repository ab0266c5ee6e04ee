#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"

// A headless world with physics and audio on the null device, reading the game's own assets and
// the clips the build synthesized, with a listener at the origin. Frames are 1/60 s with one physics step
// each.
class TemplateWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    TemplateWorld() {
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
        engine::Time::SetFixedDeltaTime(kFrame);
        physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
        audio = world.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOutput::Null));
        world.ActiveScene().CreateGameObject("Ears")->AddComponent<engine::AudioListener>();
    }
    ~TemplateWorld() override { engine::Resources::ClearOverlays(); }

    engine::GameObject* Make(const std::string& path, const engine::Vector3& at = engine::Vector3(0),
                             const engine::Quaternion& rotation = engine::Quaternion(1, 0, 0, 0)) {
        return engine::PrefabLoader::Instantiate(path, at, rotation);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Template paths under `folder` of the assets, without ".json", sorted.
    static std::vector<std::string> TemplatesIn(const std::string& folder) {
        std::vector<std::string> out;
        for (std::string p : engine::Resources::List(folder, ".json", true))
            out.push_back(p.substr(0, p.size() - 5));
        return out;
    }

    engine::World world;
    engine::PhysicsWorld* physics = nullptr;
    engine::AudioSystem* audio = nullptr;
};
