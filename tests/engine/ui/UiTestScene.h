/*
 * Gives UI tests a world they can drive without a window. The fixture owns the world, the Make
 * helpers build canvases, rects and buttons in its active scene, and Tap feeds pointer events
 * straight into the event system. EventRecorder is a component that writes the events reaching its
 * object into a log held by the test, so the order of events across objects can be checked.
 * ExpectRect compares screen rects within a tolerance.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventHandlers.h"
#include "engine/ui/UiEventSystem.h"

namespace uitest {

using namespace engine;

// A headless world with an event system and a 1280 x 720 screen.
class UiScene : public ::testing::Test {
protected:
    World world;
    // Owned by the world, so it must not be deleted here.
    UiEventSystem* events = nullptr;

    UiScene() {
        // The screen size is static state that outlives a test. It is set before any canvas
        // exists, and the destructor puts it back in case a test changed it.
        Canvas::SetScreenSize({1280, 720});
        events = world.AddSystem(std::make_unique<UiEventSystem>());
    }
    ~UiScene() override { Canvas::SetScreenSize({1280, 720}); }

    GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* g = world.ActiveScene().CreateGameObject(name);
        g->AddComponent<RectTransform>();
        g->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return g;
    }

    // A rect anchored at one point of its parent (lower-left origin), pivot at its lower-left
    // corner: `pos` is then its lower-left corner's offset from the anchor.
    GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                         Vector2 anchor = {0, 0}, Vector2 pivot = {0, 0}) {
        GameObject* g = world.ActiveScene().CreateGameObject(name, &parent->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        // With both anchors at one point, sizeDelta is the size itself.
        rt->sizeDelta = size;
        return g;
    }

    // A rect in screen terms (top-left origin, y down) on a full-screen parent at scale 1.
    GameObject* MakeScreenRect(const std::string& name, GameObject* parent, float x, float y, float w,
                               float h) {
        GameObject* g = world.ActiveScene().CreateGameObject(name, &parent->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        // Anchored positions grow upwards, so a y measured downwards is negated: y = 300 becomes
        // -300 from the parent's top edge. Under a nested parent, x and y count from that parent's
        // upper-left corner.
        rt->anchoredPosition = {x, -y};
        rt->sizeDelta = {w, h};
        return g;
    }

    // The Image goes on before the Button, which tints it without the test setting targetGraphic.
    Button* MakeButton(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        GameObject* g = MakeScreenRect(name, parent, x, y, w, h);
        g->AddComponent<Image>();
        return g->AddComponent<Button>();
    }

    // Presses and releases at one point, with no move between and no frame stepped. The event
    // system gets just a position, so its hit testing decides which object is pressed.
    void Tap(int pointer, Vector2 at) {
        events->PointerDown(pointer, at);
        events->PointerUp(pointer, at);
    }
};

// Logs every UI event it receives as "<object>:<event>".
class EventRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IInitializePotentialDragHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IDropHandler {
public:
    // The log is not owned and must outlive the component. Several recorders may share one log.
    explicit EventRecorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(PointerEventData& d) override { Add("down", d); }
    void OnPointerUp(PointerEventData& d) override { Add("up", d); }
    void OnPointerClick(PointerEventData& d) override { Add("click", d); }
    void OnPointerEnter(PointerEventData& d) override { Add("enter", d); }
    void OnPointerExit(PointerEventData& d) override { Add("exit", d); }
    void OnInitializePotentialDrag(PointerEventData& d) override { Add("initDrag", d); }
    void OnBeginDrag(PointerEventData& d) override { Add("beginDrag", d); }
    void OnDrag(PointerEventData& d) override { Add("drag", d); }
    void OnEndDrag(PointerEventData& d) override { Add("endDrag", d); }
    void OnDrop(PointerEventData& d) override { Add("drop", d); }

    // Copies of the event data as it stood at each call, in call order.
    std::vector<PointerEventData> received;

private:
    // Adds one entry to the log and one to received. On an object named "Buy", a press is logged
    // as "Buy:down".
    void Add(const char* what, PointerEventData& d) {
        log_->push_back(gameObject().name + ":" + what);
        received.push_back(d);
    }
    std::vector<std::string>* log_;
};

// Inline so that several test files can include this header. Pass a larger tol where a fractional
// canvas scale makes the expected numbers less exact.
inline void ExpectRect(const UiRect& r, float x, float y, float w, float h, float tol = 1e-3f) {
    EXPECT_NEAR(r.x, x, tol);
    EXPECT_NEAR(r.y, y, tol);
    EXPECT_NEAR(r.width, w, tol);
    EXPECT_NEAR(r.height, h, tol);
}

}  // namespace uitest
