"""Demo 6, "Greyhold": a stone castle behind its moat on a bright summer day, a soldier mission.
The player starts in the siege camp in the south with a siege tower and a catapult; the enemy holds
the courtyard, the keep and the wall-walks, and comes round the flanks through a breach in the west
wall and a postern in the east."""

from maplib import PICKUP_SPAWNER, PROP_BARREL, PROP_BREAKABLE, PROP_CRATE, CLIP_WIND
from missionlib import MissionMap, gable, house, outskirts, pine, tree


def battlement(m, a, b, y, color="stone2", every=2.0):
    """A parapet along a wall top from a to b (x, z): a low continuous base and merlons."""
    m.wall(a, b, 0.55, 0.5, color, y0=y)
    ax, az = a
    bx, bz = b
    along_x = abs(bx - ax) >= abs(bz - az)
    length = abs(bx - ax) if along_x else abs(bz - az)
    sign = 1 if (bx - ax if along_x else bz - az) >= 0 else -1
    t = 0.5
    while t + 0.5 <= length:
        if along_x:
            m.block(ax + sign * t, az - 0.25, ax + sign * (t + 1), az + 0.25, y + 0.55, y + 1.25, color)
        else:
            m.block(ax - 0.25, az + sign * t, ax + 0.25, az + sign * (t + 1), y + 0.55, y + 1.25, color)
        t += every


def banner(m, x, z, y, color, yaw=0):
    m.box([x, y, z], [1.2, 2.4, 0.08], color, yaw=yaw, solid=False, shade=False)


def tent(m, x0, z0, x1, z1, color, door_side="s"):
    house(m, x0, z0, x1, z1, 1.8, color, doors={door_side: [(1, 2.4)]}, door_top=1.6, thick=0.12)
    gable(m, x0, z0, x1, z1, 1.8, 1.4, color, along_x=(door_side in ("e", "w")), overhang=0.2, solid=True)


def build():
    m = MissionMap("Demo 6", 36, 32)
    m.palette = {
        "grass": "#6a8a45", "path": "#8a7552", "stone": "#9a9488", "stone2": "#aaa597", "dark": "#6e6a60",
        "slate": "#4a5058", "wood": "#7a5a3a", "timber": "#5e4630", "thatch": "#b89a5a", "red": "#a8302a",
        "blue": "#2e4f8a", "gold": "#d0a640", "canvas": "#d8ccae", "canvas2": "#b8a27a", "hay": "#c8aa58",
        "fire": "#ff9a30", "rock": "#8a8678", "bark": "#5a4430", "leaf": "#4f7a34", "pine": "#3a5a34",
        "water": "#3d6f8cb8", "mud": "#4a4a38", "hill": "#6a8a50", "far": "#6f8398",
    }
    m.settings = {"ambientLight": [0.55, 0.56, 0.6], "skyColor": [0.45, 0.62, 0.9], "fog": True,
                  "fogColor": [0.7, 0.78, 0.88], "fogStartDistance": 40, "fogEndDistance": 170}
    m.sun = {"rotation": [45, -50, 0], "color": [1.0, 0.97, 0.88], "intensity": 1.1}

    moat = (-26, -8, 26, -3)
    m.ground(0, -3.5, "grass", holes=[moat])
    m.water(*moat, surface_y=-1.0, depth=2.5, color="water", floor_color="mud", name="Moat",
            exits=[("west", (-26, -7.25)), ("east", (26, -5.5))])
    m.perimeter(3.5, 1, "dark")
    # The drawbridge, chains drawn only.
    m.block(-2, -8.2, 2, -2.8, -0.3, 0, "wood", name="Drawbridge")
    for x in (-1.9, 1.9):
        m.box([x, 2.5, -3.2], [0.08, 5, 0.08], "slate", solid=False)
    # Paths.
    m.block(-2, -32, 2, -8.2, 0, 0.02, "path", solid=False, shade=False)
    m.block(-2, 3, 2, 14, 0, 0.02, "path", solid=False, shade=False)

    # The curtain walls, their wall-walks at 6 m, towers at the corners, the gatehouse.
    h = 6
    m.block(-22, 0, -5, 2, 0, h, "stone", name="South Wall")
    m.block(5, 0, 22, 2, 0, h, "stone")
    m.block(-22, 26, 22, 28, 0, h, "stone", name="North Wall")
    m.block(-22, 2, -20, 10, 0, h, "stone", name="West Wall")
    m.block(-22, 13.5, -20, 26, 0, h, "stone")
    m.block(20, 2, 22, 18, 0, h, "stone", name="East Wall")
    m.block(20, 20.5, 22, 26, 0, h, "stone")
    m.block(20, 18, 22, 20.5, 2.6, h, "stone")  # over the postern
    for cx, cz in ((-22, 0), (22, 0), (-22, 28), (22, 28)):
        m.block(cx - 3, cz - 3, cx + 3, cz + 3, 0, h, "stone2", name="Tower")
    m.block(-5, -1, -2, 3, 0, h, "stone2", name="Gatehouse")
    m.block(2, -1, 5, 3, 0, h, "stone2")
    m.block(-2, -1, 2, 3, 4, h, "stone2")
    m.block(-2.2, -1.1, 2.2, -0.9, 3.2, 4, "timber", solid=False)  # the raised portcullis
    # Battlements on the outer edges of the walls, the towers and the gatehouse.
    battlement(m, (-19, 0.25), (-5, 0.25), h)
    battlement(m, (5, 0.25), (19, 0.25), h)
    battlement(m, (-5, -0.75), (5, -0.75), h)
    battlement(m, (-19, 27.75), (19, 27.75), h)
    battlement(m, (-21.75, 3), (-21.75, 10), h)
    battlement(m, (-21.75, 13.5), (-21.75, 25), h)
    battlement(m, (21.75, 3), (21.75, 25), h)
    for cx, cz in ((-22, 0), (22, 0), (-22, 28), (22, 28)):
        sx, sz = (1 if cx > 0 else -1), (1 if cz > 14 else -1)
        battlement(m, (cx - 3, cz + sz * 2.75), (cx + 3, cz + sz * 2.75), h)
        battlement(m, (cx + sx * 2.75, cz - 3), (cx + sx * 2.75, cz + 3), h)
    for x in (-19, -17):
        m.block(x, 10, x + 1.2, 13.5, 0, 1.2 if x == -19 else 2.2, "rock")  # rubble in the breach
    # Ramps up to the wall-walks from the courtyard.
    m.ramp([-8, 0, 3], 2, h, 11, -90, "stone2", name="West Wall Stair")
    m.ramp([8, 0, 3], 2, h, 11, 90, "stone2", name="East Wall Stair")
    for x, z, col in ((-12, -0.05, "red"), (12, -0.05, "blue"), (0, -1.15, "red")):
        banner(m, x, z, 3.6, col)

    # The keep, its roof reached by a stair along its east side.
    kx0, kz0, kx1, kz1, kh = -8, 14, 8, 26, 5.5
    house(m, kx0, kz0, kx1, kz1, kh, "stone2", doors={"s": [(6.5, 9.5)]}, door_top=3.2, thick=0.6)
    m.block(kx0, kz0, kx1, kz1, kh, kh + 0.3, "slate", name="Keep Roof")
    battlement(m, (kx0 + 0.25, kz0 + 0.25), (kx1 - 0.25, kz0 + 0.25), kh + 0.3)
    battlement(m, (kx0 + 0.25, kz0 + 0.5), (kx0 + 0.25, kz1 - 0.5), kh + 0.3)
    m.ramp([9, 0, 13.5], 2, kh + 0.3, 12, 0, "stone", name="Keep Stair")
    for x in (-4, 4):
        for z in (17.5, 22):
            m.cylinder([x, kh / 2, z], 0.8, kh, "stone")
    m.block(-3, 24.3, 3, 25.4, 0, 1.0, "wood", name="High Table")
    m.block(-0.6, 25.0, 0.6, 25.6, 0, 2.0, "gold", name="Throne")
    for x in (-6.5, -3.5, 3.5, 6.5):
        m.block(x - 0.5, kz0 - 0.35, x + 0.5, kz0 - 0.3, 2.5, 4.2, "slate", solid=False)  # windows

    # The courtyard: stables, the well, a cart, training posts and archery butts.
    house(m, -19.8, 18, -12, 25.8, 3, "wood", doors={"e": [(1, 6.5)]}, door_top=2.6, thick=0.3)
    m.block(-20, 17.7, -11.7, 26, 3, 3.2, "thatch", name="Stable Roof")
    m.cylinder([-12, 0.5, 8], 1.8, 1.0, "stone", name="Courtyard Well")
    m.box([13, 0.75, 9], [1.8, 1.5, 3.5], "wood", yaw=20, name="Hay Cart")
    m.box([13, 1.7, 9], [1.6, 0.5, 3.0], "hay", yaw=20, solid=False)
    for x, z in ((13, 20), (15.5, 20), (18, 20)):
        m.cylinder([x, 0.9, z], 0.35, 1.8, "timber")
    m.block(-6, 6, -3, 7, 0, 1.6, "hay", name="Archery Butt")
    m.block(3, 6, 6, 7, 0, 1.6, "hay")
    m.block(14, 4.6, 18, 5.6, 0, 1.0, "wood")  # stacked timber

    # South: the siege camp, the siege tower and the catapult.
    m.block(14, -14, 18, -10, 0, 6, "timber", name="Siege Tower")
    m.ramp([16, 0, -24], 2, 6, 10, 0, "wood", name="Siege Tower Ramp")
    m.wall((14, -10.25), (18, -10.25), 1.2, 0.5, "wood", y0=6)
    m.wall((17.75, -14), (17.75, -10.5), 1.2, 0.5, "wood", y0=6)
    m.box([16, 3, -9.6], [3.6, 5.5, 0.2], "canvas2", solid=False)  # hide on the front
    m.block(-12, -16, -9, -12, 0, 1.2, "timber", name="Catapult")
    m.piece("Box", [-10.5, 2.2, -14], [0.3, 0.3, 4.5], "wood", solid=False, rotation=[35, 0, 0])
    m.box([-10.5, 1.6, -14], [2.6, 0.25, 0.25], "wood", solid=False)
    tent(m, -24, -26, -19, -21, "canvas", door_side="e")
    tent(m, 20, -28, 25, -23, "canvas2", door_side="w")
    tent(m, -30, -14, -25, -9, "canvas", door_side="s")
    m.cylinder([0, 0.15, -18], 1.8, 0.3, "rock", name="Campfire Ring")
    m.cylinder([0, 0.5, -18], 0.7, 0.6, "fire", solid=False, emissive="#a04010", unlit=True)
    for x0, x1 in ((-34, -26), (-18, -6), (6, 12), (22, 34)):
        m.wall((x0, -20), (x1, -20), 2.2, 0.4, "timber")  # palisade
    m.sandbags((-6, -12), (-2, -12), "path")
    m.sandbags((3, -13), (7, -13), "path")
    m.box([-24, 0.75, -4], [1.8, 1.5, 3.5], "wood", yaw=-30, name="Supply Wagon")
    m.box([-24, 1.7, -4], [1.7, 0.6, 3.2], "canvas", yaw=-30, solid=False)
    for x, z, w, hh, d, yaw in ((-14, -24, 2.4, 1.3, 2, 15), (9, -26, 3, 2.2, 2.4, -20), (30, -12, 3, 1.6, 3, 40),
                                (-31, 4, 3.5, 2.4, 3, 10), (29, 6, 2.6, 1.2, 2.2, -10)):
        m.box([x, hh / 2, z], [w, hh, d], "rock", yaw=yaw)

    # The flanks: an orchard in the east, pines in the west.
    for x, z in ((28, 14), (32, 20), (27, 25), (32, 28), (31, 1)):
        tree(m, x, z, 6, "bark", "leaf")
    for x, z in ((-29, 16), (-33, 22), (-28, 27), (-33, 10)):
        pine(m, x, z, 9, "bark", "pine")

    # Beyond the walls: fields, far hills and a blue range.
    outskirts(m, "grass")
    for x, z, base, hh, col in ((-110, 110, 170, 30, "far"), (70, 130, 190, 34, "far"), (120, -20, 120, 20, "hill"),
                                (-120, -30, 130, 18, "hill"), (10, -110, 140, 16, "hill")):
        m.pyramid([x, -0.5, z], base, hh, col, yaw=x % 40, solid=False)
    for x, z in ((-50, -40), (-45, -48), (45, -45), (52, -38), (48, 40), (-48, 44)):
        pine(m, x, z, 12, "bark", "pine", solid=False)

    # Props, pickups.
    for x, z in ((-16, 5), (17, 6), (-4, 12), (10, -16), (-20, -16), (26, -16), (-27, -6)):
        m.prop(PROP_BARREL, x, z)
    for x, z in ((-18, 16), (6, 12), (-8, -24), (22, -20.8), (-17.5, -27)):
        m.prop(PROP_CRATE, x, z)
    for x, z in ((-10, 22), (18, 24), (-14, 3.5), (12, -22), (-28, -28), (4, -24)):
        m.prop(PROP_BREAKABLE, x, z)
    for x, z, y in ((0, 20, 5.8), (-22, 28, 6), (22, 0, 6), (16, -12, 6), (0, 24, 0), (-30, 20, 0), (28, -28, 0),
                    (-16, 22, 0)):
        m.prop(PICKUP_SPAWNER, x, z, y=y)

    m.player_spawns([(-5, -27), (0, -29), (5, -27)], look_at=(0, 10))
    for x, z, y in ((-14, 12, 0), (14, 13, 0), (0, 19, 0), (-12, 1, h), (12, 1, h), (-22, 28, h), (-29, 24, 0),
                    (29, 22, 0), (0, 1, h), (-16, 20, 0)):
        m.enemy_spawn((x, z, y), look_at=(0, -20))

    m.zone("Keep", "#d0c8a0", -8, 14, 8, 26)
    m.zone("Courtyard", "#c0b080", -20, 2, 20, 14)
    m.zone("Stables", "#b08858", -20, 14, -8, 26)
    m.zone("Training Yard", "#a0a070", 8, 14, 20, 26)
    m.zone("Gatehouse", "#908880", -25, -3, 25, 2)
    m.zone("Moat", "#4080b0", -26, -8, 26, -3)
    m.zone("Siege Camp", "#c09060", -36, -32, 36, -8)
    m.zone("West Breach", "#808070", -36, -3, -22, 32)
    m.zone("East Orchard", "#70a050", 22, -3, 36, 32)
    m.zone("North Wall", "#909098", -22, 26, 22, 32)

    m.standard_sounds(wind_pitch=1.05, wind_volume=0.3, music_volume=0.45)
    m.sound("Moat Water", CLIP_WIND, position=[-12, -0.8, -5.5], volume=0.35, pitch=0.5, spatial=1, max_distance=20)
    m.sound("Campfire", CLIP_WIND, position=[0, 0.5, -18], volume=0.4, pitch=1.8, spatial=1, max_distance=10)
    m.sound("Wall Wind", CLIP_WIND, position=[0, 7, 27], volume=0.4, pitch=0.75, spatial=1, max_distance=25)

    m.decor.append({"name": "Campfire Smoke", "position": [0, 0.8, -18], "rotation": [-85, 0, 0], "components": [
        {"type": "ParticleSystem", "looping": True, "duration": 4, "burstCount": 0, "emissionRate": 4,
         "startLifetime": 5, "startSpeed": 1.2, "spreadAngle": 12, "startSize": 0.5, "endSize": 2.4,
         "startColor": [0.5, 0.5, 0.5, 0.45], "endColor": [0.6, 0.6, 0.62, 0], "sizeVariance": 0.3,
         "maxParticles": 30}]})
    return m
