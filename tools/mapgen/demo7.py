"""Demo 7, "Harlan's Farm": a farmstead at dusk with the sun going down red behind the pond, a
zombie mission. The player holds the farmyard; the dead come out of the farmhouse, the big barn,
the tractor shed and the north pasture, along the lane and the east road, and through the corn
field in the south-east."""

import math

from maplib import PICKUP_SPAWNER, PROP_BARREL, PROP_BREAKABLE, PROP_CRATE, CLIP_WIND
from missionlib import MissionMap, CLIP_GROAN, CLIP_GROAN_2, fence, gable, house, outskirts, pine, tree


def wheel(m, x, y, z, diameter, width, yaw):
    m.piece("Cylinder", [x, y, z], [diameter, width, diameter], "tyre", rotation=[0, yaw, 90], solid=False)


def tractor(m, x, z, yaw, name):
    m.box([x, 0.9, z], [1.6, 1.2, 3.2], "tractor", yaw=yaw, tag="Metal", name=name)
    m.box([x, 2.0, z], [1.3, 1.0, 1.2], "glass", yaw=yaw, solid=False)
    s, c = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    for u, v, d in ((-0.95, -0.9, 1.6), (0.95, -0.9, 1.6), (-0.9, 1.1, 1.0), (0.9, 1.1, 1.0)):
        wheel(m, x + c * u + s * v, d / 2, z - s * u + c * v, d, 0.5, yaw)


def build():
    m = MissionMap("Demo 7", 34, 30, zombies=True)
    m.palette = {
        "grass": "#4d5634", "dirt": "#5e5243", "track": "#6e604c", "barn": "#8a2a20", "trim": "#d8cfc0",
        "house": "#cbbd9a", "roof": "#4a3a32", "shingle": "#5c4638", "wood": "#7a5a3a", "plank": "#8d6c45",
        "hay": "#c8a552", "corn": "#6f7a32", "corn2": "#85883c", "tassel": "#b8a450", "silo": "#9aa0a5", "silo2": "#b5b0a2",
        "tractor": "#a83222", "tyre": "#1d1c1c", "glass": "#3c4a52", "truck": "#3d5a6e", "stone": "#80786c",
        "reed": "#5f6a38", "bark": "#3a2c20", "leaf": "#43502c", "pine": "#2f3d2a", "water": "#3e5468c0",
        "mud": "#2e2a22", "hill": "#3a3040", "sun": "#ffb070", "cloud": "#c88a80", "window": "#ffd890",
    }
    m.settings = {"ambientLight": [0.38, 0.31, 0.33], "skyColor": [0.58, 0.36, 0.33], "fog": True,
                  "fogColor": [0.5, 0.34, 0.33], "fogStartDistance": 14, "fogEndDistance": 72}
    m.sun = {"rotation": [14, 95, 0], "color": [1.0, 0.62, 0.42], "intensity": 0.85}

    pond = (-30, -26, -16, -12)
    m.ground(0, -3.5, "grass", holes=[pond])
    m.water(*pond, surface_y=-0.5, depth=2.2, color="water", floor_color="mud", name="Farm Pond",
            exits=[("east", (-16, -14.5))])
    m.block(-20, -19.6, -16, -18.4, -0.25, 0.05, "plank", name="Pond Dock")
    for x in (-19.5, -18):
        m.cylinder([x, -1.5, -19.5], 0.2, 3, "wood", solid=False, shade=False)
    m.perimeter(2.6, 1, "stone")
    # The yard's dirt and the tracks across it, drawn on the grass.
    m.block(-16, -10, 8, 10, 0, 0.02, "dirt", solid=False, shade=False)
    m.block(8, -2, 34, 3, 0, 0.02, "track", solid=False, shade=False)
    m.block(-34, -4, -16, 0, 0, 0.02, "track", solid=False, shade=False)
    m.block(-7, -19, -3, -10, 0, 0.02, "track", solid=False, shade=False)

    # North-west: the farmhouse, a porch on the yard side.
    fx0, fz0, fx1, fz1 = -30, 12, -18, 24
    house(m, fx0, fz0, fx1, fz1, 3.2, "house", doors={"s": [(5, 7)], "e": [(3, 5)]})
    m.block(fx0 - 0.3, fz0 - 0.3, fx1 + 0.3, fz1 + 0.3, 3.2, 3.4, "wood", name="Farmhouse Ceiling")
    gable(m, fx0, fz0, fx1, fz1, 3.4, 2.4, "shingle")
    m.wall((-24, 12.2), (-24, 23.8), 3.2, 0.25, "house", gaps=[(6, 7.5)], gap_top=2.3)
    m.block(-29.6, 21.5, -26, 23.6, 0, 0.9, "wood")  # bed
    m.block(-22.5, 21.8, -20.5, 23.5, 0, 0.8, "plank")  # kitchen table
    m.block(-19.6, 12.3, -18.3, 14.5, 0, 2.0, "wood")  # dresser
    m.block(fx0, 9.6, fx1, 12, 0, 0.02, "plank", solid=False, shade=False)
    m.block(fx0 - 0.2, 9.4, fx1 + 0.2, 12, 2.9, 3.05, "shingle", solid=False)
    for x in (-29.6, -26.5, -21.5, -18.4):
        m.box([x, 1.45, 9.8], [0.2, 2.9, 0.2], "trim", solid=False)
    for x in (-28.5, -20.5):
        m.block(x, fz0 - 0.25, x + 1.4, fz0 - 0.21, 1.0, 2.2, "window", solid=False, emissive="#7a5020")
    m.box([-27, 5.5, 22], [1.2, 2.4, 1.2], "stone", solid=False)  # chimney

    # North-east: the big barn with its hay loft, and the silos.
    bx0, bz0, bx1, bz1 = 8, 10, 24, 26
    house(m, bx0, bz0, bx1, bz1, 6, "barn", doors={"s": [(5, 11)], "w": [(4, 8)]}, door_top=4.5)
    m.block(bx0 - 0.3, bz0 - 0.3, bx1 + 0.3, bz1 + 0.3, 6, 6.3, "wood", name="Barn Ceiling")
    gable(m, bx0, bz0, bx1, bz1, 6.3, 3.5, "roof", along_x=False)
    for x in (13, 19):
        m.box([x, 2.25, 9.78], [0.3, 4.5, 0.06], "trim", solid=False)
    m.block(8.25, 10.25, 12.5, 25.75, 3, 3.2, "plank", name="Hay Loft")
    m.wall((12.5, 10.25), (12.5, 22.5), 1.0, 0.12, "wood", y0=3.2)
    m.ramp([20, 0, 24.5], 2, 3.2, 7.5, -90, "plank", name="Loft Ramp")
    for z in (13, 17):
        m.wall((20, z), (23.8, z), 1.3, 0.2, "wood")  # stalls
    for x, z, lv in ((9.5, 24.5, 2), (10.7, 24.5, 1), (9.5, 11.5, 1), (22.5, 11.5, 2), (22.5, 20, 1)):
        m.crate_stack(x, z, "hay", levels=lv, size=1.2)
    m.crate_stack(10, 20, "hay", levels=2, size=1.2, y=3.2)
    for x, z, d, h, col in ((28.5, 21, 4.5, 12, "silo"), (28.5, 14, 3.5, 9, "silo2")):
        m.cylinder([x, h / 2, z], d, h, col, tag="Metal", name="Silo")
        m.piece("Sphere", [x, h, z], [d, d * 0.6, d], "roof", solid=False)

    # The farmyard: hay bales, a trough, the wood pile, the water tower, the pickup truck.
    for x, z, lv in ((4, 4.5, 2), (5.2, 4.5, 1), (-10, -6.5, 1), (-8.8, -6.5, 2), (7, -9, 1)):
        m.crate_stack(x, z, "hay", levels=lv, size=1.2)
    m.block(-13, 1.6, -11, 2.4, 0, 0.7, "stone", name="Trough")
    m.block(-15, -9, -13, -7, 0, 1.6, "wood", name="Wood Pile")
    for px in (-7.6, -4.4):
        for pz in (14.4, 17.6):
            m.box([px, 2.1, pz], [0.3, 4.2, 0.3], "wood")
    m.block(-8, 14, -4, 18, 4, 4.2, "plank", name="Water Tower Deck")
    m.cylinder([-6, 5.45, 16.5], 2.2, 2.5, "wood", name="Water Tank")
    m.ramp([-6, 0, 5.5], 2, 4.2, 8.5, 0, "plank", name="Water Tower Ramp")
    m.wall((-8, 17.9), (-4, 17.9), 0.9, 0.12, "wood", y0=4.2)
    m.box([5, 0.75, 13.5], [1.9, 1.5, 4.6], "truck", yaw=80, tag="Metal", name="Pickup Truck")
    m.box([5.2, 1.8, 13.4], [1.7, 0.7, 1.6], "glass", yaw=80, solid=False)

    # North pasture behind a rail fence.
    fence(m, (-16, 20), (6, 20), "wood", height=1.2, gaps=[(12, 16)])
    fence(m, (-16, 20), (-16, 30), "wood", height=1.2)
    m.box([-10, 0.8, 26], [2.2, 1.2, 4], "plank", yaw=15, name="Hay Wagon")
    m.box([-10, 1.7, 26], [2.0, 0.6, 3.6], "hay", yaw=15, solid=False)
    tree(m, 2, 27, 8, "bark", "leaf")

    # South: the tractor shed, open to the yard, its roof reached from the east.
    sx0, sz0, sx1, sz1 = -10, -27, 0, -19
    m.wall((sx0, sz0), (sx1, sz0), 3.5, 0.3, "plank")
    m.wall((sx0, sz0), (sx0, sz1), 3.5, 0.3, "plank")
    m.wall((sx1, sz0), (sx1, sz1), 3.5, 0.3, "plank")
    m.block(sx0 - 0.3, sz0 - 0.3, sx1 + 0.3, sz1 + 0.3, 3.5, 3.7, "roof", name="Shed Roof")
    m.ramp([1.2, 0, -17], 2, 3.7, 8, 180, "plank", name="Shed Ramp")
    m.block(0, -27, 2.2, -25, 3.5, 3.7, "plank")
    tractor(m, -8, -23, 5, "Tractor")
    m.block(-3.5, -26.6, -0.4, -25.8, 0, 1.0, "wood")  # workbench
    tractor(m, 20, 6, 0, "Yard Tractor")

    # South-east: the corn, in rows cut by two cross paths; a scarecrow in the middle.
    for i in range(10):
        x = 9 + 2.5 * i
        for z0, z1 in ((-28, -20), (-18.5, -13), (-11.5, -8)):
            m.block(x - 0.35, z0, x + 0.35, z1, 0, 1.9, "corn" if i % 2 else "corn2")
            # Stalks of uneven height on top, so a row reads as plants rather than a wall.
            z, k = z0, 0
            while z < z1 - 0.3:
                length = min(1.3 + 0.4 * ((i + k) % 3), z1 - z)
                top = 2.1 + 0.25 * ((i * 3 + k * 5) % 4)
                m.block(x - 0.3, z + 0.1, x + 0.3, z + length - 0.1, 1.9, top, "corn2" if (i + k) % 2 else "corn",
                        solid=False)
                m.block(x - 0.12, z + length / 2 - 0.1, x + 0.12, z + length / 2 + 0.1, top, top + 0.25, "tassel",
                        solid=False, shade=False)
                z += length
                k += 1
    m.box([20.25, 1.2, -15.5], [0.12, 2.4, 0.12], "wood")
    m.box([20.25, 1.9, -15.5], [1.4, 0.1, 0.1], "wood", solid=False)
    m.box([20.25, 2.45, -15.5], [0.4, 0.4, 0.4], "hay", solid=False)

    # The pond's reeds; trees along the lane.
    for x, z in ((-29, -11.5), (-26, -11.6), (-16.4, -14), (-16.4, -24), (-22, -26.4), (-29.6, -20)):
        for k in range(3):
            m.box([x + 0.3 * k, 0.6, z + 0.2 * k], [0.08, 1.2 + 0.2 * k, 0.08], "reed", solid=False)
    for x, z, h in ((-32, 4, 8), (-24, 6.5, 7), (-32, -10, 7), (-13, -15, 6.5), (-33, 27, 7)):
        tree(m, x, z, h, "bark", "leaf")

    # Beyond the walls: fields, a wood of pines, the low sun.
    outskirts(m, "grass")
    for x, z in ((-45, 40), (-52, 30), (-40, 50), (45, 45), (55, 35), (50, -45), (-48, -42), (0, 48), (12, -44)):
        pine(m, x, z, 14, "bark", "pine", solid=False)
    for x, z, base, h in ((-90, 70, 100, 18), (60, 90, 120, 14), (110, -10, 90, 16), (20, -110, 130, 12)):
        m.pyramid([x, -0.5, z], base, h, "hill", yaw=x % 40, solid=False)
    m.piece("Sphere", [-260, 38, 30], [30, 30, 30], "sun", solid=False, unlit=True)
    m.backdrop([-200, 60, -40], [10, 4, 120], "cloud", unlit=True)

    # Props, pickups.
    for x, z in ((-14, 6), (7, 8), (25, 6), (-2, -16), (-17, 12), (31, -4)):
        m.prop(PROP_BARREL, x, z)
    for x, z in ((-12, -12), (6, -14), (30, 8), (-8, 24.5), (-26, 4)):
        m.prop(PROP_CRATE, x, z)
    for x, z in ((-28, 14), (14, 22), (-9, -20.5), (31, -12), (-14, 26), (3, 16.5)):
        m.prop(PROP_BREAKABLE, x, z)
    for x, z, y in ((10, 14, 3.2), (-5, 15, 4.2), (-5, -22, 3.7), (-22, 22.5, 0), (20.25, -19.25, 0),
                    (-18.5, -19, 0.05), (0, -8, 0)):
        m.prop(PICKUP_SPAWNER, x, z, y=y)

    # The player holds the yard.
    m.player_spawns([(-1, -3), (4, -4), (-5, -3.5)], look_at=(0, 12))
    m.zombie_spawn((-21, 20), [(-21, 16), (-16, 16), (-11, 6), (-4, 2)])
    m.zombie_spawn((16, 19), [(16, 12), (14, 6), (6, 2), (2, 0)])
    m.zombie_spawn((17.75, -26), [(17.75, -8), (10, -2.5), (4, -1.5)])
    m.zombie_spawn((27.75, -26), [(27.75, -6.5), (14, -2), (5, -0.5)])
    m.zombie_spawn((-5, -24), [(-5, -15), (-3, -7), (-1, -5.5)])
    m.zombie_spawn((-2, 27), [(-2, 21), (0, 10), (0, 2)])
    m.zombie_spawn((32, 0.5), [(24, 1.5), (12, 1.5), (5, 0)])
    m.zombie_spawn((-31, -2), [(-24, -2), (-14, -1), (-6, -1)])

    m.zone("Farmhouse", "#e0c890", -34, 9, -16, 30)
    m.zone("Big Barn", "#c04030", 8, 9, 26, 30)
    m.zone("Silos", "#a0a8b0", 26, 9, 34, 30)
    m.zone("North Pasture", "#80a050", -16, 20, 8, 30)
    m.zone("Water Tower", "#b09060", -16, 10, 8, 20)
    m.zone("Farmyard", "#c0a070", -16, -10, 8, 10)
    m.zone("East Road", "#a09080", 8, -6, 34, 9)
    m.zone("Corn Field", "#d0c050", 8, -30, 34, -6)
    m.zone("Tractor Shed", "#907060", -12, -30, 8, -10)
    m.zone("Farm Pond", "#5080a0", -34, -30, -12, -10)
    m.zone("West Lane", "#708050", -34, -10, -16, 9)

    m.standard_sounds(wind_pitch=0.8, wind_volume=0.3, music_volume=0.4)
    m.sound("Corn Rustle", CLIP_WIND, position=[20, 1.2, -18], volume=0.4, pitch=1.4, spatial=1, max_distance=20)
    m.sound("Barn Groans", CLIP_GROAN, position=[16, 1.5, 20], volume=0.35, pitch=0.8, spatial=1, max_distance=18)
    m.sound("Field Groans", CLIP_GROAN_2, position=[22, 1.5, -24], volume=0.3, pitch=0.7, spatial=1,
            max_distance=20)
    m.sound("Pond Water", CLIP_WIND, position=[-23, -0.3, -19], volume=0.35, pitch=0.5, spatial=1, max_distance=18)

    m.decor.append({"name": "Chimney Smoke", "position": [-27, 6.8, 22], "rotation": [-80, 0, 0], "components": [
        {"type": "ParticleSystem", "looping": True, "duration": 5, "burstCount": 0, "emissionRate": 3,
         "startLifetime": 7, "startSpeed": 1.0, "spreadAngle": 15, "startSize": 0.6, "endSize": 3,
         "startColor": [0.4, 0.36, 0.36, 0.45], "endColor": [0.4, 0.36, 0.38, 0], "sizeVariance": 0.3,
         "maxParticles": 40}]})
    return m
