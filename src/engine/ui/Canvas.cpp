/*
 * Finds the root canvases, orders them for drawing and maps their units to pixels. All canvases
 * share g_screen: scaleFactor passes it to the scaler, and RootFrame builds a rect and a matrix
 * from the result.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiLayoutPass.h"

namespace engine {

REGISTER_COMPONENT(Canvas);

namespace {
Vector2 g_screen{1280, 720};
}

void Canvas::Configure(ConfigReader& r) {
    r.Field("sortingOrder", sortingOrder);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().GetParent(); t; t = t->GetParent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

// Overwrites `found` while climbing, so the outermost canvas wins, not the nearest.
Canvas* Canvas::rootCanvas() {
    Canvas* found = this;
    for (const Transform* t = transform().GetParent(); t; t = t->GetParent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    float k = scaler->ComputeScaleFactor(g_screen);
    // A minimised window reports a zero size; keep the maths finite.
    return std::isfinite(k) && k > 1e-4f ? k : 1e-4f;
}

UiFrame Canvas::RootFrame() const {
    float k = scaleFactor();
    UiFrame f;
    f.rect = {0, 0, g_screen.x / k, g_screen.y / k};
    // glm takes the values column by column, giving x' = k * x and y' = height - k * y, which
    // flips y. With k = 2 on 1280 x 720, the canvas corner (640, 360) lands on pixel (1280, 0).
    f.toScreen = glm::mat3(k, 0, 0, 0, -k, 0, 0, g_screen.y, 1);
    return f;
}

void Canvas::SetScreenSize(const Vector2& pixels) {
    // Negative sizes become 0, which scaleFactor copes with.
    g_screen = glm::max(pixels, Vector2(0));
}

Vector2 Canvas::ScreenSize() {
    return g_screen;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvasesInDrawOrder()) UiLayoutPass::Run(c->gameObject());
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    if (!World::HasCurrent()) return out;
    for (Canvas* c : GameObject::FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // The sort must be stable so that equal orders keep the sequence in which the canvases were
    // found.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

}  // namespace engine
