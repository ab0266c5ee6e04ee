#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

enum class RotateMode {
    Fast,           // shortest way to the end rotation (never more than 180 degrees)
    FastBeyond360,  // turns through the Euler angles as given, so (0, 0, 360) is a full turn
};

// Tweens of a transform. Each targets the transform's object, so KillTweens(transform) or
// Tween::KillAll(&gameObject) stops them and they stop by themselves once it is destroyed.
Tween DOMove(Transform& t, const Vector3& to, float duration);
Tween DOMoveX(Transform& t, float to, float duration);
Tween DOMoveY(Transform& t, float to, float duration);
Tween DOMoveZ(Transform& t, float to, float duration);
Tween DOLocalMove(Transform& t, const Vector3& to, float duration);
Tween DOLocalMoveX(Transform& t, float to, float duration);
Tween DOLocalMoveY(Transform& t, float to, float duration);
Tween DOLocalMoveZ(Transform& t, float to, float duration);

// World rotation to Euler degrees.
Tween DORotate(Transform& t, const Vector3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, const Vector3& eulerDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform& t, const Quaternion& to, float duration);
Tween DOLocalRotateQuaternion(Transform& t, const Quaternion& to, float duration);

// Local scale.
Tween DOScale(Transform& t, const Vector3& to, float duration);
Tween DOScale(Transform& t, float to, float duration);
Tween DOScaleX(Transform& t, float to, float duration);
Tween DOScaleY(Transform& t, float to, float duration);
Tween DOScaleZ(Transform& t, float to, float duration);

// Springs the local scale (or position) out by `punch` and back, `vibrato` swings that die away;
// `elasticity` (0..1) is how far the swings go past the start on the way back. Ends where it began.
Tween DOPunchScale(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                   float elasticity = 1);
Tween DOPunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1);

// Kills the tweens targeted at the transform's object; returns how many.
int KillTweens(Transform& t, bool complete = false);

}  // namespace engine
