#pragma once

#include <string>

namespace engine {

struct PointerEventData;
class UiEventSystem;

// Interfaces a component implements to receive UI events; the event system calls every active,
// enabled component of the receiving object that implements the interface. Down, click, drag
// and drop go to the nearest object with such a component from the hit graphic upwards; enter
// and exit go to each object of the hovered chain.

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

// Sent to the object that received the down, when the pointer rises (wherever it is then).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

// Down and up over the same click handler, with no drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

// At the press, to the drag handler that may receive the drag.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

// Each movement while dragging. Having this handler is what makes an object draggable.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// At the release of a drag, to the handler under the pointer (before the dragged object's end drag).
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};

class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(UiEventSystem& system) = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(UiEventSystem& system) = 0;
};

// Editing keys the app forwards to the selected object.
enum class UiKey { Backspace, Delete, Left, Right, Home, End, Enter, Escape };

// Text typed by the user (UTF-8, from the keyboard or the on-screen keyboard) and editing keys,
// for the selected object. Return true when the input was used.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual bool OnTextInput(const std::string& utf8) = 0;
    virtual bool OnKey(UiKey key) = 0;
    // True while it wants typed text (the app shows the on-screen keyboard).
    virtual bool WantsTextInput() const = 0;
};

}  // namespace engine
