"""Demo 2, "Oasis Outpost": a mud-brick desert village around a spring, in a low golden sun.
Side 1 starts at the caravanserai in the west, side 2 at the fort gate in the east; the oasis
pool with its palms sits in the market square between them, the rooftops and the water tower
overlook it."""

from maplib import Map, PICKUP_SPAWNER, PROP_BARREL, PROP_BREAKABLE, PROP_CRATE, CLIP_WIND


def house(m, x0, z0, x1, z1, h, color, roof, doors=(), roof_ramp=None):
    """A flat-roofed mud-brick house; doors are (side, from, to) with side one of "n s w e"."""
    gaps = {"n": [], "s": [], "w": [], "e": []}
    for side, a, b in doors:
        gaps[side].append((a, b))
    m.wall((x0, z0), (x1, z0), h, 0.5, color, gaps=gaps["s"], gap_top=2.4)
    m.wall((x0, z1), (x1, z1), h, 0.5, color, gaps=gaps["n"], gap_top=2.4)
    m.wall((x0, z0), (x0, z1), h, 0.5, color, gaps=gaps["w"], gap_top=2.4)
    m.wall((x1, z0), (x1, z1), h, 0.5, color, gaps=gaps["e"], gap_top=2.4)
    m.block(x0 - 0.25, z0 - 0.25, x1 + 0.25, z1 + 0.25, h, h + 0.3, roof)
    # A knee-high parapet round the roof: cover for whoever climbs up.
    m.wall((x0 - 0.25, z0 - 0.1), (x1 + 0.25, z0 - 0.1), 0.8, 0.3, color, y0=h + 0.3)
    m.wall((x0 - 0.25, z1 + 0.1), (x1 + 0.25, z1 + 0.1), 0.8, 0.3, color, y0=h + 0.3)
    if roof_ramp:
        fx, fz, yaw, length = roof_ramp
        m.ramp([fx, 0, fz], 2.4, h + 0.3, length, yaw, "stone")


def build():
    m = Map("Demo 2", 36, 30)
    m.palette = {
        "sand": "#c9a874", "adobe": "#c48a55", "adobe2": "#b37548", "adobe3": "#d6a46c", "roof": "#9a6a43",
        "stone": "#a89886", "rim": "#8c7c68", "palm": "#7a5a3a", "leaf": "#5f7d3a", "cloth1": "#b8412f",
        "cloth2": "#2f6f8f", "cloth3": "#d8b03a", "wood": "#7d5a38", "iron": "#5a5048", "tower": "#d9c9a8",
        "dune": "#d4b27c", "mesa": "#a8623c", "water": "#3f8f8cb4", "mud": "#6b5a3c",
    }
    m.settings = {"ambientLight": [0.55, 0.48, 0.4], "skyColor": [0.62, 0.7, 0.84], "fog": True,
                  "fogColor": [0.87, 0.77, 0.62], "fogStartDistance": 25, "fogEndDistance": 150}
    m.sun = {"rotation": [28, 110, 0], "color": [1, 0.84, 0.62], "intensity": 1.15}

    pool = (-6, -5, 6, 5)
    m.ground(0, -3.5, "sand", holes=[pool])
    m.water(*pool, surface_y=-0.7, depth=2.2, color="water", floor_color="mud", name="Oasis Pool",
            exits=[("east", (6, 0))])
    # Stone rim, waist-high on two sides (cover), low on the others (jump in, climb out).
    m.block(-7, -6, 7, -5, 0, 1.0, "rim")
    m.block(-7, 5, 7, 6, 0, 1.0, "rim")
    m.block(-7, -5, -6, 5, 0, 0.3, "rim")
    m.block(6, -5, 7, 5, 0, 0.3, "rim")
    for x, z, h in ((-8.5, -7.5, 7), (8.2, 7.6, 8), (-8, 7.8, 6), (8.6, -7.2, 7.5)):
        m.cylinder([x, h / 2, z], 0.45, h, "palm", shade=False)
        m.box([x, h + 0.2, z], [3.2, 0.3, 3.2], "leaf", yaw=30, solid=False)
        m.box([x, h + 0.1, z], [3.4, 0.25, 1.2], "leaf", yaw=-20, solid=False)
    m.perimeter(5, 1, "adobe2")

    # West: the caravanserai, side 1's start, a courtyard with arcades and two gates.
    cx0, cz0, cx1, cz1 = -35, -12, -23, 12
    m.wall((cx0, cz0), (cx1, cz0), 4, 0.8, "adobe")
    m.wall((cx0, cz1), (cx1, cz1), 4, 0.8, "adobe")
    m.wall((cx1, cz0), (cx1, cz1), 4, 0.8, "adobe", gaps=[(4, 8), (16, 20)], gap_top=3)
    m.block(cx0, cz0, cx1, cz0 + 3, 4, 4.3, "roof")  # covered walk along the south wall
    for x in (-33, -29, -25):
        m.block(x, cz0 + 2.6, x + 0.5, cz0 + 3.1, 0, 4, "adobe3")
    m.ramp([-30, 0, 4], 2.4, 4.3, 8, 180, "stone", name="Caravanserai Stairs")
    m.block(-31.2, -11.9, -28.8, -4, 4, 4.3, "roof")
    for z in (-2, 2):
        m.crate_stack(-32, z, "wood", levels=2)

    # East: the fort, side 2's start, behind a gatehouse with a walkway over the gate.
    fx0, fx1 = 24, 35
    m.wall((fx0, -30), (fx0, -6), 5, 1.2, "adobe2")
    m.wall((fx0, 6), (fx0, 30), 5, 1.2, "adobe2")
    m.block(fx0 - 1.5, -6, fx0 + 1.5, -3.5, 0, 6, "adobe2", name="Gate Tower South")
    m.block(fx0 - 1.5, 3.5, fx0 + 1.5, 6, 0, 6, "adobe2", name="Gate Tower North")
    m.block(fx0 - 1.5, -3.5, fx0 + 1.5, 3.5, 4, 4.5, "roof", name="Gate Walk")
    m.wall((fx0 - 1.6, -3.5), (fx0 - 1.6, 3.5), 1, 0.3, "adobe2", y0=4.5)
    m.ramp([fx1 - 1.5, 0, -14], 2.4, 4.5, 9, 0, "stone", name="Fort Stairs")
    m.block(fx0 + 0.6, -5, fx1, -3.5, 4, 4.5, "roof")
    m.block(fx1 - 2.7, -5, fx1, -3.5, 0, 0.01, "roof", solid=False)
    house(m, 27, 10, 34, 18, 3.2, "adobe3", "roof", doors=[("s", 2, 4.5), ("w", 3, 5)])
    house(m, 27, -22, 34, -15, 3.2, "adobe", "roof", doors=[("n", 3, 5.5)])

    # The village between them.
    house(m, -18, 10, -10, 18, 3.6, "adobe", "roof", doors=[("s", 1.5, 4), ("e", 2, 4.5)],
          roof_ramp=(-19.5, 6, 0, 8))
    house(m, -18, -19, -9, -11, 3.2, "adobe3", "roof", doors=[("n", 5, 7.5), ("w", 2, 4)])
    house(m, 10, 11, 18, 20, 4.2, "adobe2", "roof", doors=[("s", 2, 4.5), ("w", 4, 6)],
          roof_ramp=(19.5, 6, 0, 9))
    house(m, 9, -20, 17, -12, 3.4, "adobe", "roof", doors=[("n", 1.5, 4), ("e", 3, 5.5)])
    house(m, -4, 18, 4, 26, 3.0, "adobe3", "roof", doors=[("s", 3, 5.5)])
    house(m, -3, -26, 5, -19, 3.0, "adobe2", "roof", doors=[("n", 2, 4.5), ("w", 2, 4)])

    # The market square round the pool: stalls with cloth awnings, pots, low walls.
    for x, z, cloth, yaw in ((-12, -3, "cloth1", 0), (-12, 3, "cloth2", 0), (12, -2, "cloth3", 0),
                             (12, 3.5, "cloth1", 0), (0, 10, "cloth2", 90), (0, -10, "cloth3", 90)):
        m.box([x, 0.5, z], [2.4, 1.0, 1.2], "wood", yaw=yaw)
        for dx in (-1.1, 1.1):
            for dz in (-0.55, 0.55):
                px, pz = (x + dx, z + dz) if yaw == 0 else (x + dz, z + dx)
                m.box([px, 1.25, pz], [0.1, 2.5, 0.1], "wood", solid=False)
        m.box([x, 2.55, z], [2.7, 0.08, 1.6], cloth, yaw=yaw, solid=False, shade=False)
    m.wall((-20.5, -8), (-20.5, -2), 1.1, 0.6, "adobe3")
    m.wall((-20.5, 3), (-20.5, 8), 1.6, 0.6, "adobe3")
    m.wall((19, -9), (19, -4), 1.2, 0.6, "adobe3")
    m.wall((19, 4), (19, 9), 1.8, 0.6, "adobe3")
    # A ruined wall across the south lane, broken to several heights.
    for x, h in ((-8, 2.6), (-6, 1.4), (-4, 2.2), (2, 0.9), (4, 2.8), (6, 1.6)):
        m.block(x - 1, -15.4, x + 1, -14.6, 0, h, "adobe2")

    # The water tower north-west of the square, a platform reached by a long ramp.
    for x, z in ((-21, 20), (-17, 20), (-21, 24), (-17, 24)):
        m.block(x - 0.25, z - 0.25, x + 0.25, z + 0.25, 0, 5, "iron")
    m.block(-21.6, 19.4, -16.4, 24.6, 5, 5.3, "wood", name="Tower Deck")
    m.cylinder([-19, 7, 22], 4, 3.4, "tower")
    m.ramp([-14.6, 0, 28.4], 2, 5.3, 10, -90, "wood", name="Tower Ramp")
    # The minaret, a landmark seen from every corner.
    m.cylinder([22, 7, 24], 3, 14, "tower", solid=True)
    m.cylinder([22, 14.8, 24], 3.6, 1.6, "adobe3", solid=False)

    # Props, pickups.
    for x, z in ((-25, -14), (-9, 9), (8, -9), (21, 14), (-2, 16), (15, -25)):
        m.prop(PROP_BARREL, x, z)
    for x, z in ((-14, 6), (6, 14), (17, -6), (-27, 20), (28, -26)):
        m.prop(PROP_CRATE, x, z)
    for x, z in ((-10, -8), (10, 8), (-3, -22), (3, 22), (-26, -22), (29, 24)):
        m.prop(PROP_BREAKABLE, x, z)
    for x, z, y in ((0, -13, 0), (-14, 14, 0), (13.5, 15.5, 0), (-19, 22, 5.3), (30, 0, 0), (-29, 0, 0)):
        m.prop(PICKUP_SPAWNER, x, z, y=y)

    m.team_spawns([(-26, -6), (-30.5, -6), (-26, 6), (-27.5, 9.5)],
                  [(30, -6), (30, -1), (30, 4), (27, -9)])
    m.solo_spawns([(-33, -26), (-10, -26), (22, -27), (33, 26), (8, 26), (-31, 26), (-14, 0), (15, 0)])

    m.zone("Caravanserai", "#e0a050", -36, -13, -22, 13)
    m.zone("Fort Gate", "#d05040", 22, -30, 36, 30)
    m.zone("Camel Pens", "#c0a070", -36, -30, -22, -13)
    m.zone("Old Well", "#90b0a0", -36, 13, -22, 30)
    m.zone("Oasis", "#40b0b0", -8, -7, 8, 7)
    m.zone("Market", "#e0c040", -22, -9, 22, 9)
    m.zone("Water Tower", "#8080e0", -23, 18, -13, 30)
    m.zone("North Quarter", "#a0d070", -22, 9, 22, 30)
    m.zone("South Quarter", "#c08060", -22, -30, 22, -9)

    m.standard_sounds(wind_pitch=0.8, wind_volume=0.4)
    m.sound("Spring", CLIP_WIND, position=[0, -0.5, 0], volume=0.45, pitch=0.6, spatial=1, max_distance=25)

    # Dunes and mesas beyond the walls.
    m.outskirts("dune")
    for x, z, sx, sy, sz, yaw in ((-75, -40, 70, 14, 40, 20), (75, 40, 80, 18, 50, -15), (20, -85, 100, 12, 36, 5),
                                  (-60, 55, 60, 10, 30, 40), (85, -45, 50, 12, 40, 70)):
        m.piece("Sphere", [x, 0, z], [sx, sy, sz], "dune", rotation=[0, yaw, 0], solid=False, shade=False)
    for x, z, d, h in ((-40, 95, 40, 24), (70, -100, 45, 32), (-105, 15, 30, 18)):
        m.cylinder([x, h / 2, z], d, h, "mesa", solid=False)
    return m
