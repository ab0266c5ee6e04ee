#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "platform_services/HighlyPromotionGameInfo.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

// The promotion icon: one promoted game at a time, the next every `_updateSpakeTime` seconds,
// growing in from 0.3 of its size each time. Invisible while there is nothing to promote. A press
// opens the more-games page when there is one, otherwise the shown game's store page.
class AdsPromotionIcon : public engine::Component {
public:
    static constexpr float kStartScale = 0.3f;

    float _updateSpakeTime = 5;
    // The icon's grow-in animation.
    float growSeconds = 0.35f;
    std::optional<HighlyPromotionGameInfo> _adsMessageItem;

    // Fields: _updateSpakeTime, growSeconds.
    void Configure(engine::ConfigReader& reader) override;
    // Needs an Image and a Button on its own object and an Image on the child "Image_Ads".
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    bool IsTiming() const { return _isStartTiming; }

private:
    void NextEntry();
    void OnClickIcon();

    engine::Image* _iconImage = nullptr;
    engine::Image* _image_Ads = nullptr;
    engine::Button* _iconBtn = nullptr;
    float _nextUpdateTime = 0;
    bool _isStartTiming = false;
    engine::Tween _tween;
};
