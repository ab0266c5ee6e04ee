#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
class Indicator;

// The threat indicators of a match HUD (one per HUD): a damage arrow per bot whose bullet hurt
// the player, turned every frame (after all other updates) towards the shooter, on screen or not.
//
// While enabled it listens to the bus event "On_DamageEffect_Changed" (shooter's body, isAdd).
// isAdd = true shows the shooter's arrow (his own from targetsDict, else the first free arrow of
// the pool, else a new one from `indicatorTemplate` under `indicatorRoot`) and restarts its hide
// timer; isAdd = false fades out and forgets the shooter's arrow unless it is already fading.
// An arrow that timed out goes back to the pool and its shooter keeps his entry, so his next
// hit brings the same arrow back, unless another shooter took it meanwhile. An arrow is turned
// as it is shown, so it never flashes its former shooter's direction.
class ScreenIndicator : public engine::Component {
public:
    static inline engine::InstanceSlot<ScreenIndicator> instance;

    float screenBoundOffset = 0.9f;
    // Added to the shooter's position (negated when he is behind the camera) before projecting.
    engine::Vector3 offsetEnemyPositon{0, 0, 0};
    // The camera the arrows are computed for; the main camera when not set.
    engine::Ref<engine::Camera> mainCamera;
    // Template of one arrow (an Indicator), relative to the assets.
    std::string indicatorTemplate;
    // Where new arrows go; this object when not set.
    engine::Transform* indicatorRoot = nullptr;

    // Half the screen size (z 0), and that times screenBoundOffset; kept to the current screen.
    engine::Vector3 screenCentre{0, 0, 0};
    engine::Vector3 screenBounds{0, 0, 0};

    struct Entry {
        engine::Ref<engine::GameObject> shooter;
        engine::Ref<Indicator> arrow;
    };
    std::vector<engine::Ref<Indicator>> indicatorsList;
    // By the shooter body's address; an entry whose shooter died is ignored and replaced.
    std::map<const engine::Transform*, Entry> targetsDict;

    // Fields: screenBoundOffset, offsetEnemyPositon, mainCamera, indicatorTemplate, indicatorRoot.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void OnDamageEffectChanged(engine::Transform* shooter, bool isAdd);
    // Drops the shooter's entry (an arrow that faded out for good).
    void Forget(engine::GameObject* shooter);

    // The arrow's turn in degrees (counter-clockwise from pointing right) for a shooter at
    // `shooter`, seen by `camera` whose screen centre is `centre`.
    static float IndicatorAngle(const engine::Camera& camera, const engine::Vector3& shooter,
                                const engine::Vector3& offset, const engine::Vector3& centre);

private:
    Indicator* TakeArrow();
    // False without a camera.
    bool Turn(const engine::Transform& shooter, Indicator& arrow);
    void MeasureScreen();
};
