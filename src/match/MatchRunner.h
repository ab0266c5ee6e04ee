#pragma once

#include <optional>
#include <string>
#include <vector>

#include <filesystem>

#include "engine/core/Object.h"
#include "match/MatchScene.h"

namespace engine {
class Application;
class CommandLine;
class GameObject;
class Scene;
class World;
}  // namespace engine

class FPSPlayer;

// The match options of the command line:
//   skirmish --headless --match team|solo|mission --map NAME [--level K] [--seed S] [--json]
//            [--stats] [--ai-log]
struct MatchOptions {
    // "team", "solo" or "mission"; empty when no match was asked for.
    std::string mode;
    // A map of the map table: "level1" .. "level8", "NormalMap0" .. "NormalMap6".
    std::string map;
    // Mission: the level played. Deathmatch: the stored level of the mode, which sets the bots'
    // health bonus; it is written into the profile. Not given: the profile's own (0 for the
    // scratch profile of a run without --data-dir): the map's progress for a mission, the
    // mode's stored level for a deathmatch.
    std::optional<int> level;
    bool json = false;
    bool stats = false;
    bool aiLog = false;
    // Tests shorten a team match's clock; 0 keeps the controller's.
    int totalGameTime = 0;
    // --bots N: the combatants of a team or solo match, the player among them (0: the map's own,
    // 8 in a team match and 6 in a solo one).
    int bots = 0;
    // The match is shown or played (--play, --autoplay): its scene keeps its on-screen parts,
    // which the idle match command leaves out (MatchScene::ShownRoots) as nobody sees them.
    bool ui = false;

    bool requested() const { return !mode.empty(); }
    void Register(engine::CommandLine& cli);
};

// Plays one match on a map with the player standing still (no input) and reports it.
//
// Begin makes the map choice as the map screen would (GameConst, the rules of the map table:
// the deathmatch maps set the team or solo mode, a mission map is chosen by its NormalMap
// name), stores the level, puts the run-wide services in the persistent scene (RunServices)
// and loads the map's scene by name, which holds the whole match (MatchScene): without `ui`
// it leaves out the on-screen parts. Then the caller steps the world (headless, or the
// application's frames in a window) and asks Finished after each frame: true once the end
// sequence has run to the results, or when the safety cap of game time is reached (a match
// that never ends: Report().result is "unfinished"). When the match scene is loaded again (the
// mission results' RETRY, the settings' reload), Finished follows the fresh match it brings.
//
// The same seed and options give the same report: every draw comes from the engine's seeded
// generator and a headless run steps by a fixed frame.
class MatchRunner {
public:
    struct Player {
        int id = 0;
        std::string name;
        int kills = 0;
        int deaths = 0;
    };
    struct Mission {
        int enemiesCount = 0;
        int eachPerEnemy = 0;
        float enemyHealthAdd = 0;
        int enemyGenerated = 0;
        int enemyDeathCounter = 0;
        bool zombies = false;
    };
    // What the AI did, from the AI's record of every bot life.
    struct Stats {
        // Kills credited to bots, and those whose victim was a bot; in a mission the enemies' kills
        // of the player (1 when he died).
        int botKills = 0;
        int botOnBotKills = 0;
        // The least distance moved by a bot that lived at least kLongLife seconds; empty when
        // no bot lived that long.
        std::optional<float> minBotTravel;
        int longLives = 0;
        // Bots found off the navigation mesh, plus bots that fell below the floor.
        int offMeshEvents = 0;
        int falls = 0;
    };
    struct Report {
        std::string mode;
        std::string map;
        std::string scene;
        int level = 0;
        // "win", "lose" or "unfinished".
        std::string result;
        // Game seconds from the match start to the end of the end sequence.
        double duration = 0;
        int team1Kills = 0;
        int team2Kills = 0;
        std::vector<Player> players;
        std::optional<Mission> mission;
        Stats stats;
        long long frames = 0;
    };

    static constexpr double kLongLife = 10.0;
    // Game seconds a match may last before the safety cap stops it: the clock and the end
    // sequence with room to spare for a team match, 30 minutes for the others.
    static constexpr double kTeamMatchSlack = 60.0;
    static constexpr double kOpenMatchLimit = 30 * 60.0;
    static constexpr int kMaxCombatants = 32;

    // A data folder of its own for one run, removed afterwards: a simulated match neither reads
    // nor changes the player's profile.
    class ScratchFolder {
    public:
        ScratchFolder();
        ~ScratchFolder();
        ScratchFolder(const ScratchFolder&) = delete;
        ScratchFolder& operator=(const ScratchFolder&) = delete;
        const std::filesystem::path& path() const { return path_; }

    private:
        std::filesystem::path path_;
    };

    // The match command: Begin, the application's frames until Finished, then the report on
    // standard output (JSON with options.json). Exit status 0, or 3 when the match did not end.
    static int Run(engine::Application& app, const MatchOptions& options);

    explicit MatchRunner(MatchOptions options);

    // The reason the options cannot run (no such map, a map of another mode, a bad level);
    // empty when they can.
    static std::string Check(const MatchOptions& options);

    // Throws engine::ContentError for content that cannot run a match (a map scene without its
    // MapInfo, its player or the controller of its kind).
    void Begin(engine::World& world);
    // Follows a match the game loaded itself (the map screen's Play, a retry): the active scene
    // is the match, on the map and level the menus chose (GameConst). Throws as Begin does.
    void Attach(engine::World& world);
    bool Finished();
    bool HitCap() const { return hitCap_; }
    // Game seconds the match may run.
    double TimeCap() const { return timeCap_; }
    long long frames() const { return frames_; }

    Report MakeReport() const;
    // The parts of the match being played (null before Begin, once the scene went, or when the
    // run leaves them out).
    FPSPlayer* player() const;
    engine::GameObject* ui() const;
    // Matches started again by a reload of the match scene.
    int restarts() const { return restarts_; }
    int level() const { return level_; }
    // The match reached its results (the end sequence ran), as opposed to the cap.
    bool ended() const { return ended_; }
    static std::string ToJson(const Report& report);
    static std::string ToText(const Report& report, bool withStats);

private:
    void Take(engine::Scene& scene);
    void Observe(const MatchScene::Parts& parts);
    void FollowReload();
    void ShortenClock(engine::GameObject* controller) const;
    void SetCombatants(engine::GameObject* controller) const;

    MatchOptions options_;
    engine::Ref<engine::GameObject> controller_;
    engine::Ref<FPSPlayer> player_;
    engine::Ref<engine::GameObject> ui_;
    int restarts_ = 0;
    std::string scene_;
    int level_ = 0;
    long long frames_ = 0;
    double timeCap_ = 0;
    // Unscaled game seconds since Begin, counted once a frame.
    double played_ = 0;
    long long lastFrame_ = -1;
    bool hitCap_ = false;
    bool ended_ = false;
    bool done_ = false;
};
