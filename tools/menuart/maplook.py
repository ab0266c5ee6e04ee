"""Top-down pictures of the map scenes, drawn from their static geometry (the MapGeometry pieces
of assets/scenes/<scene>.json) as the map screen's thumbnails: every drawn piece seen from
straight above, its colour lit by how high it stands, roof slopes by the way they face, with a
soft shadow thrown to the south-east, cropped to the playable space (the box round the solid
pieces) and filled to the picture's shape."""

import json
import math

import shapes as sh

# Where the sun stands for the pictures (towards north-west, high): slopes facing it are lit.
LIGHT = (-0.45, 0.75, 0.5)
SHADOW_COLOR = "#00000040"
# A piece's shadow falls this far (in metres per metre of height) to the east and south.
SHADOW_SLANT = (0.28, 0.36)
SHADOW_REACH = 3.5
# Pieces smaller than this on the picture (in its units) are left out.
MIN_FOOTPRINT = 0.6


def load_geometry(scene_file):
    with open(scene_file, encoding="utf-8") as f:
        scene = json.load(f)
    found = []

    def walk(objects):
        for o in objects:
            for c in o.get("components", []):
                if c.get("type") == "MapGeometry":
                    found.append(c)
            walk(o.get("children", []))
    walk(scene["objects"])
    if not found:
        raise SystemExit(f"{scene_file}: no MapGeometry")
    return found[0]


def resolve_color(value, palette):
    if isinstance(value, list):
        r, g, b = value[:3]
        return sh.hexa(r, g, b, value[3] if len(value) > 3 else 1)
    if isinstance(value, str) and not value.startswith("#"):
        if value not in palette:
            raise SystemExit(f"colour '{value}' is not in the palette")
        return resolve_color(palette[value], palette)
    return value


def rotation_matrix(euler):
    """Rows of the rotation of Euler degrees (pitch x, yaw y, roll z): roll, then pitch, then
    yaw, as the scenes use them (yaw 0 faces +Z, positive yaw turns right)."""
    px, py, pz = (math.radians(a) for a in euler)
    cx, sx, cy, sy, cz, sz = math.cos(px), math.sin(px), math.cos(py), math.sin(py), math.cos(pz), math.sin(pz)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return mul(ry, mul(rx, rz))


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def hull(points):
    """Convex hull of (x, z) points, counter-clockwise."""
    pts = sorted(set((round(x, 4), round(z, 4)) for x, z in points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def box_corners(piece):
    m = rotation_matrix(piece.get("rotation", [0, 0, 0]))
    sx, sy, sz = piece["size"]
    px, py, pz = piece["position"]
    out = []
    for dx in (-0.5, 0.5):
        for dy in (-0.5, 0.5):
            for dz in (-0.5, 0.5):
                x, y, z = apply(m, [dx * sx, dy * sy, dz * sz])
                out.append((px + x, py + y, pz + z))
    return out


def faces(piece, palette):
    """What one piece shows from above: a list of (top height, bottom height, outline of (x, z)
    points or a circle (cx, cz, rx, rz), colour), or nothing when it is not drawn."""
    if piece.get("visible", True) is False:
        return []
    shape = piece.get("shape", "Box")
    color = resolve_color(piece.get("color", "#808080"), palette)
    px, py, pz = piece["position"]
    sx, sy, sz = piece["size"]
    rotated = any(abs(a) > 1e-6 for a in piece.get("rotation", [0, 0, 0]))
    if shape == "Mesh":
        m = rotation_matrix(piece.get("rotation", [0, 0, 0]))
        verts = [apply(m, [v[0] * sx, v[1] * sy, v[2] * sz]) for v in piece["vertices"]]
        verts = [(px + x, py + y, pz + z) for x, y, z in verts]
        tris = piece["triangles"]
        out = []
        for i in range(0, len(tris), 3):
            a, b, c = (verts[j] for j in tris[i:i + 3])
            u = [b[k] - a[k] for k in range(3)]
            w = [c[k] - a[k] for k in range(3)]
            n = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]]
            length = math.sqrt(sum(x * x for x in n)) or 1
            n = [x / length for x in n]
            # Triangles are clockwise seen from the drawn side, so that side's normal is -n.
            n = [-x for x in n]
            if n[1] <= 0.05:
                continue
            lit = max(0.0, sum(n[k] * LIGHT[k] for k in range(3)))
            top = max(a[1], b[1], c[1])
            out.append((top, min(a[1], b[1], c[1]), [(a[0], a[2]), (b[0], b[2]), (c[0], c[2])],
                        sh.shade(color, 0.62 + 0.5 * lit)))
        return out
    if shape in ("Cylinder", "Sphere") and not rotated:
        top = py + sy / 2
        return [(top, py - sy / 2, (px, pz, sx / 2, (sz if shape == "Cylinder" else sx) / 2), color)]
    if shape == "Plane":
        ys = [py]
        corners = [(px - sx / 2, pz - sz / 2), (px + sx / 2, pz - sz / 2), (px + sx / 2, pz + sz / 2),
                   (px - sx / 2, pz + sz / 2)]
        if rotated:
            m = rotation_matrix(piece["rotation"])
            corners = [(px + apply(m, [x - px, 0, z - pz])[0], pz + apply(m, [x - px, 0, z - pz])[2])
                       for x, z in corners]
        return [(max(ys), min(ys), corners, color)]
    corners = box_corners(piece)
    top = max(c[1] for c in corners)
    bottom = min(c[1] for c in corners)
    outline = hull([(c[0], c[2]) for c in corners])
    if shape == "Water":
        floor = resolve_color(piece.get("floorColor", "#3a4a44"), palette)
        return [(bottom, bottom - 0.1, outline, floor), (top, bottom, outline, color)]
    if shape == "Ramp":
        # A ramp rises towards its back: the top face leans into the light a little.
        return [(top, bottom, outline, sh.shade(color, 0.94))]
    return [(top, bottom, outline, color)]


def playable_box(pieces):
    xs, zs = [], []
    for p in pieces:
        if p.get("solid", True) is False or p.get("visible", True) is False:
            continue
        if p.get("shape") in ("Water", "Plane"):
            continue
        for x, _, z in box_corners(p):
            xs.append(x)
            zs.append(z)
    return min(xs), min(zs), max(xs), max(zs)


def picture(scene_file, width, height, comment, zoom=1.0):
    """The descriptor of a top-down picture of the scene, `width` x `height` units."""
    geometry = load_geometry(scene_file)
    palette = geometry.get("palette", {})
    pieces = geometry["pieces"]
    x0, z0, x1, z1 = playable_box(pieces)
    # Fill the picture: the playable box's shorter side reaches the picture's edges.
    scale = max(width / (x1 - x0), height / (z1 - z0)) * zoom
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2

    def to_picture(x, z):
        return width / 2 + (x - cx) * scale, height / 2 - (z - cz) * scale

    drawn = []
    for p in pieces:
        drawn.extend(faces(p, palette))
    # The maps stand on the plane y = 0: heights are measured from there.
    ground = 0.0
    drawn.sort(key=lambda f: f[0])
    out = [sh.rect(0, 0, width, height, sh.shade(resolve_color(pieces[0].get("color", "#555555"), palette), 0.8))]
    for top, bottom, outline, color in drawn:
        if isinstance(outline, tuple):
            ccx, ccz, rx, rz = outline
            u, v = to_picture(ccx, ccz)
            ru, rv = rx * scale, rz * scale
            bounds = (u - ru, v - rv, u + ru, v + rv)
        else:
            points = [to_picture(x, z) for x, z in outline]
            us, vs = [q[0] for q in points], [q[1] for q in points]
            bounds = (min(us), min(vs), max(us), max(vs))
        if bounds[2] < 0 or bounds[3] < 0 or bounds[0] > width or bounds[1] > height:
            continue
        if max(bounds[2] - bounds[0], bounds[3] - bounds[1]) < MIN_FOOTPRINT:
            continue
        lift = top - ground
        rise = min(lift, SHADOW_REACH)
        lit = sh.shade(color, 0.78 + 0.3 * min(1.0, max(0.0, lift) / 10))
        alpha = sh.rgba(color)[3]
        if rise > 0.3 and alpha > 0.9:
            du, dv = rise * SHADOW_SLANT[0] * scale, rise * SHADOW_SLANT[1] * scale
            if isinstance(outline, tuple):
                out.append(sh.ellipse(u + du, v + dv, ru, rv, SHADOW_COLOR))
            else:
                out.append(sh.polygon([(a + du, b + dv) for a, b in points], SHADOW_COLOR))
        if isinstance(outline, tuple):
            if abs(ru - rv) < 1e-3:
                out.append(sh.circle(u, v, ru, lit))
            else:
                out.append(sh.ellipse(u, v, ru, rv, lit))
        else:
            out.append(sh.polygon(points, lit))
    return sh.descriptor(comment, (width, height), out)
