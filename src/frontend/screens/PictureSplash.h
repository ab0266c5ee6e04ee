#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

// A picture cycle of the splash and loading screens. While enabled it shows picture 0 in
// `imageMain` at full opacity; every `changeTime` game seconds it fades `imageMain` out over
// `splashTime`, shows the next picture (after the last, the first again) and fades that in over
// `splashTime`.
//
// With `splashWithBack` the picture after the current one waits in `imageBack`, under the main
// image, so the fade-out reveals it; the main image then takes it at full opacity at once, and
// the back image moves on to the one after. Disabling stops the cycle (a fade under way stops
// where it is); enabling starts it again from picture 0.
class PictureSplash : public engine::Component {
public:
    enum class SplashMode { splash = 0, splashWithBack = 1 };

    SplashMode splashMode = SplashMode::splash;
    // Sprite names, shown in this order.
    std::vector<std::string> spriteChangeList;
    float splashTime = 0.1f;
    float changeTime = 2;
    engine::Ref<engine::Image> imageBack;
    engine::Ref<engine::Image> imageMain;

    // Content fields: splashMode ("splash", "splashWithBack"), spriteChangeList (required, not
    // empty), splashTime (>= 0), changeTime (> 0), imageMain (required), imageBack (required with
    // splashWithBack).
    void Configure(engine::ConfigReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;

    // Position in spriteChangeList of the picture in imageMain.
    int currentIndex() const { return index_; }

private:
    void Change();
    void ShowBackAfter(int index);
    int Next(int index) const { return (index + 1) % static_cast<int>(spriteChangeList.size()); }

    int index_ = 0;
    engine::Tween fade_;
};
