#pragma once

#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/GamesServicesSettings.h"
#include "match/MatchRunner.h"
#include "tools/autoplay/AutoplayRunner.h"

namespace engine {
class CommandLine;
}

// What the command line says, for every run mode: the shared options and each mode's own.
struct RunOptions {
    // Seconds a headless run of the game or of a scene lasts without --frames: the start-up
    // splash's 5 s and a second of the menu scene.
    static constexpr int kHeadlessSeconds = 6;

    // The program's name and the words after it, as given.
    std::string program;
    std::vector<std::string> args;

    engine::AppOptions app;
    MatchOptions match;
    engine::AdNetworkSettings ads;
    // --games-service, --cloud-dir (empty: beside the data folder, see CloudFolderFor).
    engine::GamesServicesSettings games;
    AutoplayOptions autoplay;
    // --play (it fills match.mode, as --match and --mode do).
    bool play = false;
    // --match was written.
    bool matchGiven = false;
    bool range = false;
    // --json of a range run (the match's --json moves here).
    bool rangeJson = false;
    std::string rangeWeapon;
    // --script FILE: the scripted UI driver's script.
    std::string script;
    // --record FILE (with --play, --autoplay or the game), --replay FILE, --timedemo FILE.
    std::string record;
    std::string replay;
    std::string timedemo;

    // The frames of a headless run that was given none.
    int HeadlessFrames() const { return kHeadlessSeconds * app.EffectiveFps(); }

    // The cloud folder of a data folder given no --cloud-dir: "<data folder>-cloud" beside it, so
    // each data folder is its own account until two are given the same --cloud-dir.
    static std::string CloudFolderFor(const std::string& dataDir);

    // The engine's options, the match's and the ad network's; the modes add their own.
    void Register(engine::CommandLine& cli);
};
