"""Demo 3, "Canal Works": a refinery by a canal at night under sodium lamps. Side 1 starts in the
old factory hall in the west, side 2 among the storage tanks in the east; the canal splits the
map north to south, crossed by a road bridge and a raised pipe bridge, and the rail siding and
pallet yard give cover on the west bank."""

from maplib import Map, PICKUP_SPAWNER, PROP_BARREL, PROP_BREAKABLE, PROP_CRATE, CLIP_WIND


def lamp(m, x, z, height=5.5, yaw=0):
    m.box([x, height / 2, z], [0.25, height, 0.25], "pole", solid=True, shade=False)
    m.box([x, height + 0.1, z], [0.9, 0.25, 0.5], "pole", yaw=yaw, solid=False)
    m.box([x, height - 0.05, z], [0.7, 0.08, 0.35], "lamp", yaw=yaw, solid=False, emissive="glow", unlit=True)
    # The pool of light under it.
    m.piece("Plane", [x, 0.02, z], [7, 1, 7], [1, 0.78, 0.42, 0.16], solid=False, unlit=True, shade=False)


def build():
    m = Map("Demo 3", 38, 26)
    m.palette = {
        "tarmac": "#3c3f46", "brick": "#6b3f35", "brick2": "#7a4a3c", "roof": "#2e3136", "steel": "#5b6570",
        "rust": "#8a5a3a", "tank": "#9aa3aa", "tank2": "#b8b2a2", "pipe": "#6e7b5a", "yellow": "#c9a227",
        "pole": "#2a2c30", "lamp": "#ffd27a", "glow": "#ffb347", "window": "#ffcf70", "rail": "#4a4036",
        "wagon": "#3f5a6e", "pallet": "#8a7050", "concrete": "#73767a", "water": "#2a5566c0", "silt": "#2b3228",
        "city": "#15171d", "stack": "#4a4e55",
    }
    m.settings = {"ambientLight": [0.36, 0.36, 0.46], "skyColor": [0.1, 0.11, 0.2], "fog": True,
                  "fogColor": [0.17, 0.15, 0.24], "fogStartDistance": 22, "fogEndDistance": 120}
    m.sun = {"rotation": [40, 150, 0], "color": [0.66, 0.74, 1.0], "intensity": 0.75}

    canal = (-4, -26, 4, 26)
    m.ground(0, -4.5, "tarmac", holes=[canal])
    m.water(*canal, surface_y=-1.6, depth=2.4, color="water", floor_color="silt", name="Canal",
            exits=[("north", (-2.75, 1), 2.5)],
            bank_y=0.3)
    m.perimeter(5, 1, "brick2")
    # Canal edges: a kerb, and a rail on the east bank.
    m.block(-4.6, -26, -4, 26, 0, 0.3, "concrete")
    m.block(4, -26, 4.6, 26, 0, 0.3, "concrete")
    m.wall((4.4, -26), (4.4, 26), 1.0, 0.1, "steel", y0=0.3, gaps=[(10.5, 15.5), (33.5, 36.5)])

    # The road bridge (ground level) and the pipe bridge (high, with ramps on both banks).
    m.block(-4.2, -15, 4.2, -10.5, -0.35, 0, "concrete", name="Road Bridge")
    m.wall((-4, -15.2), (4, -15.2), 1, 0.3, "concrete", y0=0)
    m.wall((-4, -10.3), (4, -10.3), 1, 0.3, "concrete", y0=0)
    m.block(-4.6, 9, 4.6, 11, 3.8, 4.1, "steel", name="Pipe Bridge")
    m.box([0, 3.5, 10.6], [9.2, 0.6, 0.6], "pipe", solid=False)
    m.box([0, 3.5, 9.4], [9.2, 0.6, 0.6], "pipe", solid=False)
    m.ramp([-14.6, 0, 10], 2, 4.1, 10, 90, "steel", name="West Pipe Ramp")
    m.ramp([14.6, 0, 10], 2, 4.1, 10, -90, "steel", name="East Pipe Ramp")

    # West: the old factory hall, side 1's start. Big doors east, a mezzanine along the north wall.
    hx0, hz0, hx1, hz1, h = -37, -13, -21, 13, 8
    m.wall((hx0, hz0), (hx1, hz0), h, 0.6, "brick", gaps=[(6, 10)], gap_top=4)
    m.wall((hx0, hz1), (hx1, hz1), h, 0.6, "brick", gaps=[(4, 7)], gap_top=3)
    m.wall((hx1, hz0), (hx1, hz1), h, 0.6, "brick", gaps=[(3, 8), (13, 17), (21, 24)], gap_top=5)
    m.block(hx0, hz0, hx1, hz1, h, h + 0.4, "roof")
    for x in (-34, -30, -26):
        for z in (-5, 5):
            m.block(x - 1.2, z - 1.5, x + 1.2, z + 1.5, 0, 2.2, "steel")  # machines
            m.box([x, 2.6, z], [1.4, 0.8, 1.4], "rust", solid=False)
    m.block(hx0 + 0.3, 8.5, hx1 - 0.3, hz1 - 0.3, 3.6, 3.9, "steel", name="Mezzanine")
    m.wall((hx0 + 0.3, 8.4), (hx1 - 3, 8.4), 1.0, 0.1, "yellow", y0=3.9)
    m.ramp([-23.2, 0, -1], 2.2, 3.9, 9.5, 0, "steel", name="Mezzanine Ramp")
    for x in (-35, -31, -27, -23):
        m.block(x, hz0 - 0.35, x + 2, hz0 - 0.3, 4.5, 6.5, "window", solid=False, emissive="#6a4a20")
    m.cylinder([-18, 11, 22], 3, 22, "stack", name="Chimney")

    # The rail siding and pallet yard between the hall and the canal.
    for z0 in (-24, 14):
        m.block(-16, z0, -15.8, z0 + 10, 0, 0.15, "rail", solid=False)
        m.block(-14.2, z0, -14, z0 + 10, 0, 0.15, "rail", solid=False)
    m.box([-15, 1.7, -18], [2.6, 3.0, 9], "wagon", tag="Metal", name="Wagon")
    m.box([-15, 1.7, 19], [2.6, 3.0, 9], "rust", tag="Metal", name="Tanker Wagon")
    for x, z, lv in ((-12, -4, 2), (-10, -4, 1), (-12, 3, 1), (-8, 5, 2), (-17, -6, 1), (-9, -20, 2), (-11, 18, 1)):
        m.crate_stack(x, z, "pallet", levels=lv, size=1.3)
    m.block(-19, -1, -17, 1, 0, 1.2, "concrete")
    m.block(-7, -8, -6, -2, 0, 1.4, "concrete", name="Jersey West")
    m.block(6, 2, 7, 8, 0, 1.4, "concrete", name="Jersey East")

    # East: the tank farm, side 2's start, with pipe racks between the tanks and a control room.
    for x, z, d, hgt, col in ((18, -15, 8, 9, "tank"), (30, -15, 8, 9, "tank2"), (18, 2, 7, 7, "tank2"),
                              (30, 0, 6, 6, "tank")):
        m.cylinder([x, hgt / 2, z], d, hgt, col, tag="Metal", name="Tank")
        m.cylinder([x, hgt + 0.15, z], d + 0.3, 0.3, "steel", solid=False)
        m.cylinder([x, 0.4, z], d + 1.4, 0.8, "concrete")  # bund wall
    for x in (21, 27):
        for z in (-9, -7):
            m.block(x - 0.2, z - 0.2, x + 0.2, z + 0.2, 0, 3.5, "steel")
    m.block(20.5, -9.3, 27.5, -6.7, 3.5, 3.8, "steel", name="Pipe Rack")
    m.box([24, 4.2, -8.6], [7, 0.6, 0.6], "pipe", solid=False)
    m.box([24, 4.2, -7.4], [7, 0.6, 0.6], "yellow", solid=False)
    m.ramp([24, 0, -20], 2, 3.8, 8, 0, "steel", name="Rack Ramp")
    m.block(23, -12.2, 25, -9.3, 3.5, 3.8, "steel")

    cx0, cz0, cx1, cz1 = 22, 13, 36, 24
    m.wall((cx0, cz0), (cx1, cz0), 3.5, 0.4, "brick2", gaps=[(3, 5.5), (8, 10)], gap_top=2.5)
    m.wall((cx0, cz1), (cx1, cz1), 3.5, 0.4, "brick2")
    m.wall((cx0, cz0), (cx0, cz1), 3.5, 0.4, "brick2", gaps=[(4, 6.5)], gap_top=2.5)
    m.block(cx0 - 0.2, cz0 - 0.2, cx1 + 0.2, cz1 + 0.2, 3.5, 3.8, "roof", name="Control Room Roof")
    m.wall((cx0 - 0.2, cz0 - 0.1), (cx1 + 0.2, cz0 - 0.1), 0.9, 0.2, "steel", y0=3.8, gaps=[(0, 2)])
    m.ramp([21, 0, 6], 2.2, 3.8, 7.5, 0, "steel", name="Roof Ramp")
    m.block(19.9, 12.8, 22.1, 13.6, 3.5, 3.8, "steel")
    for x in (25, 29, 33):
        m.block(x, cz0 - 0.3, x + 2, cz0 - 0.25, 1.2, 2.4, "window", solid=False, emissive="#7a5a28")
    m.block(9, 16, 14, 21, 0, 2.4, "concrete", name="Transformer")
    m.block(9.5, 16.5, 13.5, 20.5, 2.4, 3.0, "steel", solid=False)
    for x, z in ((10, -22), (13, -22), (10, -19)):
        m.block(x - 1, z - 1, x + 1, z + 1, 0, 1.6, "concrete")

    for x, z in ((-6.5, -20), (-6.5, 0), (-6.5, 20), (6.5, -20), (6.5, -2), (6.5, 16), (-30, 18), (30, -24)):
        lamp(m, x, z)

    # Props, pickups.
    for x, z in ((-9, 8), (-13, -12), (11, -4), (12, 8), (34, 8), (-19, 6), (25, -22)):
        m.prop(PROP_BARREL, x, z)
    for x, z in ((-36, -11), (-10, 12), (15, -4), (35, -10), (-18, -22)):
        m.prop(PROP_CRATE, x, z)
    for x, z in ((-7, -13), (-24, 10), (8, -12), (16, 22), (-33, 0), (28, 8)):
        m.prop(PROP_BREAKABLE, x, z)
    for x, z, y in ((0, -12.8, 0), (0, 10, 4.1), (-29, 10.5, 3.9), (24, -8, 3.8), (30, 18.5, 0), (-12, 0, 0)):
        m.prop(PICKUP_SPAWNER, x, z, y=y)

    m.team_spawns([(-25, -8), (-31, -8.5), (-25, 9.5), (-31, 9.5)],
                  [(34, -6), (34, 4), (24, 8), (35, -22)])
    m.solo_spawns([(-35, -22), (-35, 22), (-10, -24), (-10, 24), (12, -24), (12, 24), (35, 10), (-20, 3)])

    m.zone("Factory Hall", "#c07050", -38, -14, -20, 14)
    m.zone("Loading Yard", "#b09070", -38, -26, -20, -14)
    m.zone("Chimney Yard", "#807080", -38, 14, -20, 26)
    m.zone("Rail Siding", "#a0a0c0", -20, -26, -5, 26)
    m.zone("Canal", "#3090c0", -5, -26, 5, 26)
    m.zone("Tank Farm", "#d0d050", 12, -26, 38, 9)
    m.zone("Control Room", "#60c080", 12, 9, 38, 26)
    m.zone("East Bank", "#9080d0", 5, -26, 12, 26)

    m.standard_sounds(wind_pitch=0.7, wind_volume=0.22, music_volume=0.4)
    m.sound("Canal Water", CLIP_WIND, position=[0, -1, 0], volume=0.4, pitch=0.5, spatial=1, max_distance=28)
    m.sound("Transformer Hum", CLIP_WIND, position=[11.5, 1.5, 18.5], volume=0.5, pitch=1.9, spatial=1,
            max_distance=14)

    # The city at night beyond the walls, and the far refinery stacks.
    # Four slabs round the walls, not one under the whole map: one would cover the canal.
    hx, hz, reach = m.half_x + 1.5, m.half_z + 1.5, 500
    for x0, z0, x1, z1 in ((-reach, -reach, reach, -hz), (-reach, hz, reach, reach), (-reach, -hz, -hx, hz),
                           (hx, -hz, reach, hz)):
        m.backdrop([(x0 + x1) / 2, -0.4, (z0 + z1) / 2], [x1 - x0, 0.2, z1 - z0], "city")
    for x, z, w, hgt, d in ((-70, -60, 30, 30, 20), (-30, -80, 20, 45, 20), (30, -75, 35, 25, 25), (80, -40, 20, 38, 30),
                            (90, 30, 25, 28, 30), (40, 80, 40, 22, 25), (-20, 90, 25, 50, 25), (-85, 40, 30, 26, 30)):
        m.backdrop([x, hgt / 2, z], [w, hgt, d], "city")
        for i in range(3):
            m.backdrop([x, hgt * (0.3 + 0.25 * i), z - d / 2 - 0.1 if z > 0 else z + d / 2 + 0.1],
                       [w * 0.7, 1.2, 0.1], "window", emissive="#5a4018", unlit=True)
    for x, z in ((60, -10), (66, -16), (-60, 10)):
        m.cylinder([x, 20, z], 4, 40, "stack", solid=False)
        m.cylinder([x, 40.5, z], 4.2, 1, "lamp", solid=False, emissive="#ff3020", unlit=True)

    m.decor.append({"name": "Chimney Smoke", "position": [-18, 22.5, 22], "rotation": [-80, 0, 0], "components": [
        {"type": "ParticleSystem", "looping": True, "duration": 5, "burstCount": 0, "emissionRate": 6,
         "startLifetime": 9, "startSpeed": 1.6, "spreadAngle": 18, "startSize": 1.5, "endSize": 6,
         "startColor": [0.35, 0.34, 0.38, 0.5], "endColor": [0.3, 0.3, 0.34, 0], "sizeVariance": 0.3,
         "maxParticles": 80}]})
    return m
