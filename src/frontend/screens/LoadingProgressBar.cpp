/*
 * Loads a scene in the background while a fill image grows, and holds back the switch until the
 * load and a minimum display time are both done. LoadSceneBehindBar keeps its start time, load
 * handle and fill height in the members and redraws through SetBarValue once a frame.
 */
#include "frontend/screens/LoadingProgressBar.h"

#include <algorithm>

#include "engine/core/ConfigReader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// A background load whose activation is held stops here.
constexpr float kHeldProgress = 0.9f;
constexpr float kFullBarPause = 0.1f;

}  // namespace

LoadingProgressBar::~LoadingProgressBar() = default;

void LoadingProgressBar::ConfigureBar(engine::ConfigReader& reader) {
    reader.Reference("bottomGrid", bottomGrid);
    reader.Reference("_image_SliderContent", _image_SliderContent);
    reader.Field("_offSet", _offSet);
    reader.Field("_bannarShowTime", _bannarShowTime);
    if (_bannarShowTime < 0) reader.Fail("_bannarShowTime", "must not be negative");
}

void LoadingProgressBar::SetBarValue(float value) {
    engine::RectTransform* fill = _image_SliderContent ? _image_SliderContent->rectTransform() : nullptr;
    if (!fill) return;
    const float width = bottomGrid ? bottomGrid->rect().width : 0.f;
    // With a grid 400 wide, `_offSet` 1 and value 0.5 the fill is 200.5 wide.
    fill->sizeDelta = {(width + _offSet) * value, _bulletPositionY};
}

engine::Routine LoadingProgressBar::LoadSceneBehindBar(std::string sceneName, std::string owner) {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes) {
        engine::Log::Warn("{}: this world has no scene manager; '{}' is not loaded", owner, sceneName);
        co_return;
    }
    time = engine::Time::time();
    async = scenes->LoadSceneAsync(sceneName);
    // Set before the routine first yields, so even a very fast load waits for the bar.
    async->allowSceneActivation = false;
    // The height must be kept before the first SetBarValue, which writes width and height
    // together; otherwise the fill would collapse to height 0.
    if (engine::RectTransform* fill = _image_SliderContent ? _image_SliderContent->rectTransform() : nullptr)
        _bulletPositionY = fill->sizeDelta.y;
    SetBarValue(0);
    while (true) {
        const float progress = async->progress();
        const float elapsed = engine::Time::time() - time;
        if (progress >= kHeldProgress && elapsed >= _bannarShowTime) break;
        // Zero is a permitted show time and must not be divided by. With 5 s and a load held at
        // 0.9, the bar shows 0.18 after 1 s and 0.72 after 4 s.
        const float shown = _bannarShowTime > 0 ? std::min(elapsed / _bannarShowTime, 1.f) : 1.f;
        SetBarValue(progress * shown);
        co_await engine::EndOfFrame();
    }
    co_await engine::EndOfFrame();
    SetBarValue(1);
    co_await engine::WaitSeconds(kFullBarPause);
    async->allowSceneActivation = true;
}
