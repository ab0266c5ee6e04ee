/*
 * Registers the options that every run mode shares and derives the cloud folder that belongs to a
 * data folder. The handlers capture this object and write straight into its fields while the
 * command line is parsed, so it must stay in place until parsing is over. A handler returns
 * nothing when it accepts a value and the text of the complaint when it does not.
 */
#include "tools/RunOptions.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/CommandLine.h"

void RunOptions::Register(engine::CommandLine& cli) {
    app.Register(cli);
    // The range starts at 1, which leaves 0 in app.frames to mean that no count was given, as
    // SceneViewerMode::Check reads it.
    cli.AddNumber("--frames", "N",
                  "stop after N frames (headless, the game and --scene stop after " +
                      std::to_string(kHeadlessSeconds) + " s: the splash, then the menu)",
                  app.frames, 1, 1 << 30);
    match.Register(cli);
    cli.AddOption("--ads-fill", "P", "chance 0..1 that the ad network has a video or banner (default 1)",
                  [this](std::string_view value) -> std::optional<std::string> {
                      // strtof needs a terminated string, which a string_view does not promise.
                      std::string v(value);
                      char* end = nullptr;
                      float p = std::strtof(v.c_str(), &end);
                      // An empty value needs its own test, since strtof would read it as 0 with
                      // nothing left over. *end catches trailing characters, as in "0.5x", and the
                      // negated range test also refuses "nan", for which both comparisons are
                      // false.
                      if (v.empty() || *end || !(p >= 0.f && p <= 1.f)) return "expects a number from 0 to 1";
                      ads.fillRate = p;
                      return std::nullopt;
                  });
    cli.AddOption(
        "--games-service", "ok|unsupported|fail",
        "the games service: signs in (default), is missing on this device, or refuses every sign-in",
        [this](std::string_view value) -> std::optional<std::string> {
            using Mode = engine::GamesServicesSettings::Mode;
            if (value == "ok")
                games.mode = Mode::Ok;
            else if (value == "unsupported")
                games.mode = Mode::Unsupported;
            else if (value == "fail")
                games.mode = Mode::Fail;
            else
                return "expects ok, unsupported or fail";
            return std::nullopt;
        });
    cli.AddOption("--cloud-dir", "DIR",
                  "the games service's cloud folder (account, saved game, leaderboards); data folders given "
                  "the same one are devices of one account (default: <data folder>-cloud beside it)",
                  [this](std::string_view value) -> std::optional<std::string> {
                      // An empty cloudDir means "not given" to RunContext::Run, which would put
                      // the default in its place.
                      if (value.empty()) return "expects a folder";
                      games.cloudDir = std::string(value);
                      return std::nullopt;
                  });
}

std::string RunOptions::CloudFolderFor(const std::string& dataDir) {
    std::filesystem::path data = std::filesystem::absolute(dataDir).lexically_normal();
    // A trailing separator leaves the file name empty: "/data/saves/" becomes "/data/saves" here,
    // and the result is "/data/saves-cloud". Without this step it would be "/data/saves/-cloud",
    // inside the data folder. "." ends the same way once it is made absolute and normalized.
    if (data.filename().empty()) data = data.parent_path();
    return (data.parent_path() / (data.filename().string() + "-cloud")).string();
}
