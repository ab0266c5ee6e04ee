/*
 * Exercises EventManager, a bus that keeps an ordered list of listeners for each event name, and
 * the EventDispatcher through which the program shares one such bus. Probes append a line to a
 * common list when called, so a single comparison checks who ran, in which order and with what
 * value. The tests cover how a listener is identified for removal, how the signature of the
 * listeners already present binds later registrations and triggers, and what happens when
 * listeners throw or change the bus during a trigger. Signature mistakes surface as EventException
 * with exact messages, whereas other exceptions from listeners end up in the log. At the end a
 * component registers while enabled and unregisters while disabled, which is the intended use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventException.h"
#include "frontend/services/EventListener.h"
#include "frontend/services/EventManager.h"
#include "frontend/services/EventStringEnum.h"

namespace {

using Calls = std::vector<std::string>;

const std::string kVolume = EventStringEnum::OnVolumeChanged;
const std::string kMoney = EventStringEnum::OnMoneyNumChanged;
const std::string kSensitivity = EventStringEnum::OnSensitivityValueChanged;
const std::string kPromotion = EventStringEnum::OnPromotionAdsOn;
const std::string kDamage = EventStringEnum::OnDamageEffect;
const std::string kSelectedMap = EventStringEnum::OnSelectedMapChanged;

// One handler for each signature the tests need. Each line starts with the probe's name, so two
// probes with the same handler can be told apart. The list is borrowed and must outlive the probe.
struct Probe {
    std::string name;
    Calls* calls;
    void Alpha() { calls->push_back(name + ".Alpha"); }
    void Beta() { calls->push_back(name + ".Beta"); }
    void OnFloat(float v) { calls->push_back(name + ".float " + std::to_string(v)); }
    void OnInt(int v) { calls->push_back(name + ".int " + std::to_string(v)); }
    void OnBool(bool v) { calls->push_back(name + ".bool " + (v ? "true" : "false")); }
    void OnText(const std::string& v) { calls->push_back(name + ".text " + v); }
    // Accepts a null shooter and writes it as null instead of reading its name.
    void OnDamage(engine::GameObject* shooter, bool add) {
        calls->push_back(name + ".damage " + (shooter ? shooter->name : "null") + (add ? " add" : " remove"));
    }
    // Const and with four parameters by value, to cover const member functions and longer argument
    // lists.
    void OnFour(int a, float b, bool c, std::string d) const {
        calls->push_back(name + ".four " + std::to_string(a) + " " + std::to_string(b) + " " +
                         (c ? "true" : "false") + " " + d);
    }
};

// Inherits Alpha without overriding it, so the same handler can be registered through the derived
// type and removed through the base.
struct DerivedProbe : Probe {
    int extra = 0;
};

// Logged errors go through spdlog's default logger; swap in a ring buffer to read them back.
class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept for TearDown, because the default logger belongs to the whole process.
        previousLogger_ = spdlog::default_logger();
        // Holds the last 32 messages; older ones would be overwritten, far more than a test here
        // logs.
        sink_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(32);
        sink_->set_pattern("%v");
        auto logger = std::make_shared<spdlog::logger>("eventbus-test", sink_);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    void TearDown() override { spdlog::set_default_logger(previousLogger_); }

    Calls LoggedErrors() {
        Calls out;
        // Reads the raw messages, oldest first, and keeps only the error payloads, so expected
        // texts need no time stamp or level.
        for (auto& msg : sink_->last_raw())
            if (msg.level == spdlog::level::err) out.emplace_back(msg.payload.begin(), msg.payload.end());
        return out;
    }

    // Turns the thrown message into a value that a table can compare. Only EventException is
    // caught, so an exception of another type escapes and fails the test.
    static std::string ErrorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const EventException& e) {
            return e.what();
        }
        // A marker instead of an empty text, so that a missing exception is easy to read in a
        // failure.
        return "<no error>";
    }

    // A bus of the test's own, separate from the shared one behind EventDispatcher.
    EventManager bus;
    Calls calls;
    Probe p1{"1", &calls};
    Probe p2{"2", &calls};

private:
    std::shared_ptr<spdlog::logger> previousLogger_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

TEST_F(EventBusTest, TriggeringANameWithoutListenersDoesNothing) {
    EXPECT_NO_THROW(bus.TriggerEvent(kVolume));
    EXPECT_NO_THROW(bus.TriggerEvent(kMoney, 5));
    // Triggering an unknown name must not create an entry for it, whatever arguments were passed.
    EXPECT_FALSE(bus.IsContainsEvent(kVolume));
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, TriggeringAfterAllListenersWereRemovedDoesNothing) {
    bus.AddEventListener(kVolume, &p1, &Probe::Alpha);
    bus.AddEventListener(kVolume, &p2, &Probe::Alpha);
    bus.RemoveEventListener(kVolume, &p1, &Probe::Alpha);
    bus.RemoveEventListener(kVolume, &p2, &Probe::Alpha);

    bus.TriggerEvent(kVolume);
    // The emptied list keeps no signature that a trigger could break.
    EXPECT_NO_THROW(bus.TriggerEvent(kVolume, 1.0f));
    EXPECT_TRUE(calls.empty());
    // A name stays known after its last listener has gone, so IsContainsEvent does not tell
    // whether anybody listens; ListenerCount does.
    EXPECT_TRUE(bus.IsContainsEvent(kVolume));
    EXPECT_EQ(bus.ListenerCount(kVolume), 0u);
}

TEST_F(EventBusTest, RemovingFromAnAbsentNameDoesNothing) {
    EXPECT_NO_THROW(bus.RemoveEventListener(kMoney, &p1, &Probe::OnInt));
    // The argument type has to be spelled out, since a removal by key passes no callable to deduce
    // it from.
    EXPECT_NO_THROW(bus.RemoveEventListener<int>(kMoney, &p1, "counter"));
    EXPECT_FALSE(bus.IsContainsEvent(kMoney));
}

TEST_F(EventBusTest, RemovalTakesOutTheLastEqualListener) {
    // "1A" = p1's Alpha handler, and so on.
    const std::map<std::string, std::pair<Probe*, void (Probe::*)()>> handlers = {
        {"1A", {&p1, &Probe::Alpha}}, {"1B", {&p1, &Probe::Beta}}, {"2A", {&p2, &Probe::Alpha}}};
    struct Case {
        const char* name;
        std::vector<std::string> added;
        std::vector<std::string> removed;
        Calls expected;
    };
    // Order shows which duplicate was removed. From 1A, 1B, 1A one removal leaves Alpha then Beta;
    // taking out the first 1A instead would leave Beta then Alpha.
    const std::vector<Case> cases = {
        {"registered twice and another, removed once", {"1A", "1A", "1B"}, {"1A"}, {"1.Alpha", "1.Beta"}},
        {"the last equal one goes", {"1A", "1B", "1A"}, {"1A"}, {"1.Alpha", "1.Beta"}},
        {"registered twice, removed twice", {"1A", "1B", "1A"}, {"1A", "1A"}, {"1.Beta"}},
        {"removed more often than registered", {"1A"}, {"1A", "1A"}, {}},
        {"same handler on another object is another listener", {"1A", "2A"}, {"1A"}, {"2.Alpha"}},
        {"another handler of the same object is another listener", {"1A", "1B"}, {"1B"}, {"1.Alpha"}},
        {"never registered", {"1A"}, {"2A"}, {"1.Alpha"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new bus, while the call list belongs to the fixture and has to be
        // cleared by hand.
        EventManager local;
        calls.clear();
        for (const auto& label : c.added) {
            // The lookup throws on an unknown label, so a typing mistake in the table cannot pass
            // unnoticed.
            auto [object, handler] = handlers.at(label);
            local.AddEventListener(kVolume, object, handler);
        }
        for (const auto& label : c.removed) {
            auto [object, handler] = handlers.at(label);
            local.RemoveEventListener(kVolume, object, handler);
        }
        local.TriggerEvent(kVolume);
        EXPECT_EQ(calls, c.expected);
    }
}

// Lambdas cannot be compared with each other, so the owner's address and a key together stand in
// for identity. Removing owner1's counter leaves owner1's label and owner2's counter, each
// differing from it in one half.
TEST_F(EventBusTest, FreeCallablesAreIdentifiedByOwnerAndKey) {
    int owner1 = 0;
    int owner2 = 0;
    bus.AddEventListener(kMoney, &owner1, "counter",
                         [&](int v) { calls.push_back("1.counter " + std::to_string(v)); });
    bus.AddEventListener(kMoney, &owner1, "label",
                         [&](int v) { calls.push_back("1.label " + std::to_string(v)); });
    bus.AddEventListener(kMoney, &owner2, "counter",
                         [&](int v) { calls.push_back("2.counter " + std::to_string(v)); });

    bus.RemoveEventListener<int>(kMoney, &owner1, "counter");
    bus.TriggerEvent(kMoney, 40);

    EXPECT_EQ(calls, (Calls{"1.label 40", "2.counter 40"}));
}

TEST_F(EventBusTest, AHandlerInheritedFromABaseIsRemovedThroughEitherPointer) {
    DerivedProbe derived;
    derived.name = "d";
    derived.calls = &calls;
    bus.AddEventListener(kVolume, &derived, &Probe::Alpha);
    Probe* asBase = &derived;
    // The removal names the object through a base pointer and must still match the registration
    // made through the derived one.
    bus.RemoveEventListener(kVolume, asBase, &Probe::Alpha);
    bus.TriggerEvent(kVolume);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, AThrowingListenerIsLoggedAndTheNextListenerStillRuns) {
    int owner = 0;
    // Throwing listeners and recording ones alternate, so each recorded call proves that the throw
    // before it did not end the trigger.
    bus.AddEventListener(kMoney, &owner, "a",
                         [](int) { throw std::runtime_error("counter lost its text widget"); });
    bus.AddEventListener(kMoney, &p1, &Probe::OnInt);
    // An int carries no message to log, so the bus has to write a fixed text for it.
    bus.AddEventListener(kMoney, &owner, "b", [](int) { throw 7; });
    bus.AddEventListener(kMoney, &p2, &Probe::OnInt);

    bus.TriggerEvent(kMoney, 300);

    EXPECT_EQ(calls, (Calls{"1.int 300", "2.int 300"}));
    EXPECT_EQ(LoggedErrors(), (Calls{"counter lost its text widget",
                                     "event listener threw a value that is not a std::exception"}));
}

// The listeners already in a list fix its signature, and adding or removing with another one
// throws. Both directions are covered, and the message names the signature needed and the one
// given.
TEST_F(EventBusTest, ListenersWithAnotherSignatureAreRefused) {
    int owner = 0;
    struct Case {
        const char* name;
        std::function<void(EventManager&)> existing;
        std::function<void(EventManager&)> action;
        std::string code;
        std::string expected;
    };
    // Signatures are compared by plain value type: the lambda taking a const std::string reference
    // is reported as void(std::string). A keyed removal without a type argument counts as void().
    const std::vector<Case> cases = {
        {"float listener on a no-argument list",
         [&](EventManager& m) { m.AddEventListener(kVolume, &p1, &Probe::Alpha); },
         [&](EventManager& m) { m.AddEventListener(kVolume, &p1, &Probe::OnFloat); }, kVolume,
         "trying to add incorrect eventCode Is ON_VOLUME_CHANGED  "
         "need Listener eventCode Is void() , "
         "given listener eventCode Is void(float)."},
        {"int listener on a float list",
         [&](EventManager& m) { m.AddEventListener(kSensitivity, &p1, &Probe::OnFloat); },
         [&](EventManager& m) { m.AddEventListener(kSensitivity, &p2, &Probe::OnInt); }, kSensitivity,
         "trying to add incorrect eventCode Is ON_SENSITIVITY_VALUE_CHANGED_EVENT  "
         "need Listener eventCode Is void(float) , "
         "given listener eventCode Is void(int)."},
        {"two-argument listener on a one-argument list",
         [&](EventManager& m) { m.AddEventListener(kDamage, &p1, &Probe::OnBool); },
         [&](EventManager& m) { m.AddEventListener(kDamage, &p1, &Probe::OnDamage); }, kDamage,
         "trying to add incorrect eventCode Is On_DamageEffect_Changed  "
         "need Listener eventCode Is void(bool) , "
         "given listener eventCode Is void(engine::GameObject*, bool)."},
        {"text lambda on an int list",
         [&](EventManager& m) { m.AddEventListener(kMoney, &p1, &Probe::OnInt); },
         [&](EventManager& m) { m.AddEventListener(kMoney, &owner, "k", [](const std::string&) {}); }, kMoney,
         "trying to add incorrect eventCode Is ON_MONEYNUM_CHANGED  "
         "need Listener eventCode Is void(int) , "
         "given listener eventCode Is void(std::string)."},
        {"removing a float listener from a no-argument list",
         [&](EventManager& m) { m.AddEventListener(kVolume, &p1, &Probe::Alpha); },
         [&](EventManager& m) { m.RemoveEventListener(kVolume, &p1, &Probe::OnFloat); }, kVolume,
         "trying to remove incorrect eventCode Is ON_VOLUME_CHANGED  "
         "need Listener eventCode Is void() , "
         "given listener eventCode Is void(float)."},
        {"removing a keyed listener named without its argument type",
         [&](EventManager& m) { m.AddEventListener(kMoney, &owner, "k", [](int) {}); },
         [&](EventManager& m) { m.RemoveEventListener(kMoney, &owner, "k"); }, kMoney,
         "trying to remove incorrect eventCode Is ON_MONEYNUM_CHANGED  "
         "need Listener eventCode Is void(int) , "
         "given listener eventCode Is void()."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventManager local;
        c.existing(local);
        EXPECT_EQ(ErrorOf([&] { c.action(local); }), c.expected);
        // Exactly the first listener remains, so a refused call neither added nor removed
        // anything.
        EXPECT_EQ(local.ListenerCount(c.code), 1u);
    }
}

TEST_F(EventBusTest, ANewSignatureIsAcceptedOnceTheOldListenersAreGone) {
    bus.AddEventListener(kVolume, &p1, &Probe::Alpha);
    EXPECT_THROW(bus.AddEventListener(kVolume, &p1, &Probe::OnFloat), EventException);

    // Removing the last listener also frees the name from its signature, which is why the handler
    // refused above is accepted next.
    bus.RemoveEventListener(kVolume, &p1, &Probe::Alpha);
    EXPECT_NO_THROW(bus.AddEventListener(kVolume, &p1, &Probe::OnFloat));
    bus.TriggerEvent(kVolume, 0.5f);
    // std::to_string writes six decimals for a float, hence 0.500000.
    EXPECT_EQ(calls, (Calls{"1.float 0.500000"}));
    // The float listener now sets the rule, so the trigger without arguments that fitted the first
    // listener is refused.
    EXPECT_EQ(ErrorOf([&] { bus.TriggerEvent(kVolume); }),
              "triggerEvnet ON_VOLUME_CHANGED error : eventCode of parameters are not match.");
}

TEST_F(EventBusTest, TriggeringWithOtherArgumentTypesIsRefusedBeforeAnyListenerRuns) {
    // Needed only to supply a real object as the shooter.
    engine::World world;
    engine::GameObject* shooter = world.ActiveScene().CreateGameObject("bot 3");
    struct Case {
        const char* name;
        std::function<void(EventManager&)> listen;
        std::function<void(EventManager&)> trigger;
        std::string expected;
    };
    const std::string moneyError =
        "triggerEvnet ON_MONEYNUM_CHANGED error : eventCode of parameters are not match.";
    auto listenInt = [&](EventManager& m) { m.AddEventListener(kMoney, &p1, &Probe::OnInt); };
    auto listenFloat = [&](EventManager& m) { m.AddEventListener(kSensitivity, &p1, &Probe::OnFloat); };
    const std::string sensitivityError =
        "triggerEvnet ON_SENSITIVITY_VALUE_CHANGED_EVENT error : eventCode of parameters are not match.";
    // No conversion is made, even where C++ would allow it in a call: 5u does not reach an int
    // listener, 0.5 is a double and not a float, and 1 is not a bool. Senders have to pass the
    // exact type.
    const std::vector<Case> cases = {
        {"float to an int list", listenInt, [](EventManager& m) { m.TriggerEvent(kMoney, 250.0f); },
         moneyError},
        {"no argument to an int list", listenInt, [](EventManager& m) { m.TriggerEvent(kMoney); },
         moneyError},
        {"two ints to an int list", listenInt, [](EventManager& m) { m.TriggerEvent(kMoney, 1, 2); },
         moneyError},
        {"unsigned to an int list", listenInt, [](EventManager& m) { m.TriggerEvent(kMoney, 5u); },
         moneyError},
        {"int to a float list", listenFloat, [](EventManager& m) { m.TriggerEvent(kSensitivity, 1); },
         sensitivityError},
        {"double to a float list", listenFloat, [](EventManager& m) { m.TriggerEvent(kSensitivity, 0.5); },
         sensitivityError},
        {"int to a bool list", [&](EventManager& m) { m.AddEventListener(kPromotion, &p1, &Probe::OnBool); },
         [](EventManager& m) { m.TriggerEvent(kPromotion, 1); },
         "triggerEvnet ON_Promotion_Ads_On error : eventCode of parameters are not match."},
        {"bool to a no-argument list",
         [&](EventManager& m) { m.AddEventListener(kVolume, &p1, &Probe::Alpha); },
         [](EventManager& m) { m.TriggerEvent(kVolume, true); },
         "triggerEvnet ON_VOLUME_CHANGED error : eventCode of parameters are not match."},
        {"shooter without the flag",
         [&](EventManager& m) { m.AddEventListener(kDamage, &p1, &Probe::OnDamage); },
         [&](EventManager& m) { m.TriggerEvent(kDamage, shooter); },
         "triggerEvnet On_DamageEffect_Changed error : eventCode of parameters are not match."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventManager local;
        calls.clear();
        c.listen(local);
        EXPECT_EQ(ErrorOf([&] { c.trigger(local); }), c.expected);
        // An empty list shows that the types are checked before the first listener is called.
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(EventBusTest, ArgumentsReachTheListenersUnchanged) {
    engine::World world;
    engine::GameObject* shooter = world.ActiveScene().CreateGameObject("bot 3");
    const Probe constProbe{"c", &calls};
    bus.AddEventListener(kSensitivity, &p1, &Probe::OnFloat);
    bus.AddEventListener(kMoney, &p1, &Probe::OnInt);
    bus.AddEventListener(kPromotion, &p1, &Probe::OnBool);
    bus.AddEventListener(kSelectedMap, &p1, &Probe::OnText);
    bus.AddEventListener(kDamage, &p1, &Probe::OnDamage);
    // Registers a const object with a const handler. The name is a plain literal, so event names
    // are not limited to the predefined ones.
    bus.AddEventListener("four", &constProbe, &Probe::OnFour);

    bus.TriggerEvent(kSensitivity, 0.25f);
    bus.TriggerEvent(kMoney, -3);
    bus.TriggerEvent(kPromotion, true);
    const std::string mapName = "Demo 4";
    bus.TriggerEvent(kSelectedMap, mapName);
    // A literal is accepted where the listeners take a std::string, just like the string variable
    // above; it is an exception to the strict matching of numbers.
    bus.TriggerEvent(kSelectedMap, "Demo 7");
    bus.TriggerEvent(kDamage, shooter, false);
    bus.TriggerEvent("four", 9, 1.5f, false, std::string("end"));

    EXPECT_EQ(calls, (Calls{"1.float 0.250000", "1.int -3", "1.bool true", "1.text Demo 4", "1.text Demo 7",
                            "1.damage bot 3 remove", "c.four 9 1.500000 false end"}));
}

// A trigger works on the listeners present when it starts: later additions wait for the next
// trigger, and entries removed in the meantime are skipped. Each case runs two triggers, one
// during which the change happens and one that shows what it left behind.
TEST_F(EventBusTest, ListenersChangingTheBusDuringATriggerFollowTheSnapshotRule) {
    int owner = 0;
    struct Case {
        const char* name;
        // Registers "A" (which does the change) and "B" after it.
        std::function<void(EventManager&, Calls&)> setup;
        Calls firstTrigger;
        Calls secondTrigger;
    };
    // Makes a listener that appends its label. It keeps a reference to the list, so the list has
    // to be alive whenever the bus triggers.
    auto record = [](Calls& out, const char* label) { return [&out, label] { out.push_back(label); }; };
    const std::vector<Case> cases = {
        {"a listener added meanwhile waits for the next trigger",
         [&](EventManager& m, Calls& out) {
             m.AddEventListener(kVolume, &owner, "A", [&m, &out, &owner, record] {
                 out.push_back("A");
                 // A adds another C on each trigger. The second trigger finds one C from the first
                 // and runs it, while the C added during it waits again, so the expected list
                 // holds C once.
                 m.AddEventListener(kVolume, &owner, "C", record(out, "C"));
             });
             m.AddEventListener(kVolume, &owner, "B", record(out, "B"));
         },
         {"A", "B"},
         {"A", "B", "C"}},
        {"a listener removed before its turn is skipped",
         [&](EventManager& m, Calls& out) {
             m.AddEventListener(kVolume, &owner, "A", [&m, &out, &owner] {
                 out.push_back("A");
                 // On the second trigger B is already gone, and removing it again does nothing.
                 m.RemoveEventListener(kVolume, &owner, "B");
             });
             m.AddEventListener(kVolume, &owner, "B", record(out, "B"));
         },
         {"A"},
         {"A"}},
        {"a listener removing itself finishes its call",
         [&](EventManager& m, Calls& out) {
             m.AddEventListener(kVolume, &owner, "A", [&m, &out, &owner, label = std::string("A")] {
                 // The label is read after the removal, so the bus has to keep the running
                 // callable and its captures alive until the call returns.
                 m.RemoveEventListener(kVolume, &owner, "A");
                 out.push_back(label);
             });
             m.AddEventListener(kVolume, &owner, "B", record(out, "B"));
         },
         {"A", "B"},
         {"B"}},
        {"clearing the bus skips the rest",
         [&](EventManager& m, Calls& out) {
             m.AddEventListener(kVolume, &owner, "A", [&m, &out] {
                 out.push_back("A");
                 // Clearing in the middle of a trigger drops B before its turn, and the second
                 // trigger then finds no listeners at all.
                 m.Clear();
             });
             m.AddEventListener(kVolume, &owner, "B", record(out, "B"));
         },
         {"A"},
         {}},
        {"a nested trigger of the same event runs the whole list",
         [&](EventManager& m, Calls& out) {
             // The flag stops endless recursion. The outer A triggers again, the inner run makes
             // its own A and B, and then the outer B follows, giving A, A, B, B. The flag stays
             // set in the stored callable, so the second trigger runs plainly.
             m.AddEventListener(kVolume, &owner, "A", [&m, &out, nested = false]() mutable {
                 out.push_back("A");
                 if (nested) return;
                 nested = true;
                 m.TriggerEvent(kVolume);
             });
             m.AddEventListener(kVolume, &owner, "B", record(out, "B"));
         },
         {"A", "A", "B", "B"},
         {"A", "B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventManager local;
        Calls out;
        c.setup(local, out);
        local.TriggerEvent(kVolume);
        EXPECT_EQ(out, c.firstTrigger);
        // The list is emptied between the triggers, so the second expectation covers only the
        // second run.
        out.clear();
        local.TriggerEvent(kVolume);
        EXPECT_EQ(out, c.secondTrigger);
    }
}

// A signature mistake made inside a listener counts as a programming error: it leaves the outer
// trigger, unlike the exceptions that are logged. The listener after it does not run, and nothing
// is written to the log.
TEST_F(EventBusTest, ASignatureErrorInsideAListenerIsNotSwallowed) {
    int owner = 0;
    bus.AddEventListener(kMoney, &p2, &Probe::OnInt);
    // Sends a float to an int list, so the inner trigger throws while the outer one is still
    // running.
    bus.AddEventListener(kVolume, &owner, "A", [this] { bus.TriggerEvent(kMoney, 1.0f); });
    bus.AddEventListener(kVolume, &p1, &Probe::Alpha);

    EXPECT_EQ(ErrorOf([&] { bus.TriggerEvent(kVolume); }),
              "triggerEvnet ON_MONEYNUM_CHANGED error : eventCode of parameters are not match.");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(LoggedErrors().empty());
}

// A menu counter following the listener convention: registered while enabled.
class MoneyCounter : public engine::Component, public EventListener {
public:
    std::vector<int> heard;
    // Tying registration to enabling and disabling keeps the bus from calling a component that is
    // switched off.
    void OnEnable() override { RegisterEvent(); }
    void OnDisable() override { UnRegisterEvent(); }
    void RegisterEvent() override {
        EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
            EventStringEnum::OnMoneyNumChanged, this, &MoneyCounter::OnMoneyNumChanged);
    }
    void UnRegisterEvent() override {
        // Must name the same object and handler as the registration, because the bus finds the
        // entry by these two.
        EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(
            EventStringEnum::OnMoneyNumChanged, this, &MoneyCounter::OnMoneyNumChanged);
    }

private:
    void OnMoneyNumChanged(int before) { heard.push_back(before); }
};

// Each case starts with a new bus: the test binary resets the run-wide services around it.
using EventDispatcherTest = ::testing::Test;

TEST_F(EventDispatcherTest, EveryCallerReachesTheSameBus) {
    // Addresses are compared, since a copy of the bus would have listeners of its own and miss
    // events sent elsewhere.
    EXPECT_EQ(&EventDispatcher::GetInstance(), &EventDispatcher::GetInstance());
    EXPECT_EQ(&EventDispatcher::GetInstance().GetEventManagerInstance(),
              &EventDispatcher::GetInstance().GetEventManagerInstance());
}

TEST_F(EventDispatcherTest, AComponentHearsEventsOnlyWhileEnabled) {
    EventManager& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
    engine::World world;
    engine::GameObject* go = world.ActiveScene().CreateGameObject("MoneyText");
    auto* counter = go->AddComponent<MoneyCounter>();

    // Heard without any world step, so adding the component to an active object has already
    // registered it.
    bus.TriggerEvent(EventStringEnum::OnMoneyNumChanged, 100);
    go->SetActive(false);
    bus.TriggerEvent(EventStringEnum::OnMoneyNumChanged, 200);
    // The count proves that the listener left the bus, which the unheard 200 alone would not show.
    EXPECT_EQ(bus.ListenerCount(EventStringEnum::OnMoneyNumChanged), 0u);
    go->SetActive(true);
    bus.TriggerEvent(EventStringEnum::OnMoneyNumChanged, 300);

    EXPECT_EQ(counter->heard, (std::vector<int>{100, 300}));
    // One and not two: enabling again registers a single time, because disabling had removed the
    // earlier entry.
    EXPECT_EQ(bus.ListenerCount(EventStringEnum::OnMoneyNumChanged), 1u);
    // The shared bus outlives this local world, so the counter leaves it before it is destroyed.
    go->SetActive(false);
}

}  // namespace
