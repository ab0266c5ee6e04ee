#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "platform_services/HighlyPromotionGameInfo.h"

namespace engine {
class Button;
class Image;
class Transform;
}  // namespace engine

// The highly-recommended panel of the main menu: one of the publisher's games, picked by weight,
// with a pulsing picture; the main menu asks for it after finished matches. Its download and
// picture buttons open the more-games page when there is one, otherwise the game's store page.
class AdHighlyRecommented : public engine::Component {
public:
    static constexpr float kPulseScale = 0.97f;
    static constexpr float kPulseSeconds = 0.5f;

    bool isOn = false;
    std::optional<HighlyPromotionGameInfo> adhrm;

    // Finds "RecommentedSonTrans" (the panel), its "AnimationLayerTrans", "Image_App",
    // "Button_Close", "Button_Bg" and "Button_DownLoad"; the panel starts hidden.
    void Awake() override;
    void OnDisable() override;

    // After a finished match (isNoCheckPlayTimes false) the panel shows when enough matches were
    // played since it last showed, and hides otherwise.
    void CheckIsShowAdHighlyRecommented(bool isNoCheckPlayTimes);
    void ShowAdHighlyRecommented();
    void HideAdHighlyRecommented();
    void OnClickOpenBtn();

private:
    engine::Transform* _recommentedSonTrans = nullptr;
    engine::Transform* _animationLayerTrans = nullptr;
    engine::Image* _recommentedImg = nullptr;
    engine::Button* _closeBtn = nullptr;
    engine::Button* _recommentedBgBtn = nullptr;
    engine::Button* _openBtn = nullptr;
    engine::Button* _selfAppBtn = nullptr;
    engine::Tween _animationTweener;
};
