/*
 * Collects what each frame of a match was fed, through observers set in the engine, and saves it
 * as a recording. The constructor notes the setup and sets the observers, which gather into
 * pending_, answers_ and pendingBuilt_ between two latches. OnLatched moves what was gathered into
 * a new frame and adds that frame's own readings. Detach takes the observers out again, and Finish
 * calls it before comparing the profile and saving. The observers hold this recorder's address, so
 * they have to be gone before it is.
 */
#include "tools/replay/ReplayRecorder.h"

#include <bit>
#include <chrono>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/app/Device.h"
#include "engine/app/DeviceClock.h"
#include "engine/app/Screen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/TouchKit.h"
#include "engine/scenes/SceneManager.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/UiEventSystem.h"
#include "tools/replay/StoreDump.h"
#include "tools/replay/WorldHash.h"

namespace {

// Packs the three flags into one value, so OnLatched can tell with one comparison whether a button
// changed. Held gives 1, down 2 and up 4: a button that goes down and is held reads 3, then 1
// while it stays held.
unsigned char Bits(bool held, bool down, bool up) {
    return static_cast<unsigned char>((held ? 1 : 0) | (down ? 2 : 0) | (up ? 4 : 0));
}

}  // namespace

// The profile taken here is the "before" side of the comparison in Finish, so a change the match
// made earlier than this would be lost from the payment.
ReplayRecorder::ReplayRecorder(engine::Application& app, const MatchOptions& match, std::uint32_t seed,
                               std::string input, std::filesystem::path file)
    : app_(app), file_(std::move(file)) {
    Recording::Setup& s = recording_.setup;
    s.mode = match.mode;
    s.map = match.map;
    s.level = match.level;
    s.bots = match.bots;
    s.seed = seed;
    s.width = engine::Screen::width();
    s.height = engine::Screen::height();
    s.input = std::move(input);
    s.window = !app.headless();
    s.language = engine::Device::systemLanguage();
    // From here the clock runs on the recorded frames, from the whole second the setup holds.
    clockStart_ = std::chrono::floor<std::chrono::seconds>(engine::DeviceClock::Now());
    // Held before LocalNow is asked below, so localSeconds is the local reading of this same whole
    // second.
    engine::DeviceClock::Hold(clockStart_);
    s.localSeconds =
        std::chrono::floor<std::chrono::seconds>(engine::DeviceClock::LocalNow()).time_since_epoch().count();
    s.profile = StoreDump::Take(engine::SettingsStore::Current());

    engine::World& world = app.world();
    engine::TouchKit& kit = engine::TouchKit::Install(world);
    kit.SetLatchObserver([this](long long) { OnLatched(); });
    if (auto* audio = world.GetSystem<engine::AudioSystem>()) {
        // Both audio callbacks hand back the value they are given; the second also keeps a copy of
        // each answer, in the order asked.
        audio->SetFrameClock([](double mixed) { return mixed; });
        audio->SetPlayingQuery([this](bool mixed) {
            answers_.push_back(mixed);
            return mixed;
        });
    }
    if (auto* ui = world.GetSystem<engine::UiEventSystem>())
        ui->SetInputObserver([this, &kit](const engine::UiInput& in) {
            // Fed after the last latch: before the next frame's step (a window's events); fed
            // inside a frame that has not latched yet: at its start (scripted fingers).
            const bool atStart = engine::Time::frameCount() > kit.latchedFrame();
            // With frame 7 the last one latched, input heard while the count is still 7 is Before,
            // and input heard once the count is 8 but not yet latched is AtStart.
            pending_.push_back({atStart ? Recording::Input::When::AtStart : Recording::Input::When::Before,
                                false, false, in});
        });
    if (auto* scenes = engine::SceneManager::Current())
        scenes->buildObserver = [this, &kit](std::size_t made) {
            // A build before this frame's latch belongs to the frame about to be recorded.
            if (recording_.frames.empty() || engine::Time::frameCount() > kit.latchedFrame())
                pendingBuilt_ += static_cast<std::uint32_t>(made);
            else
                recording_.frames.back().built += static_cast<std::uint32_t>(made);
        };
    // Pauses go into the same list as the UI inputs, so their order among them is kept. Detach
    // reads a listener id of 0 as "not attached".
    pauseListener_ = app.AddPauseListener([this](bool paused) {
        Recording::Input in;
        in.isPause = true;
        in.paused = paused;
        pending_.push_back(in);
    });
}

// A recorder dropped without Finish still takes its observers out, but writes no file.
ReplayRecorder::~ReplayRecorder() {
    Detach();
}

void ReplayRecorder::Detach() {
    // The listener id doubles as the mark that the observers are in place, so a second call, such
    // as the destructor's after Finish, does nothing.
    if (!pauseListener_) return;
    app_.RemoveListener(pauseListener_);
    pauseListener_ = 0;
    engine::World& world = app_.world();
    if (auto* kit = world.GetSystem<engine::TouchKit>()) kit->SetLatchObserver(nullptr);
    if (auto* audio = world.GetSystem<engine::AudioSystem>()) {
        audio->SetFrameClock(nullptr);
        audio->SetPlayingQuery(nullptr);
    }
    // Answers given since the last latch still belong to the last frame; no later latch will come
    // to collect them.
    TakeAnswers();
    if (auto* ui = world.GetSystem<engine::UiEventSystem>()) ui->SetInputObserver(nullptr);
    if (auto* scenes = engine::SceneManager::Current()) scenes->buildObserver = nullptr;
    engine::DeviceClock::Release();
}

// Adds the waiting answers to the last recorded frame. With no frame yet they stay in answers_,
// and OnLatched gives them to the first one.
void ReplayRecorder::TakeAnswers() {
    if (recording_.frames.empty()) return;
    std::vector<bool>& into = recording_.frames.back().playing;
    into.insert(into.end(), answers_.begin(), answers_.end());
    answers_.clear();
}

// Runs at each latch and opens the frame's record. TakeAnswers has to come before emplace_back, or
// the answers of the previous frame would land in the new one.
void ReplayRecorder::OnLatched() {
    TakeAnswers();
    Recording::Frame& f = recording_.frames.emplace_back();
    // Asked before the first frame: kept with it.
    f.playing = std::move(answers_);
    // A moved-from vector has no promised content, so it is cleared before it is filled again.
    answers_.clear();
    f.delta = engine::Time::unscaledDeltaTime();
    if (auto* audio = app_.world().GetSystem<engine::AudioSystem>()) f.audioClock = audio->GameClock();
    f.built = pendingBuilt_;
    pendingBuilt_ = 0;
    f.inputs = std::move(pending_);
    pending_.clear();
    engine::TouchKit& kit = *app_.world().GetSystem<engine::TouchKit>();
    // Just the changes are written, against the last bits kept in buttons_. A button not seen
    // before counts as 0, so one that is idle from the start writes nothing; a press held for
    // three frames writes 3, then 1, then nothing more until it changes.
    kit.ForEachLatchedButton([&](const std::string& name, bool held, bool down, bool up) {
        unsigned char bits = Bits(held, down, up);
        auto [it, added] = buttons_.try_emplace(name, 0);
        if (it->second == bits) return;
        it->second = bits;
        f.buttons.push_back({name, held, down, up});
    });
    kit.ForEachLatchedAxis([&](const std::string& name, const engine::Vector2& value) {
        auto [it, added] = axes_.try_emplace(name, engine::Vector2(0, 0));
        // Compared by bits and not by value, so a change from 0 to -0 is recorded too, and an
        // unchanged NaN is not written again each frame.
        if (std::bit_cast<std::uint64_t>(it->second) == std::bit_cast<std::uint64_t>(value)) return;
        it->second = value;
        f.axes.push_back({name, value});
    });
    // A hash is taken on the frame that crosses a whole second: with deltas of 0.4 the sums are
    // 0.4, 0.8 and 1.2, so the third frame is marked second 1. A long frame from 0.8 to 2.9 is
    // marked 2, and second 1 gets no hash.
    const double before = played_;
    played_ += f.delta;
    engine::DeviceClock::Hold(Recording::ClockAt(clockStart_, played_));
    if (std::floor(played_) > std::floor(before)) {
        f.second = static_cast<int>(std::floor(played_));
        f.hash = WorldHash::Of(app_.world());
    }
}

// NoteReport has to come before this for the report to be in the file. The flag is set first, so
// when Save throws, a later call returns without trying again.
void ReplayRecorder::Finish() {
    if (finished_) return;
    finished_ = true;
    Detach();
    recording_.ending.payment =
        StoreDump::Changes(recording_.setup.profile, StoreDump::Take(engine::SettingsStore::Current()));
    recording_.Save(file_);
    engine::Log::Info("recorded {} frames into '{}'", recording_.frames.size(), file_.string());
}
