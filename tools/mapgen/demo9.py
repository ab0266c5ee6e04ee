"""Demo 9, "Redstone Quarry": a working stone quarry under a grey overcast sky, a soldier mission.
The player comes in at the south-east gate; the open pit takes up the south-west, stepped down in
a shelf and a floor with a flooded sump, haul roads climbing out of it; the crusher plant, the site
cabins, spoil heaps and parked machines hold the rim."""

import math

from maplib import PICKUP_SPAWNER, PROP_BARREL, PROP_BREAKABLE, PROP_CRATE, CLIP_WIND
from missionlib import MissionMap, fence, outskirts, pine, slab


def heap(m, x, z, base, height, color, y=0, name=None):
    """A spoil heap: a four-sided peak that blocks."""
    m.pyramid([x, y, z], base, height, color, yaw=(x * 7 + z * 3) % 45, name=name)


def stone_stack(m, x, z, levels, yaw=0, y=0):
    for i in range(levels):
        m.box([x, y + 0.6 + 1.2 * i, z], [2.2, 1.2, 1.2], "block" if i % 2 else "block2", yaw=yaw + 8 * i)


def dump_truck(m, x, z, yaw, name):
    m.box([x, 1.6, z], [3.2, 2.2, 7], "yellow", yaw=yaw, tag="Metal", name=name)
    m.box([x, 3.1, z], [3.0, 0.8, 4.5], "gravel", yaw=yaw, solid=False)
    s, c = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    for u in (-1.5, 1.5):
        for v in (-2.4, 2.2):
            m.piece("Cylinder", [x + c * u + s * v, 0.9, z - s * u + c * v], [1.8, 0.7, 1.8], "tyre",
                    rotation=[0, yaw, 90], solid=False)


def build():
    m = MissionMap("Demo 9", 35, 30)
    m.palette = {
        "rim": "#9a8470", "rock": "#9a6650", "rock2": "#7a6a5e", "ochre": "#8a4630", "gravel": "#a09686",
        "floor": "#8a5a46", "block": "#b8b0a0", "block2": "#a8a090", "yellow": "#d0a020", "rust": "#8a4a2a",
        "steel": "#6a6e70", "dark": "#3a3c3e", "cabin": "#d8dcd8", "cabin2": "#4a6a8a", "tyre": "#1e1e1e",
        "belt": "#2e3032", "concrete": "#a0a098", "bark": "#4a3a2c", "pine": "#3a4e3c", "water": "#4f7a86b8",
        "silt": "#4a4a40", "hill": "#707a78", "glass": "#6a8a9a", "trim": "#3b3f44",
    }
    m.settings = {"ambientLight": [0.56, 0.56, 0.58], "skyColor": [0.6, 0.62, 0.66], "fog": True,
                  "fogColor": [0.66, 0.67, 0.7], "fogStartDistance": 25, "fogEndDistance": 130}
    m.sun = {"rotation": [62, 20, 0], "color": [0.9, 0.92, 0.95], "intensity": 0.8}

    # The pit: the rim at 0, a shelf at -2.5 along its north and east sides, its floor at -5 with a
    # flooded sump in the south-west corner.
    pit = (-30, -26, 6, 4)
    sump = (-30, -26, -18, -16)
    m.ground(0, -8.5, "rim", holes=[pit])
    m.block(-30, -2, 6, 4, -8.5, -2.5, "rock", name="North Shelf")
    m.block(0, -26, 6, -2, -8.5, -2.5, "rock", name="East Shelf")
    slab(m, -30, -26, 0, -2, -5, -8.5, "floor", holes=[sump])
    m.water(*sump, surface_y=-5.6, depth=2.2, color="water", floor_color="silt", name="Flooded Sump",
            exits=[("north", (-28, -16))], bank_y=-5)
    # Bands of red rock on the pit faces.
    for y in (-1.2, -3.8):
        m.block(-30, 3.98, 6, 4.02, y - 0.4, y, "ochre", solid=False, shade=False)
        m.block(5.98, -26, 6.02, 4, y - 0.4, y, "ochre", solid=False, shade=False)
        m.block(-30, -26.02, 6, -25.98, y - 0.4, y, "ochre", solid=False, shade=False)
        m.block(-30.02, -26, -29.98, 4, y - 0.4, y, "ochre", solid=False, shade=False)
    m.perimeter(4, 1, "rock2")
    # Haul roads: floor to the shelves, the shelves up to the rim.
    m.ramp([-10, -5, -8], 3, 2.5, 6, 0, "gravel", name="North Haul Road")
    m.ramp([-4, -2.5, 1], 3, 2.5, 10, 90, "gravel", name="Rim Haul Road")
    m.ramp([-6, -5, -18], 3, 2.5, 6, 90, "gravel", name="East Haul Road")
    m.ramp([3, -2.5, -16], 3, 2.5, 10, 180, "gravel", name="South Haul Road")
    # Safety berms along the rim edge, knee high, with gaps at the haul roads.
    m.wall((6.5, -26), (6.5, 4), 0.9, 1.0, "gravel", gaps=[(24, 28.5)])
    m.wall((-30, 4.5), (6, 4.5), 0.9, 1.0, "gravel", gaps=[(30, 36)])

    # The pit floor and shelf: quarried blocks, a drill rig, an excavator.
    for x, z, lv, yaw in ((-24, -8, 2, 10), (-14, -14, 1, -20), (-6, -24, 2, 5), (-26, -4.5, 1, 0), (-16, -22, 1, 30)):
        stone_stack(m, x, z, lv, yaw, y=-5)
    for x, z, lv in ((-20, 1, 1), (-8, 2, 2), (3, -8, 1)):
        stone_stack(m, x, z, lv, 0, y=-2.5)
    m.box([-18, -4.0, -6], [2.4, 2.0, 3.2], "yellow", name="Drill Rig", tag="Metal")
    m.box([-18, -0.5, -7.2], [0.4, 5, 0.4], "steel", solid=False)
    m.box([-12, -3.6, -19], [3, 2.8, 4], "yellow", yaw=30, tag="Metal", name="Excavator")
    m.piece("Box", [-10.4, -1.6, -16.2], [0.6, 0.6, 6], "yellow", rotation=[-25, 30, 0], solid=False)
    m.box([-9, -4.4, -13.6], [1.6, 1.2, 1.2], "steel", yaw=30, solid=False)
    heap(m, -24, -19, 5, 2.5, "gravel", y=-5)

    # North-east: the crusher plant on its frame, a platform at 5 m, the conveyor down to the pit.
    for x in (14, 22):
        for z in (14, 22):
            m.block(x - 0.4, z - 0.4, x + 0.4, z + 0.4, 0, 5, "steel")
    m.block(13.6, 13.6, 22.4, 22.4, 5, 5.3, "steel", name="Crusher Deck")
    m.block(15.5, 15.5, 20.5, 20.5, 5.3, 9, "rust", name="Crusher")
    m.block(15, 15, 21, 21, 9, 9.4, "dark")
    m.wall((13.6, 13.7), (22.4, 13.7), 1.0, 0.1, "yellow", y0=5.3, gaps=[(0, 2)])
    m.ramp([14.6, 0, 3.5], 2, 5.3, 10.2, 0, "steel", name="Crusher Stair")
    m.block(16, 16, 20, 20, 0, 2.6, "concrete", name="Crusher Hopper Base")
    m.piece("Box", [10, 2.6, 9], [1.2, 0.3, 17], "belt", rotation=[-17, -40, 0], solid=False)
    for x, z, hh in ((13, 11.6, 3.6), (8.1, 5.8, 1.4)):
        m.box([x, hh / 2, z], [0.4, hh, 0.4], "steel")
    heap(m, 27, 18, 7, 4, "gravel", name="Gravel Heap")
    heap(m, 30, 27, 6, 3.2, "block2")
    m.block(24, 9, 34, 9.8, 0, 1.2, "concrete", name="Bin Wall")
    m.block(24, 9.8, 24.8, 13, 0, 1.2, "concrete")

    # North-west: the site cabins, one on another, steps up to the top.
    for y, col in ((0, "cabin"), (2.8, "cabin2")):
        m.box([-19, y + 1.4, 21], [7, 2.8, 3], col, name="Site Cabin" if y == 0 else None)
    m.ramp([-23.4, 0, 9.5], 1.6, 5.6, 11, 0, "steel", name="Cabin Stair")
    m.block(-24.2, 20.5, -22.5, 22.5, 5.3, 5.6, "steel")
    m.block(-22.6, 19.5, -15.5, 22.5, 5.6, 5.7, "dark", solid=False)
    for x in (-21, -17):
        m.block(x, 19.45, x + 1.2, 19.5, 1.2, 2.2, "glass", solid=False)
    m.box([-10, 1.5, 22], [2.4, 3, 6.1], "cabin2", tag="Metal", name="Tool Store")
    m.block(-30, 12, -26, 16, 0, 2.0, "steel", name="Generator Shed")
    m.block(-4, 16, 0, 18, 0, 1.6, "block", name="Block Row")
    stone_stack(m, 3, 20, 2)
    stone_stack(m, 5, 12, 1, yaw=20)
    stone_stack(m, -14, 9, 2, yaw=-10)

    # The rim by the gate: the weighbridge, parked trucks, a fuel bowser.
    dump_truck(m, 16, -12, 15, "Dump Truck")
    dump_truck(m, 26, -4, -80, "Dump Truck 2")
    m.block(12, -26, 20, -22, 0, 0.3, "concrete", name="Weighbridge")
    m.box([24, 1.4, -14], [2.6, 2.8, 2.6], "cabin", name="Weigh Hut")
    m.block(22.6, -15.4, 25.4, -12.6, 2.8, 3.0, "dark")
    m.cylinder([31, 1.0, -10], 2.0, 2.0, "steel", tag="Metal", name="Fuel Bowser")
    for x, z in ((10, 0), (20, 4), (30, 2)):
        m.block(x - 1, z - 0.4, x + 1, z + 0.4, 0, 0.9, "concrete")
    heap(m, 11, -19, 6, 3, "gravel")
    # Cover on the way in from the gate: block stacks, a parked site container, a jersey row.
    stone_stack(m, 25, -20, 1, yaw=15)
    stone_stack(m, 20, -17.5, 2, yaw=-10)
    stone_stack(m, 30, -15, 1, yaw=40)
    m.container((9.5, -8), 0, 0, "cabin2")
    m.block(12, -3, 18, -2.4, 0, 1.2, "concrete")
    fence(m, (7.5, -28.5), (20, -28.5), "steel", height=1.8, post_every=2.5, rails=3)

    # Beyond: scrubby hills and pines under the overcast.
    outskirts(m, "rim")
    for x, z in ((-48, 40), (-40, 46), (40, 42), (50, 32), (48, -40), (-50, -36), (8, 44), (-10, -44), (20, -46)):
        pine(m, x, z, 11, "bark", "pine", solid=False)
    for x, z, base, hh in ((-110, 80, 160, 30), (90, 110, 170, 34), (130, -30, 120, 24), (-120, -60, 130, 26)):
        m.pyramid([x, -0.5, z], base, hh, "hill", yaw=x % 40, solid=False)

    # Props, pickups.
    for x, z, y in ((-22, -12, -5), (-3, -4, -5), (9, 8, 0), (21, -8, 0), (-28, 20, 0), (2, -20, -2.5), (30, 6, 0)):
        m.prop(PROP_BARREL, x, z, y=y)
    for x, z, y in ((-12, -8, -5), (14, 2, 0), (-6, 12, 0), (32, -22, 0), (-16, 2, -2.5)):
        m.prop(PROP_CRATE, x, z, y=y)
    for x, z, y in ((-26, -12, -5), (-8, -20, -5), (18, 10, 0), (-12, 18, 0), (28, -18, 0), (4, 0, -2.5)):
        m.prop(PROP_BREAKABLE, x, z, y=y)
    for x, z, y in ((18, 18, 5.3), (-19, 21, 5.6), (-14, -6, -5), (3, -24, -2.5), (-28, 8, 0), (26, 12, 0),
                    (16, -24, 0.3)):
        m.prop(PICKUP_SPAWNER, x, z, y=y)

    m.player_spawns([(28, -24), (23, -26), (31, -19)], look_at=(-6, -4))
    for x, z, y in ((-20, 12, 0), (10, 16, 0), (-20, -10, -5), (-8, -14, -5), (-26, 1, -2.5), (0, 24, 0),
                    (31, 12.5, 0), (4, -4, -2.5), (-32.5, -6, 0)):
        m.enemy_spawn((x, z, y), look_at=(26, -22))

    m.zone("Pit Floor", "#b08a60", -30, -26, 0, -2, y0=-10, y1=-3)
    m.zone("Flooded Sump", "#4a8090", -30, -26, -18, -16, y0=-10, y1=-3)
    m.zone("North Shelf", "#a09070", -30, -2, 6, 4, y0=-6, y1=-0.5)
    m.zone("East Shelf", "#a08a6a", 0, -26, 6, -2, y0=-6, y1=-0.5)
    m.zone("Crusher Plant", "#c06030", 8, 9, 35, 30)
    m.zone("Site Cabins", "#7090c0", -35, 9, -6, 30)
    m.zone("Block Yard", "#c0b8a0", -6, 9, 8, 30)
    m.zone("West Rim", "#8a8070", -35, -30, -30, 9)
    m.zone("North Rim", "#9a9080", -30, 4, 8, 9)
    m.zone("Haul Yard", "#d0a030", 6, -16, 35, 9)
    m.zone("Weighbridge", "#a0a0a0", 6, -30, 35, -16)
    m.zone("South Rim", "#8a8a7a", -30, -30, 6, -26)

    m.standard_sounds(wind_pitch=0.85, wind_volume=0.34, music_volume=0.45)
    m.sound("Crusher Rumble", CLIP_WIND, position=[18, 6, 18], volume=0.5, pitch=0.35, spatial=1, max_distance=24)
    m.sound("Sump Water", CLIP_WIND, position=[-24, -5.4, -21], volume=0.35, pitch=0.5, spatial=1, max_distance=16)
    m.sound("Pit Wind", CLIP_WIND, position=[-12, -3, -12], volume=0.4, pitch=0.65, spatial=1, max_distance=26)

    m.decor.append({"name": "Crusher Dust", "position": [18, 9.4, 18], "rotation": [-80, 0, 0], "components": [
        {"type": "ParticleSystem", "looping": True, "duration": 5, "burstCount": 0, "emissionRate": 4,
         "startLifetime": 6, "startSpeed": 0.9, "spreadAngle": 35, "startSize": 1.2, "endSize": 4,
         "startColor": [0.75, 0.72, 0.66, 0.35], "endColor": [0.75, 0.72, 0.66, 0], "sizeVariance": 0.3,
         "maxParticles": 40}]})
    return m
