#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"

namespace engine {
class Image;
class RectTransform;
class SceneLoadOperation;
}  // namespace engine

// The splash loader of the start-up scene: LoadScene opens the menu scene "Start" behind the
// splash's progress bar. The start-up state calls it on its first frame when a splash exists.
//
// The load runs in the background with its activation held; each frame, with p its progress
// (held at 0.9) and e the game seconds since LoadScene, the bar shows p × min(e / 5, 1) until p
// is 0.9 and e is `_bannarShowTime`; then the bar fills and 0.1 s later "Start" replaces the
// start-up scene. So the splash stays at least `_bannarShowTime` seconds however fast the load,
// and a slower load shows its own progress.
//
// The bar: at value v the fill image is (width of `bottomGrid` + `_offSet`) × v wide, as high as
// it was when the load began. Either widget may be absent; the load runs all the same.
class Splash : public engine::Component {
public:
    // The splash of the running start-up scene; null without one.
    static inline engine::InstanceSlot<Splash> instance;

    engine::RectTransform* bottomGrid = nullptr;
    engine::Image* _image_SliderContent = nullptr;
    float _offSet = 1;
    float _bannarShowTime = 5;
    std::shared_ptr<engine::SceneLoadOperation> async;
    float _bulletPositionY = 0;
    float time = 0;

    ~Splash() override;

    // Content fields: bottomGrid, _image_SliderContent (object paths), _offSet, _bannarShowTime.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

    void LoadScene();
    void SetBarValue(float value);

private:
    engine::Routine LoadSceneBehindBar(std::string sceneName);
};
