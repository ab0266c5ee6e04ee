/*
 * Works out where UI objects lie by climbing from an object to its root canvas, or to the screen,
 * and composing frames on the way back down. A frame pairs a rect, whose origin is the pivot, with
 * a matrix to screen pixels. Place turns anchors and sizes into a rect and a pivot position,
 * ChildFrame adds scale and rotation, and FrameOf recurses through the parents. The setters go the
 * other way, from a wanted edge or size to this object's own anchor fields.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

REGISTER_COMPONENT(RectTransform);

namespace {

// The child's own rect and where its pivot sits in the parent's local space.
UiRect Place(const UiRect& parent, const GameObject& child, Vector2& pivotPos) {
    Vector2 amin(0), amax(1), piv(0.5f), pos(0), delta(0);
    if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
        amin = rt->anchorMin;
        amax = rt->anchorMax;
        piv = rt->pivot;
        pos = rt->anchoredPosition;
        delta = rt->sizeDelta;
    }
    Vector2 pmin(parent.x, parent.y), psize(parent.width, parent.height);
    Vector2 aminPos = pmin + amin * psize;
    Vector2 amaxPos = pmin + amax * psize;
    // For a parent 200 wide starting at -100, with anchors 0.25 and 0.75, sizeDelta 20, pivot 0.5
    // and no offset, the anchors fall at -50 and 50, the size is 120, the pivot sits at 0 and the
    // rect starts at -60.
    Vector2 size = amaxPos - aminPos + delta;
    pivotPos = aminPos + (amaxPos - aminPos) * piv + pos;
    return {-piv.x * size.x, -piv.y * size.y, size.x, size.y};
}

UiFrame ScreenFrame() {
    Vector2 s = Canvas::ScreenSize();
    UiFrame f;
    f.rect = {0, 0, s.x, s.y};
    // The arguments are columns, giving y' = s.y - y: local y 0 is the bottom of the screen and
    // s.y the top.
    f.toScreen = glm::mat3(1, 0, 0, 0, -1, 0, 0, s.y, 1);
    return f;
}

UiFrame ParentFrame(const GameObject& obj) {
    const Transform* p = obj.transform().GetParent();
    return p ? RectTransform::FrameOf(p->gameObject()) : ScreenFrame();
}

}  // namespace

void RectTransform::Configure(ConfigReader& r) {
    r.Field("anchorMin", anchorMin);
    r.Field("anchorMax", anchorMax);
    r.Field("pivot", pivot);
    r.Field("anchoredPosition", anchoredPosition);
    r.Field("sizeDelta", sizeDelta);
}

float RectTransform::ZRotation(const Quaternion& q) {
    Vector3 x = q * Vector3(1, 0, 0);
    // A quarter turn about y points the x axis along the view direction, leaving no angle to
    // measure.
    if (std::abs(x.x) < 1e-6f && std::abs(x.y) < 1e-6f) return 0;
    return std::atan2(x.y, x.x) * math::kRad2Deg;
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const GameObject& child) {
    Vector2 pivotPos;
    UiFrame f;
    f.rect = Place(parent.rect, child, pivotPos);
    const Transform& t = child.transform();
    Vector3 scale = t.GetLocalScale();
    // The rect's axes turned by the full rotation and seen straight on: a turn about z spins it,
    // a turn about y or x foreshortens it (a card turning over narrows to its edge).
    const Quaternion q = t.GetLocalRotation();
    const Vector3 ax = q * Vector3(scale.x, 0, 0);
    const Vector3 ay = q * Vector3(0, scale.y, 0);
    // The last column moves the rect's origin, its pivot, to pivotPos, so scale and rotation act
    // about the pivot.
    glm::mat3 local(ax.x, ax.y, 0, ay.x, ay.y, 0, pivotPos.x, pivotPos.y, 1);
    f.toScreen = parent.toScreen * local;
    return f;
}

UiFrame RectTransform::FrameOf(const GameObject& obj) {
    // A root canvas ends the recursion; a nested canvas is laid out like any other child.
    if (const Canvas* c = obj.GetComponent<Canvas>(); c && c->isRootCanvas()) return c->RootFrame();
    return ChildFrame(ParentFrame(obj), obj);
}

UiRect RectTransform::rect() const {
    return GetFrame().rect;
}

UiFrame RectTransform::GetFrame() const {
    return FrameOf(gameObject());
}

UiRect RectTransform::GetRectInParentSpace() const {
    const GameObject& obj = gameObject();
    if (const Canvas* c = obj.GetComponent<Canvas>(); c && c->isRootCanvas()) return c->RootFrame().rect;
    Vector2 pivotPos;
    UiRect r = Place(ParentFrame(obj).rect, obj, pivotPos);
    Vector3 scale = obj.transform().GetLocalScale();
    // r.x is measured from the pivot, so scaling it first keeps the pivot in place: a width of 100
    // with pivot 0.5 at 0 and scale 2 spans -100 to 100.
    return {pivotPos.x + r.x * scale.x, pivotPos.y + r.y * scale.y, r.width * scale.x, r.height * scale.y};
}

UiRect RectTransform::GetScreenRect() const {
    return GetFrame().ScreenBounds();
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
    return GetFrame().ScreenCorners();
}

bool RectTransform::Contains(const Vector2& screenPoint) const {
    return GetFrame().Contains(screenPoint);
}

bool RectTransform::ScreenToLocalPoint(const Vector2& screenPoint, Vector2& local) const {
    return GetFrame().ScreenToLocal(screenPoint, local);
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    Vector2 offset = v - offsetMin();
    sizeDelta -= offset;
    // This shift cancels the size change at the upper-right corner. With pivot 0.5, size 100 and
    // position 0, moving the minimum from -50 to -30 gives size 80 and position 10, so the maximum
    // stays at 50.
    anchoredPosition += offset * (Vector2(1) - pivot);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    UiRect pr = ParentFrame(gameObject()).rect;
    float parentSize = i == 0 ? pr.width : pr.height;
    // Takes off the anchors' span, which Place adds back: size 120 in a parent 200 wide with
    // anchors 0 and 1 gives -80.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool farEdge = edge == Edge::Top || edge == Edge::Right;
    anchorMin[i] = anchorMax[i] = farEdge ? 1.f : 0.f;
    sizeDelta[i] = size;
    // The pivot is placed so that the near side lies `inset` from the edge: inset 10, size 40 and
    // pivot 0.5 give 30 from a left edge and -30 from a right one.
    anchoredPosition[i] = farEdge ? -inset - size * (1 - pivot[i]) : inset + size * pivot[i];
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* found = nullptr;
    // Climbs to the root without stopping at the first canvas, so the outermost one wins.
    for (const Transform* t = &transform(); t; t = t->GetParent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace engine
