/*
 * Chooses how long a viewer run lasts, then opens the scene in the application and runs its loop.
 */
#include "tools/SceneViewerMode.h"

#include "engine/app/Application.h"
#include "tools/RunContext.h"
#include "tools/SceneViewer.h"

bool SceneViewerMode::Asked(const RunOptions& options) {
    return !options.app.scene.empty();
}

std::string SceneViewerMode::Check(RunContext& run) {
    RunOptions& options = run.options();
    // A count from --frames is kept. A window without --screenshot stays at 0, as no limit is
    // chosen for it here.
    if (options.app.frames == 0) {
        if (options.app.headless)
            options.app.frames = options.HeadlessFrames();
        else if (!options.app.screenshot.empty())
            options.app.frames = kViewerScreenshotFrames;
    }
    return {};
}

int SceneViewerMode::Run(RunContext& run) {
    engine::Application& app = run.App();
    // Needs run.App() first: OpenSceneViewer throws when there is no current scene manager.
    OpenSceneViewer(run.options().app.scene, run.options().app.fly);
    return app.Run();
}
