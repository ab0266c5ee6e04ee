/*
 * Carries a run from the command line to its exit status. ReadOptions parses the options, then Run
 * settles them step by step, opens the locked data folder and its settings store, seeds the
 * generator and hands over to the mode, which calls App when it needs the application. Each step
 * relies on the ones before it: the mode's check may still change the options that the data
 * folder, the seed and the application are made from. Bad options end with status 2, failures of
 * content or set-up with status 1.
 */
#include "tools/RunContext.h"

#include <filesystem>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

#include "combat/GameLayers.h"
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Device.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/Window.h"
#include "engine/core/ContentError.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/GamesServices.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/SettingsStore.h"
#include "profile/CatalogueContent.h"
#include "tools/ReplayMode.h"

RunContext::RunContext(int argc, char** argv) {
    // A program may be started with argc 0, and then argv[0] is no name to read.
    options_.program = argc > 0 ? argv[0] : "";
    for (int i = 1; i < argc; ++i) options_.args.emplace_back(argv[i]);
}

RunContext::~RunContext() = default;

// Every mode's options are registered before parsing, whichever mode will run, because the choice
// of mode depends on the parsed values. An empty result means that the run goes on; --help and
// --version end it with status 0.
std::optional<int> RunContext::ReadOptions(std::span<const RunMode> modes) {
    engine::CommandLine cli("skirmish",
                            "Skirmish: a first-person shooter for touch screens and the desktop.");
    options_.Register(cli);
    for (const RunMode& mode : modes)
        if (mode.addOptions) mode.addOptions(cli, options_);
    if (auto parsed = cli.Parse(options_.args); !parsed) {
        std::cerr << cli.Usage() << "\nskirmish: " << parsed.error << "\n";
        return 2;
    }
    if (options_.app.help) {
        std::cout << cli.Usage();
        return 0;
    }
    if (options_.app.version) {
        std::cout << "skirmish " << SKIRMISH_VERSION << "\n";
        return 0;
    }
    // One --json serves both the match and the range (the range prints one JSON line per weapon).
    if (options_.range) options_.rangeJson = std::exchange(options_.match.json, false);
    return std::nullopt;
}

// Returns the first conflict it finds and looks no further, so the order of the tests decides
// which message the player sees when several options clash.
std::string RunContext::CheckBetweenModes() const {
    const RunOptions& o = options_;
    if (std::string problem = AutoplayOptions::Check(o.autoplay, o.match, o.matchGiven); !problem.empty())
        return problem;
    if (o.play && (o.matchGiven || o.autoplay.autoplay))
        return "--play goes with neither --match nor --autoplay";
    if (std::string problem = MatchRunner::Check(o.match); !problem.empty()) return problem;
    if (std::string problem = ReplayMode::CheckRecord(o); !problem.empty()) return problem;
    if (o.match.requested() && !o.app.scene.empty()) return "--match and --scene do not go together";
    if (o.range && (o.match.requested() || !o.app.scene.empty()))
        return "--range goes with neither --match, --play, --autoplay nor --scene";
    return {};
}

// Works only while dataDir is still empty, that is, from a mode's check: Run fills in the default
// folder straight afterwards, and from then on this returns at once. A second call changes nothing
// for the same reason. scratch_ is declared before the lock, the store and the application, so it
// is destroyed after all three.
void RunContext::UseScratchProfile() {
    if (!options_.app.dataDir.empty()) return;
    options_.app.dataDir = scratch_.emplace().path().string();
    // The scratch profile's account goes with it: nothing of a simulated run stays behind.
    if (options_.games.cloudDir.empty()) options_.games.cloudDir = (scratch_->path() / "cloud").string();
}

int RunContext::Run(const RunMode& mode) {
    engine::AppOptions& app = options_.app;
    auto refuse = [](const std::string& problem) {
        std::cerr << "skirmish: " << problem << "\n";
        return 2;
    };
    // Before the checks of the options and the modes: they read content (the map table), which
    // comes from --assets like every other content file.
    std::string problem;
    try {
        engine::Resources::FindRoot(app.assetsDir, engine::Device::ProgramFile(options_.program).string());
        engine::Resources::AddDefaultOverlays();
        problem = CheckBetweenModes();
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
    if (!problem.empty()) return refuse(problem);

    // A JSON report owns standard output.
    if (options_.match.json) engine::Log::ToStandardError();
    engine::Log::SetVerbose(app.verbose);
    engine::Log::SetEnabled(!app.noLog);
    // Settled before the mode's check, which may depend on it: SceneViewerMode::Check picks the
    // number of frames by app.headless.
    if (!app.headless && !engine::Window::DisplayAvailable()) {
        engine::Log::Info("no display: running headless");
        app.headless = true;
    }
    if (mode.check) {
        try {
            problem = mode.check(*this);
        } catch (const std::exception& e) {
            std::cerr << "error: " << e.what() << "\n";
            return 1;
        }
        if (!problem.empty()) return refuse(problem);
    }
    // Tested after the display was looked for, so a run that turned headless by itself is refused
    // too.
    if (app.headless && !app.screenshot.empty())
        return refuse("--screenshot needs a window, and this run is headless (--headless, or no display)");
    if (app.fly && app.scene.empty()) return refuse("--fly needs --scene NAME");
    // Has to follow the mode's check. With the default already in place, UseScratchProfile would
    // return without effect and a replay would open the player's own profile.
    if (app.dataDir.empty()) app.dataDir = engine::Device::DefaultDataFolder().string();
    // Derived from dataDir, so it comes after the line that settles it; a scratch profile has
    // already set its own cloud folder.
    if (options_.games.cloudDir.empty()) options_.games.cloudDir = RunOptions::CloudFolderFor(app.dataDir);

    try {
        engine::Log::Debug("asset folder {}", engine::Resources::Root().string());
        GameLayers::Load();
        CatalogueContent::CheckReferencedTemplates();
        engine::DataFolder::Find(app.dataDir);
        std::string busy;
        // Taken before the store is opened, so two runs do not open one profile together. As a
        // member declared before store_, the lock is released only after the store is closed. On
        // failure `busy` holds the reason.
        lock_ = engine::DataFolderLock::Take(engine::DataFolder::Path(), busy);
        if (!lock_) {
            std::cerr << "error: " << busy << "\n";
            return 1;
        }
        store_ = engine::SettingsStore::Open(std::filesystem::path(app.dataDir) /
                                             engine::DataFolder::kStoreFileName);
        if (!AnnounceStore(*store_)) return 1;
        // The modes reach the store through SettingsStore::Current(), as ReplayMode::Run does to
        // restore a profile, so this precedes mode.run.
        engine::SettingsStore::SetCurrent(store_.get());
        // A given seed wins, 0 included; otherwise one is drawn. It is kept in seed_ so that
        // Restart can start the generator from the same value.
        seed_ = app.seed ? *app.seed : std::random_device{}();
        engine::Random::InitState(seed_);
        engine::Log::Debug("random seed {}", seed_);
        return mode.run(*this);
    } catch (const engine::ContentError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        // A window that cannot open, a screenshot that cannot be written.
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
}

// Only a refused store stops the run. Damage and read-only are separate warnings, and one store
// can cause both.
bool RunContext::AnnounceStore(const engine::SettingsStore& store) {
    // On standard error as well as in the log: the player must read these even with --no-log.
    if (!store.RefusedReason().empty()) {
        std::cerr << "error: the profile " << store.Path().string()
                  << " cannot be opened: " << store.RefusedReason()
                  << ". It is left where it is, unchanged; fix its permissions or choose another folder "
                     "with --data-dir.\n";
        return false;
    }
    if (!store.MovedAsideTo().empty())
        std::cerr << "warning: the profile " << store.Path().string() << " was damaged; it was moved to "
                  << store.MovedAsideTo().string() << " and a new profile starts.\n";
    if (store.IsReadOnly())
        std::cerr << "warning: the profile " << store.Path().string() << " can only be read ("
                  << store.ReadOnlyReason() << "): the game plays, but nothing will be saved.\n";
    return true;
}

void RunContext::Restart() {
    // The application reads the store, so it must be gone before the store is closed.
    app_.reset();
    // Copied out, because the next line destroys the store that knows the path; it is empty when
    // no store was opened.
    const std::filesystem::path file = store_ ? store_->Path() : std::filesystem::path();
    // Closed before it is opened again below, so the file is not held by two stores at once. lock_
    // is left alone and keeps the folder taken in between.
    store_.reset();
    // Every run-wide service as at program start: empty slots, no lazy service made yet.
    engine::Instances::ResetAll();
    store_ = engine::SettingsStore::Open(file);
    // ResetAll emptied the run-wide slots, so the new store has to be made current again.
    engine::SettingsStore::SetCurrent(store_.get());
    engine::Random::InitState(seed_);
    // Called for its effect: app_ is empty here, so this builds the new application.
    App();
}

engine::Application& RunContext::App() {
    if (!app_) {
        // The services get their settings before the application is made. Restart drops the
        // services, and since it also clears app_, the new ones pass through here again.
        engine::AdNetwork::Instance().SetSettings(options_.ads);
        engine::GamesServices::Instance().SetSettings(options_.games);
        app_ = std::make_unique<engine::Application>(options_.app);
        engine::InstallEngineSystems(*app_);
    }
    return *app_;
}
