#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEventHandlers.h"

namespace engine {

class GameObject;

// One input the event system was fed, as a recording keeps it and a replay feeds it back.
struct UiInput {
    enum class Kind : unsigned char { Down, Move, Up, Cancel, Scroll, Text, Key };
    Kind kind = Kind::Down;
    int pointerId = 0;
    Vector2 at{0, 0};
    // Scroll steps.
    Vector2 delta{0, 0};
    std::string text;
    UiKey key = UiKey::Enter;
};

// Routes pointer and text input to the UI trees. It is an engine System: the app adds one to the
// World and feeds it every pointer event before game input reads the same events, so game input
// can ask IsPointerOverUi and ignore touches that landed on a widget.
//
// Pointers: each finger has its own id and exists from its down to its up; kMousePointerId is the
// mouse, which also hovers while no button is held. Several pointers are tracked at once, each
// with its own press, hover and drag.
//
// Hit: the top-most graphic under the pointer, where top-most means drawn last (root canvases by
// sort order, then depth-first hierarchy order). Only active, enabled graphics with
// raycastTarget count, inside every mask above them and with no canvas group above them letting
// pointers through. The layout pass runs before each hit test. Where no graphic is hit, a
// PhysicsRaycaster in the scene may hit a 3D object, which then gets the same events.
//
// Events per pointer (handlers in UiEventHandlers.h; "nearest" = first object from the hit
// upwards that handles the event):
//   down:  enter/exit for the hovered chain; the selection is cleared unless the nearest select
//          handler is the selected object; down to the nearest down handler; the nearest drag
//          handler gets OnInitializePotentialDrag.
//   move:  enter/exit; while pressed, once the pointer is `dragThreshold` pixels from the press
//          (or at once when a handler cleared useDragThreshold): begin drag to the drag handler,
//          which then gets drag on every move. A started drag cancels the click, and the pressed
//          object, when it is not the dragged one, gets its up at that moment.
//   up:    up to the pressed object; click when the nearest click handler under the pointer is
//          the one found at the press and no drag started; after a drag: drop to the nearest drop
//          handler under the pointer, then end drag to the dragged object; a finger then exits
//          everything it hovered.
//   cancel: like up without click and drop.
// Handlers may not feed pointer events from inside a handler (such calls are refused).
class UiEventSystem : public System {
public:
    static constexpr int kMousePointerId = -1;
    // Pixels a press must travel before it becomes a drag.
    float dragThreshold = 10;

    // The event system of the current world; null when none was added.
    static UiEventSystem* Current();

    void PointerDown(int pointerId, const Vector2& screen);
    void PointerMove(int pointerId, const Vector2& screen);
    void PointerUp(int pointerId, const Vector2& screen);
    void PointerCancel(int pointerId);
    // Mouse wheel over the UI, to the nearest scroll handler under `screen`.
    void Scroll(int pointerId, const Vector2& screen, const Vector2& delta);

    // Typed text and editing keys go to the selected object; true when it used them.
    bool TextInput(const std::string& utf8);
    bool KeyDown(UiKey key);
    // True while the selected object wants typed text (show the on-screen keyboard).
    bool WantsTextInput() const;

    // Whether the pointer's last event hit a UI graphic (false for an unknown pointer, and over a
    // 3D object).
    bool IsPointerOverUi(int pointerId) const;
    // Whether a UI graphic lies under a screen point now.
    bool IsPointerOverUi(const Vector2& screen) const;
    // The top-most hit under a screen point (null when none).
    GameObject* Raycast(const Vector2& screen) const;
    // Every hit under a screen point, top-most first.
    std::vector<GameObject*> RaycastAll(const Vector2& screen) const;

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Deselects the old object and selects `obj` (null clears); calls made from inside a
    // select or deselect handler are refused.
    void SetSelectedGameObject(GameObject* obj);

    // Hears every input fed to the event system, before it is handled (a recording); calls
    // refused as fed from inside a handler are not heard. Empty: none.
    void SetInputObserver(std::function<void(const UiInput&)> observer) { observer_ = std::move(observer); }
    // Feeds one input as the call of its kind would.
    void Apply(const UiInput& input);
    // While set, only Apply feeds the system and the direct calls are ignored (a replay shuts
    // the window's own pointer and keys out).
    void SetOnlyApplied(bool on) { onlyApplied_ = on; }

    // The state of a pointer now pressed or hovering; null when unknown.
    const PointerEventData* GetPointer(int pointerId) const;
    std::vector<int> ActivePointers() const;

    void OnSceneUnloading(Scene& scene) override;

private:
    struct PointerState {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;
        // The hit is a UI graphic, not a 3D object a PhysicsRaycaster found.
        bool overUi = false;
    };
    PointerState& StateFor(int pointerId, const Vector2& screen);
    void UpdateHit(PointerState& p, const Vector2& screen);
    void ProcessHover(PointerState& p, GameObject* target);
    void ProcessDrag(PointerState& p);
    void Release(PointerState& p, bool canceled);
    void Forget(int pointerId);
    bool Enter();
    void Observe(const UiInput& input) const {
        if (observer_) observer_(input);
    }

    std::map<int, PointerState> pointers_;
    Ref<GameObject> selected_;
    bool dispatching_ = false;
    bool selecting_ = false;
    std::function<void(const UiInput&)> observer_;
    bool onlyApplied_ = false;
    bool applying_ = false;
};

}  // namespace engine
