"""Helpers for writing image descriptors (the shape format of assets/HeadSprite/README.md):
colours, rounded outlines, rings and gradients as plain shapes."""

import json
import math


def rgba(color):
    """(r, g, b, a) floats 0..1 from "#rrggbb(aa)"."""
    c = color.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) / 255 for i in (0, 2, 4))
    a = int(c[6:8], 16) / 255 if len(c) == 8 else 1.0
    return r, g, b, a


def hexa(r, g, b, a=1.0):
    """"#rrggbb" (or "#rrggbbaa" when not opaque) from floats 0..1."""
    def byte(v):
        return max(0, min(255, int(round(v * 255))))
    text = "#%02x%02x%02x" % (byte(r), byte(g), byte(b))
    return text + ("%02x" % byte(a) if byte(a) < 255 else "")


def shade(color, factor, alpha=None):
    """The colour with its red, green and blue scaled by `factor` (above 1 lightens)."""
    r, g, b, a = rgba(color)
    return hexa(r * factor, g * factor, b * factor, a if alpha is None else alpha)


def mix(a, b, t):
    """Blend of two colours, t = 0 gives `a`."""
    ca, cb = rgba(a), rgba(b)
    return hexa(*[x + (y - x) * t for x, y in zip(ca, cb)])


def pt(x, y):
    return [round(x, 2), round(y, 2)]


def rounded_outline(x, y, w, h, r, steps=6):
    """Points round a rectangle with corners of radius r, clockwise from the top-left corner."""
    r = max(0.0, min(r, w / 2, h / 2))
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)]
    points = []
    for cx, cy, start in corners:
        for i in range(steps + 1):
            a = math.radians(start + 90 * i / steps)
            points.append(pt(cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def rect(x, y, w, h, color, radius=0):
    shape = {"type": "rect", "rect": [round(x, 2), round(y, 2), round(w, 2), round(h, 2)], "color": color}
    if radius:
        shape["radius"] = radius
    return shape


def circle(cx, cy, r, color, width=0):
    shape = {"type": "circle", "center": pt(cx, cy), "radius": round(r, 2), "color": color}
    if width:
        shape["width"] = width
    return shape


def ellipse(cx, cy, rx, ry, color):
    return {"type": "ellipse", "center": pt(cx, cy), "radii": [round(rx, 2), round(ry, 2)], "color": color}


def polygon(points, color):
    return {"type": "polygon", "points": [pt(x, y) for x, y in points], "color": color}


def ring(x, y, w, h, r, thickness, color):
    """A rounded frame: the outline of a rounded rectangle `thickness` wide, its inside left
    clear. Four straight bars and four corner arcs, each shape covering only its own strip, so
    drawing it stays cheap however large the frame."""
    r = max(thickness, min(r, w / 2, h / 2))
    t = thickness
    shapes = [rect(x + r, y, w - 2 * r, t, color), rect(x + r, y + h - t, w - 2 * r, t, color),
              rect(x, y + r, t, h - 2 * r, color), rect(x + w - t, y + r, t, h - 2 * r, color)]
    steps = 8
    for cx, cy, start in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90),
                          (x + r, y + r, 180)):
        outer = [(cx + r * math.cos(math.radians(start + 90 * i / steps)),
                  cy + r * math.sin(math.radians(start + 90 * i / steps))) for i in range(steps + 1)]
        inner = [(cx + (r - t) * math.cos(math.radians(start + 90 * i / steps)),
                  cy + (r - t) * math.sin(math.radians(start + 90 * i / steps))) for i in range(steps + 1)]
        shapes.append(polygon(outer + inner[::-1], color))
    return shapes


def vertical_gradient(w, h, stops, bands=48):
    """Horizontal bands from top to bottom through the colour `stops` [(t, colour), ...]."""
    shapes = []
    for i in range(bands):
        t = (i + 0.5) / bands
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                color = mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0)
                break
        else:
            color = stops[-1][1]
        y0 = h * i / bands
        # A hair of overlap so no seam shows between bands.
        shapes.append(rect(0, y0, w, h / bands + 0.05 * h / bands + 0.01, color))
    return shapes


def descriptor(comment, size, shapes):
    return {"comment": comment, "size": [round(size[0], 2), round(size[1], 2)], "shapes": shapes}


def write(path, data):
    """Writes a descriptor compactly: one shape a line."""
    lines = ["{", '  "comment": ' + json.dumps(data["comment"]) + ",",
             '  "size": ' + json.dumps(data["size"]) + ",", '  "shapes": [']
    shapes = [json.dumps(s, ensure_ascii=False, separators=(", ", ": ")) for s in data["shapes"]]
    lines += ["    " + s + ("," if i + 1 < len(shapes) else "") for i, s in enumerate(shapes)]
    lines += ["  ]", "}"]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
