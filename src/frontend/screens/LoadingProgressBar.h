#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine {
class ConfigReader;
class Image;
class RectTransform;
class SceneLoadOperation;
}  // namespace engine

// The progress bar of a loading screen and the scene load behind it: the splash (start-up scene
// to the menu) and the loading window (menu to a match) run the same load over the same fields.
//
// LoadSceneBehindBar(name), one step a frame: the load starts in the background with its
// activation held; with p its progress (held at 0.9) and e the game seconds since it began, the
// bar shows p × min(e / `_bannarShowTime`, 1) until p is 0.9 and e is `_bannarShowTime`; then
// the bar fills and 0.1 s later the new scene replaces the running one. So a loading screen
// stays at least `_bannarShowTime` seconds however fast the load, and a slower load shows its
// own progress.
//
// The bar: at value v the fill image is (width of `bottomGrid` + `_offSet`) × v wide, as high as
// it was when the load began. Either widget may be absent; the load runs all the same.
class LoadingProgressBar {
public:
    engine::RectTransform* bottomGrid = nullptr;
    engine::Image* _image_SliderContent = nullptr;
    float _offSet = 1;
    float _bannarShowTime = 5;
    std::shared_ptr<engine::SceneLoadOperation> async;
    float _bulletPositionY = 0;
    float time = 0;

    virtual ~LoadingProgressBar();

    void SetBarValue(float value);

protected:
    // Content fields: bottomGrid, _image_SliderContent (object paths), _offSet, _bannarShowTime.
    void ConfigureBar(engine::ConfigReader& reader);
    // Started by the owner (StartRoutine), which it must not outlive. Without a scene manager in
    // the world it logs a warning, naming `owner`, and loads nothing.
    engine::Routine LoadSceneBehindBar(std::string sceneName, std::string owner);
};
