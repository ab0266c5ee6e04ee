/*
 * Runs the game itself, from the start-up scene until the application stops. Run first lets
 * RecordFile decide whether this run is recorded: an empty path leads straight to the
 * application's own loop, while a real path leads to a frame loop here that also watches for a
 * match report. Start is shared by both paths.
 */
#include "tools/GameMode.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/app/Application.h"
#include "engine/app/DeviceClock.h"
#include "engine/scenes/SceneManager.h"
#include "engine/storage/SettingsStore.h"
#include "frontend/screens/RunServices.h"
#include "tools/RunContext.h"
#include "tools/replay/MatchWatch.h"
#include "tools/replay/Recording.h"
#include "tools/replay/ReplayRecorder.h"

// Accepts every run, so a caller choosing between modes can reach the others only by asking them
// first.
bool GameMode::Asked(const RunOptions&) {
    return true;
}

std::string GameMode::Check(RunContext& run) {
    RunOptions& options = run.options();
    // Headless there is no window whose closing could end the run, so a frame count of 0 is
    // replaced by the shared one; a count already given stays.
    if (options.app.headless && options.app.frames == 0) options.app.frames = options.HeadlessFrames();
    return {};
}

void GameMode::Start(engine::Application& app) {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes) throw std::logic_error("the game needs a scene manager in the world");
    scenes->LoadSceneNow(kStartupScene);
    RunServices::Ensure(app.world());
}

namespace {

// An empty path means no recording. A file named in the options wins, and the stored setting is
// then not even read.
std::filesystem::path RecordFile(const RunOptions& options) {
    if (!options.record.empty()) return options.record;
    if (engine::SettingsStore::Current().GetInt(GameMode::kRecordKey, 0) != 1) return {};
    const std::filesystem::path folder = std::filesystem::path(options.app.dataDir) / GameMode::kReplayFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Flooring to seconds and then to days splits the local time into date and time of day: 5
    // March 2024, 14:07:09 gives "run-20240305-140709".
    const auto now = std::chrono::floor<std::chrono::seconds>(engine::DeviceClock::LocalNow());
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss time(now - day);
    const std::string stem =
        fmt::format("run-{:04}{:02}{:02}-{:02}{:02}{:02}", static_cast<int>(date.year()),
                    static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                    time.hours().count(), time.minutes().count(), time.seconds().count());
    std::filesystem::path file = folder / (stem + ".skrec");
    // A name already taken gets "-2", then "-3" and so on, so an earlier recording is not
    // overwritten. If exists itself fails it returns false, which ends the search.
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = folder / fmt::format("{}-{}.skrec", stem, n);
    return file;
}

}  // namespace

int GameMode::Run(RunContext& run) {
    engine::Application& app = run.App();
    const std::filesystem::path file = RecordFile(run.options());
    if (file.empty()) {
        Start(app);
        return app.Run();
    }
    MatchOptions whole;
    whole.mode = Recording::Setup::kWholeRun;
    // The recorder must exist before Start, so that the loading of the start-up scene falls within
    // its lifetime.
    ReplayRecorder recorder(app, whole, run.seed(), app.headless() ? "game, headless" : "game", file);
    Start(app);
    MatchWatch watch;
    bool reported = false;
    // The watch is polled after each frame, but only the first report is noted; a run can hold
    // several matches, and later reports are dropped.
    while (app.RunFrame())
        if (std::optional<std::string> report = watch.Poll(); report && !reported) {
            reported = true;
            recorder.NoteReport(*report);
        }
    recorder.Finish();
    return 0;
}
