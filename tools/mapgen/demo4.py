"""Demo 4, "Hollow Creek": a village graveyard under a cold moon, a zombie mission. The player
holds the town square by the well; the dead climb out of the two crypts and the chapel north of
the main street, stumble out of the barn and the houses in the south, and come through the woods
and the mill pond in the west and along the east road."""

from maplib import PICKUP_SPAWNER, PROP_BARREL, PROP_BREAKABLE, PROP_CRATE, CLIP_WIND
from missionlib import MissionMap, outskirts, CLIP_GROAN, CLIP_GROAN_2, fence, gable, house, lamp, tree


def gravestone(m, x, z, kind):
    if kind == "cross":
        m.box([x, 0.7, z], [0.22, 1.4, 0.22], "stone2")
        m.box([x, 1.0, z], [0.8, 0.2, 0.22], "stone2", solid=False)
    elif kind == "obelisk":
        m.box([x, 0.15, z], [1.1, 0.3, 1.1], "stone")
        m.box([x, 1.4, z], [0.6, 2.2, 0.6], "stone2")
        m.pyramid([x, 2.5, z], 0.6, 0.5, "stone2", solid=False)
    else:
        m.box([x, 0.5, z], [0.9, 1.0, 0.28], "stone")
        m.box([x, 0.08, z + 0.6], [0.9, 0.16, 1.0], "mound", solid=False, shade=False)


def crypt(m, x0, z0, name):
    x1, z1 = x0 + 5, z0 + 5
    house(m, x0, z0, x1, z1, 3.2, "crypt", doors={"s": [(1.5, 3.5)]}, door_top=2.4)
    m.block(x0 - 0.3, z0 - 0.3, x1 + 0.3, z1 + 0.3, 3.2, 3.5, "stone", name=name)
    gable(m, x0, z0, x1, z1, 3.5, 1.2, "slate", along_x=False)
    # Steps and a pair of urns either side of the door.
    m.block(x0 + 1.4, z0 - 0.8, x0 + 3.6, z0, 0, 0.12, "stone2", solid=False, shade=False)
    for ux in (x0 + 0.9, x0 + 4.1):
        m.cylinder([ux, 0.5, z0 - 0.5], 0.6, 1.0, "stone2")


def build():
    m = MissionMap("Demo 4", 34, 30, zombies=True)
    m.palette = {
        "grass": "#2f3d2c", "cobble": "#4c4d52", "dirt": "#3e3427", "stone": "#7a7c80", "stone2": "#9a9ca0",
        "crypt": "#6c6e74", "slate": "#34383f", "mound": "#3a3026", "plaster": "#8d8576", "timber": "#4a3726",
        "roof": "#5a2e28", "barn": "#6e2a22", "hay": "#b39a52", "wood": "#6b5238", "iron": "#24262a",
        "chapel": "#a8a294", "pew": "#5a4330", "wall": "#55584f", "hedge": "#223322", "bark": "#2d241c",
        "leaf": "#26331f", "dead": "#3a332c", "pole": "#1e2024", "car": "#3d4a5a", "window": "#ffc870",
        "water": "#1f3a48c0", "silt": "#1d2620", "hill": "#141a1c", "moon": "#dfe6f0",
    }
    m.settings = {"ambientLight": [0.3, 0.32, 0.42], "skyColor": [0.06, 0.07, 0.13], "fog": True,
                  "fogColor": [0.11, 0.13, 0.19], "fogStartDistance": 10, "fogEndDistance": 62}
    m.sun = {"rotation": [42, 155, 0], "color": [0.62, 0.72, 1.0], "intensity": 0.7}

    pond = (-32, 14, -20, 28)
    m.ground(0, -3.5, "grass", holes=[pond])
    m.water(*pond, surface_y=-0.5, depth=2.2, color="water", floor_color="silt", name="Mill Pond",
            exits=[("east", (-20, 21))])
    m.block(-32, 13.6, -19.6, 14, 0, 0.2, "stone")
    m.block(-20, 14, -19.6, 28, 0, 0.2, "stone")
    m.block(-27, 14, -25.6, 19.5, -0.25, 0.05, "wood", name="Jetty")
    for z in (15.5, 17.5, 19.2):
        for x in (-26.9, -25.7):
            m.cylinder([x, -1.6, z], 0.25, 3.2, "timber", solid=False, shade=False)
    m.perimeter(3.5, 1, "wall")

    # The main street and the square, laid in cobbles (drawn on the grass).
    m.block(-34, -6, 34, 2, 0, 0.02, "cobble", solid=False, shade=False)
    m.block(-4, -16, 10, -6, 0, 0.02, "cobble", solid=False, shade=False)
    m.block(0, 2, 4, 6, 0, 0.02, "dirt", solid=False, shade=False)
    m.block(0.5, 6, 3.5, 22, 0, 0.02, "dirt", solid=False, shade=False)
    m.block(-12, 19.5, 14, 21, 0, 0.02, "dirt", solid=False, shade=False)
    # The well in the square, and a stone trough: low cover round the player's start.
    m.cylinder([3, 0.45, -9], 1.8, 0.9, "stone", name="Well")
    for x in (2.1, 3.9):
        m.box([x, 1.3, -9], [0.15, 1.0, 0.15], "timber", solid=False)
    m.box([3, 1.85, -9], [2.2, 0.12, 0.15], "timber", solid=False)
    m.block(-2, -14.5, 1, -13.7, 0, 0.7, "stone", name="Trough")

    # North: the graveyard behind an iron fence, its gate on the square's path.
    fence(m, (-16, 6), (22, 6), "iron", height=1.3, post_every=0.5, post=0.05, gaps=[(16, 20)])
    fence(m, (-16, 6), (-16, 30), "iron", height=1.3, post_every=0.5, post=0.05, gaps=[(8, 11)])
    fence(m, (22, 6), (22, 12), "iron", height=1.3, post_every=0.5, post=0.05)
    for gx in (-0.3, 4.3):
        m.box([gx, 1.1, 6], [0.5, 2.2, 0.5], "stone2")
    rows = {9: ["stone", "cross", "stone", "obelisk"], 12: ["cross", "stone", "stone", "cross"],
            15: ["stone", "obelisk", "cross", "stone"], 18: ["stone", "stone", "cross", "stone"]}
    for z, kinds in rows.items():
        for x, kind in zip((-13, -10, -7, -4), kinds):
            gravestone(m, x, z, kind)
        for x, kind in zip((7, 10, 13, 16, 19), kinds + ["stone"]):
            gravestone(m, x, z - 0.5, kind)
    crypt(m, -12.5, 22, "West Crypt Roof")
    crypt(m, 9.5, 22, "East Crypt Roof")
    # A broken wall to crouch behind, and the yew by the gate.
    m.block(-6, 24, -2, 24.6, 0, 1.8, "wall", name="Ruined Wall")
    m.block(-2, 24, -0.8, 24.6, 0, 1.0, "wall")
    tree(m, 6.5, 3.5, 6, "bark", "leaf")
    tree(m, -3, 27, 5, "dead", "dead", width=2.2)

    # North-east: the chapel, a gallery inside over the altar.
    cx0, cz0, cx1, cz1 = 22, 12, 32, 28
    house(m, cx0, cz0, cx1, cz1, 6, "chapel", doors={"s": [(3, 7)], "w": [(4, 7)]}, door_top=3.5, thick=0.5)
    m.block(cx0 - 0.3, cz0 - 0.3, cx1 + 0.3, cz1 + 0.3, 6, 6.3, "slate", name="Chapel Ceiling")
    gable(m, cx0, cz0, cx1, cz1, 6.3, 3, "slate", along_x=False)
    m.block(cx0 + 0.25, 24, cx1 - 0.25, cz1 - 0.25, 3, 3.3, "wood", name="Chapel Gallery")
    m.wall((cx0 + 0.25, 24), (29.5, 24), 1.0, 0.12, "timber", y0=3.3)
    m.ramp([30.6, 0, 14], 2, 3.3, 10, 0, "wood", name="Gallery Ramp")
    for z in (15, 17, 19, 21):
        m.block(22.6, z - 0.25, 25.6, z + 0.25, 0, 0.9, "pew")
    m.block(26, 25.5, 29, 26.8, 0, 1.1, "stone2", name="Altar")
    for z in (15, 19, 23):
        m.block(cx1 + 0.26, z, cx1 + 0.3, z + 2, 2.5, 5, "window", solid=False, emissive="#6a4c20")
    m.block(cx0 + 2, cz0 - 0.5, cx0 + 4, cz0 - 0.3, 0, 4, "stone2", solid=False)  # buttress
    m.box([31, 10.5, 13], [2.4, 9, 2.4], "chapel", name="Bell Tower")
    m.pyramid([31, 15, 13], 3, 3, "slate", solid=False)

    # South: houses, the general store with a roof to fight from, the barn.
    house(m, -30, -26, -20, -16, 3.2, "plaster", doors={"n": [(4, 6)], "e": [(3, 5)]})
    m.block(-30.3, -26.3, -19.7, -15.7, 3.2, 3.4, "timber", name="House Ceiling")
    gable(m, -30, -26, -20, -16, 3.4, 2.2, "roof")
    m.block(-29.5, -25.5, -27.5, -23.5, 0, 0.8, "wood")  # table
    m.block(-22, -25.6, -20.4, -24, 0, 2.0, "wood")  # dresser
    for x in (-28, -22):
        m.block(x, -15.85, x + 1.4, -15.75, 1.0, 2.2, "window", solid=False, emissive="#5a3c14")

    sx0, sz0, sx1, sz1 = -14, -26, -4, -18
    house(m, sx0, sz0, sx1, sz1, 3.5, "plaster", doors={"n": [(2, 4.5), (6, 8)]})
    m.block(sx0 - 0.3, sz0 - 0.3, sx1 + 0.3, sz1 + 0.3, 3.5, 3.8, "slate", name="Store Roof")
    m.wall((sx0 - 0.3, sz1 + 0.1), (sx1 - 1.5, sz1 + 0.1), 0.9, 0.4, "plaster", y0=3.8)  # parapet
    m.ramp([-3, 0, -10], 2, 3.8, 8, 180, "wood", name="Store Stair")
    m.block(-3.7, -20, -2, -18, 3.5, 3.8, "wood")
    m.block(-13.5, -25.5, -8, -24.5, 0, 2.2, "wood")  # shelves
    m.block(-9, -22, -6, -21, 0, 1.0, "wood")  # counter
    m.block(-13, -17.95, -11, -17.85, 1.0, 2.2, "window", solid=False, emissive="#6a4a18")

    house(m, 4, -28, 12, -20, 3, "plaster", doors={"n": [(3, 5)]})
    m.block(3.7, -28.3, 12.3, -19.7, 3, 3.2, "timber")
    gable(m, 4, -28, 12, -20, 3.2, 2, "roof", along_x=True)

    bx0, bz0, bx1, bz1 = 18, -26, 30, -14
    house(m, bx0, bz0, bx1, bz1, 5, "barn", doors={"n": [(4, 8)], "w": [(3, 6)]}, door_top=3.8)
    m.block(bx0 - 0.3, bz0 - 0.3, bx1 + 0.3, bz1 + 0.3, 5, 5.3, "timber", name="Barn Ceiling")
    gable(m, bx0, bz0, bx1, bz1, 5.3, 2.8, "roof", along_x=False)
    m.block(26, -25.8, 29.8, -14.2, 2.8, 3.0, "wood", name="Hay Loft")
    m.wall((26, -22), (26, -14.2), 1.0, 0.12, "timber", y0=3.0)
    m.ramp([19, 0, -24.6], 2, 3.0, 7, 90, "wood", name="Loft Ramp")
    for x, z, lv in ((19.2, -15.4, 2), (20.5, -15.4, 1), (28, -17, 1), (28, -24, 2), (24, -25, 1)):
        m.crate_stack(x, z, "hay", levels=lv, size=1.2)

    # The street: an abandoned car, a hay cart, lamps, the barricade on the east road.
    m.box([-9, 0.75, 1], [1.8, 1.5, 4.2], "car", yaw=80, tag="Metal", name="Abandoned Car")
    m.box([-9, 1.7, 1], [1.6, 0.5, 2.2], "car", yaw=80, solid=False)
    m.box([15, 0.9, -10], [1.8, 1.0, 3.4], "wood", yaw=10, name="Hay Cart")
    m.box([15, 1.7, -10], [1.6, 0.6, 3.0], "hay", yaw=10, solid=False)
    for (x, z) in ((14.2, -11.8), (15.8, -8.2)):
        m.cylinder([x, 0.55, z], 0.3, 1.1, "timber", solid=False)
    m.block(28, -6, 29, -3.2, 0, 1.5, "wood", name="Barricade")
    m.block(28, -0.8, 29, 2, 0, 1.5, "wood")
    m.sandbags((20, -4.5), (23, -4.5), "dirt", height=0.8)
    m.block(-20, 3, -16, 3.8, 0, 1.3, "wall")
    m.block(10, 2.4, 14, 3.2, 0, 1.0, "hedge")
    m.block(-16, -14, -15.2, -8, 0, 2.0, "hedge")
    for x, z in ((-20, -7.2), (-8, -7.2), (8, 3.4), (20, -7.2), (-24, 3.2)):
        lamp(m, x, z, height=4.2, pool=(0.95, 0.8, 0.5, 0.2))

    # West: the woods by the pond.
    for x, z, h in ((-32, -12, 8), (-27, -12.5, 7), (-22, -10.5, 6.5), (-31, -2, 7.5), (-28.5, 2.5, 6),
                    (-21, 7.5, 7), (-32.5, 9, 6), (-18.5, -13.5, 6)):
        tree(m, x, z, h, "bark", "leaf")
    m.box([-22.5, 0.3, -14.5], [4.5, 0.6, 0.6], "bark", yaw=10, name="Fallen Log")
    m.block(-33, -16, -31, -14, 0, 1.2, "wood")

    # Beyond the walls: black hills, the moon, a farmhouse light far off.
    outskirts(m, "hill")
    for x, z, base, hgt in ((-70, 75, 90, 22), (10, 90, 110, 16), (75, 70, 80, 20), (95, -20, 90, 18),
                            (60, -85, 100, 14), (-40, -90, 110, 17), (-100, -10, 90, 20)):
        m.pyramid([x, -0.5, z], base, hgt, "hill", yaw=x % 40, solid=False)
    for x, z in ((-45, 40), (-38, 44), (48, 38), (40, -38), (-44, -40), (0, 44), (-20, -44)):
        m.cylinder([x, 6, z], 0.8, 12, "bark", solid=False, shade=False)
        m.pyramid([x, 4, z], 5, 10, "hedge", solid=False)
    m.piece("Sphere", [90, 90, 220], [20, 20, 20], "moon", solid=False, unlit=True)
    m.backdrop([-70, 3, 40], [6, 6, 6], "plaster")
    m.backdrop([-67, 3.5, 36.9], [1.2, 1.2, 0.1], "window", emissive="#a07030", unlit=True)

    # Props, pickups.
    for x, z in ((-14, 4), (12, 0.5), (17, -13), (-6, -15), (31, 5), (27, -8.5)):
        m.prop(PROP_BARREL, x, z)
    for x, z in ((-19, -15), (14, -16), (-18, 8.5), (30.5, 9), (-32, -4)):
        m.prop(PROP_CRATE, x, z)
    for x, z in ((-14, 10.5), (8, 24), (-2.5, -17), (20.5, -24.5), (-28, -18), (6, -22)):
        m.prop(PROP_BREAKABLE, x, z)
    for x, z, y in ((27, 26, 3.3), (-9, -22, 3.8), (28, -20, 3.0), (6, -12, 0), (2, 16, 0), (-24, -20, 0),
                    (-26.3, 18.5, 0.05)):
        m.prop(PICKUP_SPAWNER, x, z, y=y)

    # The player holds the square; the dead come from every side.
    m.player_spawns([(0, -11.5), (5, -12), (8, -10)], look_at=(2, 10))
    m.zombie_spawn((-10, 25), [(-10, 20.2), (-2, 20.2), (2, 10), (2, 3), (3, -5.5)])
    m.zombie_spawn((12, 25), [(12, 20.2), (4, 20.2), (2.2, 10), (2.2, 2), (4, -5)])
    m.zombie_spawn((-30, -8), [(-24, -4), (-14, -2), (-5, -2.5), (0, -6)])
    m.zombie_spawn((32, -2), [(26, -2), (18, -1.5), (10, -4), (6, -6.5)])
    m.zombie_spawn((23.5, -19), [(24, -12), (18, -7), (11, -6.5), (7, -8)])
    m.zombie_spawn((-26, 9), [(-20, 1.5), (-12, -1.5), (-4, -4)])
    m.zombie_spawn((27.5, 21), [(27.5, 8), (26, 2), (14, -2.5), (6, -5.5)])
    m.zombie_spawn((-26, -11), [(-23, -6), (-16, -4), (-6, -4.5), (-1, -7)])

    m.zone("Graveyard", "#8fa0b0", -16, 6, 22, 30)
    m.zone("Chapel", "#d0c090", 22, 12, 34, 30)
    m.zone("Chapel Yard", "#a09070", 22, 2, 34, 12)
    m.zone("Mill Pond", "#3a7a9a", -34, 12, -16, 30)
    m.zone("Main Street", "#a0a0a8", -34, -6, 22, 6)
    m.zone("East Road", "#90a0b0", 22, -6, 34, 2)
    m.zone("Town Square", "#e0c070", -4, -16, 12, -6)
    m.zone("West Woods", "#4a7a40", -34, -16, -16, 12)
    m.zone("Cottage", "#c08060", -34, -30, -16, -16)
    m.zone("General Store", "#b07040", -16, -30, 0, -16)
    m.zone("Mill Lane", "#8a8060", 0, -30, 16, -16)
    m.zone("Barn", "#b04030", 16, -30, 34, -6)

    m.standard_sounds(wind_pitch=0.6, wind_volume=0.32, music_volume=0.4)
    m.sound("Crypt Groans", CLIP_GROAN, position=[-10, 1.5, 24], volume=0.35, pitch=0.85, spatial=1,
            max_distance=18)
    m.sound("Chapel Groans", CLIP_GROAN_2, position=[27, 1.5, 22], volume=0.3, pitch=0.75, spatial=1,
            max_distance=18)
    m.sound("Pond Water", CLIP_WIND, position=[-26, -0.3, 21], volume=0.4, pitch=0.5, spatial=1, max_distance=22)

    m.decor.append({"name": "Graveyard Mist", "position": [2, 0.2, 16], "rotation": [-90, 0, 0], "components": [
        {"type": "ParticleSystem", "looping": True, "duration": 6, "burstCount": 0, "emissionRate": 3,
         "startLifetime": 10, "startSpeed": 0.15, "spreadAngle": 80, "startSize": 4, "endSize": 9,
         "startColor": [0.55, 0.6, 0.7, 0.12], "endColor": [0.5, 0.55, 0.65, 0], "sizeVariance": 0.4,
         "maxParticles": 40}]})
    return m
