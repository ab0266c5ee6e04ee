#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/World.h"

// An object with an Animator built from content, in a world stepped by exact frame deltas.
class AnimatorFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.125f;

    engine::World world;

    // `fields` are the Animator's content fields.
    engine::Animator* Load(const nlohmann::json& fields, const std::string& name = "weapon") {
        nlohmann::json component = fields;
        component["type"] = "Animator";
        nlohmann::json tmpl = {{"name", name}, {"components", nlohmann::json::array({component})}};
        engine::GameObject* go = engine::PrefabLoader::Instantiate(
            tmpl, "test/" + name + ".json", world.ActiveScene(), nullptr, nullptr, nullptr);
        return go->GetComponent<engine::Animator>();
    }

    void Run(float seconds, float dt = kDt) {
        int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }

    // A weapon's animation set: idle loop, fire and reload that return to idle, sprint while a
    // bool holds, and a ready animation reachable from anywhere.
    static nlohmann::json WeaponContent() {
        return nlohmann::json::parse(R"({
            "states": [
                { "name": "Idle", "length": 1, "loop": true, "transitions": [
                    { "trigger": "Fire", "to": "Fire" },
                    { "trigger": "Reload", "to": "Reload" },
                    { "bool": "Sprinting", "value": true, "to": "Sprint" } ] },
                { "name": "Fire", "length": 0.25, "transitions": [ { "exitTime": 1, "to": "Idle" } ] },
                { "name": "Reload", "length": 2, "transitions": [ { "exitTime": 1, "to": "Idle" } ] },
                { "name": "Sprint", "length": 0.5, "loop": true, "transitions": [
                    { "bool": "Sprinting", "value": false, "to": "Idle" } ] },
                { "name": "Ready", "length": 0.5, "transitions": [ { "exitTime": 1, "to": "Idle" } ] }
            ],
            "anyState": [ { "trigger": "Ready", "to": "Ready" } ],
            "default": "Idle",
            "parameters": { "triggers": [ "Neutral" ] }
        })");
    }
};
