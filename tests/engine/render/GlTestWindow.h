#pragma once

#include <memory>
#include <string>

// A real SDL window with an OpenGL 3.3 core context, current on this thread, for tests that
// draw. Tests skip when there is no X display (CI runs them under a private Xvfb).
class GlTestWindow {
public:
    // Null with `why` filled when no window can be had.
    static std::unique_ptr<GlTestWindow> Open(int width, int height, std::string& why);
    ~GlTestWindow();
    GlTestWindow(const GlTestWindow&) = delete;
    GlTestWindow& operator=(const GlTestWindow&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    void Swap();

private:
    GlTestWindow() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
};

// Opens `var` or skips the test when there is no display; fails when a display exists but no
// GL 3.3 context can be made there.
#define OPEN_GL_WINDOW_OR_SKIP(var, w, h)                                   \
    std::string var##Why;                                                   \
    auto var = GlTestWindow::Open((w), (h), var##Why);                      \
    if (!var) {                                                             \
        if (var##Why.rfind("no display", 0) == 0) GTEST_SKIP() << var##Why; \
        FAIL() << var##Why;                                                 \
    }
