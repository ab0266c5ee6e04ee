#include "tools/GameMode.h"

#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/scenes/SceneManager.h"
#include "frontend/screens/RunServices.h"
#include "tools/RunContext.h"

bool GameMode::Asked(const RunOptions&) {
    return true;
}

std::string GameMode::Check(RunContext& run) {
    RunOptions& options = run.options();
    if (options.app.headless && options.app.frames == 0) options.app.frames = options.HeadlessFrames();
    return {};
}

void GameMode::Start(engine::Application& app) {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes) throw std::logic_error("the game needs a scene manager in the world");
    scenes->LoadSceneNow(kStartupScene);
    RunServices::Ensure(app.world());
}

int GameMode::Run(RunContext& run) {
    engine::Application& app = run.App();
    Start(app);
    return app.Run();
}
