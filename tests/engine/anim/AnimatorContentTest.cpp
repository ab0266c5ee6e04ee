/*
 * Loads Animators from JSON and checks what is refused and what the defaults are. The
 * parameterised test feeds one broken component at a time through the fixture's Load and looks for
 * the file, the object and the fault in the ContentError. The remaining tests load valid content,
 * or call Configure directly, and read the state and parameters back without stepping the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimatorFixture.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"

using namespace engine;
using nlohmann::json;

namespace {

// One refusal: name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores. The message is a fragment, not the whole error text.
struct BrokenCase {
    std::string name;
    std::string fields;  // the Animator's fields
    std::string message;
};

// AnimatorFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class AnimatorContent : public AnimatorFixture, public ::testing::WithParamInterface<BrokenCase> {};

}  // namespace

TEST_P(AnimatorContent, BrokenContentIsRefusedNamingTheFileObjectAndFault) {
    const BrokenCase& c = GetParam();
    try {
        // The fields must be valid JSON, since a parse error is not a ContentError and would fail
        // the test. The name "gun" is what makes Load report the file as test/gun.json.
        Load(json::parse(c.fields), "gun");
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("test/gun.json"), std::string::npos) << what;
        EXPECT_NE(what.find("'gun'"), std::string::npos) << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
}

// Each entry holds one fault, so the fragment can only come from the check it is meant for.
// Misspellings such as 'lenght', 'Fier', 'sped' and 'valeu' are the faults under test and must
// stay. Fragments that spell out a path, such as "transitions[0]: conditions[0]: field 'valeu'",
// also pin down that the error leads to the exact place, with indices from 0. The integer case
// exceeds 2147483647, the largest 32-bit signed value.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorContent,
    ::testing::Values(
        BrokenCase{"MisspelledStateKey", R"({"states": [{"name": "Idle", "lenght": 1}]})",
                   "component Animator: states[0] \"Idle\": field 'lenght': unknown field"},
        BrokenCase{"TransitionToNowhere",
                   R"({"states": [{"name": "Idle", "transitions": [{"trigger": "Fire", "to": "Fier"}]}]})",
                   "goes to 'Fier', which is not a state"},
        BrokenCase{"MissingDefault", R"({"states": [{"name": "Idle"}], "default": "Run"})", "no state 'Run'"},
        BrokenCase{"TransitionWithoutCondition",
                   R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})", "needs a condition"},
        BrokenCase{"DuplicateState", R"({"states": [{"name": "A"}, {"name": "A"}]})", "used twice"},
        BrokenCase{"NoStates", R"({"states": []})", "at least one state"},
        BrokenCase{"StateWithoutName", R"({"states": [{"length": 1}]})", "states[0]: field 'name': missing"},
        BrokenCase{"TriggerUsedAsBool",
                   R"({"states": [{"name": "A", "transitions": [{"bool": "Fire", "to": "A"}]}],
                       "parameters": {"triggers": ["Fire"]}})",
                   "'Fire' is used as a bool but is a trigger"},
        BrokenCase{"FloatWithoutComparison",
                   R"({"states": [{"name": "A", "transitions": [{"float": "Speed", "to": "A"}]}]})",
                   "needs \"greater\" or \"less\""},
        BrokenCase{
            "TwoParametersInOneCondition",
            R"({"states": [{"name": "A", "transitions": [{"trigger": "X", "bool": "Y", "to": "A"}]}]})",
            "one condition tests one parameter"},
        BrokenCase{"NegativeLength", R"({"states": [{"name": "A", "length": -1}]})", "cannot be negative"},
        BrokenCase{"WrongValueType", R"({"states": [{"name": "A", "loop": "yes"}]})",
                   "states[0] \"A\": field 'loop': expected true or false"},
        BrokenCase{"BadParameterDefault",
                   R"({"states": [{"name": "A"}], "parameters": {"floats": {"IS": "one"}}})",
                   "component Animator: parameters: floats: field 'IS': expected a number"},
        BrokenCase{"UnknownField", R"({"states": [{"name": "A"}], "sped": 2})",
                   "component Animator: field 'sped': unknown field"},
        BrokenCase{
            "MisspeltConditionKey",
            R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"trigger": "F", "valeu": 1}]}]}]})",
            "transitions[0]: conditions[0]: field 'valeu': unknown field"},
        BrokenCase{
            "IntTooLarge",
            R"({"states": [{"name": "A", "transitions": [{"int": "Mode", "equals": 3000000000, "to": "A"}]}]})",
            "transitions[0]: field 'equals': 3000000000 is more than 2147483647"},
        BrokenCase{
            "ValueWithoutParameter",
            R"({"states": [{"name": "A", "transitions": [{"value": true, "exitTime": 1, "to": "A"}]}]})",
            "transitions[0]: field 'value': needs a parameter to test"}),
    [](const auto& info) { return info.param.name; });

TEST_F(AnimatorFixture, DefaultStateIsTheFirstWhenNotNamed) {
    Animator* a =
        Load(json::parse(R"({"states": [{"name": "CamIdle", "loop": true}, {"name": "CamReloadMP5"}]})"));
    // The state is entered while loading, so no step is needed.
    EXPECT_EQ(a->CurrentStateName(), "CamIdle");
}

TEST_F(AnimatorFixture, ParametersStartAtTheirDeclaredDefaults) {
    // Rate and Speed are missing from "parameters"; being named by a state's speedParameter and by
    // a condition is enough to create them.
    Animator* a = Load(json::parse(R"({
        "states": [{"name": "A", "speedParameter": "Rate", "transitions": [{"float": "Speed", "greater": 0.5, "to": "A"}]}],
        "parameters": {"bools": {"Armed": true}, "floats": {"IS": 0.5}, "ints": {"Mode": 3}}})"));
    EXPECT_TRUE(a->GetBool("Armed"));
    // 0.5 has an exact binary form, so plain equality is sound.
    EXPECT_EQ(a->GetFloat("IS"), 0.5f);
    EXPECT_EQ(a->GetInteger("Mode"), 3);
    // A speed multiplier plays at speed 1 until set; a tested float starts at 0.
    EXPECT_EQ(a->GetFloat("Rate"), 1.f);
    EXPECT_EQ(a->GetFloat("Speed"), 0.f);
}

TEST_F(AnimatorFixture, TemplateOverrideReplacesOnePart) {
    // Configure twice, as an override does: the second call only names the default.
    GameObject* go = world.ActiveScene().CreateGameObject("gun");
    auto* a = go->AddComponent<Animator>();
    // A braced list of pairs that start with a string becomes a JSON object, here with a single
    // key.
    json first = {{"states", json::parse(R"([{"name": "Idle"}, {"name": "Ready"}])")}};
    json second = {{"default", "Ready"}};
    // The file, object and component names given to the reader take the place of those the loader
    // would supply.
    ConfigReader r1(first, "t.json", "gun", "Animator");
    a->Configure(r1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    ConfigReader r2(second, "t.json", "gun", "Animator");
    a->Configure(r2);
    EXPECT_EQ(a->CurrentStateName(), "Ready");
    // The second call had no "states" key, so the two states from the first must survive it, and
    // its default is looked up among them.
    EXPECT_EQ(a->Controller().states.size(), 2u);
}
