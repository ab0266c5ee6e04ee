#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "engine/storage/DataFolderLock.h"
#include "match/MatchRunner.h"
#include "tools/RunMode.h"
#include "tools/RunOptions.h"

namespace engine {
class Application;
class SettingsStore;
}  // namespace engine

// The set-up every run mode of options shares, made once: the command line read into RunOptions
// (with every mode's options), the checks between modes, the log, headless or a window, the data
// folder with its settings store, the asset folder, the seed, and the application with the
// engine's systems on first use.
class RunContext {
public:
    RunContext(int argc, char** argv);
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    RunOptions& options() { return options_; }

    // Reads the command line with the shared options and the modes' own. Returns the exit status
    // when the run ends here: the usage (--help, or a bad option: status 2) or the version.
    std::optional<int> ReadOptions(std::span<const RunMode> modes);
    // Checks the options for `mode`, makes the shared set-up and runs the mode; an option that
    // cannot run is refused with a line saying why (status 2), broken content or a window that
    // cannot open stops with the error (status 1).
    int Run(const RunMode& mode);

    // The seed of the engine's generator (given, or drawn for this run).
    std::uint32_t seed() const { return seed_; }
    // The application, with the engine's systems and the ad network's settings, made on the first
    // call (a headless firing range runs in a world of its own and needs none).
    engine::Application& App();
    // Ends the application and starts a new one on the same data folder, as closing the program
    // and opening it again would: the settings store is closed and opened again, every run-wide
    // service starts over (engine::Instances::ResetAll), the random generator starts from the
    // run's seed. The new application has no scene loaded yet.
    void Restart();
    // A simulated match plays on a profile of its own, removed afterwards, unless a data folder
    // is named. For the checks of the modes.
    void UseScratchProfile();

private:
    std::string CheckBetweenModes() const;
    // Says on standard error what the player must know of the opened store; false when the game
    // must not start on it.
    static bool AnnounceStore(const engine::SettingsStore& store);

    RunOptions options_;
    std::optional<MatchRunner::ScratchFolder> scratch_;
    // Held from before the store opens until after it closes, restarts included.
    std::optional<engine::DataFolderLock> lock_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::uint32_t seed_ = 0;
    // Last: it goes before the store it reads.
    std::unique_ptr<engine::Application> app_;
};
