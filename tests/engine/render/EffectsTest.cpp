/*
 * Runs particle systems, decals and lines in a small world and checks how they age, fade and
 * remove themselves. Make configures a component from JSON fields and then activates its object;
 * Run advances the world in steps of 1/50 s. Tests that expect an object to vanish hold a Ref to
 * it, which turns false once it is gone, and leave the component pointer alone from then on.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Decal.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 50;

// A headless world stepped at a fixed delta: effects simulate without any GL.
class Effects : public ::testing::Test {
protected:
    // A fixed seed makes the random particle directions the same on each run.
    void SetUp() override { Random::InitState(7); }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest count: 0.3 s is 15 steps even if the division comes out
        // just under 15.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) world.Step(kDt);
    }
    template <class T>
    T* Make(const nlohmann::json& fields, GameObject** out = nullptr) {
        GameObject* go = world.ActiveScene().CreateGameObject("Effect");
        // Kept inactive until the fields are read, so the component starts with its settings in
        // place; a burst is already there when SetActive(true) returns. If Configure throws, the
        // exception reaches the test and `out` is not written.
        go->SetActive(false);
        T* c = go->AddComponent<T>();
        ConfigReader reader(fields, "templates/effects/test.json", "Effect", "T");
        c->Configure(reader);
        go->SetActive(true);
        if (out) *out = go;
        return c;
    }
    World world;
};

}  // namespace

TEST_F(Effects, BurstParticlesLiveTheirLifetimeThenTheObjectGoes) {
    GameObject* go = nullptr;
    auto* ps =
        Make<ParticleSystem>({{"burstCount", 30}, {"startLifetime", 0.5}, {"destroyWhenDone", true}}, &go);
    Ref<GameObject> ref(go);
    EXPECT_EQ(ps->particleCount(), 30);
    Run(0.3f);
    EXPECT_EQ(ps->particleCount(), 30);
    // Brings the age to 0.6, past the lifetime of 0.5.
    Run(0.3f);
    EXPECT_EQ(ps->particleCount(), 0);
    Run(0.6f);
    EXPECT_FALSE(ref) << "a finished one-shot effect should remove itself";
}

TEST_F(Effects, ParticlesLeaveAlongForwardWithinTheConeAndFall) {
    auto* ps = Make<ParticleSystem>({{"burstCount", 200},
                                     {"startSpeed", 10},
                                     {"spreadAngle", 20},
                                     {"gravityModifier", 1},
                                     {"startLifetime", 5}});
    // Checked before a step runs, while gravity has not yet bent the velocities. The spread is
    // measured from the axis, so at 20 degrees the cosine is at least about 0.94.
    for (const auto& p : ps->Particles()) {
        const float cosAngle = glm::dot(glm::normalize(p.velocity), Vector3(0, 0, 1));
        ASSERT_GE(cosAngle, std::cos(20 * math::kDeg2Rad) - 1e-4f);
    }
    Run(1);
    float meanY = 0;
    for (const auto& p : ps->Particles()) meanY += p.position.y;
    meanY /= static_cast<float>(ps->particleCount());
    // Straight-line flight is around y = 0; a second of gravity drops it by about g / 2.
    EXPECT_NEAR(meanY, -9.81f / 2, 0.6f);
}

TEST_F(Effects, SizeAndColourFollowEachParticlesLife) {
    auto* ps = Make<ParticleSystem>({{"burstCount", 1},
                                     {"startLifetime", 1},
                                     {"startSize", 0.2},
                                     {"endSize", 1.0},
                                     {"startColor", {1, 1, 0, 1}},
                                     {"endColor", {1, 0, 0, 0}}});
    Run(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    const auto& p = ps->Particles()[0];
    // At half life the size is 0.2 + (1.0 - 0.2) x 0.5 = 0.6, while green and alpha have gone from
    // 1 to 0.5.
    EXPECT_NEAR(ps->SizeOf(p), 0.6f, 0.02f);
    Color c = ps->ColorOf(p);
    EXPECT_NEAR(c.g, 0.5f, 0.02f);
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
}

TEST_F(Effects, LoopingEmissionKeepsAStreamUntilStopped) {
    auto* ps = Make<ParticleSystem>({{"burstCount", 0},
                                     {"emissionRate", 100},
                                     {"looping", true},
                                     {"duration", 0.5},
                                     {"startLifetime", 0.2}});
    // One second is twice the duration, so particles are still coming only because the system
    // loops.
    Run(1);
    // A steady state of rate x lifetime.
    EXPECT_NEAR(ps->particleCount(), 20, 3);
    // Ends emission but lets living particles finish; 0.3 s outlasts their 0.2 s.
    ps->Stop();
    Run(0.3f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Effects, ParticleCountNeverPassesTheCap) {
    auto* ps = Make<ParticleSystem>({{"burstCount", 500}, {"maxParticles", 64}, {"startLifetime", 2}});
    EXPECT_EQ(ps->particleCount(), 64);
    // No step has run, so no particle has died and Emit finds no room.
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 64);
}

TEST_F(Effects, BadParticleContentIsRefused) {
    EXPECT_THROW(Make<ParticleSystem>({{"startLifetime", 0}}), ContentError);
    EXPECT_THROW(Make<ParticleSystem>({{"burstCount", -3}}), ContentError);
    EXPECT_THROW(Make<ParticleSystem>({{"startColor", "red"}}), ContentError);
}

TEST_F(Effects, DecalsFadeAtTheEndOfTheirLifetimeAndGo) {
    GameObject* go = nullptr;
    auto* decal = Make<Decal>({{"lifetime", 2}, {"fadeTime", 1}}, &go);
    Ref<GameObject> ref(go);
    Run(0.5f);
    EXPECT_FLOAT_EQ(decal->Fade(), 1);
    // The fade begins at 2 - 1 = 1 s. At 1.5 s half of it is left, and at 2.1 s the decal is gone.
    Run(1);
    EXPECT_NEAR(decal->Fade(), 0.5f, 0.03f);
    Run(0.6f);
    EXPECT_FALSE(ref);
}

TEST_F(Effects, TracersFadeFromEachSetAndCanRemoveThemselves) {
    GameObject* go = nullptr;
    auto* line = Make<LineRenderer>({{"fadeTime", 0.2}, {"destroyAfterFade", true}}, &go);
    Ref<GameObject> ref(go);
    Run(0.1f);
    EXPECT_NEAR(line->Fade(), 0.5f, 0.06f);
    // New positions start the fade again from full. The 0.3 s that follow then outlast the 0.2 s
    // fade.
    line->SetPositions({0, 0, 0}, {0, 0, 10});
    EXPECT_FLOAT_EQ(line->Fade(), 1);
    Run(0.3f);
    EXPECT_FALSE(ref);
}

TEST_F(Effects, LocalSpaceLinesFollowTheirObject) {
    GameObject* go = nullptr;
    auto* line = Make<LineRenderer>(
        {{"useWorldSpace", false}, {"startPoint", {0, 0, 0}}, {"endPoint", {0, 0, 2}}}, &go);
    go->transform().SetPosition({5, 0, 0});
    go->transform().SetEulerAngles({0, 90, 0});
    // A yaw of 90 turns +Z into +X, so the local end (0, 0, 2) lands at x = 5 + 2 = 7. No step
    // runs after the move, so the ends must follow the transform at once.
    EXPECT_NEAR(glm::length(line->WorldStart() - Vector3(5, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(line->WorldEnd() - Vector3(7, 0, 0)), 0, 1e-5f);
}
