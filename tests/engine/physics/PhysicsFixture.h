/*
 * Base for the physics tests: it owns a World with a PhysicsWorld in it, builds simple objects in
 * the active scene and moves time on by hand. A test places its objects, then calls Frames to let
 * the simulation run. The pointers handed out belong to the world, so a test must not delete them
 * or use them after the object is destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// A headless world with physics, stepped at 60 frames per second with a 1/60 s physics step so
// every frame runs exactly one physics step.
class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    PhysicsFixture() {
        // Set again for each test, before the physics world exists, so a step length left by other
        // code does not carry over.
        engine::Time::SetFixedDeltaTime(kFrame);
        physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
    }

    engine::GameObject* Object(const std::string& name, const engine::Vector3& pos, int layer = 0) {
        engine::GameObject* g = world.ActiveScene().CreateGameObject(name);
        g->transform().SetPosition(pos);
        g->SetLayer(layer);
        return g;
    }
    // Adds no Rigidbody, so the box is static until a test gives its object one.
    engine::BoxCollider* Box(const std::string& name, const engine::Vector3& pos, const engine::Vector3& size,
                             int layer = 0, bool trigger = false) {
        engine::GameObject* g = world.ActiveScene().CreateGameObject(name);
        g->transform().SetPosition(pos);
        g->SetLayer(layer);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return box;
    }
    engine::SphereCollider* Sphere(const std::string& name, const engine::Vector3& pos, float radius,
                                   int layer = 0, bool trigger = false) {
        engine::GameObject* g = Object(name, pos, layer);
        auto* s = g->AddComponent<engine::SphereCollider>();
        s->SetRadius(radius);
        s->SetTrigger(trigger);
        return s;
    }
    // A wide static floor whose top is at y = 0.
    engine::BoxCollider* Floor() { return Box("floor", {0, -0.5f, 0}, {100, 1, 100}); }
    // Work put off to the end of a frame, such as Destroy, is done only when this runs.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    engine::World world;
    // Not owned: the world holds the system, and AddSystem hands back this pointer to it.
    engine::PhysicsWorld* physics = nullptr;
};
