#include "tools/RunOptions.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/CommandLine.h"

void RunOptions::Register(engine::CommandLine& cli) {
    app.Register(cli);
    cli.AddNumber("--frames", "N",
                  "stop after N frames (headless, the game and --scene stop after " +
                      std::to_string(kHeadlessSeconds) + " s: the splash, then the menu)",
                  app.frames, 1, 1 << 30);
    match.Register(cli);
    cli.AddOption("--ads-fill", "P", "chance 0..1 that the ad network has a video or banner (default 1)",
                  [this](std::string_view value) -> std::optional<std::string> {
                      std::string v(value);
                      char* end = nullptr;
                      float p = std::strtof(v.c_str(), &end);
                      if (v.empty() || *end || !(p >= 0.f && p <= 1.f)) return "expects a number from 0 to 1";
                      ads.fillRate = p;
                      return std::nullopt;
                  });
}
