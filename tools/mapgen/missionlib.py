#!/usr/bin/env python3
"""The mission maps on top of maplib: player and enemy spawn lists, the waypoint groups zombies
walk, the mission's Map Info, and a few pieces of scenery the missions share. Run it to write the
mission scenes into assets/scenes/, then commit the JSON it wrote:

    tools/mapgen/missionlib.py            # every mission map
    tools/mapgen/missionlib.py "Demo 4"   # one map
"""

import importlib
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from maplib import Map, BAD_BOTS, dump  # noqa: E402

ZOMBIES = [f"templates/zombies/Zombie_{i}" for i in range(4)] + ["templates/zombies/Zombie_Exploding"]
SOLDIERS = BAD_BOTS

IGNORE_RAYCAST_LAYER = 2

CLIP_GROAN = "Sounds/Zombies/Zombie_Groan_1"
CLIP_GROAN_2 = "Sounds/Zombies/Zombie_Groan_2"

# Scene name -> the module under tools/mapgen/ that builds it.
MISSIONS = {"Demo 4": "demo4", "Demo 5": "demo5", "Demo 6": "demo6", "Demo 7": "demo7", "Demo 8": "demo8",
            "Demo 9": "demo9", "Demo 11": "demo11"}

OUT = os.path.join(HERE, "..", "..", "assets", "scenes")


class MissionMap(Map):
    """A mission scene: the player starts at one of the player points, the enemies walk in from the
    enemy points; on a zombie map every enemy point leads its zombies along a waypoint group."""

    def __init__(self, name, half_x, half_z, zombies=False):
        super().__init__(name, half_x, half_z, kind="mission")
        self.zombie = zombies
        self.enemies_objects = list(ZOMBIES if zombies else SOLDIERS)

    def zombie_spawn(self, point, waypoints):
        """An enemy point (x, z[, y]) facing the first of the `waypoints` (x, z[, y]) its zombies
        walk, in order, on the floor."""
        self.enemy_spawn(point, look_at=(waypoints[0][0], waypoints[0][1]), waypoints=waypoints)


# Scenery the missions share -----------------------------------------------------------------------

def outskirts(m, color, y=-0.3, reach=400, margin=1.5):
    """The land beyond the perimeter on every side (see Map.outskirts)."""
    m.outskirts(color, y=y, reach=reach, margin=margin)


def slab(m, x0, z0, x1, z1, top, bottom, color, holes=()):
    """A floor from `bottom` to `top` over the rectangle, leaving rectangular holes (x0, z0, x1, z1)
    open, in as few boxes as a grid cut gives (the map's ground, for a floor that is not the
    whole map)."""
    xs = sorted({x0, x1, *[h[0] for h in holes], *[h[2] for h in holes]})
    zs = sorted({z0, z1, *[h[1] for h in holes], *[h[3] for h in holes]})
    for j in range(len(zs) - 1):
        run = None
        for i in range(len(xs) - 1):
            cell = (xs[i], zs[j], xs[i + 1], zs[j + 1])
            solid = not any(h[0] <= cell[0] and cell[2] <= h[2] and h[1] <= cell[1] and cell[3] <= h[3]
                            for h in holes)
            if solid and run is None:
                run = xs[i]
            if (not solid or i == len(xs) - 2) and run is not None:
                m.block(run, zs[j], xs[i + 1] if solid else xs[i], zs[j + 1], bottom, top, color, shade=False)
                run = None


def house(m, x0, z0, x1, z1, height, color, roof=None, doors=None, door_top=2.4, thick=0.4, floor_color=None,
          name=None):
    """Four walls with doorways (`doors` maps "n", "s", "e", "w" to (from, to) openings measured from
    the west or south corner) and a flat roof of `roof` colour when given."""
    doors = doors or {}
    m.wall((x0, z0), (x1, z0), height, thick, color, gaps=doors.get("s", ()), gap_top=door_top)
    m.wall((x0, z1), (x1, z1), height, thick, color, gaps=doors.get("n", ()), gap_top=door_top)
    m.wall((x0, z0 + thick / 2), (x0, z1 - thick / 2), height, thick, color, gaps=shift(doors.get("w", ()), thick),
           gap_top=door_top)
    m.wall((x1, z0 + thick / 2), (x1, z1 - thick / 2), height, thick, color, gaps=shift(doors.get("e", ()), thick),
           gap_top=door_top)
    if roof:
        m.block(x0 - 0.3, z0 - 0.3, x1 + 0.3, z1 + 0.3, height, height + 0.3, roof, name=name)
    if floor_color:
        m.block(x0 + thick / 2, z0 + thick / 2, x1 - thick / 2, z1 - thick / 2, 0, 0.02, floor_color, solid=False,
                shade=False)


def shift(gaps, thick):
    return [(a - thick / 2, b - thick / 2) for a, b in gaps]


def gable(m, x0, z0, x1, z1, y, rise, color, along_x=True, overhang=0.4, solid=False):
    """A pitched roof as a Mesh piece on top of a house at height `y`; its ridge runs along x or z."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = abs(x1 - x0) + 2 * overhang, abs(z1 - z0) + 2 * overhang
    if not along_x:
        w, d = d, w
    # Unit prism: ridge along x at the top, eaves at z = +-0.5.
    verts = [[-0.5, 0, -0.5], [0.5, 0, -0.5], [0.5, 0, 0.5], [-0.5, 0, 0.5], [-0.5, 1, 0], [0.5, 1, 0]]
    tris = [0, 1, 5, 0, 5, 4, 2, 3, 4, 2, 4, 5, 3, 0, 4, 1, 2, 5]
    m.piece("Mesh", [cx, y, cz], [w, rise, d], color, rotation=[0, 0 if along_x else 90, 0], vertices=verts,
            triangles=tris, solid=solid)


def lamp(m, x, z, height=5, light="#ffd890", glow="#ffb860", pool=(1, 0.85, 0.55, 0.16), pole="pole", radius=6):
    """A street lamp and the light it throws (the pool's colour) on what stands around it."""
    m.box([x, height / 2, z], [0.22, height, 0.22], pole, shade=False)
    m.box([x, height + 0.1, z], [0.8, 0.22, 0.45], pole, solid=False)
    m.box([x, height - 0.05, z], [0.6, 0.08, 0.32], light, solid=False, emissive=glow, unlit=True)
    m.light([x, height - 0.4, z], pool, intensity=1.6, range=radius * 2.2)


def tree(m, x, z, height, trunk, crown, solid=True, width=None, y=0):
    """A broadleaf tree: a trunk that blocks and a crown of two offset boxes drawn only."""
    width = width or height * 0.6
    m.cylinder([x, y + height * 0.3, z], max(0.3, height * 0.07), height * 0.6, trunk, solid=solid, shade=False)
    m.box([x, y + height * 0.7, z], [width, height * 0.4, width], crown, yaw=(x * 13 + z * 7) % 45, solid=False)
    m.box([x + width * 0.1, y + height * 0.92, z - width * 0.1], [width * 0.65, height * 0.2, width * 0.65], crown,
          yaw=(x * 7 + z * 11) % 45 + 20, solid=False)


def pine(m, x, z, height, trunk, needles, solid=True, y=0):
    m.cylinder([x, y + height * 0.2, z], max(0.3, height * 0.06), height * 0.4, trunk, solid=solid, shade=False)
    for i, (w, f) in enumerate(((0.55, 0.35), (0.42, 0.56), (0.26, 0.76))):
        m.pyramid([x, y + height * f, z], height * w, height * 0.3, needles, yaw=15 * i, solid=False)


def fence(m, a, b, color, height=1.1, post_every=2.0, post=0.14, rails=2, gaps=()):
    """A fence of posts and rails on a straight line. It stops walkers with an invisible wall on
    the ignore-ray-casts layer, so shots fly between its bars."""
    m.wall(a, b, height, 0.1, color, gaps=gaps, visible=False, layer=IGNORE_RAYCAST_LAYER)
    ax, az = a
    bx, bz = b
    length = math.hypot(bx - ax, bz - az)
    n = max(1, round(length / post_every))
    for i in range(n + 1):
        t = i / n * length
        if any(g[0] < t < g[1] for g in gaps):
            continue
        px, pz = ax + (bx - ax) * t / length, az + (bz - az) * t / length
        m.box([px, height / 2 + 0.05, pz], [post, height + 0.1, post], color, solid=False)
    cuts = [0] + [x for g in sorted(gaps) for x in g] + [length]
    yaw = math.degrees(math.atan2(bx - ax, bz - az))
    for k in range(0, len(cuts), 2):
        t0, t1 = cuts[k], cuts[k + 1]
        if t1 - t0 < 0.05:
            continue
        mx, mz = ax + (bx - ax) * (t0 + t1) / 2 / length, az + (bz - az) * (t0 + t1) / 2 / length
        for r in range(rails):
            y = height * (0.3 + 0.65 * r / max(1, rails - 1))
            m.box([mx, y, mz], [0.07, 0.07, t1 - t0], color, yaw=yaw, solid=False)


def write(name):
    module = importlib.import_module(MISSIONS[name])
    doc = module.build().document()
    path = os.path.normpath(os.path.join(OUT, name + ".json"))
    with open(path, "w", encoding="utf-8") as f:
        f.write(dump(doc))
    pieces = len(doc["objects"][1]["components"][0]["pieces"])
    print(f"{path}: {pieces} pieces")


def main(names):
    for name in names or MISSIONS:
        if name not in MISSIONS:
            sys.exit(f"missionlib: no mission map named {name!r} (known: {', '.join(MISSIONS)})")
        write(name)


if __name__ == "__main__":
    main(sys.argv[1:])
