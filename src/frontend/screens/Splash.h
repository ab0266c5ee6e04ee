#pragma once

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "frontend/screens/LoadingProgressBar.h"

// The splash loader of the start-up scene: LoadScene opens the menu scene "Start" behind the
// splash's progress bar (LoadingProgressBar: at least `_bannarShowTime` seconds, the bar filling
// no faster than time allows). The start-up state calls it on its first frame when a splash
// exists.
class Splash : public engine::Component, public LoadingProgressBar {
public:
    // The splash of the running start-up scene; null without one.
    static inline engine::InstanceSlot<Splash> instance;

    ~Splash() override;

    // Content fields: bottomGrid, _image_SliderContent (object paths), _offSet, _bannarShowTime.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

    void LoadScene();
};
