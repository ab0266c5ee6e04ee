#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class FPSPlayer;
class MapInfo;

// Readies a loaded map scene for a match, adding what the map file does not hold itself:
//   - the map's navigation mesh (built once per map and cached) and the AI's cover spots;
//   - the player's body, from kPlayerTemplate on the map's first spawn point, unless the scene
//     already has a player (an FPSPlayer);
//   - the match controller the MapInfo's kind asks for (GameController for a deathmatch,
//     GameControllerNormalMode for a mission) with a GameManager, unless the scene has one;
//     its music and start-sound sources are the map's "Sounds/Background Music" and
//     "Sounds/Start Sound" objects when they exist (the start sound's clip is ac_Start).
// The controller reads the rest from the MapInfo and from GameConst, so the map choice must be
// made before. A scene without a MapInfo is refused (ContentError naming the scene).
class MatchSceneSetup {
public:
    static constexpr const char* kPlayerTemplate = "templates/player/Player";
    static constexpr const char* kControllerName = "Match";
    static constexpr const char* kMusicSource = "Sounds/Background Music";
    static constexpr const char* kStartSound = "Sounds/Start Sound";

    struct Prepared {
        MapInfo* map = nullptr;
        FPSPlayer* player = nullptr;
        engine::GameObject* controller = nullptr;
    };
    static Prepared Prepare(engine::Scene& scene);
};
