#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// What the UI tree asks the renderer to draw, in back-to-front order, in screen pixels with the
// origin at the top-left corner. Built headless; drawn by the renderer when there is a window.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class UiTextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class UiFillMethod { None, Horizontal, Vertical, Radial360 };

struct UiDrawCommand {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    UiRect rect;
    // Clip rectangle (from masks); width 0 means no clipping.
    UiRect clip;
    Color color;
    // Image: sprite name (empty draws a plain rectangle), fill method and amount 0..1, fill origin
    // (0 left/bottom/top-start, 1 right/top), rotation in degrees about the rect centre (positive
    // turns counter-clockwise on screen), and whether the sprite keeps its aspect inside the rect.
    std::string sprite;
    UiFillMethod fill = UiFillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    float rotation = 0;
    bool preserveAspect = false;
    // Text: UTF-8 content, pixel size, alignment, outline.
    std::string text;
    int fontSize = 14;
    UiTextAlign align = UiTextAlign::UpperLeft;
    bool bold = false;
};

struct UiDrawList {
    int screenWidth = 0, screenHeight = 0;
    std::vector<UiDrawCommand> commands;
};

}  // namespace engine
