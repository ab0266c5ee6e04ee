#pragma once

namespace engine {
class World;
}

// The run-wide objects every scene relies on, as start-up makes them: the start-up state
// (LoadingOnces), the weapon and character catalogue ("Catalogue"), the audio service, the ad facade, the
// helpers (GameUtility), the daily-task counters, the analytics logger, the games-services facade, the
// control layout (CtlCustomize, from its template), the promotion list (PromotionGameManager) and the
// more-games page (UIInterface/MoreGame/MoreGamesPage). Each
// lives on its own object of the world's persistent scene, named after its class ("AudioManager" from its
// template, so content can refer to "/AudioManager"), and survives every scene change.
//
// Ensure is idempotent: a service whose instance already exists is left alone, so the match
// command, a shown match, the autopilot and the start-up scene may all call it. The start-up
// state's console logging follows the engine's current switch (a run with --no-log stays quiet).
class RunServices {
public:
    static constexpr const char* kAudioTemplate = "templates/services/AudioManager";
    static constexpr const char* kControlLayoutTemplate = "templates/services/CtlCustomize";
    static constexpr const char* kControlLayoutName = "CtlCustomize";
    static constexpr const char* kMoreGamesTemplate = "UIInterface/MoreGame/MoreGamesPage";

    static void Ensure(engine::World& world);
};
