/*
 * Plays one match through MatchRunner and returns its exit code. The option handler stores the
 * mode and also sets a flag, and that flag alone decides Asked.
 */
#include "tools/MatchMode.h"

#include <optional>
#include <string_view>

#include "engine/app/CommandLine.h"
#include "match/MatchRunner.h"
#include "tools/RunContext.h"

void MatchMode::AddOptions(engine::CommandLine& cli, RunOptions& options) {
    // --play and --mode write the match's mode too; this says --match did.
    cli.AddOption("--match", "MODE", "play one match with the player standing still: team, solo or mission",
                  [&options](std::string_view v) -> std::optional<std::string> {
                      // A returned text is the refusal; it comes before either field is written,
                      // so a bad value leaves the options as they were.
                      if (v != "team" && v != "solo" && v != "mission")
                          return "expects team, solo or mission";
                      options.match.mode = std::string(v);
                      options.matchGiven = true;
                      return std::nullopt;
                  });
}

bool MatchMode::Asked(const RunOptions& options) {
    return options.matchGiven;
}

std::string MatchMode::Check(RunContext& run) {
    // Requested in Check, so before Run first asks for the application.
    run.UseScratchProfile();
    return {};
}

int MatchMode::Run(RunContext& run) {
    return MatchRunner::Run(run.App(), run.options().match);
}
