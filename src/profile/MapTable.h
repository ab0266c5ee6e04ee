#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// One playable map: its name, its kind, the scene it loads and how a deathmatch map opens.
struct MapEntry {
    enum class Kind { Team, Solo, Mission };
    std::string name;
    Kind kind = Kind::Team;
    int number = 0;  // 1..8 for deathmatch maps, 0 for missions
    std::string scene;
    // A deathmatch map opens when this mission map's progress reaches unlockLevels; empty: always open.
    std::string unlockMap;
    int unlockLevels = 0;

    bool IsDeathmatch() const { return kind != Kind::Mission; }
};

// The map catalogue of assets/content/maps.json, read once on first use. A broken file throws
// engine::ContentError naming the file and the map.
class MapTable {
public:
    static constexpr const char* kFile = "content/maps.json";

    static const MapTable& Instance();
    static MapTable FromJson(const nlohmann::json& content, const std::string& file);

    // Null when no map has that name / deathmatch number.
    const MapEntry* Find(const std::string& name) const;
    const MapEntry* FindDeathmatch(int number) const;
    const std::vector<MapEntry>& Maps() const { return maps_; }
    // Loaded for a name that is no map.
    const std::string& FallbackScene() const { return fallbackScene_; }

private:
    std::vector<MapEntry> maps_;
    std::string fallbackScene_;
};
