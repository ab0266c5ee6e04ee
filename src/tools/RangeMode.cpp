/*
 * Runs the firing range in one of two forms. Headless, FiringRange::Main does everything and its
 * result is the exit code; in a window, the range is opened first and the application's own loop
 * then shows it.
 */
#include "tools/RangeMode.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "tools/RunContext.h"
#include "tools/range/FiringRange.h"

void RangeMode::AddOptions(engine::CommandLine& cli, RunOptions& options) {
    cli.AddFlag("--range",
                "firing range: headless, every weapon (or --weapon NAME) fires 10 s at targets, figures "
                "printed; in a window, one weapon fires, reloads and kills",
                options.range);
    // Only stores the name. It doesn't select the mode, so without --range the name has no effect
    // on Asked.
    cli.AddOption("--weapon", "NAME", "with --range: only this weapon (display name)",
                  [&options](std::string_view v) -> std::optional<std::string> {
                      options.rangeWeapon = std::string(v);
                      return std::nullopt;
                  });
}

bool RangeMode::Asked(const RunOptions& options) {
    return options.range;
}

int RangeMode::Run(RunContext& run) {
    const RunOptions& options = run.options();
    // Returns before run.App() is called, so the headless form never asks this run for its
    // application.
    if (options.app.headless)
        return FiringRange::Main(options.rangeWeapon, options.rangeJson, std::cout, std::cerr);
    engine::Application& app = run.App();
    // Comes after the application has been obtained and before its loop starts, so the range is
    // there from the first frame.
    FiringRange::OpenInWindow(options.rangeWeapon);
    return app.Run();
}
