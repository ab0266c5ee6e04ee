"""Demo 10, "Frostline": a snowed-in radar station in the mountains under a grey sky. Side 1
starts at the bunker in the south, side 2 at the radar station in the north; a frozen trench
runs across the middle, the pump house's cooling pond lies in the east and the guard tower
and fuel depot flank the west."""

from maplib import Map, PICKUP_SPAWNER, PROP_BARREL, PROP_BREAKABLE, PROP_CRATE, CLIP_WIND


def pine(m, x, z, h=6, solid=True):
    m.cylinder([x, h * 0.2, z], 0.5, h * 0.4, "bark", solid=solid, shade=False)
    for i, (w, y) in enumerate(((3.4, 0.5), (2.6, 0.68), (1.6, 0.86))):
        m.box([x, h * y, z], [w, h * 0.22, w], "pine" if i != 2 else "pinesnow", yaw=45 * i + x * 7 % 30,
              solid=False)


def build():
    m = Map("Demo 10", 30, 30)
    m.palette = {
        "snow": "#d3dbe2", "snow2": "#e9eef2", "ice": "#b9d3e0", "rock": "#6d7378", "concrete": "#8a9096",
        "bunker": "#7b8288", "roof": "#e2e7ea", "metal": "#4f6170", "red": "#9c3a32", "wood": "#6e5640",
        "bark": "#4c3a2c", "pine": "#2f4a3a", "pinesnow": "#c9d6d6", "tank": "#a7afb5", "radar": "#d8dde0",
        "sandbag": "#9b9680", "water": "#2b4a5cc8", "gravel": "#4a4e50", "mountain": "#8e98a2",
        "peak": "#eef2f5", "lamp": "#fff0c0",
    }
    m.settings = {"ambientLight": [0.6, 0.64, 0.7], "skyColor": [0.79, 0.81, 0.84], "fog": True,
                  "fogColor": [0.8, 0.84, 0.88], "fogStartDistance": 14, "fogEndDistance": 95}
    m.sun = {"rotation": [32, -60, 0], "color": [0.93, 0.96, 1.0], "intensity": 0.75}

    pond = (14, -8, 26, 4)
    trench = (-18, -2, 10, 2)
    m.ground(0, -3.5, "snow", holes=[pond, trench])
    m.water(*pond, surface_y=-0.8, depth=2.2, color="water", floor_color="gravel", name="Cooling Pond",
            exits=[("east", (26, -2))])
    # Floe slabs to hop across; a low concrete lip round the pond.
    m.block(17, -3, 19, -1, -0.85, -0.55, "ice", name="Ice Floe")
    m.block(21, -6, 23.5, -4, -0.85, -0.55, "ice", name="Ice Floe 2")
    m.block(13.6, -8.4, 26.4, -8, 0, 0.35, "concrete")
    m.block(13.6, 4, 26.4, 4.4, 0, 0.35, "concrete")
    # The trench: a floor 1.6 m down, ramps out at both ends, sandbags on its lips.
    m.block(-18, -2, 10, 2, -2.2, -1.6, "gravel", name="Trench Floor")
    m.ramp([-18, -1.6, 0], 4, 1.6, 5, 90, "snow2", name="Trench West Ramp")
    m.ramp([10, -1.6, 0], 4, 1.6, 5, -90, "snow2", name="Trench East Ramp")
    for x0, x1 in ((-13, -7), (-3, 3), (6, 9)):
        m.sandbags((x0, 2.5), (x1, 2.5), "sandbag", height=0.7)
        m.sandbags((x0 + 1, -2.5), (x1 - 1, -2.5), "sandbag", height=0.7)
    m.block(-6, -2, -5, 2, -1.6, -0.4, "wood", name="Trench Traverse")
    m.perimeter(4.5, 1.2, "rock")

    # South: side 1's bunker, half dug in, its roof a snow berm reached by ramps.
    bx0, bz0, bx1, bz1 = -10, -28, 8, -20
    m.wall((bx0, bz1), (bx1, bz1), 2.6, 0.8, "bunker", gaps=[(3, 6), (12, 15)], gap_top=2.0)
    m.wall((bx0, bz0), (bx1, bz0), 2.6, 0.8, "bunker")
    m.wall((bx0, bz0), (bx0, bz1), 2.6, 0.8, "bunker")
    m.wall((bx1, bz0), (bx1, bz1), 2.6, 0.8, "bunker")
    m.block(bx0 - 0.4, bz0 - 0.4, bx1 + 0.4, bz1 + 0.4, 2.6, 3.1, "roof", name="Bunker Roof")
    m.block(bx0 + 2, bz1 - 0.1, bx1 - 2, bz1 + 0.4, 1.7, 1.9, "#1c2024", solid=False)  # the firing slit
    m.ramp([-12, 0, -18], 3, 3.1, 7.5, 180, "snow2", name="Bunker West Ramp")
    m.ramp([10, 0, -18], 3, 3.1, 7.5, 180, "snow2", name="Bunker East Ramp")
    m.block(-13.5, -28, -10.4, -25.6, 0, 3.1, "snow2")
    m.block(8.4, -28, 11.5, -25.6, 0, 3.1, "snow2")
    m.wall((bx0 - 0.4, bz1 + 0.2), (bx1 + 0.4, bz1 + 0.2), 0.8, 0.5, "sandbag", y0=3.1, gaps=[(8, 10)])

    # North: side 2's radar station, a hut and a dish tower with a ramp to its deck.
    rx0, rz0, rx1, rz1 = -4, 20, 12, 28
    m.wall((rx0, rz0), (rx1, rz0), 3.2, 0.4, "red", gaps=[(2, 4.5), (10, 12.5)], gap_top=2.4)
    m.wall((rx0, rz1), (rx1, rz1), 3.2, 0.4, "red")
    m.wall((rx0, rz0), (rx0, rz1), 3.2, 0.4, "red", gaps=[(3, 5.5)], gap_top=2.4)
    m.wall((rx1, rz0), (rx1, rz1), 3.2, 0.4, "red")
    m.block(rx0 - 0.4, rz0 - 0.6, rx1 + 0.4, rz1 + 0.4, 3.2, 3.6, "roof", name="Station Roof")
    for x, z in ((-20, 18), (-14, 18), (-20, 24), (-14, 24)):
        m.block(x - 0.3, z - 0.3, x + 0.3, z + 0.3, 0, 6, "metal")
    m.block(-20.8, 17.2, -13.2, 24.8, 6, 6.3, "metal", name="Radar Deck")
    m.wall((-20.8, 17.3), (-13.2, 17.3), 1, 0.15, "metal", y0=6.3)
    m.ramp([-10.4, 0, 8], 2.2, 6.3, 13, 0, "metal", name="Radar Ramp")
    m.block(-11.5, 21, -9.3, 22, 6, 6.3, "metal")
    m.piece("Sphere", [-17, 9, 21], [6, 4, 1.4], "radar", rotation=[20, 30, 0], solid=False)
    m.cylinder([-17, 7.2, 21], 0.6, 1.8, "metal", solid=False)

    # West: guard tower and the fuel depot's lying tanks.
    m.block(-27, -12, -23, -8, 0, 0.3, "concrete")
    for x, z in ((-26.6, -11.6), (-23.4, -11.6), (-26.6, -8.4), (-23.4, -8.4)):
        m.block(x - 0.2, z - 0.2, x + 0.2, z + 0.2, 0.3, 5, "wood")
    m.block(-27.3, -12.3, -22.7, -7.7, 5, 5.3, "wood", name="Tower Deck")
    m.wall((-27.3, -12.2), (-22.7, -12.2), 1.1, 0.15, "wood", y0=5.3)
    m.wall((-27.3, -7.8), (-22.7, -7.8), 1.1, 0.15, "wood", y0=5.3)
    m.box([-25, 7.2, -10], [5, 0.4, 5], "roof", yaw=0, solid=False)
    m.ramp([-25, 0, -22], 1.8, 5.3, 10, 0, "wood", name="Tower Ramp")
    for z in (8, 12.5):
        m.piece("Cylinder", [-24, 1.6, z], [3.2, 9, 3.2], "tank", rotation=[0, 0, 90], tag="Metal", name="Fuel Tank")
        for x in (-27.5, -20.5):
            m.block(x - 0.3, z - 1.4, x + 0.3, z + 1.4, 0, 0.4, "concrete")
    m.block(-29, 4, -19, 4.5, 0, 1.4, "concrete", name="Depot Wall")

    # East: the pump house by the pond.
    m.block(20, 9, 28, 15, 0, 3.4, "concrete", name="Pump House")
    m.block(19.7, 8.7, 28.3, 15.3, 3.4, 3.9, "roof")
    m.block(21, 8.9, 23, 9, 0, 2.4, "#1c2024", solid=False)
    m.cylinder([17.5, 0.5, 6], 0.6, 1, "metal")
    m.box([17.5, 1, 8.5], [0.5, 0.5, 5], "metal", solid=False)

    # Scattered cover: concrete blocks, crates, snow drifts, trees.
    for x, z in ((-3, -12), (3, -13), (-16, -14), (14, -16), (0, 12), (-6, 8), (8, 9), (24, -14), (-2, -6)):
        m.block(x - 0.9, z - 0.5, x + 0.9, z + 0.5, 0, 1.2, "concrete")
    for x, z, sx, sz, yaw in ((-20, -4, 5, 3, 30), (22, 20, 6, 4, -20), (4, -8, 4, 2.5, 10), (-14, 12, 4, 3, 60)):
        m.piece("Sphere", [x, 0, z], [sx, 1.8, sz], "snow2", rotation=[0, yaw, 0])
    for x, z, yaw in ((-9, -9, 0), (11, -7, 90), (-14, 8, 90), (14, 12, 0), (-22, -28, 0)):
        m.box([x, 0.85, z], [2.6, 1.7, 0.6], "concrete", yaw=yaw, name="Barrier")
    m.crate_stack(12, -24, "wood", levels=2)
    m.crate_stack(13.3, -24.3, "wood")
    m.crate_stack(-18, 27, "wood", levels=2)
    for x, z in ((-27, 26), (27, 27), (27, -27), (-28, 0), (18, -21)):
        pine(m, x, z)

    # Props, pickups.
    for x, z in ((-21, 6), (15, 10), (6, -17), (-8, 16), (26, -4), (-14, -24)):
        m.prop(PROP_BARREL, x, z)
    for x, z in ((-5, 14), (18, -12), (-16, -8), (14, 25)):
        m.prop(PROP_CRATE, x, z)
    for x, z in ((2, -16), (-11, 10), (20, 17), (-26, 16), (26, 6)):
        m.prop(PROP_BREAKABLE, x, z)
    for x, z, y in ((-4, 0, -1.6), (-17, 21, 6.3), (-25, -10, 5.3), (24, 12, 3.9), (-1, -24, 0), (4, 24, 0)):
        m.prop(PICKUP_SPAWNER, x, z, y=y)

    m.team_spawns([(-6, -17), (-1, -16), (4, -17), (-14, -20)],
                  [(-1, 16), (4, 17), (9, 16), (15, 22)])
    m.solo_spawns([(-27, -27), (27, -22), (27, 22), (-27, 20), (0, -8), (-12, 4), (12, 6), (-22, -16)])

    m.zone("Bunker", "#8090a0", -16, -30, 14, -14)
    m.zone("Guard Tower", "#a08060", -30, -30, -16, -4)
    m.zone("Drift Field", "#c8d8e8", 14, -30, 30, -10)
    m.zone("No Man's Land", "#b0b0a0", -16, -14, 14, -4)
    m.zone("Trench", "#c0b080", -20, -4, 12, 4)
    m.zone("Cooling Pond", "#40a0d0", 12, -10, 30, 6)
    m.zone("Fuel Depot", "#e0a040", -30, -4, -20, 16)
    m.zone("Motor Pool", "#90a0b0", -20, 4, 18, 16)
    m.zone("Pump House", "#a0c0e0", 18, 6, 30, 16)
    m.zone("Pine Woods", "#5a8a6a", -30, 16, -22, 30)
    m.zone("Radar Station", "#d04840", -22, 16, 30, 30)

    m.standard_sounds(wind_pitch=1.25, wind_volume=0.5, music_volume=0.4)
    m.sound("Pump", CLIP_WIND, position=[24, 1.5, 12], volume=0.45, pitch=1.7, spatial=1, max_distance=16)

    # Mountains all round.
    m.backdrop([0, -0.4, 0], [1000, 0.2, 1000], "snow")
    for x, z, d, h, yaw in ((-75, -60, 90, 42, 10), (5, -95, 110, 55, 40), (80, -70, 80, 36, 20), (100, 5, 70, 30, 5),
                            (75, 80, 100, 48, 30), (-10, 100, 90, 62, 15), (-85, 65, 80, 40, 35),
                            (-105, -5, 70, 32, 0)):
        m.pyramid([x, -1, z], d, h, "mountain", yaw=yaw, solid=False)
        # The snow cap: the top of the same peak, a hair larger so it shows over the rock.
        k = 0.35
        m.pyramid([x, -1 + h * (1 - k) - 0.3, z], d * k * 1.02, h * k * 1.02, "peak", yaw=yaw, solid=False)
    for x, z in ((-40, -36), (-36, 34), (38, 36), (40, -30), (-44, 6), (44, 8), (0, 42), (8, -44)):
        pine(m, x, z, h=9, solid=False)

    for x, z in ((-15, -15), (15, -15), (-15, 15), (15, 15)):
        m.decor.append({"name": "Snowfall", "position": [x, 22, z], "rotation": [90, 0, 0], "components": [
            {"type": "ParticleSystem", "looping": True, "duration": 10, "burstCount": 0, "emissionRate": 45,
             "startLifetime": 14, "startSpeed": 1.6, "speedVariance": 0.4, "spreadAngle": 12, "shapeRadius": 16,
             "startSize": 0.09, "endSize": 0.09, "startColor": [1, 1, 1, 0.9], "endColor": [1, 1, 1, 0.6],
             "maxParticles": 700}]})
    return m
