"""Demo 5, "Mercy Ridge": an abandoned hospital under failing green strip lights, a zombie
mission. The player starts in the courtyard south of the flooded reflecting pool; the dead come
out of the wards in the north wing, the research lab in the east, the quarantine tents in the
south-east, the ambulance bay in the south-west and through the west gate."""

from maplib import PICKUP_SPAWNER, PROP_BARREL, PROP_BREAKABLE, PROP_CRATE, CLIP_WIND
from missionlib import MissionMap, outskirts, CLIP_GROAN, CLIP_GROAN_2, gable, house, lamp, tree


def bed(m, x, z, yaw=0):
    m.box([x, 0.35, z], [0.95, 0.7, 2.0], "sheet", yaw=yaw)
    m.box([x, 0.8, z], [0.95, 0.25, 0.1], "steel", yaw=yaw, solid=False)


def vehicle(m, x, z, yaw, color, length=4.2, width=1.8, height=1.4, name=None, stripe=None):
    m.box([x, height / 2, z], [width, height, length], color, yaw=yaw, tag="Metal", name=name)
    m.box([x, height + 0.2, z], [width * 0.9, 0.4, length * 0.5], color, yaw=yaw, solid=False)
    if stripe:
        m.box([x, height * 0.55, z], [width + 0.04, 0.25, length * 0.96], stripe, yaw=yaw, solid=False)


def tent(m, x0, z0, x1, z1, doors, name):
    house(m, x0, z0, x1, z1, 2.6, "canvas", doors=doors, door_top=2.1, thick=0.15)
    gable(m, x0, z0, x1, z1, 2.6, 1.4, "canvas2", along_x=False, overhang=0.2, solid=True)
    m.block(x0 + 0.1, z0 + 0.1, x1 - 0.1, z1 - 0.1, 0, 0.03, "tarp", solid=False, shade=False)
    m.block(x0 + 0.4, z1 - 1.2, x0 + 2.2, z1 - 0.2, 0, 0.9, "crate")  # supply boxes
    m.block((x0 + x1) / 2 - 0.2, z0 - 0.1, (x0 + x1) / 2 + 0.2, z0 - 0.05, 1.6, 2.0, "red", solid=False, name=name)


def build():
    m = MissionMap("Demo 5", 32, 28, zombies=True)
    m.palette = {
        "paving": "#545a57", "asphalt": "#2e3133", "tile": "#7f9a92", "wall": "#d2d9d4", "wall2": "#a9b5b0",
        "trim": "#4e5c58", "roof": "#4a5450", "sheet": "#c7d2cc", "steel": "#7d8a88", "glass": "#88ffc8",
        "glow": "#4cff9a", "lab": "#9fb1ad", "tank": "#2f8a62", "canvas": "#b9b49a", "canvas2": "#a6a088",
        "tarp": "#4d5a3f", "crate": "#6f6a4c", "red": "#b02424", "white": "#dfe5e2", "ambulance": "#d9dcd6",
        "car": "#4b4f63", "car2": "#6a3a34", "concrete": "#7c837f", "sandbag": "#8a8362", "pole": "#25292a",
        "bark": "#2f2a22", "dead": "#3c3a30", "planter": "#5a5f55", "soil": "#2c2a22", "water": "#4f8a70b0",
        "silt": "#233026", "hill": "#101814", "city": "#0c1210", "window": "#7dffb8", "hazard": "#c8a030", "sign": "#2d5f9a",
    }
    m.settings = {"ambientLight": [0.3, 0.34, 0.33], "skyColor": [0.1, 0.16, 0.12], "fog": True,
                  "fogColor": [0.13, 0.17, 0.16], "fogStartDistance": 8, "fogEndDistance": 58}
    m.sun = {"rotation": [50, -130, 0], "color": [0.82, 0.94, 0.9], "intensity": 0.65}

    pool = (-8, -1, 4, 8)
    m.ground(0, -3.5, "paving", holes=[pool])
    m.water(*pool, surface_y=-0.4, depth=1.8, color="water", floor_color="silt", name="Reflecting Pool",
            exits=[("south", (-2, -1))])
    # The pool's rim: knee-high, with a gap on the south side where the steps went down.
    m.wall((-8.4, -1.4), (4.4, -1.4), 0.6, 0.4, "concrete", gaps=[(5.4, 7.4)])
    m.wall((-8.4, 8.4), (4.4, 8.4), 0.6, 0.4, "concrete")
    m.wall((-8.2, -1.2), (-8.2, 8.2), 0.6, 0.4, "concrete")
    m.wall((4.2, -1.2), (4.2, 8.2), 0.6, 0.4, "concrete")
    m.block(-3, -1.2, -1, -0.6, -0.4, -0.15, "concrete")  # the top step, just awash
    m.perimeter(3.6, 1, "wall2")
    # Paint on the floor: the ambulance bay's asphalt, the lab apron.
    m.block(-32, -28, -8, -6, 0, 0.02, "asphalt", solid=False, shade=False)
    m.block(12, -28, 32, -2, 0, 0.02, "tarp", solid=False, shade=False)
    for x in (-30, -26, -22, -18, -14):
        m.block(x, -27.8, x + 0.15, -20.5, 0, 0.03, "white", solid=False, shade=False)  # parking bays
    m.block(-31, -9.2, -9, -8.8, 0, 0.03, "hazard", solid=False, shade=False)
    m.block(-2.5, -16, 2.5, -15.6, 0, 0.03, "hazard", solid=False, shade=False)

    # North: the ward wing, four wards off a corridor, its roof reached by a ramp in the alley.
    wx0, wz0, wx1, wz1 = -28, 14, 8, 26
    house(m, wx0, wz0, wx1, wz1, 4, "wall", doors={"s": [(4, 6.5), (16, 19), (30.5, 33)], "w": [(5, 7)]},
          door_top=2.6)
    m.block(wx0 - 0.3, wz0 - 0.3, wx1 + 0.3, wz1 + 0.3, 4, 4.3, "roof", name="Ward Roof")
    m.wall((wx0 - 0.3, wz0 - 0.1), (wx1 + 0.3, wz0 - 0.1), 0.9, 0.3, "wall2", y0=4.3, gaps=[(20, 22)])
    m.wall((wx0, 17.5), (wx1, 17.5), 4, 0.25, "wall2", gaps=[(4, 5.5), (13, 14.5), (22, 23.5), (31, 32.5)],
           gap_top=2.4)
    for x in (-19, -10, -1):
        m.wall((x, 17.6), (x, 25.8), 4, 0.25, "wall2")
    for x in (-26, -21, -17, -12, -8, -3, 1, 6):
        bed(m, x, 24.3)
    m.block(-27.6, 14.3, -25.5, 15.2, 0, 1.1, "steel", name="Nurses' Desk")
    m.block(-5, 14.4, -2, 15.1, 0, 1.6, "steel")  # a toppled cabinet
    for x in (-25, -16, -7, 2):
        m.block(x, wz0 - 0.25, x + 2.5, wz0 - 0.21, 1.4, 2.6, "window", solid=False, emissive="#1f6a44")
    m.box([-10, 4.9, 14.2], [1.6, 1.6, 0.2], "white", solid=False)
    m.box([-10, 4.9, 14.05], [1.2, 0.35, 0.1], "red", solid=False, emissive="#601010")
    m.box([-10, 4.9, 14.05], [0.35, 1.2, 0.1], "red", solid=False, emissive="#601010")
    m.ramp([9.2, 0, 2], 2, 4.3, 10, 0, "concrete", name="Roof Ramp")
    m.block(8.2, 12, 10.2, 14.6, 4, 4.3, "concrete")
    # The covered walk in front of the wing.
    for x in (-26, -17, -6, 1, 7):
        m.cylinder([x, 1.6, 11.2], 0.35, 3.2, "steel")
    m.block(-28, 10.6, 8, 13.9, 3.2, 3.4, "sign", name="Walkway Canopy")

    # East: the research lab, a gantry round its tanks.
    lx0, lz0, lx1, lz1 = 14, 2, 30, 26
    house(m, lx0, lz0, lx1, lz1, 5, "lab", doors={"w": [(4, 7), (16, 19)]}, door_top=2.8)
    m.block(lx0 - 0.3, lz0 - 0.3, lx1 + 0.3, lz1 + 0.3, 5, 5.3, "roof", name="Lab Roof")
    m.ramp([17.5, 0, 3.3], 2, 3.0, 9, 90, "steel", name="Gantry Ramp")
    m.block(26.5, 2.2, 29.8, 25.8, 2.8, 3.0, "steel", name="Gantry")
    m.wall((26.5, 5), (26.5, 25.8), 1.0, 0.08, "steel", y0=3.0)
    for x in (18, 22):
        m.cylinder([x, 1.5, 22.5], 2.2, 3, "glass", emissive="#1c6a3c", name="Specimen Tank")
        m.cylinder([x, 3.15, 22.5], 2.4, 0.3, "steel", solid=False)
        m.cylinder([x, 0.15, 22.5], 2.4, 0.3, "steel", solid=False)
    for z in (10, 14):
        m.block(16, z, 24, z + 1, 0, 1.0, "steel")
        m.block(16.5, z + 0.2, 18, z + 0.8, 1.0, 1.4, "glass", solid=False, emissive="#105030")
    m.block(15, 24.6, 16.5, 25.8, 0, 2.2, "steel")  # server cabinet
    for z in (4, 12, 20):
        m.block(lx1 + 0.21, z, lx1 + 0.25, z + 3, 1.4, 3.6, "window", solid=False, emissive="#1f6a44")
    m.block(lx0 - 0.25, 11, lx0 - 0.21, 16, 1.4, 3.6, "window", solid=False, emissive="#1f6a44")

    # South-east: the quarantine camp, tents behind sandbags.
    tent(m, 14, -24, 20, -18, {"n": [(2, 4)]}, "Tent Cross")
    tent(m, 24, -24, 30, -18, {"n": [(2, 4)]}, "Tent Cross 2")
    tent(m, 24, -12, 30, -6, {"w": [(2, 4)]}, "Tent Cross 3")
    m.sandbags((12, -4), (18, -4), "sandbag")
    m.sandbags((9, -17), (9, -22), "sandbag")
    m.block(21, -16, 22, -13, 0, 1.5, "concrete", name="Jersey Barrier")
    m.block(20.5, -27.5, 23.5, -25.5, 0, 1.8, "steel", name="Generator")
    m.block(21, -27.1, 23, -25.9, 1.8, 2.3, "trim", solid=False)

    # South-west: the ambulance bay, a guard tower over the gate.
    vehicle(m, -24, -12, 0, "ambulance", length=5.6, width=2.2, height=2.4, name="Ambulance", stripe="red")
    vehicle(m, -19.5, -11, 10, "ambulance", length=5.6, width=2.2, height=2.4, stripe="red")
    vehicle(m, -28, -18, 90, "car")
    vehicle(m, -16, -22, 70, "car2")
    vehicle(m, -22, -25, 95, "car")
    m.block(-13, -25, -11, -23, 0, 2.6, "wall2", name="Security Booth")
    m.block(-13.3, -25.3, -10.7, -22.7, 2.6, 2.8, "roof")
    m.block(-30, -8, -26, -7.2, 0, 1.0, "concrete")
    for px in (-7.4, -4.6):
        for pz in (-23.4, -20.6):
            m.box([px, 1.5, pz], [0.3, 3.0, 0.3], "steel")
    m.block(-7.6, -23.6, -4.4, -20.5, 3.0, 3.2, "steel", name="Tower Platform")
    m.wall((-7.6, -23.5), (-4.4, -23.5), 1.0, 0.15, "steel", y0=3.2)
    m.wall((-7.5, -23.6), (-7.5, -20.5), 1.0, 0.15, "steel", y0=3.2)
    m.wall((-4.5, -23.6), (-4.5, -20.5), 1.0, 0.15, "steel", y0=3.2)
    m.ramp([-6, 0, -12.5], 2, 3.2, 8, 180, "steel", name="Tower Ramp")

    # The courtyard: planters, benches, dead trees, strip lights.
    for x, z in ((-16, 6), (-22, -2), (9, 8.5)):
        m.block(x - 1.2, z - 1.2, x + 1.2, z + 1.2, 0, 0.8, "planter")
        m.block(x - 1.0, z - 1.0, x + 1.0, z + 1.0, 0.8, 0.82, "soil", solid=False, shade=False)
        tree(m, x, z, 5, "dead", "dead", width=2.0, y=0.8)
    for x, z, yaw in ((-14, -4, 0), (-2, -13, 0)):
        m.box([x, 0.45, z], [2.2, 0.9, 0.6], "steel", yaw=yaw)
    m.block(-2, 9.6, 2, 10.2, 0, 2.0, "wall2", name="Memorial Wall")
    m.block(-1.6, 9.5, 1.6, 9.6, 1.2, 1.8, "sign", solid=False)
    for x, z in ((-12, -8), (10, -9), (-24, 6), (6, 13)):
        lamp(m, x, z, height=4.5, light="#c8ffe0", glow="#60ff9c", pool=(0.6, 1.0, 0.75, 0.14))

    # Beyond the walls: the dark town and the hills.
    outskirts(m, "city")
    for x, z, w, h, d in ((-60, 60, 30, 22, 20), (-20, 70, 24, 30, 20), (30, 66, 40, 18, 24), (75, 20, 20, 26, 40),
                          (70, -50, 30, 14, 30), (-70, -40, 26, 20, 30), (0, -70, 40, 12, 20)):
        m.backdrop([x, h / 2, z], [w, h, d], "city")
        m.backdrop([x, h * 0.6, z - d / 2 - 0.1 if z > 0 else z + d / 2 + 0.1], [w * 0.2, 1.2, 0.1], "window",
                   emissive="#1c4a30", unlit=True)
    for x, z, base, h in ((-90, 40, 90, 20), (90, 70, 100, 24), (10, 110, 120, 18), (-40, -100, 110, 16)):
        m.pyramid([x, -0.5, z], base, h, "hill", yaw=x % 40, solid=False)

    # Props, pickups.
    for x, z in ((-10, -18), (13, -16), (23, -15.5), (-29, -3), (10.5, 24), (-26, -26)):
        m.prop(PROP_BARREL, x, z)
    for x, z in ((-14, -26), (28, -14.5), (-30, 12), (16, 0.5), (-2, -24)):
        m.prop(PROP_CRATE, x, z)
    for x, z in ((-22, 16), (-6, 19.5), (24, 16), (28.5, -20), (-29, -24), (18.5, -10)):
        m.prop(PROP_BREAKABLE, x, z)
    for x, z, y in ((-10, 20, 4.3), (28, 14, 3.0), (27, -21, 0), (-6, -22, 3.2), (-5, 21.5, 0), (-16, -16, 0),
                    (-2, 12, 0)):
        m.prop(PICKUP_SPAWNER, x, z, y=y)

    # The player holds the courtyard; the dead come out of every building.
    m.player_spawns([(-2, -8), (2, -9), (-6, -6)], look_at=(-2, 8))
    m.zombie_spawn((-23.25, 21.5), [(-23.25, 16), (-23, 11), (-19, 2), (-12, -3), (-5, -6)])
    m.zombie_spawn((-14.25, 21.5), [(-14.25, 16), (-10.5, 15.5), (-10.5, 11), (-10.5, 0), (-9, -3), (-6, -5.5)])
    m.zombie_spawn((3.75, 21.5), [(3.75, 16), (3.75, 11), (7, 6), (6, -4), (3, -7)])
    m.zombie_spawn((20, 18), [(15, 19.5), (12, 18), (12, 2), (6, -4), (3, -7)])
    m.zombie_spawn((17, -21), [(17, -15), (10, -11), (4, -9)])
    m.zombie_spawn((27, -9), [(22, -9), (14, -6.5), (6, -6)])
    m.zombie_spawn((-27, -22), [(-22, -18), (-14, -12), (-6, -8)])
    m.zombie_spawn((-30, 4), [(-24, 4), (-17, 1.5), (-10, -3), (-5, -6)])

    m.zone("North Wards", "#9ad0b8", -28, 14, 8, 28)
    m.zone("Covered Walk", "#7a9a8a", -32, 10, 8, 14)
    m.zone("Reflecting Pool", "#3a8a6a", -9, -2, 5, 9)
    m.zone("Courtyard", "#b0c8a0", -32, -6, 12, 10)
    m.zone("Service Alley", "#708078", 8, -2, 14, 28)
    m.zone("Research Lab", "#50e0a0", 14, -2, 32, 28)
    m.zone("Quarantine Camp", "#d0c080", 12, -28, 32, -2)
    m.zone("Ambulance Bay", "#e06060", -32, -28, -8, -6)
    m.zone("Gate Tower", "#a0a0a0", -8, -28, 12, -6)

    m.standard_sounds(wind_pitch=0.55, wind_volume=0.25, music_volume=0.4)
    m.sound("Ward Groans", CLIP_GROAN, position=[-14, 1.5, 22], volume=0.35, pitch=0.8, spatial=1, max_distance=18)
    m.sound("Lab Groans", CLIP_GROAN_2, position=[22, 1.5, 18], volume=0.3, pitch=0.9, spatial=1, max_distance=16)
    m.sound("Lab Hum", CLIP_WIND, position=[20, 1.5, 22.5], volume=0.45, pitch=2.2, spatial=1, max_distance=14)
    m.sound("Pool Water", CLIP_WIND, position=[-2, -0.3, 3.5], volume=0.35, pitch=0.5, spatial=1, max_distance=16)

    m.decor.append({"name": "Tank Bubbles", "position": [18, 0.4, 22.5], "rotation": [-90, 0, 0], "components": [
        {"type": "ParticleSystem", "looping": True, "duration": 3, "burstCount": 0, "emissionRate": 5,
         "startLifetime": 1.6, "startSpeed": 1.4, "spreadAngle": 10, "startSize": 0.12, "endSize": 0.2,
         "startColor": [0.6, 1, 0.75, 0.6], "endColor": [0.6, 1, 0.75, 0], "sizeVariance": 0.3,
         "maxParticles": 30}]})
    return m
