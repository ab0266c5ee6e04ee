#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/SceneManager.h"

// A headless world with physics, (silent) audio and a scene manager, stepped at 60 frames a
// second. The asset folder is the game's own unless a test writes its own with WriteAsset.
class SceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    SceneFixture() {
        engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
        engine::Time::SetFixedDeltaTime(kFrame);
        world.AddSystem(std::make_unique<engine::PhysicsWorld>());
        world.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOutput::Null));
        scenes = world.AddSystem(std::make_unique<engine::SceneManager>());
    }
    ~SceneFixture() override {
        engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        if (!ownAssets_.empty()) std::filesystem::remove_all(ownAssets_);
    }

    // Switches to a private asset folder (on first use) and writes `text` to `relative` in it.
    void WriteAsset(const std::string& relative, const std::string& text) {
        if (ownAssets_.empty()) {
            std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            for (char& c : test)
                if (c == '/') c = '_';
            ownAssets_ = std::filesystem::path(::testing::TempDir()) /
                         ("scene-assets-" + std::to_string(::getpid()) + "-" + test);
            std::filesystem::remove_all(ownAssets_);
            std::filesystem::create_directories(ownAssets_);
        }
        std::filesystem::path path = ownAssets_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        engine::Resources::SetRoot(ownAssets_);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    engine::World world;
    engine::SceneManager* scenes = nullptr;

private:
    std::filesystem::path ownAssets_;
};
