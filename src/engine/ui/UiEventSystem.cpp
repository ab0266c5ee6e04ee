/*
 * Each input passes a gate that may refuse it, is reported to the observer, and is then turned
 * into handler calls. Pointer events work on one stored state per pointer: the hit and hover chain
 * are refreshed first, then press, drag or release logic runs on the result. Text and keys bypass
 * that state and go to the selected object. Objects remembered between events are held as Ref and
 * tested for null when read, because handlers and scene unloads can clear them in between.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/UiTreeWalk.h"

namespace engine {

namespace {

// Holds a flag true for one scope and clears it on every way out, including an early return or an
// exception from a handler. The destructor writes false, not the value the flag had before.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;
};

UiInput PointerInput(UiInput::Kind kind, int pointerId, const Vector2& at,
                     const Vector2& delta = Vector2(0, 0)) {
    UiInput in;
    in.kind = kind;
    in.pointerId = pointerId;
    in.at = at;
    in.delta = delta;
    return in;
}

GameObject* ParentOf(GameObject* g) {
    Transform* p = g->transform().GetParent();
    return p ? &p->gameObject() : nullptr;
}

// A null reference belongs to no scene, so callers need no check of their own.
bool InScene(const Ref<GameObject>& r, const Scene& scene) {
    GameObject* g = r.Get();
    return g && &g->scene() == &scene;
}

}  // namespace

UiEventSystem* UiEventSystem::Current() {
    return World::HasCurrent() ? World::Current().GetSystem<UiEventSystem>() : nullptr;
}

// Gate for the pointer calls. The replay check comes first and refuses silently; a call from
// inside a handler is refused with a warning. It only tests dispatching_: the caller raises the
// flag with a FlagGuard afterwards.
bool UiEventSystem::Enter() {
    if (onlyApplied_ && !applying_) return false;
    if (!dispatching_) return true;
    Log::Warn("a pointer event was fed from inside a UI handler; ignored");
    return false;
}

// A new state starts with its position at `screen`, so the first UpdateHit gives a zero delta and
// not a jump from the origin. Callers keep the returned reference while handlers run; std::map
// leaves it valid when other pointers are added.
UiEventSystem::PointerState& UiEventSystem::StateFor(int pointerId, const Vector2& screen) {
    auto it = pointers_.find(pointerId);
    if (it != pointers_.end()) return it->second;
    PointerState& p = pointers_[pointerId];
    p.data.pointerId = pointerId;
    p.data.position = screen;
    p.data.pressPosition = screen;
    p.data.eventSystem = this;
    return p;
}

std::vector<GameObject*> UiEventSystem::RaycastAll(const Vector2& screen) const {
    Canvas::ForceUpdateCanvases();
    std::vector<GameObject*> hits;
    UiTreeWalk::Visit([&](const UiNode& n) {
        if (!n.blocksRaycasts) return;
        if (n.hasClip && !RectContains(n.clip, screen)) return;
        for (Graphic* g : n.object->GetComponents<Graphic>()) {
            // One matching graphic is enough, so an object with several graphics is listed once.
            if (g->isActiveAndEnabled() && g->raycastTarget && g->Raycast(screen, n.frame)) {
                hits.push_back(n.object);
                break;
            }
        }
    });
    // The walk goes back to front. A panel visited before its button gives {panel, button},
    // reversed to {button, panel}, so Raycast can take the first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* UiEventSystem::Raycast(const Vector2& screen) const {
    std::vector<GameObject*> hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

// Answers from the stored hit without a new raycast. The reference is tested too, because overUi
// stays true when the hit object is cleared later, as on a scene unload.
bool UiEventSystem::IsPointerOverUi(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.overUi &&
           it->second.data.pointerCurrentRaycast.Get() != nullptr;
}

bool UiEventSystem::IsPointerOverUi(const Vector2& screen) const {
    return Raycast(screen) != nullptr;
}

// The result points into pointers_, so a finger's data is gone once its up or cancel erases the
// entry. Don't keep it across events.
const PointerEventData* UiEventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

std::vector<int> UiEventSystem::ActivePointers() const {
    std::vector<int> out;
    for (auto& [id, p] : pointers_) out.push_back(id);
    return out;
}

void UiEventSystem::UpdateHit(PointerState& p, const Vector2& screen) {
    // The delta needs the old position, so it is taken before the overwrite: from (100, 50) to
    // (104, 53) it is (4, 3).
    p.data.delta = screen - p.data.position;
    p.data.position = screen;
    GameObject* hit = Raycast(screen);
    // Recorded before the 3D fallback, so a physics hit leaves it false.
    p.overUi = hit != nullptr;
    if (!hit) hit = PhysicsRaycaster::RaycastAny(screen);
    p.data.pointerCurrentRaycast = hit;
    ProcessHover(p, hit);
}

// Compares the old hover chain with the one from `target` up to its root and notifies only the
// difference. Moving from a button to an icon in the same panel exits the button and enters the
// icon, while the panel hears nothing. A null target gives an empty chain, so everything hovered
// exits.
void UiEventSystem::ProcessHover(PointerState& p, GameObject* target) {
    std::vector<GameObject*> chain;
    for (GameObject* g = target; g; g = ParentOf(g)) chain.push_back(g);
    auto inChain = [&](GameObject* g) { return std::find(chain.begin(), chain.end(), g) != chain.end(); };

    std::vector<GameObject*> exits, kept;
    for (auto& r : p.hovered) {
        GameObject* g = r.Get();
        if (!g) continue;
        (inChain(g) ? kept : exits).push_back(g);
    }
    std::vector<GameObject*> enters;
    for (GameObject* g : chain)
        if (std::find(kept.begin(), kept.end(), g) == kept.end()) enters.push_back(g);

    // The new chain is stored before any handler runs, so handlers already see the new
    // pointerEnter. Exits go out before enters, both from the innermost object upwards.
    p.hovered.clear();
    for (GameObject* g : chain) p.hovered.emplace_back(g);
    p.data.pointerEnter = target;
    for (GameObject* g : exits)
        ExecuteEvents::Execute<IPointerExitHandler>(g,
                                                    [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    for (GameObject* g : enters)
        ExecuteEvents::Execute<IPointerEnterHandler>(
            g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void UiEventSystem::PointerDown(int pointerId, const Vector2& screen) {
    if (!Enter()) return;
    Observe(PointerInput(UiInput::Kind::Down, pointerId, screen));
    FlagGuard guard(dispatching_);
    PointerState& p = StateFor(pointerId, screen);
    PointerEventData& d = p.data;
    // A down without its up (a lost event): finish the old press first.
    if (d.pressed) Release(p, true);
    UpdateHit(p, screen);
    // A press is not a movement, even if the pointer jumped since its last event.
    d.delta = {0, 0};
    GameObject* hit = d.pointerCurrentRaycast.Get();
    d.pressPosition = screen;
    d.pressed = true;
    d.eligibleForClick = true;
    d.dragging = false;
    // Reset on each press, so a handler that clears it affects this press alone.
    d.useDragThreshold = true;

    // Runs before the down handlers, so an object that selects itself on the down is not
    // deselected again here.
    if (GameObject* sel = selected_.Get())
        if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != sel) SetSelectedGameObject(nullptr);

    GameObject* down = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // With no down handler, the click handler counts as the pressed object and so still gets its
    // up if it handles one.
    d.pointerPress = down ? down : click;
    d.rawPointerPress = hit;
    d.pointerClick = click;
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    d.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

// Starts or continues a drag after UpdateHit has set the delta. No movement means no drag event,
// so an up at the last position sends none.
void UiEventSystem::ProcessDrag(PointerState& p) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.Get();
    if (!drag || (d.delta.x == 0 && d.delta.y == 0)) return;
    if (!d.dragging) {
        // Straight distance from the press, not the path travelled. With a threshold of 10 and a
        // press at (100, 100), (106, 107) is about 9.2 away and waits, while (106, 108) is exactly
        // 10 and starts the drag.
        float moved = glm::length(d.position - d.pressPosition);
        if (d.useDragThreshold && moved < dragThreshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    d.eligibleForClick = false;
    // Clearing pointerPress after this early up keeps Release from sending a second one. When the
    // pressed object is also the dragged one, it keeps the press and gets its up at the release.
    if (GameObject* press = d.pointerPress.Get(); press != d.pointerDrag.Get()) {
        if (press)
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    // Read again because the handlers called above may have cleared it.
    if (GameObject* g = d.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(g, [&](IDragHandler& h) { h.OnDrag(d); });
}

void UiEventSystem::PointerMove(int pointerId, const Vector2& screen) {
    if (!Enter()) return;
    Observe(PointerInput(UiInput::Kind::Move, pointerId, screen));
    FlagGuard guard(dispatching_);
    // A finger exists only between its down and up; only the mouse hovers on its own.
    if (pointerId != kMousePointerId && !pointers_.count(pointerId)) return;
    PointerState& p = StateFor(pointerId, screen);
    UpdateHit(p, screen);
    if (p.data.pressed) ProcessDrag(p);
}

// Ends a press in a fixed order: up, click, drop, end drag. The fields are cleared only after
// that, so the handlers can still read what was pressed and dragged. A cancel still sends up and
// end drag, which lets widgets leave their pressed or dragging state.
void UiEventSystem::Release(PointerState& p, bool canceled) {
    PointerEventData& d = p.data;
    GameObject* hit = d.pointerCurrentRaycast.Get();
    if (GameObject* press = d.pointerPress.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (!canceled && d.eligibleForClick) {
        GameObject* click = d.pointerClick.Get();
        // Compares click handlers, not hit graphics: pressing a button's label and releasing on
        // its icon still clicks, while releasing on a neighbouring button does not.
        if (click && click == ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit))
            ExecuteEvents::Execute<IPointerClickHandler>(
                click, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging) {
        if (!canceled)
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(d); });
        if (GameObject* drag = d.pointerDrag.Get())
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    d.pressed = false;
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pointerClick.Reset();
    d.pointerDrag.Reset();
}

void UiEventSystem::Forget(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // The exits are sent while the entry still exists, since ProcessHover works on it by
    // reference.
    ProcessHover(it->second, nullptr);
    pointers_.erase(pointerId);
}

void UiEventSystem::PointerUp(int pointerId, const Vector2& screen) {
    if (!Enter()) return;
    Observe(PointerInput(UiInput::Kind::Up, pointerId, screen));
    FlagGuard guard(dispatching_);
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    PointerState& p = it->second;
    if (p.data.pressed) {
        // The up may arrive at a new position, so the last stretch is handled as a move first. A
        // press released 50 pixels away on a draggable object, with no move between, becomes a
        // drag and not a click.
        UpdateHit(p, screen);
        ProcessDrag(p);
        Release(p, false);
    }
    if (pointerId != kMousePointerId) Forget(pointerId);
}

void UiEventSystem::PointerCancel(int pointerId) {
    if (!Enter()) return;
    // A cancel carries no position; (0, 0) only fills the observed input, and the stored position
    // stays as it was.
    Observe(PointerInput(UiInput::Kind::Cancel, pointerId, Vector2(0, 0)));
    FlagGuard guard(dispatching_);
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    if (it->second.data.pressed) Release(it->second, true);
    if (pointerId != kMousePointerId) Forget(pointerId);
}

void UiEventSystem::Scroll(int pointerId, const Vector2& screen, const Vector2& delta) {
    if (!Enter()) return;
    Observe(PointerInput(UiInput::Kind::Scroll, pointerId, screen, delta));
    FlagGuard guard(dispatching_);
    // Works on a copy, so scrolling neither creates a pointer nor changes a stored position or
    // hover chain. Only UI graphics are tested, with no 3D fallback.
    PointerEventData d;
    if (auto it = pointers_.find(pointerId); it != pointers_.end()) d = it->second.data;
    d.pointerId = pointerId;
    d.position = screen;
    d.scrollDelta = delta;
    d.eventSystem = this;
    GameObject* hit = Raycast(screen);
    d.pointerCurrentRaycast = hit;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(d); });
}

// Unlike the pointer calls this does not check dispatching_, so a handler may call it. The
// observer hears the text even when nothing is selected.
bool UiEventSystem::TextInput(const std::string& utf8) {
    if (onlyApplied_ && !applying_) return false;
    if (observer_) {
        UiInput in;
        in.kind = UiInput::Kind::Text;
        in.text = utf8;
        observer_(in);
    }
    GameObject* sel = selected_.Get();
    if (!sel || utf8.empty()) return false;
    bool used = false;
    ExecuteEvents::Execute<ITextInputHandler>(
        sel, [&](ITextInputHandler& h) { used = h.OnTextInput(utf8) || used; });
    return used;
}

bool UiEventSystem::KeyDown(UiKey key) {
    if (onlyApplied_ && !applying_) return false;
    if (observer_) {
        UiInput in;
        in.kind = UiInput::Kind::Key;
        in.key = key;
        observer_(in);
    }
    GameObject* sel = selected_.Get();
    if (!sel) return false;
    bool used = false;
    ExecuteEvents::Execute<ITextInputHandler>(sel,
                                              [&](ITextInputHandler& h) { used = h.OnKey(key) || used; });
    return used;
}

void UiEventSystem::Apply(const UiInput& input) {
    // Opens the gates that onlyApplied_ closes, for the length of this call. The observer hears
    // applied inputs as well.
    FlagGuard applying(applying_);
    switch (input.kind) {
        case UiInput::Kind::Down:
            PointerDown(input.pointerId, input.at);
            break;
        case UiInput::Kind::Move:
            PointerMove(input.pointerId, input.at);
            break;
        case UiInput::Kind::Up:
            PointerUp(input.pointerId, input.at);
            break;
        case UiInput::Kind::Cancel:
            PointerCancel(input.pointerId);
            break;
        case UiInput::Kind::Scroll:
            Scroll(input.pointerId, input.at, input.delta);
            break;
        case UiInput::Kind::Text:
            TextInput(input.text);
            break;
        case UiInput::Kind::Key:
            KeyDown(input.key);
            break;
    }
}

bool UiEventSystem::WantsTextInput() const {
    GameObject* sel = selected_.Get();
    if (!sel || !sel->activeInHierarchy()) return false;
    for (ITextInputHandler* h : sel->GetComponents<ITextInputHandler>())
        if (dynamic_cast<Component*>(h)->isActiveAndEnabled() && h->WantsTextInput()) return true;
    return false;
}

void UiEventSystem::SetSelectedGameObject(GameObject* obj) {
    if (selecting_) {
        Log::Warn("the UI selection was changed from inside a select handler; ignored");
        return;
    }
    GameObject* old = selected_.Get();
    if (old == obj) return;
    FlagGuard guard(selecting_);
    // Set before the handlers run, so OnDeselect already sees the new selection.
    selected_ = obj;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(*this); });
    if (obj) ExecuteEvents::Execute<ISelectHandler>(obj, [&](ISelectHandler& h) { h.OnSelect(*this); });
}

// Drops references into the scene without sending exit, up or end drag. The pointers themselves
// and their pressed flags stay, so a finger still held down keeps its entry until its up.
void UiEventSystem::OnSceneUnloading(Scene& scene) {
    for (auto& [id, p] : pointers_) {
        PointerEventData& d = p.data;
        for (Ref<GameObject>* r : {&d.pointerCurrentRaycast, &d.pointerEnter, &d.pointerPress,
                                   &d.rawPointerPress, &d.pointerClick, &d.pointerDrag})
            if (InScene(*r, scene)) r->Reset();
        std::erase_if(p.hovered, [&](const Ref<GameObject>& r) { return !r || InScene(r, scene); });
    }
    if (InScene(selected_, scene)) selected_.Reset();
}

}  // namespace engine
