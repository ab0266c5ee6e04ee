#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The profile values a match result changes, read from the profile store at one moment.
// `modeLevel` is the stored level of the deathmatch mode ("TeamMode" / "SoloMode") or, for a
// mission, the map's stored progress.
struct ProfileSnapshot {
    int money = 0;
    int tickets = 0;
    int grenades = 0;
    int medkits = 0;
    int kills = 0;
    int headShots = 0;
    int teamWins = 0;
    int modeLevel = 0;

    static ProfileSnapshot Take(const std::string& mode, const std::string& map);
    // The same read from what the current store's file holds on disk now, through a second,
    // read-only connection: what a payment left in memory only does not count. Empty with
    // `problem` set when the file cannot be read.
    static ProfileSnapshot FromDisk(const std::string& mode, const std::string& map, std::string& problem);
    nlohmann::ordered_json ToJson() const;
};
