/*
 * Keeps the set of held keys and the number of pressed mouse buttons from input events, and moves
 * the camera from them once per Update. Turning happens directly in the event handler, while keys
 * only take effect in Update. Yaw and pitch are held as separate angles, read from the transform
 * on enabling, so pitch can be limited without extracting it from a rotation each time.
 */
#include "engine/scenes/FlyCamera.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/app/InputEvent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

REGISTER_COMPONENT(FlyCamera);

namespace {

// USB usage ids of the keys, as SDL numbers its scancodes.
constexpr int kA = 4, kC = 6, kD = 7, kE = 8, kQ = 20, kS = 22, kW = 26, kSpace = 44;
constexpr int kLeftShift = 225, kRightShift = 229;
// Stops short of straight up or down, so the view cannot tip over backwards.
constexpr float kMaxPitch = 89;

}  // namespace

void FlyCamera::Configure(ConfigReader& reader) {
    reader.Field("speed", speed);
    reader.Field("fastMultiplier", fastMultiplier);
    reader.Field("lookSensitivity", lookSensitivity);
    if (speed <= 0) reader.Fail("speed", "must be above 0");
}

void FlyCamera::OnEnable() {
    Vector3 euler = transform().GetEulerAngles();
    yaw_ = euler.y;
    // Brings angles above 180 into the negative range: 350 becomes -10, which the pitch limit can
    // handle.
    pitch_ = euler.x > 180 ? euler.x - 360 : euler.x;
    if (Application* app = Application::Current())
        listener_ = app->AddEventListener([this](const InputEvent& e) { HandleEvent(e); });
}

// Key releases that happen while disabled are not seen, so held keys are dropped; otherwise the
// camera would drift after being enabled again.
void FlyCamera::OnDisable() {
    if (listener_)
        if (Application* app = Application::Current()) app->RemoveListener(listener_);
    listener_ = 0;
    held_.clear();
    buttonsDown_ = 0;
}

void FlyCamera::HandleEvent(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
            held_.insert(e.scancode);
            break;
        case T::KeyUp:
            held_.erase(e.scancode);
            break;
        // Releases may go to another window once focus is lost, so everything counts as released.
        case T::FocusLost:
            held_.clear();
            buttonsDown_ = 0;
            break;
        case T::PointerDown:
            if (e.pointerKind == InputEvent::PointerKind::Mouse) ++buttonsDown_;
            break;
        case T::PointerUp:
            // A release whose press was not seen must not push the count below 0.
            if (e.pointerKind == InputEvent::PointerKind::Mouse) buttonsDown_ = std::max(0, buttonsDown_ - 1);
            break;
        case T::PointerMove:
            if (e.pointerKind != InputEvent::PointerKind::Mouse || buttonsDown_ == 0) break;
            yaw_ += e.dx * lookSensitivity;
            pitch_ = std::clamp(pitch_ + e.dy * lookSensitivity, -kMaxPitch, kMaxPitch);
            transform().SetRotation(math::Euler(pitch_, yaw_, 0));
            break;
        case T::Wheel:
            // The two factors are inverses: one notch up takes 8 to 10, one down brings it back to
            // 8.
            speed = std::clamp(speed * (e.dy > 0 ? 1.25f : 0.8f), 0.5f, 200.f);
            break;
        default:
            break;
    }
}

void FlyCamera::Update() {
    auto down = [&](int key) { return held_.count(key) != 0; };
    Vector3 move(0);
    if (down(kW)) move.z += 1;
    if (down(kS)) move.z -= 1;
    if (down(kD)) move.x += 1;
    if (down(kA)) move.x -= 1;
    // Forward follows the pitch, so W also climbs or sinks when looking up or down; the rise and
    // sink keys act on world y.
    Vector3 step = transform().Forward() * move.z + transform().Right() * move.x;
    if (down(kE) || down(kSpace)) step.y += 1;
    if (down(kQ) || down(kC)) step.y -= 1;
    // Opposite keys cancel out to zero, and normalizing a zero vector would give NaN positions.
    if (step == Vector3(0)) return;
    float rate = speed * (down(kLeftShift) || down(kRightShift) ? fastMultiplier : 1);
    // The normalized step keeps diagonal movement as fast as straight movement.
    transform().SetPosition(transform().GetPosition() +
                            glm::normalize(step) * rate * Time::unscaledDeltaTime());
}

}  // namespace engine
