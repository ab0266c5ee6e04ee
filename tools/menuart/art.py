"""The drawn pictures of the map screen and the loading window: card faces and frames, icons,
and the two loading pictures (a mission and a deathmatch), all as plain shapes."""

import math

import shapes as sh

ORANGE = "#ff9a2e"
ORANGE_DEEP = "#e2641c"
WHITE = "#ffffff"


# Faces and frames --------------------------------------------------------------------------------

def face(w, h, r, comment):
    """A white rounded panel with a lighter top edge and a darker foot (tinted by the widget)."""
    return sh.descriptor(comment, (w, h), [
        sh.rect(0, 0, w, h, "#d9dde3", r),
        sh.rect(0, 0, w, h - 3, WHITE, r),
        sh.rect(2, 2, w - 4, max(4, h * 0.45), "#ffffff", max(1, r - 2)),
        sh.rect(3, 3, w - 6, 2, "#ffffffff", 1),
    ])


def frame(w, h, r, thickness, color, comment, glow=True):
    """A rounded frame with a soft glow round it, drawn inside (w, h)."""
    shapes = []
    if glow:
        for i, a in enumerate((0.12, 0.22, 0.35)):
            inset = i
            shapes += sh.ring(inset, inset, w - 2 * inset, h - 2 * inset, r + 3 - inset, thickness + 2 * (3 - i),
                              sh.shade(color, 1, a))
    shapes += sh.ring(3, 3, w - 6, h - 6, r, thickness, color)
    shapes += sh.ring(3 + thickness - 1, 3 + thickness - 1, w - 2 * (thickness + 2), h - 2 * (thickness + 2),
                      max(1, r - thickness), 1.2, "#fff2d8b0")
    return sh.descriptor(comment, (w, h), shapes)


def gradient(w, h, stops, comment, bands=48):
    return sh.descriptor(comment, (w, h), sh.vertical_gradient(w, h, stops, bands))


def button_face(w, h, r, top, bottom, comment):
    """A raised button: a dark lip under a face shaded from `top` to `bottom`, a shine on top."""
    shapes = [sh.rect(0, 4, w, h - 4, sh.shade(bottom, 0.6), r)]
    bands = 16
    face_h = h - 6
    shapes.append(sh.rect(0, 0, w, face_h, top, r))
    for i in range(bands):
        t = (i + 1) / bands
        y = face_h * 0.35 + face_h * 0.65 * i / bands
        shapes.append(sh.rect(0, y, w, face_h - y, sh.mix(top, bottom, t), r if y > face_h - r * 1.8 else 0))
    shapes.append(sh.rect(r * 0.6, 3, w - r * 1.2, face_h * 0.3, "#ffffff30", r * 0.6))
    return sh.descriptor(comment, (w, h), shapes)


# Icons (white, tinted by the widget) ------------------------------------------------------------

def icon_mission():
    """A target: rings and a cross, the mission tab."""
    return sh.descriptor("mission target: rings and a cross", (64, 64), [
        sh.circle(32, 32, 26, WHITE, 5),
        sh.circle(32, 32, 14, WHITE, 4),
        sh.circle(32, 32, 4, WHITE),
        sh.rect(30, 2, 4, 14, WHITE, 1), sh.rect(30, 48, 4, 14, WHITE, 1),
        sh.rect(2, 30, 14, 4, WHITE, 1), sh.rect(48, 30, 14, 4, WHITE, 1),
    ])


def _bust(cx, base, s, color):
    """Head and shoulders of a soldier in a helmet, standing on `base`."""
    return [
        sh.rect(cx - 13 * s, base - 14 * s, 26 * s, 14 * s, color, 7 * s),
        sh.circle(cx, base - 22 * s, 8 * s, color),
        sh.ellipse(cx, base - 27 * s, 10 * s, 6.5 * s, color),
        sh.rect(cx - 11.5 * s, base - 27 * s, 23 * s, 3 * s, color, 1.5 * s),
    ]


def icon_team():
    """Three soldiers side by side: team battle."""
    shapes = _bust(16, 56, 0.8, "#ffffffb0") + _bust(48, 56, 0.8, "#ffffffb0") + _bust(32, 60, 1.05, WHITE)
    return sh.descriptor("three soldiers: the team tab", (64, 64), shapes)


def icon_solo():
    """A crosshair over one soldier: every one for himself."""
    return sh.descriptor("one soldier in a crosshair: the solo tab", (64, 64),
                         _bust(32, 58, 1.15, WHITE) + [
                             sh.circle(32, 30, 29, WHITE, 3),
                             sh.rect(30.5, 0, 3, 9, WHITE), sh.rect(0, 28.5, 9, 3, WHITE),
                             sh.rect(55, 28.5, 9, 3, WHITE),
                         ])


def icon_close():
    d = 7

    def bar(angle):
        a = math.radians(angle)
        ux, uy = math.cos(a), math.sin(a)
        vx, vy = -uy, ux
        half = 22
        return sh.polygon([(32 + ux * half + vx * d / 2 * 2 / 2, 32 + uy * half + vy * d / 2),
                           (32 + ux * half - vx * d / 2, 32 + uy * half - vy * d / 2),
                           (32 - ux * half - vx * d / 2, 32 - uy * half - vy * d / 2),
                           (32 - ux * half + vx * d / 2, 32 - uy * half + vy * d / 2)], WHITE)
    return sh.descriptor("a cross: close", (64, 64), [bar(45), bar(-45)])


def icon_play():
    return sh.descriptor("a play triangle", (64, 64), [sh.polygon([(18, 10), (54, 32), (18, 54)], WHITE)])


def icon_check():
    return sh.descriptor("a tick in a round badge: the chosen map", (48, 48), [
        sh.circle(24, 24, 22, ORANGE),
        sh.circle(24, 24, 22, "#00000030", 2),
        sh.polygon([(12, 25), (17, 20), (21, 25), (32, 13), (37, 18), (21, 34)], WHITE),
    ])


def pointer(direction):
    """A chunky arrow with a dark outline, pointing `direction` ("up" or "right")."""
    outline = [(32, 2), (60, 34), (44, 34), (44, 62), (20, 62), (20, 34), (4, 34)]
    inner = [(32, 9), (52, 30), (40, 30), (40, 58), (24, 58), (24, 30), (12, 30)]

    def turn(points):
        if direction == "up":
            return points
        return [(64 - y, x) for x, y in points]
    return sh.descriptor(f"a tutorial arrow pointing {direction}", (64, 64), [
        sh.polygon(turn(outline), "#2a1606"),
        sh.polygon(turn(inner), "#ffd36a"),
        sh.polygon(turn([(32, 9), (52, 30), (40, 30), (40, 40), (24, 40), (24, 30), (12, 30)]), "#fff1c4"),
    ])


# The loading pictures ------------------------------------------------------------------------------

def _transform(points, x, y, s, flip):
    return [(x + (-px if flip else px) * s, y + py * s) for px, py in points]


def soldier(x, y, s, flip, color, rim):
    """A soldier aiming a rifle, feet at (x, y), `s` units per tenth of his height, facing right
    (left when `flip`), with a rim of light on his front edge."""
    parts = [
        ("ellipse", (1, -89), (9.5, 7)),
        ("poly", [(-10, -90), (11, -90), (13, -86), (-11, -86)]),
        ("ellipse", (1.5, -82), (6.5, 7.5)),
        ("poly", [(-10, -76), (9, -77), (13, -60), (10, -47), (-9, -46), (-12, -60)]),
        ("poly", [(-17, -75), (-8, -77), (-7, -54), (-16, -56)]),
        ("poly", [(-9, -48), (1, -48), (-1, -24), (-5, -2), (-14, -1), (-9, -25)]),
        ("poly", [(-2, -48), (9, -48), (13, -27), (19, -3), (10, -1), (4, -25)]),
        ("poly", [(-15, -2), (-3, -2), (-2, 1), (-16, 1)]),
        ("poly", [(8, -3), (21, -3), (22, 1), (8, 1)]),
        ("poly", [(-4, -73), (6, -75), (18, -70), (26, -67), (25, -63), (14, -64), (4, -66)]),
        ("poly", [(-6, -72), (44, -71), (46, -68), (18, -66), (16, -61), (11, -61), (10, -65), (-6, -65)]),
        ("poly", [(44, -70.5), (56, -70), (56, -68.5), (44, -68.5)]),
        ("poly", [(20, -66), (25, -66), (27, -58), (23, -57)]),
    ]
    shapes = []
    for layer, (dx, tint) in enumerate(((1.4, rim), (0, color))):
        for kind, a, *b in parts:
            if kind == "ellipse":
                cx, cy = _transform([a], x + (-dx if flip else dx), y, s, flip)[0]
                shapes.append(sh.ellipse(cx, cy, b[0][0] * s, b[0][1] * s, tint))
            else:
                shapes.append(sh.polygon(_transform(a, x + (-dx if flip else dx), y, s, flip), tint))
    return shapes


def zombie(x, y, s, flip, color, lean=0.0):
    """A hunched zombie shambling right (left when `flip`), arms reaching out, feet at (x, y)."""
    k = lean
    parts = [
        ("circle", (10 + k, -80), 7),
        ("poly", [(-8, -74), (8 + k, -78), (12 + k, -70), (8, -50), (-6, -46), (-11, -58)]),
        ("poly", [(4 + k, -74), (30 + k, -70), (31 + k, -66), (6 + k, -64)]),
        ("poly", [(-2 + k, -70), (22 + k, -62), (22 + k, -58), (-2 + k, -62)]),
        ("poly", [(-6, -48), (2, -48), (0, -26), (-8, -1), (-15, -1), (-7, -27)]),
        ("poly", [(0, -48), (8, -47), (10, -24), (12, -1), (5, -1), (3, -24)]),
    ]
    shapes = []
    for kind, a, *b in parts:
        if kind == "circle":
            cx, cy = _transform([a], x, y, s, flip)[0]
            shapes.append(sh.circle(cx, cy, b[0] * s, color))
        else:
            shapes.append(sh.polygon(_transform(a, x, y, s, flip), color))
    ex, ey = _transform([(13 + k, -81)], x, y, s, flip)[0]
    shapes.append(sh.circle(ex, ey, max(0.6, 1.3 * s), "#ff5a3c"))
    return shapes


def ridge(width, base, peaks, color, seed):
    """A mountain ridge across the picture: a polygon through `peaks` heights above `base`."""
    points = [(0, base)]
    n = 24
    for i in range(n + 1):
        t = i / n
        h = sum(amp * (0.5 + 0.5 * math.sin(t * freq * math.pi * 2 + seed * (j + 1)))
                for j, (amp, freq) in enumerate(peaks))
        points.append((width * t, base - h))
    points.append((width, base))
    return sh.polygon(points, color)


def palm(x, y, h, color):
    """A palm: a leaning trunk and a crown of drooping fronds."""
    top = (x + h * 0.15, y - h)
    shapes = [sh.polygon([(x - 2, y), (x + 2, y), (top[0] + 1.4, top[1]), (top[0] - 1.4, top[1])], color)]
    for angle in (-160, -125, -95, -60, -25, 10):
        a = math.radians(angle)
        tip = (top[0] + math.cos(a) * h * 0.45, top[1] + math.sin(a) * h * 0.22 + h * 0.12)
        mid = (top[0] + math.cos(a) * h * 0.25, top[1] + math.sin(a) * h * 0.22 - h * 0.02)
        shapes.append(sh.polygon([top, (mid[0], mid[1] - 2.5), tip, (mid[0], mid[1] + 2.5)], color))
    return shapes


# The loading pictures are wider than 16:9 (19.5:9, the widest screen the menu is laid out for):
# narrower screens cut their sides, so what matters lies within the middle 16:9.
ART_W, ART_H = 780, 360
ART_X = (ART_W - 640) / 2


def mission_art():
    """A mission at nightfall: jungle ruins under the moon, the dead coming out of the trees, a
    lone soldier on the rocks in front."""
    w, h, ox = ART_W, ART_H, ART_X
    out = []
    out.append(sh.circle(ox + 470, 92, 58, "#f3e6c51a"))
    out.append(sh.circle(ox + 470, 92, 44, "#f3e6c533"))
    out.append(sh.circle(ox + 470, 92, 32, "#f1e8cf"))
    out.append(sh.circle(ox + 480, 86, 7, "#dcd0b2"))
    out.append(sh.circle(ox + 462, 102, 5, "#dcd0b2"))
    out.append(ridge(w, 250, [(40, 1.3), (22, 3.1), (10, 7)], "#2b2a4a", 0.7))
    # The temple: stepped terraces, a stair and the shrine on top.
    tx, ty = ox + 420, 262
    for i in range(6):
        tw = 210 - i * 30
        out.append(sh.rect(tx - tw / 2, ty - (i + 1) * 17, tw, 17.5, "#201d33" if i % 2 else "#23203a"))
    out.append(sh.polygon([(tx - 14, ty), (tx + 14, ty), (tx + 9, ty - 102), (tx - 9, ty - 102)], "#2c2845"))
    out.append(sh.rect(tx - 18, ty - 128, 36, 26, "#1c1a2e"))
    out.append(sh.polygon([(tx - 24, ty - 128), (tx + 24, ty - 128), (tx, ty - 146)], "#1c1a2e"))
    out.append(sh.rect(tx - 6, ty - 122, 12, 20, "#ff9a4a60"))
    out.append(ridge(w, 280, [(26, 2.0), (14, 5.3), (6, 11)], "#181a2c", 2.1))
    for i, x in enumerate((20, 62, 100, 150, 630, 672, 720, 760)):
        out += palm(x, 292, 96 + (i % 3) * 14, "#10121e")
    out.append(ridge(w, 300, [(10, 3.0), (6, 9.0)], "#12131f", 4.2))
    for i, (x, s) in enumerate(((230, 0.62), (262, 0.55), (300, 0.66), (338, 0.58), (372, 0.5), (196, 0.5))):
        out += zombie(ox + x, 300 + s * 10, s, False, "#0c0d16", lean=(i % 3) * 2)
    out.append(sh.polygon([(0, 360), (0, 312), (60, 318), (ox + 60, 306), (ox + 150, 312), (ox + 180, 300),
                           (ox + 210, 314), (ox + 330, 322), (ox + 460, 312), (ox + 560, 318), (ox + 640, 308),
                           (w, 316), (w, 360)], "#08090f"))
    out.append(sh.polygon([(ox + 360, 360), (ox + 392, 300), (ox + 430, 292), (ox + 470, 304), (ox + 500, 296),
                           (ox + 560, 310), (ox + 600, 360)], "#050609"))
    out += soldier(ox + 470, 298, 0.98, True, "#040407", "#b9a6ff")
    return sh.descriptor("mission loading picture: jungle ruins at nightfall, the dead coming, a lone soldier",
                         (w, h), out)


def skyline(width, base, seed, color, cranes=False):
    """Warehouses, container stacks, cranes and a water tower against the sky."""
    out = []
    x = 0
    i = 0
    while x < width:
        bw = 30 + (int(abs(math.sin(seed + i * 1.7)) * 1000) % 60)
        bh = 20 + (int(abs(math.sin(seed * 3 + i * 2.3)) * 1000) % 70)
        out.append(sh.rect(x, base - bh, bw + 1, bh + 1, color))
        if i % 4 == 1:
            out.append(sh.polygon([(x, base - bh), (x + bw / 2, base - bh - 14), (x + bw, base - bh)], color))
        x += bw
        i += 1
    for cx in (width * 0.2, width * 0.8) if cranes else ():
        top = base - 170
        out.append(sh.rect(cx - 3, top, 6, 170, color))
        for y in range(int(top) + 8, int(base) - 8, 16):
            out.append(sh.polygon([(cx - 3, y), (cx + 3, y + 8), (cx + 3, y + 10), (cx - 3, y + 2)], color))
        out.append(sh.rect(cx - 46, top + 10, 150, 5, color))
        out.append(sh.rect(cx - 50, top + 8, 16, 14, color))
        out.append(sh.polygon([(cx - 2, top + 10), (cx, top - 12), (cx + 2, top + 10)], color))
        out.append(sh.polygon([(cx, top - 12), (cx + 100, top + 10), (cx + 100, top + 11.2), (cx, top - 10.6)], color))
        out.append(sh.polygon([(cx, top - 12), (cx - 44, top + 10), (cx - 44, top + 11.2), (cx, top - 10.6)], color))
        out.append(sh.rect(cx + 70, top + 15, 1.2, 46, color))
        out.append(sh.rect(cx + 65, top + 61, 11, 5, color))
    return out


def pvp_art():
    """A deathmatch at sunset in the harbour: two soldiers, blue and red, face off over the
    containers; smoke and a muzzle flash between them."""
    w, h, ox = ART_W, ART_H, ART_X
    out = []
    out.append(sh.circle(ox + 320, 214, 70, "#ffd27a30"))
    out.append(sh.circle(ox + 320, 214, 46, "#ffd27a66"))
    out.append(sh.circle(ox + 320, 214, 30, "#ffe2a0"))
    out += skyline(w, 262, 0.4, "#3a2a34", cranes=True)
    out += skyline(w, 282, 2.9, "#24191f")
    # Drifting smoke: many faint overlapping puffs.
    for i in range(14):
        cx = 236 + i * 14 + 10 * math.sin(i * 2.1)
        cy = 246 - 12 * math.sin(i * 0.9) - (i % 3) * 6
        r = 16 + 10 * abs(math.sin(i * 1.3))
        out.append(sh.circle(ox + cx, cy, r, "#8a72701c"))
    out.append(sh.rect(0, 281, w, 79, "#141017"))
    # Containers in the foreground, the cover both of them hold.
    out.append(sh.rect(0, 286, ox + 250, 40, "#1d1a22"))
    out.append(sh.rect(0, 286, ox + 250, 4, "#3b6fb0"))
    out.append(sh.rect(ox + 392, 290, w - ox - 392, 38, "#1f1a1d"))
    out.append(sh.rect(ox + 392, 290, w - ox - 392, 4, "#c0463c"))
    for x in range(10, int(ox) + 250, 18):
        out.append(sh.rect(x, 292, 3, 34, "#15131a"))
    for x in range(int(ox) + 400, w, 18):
        out.append(sh.rect(x, 296, 3, 32, "#17131a"))
    out.append(sh.rect(0, 322, w, 38, "#0c0a0e"))
    out += soldier(ox + 168, 296, 1.05, False, "#070b14", "#6fb0ff")
    out += soldier(ox + 474, 298, 1.05, True, "#12070a", "#ff7a5a")
    # Muzzle flashes.
    for x, y, flip in ((ox + 229, 222, 1), (ox + 411, 224, -1)):
        out.append(sh.polygon([(x, y - 5), (x + 16 * flip, y), (x, y + 5), (x + 5 * flip, y)], "#ffe9a0"))
        out.append(sh.circle(x + 2 * flip, y, 4, "#fff6d0"))
    return sh.descriptor("deathmatch loading picture: two soldiers face off over the harbour at sunset",
                         (w, h), out)
