/*
 * Plays a recording through the application frame by frame and tells where the outcome departs
 * from it. Prepare sets the language and the clock and has to come before Play, which takes its
 * starting time from that clock. Play hooks the touch kit, UI, audio, scene loader and device
 * clock so that they read from the frame at current_, then steps the world by each recorded delta.
 * Hashes are compared along the way, while the report and the profile changes are gathered for
 * Describe to set against the recorded ending.
 */
#include "tools/replay/ReplayPlayer.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/app/Application.h"
#include "engine/app/Device.h"
#include "engine/app/DeviceClock.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/TouchKit.h"
#include "engine/scenes/SceneManager.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/UiEventSystem.h"
#include "match/MatchRunner.h"
#include "tools/GameMode.h"
#include "tools/replay/MatchWatch.h"
#include "tools/replay/StoreDump.h"
#include "tools/replay/WorldHash.h"

void ReplayPlayer::Prepare(const Recording& recording) {
    engine::Device::SetSystemLanguage(recording.setup.language);
    // Held as the recording held it: the frames move it, not the wall clock.
    engine::DeviceClock::Hold(engine::DeviceClock::Now());
    engine::DeviceClock::SetLocal(
        engine::DeviceClock::LocalTime(std::chrono::seconds(recording.setup.localSeconds)));
}

ReplayPlayer::ReplayPlayer(engine::Application& app, const Recording& recording)
    : app_(app), recording_(recording) {}

ReplayPlayer::Result ReplayPlayer::Play(const std::function<void()>& afterFrame,
                                        const std::function<void()>& begun) {
    Result result;
    const Recording::Setup& setup = recording_.setup;
    MatchOptions match;
    match.mode = setup.mode;
    match.map = setup.map;
    match.level = setup.level;
    match.bots = setup.bots;
    match.ui = true;

    engine::World& world = app_.world();
    // The recorded pauses are the only ones.
    const bool pauseWas = app_.pauseOnFocusLoss();
    app_.SetPauseOnFocusLoss(false);
    engine::TouchKit& kit = engine::TouchKit::Install(world);
    engine::UiEventSystem* ui = world.GetSystem<engine::UiEventSystem>();
    engine::AudioSystem* audio = world.GetSystem<engine::AudioSystem>();
    // Feeds the current frame's inputs of one timing, in recorded order. It runs twice a frame:
    // for Before ahead of RunFrame, and for AtStart from the kit's frame start hook.
    auto feed = [&](Recording::Input::When when) {
        for (const Recording::Input& in : Current().inputs) {
            if (in.when != when) continue;
            if (in.isPause)
                app_.SetPaused(in.paused);
            else if (ui)
                ui->Apply(in.ui);
        }
    };
    if (ui) ui->SetOnlyApplied(true);
    // The next answer to give and the frame it belongs to. Questions asked while the match is
    // still beginning, with current_ at 0, use up the first frame's answers, and entering the loop
    // does not start them over.
    std::size_t answer = 0;
    std::size_t answerFrame = 0;
    if (audio) {
        audio->SetFrameClock([this](double) { return Current().audioClock; });
        audio->SetPlayingQuery([&](bool mixed) {
            if (answerFrame != current_) answer = 0, answerFrame = current_;
            const std::vector<bool>& answers = Current().playing;
            // Past the recorded answers the replay has drifted already; the mixer says.
            return answer < answers.size() ? static_cast<bool>(answers[answer++]) : mixed;
        });
    }
    engine::SceneManager* scenes = engine::SceneManager::Current();
    // The loader builds as many root objects as the recording did in this frame, which is none
    // when built is 0.
    if (scenes) scenes->buildQuota = [this] { return static_cast<std::size_t>(Current().built); };
    const int hook = kit.AddFrameStartHook([&](long long) { feed(Recording::Input::When::AtStart); });
    kit.SetPlayback([this, &kit](long long) {
        for (const Recording::Button& b : Current().buttons) kit.PlayButton(b.name, b.held, b.down, b.up);
        for (const Recording::Axis& a : Current().axes) kit.PlayAxis(a.name, a.value);
    });
    const engine::DeviceClock::TimePoint clockStart = engine::DeviceClock::Now();
    double played = 0;
    kit.SetLatchObserver([&](long long) {
        const Recording::Frame& f = Current();
        // This frame's delta is added before the clock is set: after deltas of 0.016 and 0.020 the
        // second frame reads start plus 0.036 s.
        played += f.delta;
        engine::DeviceClock::Hold(Recording::ClockAt(clockStart, played));
        if (!f.second) return;
        ++result.hashesChecked;
        // Just the first mismatch is kept, since later ones tend to follow from it, and the world
        // is not hashed again after it. hashesChecked still counts every recorded hash that was
        // reached.
        if (!result.driftSecond && WorldHash::Of(world) != f.hash) {
            result.driftSecond = *f.second;
            // Frames are counted from 1 here, so a mismatch at index 0 is frame 1.
            result.driftFrame = static_cast<long long>(current_) + 1;
        }
    });

    const bool wholeRun = setup.mode == Recording::Setup::kWholeRun;
    MatchRunner runner(match);
    MatchWatch watch;
    // The hooks are in place by now, so what the game asks while it starts is already answered
    // from the recording.
    if (wholeRun)
        GameMode::Start(app_);
    else
        runner.Begin(world);
    if (begun) begun();
    bool reported = false;
    for (current_ = 0; current_ < recording_.frames.size(); ++current_) {
        feed(Recording::Input::When::Before);
        const bool more = app_.RunFrame(Current().delta);
        ++result.frames;
        if (wholeRun) {
            // A whole run may finish several matches. The first report is kept, and later ones are
            // polled and dropped.
            if (std::optional<std::string> text = watch.Poll(); text && !reported) {
                reported = true;
                result.report = *text;
            }
        } else if (!reported && runner.Finished()) {
            reported = true;
            result.report = MatchRunner::ToText(runner.MakeReport(), false);
        }
        if (afterFrame) afterFrame();
        if (!more) break;
    }
    // A stop in frame 40 of 100 counts as cut; a stop in the last frame does not, as that frame
    // has been counted.
    result.cut = result.frames < static_cast<long long>(recording_.frames.size());
    // After a full run current_ is one past the last frame. It goes back to the last index because
    // the callbacks still installed read Current().
    current_ = recording_.frames.empty() ? 0 : recording_.frames.size() - 1;

    // These callbacks hold references to locals of Play, so they have to be gone before it
    // returns.
    if (scenes) scenes->buildQuota = nullptr;
    engine::DeviceClock::Release();
    kit.SetLatchObserver(nullptr);
    kit.SetPlayback(nullptr);
    kit.RemoveFrameStartHook(hook);
    if (audio) {
        audio->SetFrameClock(nullptr);
        audio->SetPlayingQuery(nullptr);
    }
    if (ui) ui->SetOnlyApplied(false);
    app_.SetPauseOnFocusLoss(pauseWas);
    // Compared with the profile stored in the recording, not with the store as it was when Play
    // began.
    result.payment = StoreDump::Changes(setup.profile, StoreDump::Take(engine::SettingsStore::Current()));
    return result;
}

std::string ReplayPlayer::Describe(const Recording& rec, const Result& r) {
    std::string out =
        rec.setup.mode == Recording::Setup::kWholeRun
            ? fmt::format("replay of a run of the game ({}, {} frames, seed {})\n", rec.setup.input,
                          rec.frames.size(), rec.setup.seed)
            : fmt::format("replay of a {} match on {} ({}, {} frames, seed {})\n", rec.setup.mode,
                          rec.setup.map, rec.setup.input, rec.frames.size(), rec.setup.seed);
    out += r.report.empty() ? "the recording ends before the match's results\n" : r.report;
    out += "profile payment:\n";
    out += r.payment.empty() ? "  (nothing)\n" : "";
    // Indents the payment line by line. A last line without a newline is taken to the end of the
    // text, and at then moves to the size to end the loop.
    for (std::size_t at = 0; at < r.payment.size();) {
        std::size_t end = r.payment.find('\n', at);
        out += "  " + r.payment.substr(at, end - at) + "\n";
        at = end == std::string::npos ? r.payment.size() : end + 1;
    }
    if (r.cut) out += fmt::format("replay: stopped after {} of {} frames\n", r.frames, rec.frames.size());
    if (r.driftSecond)
        out +=
            fmt::format("replay: DRIFTED at second {} (frame {}): the world differs from the recording's\n",
                        *r.driftSecond, r.driftFrame);
    // The replay's own results are already in the text above, so the recorded ones alone are added
    // for comparison.
    if (r.report != rec.ending.report)
        out += "replay: the results differ from the recording's:\n" + rec.ending.report;
    if (r.payment != rec.ending.payment)
        out += "replay: the profile payment differs from the recording's:\n" + rec.ending.payment;
    if (r.Same(rec))
        out += fmt::format("replay: same as the recording ({} world hashes checked, one a second)\n",
                           r.hashesChecked);
    return out;
}
