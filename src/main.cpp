#include <filesystem>
#include <iostream>
#include <random>

#include "demo/HeadlessDemo.h"
#include "demo/SceneViewer.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Device.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/Window.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"

int main(int argc, char** argv) {
    engine::AppOptions options;
    engine::CommandLine cli("skirmish",
                            "Skirmish: a first-person shooter for touch screens and the desktop.");
    options.Register(cli);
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

    engine::Log::SetVerbose(options.verbose);
    engine::Log::SetEnabled(!options.noLog);
    if (!options.headless && !engine::Window::DisplayAvailable()) {
        engine::Log::Info("no display: running headless");
        options.headless = true;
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
    if (options.headless && options.frames == 0) options.frames = kHeadlessDemoFrames;
    if (!options.scene.empty() && !options.screenshot.empty() && options.frames == 0)
        options.frames = kViewerScreenshotFrames;
    if (options.dataDir.empty()) options.dataDir = engine::Device::DefaultDataFolder().string();

    try {
        engine::Resources::FindRoot(options.assetsDir, argc > 0 ? argv[0] : "");
        engine::Resources::AddDefaultOverlays();
        auto store = engine::SettingsStore::Open(std::filesystem::path(options.dataDir) / "profile.db");
        engine::SettingsStore::SetCurrent(store.get());
        uint32_t seed = options.seed ? *options.seed : std::random_device{}();
        engine::Random::InitState(seed);
        engine::Log::Debug("random seed {}", seed);

        engine::Application app(options);
        engine::InstallEngineSystems(app);
        if (options.scene.empty())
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
