/*
 * Lays out the canvases, then visits the UI nodes and appends a command for each graphic that
 * passes the visibility tests. Tests on the whole node come first, then those on each graphic, so
 * one node can yield several commands or none.
 */
#include "engine/ui/UiDrawListBuilder.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiTreeWalk.h"

namespace engine {

namespace {
constexpr float kMinVisiblePixels = 0.5f;
}

UiDrawList UiDrawListBuilder::Build() {
    Canvas::ForceUpdateCanvases();
    UiDrawList list;
    Vector2 screen = Canvas::ScreenSize();
    list.screenWidth = static_cast<int>(std::lround(screen.x));
    list.screenHeight = static_cast<int>(std::lround(screen.y));
    UiTreeWalk::Visit([&](const UiNode& n) {
        for (Mask* m : n.object->GetComponents<Mask>())
            if (m->enabled() && !m->showMaskGraphic) return;
        if (n.frame.rect.width <= 0 || n.frame.rect.height <= 0) return;
        UiRect bounds = n.frame.ScreenBounds();
        // Turned edge-on or scaled to nothing: nothing to see.
        if (bounds.width < kMinVisiblePixels || bounds.height < kMinVisiblePixels) return;
        // An empty overlap must be dropped here, because a clip of width 0 in a command means no
        // clipping.
        if (n.hasClip && RectEmpty(RectIntersection(n.clip, bounds))) return;
        for (Graphic* g : n.object->GetComponents<Graphic>()) {
            if (!g->isActiveAndEnabled()) continue;
            UiDrawCommand cmd;
            cmd.color = g->FinalColor();
            // Group alpha is applied before the test, so an opaque graphic in a fully faded group
            // is skipped too.
            cmd.color.a *= n.alpha;
            if (cmd.color.a <= 0) continue;
            n.frame.DrawRect(cmd.rect, cmd.rotation);
            if (n.hasClip) cmd.clip = n.clip;
            // The graphic adds its own content last and can still decline, as Text does when
            // empty.
            if (!g->FillDrawCommand(cmd, n.frame)) continue;
            list.commands.push_back(std::move(cmd));
        }
    });
    return list;
}

}  // namespace engine
