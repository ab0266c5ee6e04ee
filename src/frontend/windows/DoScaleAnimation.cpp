/*
 * Spawns growing, fading copies of an image on a repeating timer. Configure checks the values,
 * Awake resolves the source image, and OnEnable starts the timer whose ticks call Pulse. Each
 * pulse builds a new object beside the source and hands it to two tweens and a delayed destroy; no
 * list of live copies is kept.
 */
#include "frontend/windows/DoScaleAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

REGISTER_COMPONENT(DoScaleAnimation);

void DoScaleAnimation::Configure(engine::ConfigReader& r) {
    r.Field("time", time);
    if (time <= 0) r.Fail("time", "must be above 0");
    r.Field("alphaNum", alphaNum);
    if (alphaNum < 0 || alphaNum > 1) r.Fail("alphaNum", "must be between 0 and 1");
    r.Field("targetScale", targetScale);
    r.Field("invokeTime", invokeTime);
    if (invokeTime <= 0) r.Fail("invokeTime", "must be above 0");
    if (r.Has("targetEase")) {
        std::string name;
        r.Field("targetEase", name);
        const auto ease = engine::EaseFromName(name);
        if (!ease) r.Fail("targetEase", "unknown curve '" + name + "'");
        targetEase = *ease;
    }
}

void DoScaleAnimation::Awake() {
    engine::Transform* first = transform().GetChild(0);
    createImg = first ? first->gameObject().GetComponent<engine::Image>() : nullptr;
    if (!createImg)
        throw engine::ContentError("DoScaleAnimation on '" + gameObject().name +
                                   "' needs an Image on its first child to pulse");
}

void DoScaleAnimation::OnEnable() {
    // The first argument is the delay before the first tick, the second the gap between ticks:
    // with 3 the pulses come at 3, 6 and 9 seconds.
    StartRepeating(invokeTime, invokeTime, [this] { Pulse(); });
}

engine::GameObject* DoScaleAnimation::Pulse() {
    engine::Image* original = createImg.Get();
    // The reference reads as null once the image is destroyed, so later ticks make no copy.
    if (!original) return nullptr;
    engine::GameObject& source = original->gameObject();
    engine::Transform* parent = source.transform().GetParent();
    engine::GameObject* copy = gameObject().scene().CreateGameObject(source.name + " Pulse", parent);

    // Centred on the parent's pivot (local position zero), the source's size, unturned.
    auto* rect = copy->AddComponent<engine::RectTransform>();
    const auto* parentRect = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    // Both anchors sit on one point, so sizeDelta below is the copy's whole size and does not
    // stretch with the parent.
    rect->anchorMin = rect->anchorMax = parentRect ? parentRect->pivot : engine::Vector2(0.5f);
    if (const auto* sourceRect = source.GetComponent<engine::RectTransform>()) {
        rect->pivot = sourceRect->pivot;
        // The resolved size is used because the source's own sizeDelta is only a difference from
        // its parent when its anchors are stretched. A source drawn at 200 by 80 gives a copy of
        // 200 by 80 either way.
        const engine::UiRect r = sourceRect->rect();
        rect->sizeDelta = {r.width, r.height};
    }
    rect->anchoredPosition = {0, 0};
    copy->transform().SetLocalPosition(engine::Vector3(0));
    copy->transform().SetLocalScale(engine::Vector3(1));
    copy->transform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));

    auto* image = copy->AddComponent<engine::Image>();
    image->sprite = original->sprite;
    image->fillMethod = original->fillMethod;
    image->fillAmount = original->fillAmount;
    image->fillOrigin = original->fillOrigin;
    image->preserveAspect = original->preserveAspect;
    // The colour is set and not copied, so a tint on the source does not carry over to the pulse.
    image->color = engine::Color{1, 1, 1, alphaNum};
    image->raycastTarget = false;

    engine::DOScale(copy->transform(), targetScale, time).SetEase(targetEase);
    engine::DOFade(*image, 0, time).SetEase(engine::Ease::Linear);
    // The delay equals the length of both tweens, so the copy goes when its alpha reaches 0. With
    // the defaults it lives from second 3 to 4.5, before the next pulse at 6; a `time` above
    // `invokeTime` makes copies overlap.
    engine::Destroy(copy, time);
    return copy;
}
