/*
 * Exercises the hooks that let a session be recorded and played back. The first test notes what
 * changes at each latch in one world, then feeds those changes to a second world whose own sources
 * hold something else, and compares what readers see frame by frame. The remaining tests drive the
 * UI input observer, the audio frame clock and playing query, and the random peek directly,
 * checking what game code reads while a hook is set.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchKit.h"
#include "engine/ui/UiEventSystem.h"

using namespace engine;

namespace {

// What readers see of a frame: each button as held/down/up and the look axis.
std::string Seen(const TouchKit& kit) {
    // to_string keeps six decimals, so 0.5 reads "0.500000" and axis differences smaller than that
    // go unnoticed.
    std::string out;
    for (const char* b : {"Jump", "Fire"})
        out += std::string(b) + (kit.GetButton(b) ? "H" : "-") + (kit.GetButtonDown(b) ? "D" : "-") +
               (kit.GetButtonUp(b) ? "U" : "-") + " ";
    out += std::to_string(kit.GetAxis("look").x) + "," + std::to_string(kit.GetAxis("look").y);
    return out;
}

// One frame's difference from the frame before. Button bits are 1 held, 2 down, 4 up. A frame
// without changes leaves both maps empty, so playback counts on the kit keeping what was last
// played.
struct Change {
    std::map<std::string, unsigned> buttons;
    std::map<std::string, Vector2> axes;
};

TEST(TouchKitPlayback, APlayedBackLatchReadsAsRecordedWhateverTheSourcesHold) {
    std::vector<std::string> recorded;
    std::vector<Change> changes;
    {
        World w;
        TouchKit& kit = TouchKit::Install(w);
        ScriptedInput script(kit);
        script.HoldFor(2, 4, "Jump");
        script.PressAt(8, "Jump");
        script.ReleaseAt(8, "Jump");
        script.MoveAxisAt(3, "look", {0.5f, -0.25f});
        script.SetAxisAt(6, "look", {2, 0});
        // A name seen for the first time starts at 0 here, so an idle button is not recorded until
        // one of its bits is set.
        std::map<std::string, unsigned> lastButtons;
        std::map<std::string, Vector2> lastAxes;
        kit.SetLatchObserver([&](long long) {
            Change c;
            kit.ForEachLatchedButton([&](const std::string& n, bool h, bool d, bool u) {
                const unsigned bits = (h ? 1u : 0u) | (d ? 2u : 0u) | (u ? 4u : 0u);
                // One chained assignment stores the change and moves the baseline. A press records
                // 3 (held and down), the following frame 1, and further held frames nothing.
                if (lastButtons[n] != bits) c.buttons[n] = lastButtons[n] = bits;
            });
            kit.ForEachLatchedAxis([&](const std::string& n, const Vector2& v) {
                if (lastAxes[n] != v) c.axes[n] = lastAxes[n] = v;
            });
            changes.push_back(c);
        });
        for (int i = 0; i < 10; ++i) {
            w.Step(1.f / 60.f);
            recorded.push_back(Seen(kit));
        }
    }
    World w;
    TouchKit& kit = TouchKit::Install(w);
    ScriptedInput now(kit);
    // What the sources of the replaying world hold is never seen.
    now.HoldFor(1, 10, "Fire");
    now.SetAxisAt(1, "look", {-1, -1});
    // The playback callback reads this by reference from inside Step, so it must hold the index of
    // the frame about to run. It works because each recorded Step pushed one entry to both lists.
    std::size_t frame = 0;
    kit.SetPlayback([&](long long) {
        for (const auto& [n, bits] : changes[frame].buttons) kit.PlayButton(n, bits & 1, bits & 2, bits & 4);
        for (const auto& [n, v] : changes[frame].axes) kit.PlayAxis(n, v);
    });
    for (frame = 0; frame < recorded.size(); ++frame) {
        w.Step(1.f / 60.f);
        EXPECT_EQ(Seen(kit), recorded[frame]) << "frame " << frame + 1;
    }
    // The game's own deactivation still counts: it is the game's, not the input's.
    kit.SetControlActive("Jump", false);
    // The loop left frame at 10, so this eleventh entry is the one the next Step plays: Jump held,
    // against a control that was just switched off.
    changes.push_back({{{"Jump", 1u}}, {}});
    w.Step(1.f / 60.f);
    EXPECT_FALSE(kit.GetButton("Jump"));
}

TEST(UiInputObserver, HearsWhatIsFedAndAppliedInputActsTheSame) {
    World w;
    UiEventSystem* ui = w.AddSystem(std::make_unique<UiEventSystem>());
    std::vector<UiInput> heard;
    ui->SetInputObserver([&](const UiInput& in) { heard.push_back(in); });
    ui->PointerDown(4, {10, 20});
    ui->PointerMove(4, {12, 20});
    ui->PointerUp(4, {12, 21});
    ui->TextInput("ab");
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].kind, UiInput::Kind::Down);
    EXPECT_EQ(heard[0].pointerId, 4);
    EXPECT_EQ(heard[2].at, Vector2(12, 21));
    EXPECT_EQ(heard[3].text, "ab");

    // Shut to the direct calls, open to Apply.
    ui->SetOnlyApplied(true);
    // Refused while only applied input counts, so pointer 5 must not exist until the same press
    // arrives through Apply.
    ui->PointerDown(5, {1, 1});
    EXPECT_EQ(ui->GetPointer(5), nullptr);
    UiInput down;
    down.kind = UiInput::Kind::Down;
    down.pointerId = 5;
    down.at = {1, 1};
    ui->Apply(down);
    ASSERT_NE(ui->GetPointer(5), nullptr);
    EXPECT_TRUE(ui->GetPointer(5)->pressed);
}

TEST(AudioFrameClock, GameCodeReadsTheHeldClockAndTheGivenAnswers) {
    World w;
    AudioSystem* audio = w.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Null));
    std::vector<double> mixed;
    // The hook is given the mixer's own time, and its answer is what dspTime returns. The answer
    // is 100 plus the number of calls, so 101 and then 102 show one call per frame.
    audio->SetFrameClock([&](double m) {
        mixed.push_back(m);
        return 100.0 + static_cast<double>(mixed.size());
    });
    w.Step(1.f / 60.f);
    EXPECT_EQ(AudioSettings::dspTime(), 101.0);
    w.Step(1.f / 60.f);
    EXPECT_EQ(AudioSettings::dspTime(), 102.0);
    // The null device moved its own clock on by the first frame meanwhile.
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_GT(mixed[1], mixed[0]);
    audio->SetFrameClock(nullptr);
    EXPECT_EQ(AudioSettings::dspTime(), audio->mixer().DspTime());

    // The query receives the mixer's answer and its result replaces it, so false turns into true.
    // With no query the answer passes through unchanged.
    audio->SetPlayingQuery([](bool mixedAnswer) { return !mixedAnswer; });
    EXPECT_TRUE(audio->AnswerPlaying(false));
    audio->SetPlayingQuery(nullptr);
    EXPECT_FALSE(audio->AnswerPlaying(false));
}

TEST(RandomPeek, ShowsTheNextDrawWithoutTakingIt) {
    // The last check needs two successive draws to differ, which a fixed seed makes repeatable.
    Random::InitState(99);
    const uint32_t peeked = Random::Peek();
    EXPECT_EQ(Random::Peek(), peeked);
    EXPECT_EQ(Random::NextU32(), peeked);
    EXPECT_NE(Random::Peek(), peeked);
}

}  // namespace
