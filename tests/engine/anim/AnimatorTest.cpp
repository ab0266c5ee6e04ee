/*
 * Steps Animators frame by frame and checks transitions, playback time, histories, warnings and
 * listeners. Parameters set between steps are acted on by the next step, whereas Play changes the
 * state at once. The usual step of 0.125 s is exact in binary, which lets many tests compare
 * normalized times with plain equality. Most tests load the fixture's weapon content; others bring
 * their own states or build a controller in code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimatorFixture.h"
#include "LogCapture.h"
#include "engine/core/Time.h"

using namespace engine;
using nlohmann::json;

namespace {

// Keeps the order of the records, oldest first.
std::vector<std::string> Names(const std::deque<Animator::StateRecord>& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r.name);
    return out;
}

// Follows the animator's state changes, as a weapon's model mover would.
class StateFollower : public Component {
public:
    std::vector<std::string> seen;
    void Follow(Animator& a) {
        // Passing this as the owner lets the animator drop the listener when the component is
        // destroyed. The lambda holds the same pointer, which would dangle otherwise.
        a.AddStateListener(
            this, [this](const std::string& entered, const std::string&) { seen.push_back(entered); });
    }
};

}  // namespace

TEST_F(AnimatorFixture, TriggerMovesToItsStateOnTheNextUpdateAndExitTimeReturns) {
    Animator* a = Load(WeaponContent());
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetTrigger("Fire");
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Fire");
    EXPECT_FALSE(a->IsTriggerSet("Fire"));  // used up by the transition
    // The step that entered Fire added no time to it. This one plays 0.125 of 0.25 s, which is
    // 0.5; the next reaches 1 and takes the exit transition.
    world.Step(kDt);
    EXPECT_EQ(a->NormalizedTime(), 0.5f);
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    // The state entered on loading is recorded too.
    EXPECT_EQ(Names(a->StateHistory()), (std::vector<std::string>{"Idle", "Fire", "Idle"}));
}

TEST_F(AnimatorFixture, ExitTimeBeforeTheEnd) {
    json content = json::parse(R"({ "states": [
        { "name": "Swing", "length": 1, "transitions": [ { "exitTime": 0.5, "to": "Recover" } ] },
        { "name": "Recover", "length": 1 },
        { "name": "Hum", "length": 1, "loop": true, "transitions": [ { "exitTime": 0.75, "to": "Recover", "offset": 0.25 } ] }
    ] })");
    Animator* a = Load(content);
    // Three steps reach 0.375, short of the exit at 0.5; the fourth lands on it exactly.
    Run(0.375f);
    EXPECT_EQ(a->CurrentStateName(), "Swing");
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Recover");
    // A looping state passes its exit time in its first run; the destination starts at its offset.
    a->Play("Hum", 0.8f);
    // Starting at 0.8 is already past 0.75, so the exit waits for the next pass, at 1.75. These
    // seven steps reach 1.675 and one more gives 1.8.
    Run(0.875f);
    EXPECT_EQ(a->CurrentStateName(), "Hum");
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Recover");
    EXPECT_EQ(a->NormalizedTime(), 0.25f);
}

TEST_F(AnimatorFixture, TriggerWaitsUntilAStateUsesItOrItIsReset) {
    Animator* a = Load(WeaponContent());
    a->SetTrigger("Fire");
    world.Step(kDt);
    a->SetTrigger("Reload");  // Fire has no Reload transition: kept for later
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Fire");
    EXPECT_TRUE(a->IsTriggerSet("Reload"));
    // Fire ends here and Idle is entered, but the waiting Reload trigger is not used in the same
    // step; it takes the next one.
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Reload");

    // Lets the 2 s reload finish, so the reset is tried from Idle, where Fire would otherwise be
    // taken.
    Run(2);
    a->SetTrigger("Fire");
    a->ResetTrigger("Fire");
    Run(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(AnimatorFixture, BoolHoldsAStateBothWays) {
    Animator* a = Load(WeaponContent());
    a->SetBool("Sprinting", true);
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Sprint");
    Run(2);
    EXPECT_EQ(a->CurrentStateName(), "Sprint");
    // Two seconds of a 0.5 s loop make 4 passes.
    EXPECT_EQ(a->CompletedLoops(), 4);
    a->SetBool("Sprinting", false);
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(AnimatorFixture, AnyStateTransitionLeavesEveryState) {
    Animator* a = Load(WeaponContent());
    a->SetTrigger("Reload");
    Run(0.5f);
    EXPECT_EQ(a->CurrentStateName(), "Reload");
    // Reload itself has no transition for Ready; the move comes from the anyState list.
    a->SetTrigger("Ready");
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Ready");
    a->SetTrigger("Ready");  // again while in it: starts over
    // The first of these three steps restarts Ready at 0 and the other two play 0.25 of 0.5 s,
    // giving 0.5. Without the restart it would be 0.75.
    Run(0.375f);
    EXPECT_EQ(a->CurrentStateName(), "Ready");
    EXPECT_EQ(a->NormalizedTime(), 0.5f);
}

TEST_F(AnimatorFixture, NumberConditions) {
    json content = json::parse(R"({ "states": [
        { "name": "Stand", "transitions": [
            { "float": "Speed", "greater": 0.5, "to": "Run" },
            { "conditions": [ { "int": "Mode", "equals": 2 }, { "bool": "Armed" } ], "to": "Aim" } ] },
        { "name": "Run", "loop": true, "transitions": [ { "float": "Speed", "less": 0.1, "to": "Stand" } ] },
        { "name": "Aim", "loop": true, "transitions": [ { "int": "Mode", "notEquals": 2, "to": "Stand" } ] }
    ] })");
    Animator* a = Load(content);
    // 0.3 lies between the two thresholds: Run is entered above 0.5 and left below 0.1, so a speed
    // in between changes neither state.
    a->SetFloat("Speed", 0.3f);
    a->SetInteger("Mode", 2);
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Stand");  // Armed still false
    // Aim needs both of its conditions, and a bool condition without a value tests for true.
    a->SetBool("Armed", true);
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Aim");
    a->SetInteger("Mode", 1);
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Stand");
    a->SetFloat("Speed", 2);
    a->SetBool("Armed", false);
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Run");
    a->SetFloat("Speed", 0);
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Stand");
}

TEST_F(AnimatorFixture, PlayEntersAtANormalizedTime) {
    Animator* a = Load(WeaponContent());
    a->Play("Reload", 0.5f);
    EXPECT_EQ(a->CurrentStateName(), "Reload");
    EXPECT_EQ(a->NormalizedTime(), 0.5f);
    // Half of the 2 s reload is left. Seven steps bring it to 0.9375, and the eighth to 1, where
    // it exits.
    Run(0.875f);
    EXPECT_EQ(a->CurrentStateName(), "Reload");
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    // Playing the current state again starts it over.
    a->Play("Idle", 0.25f);
    EXPECT_EQ(a->NormalizedTime(), 0.25f);
    EXPECT_EQ(Names(a->StateHistory()).back(), "Idle");
    // Idle, Reload, Idle and Idle again: replaying the current state is recorded as well.
    EXPECT_EQ(a->StateHistory().size(), 4u);
}

TEST_F(AnimatorFixture, SpeedParameterPlaysAStateBackwards) {
    // A window's open animation, closed by playing it from its end at speed -1.
    json content = json::parse(R"({ "states": [ { "name": "Idle", "length": 0.5, "speedParameter": "IS" } ],
                                    "parameters": { "floats": { "IS": 1 } } })");
    Animator* a = Load(content, "window");
    a->SetFloat("IS", 1);
    a->Play("Idle", 0);
    Run(0.25f);
    EXPECT_EQ(a->NormalizedTime(), 0.5f);
    a->SetFloat("IS", -1);
    a->Play("Idle", 1);
    // 0.125 s is a quarter of the 0.5 s state, taken off the starting 1.
    Run(0.125f);
    EXPECT_EQ(a->NormalizedTime(), 0.75f);
    // Longer than what is left, to show that backward play stops at 0 and does not go negative.
    Run(1);
    EXPECT_EQ(a->NormalizedTime(), 0.f);
}

TEST_F(AnimatorFixture, SpeedAndTimeScale) {
    Animator* a = Load(WeaponContent());
    a->speed = 2;
    a->Play("Reload");
    // At speed 2, half a second plays 1 s of the 2 s reload.
    Run(0.5f);
    EXPECT_EQ(a->NormalizedTime(), 0.5f);
    Time::SetTimeScale(0);
    Run(1);
    EXPECT_EQ(a->NormalizedTime(), 0.5f);
    // Time scale is still 0, so progress now comes from the unscaled delta. The animator's own
    // speed still applies: 0.25 s × 2 is a quarter of the state.
    a->unscaledTime = true;
    Run(0.25f);
    EXPECT_EQ(a->NormalizedTime(), 0.75f);
}

TEST_F(AnimatorFixture, TriggerRecordKeepsTheLastTriggersWithTheirFrames) {
    json content = WeaponContent();
    // Four triggers are set below, so the oldest, Fire, falls out of the record.
    content["historySize"] = 3;
    Animator* a = Load(content);
    a->SetTrigger("Fire");
    world.Step(kDt);
    a->SetTrigger("Reload");
    a->SetTrigger("Neutral");
    world.Step(kDt);
    a->SetTrigger("Ready");
    const auto& record = a->TriggerHistory();
    ASSERT_EQ(record.size(), 3u);
    EXPECT_EQ(record[0].name, "Reload");
    EXPECT_EQ(record[1].name, "Neutral");
    EXPECT_EQ(record[2].name, "Ready");
    EXPECT_EQ(record[0].frame, record[1].frame);
    EXPECT_EQ(record[2].frame, record[1].frame + 1);
    // No transition uses Neutral; its entry in the "triggers" list is what declares it.
    EXPECT_TRUE(record[1].declared);
}

TEST_F(AnimatorFixture, UndeclaredTriggerIsWarnedOnceAndRecorded) {
    // Must exist before the animator logs anything, or the warnings go to the previous logger.
    LogCapture log;
    Animator* a = Load(WeaponContent());
    a->SetTrigger("Fier");
    a->SetTrigger("Fier");
    a->SetTrigger("Fire");
    // An unknown state leaves the animator in Idle, from where the Fire trigger still works.
    a->Play("Relaod");
    a->SetBool("Sprint", true);  // the state's name, not the bool's
    world.Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Fire");
    EXPECT_EQ(log.Count("trigger 'Fier' is not declared"), 1);
    EXPECT_EQ(log.Count("no state 'Relaod'"), 1);
    EXPECT_EQ(log.Count("bool 'Sprint' is not declared"), 1);
    // One warning each for Fier, Relaod and Sprint. The second Fier is not logged again but is
    // kept in the trigger history, which therefore holds three entries.
    EXPECT_EQ(log.Count("'weapon'"), 3);
    EXPECT_EQ(log.Count("'Fire'"), 0);
    ASSERT_EQ(a->TriggerHistory().size(), 3u);
    EXPECT_FALSE(a->TriggerHistory()[0].declared);
    EXPECT_TRUE(a->TriggerHistory()[2].declared);
    EXPECT_EQ(a->UndeclaredNames(), (std::set<std::string, std::less<>>{"Fier", "Relaod", "Sprint"}));
}

TEST_F(AnimatorFixture, TriggerOfTheWrongTypeIsUndeclared) {
    LogCapture log;
    json content = WeaponContent();
    Animator* a = Load(content);
    // The content declares Sprinting as a bool by testing it as one, so the name is known but not
    // as a trigger.
    a->SetTrigger("Sprinting");
    EXPECT_EQ(log.Count("trigger 'Sprinting'"), 1);
    EXPECT_FALSE(a->TriggerHistory().back().declared);
}

TEST_F(AnimatorFixture, ListenersHearEveryStateChange) {
    Animator* a = Load(WeaponContent());
    std::vector<std::string> changes;
    int id = a->AddStateListener([&](const std::string& entered, const std::string& previous) {
        changes.push_back(previous + ">" + entered);
    });
    a->SetTrigger("Fire");
    // Long enough to enter Fire, finish it and return to Idle, which gives two changes.
    Run(0.5f);
    a->Play("Ready", 0.5f);
    EXPECT_EQ(changes, (std::vector<std::string>{"Idle>Fire", "Fire>Idle", "Idle>Ready"}));
    a->RemoveStateListener(id);
    // Ready ends and returns to Idle during this second, so a change does happen that a listener
    // still attached would hear.
    Run(1);
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(AnimatorFixture, ListenerOfADestroyedComponentIsDropped) {
    Animator* a = Load(WeaponContent());
    GameObject* model = world.ActiveScene().CreateGameObject("model");
    auto* follower = model->AddComponent<StateFollower>();
    follower->Follow(*a);
    // Listeners are called inside Play, so the follower has its entry before any step.
    a->Play("Fire");
    EXPECT_EQ(follower->seen, (std::vector<std::string>{"Fire"}));
    Destroy(model);
    world.Step(kDt);
    // The follower's memory is gone; a call into it would fail under AddressSanitizer.
    Run(0.5f);
    // One more state change, which would reach the follower if it were still on the list.
    a->Play("Reload");
    EXPECT_EQ(a->CurrentStateName(), "Reload");
}

TEST_F(AnimatorFixture, ReEnablingReturnsToTheDefaultStateUnlessKept) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "reset");
        json content = WeaponContent();
        content["keepStateOnDisable"] = keep;
        Animator* a = Load(content);
        a->SetBool("Sprinting", true);
        world.Step(kDt);
        ASSERT_EQ(a->CurrentStateName(), "Sprint");
        a->gameObject().SetActive(false);
        a->gameObject().SetActive(true);
        EXPECT_EQ(a->CurrentStateName(), keep ? "Sprint" : "Idle");
        // Parameters are reset along with the state; were Sprinting still true, the next step
        // would leave Idle again.
        EXPECT_EQ(a->GetBool("Sprinting"), keep);
        Destroy(&a->gameObject());
        world.Step(kDt);
    }
}

TEST_F(AnimatorFixture, StatesSetFromCode) {
    GameObject* go = world.ActiveScene().CreateGameObject("camera");
    auto* a = go->AddComponent<Animator>();
    // Without a controller the name is empty, not an error.
    EXPECT_EQ(a->CurrentStateName(), "");
    // Built from the inside out, because push_back and the states list take copies: conditions
    // must be in a transition, and transitions in a state, before each is added.
    AnimatorController c;
    AnimatorState idle;
    idle.name = "CamIdle";
    idle.loop = true;
    AnimatorTransition toReload;
    toReload.to = "CamReloadPistol";
    toReload.conditions.push_back(
        {.test = AnimatorCondition::Test::TriggerSet, .parameter = "CamReloadPistol"});
    idle.transitions.push_back(toReload);
    AnimatorState reload;
    reload.name = "CamReloadPistol";
    reload.length = 0.5f;
    AnimatorTransition back;
    back.to = "CamIdle";
    back.exitTime = 1.f;
    reload.transitions.push_back(back);
    c.states = {idle, reload};
    // Enters the first state at once, as loading from content does.
    a->SetController(c);
    EXPECT_EQ(a->CurrentStateName(), "CamIdle");
    a->SetTrigger("CamReloadPistol");
    Run(0.25f);
    EXPECT_EQ(a->CurrentStateName(), "CamReloadPistol");
    Run(0.5f);
    EXPECT_EQ(a->CurrentStateName(), "CamIdle");
}
