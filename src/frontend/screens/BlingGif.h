#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "frontend/services/Sprite.h"

namespace engine {
class Image;
}

// The sparkle beside the promotion icon: plays its frames while "ON_Promotion_Ads_On" last said
// there is something to promote, and is hidden otherwise.
class BlingGif : public engine::Component {
public:
    static inline engine::InstanceSlot<BlingGif> instance;

    bool _isBlingBling = false;
    float _eachWaitingTime = 0.1f;
    int _gifIndex = 0;

    // Needs an Image on its own object.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void OnPromotionAdsOn(bool on);

private:
    engine::Image* _blingImage = nullptr;
    float _nextChangeTime = 0;
    std::vector<Sprite> _gifSpriteList;
    bool listening_ = false;
};
