/*
 * Builds the silhouettes as lists of simple overlapping contours in a small frame of their own,
 * and gives the two steps that turn them into lit figures. Placed scales and moves a list into
 * picture coordinates; after the caller has rasterized it, RimLight picks out one side of the
 * mask. The detail lists share the frame of the weapon they belong to, so both need the same
 * placement.
 */
#include "Figures.h"

#include <algorithm>

namespace paint {

namespace {

// more must not be the same vector as to, because insert may not take its range from the vector it
// grows.
void Append(std::vector<Contour>& to, const std::vector<Contour>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

std::vector<Contour> HelmetedUpperBody() {
    return {
        Ellipse(50, 20, 17, 13, 24),                                     // helmet
        Rect(31, 21, 40, 7),                                             // its brim
        Ellipse(51, 33, 10, 11, 20),                                     // head
        Rect(45, 38, 12, 10),                                            // neck
        {{33, 46}, {66, 45}, {73, 62}, {68, 110}, {35, 110}, {29, 62}},  // chest and vest
        Ellipse(29, 72, 10, 22, 20),                                     // pack
        Rect(33, 98, 36, 9),                                             // belt and pouches
    };
}

}  // namespace

// Limbs are thick segments that share end points, such as the elbow at (80, 72), so the joints
// stay closed. They have to be filled as a union; even-odd would cut holes where they overlap. The
// boots end at y = 200, the ground line, and the rifle reaches x = 150, past the frame.
std::vector<Contour> SoldierAiming() {
    std::vector<Contour> s = HelmetedUpperBody();
    Append(s,
           {Segment({60, 52}, {96, 63}, 13), Segment({40, 58}, {80, 72}, 12),
            Segment({80, 72}, {100, 62}, 10), Segment({62, 58}, {150, 54}, 7),  // the rifle along the cheek
            Segment({56, 57}, {76, 63}, 11), Segment({96, 60}, {94, 76}, 7),
            Segment({112, 57}, {120, 57}, 10), Segment({44, 106}, {36, 150}, 17),
            Segment({36, 150}, {34, 196}, 15), Segment({60, 106}, {68, 150}, 17),
            Segment({68, 150}, {74, 196}, 15), Rect(24, 192, 22, 8), Rect(66, 192, 22, 8)});
    return s;
}

// A walking pose: the boots end at 199 and 197, so the feet are not level as they are when aiming.
std::vector<Contour> SoldierPatrolling() {
    std::vector<Contour> s = HelmetedUpperBody();
    Append(s, {Segment({30, 96}, {92, 40}, 7),  // the rifle across the chest
               Segment({88, 44}, {110, 22}, 5), Segment({38, 56}, {46, 86}, 12),
               Segment({46, 86}, {60, 80}, 11), Segment({62, 54}, {72, 72}, 12),
               Segment({72, 72}, {74, 62}, 10), Segment({44, 106}, {30, 150}, 17),
               Segment({30, 150}, {18, 194}, 15), Segment({58, 106}, {70, 150}, 17),
               Segment({70, 150}, {80, 192}, 15), Rect(8, 190, 22, 9), Rect(72, 188, 22, 9)});
    return s;
}

std::vector<Contour> Zombie(float lean) {
    const float l = lean;
    return {
        Ellipse(56 + l, 30, 13, 15, 20),
        {{38 + l, 46}, {70 + l, 44}, {74 + l * 0.6f, 70}, {66, 118}, {36, 118}, {32 + l * 0.6f, 70}},
        // Torn shirt hem.
        {{36, 112}, {44, 126}, {50, 114}, {58, 128}, {66, 114}, {66, 110}, {36, 110}},
        Segment({64 + l, 52}, {104 + l, 62}, 11),
        Segment({104 + l, 62}, {126 + l, 58}, 9),
        Segment({44 + l, 54}, {84 + l, 74}, 11),
        Segment({84 + l, 74}, {106 + l, 76}, 9),
        Segment({44, 116}, {34, 158}, 15),
        Segment({34, 158}, {40, 198}, 13),
        Segment({58, 116}, {70, 156}, 15),
        Segment({70, 156}, {64, 198}, 13),
    };
}

// The front sight rises to y = -12 and the magazine drops to 55, so the origin is not the top
// corner; leave room above it when placing.
std::vector<Contour> Rifle() {
    return {
        {{0, 8}, {44, 4}, {50, 6}, {50, 24}, {44, 26}, {10, 34}, {0, 32}},  // stock
        Rect(44, 8, 16, 10),                                                // buffer tube
        Rect(58, 6, 54, 16),                                                // lower receiver
        Rect(58, 0, 60, 8),                                                 // upper receiver
        Rect(64, -10, 40, 4),
        Rect(66, -6, 4, 6),
        Rect(98, -6, 4, 6),                            // carry handle
        Rect(116, 1, 52, 16),                          // handguard
        {{156, 1}, {159, -12}, {164, -12}, {167, 1}},  // front sight
        Rect(166, 7, 28, 5),
        Rect(192, 5, 10, 9),                         // barrel, flash hider
        {{88, 22}, {102, 22}, {110, 50}, {95, 55}},  // magazine
        {{68, 22}, {80, 22}, {77, 46}, {64, 45}},    // grip
        Segment({76, 29}, {90, 29}, 2.5f),
        Segment({90, 29}, {90, 22}, 2.5f),  // trigger guard
    };
}

std::vector<Contour> RifleDetails() {
    std::vector<Contour> d = {Rect(80, 2, 14, 4), Rect(104, 9, 6, 6), Rect(10, 14, 30, 2)};
    // Six slots 7.5 apart run from x = 121 to 162.5, inside the handguard that spans 116 to 168.
    // Move both together.
    for (int i = 0; i < 6; ++i) d.push_back(Rect(121 + 7.5f * i, 6, 4, 6));
    return d;
}

std::vector<Contour> Pistol() {
    return {Rect(0, 0, 92, 16),
            Rect(4, 16, 66, 8),
            {{52, 20}, {74, 20}, {86, 62}, {63, 65}},
            Segment({40, 24}, {40, 34}, 3),
            Segment({40, 34}, {56, 34}, 3)};
}

std::vector<Contour> PistolDetails() {
    std::vector<Contour> d = {Rect(30, 4, 16, 3)};
    // The serrations end at x = 86 and keep to y 2 to 14, within the slide of 92 by 16.
    for (int i = 0; i < 5; ++i) d.push_back(Rect(66 + 4.5f * i, 2, 2, 12));
    for (int i = 0; i < 4; ++i)
        d.push_back(Segment({62 + 3.f * i, 30 + 8.f * i}, {76 + 3.f * i, 28 + 8.f * i}, 1.5f));
    return d;
}

// The tail reaches x = -64, left of the origin, and the skids lie at y = 66, so the ground line of
// 200 does not apply here.
std::vector<Contour> Helicopter() {
    return {
        Ellipse(60, 40, 46, 20, 28),
        {{20, 34}, {-60, 30}, {-64, 20}, {-54, 20}, {-44, 28}, {20, 26}},  // tail boom and fin
        Rect(-8, 14, 120, 3),                                              // rotor, blurred flat
        Rect(40, 16, 8, 10),
        Segment({30, 66}, {98, 66}, 3),
        Segment({42, 58}, {40, 66}, 3),
        Segment({80, 58}, {82, 66}, 3),
    };
}

// Returns new contours in the same order and leaves shape as it was, so one shape can be placed
// many times.
std::vector<Contour> Placed(const std::vector<Contour>& shape, float scale, float x, float y, bool mirror) {
    std::vector<Contour> out;
    for (const Contour& c : shape) out.push_back(Place(c, scale, x, y, mirror));
    return out;
}

Mask RimLight(const Mask& silhouette, int dx, int dy) {
    Mask rim(silhouette.x0, silhouette.y0, silhouette.width, silhouette.height);
    for (int y = 0; y < silhouette.height; ++y)
        for (int x = 0; x < silhouette.width; ++x) {
            const int px = x + silhouette.x0, py = y + silhouette.y0;
            // A pixel keeps its coverage where the one at (dx, dy) from it is uncovered: 1 - 0 = 1
            // at such an edge, 1 - 1 = 0 within the shape. On the opposite side the difference is
            // negative, and max turns it to 0.
            rim.Ref(px, py) = std::max(0.f, silhouette.At(px, py) - silhouette.At(px + dx, py + dy));
        }
    return rim;
}

}  // namespace paint
