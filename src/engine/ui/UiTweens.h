#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Graphic;
class CanvasGroup;
class RectTransform;

// Tweens of UI widgets. Each is targeted at its widget, so it stops by itself when the widget is
// destroyed.
Tween DOFade(Graphic& g, float alpha, float duration);
Tween DOFade(CanvasGroup& g, float alpha, float duration);
Tween DOColor(Graphic& g, const Color& to, float duration);
Tween DOAnchorPos(RectTransform& rt, const Vector2& to, float duration);
Tween DOAnchorPosX(RectTransform& rt, float to, float duration);
Tween DOAnchorPosY(RectTransform& rt, float to, float duration);
Tween DOSizeDelta(RectTransform& rt, const Vector2& to, float duration);

}  // namespace engine
