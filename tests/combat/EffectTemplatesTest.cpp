/*
 * Spawns effects from the game's shared object pool and checks that each template looks, sounds
 * and lasts as its users need. The fixture creates the pool from its template, and the tests then
 * reach entries either by fixed index or by the path found through IndexOf. The fixed indices make
 * the order of the registry part of what is tested: moving an entry breaks the callers that use
 * its number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "TemplateFixture.h"
#include "combat/FloatingText.h"
#include "combat/ObjectPool.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Decal.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class SharedPool : public TemplateWorld {
protected:
    void SetUp() override {
        // The pool has to be created first, because the instance read on the next line is set by
        // it.
        root = Make("templates/pools/ObjectPool");
        pool = ObjectPool::instance;
        ASSERT_NE(pool, nullptr);
    }
    // Gives the index of the first pool with this path, which is the number SpawnPooledObj
    // expects, or -1 if there is none.
    int IndexOf(const std::string& prefab) const {
        for (int i = 0; i < pool->PoolCount(); ++i)
            if (pool->objRegistry[static_cast<size_t>(i)].prefab == prefab) return i;
        return -1;
    }

    GameObject* root = nullptr;
    ObjectPool* pool = nullptr;
};

}  // namespace

TEST_F(SharedPool, IndexSixIsTheFloatingDamageNumber) {
    ASSERT_GT(pool->PoolCount(), 6);
    GameObject* number = pool->SpawnPooledObj(6, {0, 1, 3}, Quaternion(1, 0, 0, 0));
    ASSERT_NE(number, nullptr);
    EXPECT_NE(number->GetComponent<FloatingText>(), nullptr);
}

// The flesh impact of blood colour c (the settings' index: 0 green, 1 blue, 2 red) is pool 3 + c.
TEST_F(SharedPool, FleshImpactsFollowTheBloodColourIndex) {
    struct Case {
        int bloodColor;
        int dominantChannel;
    };
    // The second number is a position in r, g, b. Blood colour 0 is green, so pool 3 must have its
    // largest value at position 1; max_element minus the start of the array gives that position.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 0}}) {
        GameObject* fx = pool->SpawnPooledObj(3 + c.bloodColor, {0, 1, 0}, Quaternion(1, 0, 0, 0));
        ASSERT_NE(fx, nullptr);
        auto* blood = fx->GetComponent<ParticleSystem>();
        ASSERT_NE(blood, nullptr);
        const float rgb[3] = {blood->startColor.r, blood->startColor.g, blood->startColor.b};
        EXPECT_EQ(std::max_element(rgb, rgb + 3) - rgb, c.dominantChannel) << "blood colour " << c.bloodColor;
        EXPECT_FALSE(blood->additive) << "blood is matter, not light";
    }
}

TEST_F(SharedPool, EveryEffectTemplateIsPooledAndIdleUntilSpawned) {
    for (const std::string& path : TemplatesIn("templates/effects"))
        EXPECT_GE(IndexOf(path), 0) << path << " is not pooled";
    for (const MultiDimensionalPool& p : pool->objRegistry) {
        // Each pool is filled to its full size in advance, with every object inactive and parented
        // to the pool's root.
        ASSERT_EQ(static_cast<int>(p.pooledObjs.size()), p.poolSize) << p.prefab;
        for (const auto& obj : p.pooledObjs) {
            ASSERT_TRUE(obj) << p.prefab;
            EXPECT_FALSE(obj->activeSelf()) << p.prefab;
            EXPECT_EQ(obj->transform().GetParent(), &root->transform()) << p.prefab;
        }
    }
}

// Pooled effects are handed out again and again: none may remove itself when its effect is over.
// (Projectile pools are left out: a shell or grenade goes back to its pool after its blast.)
TEST_F(SharedPool, SpawnedEffectsOutliveTheirEffect) {
    // Held by Ref and not by plain pointer, so that an object destroyed in the meantime shows up
    // as empty in the check below.
    std::vector<std::pair<int, Ref<GameObject>>> spawned;
    // Finding the folder name at position 0 means the path starts with it, which keeps the
    // projectile pools out.
    for (int i = 0; i < pool->PoolCount(); ++i)
        if (pool->objRegistry[static_cast<size_t>(i)].prefab.rfind("templates/effects/", 0) == 0)
            spawned.emplace_back(
                i, pool->SpawnPooledObj(i, {static_cast<float>(i), 1, 2}, Quaternion(1, 0, 0, 0)));
    ASSERT_FALSE(spawned.empty());
    // 1200 frames, long enough for an effect that removes itself when finished to have done so.
    Frames(60 * 20);
    for (const auto& [i, obj] : spawned) {
        ASSERT_TRUE(obj) << pool->objRegistry[static_cast<size_t>(i)].prefab;
        EXPECT_TRUE(obj->activeInHierarchy()) << pool->objRegistry[static_cast<size_t>(i)].prefab;
    }
}

TEST_F(SharedPool, ImpactsBurstAndSoundWhenSpawned) {
    for (const char* path : {"templates/effects/Impact_Default", "templates/effects/Impact_Metal",
                             "templates/effects/Impact_Flesh_Red", "templates/effects/Explosion",
                             "templates/effects/ZombieExplosion"}) {
        SCOPED_TRACE(path);
        const int index = IndexOf(path);
        ASSERT_GE(index, 0);
        GameObject* fx = pool->SpawnPooledObj(index, {0, 1, 2}, Quaternion(1, 0, 0, 0));
        auto* sound = fx->GetComponent<AudioSource>();
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(sound->isPlaying());
        EXPECT_EQ(sound->spatialBlend, 1.f) << "heard from where it happens";
        // No frame has run since the spawn, so the particles counted here must come from a burst
        // at that moment. Child systems are included, as an effect may be built from several.
        int particles = 0;
        for (ParticleSystem* ps : fx->GetComponentsInChildren<ParticleSystem>())
            particles += ps->particleCount();
        EXPECT_GT(particles, 5);
    }
}

TEST_F(SharedPool, BulletMarksStayUntilThePoolTakesThemBack) {
    const int index = IndexOf("templates/effects/BulletMark");
    ASSERT_GE(index, 0);
    GameObject* mark = pool->SpawnPooledObj(index, {0, 1, 2}, Quaternion(1, 0, 0, 0));
    auto* decal = mark->GetComponent<Decal>();
    ASSERT_NE(decal, nullptr);
    // After 1800 frames the mark must still be active at full strength, since taking it back is
    // left to the pool.
    Frames(60 * 30);
    EXPECT_TRUE(mark->activeInHierarchy());
    EXPECT_NEAR(decal->Fade(), 1.f, 1e-6f) << "no fade-out while it is on a wall";
}
