#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/autoplay/AutoplayRunner.h"
#include "combat/FPSPlayer.h"
#include "combat/GameLayers.h"
#include "tools/range/FiringRange.h"
#include "tools/demo/HeadlessDemo.h"
#include "tools/SceneViewer.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Device.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/FrameRateMeter.h"
#include "engine/app/Window.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/TouchKit.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"
#include "match/MatchRunner.h"
#include "tools/ProfileTool.h"

namespace {

// `skirmish [--data-dir DIR] [--assets DIR] profile show|export FILE|import FILE`: the profile
// tool for players and support; the two folder options may also follow the command.
int RunProfileCommand(int argc, char** argv, int commandIndex) {
    std::string dataDir, assetsDir;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i == commandIndex) continue;
        if ((a == "--data-dir" || a == "--assets") && i + 1 < argc) {
            (a == "--data-dir" ? dataDir : assetsDir) = argv[++i];
        } else if (a.rfind("--data-dir=", 0) == 0) {
            dataDir = a.substr(11);
        } else if (a.rfind("--assets=", 0) == 0) {
            assetsDir = a.substr(9);
        } else if (i < commandIndex) {
            std::cerr << "skirmish: only --data-dir and --assets may come before 'profile' (got " << a
                      << ")\n";
            return 2;
        } else {
            args.push_back(a);
        }
    }
    try {
        engine::Resources::FindRoot(assetsDir, argc > 0 ? argv[0] : "");
        return RunProfileTool(args, dataDir);
    } catch (const engine::ContentError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
}

int FindProfileCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "profile") return i;
        if (a == "--data-dir" || a == "--assets") {
            ++i;
            continue;
        }
        if (a.rfind("--data-dir=", 0) == 0 || a.rfind("--assets=", 0) == 0) continue;
        return -1;
    }
    return -1;
}

// `--play MODE --map NAME`: the match in the window for a person, by touch (the mouse acting as
// a finger on the on-screen controls) or by keyboard and mouse look. The pointer is free while
// there is something to tap (dead, results); after the results' end button the menu scene shows
// until the window closes.
int RunPlay(engine::Application& app, MatchOptions match) {
    match.ui = true;
    MatchRunner runner(match);
    runner.Begin(app.world());
    engine::TouchKit* kit = engine::TouchKit::Current();
    // The match scene goes when the results lead to the menu; so does the player.
    engine::Ref<engine::GameObject> body(runner.prepared().player ? &runner.prepared().player->gameObject()
                                                                  : nullptr);
    engine::FrameRateMeter meter;
    while (app.RunFrame()) {
        meter.Tick();
        runner.Finished();
        FPSPlayer* player = body.Get() ? body.Get()->GetComponent<FPSPlayer>() : nullptr;
        const bool playing = !runner.ended() && player && !player->isDead() && !player->activeDie;
        if (kit && kit->mouseLookEnabled() != playing) kit->SetMouseLookEnabled(playing);
    }
    if (app.options().fpsReport) std::cerr << meter.Text() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (int command = FindProfileCommand(argc, argv); command > 0)
        return RunProfileCommand(argc, argv, command);
    engine::AppOptions options;
    engine::CommandLine cli("skirmish",
                            "Skirmish: a first-person shooter for touch screens and the desktop.");
    options.Register(cli);
    MatchOptions match;
    match.Register(cli);
    bool play = false;
    cli.AddOption("--play", "MODE", "play a match in the window: team, solo or mission (with --map, --level)",
                  [&](std::string_view v) -> std::optional<std::string> {
                      if (v != "team" && v != "solo" && v != "mission")
                          return "expects team, solo or mission";
                      match.mode = std::string(v);
                      play = true;
                      return std::nullopt;
                  });
    AutoplayOptions autoplay;
    autoplay.Register(cli, match);
    // --match writes the mode too; remember who did.
    bool matchGiven = false;
    cli.AddOption("--match", "MODE", "play one match with the player standing still: team, solo or mission",
                  [&](std::string_view v) -> std::optional<std::string> {
                      if (v != "team" && v != "solo" && v != "mission")
                          return "expects team, solo or mission";
                      match.mode = std::string(v);
                      matchGiven = true;
                      return std::nullopt;
                  });
    engine::AdNetworkSettings ads;
    cli.AddOption("--ads-fill", "P", "chance 0..1 that the ad network has a video or banner (default 1)",
                  [&ads](std::string_view value) -> std::optional<std::string> {
                      std::string v(value);
                      char* end = nullptr;
                      float p = std::strtof(v.c_str(), &end);
                      if (v.empty() || *end || !(p >= 0.f && p <= 1.f)) return "expects a number from 0 to 1";
                      ads.fillRate = p;
                      return std::nullopt;
                  });
    bool range = false, rangeJson = false;
    std::string rangeWeapon;
    cli.AddFlag("--range",
                "firing range: headless, every weapon (or --weapon NAME) fires 10 s at targets, figures "
                "printed; in a window, one weapon fires, reloads and kills",
                range);
    cli.AddOption("--weapon", "NAME", "with --range: only this weapon (display name)",
                  [&rangeWeapon](std::string_view v) -> std::optional<std::string> {
                      rangeWeapon = std::string(v);
                      return std::nullopt;
                  });
    if (auto parsed = cli.Parse(argc, argv); !parsed) {
        std::cerr << cli.Usage() << "\nskirmish: " << parsed.error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << cli.Usage();
        return 0;
    }
    if (options.version) {
        std::cout << "skirmish " << SKIRMISH_VERSION << "\n";
        return 0;
    }

    // One --json serves both the match and the range (the range prints one JSON line per weapon).
    if (range) rangeJson = std::exchange(match.json, false);
    if (std::string problem = AutoplayOptions::Check(autoplay, match, matchGiven); !problem.empty()) {
        std::cerr << "skirmish: " << problem << "\n";
        return 2;
    }
    if (play && (matchGiven || autoplay.autoplay)) {
        std::cerr << "skirmish: --play goes with neither --match nor --autoplay\n";
        return 2;
    }
    if (std::string problem = MatchRunner::Check(match); !problem.empty()) {
        std::cerr << "skirmish: " << problem << "\n";
        return 2;
    }
    if (match.requested() && !options.scene.empty()) {
        std::cerr << "skirmish: --match and --scene do not go together\n";
        return 2;
    }
    // A simulated match (idle or autoplayed) plays on a profile of its own unless a data folder
    // is named; a person's match plays on the person's profile.
    std::optional<MatchRunner::ScratchFolder> scratch;
    if (match.requested() && !play && options.dataDir.empty())
        options.dataDir = scratch.emplace().path().string();
    if (match.json) engine::Log::ToStandardError();

    engine::Log::SetVerbose(options.verbose);
    engine::Log::SetEnabled(!options.noLog);
    if (!options.headless && !engine::Window::DisplayAvailable()) {
        engine::Log::Info("no display: running headless");
        options.headless = true;
    }
    if (std::string problem = AutoplayOptions::CheckWindow(autoplay, options.headless); !problem.empty()) {
        std::cerr << "skirmish: " << problem << "\n";
        return 2;
    }
    if (play && options.headless) {
        std::cerr
            << "skirmish: --play needs a window, and this run is headless (--headless, or no display)\n";
        return 2;
    }
    if (options.headless && !options.screenshot.empty()) {
        std::cerr << "skirmish: --screenshot needs a window, and this run is headless (--headless, or no "
                     "display)\n";
        return 2;
    }
    if (options.fly && options.scene.empty()) {
        std::cerr << "skirmish: --fly needs --scene NAME\n";
        return 2;
    }
    if (options.headless && options.frames == 0 && !match.requested()) options.frames = kHeadlessDemoFrames;
    if (!options.scene.empty() && !options.screenshot.empty() && options.frames == 0)
        options.frames = kViewerScreenshotFrames;
    if (options.dataDir.empty()) options.dataDir = engine::Device::DefaultDataFolder().string();

    try {
        engine::Resources::FindRoot(options.assetsDir, argc > 0 ? argv[0] : "");
        engine::Resources::AddDefaultOverlays();
        GameLayers::Load();
        auto store = engine::SettingsStore::Open(std::filesystem::path(options.dataDir) / "profile.db");
        engine::SettingsStore::SetCurrent(store.get());
        uint32_t seed = options.seed ? *options.seed : std::random_device{}();
        engine::Random::InitState(seed);
        engine::Log::Debug("random seed {}", seed);

        if (range && options.headless) return FiringRange::Main(rangeWeapon, rangeJson, std::cout, std::cerr);
        engine::AdNetwork::Instance().SetSettings(ads);
        engine::Application app(options);
        engine::InstallEngineSystems(app);
        if (match.requested()) {
            engine::DataFolder::Find(options.dataDir);
            if (play) return RunPlay(app, match);
            if (autoplay.autoplay)
                return AutoplayRunner::Run(app, match, autoplay, seed, std::cout, std::cerr);
            return MatchRunner::Run(app, match);
        }
        if (range)
            FiringRange::OpenInWindow(rangeWeapon);
        else if (options.scene.empty())
            BuildHeadlessDemo();
        else
            OpenSceneViewer(options.scene, options.fly);
        return app.Run();
    } catch (const engine::ContentError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        // A window that cannot open, a screenshot that cannot be written.
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
}
