#pragma once

#include <memory>

#include "engine/core/LazyInstance.h"

// The plain scene switcher of the result screens and the settings: back to the menu at once (no
// loading window), or the current scene again. Created on first use, alive for the run.
//
// Both calls go through the current world's scene manager and take effect at the end of the
// frame; without a scene manager they log a warning and do nothing.
class LoadingScenesManager {
    struct CreationKey {
        explicit CreationKey() = default;
    };

public:
    static constexpr const char* s_StartScene = "Start";
    // Named but never loaded by the game.
    static constexpr const char* s_LoadingScene = "Loading";
    static constexpr const char* s_MenuScene = "Menu";

    explicit LoadingScenesManager(CreationKey) {}
    LoadingScenesManager(const LoadingScenesManager&) = delete;
    LoadingScenesManager& operator=(const LoadingScenesManager&) = delete;

    static LoadingScenesManager& GetInstance();

    void LoadStartScene();
    void ReloadNowScene();

private:
    static engine::LazyInstance<LoadingScenesManager> instance;
};
