/*
 * Lets a script drive the run's real application. Each method asks run_ for the application anew
 * and keeps no pointer to it, since Restart may put another in its place. Restart and Screenshot
 * return an empty string on success and the reason otherwise.
 */
#include "tools/script/AppScriptHost.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/app/Application.h"
#include "engine/app/PixelImage.h"
#include "engine/core/Log.h"
#include "tools/GameMode.h"
#include "tools/RunContext.h"

AppScriptHost::AppScriptHost(RunContext& run) : run_(run) {}

void AppScriptHost::Start() {
    engine::Application& app = run_.App();
    // Nobody need sit in front of the window: the game plays on behind other windows.
    app.SetPauseOnFocusLoss(false);
    GameMode::Start(app);
}

engine::World& AppScriptHost::world() {
    return run_.App().world();
}

bool AppScriptHost::RunFrame() {
    return run_.App().RunFrame();
}

std::string AppScriptHost::Restart() {
    engine::Log::Info("script: the app starts again");
    run_.Restart();
    // The focus setting and the start-up scene are set up again for the application that runs
    // after the restart.
    Start();
    return {};
}

std::string AppScriptHost::Screenshot(const std::string& file) {
    engine::Application& app = run_.App();
    if (app.headless()) return "a screenshot needs a window, and this run is headless";
    std::optional<engine::PixelImage> picture;
    app.CaptureNextFrame([&picture](engine::PixelImage p) { picture = std::move(p); });
    app.RunFrame();
    // The callback writes into a local variable, so when no frame was drawn it has to be withdrawn
    // before returning, or a later frame would write to a variable that is gone.
    if (!picture) {
        app.CaptureNextFrame(nullptr);
        return "the program stopped before the frame was drawn";
    }
    try {
        picture->SavePng(file);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    engine::Log::Info("script: screenshot written to '{}'", file);
    return {};
}
