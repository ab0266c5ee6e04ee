#pragma once

namespace engine {

// What the last rendered frame cost, for benchmarks and --stats.
struct FrameStats {
    int drawCalls = 0;
    // Draws into the sun's shadow map, counted apart from the view's.
    int shadowDrawCalls = 0;
    int triangles = 0;
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int particles = 0;
    int decals = 0;
    int lines = 0;
    int uiCommands = 0;
    int cameras = 0;
    // CPU time spent in Renderer::Render, milliseconds (GL work may still be queued).
    float cpuMilliseconds = 0;
    // False when the frame had no GL context (headless): nothing was drawn.
    bool drew = false;
};

}  // namespace engine
