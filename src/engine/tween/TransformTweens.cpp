/*
 * Builds tweens that animate a Transform's position, rotation or scale through getter and setter
 * lambdas. The lambdas hold a plain pointer to the transform, so it has to outlive the running
 * tween. Each tween made here has the owning game object as its target, directly or through a
 * shared helper, and KillTweens looks tweens up by that same object.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Creation and KillTweens both go through this, so they agree on the target; a tween with another
// target would not be found by it.
Object* Owner(Transform& t) {
    return &t.gameObject();
}

using VectorGetter = Vector3 (Transform::*)() const;
using VectorSetter = void (Transform::*)(const Vector3&);

// One component of a transform vector (position, local position or scale), the others kept.
template <VectorGetter get, VectorSetter set, int axis>
Tween AxisTween(Transform& t, float to, float duration) {
    Transform* tr = &t;
    return Tween::To([tr] { return ((*tr).*get)()[axis]; },
                     [tr](float v) {
                         // Reads the whole vector again on every update and changes one component.
                         // Tweens on x and y of the same transform can therefore run together
                         // without undoing each other.
                         Vector3 p = ((*tr).*get)();
                         p[axis] = v;
                         ((*tr).*set)(p);
                     },
                     to, duration)
        .SetTarget(Owner(t));
}

Vector3 PunchOffset(const Vector3& punch, float t, int vibrato, float elasticity) {
    // Half-waves of a sine under a linearly dying envelope; the swings back are scaled by the elasticity.
    float halfWaves = static_cast<float>(std::max(1, vibrato));
    // With vibrato 2 and elasticity 0.5, t = 0.25 gives a sine of 1 and an offset of 0.75 times
    // the punch. At t = 0.75 the sine is -1, halved to -0.5, and the envelope of 0.25 makes it
    // -0.125 times the punch. At t = 0 and t = 1 the offset vanishes, so the value ends where it
    // began.
    float wave = std::sin(std::numbers::pi_v<float> * halfWaves * t);
    if (wave < 0) wave *= std::clamp(elasticity, 0.f, 1.f);
    return punch * (wave * (1 - t));
}

// Treats the three angles as plain numbers, so a target beyond 360 degrees keeps its extra turns.
Tween EulerTween(Transform& t, const Vector3& euler, float duration, bool local) {
    Transform* tr = &t;
    return Tween::To([tr, local] { return local ? tr->GetLocalEulerAngles() : tr->GetEulerAngles(); },
                     [tr, local](const Vector3& e) {
                         if (local)
                             tr->SetLocalEulerAngles(e);
                         else
                             tr->SetEulerAngles(e);
                     },
                     euler, duration)
        .SetTarget(Owner(t));
}

}  // namespace

Tween DOMove(Transform& t, const Vector3& to, float duration) {
    Transform* tr = &t;
    return Tween::To([tr] { return tr->GetPosition(); }, [tr](const Vector3& p) { tr->SetPosition(p); }, to,
                     duration)
        .SetTarget(Owner(t));
}

Tween DOMoveX(Transform& t, float to, float duration) {
    // The last template argument is the component index: 0, 1 and 2 for x, y and z. Getter and
    // setter have to be of the same space, or the two untouched components would be written back
    // in the wrong one.
    return AxisTween<&Transform::GetPosition, &Transform::SetPosition, 0>(t, to, duration);
}

Tween DOMoveY(Transform& t, float to, float duration) {
    return AxisTween<&Transform::GetPosition, &Transform::SetPosition, 1>(t, to, duration);
}

Tween DOMoveZ(Transform& t, float to, float duration) {
    return AxisTween<&Transform::GetPosition, &Transform::SetPosition, 2>(t, to, duration);
}

Tween DOLocalMove(Transform& t, const Vector3& to, float duration) {
    Transform* tr = &t;
    return Tween::To([tr] { return tr->GetLocalPosition(); },
                     [tr](const Vector3& p) { tr->SetLocalPosition(p); }, to, duration)
        .SetTarget(Owner(t));
}

Tween DOLocalMoveX(Transform& t, float to, float duration) {
    return AxisTween<&Transform::GetLocalPosition, &Transform::SetLocalPosition, 0>(t, to, duration);
}

Tween DOLocalMoveY(Transform& t, float to, float duration) {
    return AxisTween<&Transform::GetLocalPosition, &Transform::SetLocalPosition, 1>(t, to, duration);
}

Tween DOLocalMoveZ(Transform& t, float to, float duration) {
    return AxisTween<&Transform::GetLocalPosition, &Transform::SetLocalPosition, 2>(t, to, duration);
}

Tween DORotate(Transform& t, const Vector3& eulerDegrees, float duration, RotateMode mode) {
    // A quaternion holds an orientation and no count of turns: 370 degrees ends up the same as 10.
    // Targets that need the full turns therefore go by angles, and the other modes go by
    // quaternion.
    if (mode == RotateMode::FastBeyond360) return EulerTween(t, eulerDegrees, duration, false);
    return DORotateQuaternion(t, math::Euler(eulerDegrees), duration);
}

Tween DOLocalRotate(Transform& t, const Vector3& eulerDegrees, float duration, RotateMode mode) {
    // The last argument selects the local angles; otherwise the choice is the same as in DORotate.
    if (mode == RotateMode::FastBeyond360) return EulerTween(t, eulerDegrees, duration, true);
    return DOLocalRotateQuaternion(t, math::Euler(eulerDegrees), duration);
}

Tween DORotateQuaternion(Transform& t, const Quaternion& to, float duration) {
    Transform* tr = &t;
    return Tween::To([tr] { return tr->GetRotation(); }, [tr](const Quaternion& q) { tr->SetRotation(q); },
                     to, duration)
        .SetTarget(Owner(t));
}

Tween DOLocalRotateQuaternion(Transform& t, const Quaternion& to, float duration) {
    Transform* tr = &t;
    return Tween::To([tr] { return tr->GetLocalRotation(); },
                     [tr](const Quaternion& q) { tr->SetLocalRotation(q); }, to, duration)
        .SetTarget(Owner(t));
}

Tween DOScale(Transform& t, const Vector3& to, float duration) {
    Transform* tr = &t;
    return Tween::To([tr] { return tr->GetLocalScale(); }, [tr](const Vector3& s) { tr->SetLocalScale(s); },
                     to, duration)
        .SetTarget(Owner(t));
}

Tween DOScale(Transform& t, float to, float duration) {
    return DOScale(t, Vector3(to), duration);
}

Tween DOScaleX(Transform& t, float to, float duration) {
    return AxisTween<&Transform::GetLocalScale, &Transform::SetLocalScale, 0>(t, to, duration);
}

Tween DOScaleY(Transform& t, float to, float duration) {
    return AxisTween<&Transform::GetLocalScale, &Transform::SetLocalScale, 1>(t, to, duration);
}

Tween DOScaleZ(Transform& t, float to, float duration) {
    return AxisTween<&Transform::GetLocalScale, &Transform::SetLocalScale, 2>(t, to, duration);
}

Tween DOPunchScale(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    Transform* tr = &t;
    // The punch is passed where other tweens pass their end value, but the shape function treats
    // it as an offset from the start scale, so the scale returns to its start. The ease is linear
    // because PunchOffset already shapes the motion over time; another curve would distort its
    // swings.
    return Tween::ToShaped([tr] { return tr->GetLocalScale(); },
                           [tr](const Vector3& s) { tr->SetLocalScale(s); }, punch, duration,
                           [vibrato, elasticity](const Vector3& start, const Vector3& p, float k) {
                               return start + PunchOffset(p, k, vibrato, elasticity);
                           })
        .SetEase(Ease::Linear)
        .SetTarget(Owner(t));
}

Tween DOPunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    Transform* tr = &t;
    // Works on the local position, so the punch is measured in the parent's space and follows a
    // moving parent.
    return Tween::ToShaped([tr] { return tr->GetLocalPosition(); },
                           [tr](const Vector3& p) { tr->SetLocalPosition(p); }, punch, duration,
                           [vibrato, elasticity](const Vector3& start, const Vector3& p, float k) {
                               return start + PunchOffset(p, k, vibrato, elasticity);
                           })
        .SetEase(Ease::Linear)
        .SetTarget(Owner(t));
}

// Also reaches tweens of other kinds that were given this game object as their target.
int KillTweens(Transform& t, bool complete) {
    return Tween::KillAll(Owner(t), complete);
}

}  // namespace engine
