"""The main menu's pictures as shape descriptors (format in assets/HeadSprite/README.md).

Every function returns one descriptor; SPRITES maps the file name under UIInterface/MainMenu/ to
it. Sizes are in units (drawn at two pixels each) and match the widget that shows the picture,
so nothing is stretched out of shape.
"""

import math


def rgba(hex_color, alpha=None):
    if alpha is None:
        return hex_color
    return hex_color[:7] + f"{int(round(alpha * 255)):02x}"


def rect(x, y, w, h, color, radius=0):
    s = {"type": "rect", "rect": [r2(x), r2(y), r2(w), r2(h)], "color": color}
    if radius:
        s["radius"] = r2(radius)
    return s


def circle(cx, cy, radius, color, width=0):
    s = {"type": "circle", "center": [r2(cx), r2(cy)], "radius": r2(radius), "color": color}
    if width:
        s["width"] = r2(width)
    return s


def ellipse(cx, cy, rx, ry, color):
    return {"type": "ellipse", "center": [r2(cx), r2(cy)], "radii": [r2(rx), r2(ry)], "color": color}


def poly(points, color):
    return {"type": "polygon", "points": [[r2(x), r2(y)] for x, y in points], "color": color}


def r2(v):
    return round(v, 2)


def arc(cx, cy, r_out, r_in, a0, a1, steps=24):
    """A thick arc from angle a0 to a1 (degrees, 0 = up, clockwise) as a polygon."""
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + r_out * math.sin(a), cy - r_out * math.cos(a)))
    for i in range(steps, -1, -1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + r_in * math.sin(a), cy - r_in * math.cos(a)))
    return pts


def star_points(cx, cy, r_out, r_in, n=5, rot=0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180 * i / n)
        pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return pts


def gradient(x, y, w, h, top, bottom, radius, bands=8):
    """A vertical gradient as a base fill and bands of the top colour fading downwards."""
    shapes = [rect(x, y, w, h, bottom, radius)]
    for i in range(bands):
        t = i / bands
        alpha = (1 - t) * 0.9 / bands * 2.2
        shapes.append(rect(x, y, w, h * (1 - t), rgba(top, min(alpha, 1)), radius))
    return shapes


def desc(comment, size, shapes):
    return {"comment": comment, "size": list(size), "shapes": shapes}


# Backgrounds -------------------------------------------------------------------------------

def tile():
    w, h = 124, 118
    s = [rect(2, 5, w - 4, h - 6, "#0000005c", 16)]
    s += gradient(2, 2, w - 4, h - 6, "#3b5f8c", "#182a40", 16)
    s.append(rect(2, 2, w - 4, h - 6, "#8fc3ff55", 16))
    s.append(rect(4, 4, w - 8, h - 10, "#1c2f47", 14))
    s += gradient(4, 4, w - 8, h - 10, "#35577f", "#172638", 14)
    s.append(rect(10, 7, w - 20, 3, "#ffffff30", 1.5))
    return desc("a side button of the main menu: dark blue glass with a light rim", (w, h), s)


def play_button():
    w, h = 300, 112
    s = [rect(0, 8, w, h - 8, "#7a2e00", 26)]
    s.append(rect(0, 0, w, h - 8, "#c2410c", 26))
    s += gradient(3, 3, w - 6, h - 14, "#ffd34d", "#f07c12", 23)
    s.append(rect(14, 8, w - 28, 20, "#ffffff4a", 10))
    s.append(rect(3, 3, w - 6, h - 14, "#fff3b022", 23))
    return desc("the battle button: a raised orange-gold slab", (w, h), s)


def round_button(color_top, color_bottom, rim, comment):
    d = 76
    s = [circle(d / 2, d / 2 + 2, d / 2 - 1, "#00000066")]
    s.append(circle(d / 2, d / 2, d / 2 - 2, rim))
    s.append(circle(d / 2, d / 2, d / 2 - 5, color_bottom))
    s.append(ellipse(d / 2, d / 2 - 8, d / 2 - 9, d / 2 - 16, rgba(color_top, 0.85)))
    s.append(ellipse(d / 2, d / 2 - 20, d / 2 - 20, 6, "#ffffff40"))
    return desc(comment, (d, d), s)


def top_bar():
    w, h = 64, 110
    s = []
    for i in range(10):
        t = i / 10
        s.append(rect(0, 0, w, h * (1 - t), rgba("#06101c", 0.16)))
    s.append(rect(0, 0, w, 3, "#4d86c966"))
    return desc("the header's shade: dark at the top edge, fading downwards", (w, h), s)


def counter_pill():
    w, h = 210, 52
    s = [rect(0, 3, w, h - 3, "#00000070", 24)]
    s.append(rect(0, 0, w, h - 3, "#7fb2e04d", 24))
    s.append(rect(2, 2, w - 4, h - 7, "#0d1a2b", 22))
    s.append(rect(6, 5, w - 12, 10, "#ffffff14", 5))
    return desc("a money or ticket counter: a dark pill with a light rim", (w, h), s)


def name_plate():
    w, h = 300, 84
    s = [rect(0, 4, w, h - 4, "#00000060", 20)]
    s.append(rect(0, 0, w, h - 4, "#5b8fd066", 20))
    s.append(rect(2, 2, w - 4, h - 8, "#0f1d30", 18))
    s += gradient(2, 2, w - 4, h - 8, "#23406a", "#0f1d30", 18, 6)
    return desc("the player's name plate under the head icon", (w, h), s)


def head_frame():
    d = 84
    s = [circle(d / 2, d / 2, d / 2 - 1, "#6b4a0f")]
    s.append(circle(d / 2, d / 2, d / 2 - 2, "#f4c531", 5))
    s.append(circle(d / 2, d / 2, d / 2 - 3, "#fff1a6", 1.5))
    return desc("the gold ring around the head icon", (d, d), s)


def dialog():
    w, h = 640, 360
    s = [rect(0, 6, w, h - 6, "#00000080", 28)]
    s.append(rect(0, 0, w, h - 6, "#6ea4e066", 28))
    s.append(rect(3, 3, w - 6, h - 12, "#142236", 26))
    s += gradient(3, 3, w - 6, 96, "#2f5686", "#1a2e48", 26, 6)
    s.append(rect(3, 80, w - 6, 20, "#1a2e48"))
    s.append(rect(40, 98, w - 80, 2, "#4d86c955"))
    return desc("the quit confirmation's panel with its header band", (w, h), s)


def dialog_button(top, bottom, edge, comment):
    w, h = 230, 80
    s = [rect(0, 6, w, h - 6, edge, 20)]
    s += gradient(0, 0, w, h - 6, top, bottom, 20)
    s.append(rect(12, 6, w - 24, 14, "#ffffff40", 7))
    return desc(comment, (w, h), s)


# Icons -------------------------------------------------------------------------------------

def icon_shop():
    s = []
    # A rifle seen from the side, muzzle to the right, on a price tag.
    s.append(poly([(8, 44), (20, 30), (54, 22), (58, 28), (24, 38), (14, 50)], "#2c7a3d"))
    s.append(rect(10, 26, 44, 8, "#e9eef5", 2))
    s.append(rect(50, 27, 12, 4, "#c7d0db", 1))
    s.append(poly([(10, 27), (2, 31), (2, 39), (12, 35)], "#9a6a3a"))
    s.append(poly([(22, 33), (30, 33), (27, 48), (19, 48)], "#c7d0db"))
    s.append(poly([(33, 33), (40, 33), (42, 45), (36, 46)], "#e9eef5"))
    s.append(rect(26, 21, 14, 5, "#39424f", 1.5))
    s.append(circle(48, 48, 11, "#f4c531"))
    s.append(circle(48, 48, 11, "#b07a12", 2))
    s.append(rect(46.5, 41, 3, 14, "#8a5a08", 1))
    s.append(rect(43, 44, 10, 2.5, "#8a5a08", 1))
    s.append(rect(43, 50, 10, 2.5, "#8a5a08", 1))
    return desc("shop: a rifle and a coin", (64, 64), s)


def icon_character():
    s = []
    s.append(rect(10, 44, 44, 20, "#4d6138", 10))
    s.append(rect(18, 44, 28, 10, "#384a28", 4))
    s.append(rect(28, 38, 8, 8, "#d9a77e"))
    s.append(ellipse(32, 28, 12, 14, "#f1c9a5"))
    s.append(rect(21, 27, 22, 5, "#1d2a3a", 2))
    s.append(rect(23, 28, 7, 3, "#7fd3ff"))
    s.append(rect(34, 28, 7, 3, "#7fd3ff"))
    s.append(ellipse(32, 18, 16, 10, "#556b2f"))
    s.append(rect(14, 18, 36, 5, "#435525", 2))
    s.append(rect(44, 47, 6, 6, "#3d8bff", 1))
    return desc("characters: a soldier's head and shoulders in a helmet", (64, 64), s)


def icon_leaderboard():
    s = []
    s.append(rect(4, 38, 18, 22, "#c0c8d4", 2))
    s.append(rect(23, 28, 18, 32, "#f4c531", 2))
    s.append(rect(42, 44, 18, 16, "#d08a4a", 2))
    s.append(rect(4, 38, 18, 4, "#ffffff55", 2))
    s.append(rect(23, 28, 18, 4, "#ffffff66", 2))
    s.append(rect(42, 44, 18, 4, "#ffffff55", 2))
    s.append(rect(30.5, 35, 3, 14, "#8a5a08", 1))
    s.append(poly(star_points(32, 14, 11, 4.6), "#ffe066"))
    s.append(poly(star_points(32, 14, 7, 3), "#fff6c0"))
    return desc("leaderboard: a podium under a star", (64, 64), s)


def icon_sign():
    s = []
    s.append(rect(6, 10, 52, 48, "#f4f6fa", 6))
    s.append(rect(6, 10, 52, 14, "#e0443a", 6))
    s.append(rect(6, 18, 52, 6, "#e0443a"))
    s.append(rect(16, 5, 5, 12, "#6b7787", 2))
    s.append(rect(43, 5, 5, 12, "#6b7787", 2))
    for row in range(3):
        for col in range(4):
            s.append(rect(12 + col * 11, 28 + row * 9, 8, 6, "#d5dbe4", 1.5))
    s.append(poly([(22, 40), (30, 48), (50, 28), (54, 32), (30, 56), (18, 44)], "#2fbf5b"))
    return desc("daily bonus: a calendar with a green tick", (64, 64), s)


def icon_task():
    s = []
    s.append(rect(10, 8, 44, 54, "#9a6a3a", 5))
    s.append(rect(14, 13, 36, 45, "#f4f6fa", 3))
    s.append(rect(23, 4, 18, 9, "#6b7787", 3))
    for i in range(3):
        y = 20 + i * 12
        s.append(rect(18, y, 8, 8, "#d5dbe4", 1.5))
        s.append(rect(30, y + 2, 16, 4, "#b3bcc8", 2))
    s.append(poly([(18, 23), (21, 26), (27, 18), (29, 20), (21, 29), (16, 25)], "#2fbf5b"))
    s.append(poly([(18, 35), (21, 38), (27, 30), (29, 32), (21, 41), (16, 37)], "#2fbf5b"))
    return desc("daily tasks: a clipboard with a checklist", (64, 64), s)


def icon_luck_draw():
    s = []
    colors = ["#e0443a", "#f4c531", "#2fbf5b", "#3d8bff", "#e0443a", "#f4c531", "#2fbf5b", "#a66bff"]
    cx, cy, r = 32, 34, 26
    s.append(circle(cx, cy, r + 3, "#6b4a0f"))
    for i, c in enumerate(colors):
        a0, a1 = i * 45, (i + 1) * 45
        pts = [(cx, cy)]
        for k in range(7):
            a = math.radians(a0 + (a1 - a0) * k / 6)
            pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
        s.append(poly(pts, c))
    s.append(circle(cx, cy, r + 3, "#f4c531", 3))
    for i in range(8):
        a = math.radians(i * 45)
        s.append(circle(cx + (r + 1.5) * math.sin(a), cy - (r + 1.5) * math.cos(a), 1.6, "#fff6c0"))
    s.append(circle(cx, cy, 6, "#fff6c0"))
    s.append(circle(cx, cy, 6, "#b07a12", 2))
    s.append(poly([(26, 2), (38, 2), (32, 14)], "#f4f6fa"))
    s.append(poly([(28, 3), (36, 3), (32, 10)], "#e0443a"))
    return desc("lucky draw: a prize wheel with its pointer", (64, 64), s)


def icon_free_video():
    s = []
    s.append(rect(4, 12, 46, 34, "#2b3a4c", 6))
    s.append(rect(7, 15, 40, 28, "#5fd3f5", 4))
    s.append(rect(7, 15, 40, 10, "#ffffff40", 4))
    s.append(poly([(21, 21), (21, 37), (35, 29)], "#ffffff"))
    s.append(rect(20, 46, 14, 4, "#2b3a4c"))
    s.append(rect(14, 49, 26, 4, "#2b3a4c", 2))
    s.append(circle(48, 46, 13, "#b07a12"))
    s.append(circle(48, 45, 13, "#f4c531"))
    s.append(circle(48, 45, 9, "#e0ac1c"))
    s.append(poly(star_points(48, 45, 6.5, 2.8), "#fff2b0"))
    return desc("free video: a screen with a play mark and a coin", (64, 64), s)


def icon_rate():
    s = []
    s.append(poly(star_points(32, 34, 28, 12), "#b07a12"))
    s.append(poly(star_points(32, 32, 28, 12), "#f4c531"))
    s.append(poly(star_points(32, 32, 18, 8), "#ffe066"))
    s.append(ellipse(25, 22, 5, 3, "#ffffff80"))
    return desc("rate us: a gold star", (64, 64), s)


def icon_setting():
    s = []
    cx, cy = 32, 32
    teeth = 8
    pts = []
    for i in range(teeth * 4):
        a = 360 * i / (teeth * 4)
        r = 26 if (i % 4) in (1, 2) else 19
        pts.append((cx + r * math.sin(math.radians(a - 5.6)), cy - r * math.cos(math.radians(a - 5.6))))
    s.append(poly(pts, "#e9eef5"))
    s.append(circle(cx, cy, 19, "#c7d0db", 4))
    s.append(circle(cx, cy, 9, "#22364f"))
    s.append(circle(cx, cy, 9, "#9aa6b4", 2))
    return desc("settings: a gear", (64, 64), s)


def icon_quit():
    s = []
    s.append(poly(arc(32, 34, 24, 17, 35, 325), "#ffffff"))
    s.append(rect(28.5, 6, 7, 28, "#ffffff", 3.5))
    return desc("quit: the power symbol", (64, 64), s)


def notice_dot():
    s = [circle(16, 17, 14, "#00000055")]
    s.append(circle(16, 16, 14, "#ffffff"))
    s.append(circle(16, 16, 11.5, "#e3262d"))
    s.append(ellipse(16, 11, 7, 4, "#ff8a8a80"))
    s.append(rect(14, 7, 4, 11, "#ffffff", 2))
    s.append(circle(16, 23, 2.3, "#ffffff"))
    return desc("a notice dot: red with a white exclamation mark", (32, 32), s)


def pointer():
    s = []
    shaft = [(8, 8), (22, 8), (50, 36), (58, 28), (58, 58), (28, 58), (36, 50), (8, 22)]
    s.append(poly([(x + 2, y + 3) for x, y in shaft], "#00000066"))
    s.append(poly(shaft, "#7a2e00"))
    inner = [(12, 10), (21, 10), (52, 41), (56, 37), (56, 56), (37, 56), (41, 52), (10, 21)]
    s.append(poly(inner, "#ffd34d"))
    s.append(poly([(12, 10), (21, 10), (40, 29), (31, 29), (10, 21)], "#fff3b0"))
    return desc("the first-play pointer: a gold arrow pointing down and right", (64, 64), s)


def pointer_ring():
    s = [rect(0, 0, 300, 112, "#ffffff", 26)]
    return desc("the pulse around the battle button (white; tinted by the pulse)", (300, 112), s)


SPRITES = {
    "Tile": tile(),
    "PlayButton": play_button(),
    "RoundButton": round_button("#3b5f8c", "#1b2d44", "#8fc3ff", "a round header button: dark blue"),
    "RoundButtonRed": round_button("#e25c4a", "#8f1f17", "#ffb0a0", "a round header button: red"),
    "TopBar": top_bar(),
    "CounterPill": counter_pill(),
    "NamePlate": name_plate(),
    "HeadFrame": head_frame(),
    "Dialog": dialog(),
    "ButtonRed": dialog_button("#ff7a5c", "#c7302a", "#6e1410", "a red dialog button"),
    "ButtonBlue": dialog_button("#5fb0ff", "#2166c4", "#0f3466", "a blue dialog button"),
    "Icon_Shop": icon_shop(),
    "Icon_Character": icon_character(),
    "Icon_LeaderBoard": icon_leaderboard(),
    "Icon_Sign": icon_sign(),
    "Icon_Task": icon_task(),
    "Icon_LuckDraw": icon_luck_draw(),
    "Icon_FreeVideo": icon_free_video(),
    "Icon_Rate": icon_rate(),
    "Icon_Setting": icon_setting(),
    "Icon_Quit": icon_quit(),
    "NoticeDot": notice_dot(),
    "Pointer": pointer(),
    "PointerRing": pointer_ring(),
}
