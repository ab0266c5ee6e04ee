/*
 * Each function hands Tween::To a getter, a setter, an end value and a duration, then ties the
 * tween to its widget with SetTarget. The lambdas hold a plain pointer that does not keep the
 * widget alive, so a new tween here needs the SetTarget call too.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Writes only the alpha and leaves the other channels alone.
Tween DOFade(Graphic& g, float alpha, float duration) {
    Graphic* p = &g;
    return Tween::To([p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, duration)
        .SetTarget(p);
}

Tween DOFade(CanvasGroup& g, float alpha, float duration) {
    CanvasGroup* p = &g;
    return Tween::To([p] { return p->alpha; }, [p](float a) { p->alpha = a; }, alpha, duration).SetTarget(p);
}

// Writes the whole colour, alpha included, so it competes with a DOFade on the same graphic.
Tween DOColor(Graphic& g, const Color& to, float duration) {
    Graphic* p = &g;
    return Tween::To([p] { return p->color; }, [p](const Color& c) { p->color = c; }, to, duration)
        .SetTarget(p);
}

Tween DOAnchorPos(RectTransform& rt, const Vector2& to, float duration) {
    RectTransform* p = &rt;
    return Tween::To([p] { return p->anchoredPosition; }, [p](const Vector2& v) { p->anchoredPosition = v; },
                     to, duration)
        .SetTarget(p);
}

// Writes x alone, so it can run beside DOAnchorPosY, whereas DOAnchorPos sets both.
Tween DOAnchorPosX(RectTransform& rt, float to, float duration) {
    RectTransform* p = &rt;
    return Tween::To([p] { return p->anchoredPosition.x; }, [p](float x) { p->anchoredPosition.x = x; }, to,
                     duration)
        .SetTarget(p);
}

Tween DOAnchorPosY(RectTransform& rt, float to, float duration) {
    RectTransform* p = &rt;
    return Tween::To([p] { return p->anchoredPosition.y; }, [p](float y) { p->anchoredPosition.y = y; }, to,
                     duration)
        .SetTarget(p);
}

Tween DOSizeDelta(RectTransform& rt, const Vector2& to, float duration) {
    RectTransform* p = &rt;
    return Tween::To([p] { return p->sizeDelta; }, [p](const Vector2& v) { p->sizeDelta = v; }, to, duration)
        .SetTarget(p);
}

}  // namespace engine
