/*
 * Checks that StatePose moves scale and alpha along curves keyed to an Animator state's normalized
 * time. Curve evaluation is tested by itself; the Posed tests load a panel through PrefabLoader,
 * step the world and read the transform and CanvasGroup. Broken content must raise a ContentError
 * while loading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/StatePose.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

namespace {

// Eight frames play one second, the whole length of either panel state.
constexpr float kDt = 0.125f;

// A panel whose "Open" state (1 s) grows it from 0.5 to 1 and fades it in over its first half.
class Posed : public ::testing::Test {
protected:
    GameObject* Load(const nlohmann::json& components) {
        nlohmann::json tmpl = {{"name", "Panel"}, {"components", components}};
        return PrefabLoader::Instantiate(tmpl, "test/Panel.json", world.ActiveScene(), nullptr, nullptr,
                                         nullptr);
    }
    static nlohmann::json Panel() {
        return nlohmann::json::parse(R"([
            {"type": "CanvasGroup"},
            {"type": "Animator", "states": [{"name": "Open", "length": 1, "speedParameter": "Dir"},
                                            {"name": "Other", "length": 1}],
             "parameters": {"floats": {"Dir": 1}}},
            {"type": "StatePose", "states": {"Open": {"scale": [[0, 0.5], [1, 1]],
                                                     "alpha": [[0, 0], [0.5, 1]]}}}])");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
    World world;
};

}  // namespace

TEST(StatePoseCurve, IsLinearBetweenKeysAndFlatOutside) {
    // At 0.4, halfway from 1 to 3, the value is 2, and at 0.8, halfway from 3 to 2, it is 2.5.
    // Before 0.2 and after 1 the nearest key's value holds.
    StatePose::Curve curve{{{0.2f, 1}, {0.6f, 3}, {1, 2}}};
    struct Case {
        float t, value;
    };
    for (const Case& c : {Case{0, 1}, Case{0.2f, 1}, Case{0.4f, 2}, Case{0.6f, 3}, Case{0.8f, 2.5f},
                          Case{1, 2}, Case{1.5f, 2}, Case{-1, 1}}) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-5f);
    }
}

// Forwards the curves run from their start; played backwards from the end they run back.
TEST_F(Posed, FollowsTheStateForwardsAndBackwards) {
    GameObject* panel = Load(Panel());
    auto* animator = panel->GetComponent<Animator>();
    auto* group = panel->GetComponent<CanvasGroup>();
    Frames(2);  // a quarter of the state
    // At 0.25 the scale is 0.5 + 0.25 × 0.5 = 0.625. Alpha reaches 1 at 0.5, so it is halfway
    // there.
    EXPECT_NEAR(panel->transform().GetLocalScale().x, 0.625f, 1e-4f);
    EXPECT_NEAR(panel->transform().GetLocalScale().y, 0.625f, 1e-4f);
    EXPECT_EQ(panel->transform().GetLocalScale().z, 1) << "z is left alone";
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    // Ten frames make 1.25 s, past the end, where both curves hold their last value.
    Frames(8);
    EXPECT_NEAR(panel->transform().GetLocalScale().x, 1, 1e-4f);
    EXPECT_NEAR(group->alpha, 1, 1e-4f);

    animator->SetFloat("Dir", -1);
    animator->Play("Open", 1);
    // Six frames take 0.75 off the starting 1, so the values at 0.25 come back.
    Frames(6);  // back to a quarter
    EXPECT_NEAR(panel->transform().GetLocalScale().x, 0.625f, 1e-4f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);

    // A state it does not name leaves the pose where it was.
    animator->Play("Other", 0);
    // Other is half played by now, yet the scale from Open stays.
    Frames(4);
    EXPECT_NEAR(panel->transform().GetLocalScale().x, 0.625f, 1e-4f);
}

TEST_F(Posed, BrokenContentIsRefused) {
    struct Case {
        const char* what;
        const char* components;
        const char* message;
    };
    // Each entry breaks one rule, and its message is a fragment of the expected error. The first
    // five include an Animator with the state S, so that a missing animator cannot be the cause.
    const std::vector<Case> cases = {
        {"times falling", R"([{"type": "Animator", "states": [{"name": "S"}]},
            {"type": "StatePose", "states": {"S": {"scale": [[0.5, 1], [0.2, 2]]}}}])",
         "must rise"},
        {"time beyond 1", R"([{"type": "Animator", "states": [{"name": "S"}]},
            {"type": "StatePose", "states": {"S": {"scale": [[0, 1], [2, 2]]}}}])",
         "within 0..1"},
        {"unknown curve", R"([{"type": "Animator", "states": [{"name": "S"}]},
            {"type": "StatePose", "states": {"S": {"colour": [[0, 1]]}}}])",
         "unknown curve"},
        {"a key that is no pair", R"([{"type": "Animator", "states": [{"name": "S"}]},
            {"type": "StatePose", "states": {"S": {"alpha": [[0, 1, 2]]}}}])",
         "[time, value]"},
        {"alpha without a canvas group", R"([{"type": "Animator", "states": [{"name": "S"}]},
            {"type": "StatePose", "states": {"S": {"alpha": [[0, 1]]}}}])",
         "no CanvasGroup"},
        {"no animator", R"([{"type": "StatePose", "states": {"S": {"scale": [[0, 1]]}}}])",
         "needs an Animator"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Load(nlohmann::json::parse(c.components));
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
