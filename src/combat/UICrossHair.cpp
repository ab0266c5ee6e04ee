/*
 * Each frame Update looks up whatever player parts are not yet held, takes the weapon in hand and,
 * when the countdown runs out, searches for an enemy and turns the view towards it. FindPlayer
 * fills the references that the later steps read, so it has to come first. EnemyCheck writes
 * m_CurrentTrackedEnemy, TrackEnemy turns the view onto it, and Update derives the auto-shoot
 * request from it. The aim-assist setting acts through the two radii, which ChangeAimStyle
 * refreshes on waking and on the aim event.
 */
#include "combat/UICrossHair.h"

#include <algorithm>

#include "combat/CharacterDamage.h"
#include "combat/FPSPlayer.h"
#include "combat/GameLayers.h"
#include "combat/HealthScript.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "controls_hud/InputControl.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "profile/ArchiveData.h"

using namespace engine;

REGISTER_COMPONENT(UICrossHair);

namespace {

EventManager& Bus() {
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

// The middle of a collider's shape in world space.
Vector3 ShapeCentre(const Collider& col) {
    const Transform& t = col.transform();
    // The shapes keep their centre in local space, so it has to go through the transform; a
    // collider of another type falls back to its object's position.
    if (auto* box = dynamic_cast<const BoxCollider*>(&col)) return t.TransformPoint(box->center());
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&col)) return t.TransformPoint(sphere->center());
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&col))
        return t.TransformPoint(capsule->center());
    return t.GetPosition();
}

}  // namespace

void UICrossHair::Configure(ConfigReader& r) {
    LayerMask::ReadMask(r, "EnemyMask", EnemyMask);
    r.Field("MoveSpeed", MoveSpeed);
    r.Field("updateTimeSpeed", updateTimeSpeed);
    r.Reference("rootContent", rootContent);
    r.Field("initSizeDelta", initSizeDelta);
    r.Field("onAimSize", onAimSize);
    r.Reference("crosshairImages", crosshairImages);
    r.Reference("hitMarker", hitMarker);
    if (MoveSpeed < 0) r.Fail("MoveSpeed", "must not be negative");
    if (updateTimeSpeed < 0) r.Fail("updateTimeSpeed", "must not be negative");
}

void UICrossHair::Awake() {
    ChangeAimStyle();
}

void UICrossHair::OnEnable() {
    Bus().AddEventListener(EventStringEnum::OnAimChanged, this, &UICrossHair::ChangeAimStyle);
}

void UICrossHair::OnDisable() {
    Bus().RemoveEventListener(EventStringEnum::OnAimChanged, this, &UICrossHair::ChangeAimStyle);
    // Update no longer runs once this is disabled, so a request left set here would keep the
    // trigger held.
    if (inputControl) inputControl->autoShoot = false;
}

void UICrossHair::OnDestroy() {
    if (FPSPlayer* p = player.Get()) {
        // The images are taken back only while the player still holds this crosshair's own; a set
        // from elsewhere stays.
        if (!crosshairImages.empty() && p->crosshairImages == crosshairImages) p->crosshairImages.clear();
        if (hitMarker && p->hitMarkerImage == hitMarker) p->hitMarkerImage = nullptr;
    }
}

void UICrossHair::ChangeAimStyle() {
    // A radius of 0 switches off two things at once: EnemyCheck uses a plain ray instead of a
    // sphere, and TrackEnemy leaves the view alone.
    const float radius = ArchiveData::GetInstance().GetAutoAimIsOn() ? kAssistRadius : 0.f;
    AssistedTargetingRadius = radius;
    AssistedTargetingTrackingRadius = radius;
}

void UICrossHair::FindPlayer() {
    if (!player) {
        Camera* cam = Camera::main();
        FPSPlayer* found = cam ? cam->gameObject().GetComponentInParent<FPSPlayer>() : nullptr;
        player = found ? found : GameObject::FindObjectOfType<FPSPlayer>();
        // These belonged to the lost player, so they are dropped together and looked up again
        // below under the new one.
        inputControl.Reset();
        PlayerWeaponsComponent.Reset();
        smoothLook.Reset();
    }
    if (!inputControl) {
        InputControl* found =
            player ? player->gameObject().GetComponentInChildren<InputControl>(true) : nullptr;
        inputControl = found ? found : GameObject::FindObjectOfType<InputControl>();
        // An input record that already has a rectangle keeps it, along with its sizes.
        if (inputControl && rootContent && !inputControl->RootContent) {
            inputControl->RootContent = rootContent;
            inputControl->InitSizeDelta = initSizeDelta;
            inputControl->OnAimScaleAmount = onAimSize.x;
            rootContent->sizeDelta = initSizeDelta;
        }
    }
    if (!camera_) camera_ = Camera::main();
    if (!player) {
        // Without a player the main camera still serves as the view, and the lookups that need a
        // player object are skipped.
        m_PlayerCamera = camera_ ? &camera_->transform() : nullptr;
        return;
    }
    if (!PlayerWeaponsComponent)
        PlayerWeaponsComponent = player->gameObject().GetComponentInChildren<PlayerWeapons>(true);
    if (!smoothLook) smoothLook = player->gameObject().GetComponentInChildren<FirstPersonLook>(true);
    // The look controller's transform wins over the camera's, so the rays start from the object
    // that TrackEnemy turns.
    m_PlayerCamera = smoothLook ? &smoothLook->transform() : camera_ ? &camera_->transform() : nullptr;
    if (player->crosshairImages.empty() && !crosshairImages.empty())
        player->crosshairImages = crosshairImages;
    if (!player->hitMarkerImage && hitMarker) {
        player->hitMarkerImage = hitMarker;
        hitMarker->SetActive(false);
    }
}

bool UICrossHair::IsLivingEnemy(const Collider* col) {
    if (!col || !col->IsAlive()) return false;
    const GameObject& obj = col->gameObject();
    // A HealthScript settles the matter by itself: hitPoints of a CharacterDamage on the same
    // object is not consulted, even when the bot is dead or friendly.
    if (auto* bot = obj.GetComponentInParent<HealthScript>()) return bot->health > 0 && !bot->isFriendly(0);
    if (auto* zombie = obj.GetComponentInParent<CharacterDamage>()) return zombie->hitPoints > 0;
    return false;
}

void UICrossHair::Update() {
    FindPlayer();
    WeaponBehaviorComponent = PlayerWeaponsComponent ? PlayerWeaponsComponent->Current() : nullptr;
    m_Interacting = WeaponBehaviorComponent && WeaponBehaviorComponent->NeedAssit;
    const bool alive = player && player->hitPoints >= 1;
    // With no view left EnemyCheck cannot confirm the enemy, so the old one is let go here.
    if (!m_PlayerCamera) m_CurrentTrackedEnemy.Reset();
    if (m_Interacting && alive) {
        updateTime -= Time::timeScale();
        if (updateTime < 0) {
            updateTime = updateTimeSpeed;
            EnemyCheck();
            TrackEnemy();
        }
    }
    if (!inputControl) return;
    bool request = false;
    // The target is tested again each frame and not just when a check runs, so a death between two
    // checks ends the request.
    if (m_Interacting && alive && ArchiveData::GetInstance().GetAutoShootIsOn())
        request = IsLivingEnemy(m_CurrentTrackedEnemy.Get());
    inputControl->autoShoot = request;
}

int UICrossHair::SightMask() {
    const GameLayers& layers = GameLayers::Get();
    return layers.wallMask | LayerMask::Bit(layers.characters);
}

void UICrossHair::EnemyCheck() {
    // The old target is cleared before the early returns, so a check that finds nothing leaves
    // none behind.
    m_CurrentTrackedEnemy.Reset();
    WeaponBehavior* weapon = WeaponBehaviorComponent;
    if (!weapon || !m_PlayerCamera) return;
    const Vector3 origin = m_PlayerCamera->GetPosition();
    const Vector3 forward = m_PlayerCamera->Forward();
    const int sightMask = SightMask();
    RaycastHit hit;
    // What lies exactly under the crosshair comes first, before any assist. A wall or a friendly
    // hit here does not end the search, as the wider sweep still follows.
    if (Physics::Raycast(origin, forward, hit, weapon->range, sightMask, QueryTriggerInteraction::Ignore) &&
        IsLivingEnemy(hit.collider)) {
        m_CurrentTrackedEnemy = hit.collider;
        return;
    }
    RaycastHit swept;
    // A sphere of no size is the line of sight itself.
    const bool found = AssistedTargetingRadius > 0
                           ? Physics::SphereCast(origin, AssistedTargetingRadius, forward, swept,
                                                 weapon->range, EnemyMask, QueryTriggerInteraction::Ignore)
                           : Physics::Raycast(origin, forward, swept, weapon->range, EnemyMask,
                                              QueryTriggerInteraction::Ignore);
    if (!found) return;
    // Only what the camera can see: the first thing on the line must be a living enemy.
    RaycastHit sight;
    // The line runs to the point the sweep touched, not to the enemy's centre. If a wall is met
    // first, sight.collider is the wall and the target is refused.
    if (Physics::Linecast(origin, swept.point, sight, sightMask, QueryTriggerInteraction::Ignore) &&
        IsLivingEnemy(sight.collider) && IsLivingEnemy(swept.collider))
        m_CurrentTrackedEnemy = swept.collider;
}

bool UICrossHair::JoystickAtRest() const {
    TouchKit* kit = TouchKit::Current();
    // Without a touch kit the stick counts as centred, and the movement buttons alone decide.
    const Vector2 stick = kit ? kit->GetAxis("moveJoystick") : Vector2(0, 0);
    const bool keys = inputControl && (inputControl->moveXButton != 0 || inputControl->moveYButton != 0);
    return stick.x == 0 && stick.y == 0 && !keys;
}

void UICrossHair::TrackEnemy() {
    Collider* enemy = m_CurrentTrackedEnemy.Get();
    m_Tracking = enemy != nullptr;
    // With aim assist off the crosshair only finds what it is on: the view is never turned.
    if (!enemy || !m_PlayerCamera || AssistedTargetingRadius <= 0 || !JoystickAtRest()) return;
    // The search starts at the top of the enemy's hierarchy, so the view is drawn to the same
    // collider whichever hit box was found, and does not jump between limbs.
    const Collider* first = enemy->transform().Root()->gameObject().GetComponentInChildren<Collider>();
    const Vector3 at = first ? ShapeCentre(*first) : enemy->transform().GetPosition();
    const Vector3 to = at - m_PlayerCamera->GetPosition();
    // Normalising a vector of almost no length would give an unusable direction.
    if (glm::length(to) < 1e-4f) return;
    const Quaternion current = m_PlayerCamera->GetRotation();
    // With MoveSpeed 10 and a frame of 0.02 s the view covers 0.2 of the remaining angle. The
    // clamp stops a long frame from turning past the target.
    newRotation = math::Slerp(current, math::LookRotation(glm::normalize(to)),
                              std::clamp(Time::deltaTime() * MoveSpeed, 0.f, 1.f));
    if (smoothLook)
        smoothLook->SetRo(newRotation);
    else
        m_PlayerCamera->SetRotation(newRotation);
}
