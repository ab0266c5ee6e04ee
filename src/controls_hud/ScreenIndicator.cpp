/*
 * Points damage arrows at the shooters who hurt the player. A bus event reaches
 * OnDamageEffectChanged, which finds or takes an arrow, shows it and turns it at once; LateUpdate
 * then keeps the remembered arrows turned. indicatorsList holds the arrows made here for reuse,
 * while targetsDict says which shooter has which arrow. Both hold Refs, so a destroyed body or
 * arrow reads as null and its entry can be dropped.
 */
#include "controls_hud/ScreenIndicator.h"

#include <cmath>

#include "controls_hud/Indicator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"

REGISTER_COMPONENT(ScreenIndicator);

using engine::Vector3;

void ScreenIndicator::Configure(engine::ConfigReader& reader) {
    reader.Field("screenBoundOffset", screenBoundOffset);
    reader.Field("offsetEnemyPositon", offsetEnemyPositon);
    reader.Reference("mainCamera", mainCamera);
    reader.Field("indicatorTemplate", indicatorTemplate);
    reader.Reference("indicatorRoot", indicatorRoot);
    // The template may be named with or without ".json". An empty name passes here, and TakeArrow
    // then warns when it would need to make an arrow.
    if (!indicatorTemplate.empty() && !engine::Resources::Exists(indicatorTemplate + ".json") &&
        !engine::Resources::Exists(indicatorTemplate))
        reader.Fail("indicatorTemplate", "no template \"" + indicatorTemplate + "\" in the assets");
}

void ScreenIndicator::Awake() {
    instance.Set(this);
    MeasureScreen();
}

// With a 1920 x 1080 screen and an offset of 0.9 the centre is (960, 540) and the bounds are (864,
// 486). The centre's z stays 0, so subtracting it in IndicatorAngle leaves the sign of the depth
// intact.
void ScreenIndicator::MeasureScreen() {
    screenCentre = Vector3(engine::Camera::ScreenWidth() * 0.5f, engine::Camera::ScreenHeight() * 0.5f, 0);
    screenBounds = screenCentre * screenBoundOffset;
}

void ScreenIndicator::OnEnable() {
    EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
        EventStringEnum::OnDamageEffect, this, &ScreenIndicator::OnDamageEffectChanged);
}

void ScreenIndicator::OnDisable() {
    EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(
        EventStringEnum::OnDamageEffect, this, &ScreenIndicator::OnDamageEffectChanged);
}

void ScreenIndicator::OnDestroy() {
    instance.Clear(this);
}

// Gives back an arrow whose isUed is false, or makes one and adds it to the pool; null when there
// is no usable template. It does not mark the arrow as used, so the caller has to show it before
// another arrow is taken.
Indicator* ScreenIndicator::TakeArrow() {
    for (auto& ref : indicatorsList)
        if (Indicator* arrow = ref.Get(); arrow && !arrow->isUed) return arrow;
    if (indicatorTemplate.empty()) {
        engine::Log::Warn("{}: no arrow template to show another damage arrow", gameObject().name);
        return nullptr;
    }
    engine::Transform* parent = indicatorRoot ? indicatorRoot : &transform();
    engine::GameObject* made =
        engine::PrefabLoader::Instantiate(engine::Resources::LoadJson(indicatorTemplate), indicatorTemplate,
                                          gameObject().scene(), parent, nullptr, nullptr);
    Indicator* arrow = made ? made->GetComponent<Indicator>() : nullptr;
    if (!arrow) {
        engine::Log::Warn("{}: the arrow template {} has no Indicator", gameObject().name, indicatorTemplate);
        // Without an Indicator the object could not join the pool, so it is destroyed rather than
        // left in the scene, one more for each hit.
        if (made) engine::Destroy(made);
        return nullptr;
    }
    indicatorsList.push_back(arrow);
    return arrow;
}

void ScreenIndicator::OnDamageEffectChanged(engine::Transform* shooter, bool isAdd) {
    if (!shooter) return;
    auto it = targetsDict.find(shooter);
    // The address of a destroyed body may come back with a new object.
    if (it != targetsDict.end() && (!it->second.shooter || !it->second.arrow)) {
        targetsDict.erase(it);
        it = targetsDict.end();
    }
    if (!isAdd) {
        // An arrow already fading is left alone, so a second notice does not start the fade again.
        if (it != targetsDict.end() && !it->second.arrow->isDoFade)
            it->second.arrow->HideDamageIndicatorImg(true);
        return;
    }
    Indicator* arrow = nullptr;
    if (it != targetsDict.end()) {
        arrow = it->second.arrow.Get();
    } else {
        arrow = TakeArrow();
        if (!arrow) return;
        // A pooled arrow may still be remembered by a shooter it timed out for.
        for (auto e = targetsDict.begin(); e != targetsDict.end();)
            e = e->second.arrow == arrow ? targetsDict.erase(e) : std::next(e);
        targetsDict[shooter] = Entry{&shooter->gameObject(), arrow};
    }
    arrow->gameObject().SetActive(true);
    arrow->StartTimeTimer(false);
    arrow->ShowIndicator(shooter);
    // Hits come from bullets' own updates, often after this frame's turning: a pooled arrow would
    // show its last shooter's direction for a frame.
    Turn(*shooter, *arrow);
}

bool ScreenIndicator::Turn(const engine::Transform& shooter, Indicator& arrow) {
    engine::Camera* camera = mainCamera ? mainCamera.Get() : engine::Camera::main();
    if (!camera) return false;
    // Exact comparison of floats works here because MeasureScreen computes the same products; they
    // differ just when the screen size did.
    if (screenCentre.x != engine::Camera::ScreenWidth() * 0.5f ||
        screenCentre.y != engine::Camera::ScreenHeight() * 0.5f)
        MeasureScreen();
    arrow.SetIndicatorRotation(
        IndicatorAngle(*camera, shooter.GetPosition(), offsetEnemyPositon, screenCentre));
    return true;
}

// Removes the link alone: the arrow stays in indicatorsList, and its object is not touched.
void ScreenIndicator::Forget(engine::GameObject* shooter) {
    if (shooter) targetsDict.erase(&shooter->transform());
}

float ScreenIndicator::IndicatorAngle(const engine::Camera& camera, const Vector3& shooter,
                                      const Vector3& offset, const Vector3& centre) {
    const Vector3 eye = camera.transform().GetPosition();
    Vector3 d = shooter - eye;
    float len = glm::length(d);
    // With the camera right at the shooter's position the division is skipped, and the shooter
    // counts as not in front.
    if (len > 1e-6f) d /= len;
    const bool inFront = glm::dot(camera.transform().Forward(), d) > 0;
    Vector3 p = camera.WorldToScreenPoint(shooter + (inFront ? offset : -offset));
    p -= centre;
    // Behind the camera the projection mirrors the point; turning it back points the arrow right.
    if (p.z < 0) p = -p;
    // With centre (960, 540), a point projected to (1160, 740) leaves (200, 200) and gives 45
    // degrees. The same projection from behind the camera is turned to (-200, -200) and gives
    // -135.
    return std::atan2(p.y, p.x) * engine::math::kRad2Deg;
}

void ScreenIndicator::LateUpdate() {
    if (targetsDict.empty()) return;
    for (auto it = targetsDict.begin(); it != targetsDict.end();) {
        engine::GameObject* shooter = it->second.shooter.Get();
        Indicator* arrow = it->second.arrow.Get();
        // A dead shooter's arrow finishes as it was; his entry goes once the arrow is free.
        if (!shooter || !arrow) {
            it = arrow && arrow->isUed ? std::next(it) : targetsDict.erase(it);
            continue;
        }
        // No camera means no arrow can be turned this frame, so the loop ends; the entries stay
        // for the next one.
        if (!Turn(shooter->transform(), *arrow)) return;
        ++it;
    }
}
