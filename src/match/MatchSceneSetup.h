#pragma once

#include <string>
#include <vector>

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

    // The on-screen parts of a shown (or autoplayed) match, listed in kMatchUIList:
    //   { "templates": [ { "template": "UIInterface/hud/GameHUD", "for": "deathmatch" }, ... ] }
    // ("for" is optional: "deathmatch" or "mission"; without it the entry serves both). Each
    // listed template of this kind of match is instantiated into the active scene, in list
    // order; one not in the assets is skipped with a log line (the parts arrive one by one), a
    // broken one or a broken list throws ContentError naming the file. Then the controller's
    // rt_Finish becomes the object carrying a MatchFinishPanel and GameManager's
    // weaponChooseInGame the object carrying a MatchWeaponChooser (hidden), when such objects
    // came with the list; otherwise those fields are left as they were.
    static constexpr const char* kMatchUIList = "UIInterface/hud/MatchUI";
    struct MatchUI {
        std::vector<engine::GameObject*> roots;
        // Templates of the list not in the assets.
        std::vector<std::string> missing;
        engine::GameObject* finishPanel = nullptr;
        engine::GameObject* weaponChooser = nullptr;
    };
    static MatchUI AddMatchUI(const Prepared& prepared, const std::string& list = kMatchUIList);

    // Makes the player playable for a person or the autopilot (AddMatchUI does it first): the
    // input record (InputControl) with the link that moves the body by it (PlayerInputLink),
    // the weapon rack (kWeaponRackTemplate) under the camera's "WeaponRoot", and the scene's
    // effect pool and weapon effects. Each part that is already there is kept.
    static constexpr const char* kWeaponRackTemplate = "templates/player/WeaponRack";
    static constexpr const char* kPoolTemplate = "templates/pools/ObjectPool";
    static void ArmPlayer(const Prepared& prepared);
};
