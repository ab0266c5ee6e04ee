#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class UiEventSystem;

// What a pointer (a finger, or the mouse) is doing, as handlers see it. Positions are screen
// pixels (origin top-left, y down). The object fields read as null once their object is gone.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0, 0};
    // Movement since the previous event of this pointer.
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    // Wheel movement of a scroll event; y > 0 when the wheel turns away from the user.
    Vector2 scrollDelta{0, 0};

    // The graphic's object under the pointer now, or where there is none the 3D object a
    // PhysicsRaycaster hit (null over nothing).
    Ref<GameObject> pointerCurrentRaycast;
    // The object the pointer last entered.
    Ref<GameObject> pointerEnter;
    // The handler of the press (down and up go to it); cleared when a drag of another object starts.
    Ref<GameObject> pointerPress;
    // The object hit at the press, handler or not.
    Ref<GameObject> rawPointerPress;
    // The click handler found at the press; a release over the same handler clicks.
    Ref<GameObject> pointerClick;
    // The drag handler found at the press.
    Ref<GameObject> pointerDrag;

    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    // A drag begins once the pointer moved the event system's threshold from the press; an
    // IInitializePotentialDragHandler may clear this to begin at the first movement (sliders).
    bool useDragThreshold = true;

    UiEventSystem* eventSystem = nullptr;
};

}  // namespace engine
