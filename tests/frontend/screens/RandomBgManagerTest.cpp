#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scenes/SceneFixture.h"
#include "frontend/screens/RandomBgManager.h"
#include "frontend/services/MissionState.h"

namespace {

// The mission controller's side of MissionState, with its state in the test's hands.
class Mission : public engine::Component, public MissionState::Controller {
public:
    bool playing = true;
    void Awake() override { MissionState::Attach(*this); }
    void OnDestroy() override { MissionState::Detach(*this); }
    bool InPlay() const override { return playing; }
};

engine::AudioClipPtr Clip(const std::string& name) {
    // Half a second, so each play is over long before the next.
    return std::make_shared<engine::AudioClip>(name, 1, engine::AudioClip::kRate,
                                               std::vector<float>(engine::AudioClip::kRate / 2, 0.1f));
}

struct Play {
    double at;
    bool fromFirstSound;
    engine::AudioClipPtr clip;
};

class RandomBgManagerTest : public SceneFixture {
protected:
    ~RandomBgManagerTest() override { engine::Time::SetTimeScale(1); }

    RandomBgManager* Make() {
        engine::GameObject* ambience = world.ActiveScene().CreateGameObject("Ambience");
        ambience->SetActive(false);
        source = ambience->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        auto* manager = ambience->AddComponent<RandomBgManager>();
        manager->firstSound = firstSound;
        manager->sound = sound;
        ambience->SetActive(true);
        began = engine::Time::timeAsDouble();
        return manager;
    }
    double Elapsed() const { return engine::Time::timeAsDouble() - began; }

    // Steps until `until` game seconds, calling `before` ahead of every frame, and returns the
    // plays heard: a clip that starts (again).
    std::vector<Play> Listen(double until, const std::function<void(double)>& before = {}) {
        std::vector<Play> plays;
        while (Elapsed() < until) {
            if (before) before(Elapsed());
            const bool wasPlaying = source->isPlaying();
            const float wasAt = source->time();
            const engine::AudioClipPtr wasClip = source->clip;
            Frames(1);
            if (source->isPlaying() && (!wasPlaying || source->clip != wasClip || source->time() < wasAt)) {
                const bool first = std::count(firstSound.begin(), firstSound.end(), source->clip) > 0;
                EXPECT_TRUE(first || std::count(sound.begin(), sound.end(), source->clip) > 0);
                plays.push_back({Elapsed(), first, source->clip});
            }
        }
        return plays;
    }

    std::vector<engine::AudioClipPtr> firstSound{Clip("Arrival_1"), Clip("Arrival_2")};
    std::vector<engine::AudioClipPtr> sound{Clip("Distant_1"), Clip("Distant_2"), Clip("Distant_3")};
    engine::AudioSource* source = nullptr;
    double began = 0;
};

struct AmbienceCase {
    const char* name;
    bool mission;
    // Game seconds [from, to) in which the mission is in play.
    std::vector<std::pair<double, double>> inPlay;
    float timeScale;
    // Game seconds of the repeats heard after the opening clip.
    std::vector<double> repeats;
};

class Ambience : public RandomBgManagerTest, public ::testing::WithParamInterface<AmbienceCase> {};

// The opening clip comes at once, from firstSound; then every 30 game seconds one clip of sound,
// but only while the mission is in play.
TEST_P(Ambience, TheFirstClipComesAtOnceAndThenOneEveryThirtySecondsInPlay) {
    const AmbienceCase& k = GetParam();
    engine::Time::SetTimeScale(k.timeScale);
    Mission* mission = nullptr;
    if (k.mission) mission = world.ActiveScene().CreateGameObject("Mission")->AddComponent<Mission>();
    Make();
    const std::vector<Play> plays = Listen(125, [&](double t) {
        if (!mission) return;
        mission->playing = false;
        for (const auto& [from, to] : k.inPlay)
            if (t >= from && t < to) mission->playing = true;
    });
    ASSERT_FALSE(plays.empty());
    EXPECT_TRUE(plays[0].fromFirstSound);
    EXPECT_LE(plays[0].at, 2 * kFrame * k.timeScale) << "on its first frame";
    std::vector<double> repeats;
    for (size_t i = 1; i < plays.size(); ++i) {
        EXPECT_FALSE(plays[i].fromFirstSound) << "at " << plays[i].at;
        repeats.push_back(plays[i].at);
    }
    ASSERT_EQ(repeats.size(), k.repeats.size());
    for (size_t i = 0; i < repeats.size(); ++i)
        EXPECT_NEAR(repeats[i], k.repeats[i], 2 * kFrame * k.timeScale);
}

INSTANTIATE_TEST_SUITE_P(
    RandomBgManager, Ambience,
    ::testing::Values(AmbienceCase{"InPlayThroughout", true, {{0, 1000}}, 1, {30, 60, 90, 120}},
                      AmbienceCase{"PausedFromTwentyToSeventy", true, {{0, 20}, {70, 1000}}, 1, {90, 120}},
                      AmbienceCase{"WonAfterForty", true, {{0, 40}}, 1, {30}},
                      AmbienceCase{"NotStartedUntilFortyFive", true, {{45, 1000}}, 1, {60, 90, 120}},
                      AmbienceCase{"NoMission", false, {}, 1, {}},
                      AmbienceCase{"InSlowMotion", true, {{0, 1000}}, 0.5f, {30, 60, 90, 120}}),
    [](const auto& info) { return std::string(info.param.name); });

// Clips are picked at random from their lists: over many repeats every clip of sound is heard.
TEST_F(RandomBgManagerTest, RepeatsPickAtRandomAmongTheClips) {
    engine::Random::InitState(7);
    world.ActiveScene().CreateGameObject("Mission")->AddComponent<Mission>();
    Make();
    const std::vector<Play> plays = Listen(30 * 40 + 1);
    ASSERT_EQ(plays.size(), 41u);
    for (const engine::AudioClipPtr& clip : sound)
        EXPECT_TRUE(std::any_of(plays.begin(), plays.end(), [&](const Play& p) { return p.clip == clip; }))
            << clip->name() << " is never heard";
}

// Disabled, it stays quiet; enabled again, the repeats go on 30 s later without a new opening.
TEST_F(RandomBgManagerTest, DisablingStopsTheRepeatsAndEnablingResumesThem) {
    world.ActiveScene().CreateGameObject("Mission")->AddComponent<Mission>();
    RandomBgManager* manager = Make();
    std::vector<Play> plays = Listen(45);
    ASSERT_EQ(plays.size(), 2u);
    manager->SetEnabled(false);
    plays = Listen(100);
    EXPECT_TRUE(plays.empty());
    manager->SetEnabled(true);
    plays = Listen(165);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FALSE(plays[0].fromFirstSound);
    EXPECT_NEAR(plays[0].at, 130, 2 * kFrame);
    EXPECT_NEAR(plays[1].at, 160, 2 * kFrame);
}

// The game's own ambience clips, as a mission scene names them: the siren opens, a distant battle
// follows 30 s into the mission.
TEST_F(RandomBgManagerTest, TheGamesAmbienceClipsPlayFromContent) {
    world.ActiveScene().CreateGameObject("Mission")->AddComponent<Mission>();
    const nlohmann::json entry = nlohmann::json::parse(R"({
        "name": "Ambience",
        "components": [
            { "type": "AudioSource", "playOnAwake": false },
            { "type": "RandomBgManager", "firstSound": ["Sounds/Ambience/Siren_Distant"],
              "sound": ["Sounds/Ambience/Distant_Battle_1", "Sounds/Ambience/Distant_Battle_2",
                        "Sounds/Ambience/Distant_Battle_3"] } ] })");
    engine::GameObject* ambience = engine::PrefabLoader::Instantiate(
        entry, "test-mission.json", world.ActiveScene(), nullptr, nullptr, nullptr);
    source = ambience->GetComponent<engine::AudioSource>();
    began = engine::Time::timeAsDouble();
    Frames(1);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name(), "Siren_Distant");
    EXPECT_TRUE(source->isPlaying());
    while (Elapsed() < 30.1) Frames(1);
    EXPECT_EQ(source->clip->name().rfind("Distant_Battle_", 0), 0u) << source->clip->name();
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
