"""Demo 8, "Kestrel Field": a military airfield at dawn, a soldier mission. The player comes in
at the west end of the runway; a grounded cargo plane gives cover on the runway, the big hangar
holds the west, the control tower and the barracks the middle of the apron, and the fuel depot and
the storm pond the east."""

from maplib import PICKUP_SPAWNER, PROP_BARREL, PROP_BREAKABLE, PROP_CRATE, CLIP_WIND
from missionlib import MissionMap, fence, gable, house, outskirts, pine


def plane(m, x, z, length, diameter, span, color, name):
    """A transport plane pointing along +x: fuselage, wings, tail, nose glass, wheels."""
    y = diameter / 2 + 0.6
    m.piece("Cylinder", [x, y, z], [diameter, length, diameter], color, rotation=[0, 0, 90], tag="Metal", name=name)
    m.piece("Sphere", [x + length / 2, y, z], [diameter * 1.2, diameter, diameter], color, solid=False)
    m.piece("Sphere", [x + length / 2 + diameter * 0.35, y + diameter * 0.2, z], [0.9, 0.6, diameter * 0.7],
            "glass", solid=False)
    m.box([x + length * 0.05, y + diameter * 0.35, z], [length * 0.2, 0.35, span], color, name=name + " Wing",
          tag="Metal")
    m.box([x - length / 2 + 1, y + diameter * 0.9, z], [2.4, diameter * 1.2, 0.3], color, solid=False)
    m.box([x - length / 2 + 1, y + diameter * 0.3, z], [1.8, 0.2, diameter * 2.2], color, solid=False)
    for dz in (-span * 0.25, span * 0.25):
        m.cylinder([x + length * 0.05, y + diameter * 0.1, z + dz], 1.3, 2.4, "engine", solid=False)
    for wx, wz in ((x + length * 0.35, z), (x - 1, z - diameter * 0.4), (x - 1, z + diameter * 0.4)):
        m.cylinder([wx, 0.35, wz], 0.7, 0.7, "tyre", solid=False)


def build():
    m = MissionMap("Demo 8", 38, 28)
    m.palette = {
        "grass": "#7a8450", "tarmac": "#5a5d60", "apron": "#707274", "line": "#e8e4d8", "yellow": "#d8b030",
        "hangar": "#6d7a6a", "hangar2": "#5d6a5c", "roof": "#4e5650", "concrete": "#b8b2a2", "glass": "#6fa0b8",
        "plane": "#7d8a78", "engine": "#4a4f4c", "tyre": "#1e1e1e", "tank": "#dedad0", "red": "#b03a2a",
        "container": "#3d6a8a", "container2": "#a05a2a", "sandbag": "#a89c72", "jersey": "#c4bfb2",
        "steel": "#6a7074", "wood": "#7a5e40", "pine": "#3e5a3a", "bark": "#4a3a2a", "water": "#4a6f80b8",
        "mud": "#3e4438", "hill": "#8a7f88", "sun": "#ffd8a8", "barracks": "#9a9478", "trim": "#3b3f44",
    }
    m.settings = {"ambientLight": [0.5, 0.48, 0.5], "skyColor": [0.78, 0.7, 0.62], "fog": True,
                  "fogColor": [0.82, 0.74, 0.68], "fogStartDistance": 30, "fogEndDistance": 150}
    m.sun = {"rotation": [20, -80, 0], "color": [1.0, 0.82, 0.64], "intensity": 1.0}

    pond = (22, -10, 35, -2)
    m.ground(0, -3.5, "grass", holes=[pond])
    m.water(*pond, surface_y=-0.6, depth=2.2, color="water", floor_color="mud", name="Storm Pond")
    fence(m, (21.5, -10.5), (35.5, -10.5), "steel", height=1.6, post_every=2.5, rails=3)
    fence(m, (21.5, -1.5), (35.5, -1.5), "steel", height=1.6, post_every=2.5, rails=3, gaps=[(3, 5)])
    fence(m, (21.5, -10.5), (21.5, -1.5), "steel", height=1.6, post_every=2.5, rails=3)
    m.block(22, -2, 24, -1.9, 0, 0.6, "concrete")  # the outfall
    m.perimeter(3.2, 1, "concrete")

    # Runway, taxiway and apron, painted.
    m.block(-38, -26, 38, -14, 0, 0.02, "tarmac", solid=False, shade=False)
    m.block(-8, -14, 8, 6, 0, 0.02, "apron", solid=False, shade=False)
    m.block(-34, -2, 20, 6, 0, 0.02, "apron", solid=False, shade=False)
    for x in range(-34, 36, 6):
        m.block(x, -20.15, x + 3, -19.85, 0, 0.03, "line", solid=False, shade=False)
    for z in (-25, -23.5, -22, -18, -16.5, -15):
        m.block(-37, z - 0.4, -34, z + 0.4, 0, 0.03, "line", solid=False, shade=False)
    m.block(-0.15, -14, 0.15, 0, 0, 0.03, "yellow", solid=False, shade=False)

    # The grounded cargo plane on the runway.
    plane(m, 4, -19, 18, 3.4, 16, "plane", "Cargo Plane")
    # A boarding stair up onto the wing's tip.
    m.ramp([4.9, 0, -3.5], 1.6, 3.65, 7.5, 180, "yellow", name="Boarding Stair")

    # West: the hangar, a small plane inside, a catwalk along the back wall.
    hx0, hz0, hx1, hz1, hh = -34, 4, -14, 22, 8
    house(m, hx0, hz0, hx1, hz1, hh, "hangar", doors={"s": [(3, 17)], "e": [(12, 14)]}, door_top=6.5, thick=0.5)
    m.block(hx0 - 0.3, hz0 - 0.3, hx1 + 0.3, hz1 + 0.3, hh, hh + 0.3, "roof", name="Hangar Roof")
    gable(m, hx0, hz0, hx1, hz1, hh + 0.3, 2.2, "hangar2", along_x=False, overhang=0.3)
    m.block(hx0 + 0.25, 19, hx1 - 0.25, hz1 - 0.25, 4, 4.2, "steel", name="Hangar Catwalk")
    m.wall((hx0 + 0.25, 19), (hx1 - 3, 19), 1.0, 0.08, "yellow", y0=4.2)
    m.ramp([-16, 0, 7], 2, 4.2, 12, 0, "steel", name="Catwalk Stair")
    plane(m, -25, 12, 9, 1.8, 10, "red", "Trainer Plane")
    m.block(-33.5, 4.5, -29.5, 8.5, 0, 2.8, "concrete", name="Hangar Office")
    m.block(-33.6, 4.4, -29.4, 8.6, 2.8, 3.0, "roof")
    m.ramp([-28.7, 0, 12], 1.4, 3.0, 5.5, 180, "steel", name="Office Stair")
    m.block(-33, 9, -31, 10.2, 0, 1.8, "engine", name="Generator")
    for x, z, lv in ((-20, 20, 2), (-18.8, 20.2, 1), (-32, 16, 1), (-31, 11, 2)):
        m.crate_stack(x, z, "wood", levels=lv, size=1.2)

    # The middle: the control tower with a balcony round its cab, the barracks behind.
    tx0, tz0, tx1, tz1 = 10, 10, 16, 16
    house(m, tx0, tz0, tx1, tz1, 3.5, "concrete", doors={"s": [(2.2, 3.8)]}, door_top=2.4)
    m.block(tx0 - 0.5, tz0 - 0.5, tx1 + 0.5, tz1 + 0.5, 3.5, 3.8, "concrete", name="Tower Balcony")
    m.wall((tx0 - 0.5, tz0 - 0.4), (tx1 + 0.5, tz0 - 0.4), 1.0, 0.15, "steel", y0=3.8)
    m.wall((tx0 - 0.4, tz0 - 0.5), (tx0 - 0.4, tz1 + 0.5), 1.0, 0.15, "steel", y0=3.8)
    m.wall((tx0 - 0.5, tz1 + 0.4), (tx1 + 0.5, tz1 + 0.4), 1.0, 0.15, "steel", y0=3.8)
    m.block(11, 11, 15, 15, 3.8, 4.8, "concrete", name="Cab Wall")
    m.block(11.05, 11.05, 14.95, 14.95, 4.8, 6.3, "glass", solid=False)
    m.block(10.7, 10.7, 15.3, 15.3, 6.3, 6.6, "roof", name="Cab Roof")
    m.ramp([17, 0, 2], 2, 3.8, 8.5, 0, "concrete", name="Tower Stair")
    m.block(16, 10.5, 18, 12, 3.5, 3.8, "concrete")
    m.box([13, 7.6, 13], [0.15, 2, 0.15], "steel", solid=False)
    m.cylinder([13, 8.7, 13], 0.6, 0.25, "red", solid=False, emissive="#801010", unlit=True)

    bx0, bz0, bx1, bz1 = -8, 18, 6, 26
    house(m, bx0, bz0, bx1, bz1, 3.2, "barracks", doors={"s": [(2, 3.5), (10, 11.5)], "e": [(3, 4.5)]})
    m.block(bx0 - 0.3, bz0 - 0.3, bx1 + 0.3, bz1 + 0.3, 3.2, 3.4, "roof", name="Barracks Ceiling")
    gable(m, bx0, bz0, bx1, bz1, 3.4, 1.6, "hangar2")
    m.wall((-1, 18.2), (-1, 25.8), 3.2, 0.2, "barracks", gaps=[(2, 3.5)], gap_top=2.3)
    for x in (-7, -4.5, 1, 3.5):
        m.block(x, 24.4, x + 1.8, 25.6, 0, 0.8, "wood")  # bunks
    for x in (-6, -2, 2):
        m.block(x, bz0 - 0.25, x + 1.4, bz0 - 0.21, 1.2, 2.2, "glass", solid=False)

    # East: the fuel depot behind its bund walls, a fuel truck.
    for x, z in ((25, 20), (32, 20), (32, 12)):
        m.cylinder([x, 2.5, z], 5, 5, "tank", tag="Metal", name="Fuel Tank")
        m.cylinder([x, 5.1, z], 5.2, 0.2, "steel", solid=False)
        m.box([x, 2.5, z - 2.51], [1.2, 0.4, 0.05], "red", solid=False)
    m.block(22, 8, 36, 8.5, 0, 1.0, "concrete", name="Bund Wall")
    m.block(22, 8.5, 22.5, 26, 0, 1.0, "concrete")
    m.box([25, 1.2, 12], [2.4, 2.4, 6.5], "tank", yaw=10, tag="Metal", name="Fuel Truck")
    m.box([25.5, 1.0, 15.8], [2.3, 2.0, 1.8], "red", yaw=10, solid=False)
    m.block(27.5, 14.2, 29.5, 14.8, 0.8, 1.4, "steel", solid=False)  # pipe

    # Cover on the apron and along the runway: containers, barriers, sandbag emplacements, carts.
    m.container((-4, 10), 0, 90, "container")
    m.container((-4, 10), 2.6, 90, "container2")
    m.container((19, 2), 0, 0, "container2")
    m.container((-12, -8), 0, 15, "container")
    m.container((30, 5), 0, 90, "container")
    for x, z, yaw in ((-20, -6, 0), (-16, -10, 0), (8, -9, 90), (16, -8, 0), (-2, -4, 0), (-28, -6, 90)):
        m.box([x, 0.6, z], [3, 1.2, 0.6], "jersey", yaw=yaw)
    for (ax, az, bx, bz) in ((-24, -12, -20, -12), (10, -12, 14, -12), (26, -14, 30, -14), (-8, 0, -8, 4)):
        m.sandbags((ax, az), (bx, bz), "sandbag")
    # An anti-aircraft emplacement: a ring of chest-high sandbags round the gun.
    for (ax, az, bx, bz) in ((8, -4, 12, -4), (8, 0, 10.5, 0), (7.6, -3.6, 7.6, -0.4), (12.4, -3.6, 12.4, 0.4)):
        m.wall((ax, az), (bx, bz), 1.6, 0.8, "sandbag")
    m.cylinder([10, 0.6, -2], 1.2, 1.2, "steel", name="AA Gun Mount")
    m.piece("Box", [10, 1.6, -1], [0.25, 0.25, 2.6], "engine", solid=False, rotation=[-35, 0, 0])
    for x, z in ((6, 2), (-14, 0)):
        m.box([x, 0.5, z], [1.4, 1.0, 2.6], "steel")  # baggage carts
    m.block(34, -27, 35, 27, 0, 1.5, "jersey", name="East Barrier")
    m.box([-8, 3, -28], [0.15, 6, 0.15], "steel", solid=False)
    m.box([-7.2, 5.7, -28], [1.6, 0.5, 0.5], "yellow", solid=False)  # windsock

    # Beyond the fence: grass, a belt of pines, far ridges, the rising sun.
    outskirts(m, "grass")
    for x, z in ((-50, 40), (-42, 44), (-20, 42), (5, 44), (30, 40), (48, 38), (52, -40), (-52, -38), (0, -42),
                 (-26, -44), (28, -44)):
        pine(m, x, z, 12, "bark", "pine", solid=False)
    for x, z, base, hh in ((-120, 80, 160, 26), (80, 120, 180, 30), (-130, -60, 140, 20), (60, -120, 160, 22)):
        m.pyramid([x, -0.5, z], base, hh, "hill", yaw=x % 40, solid=False)
    m.piece("Sphere", [260, 30, -30], [26, 26, 26], "sun", solid=False, unlit=True)

    # Props, pickups.
    for x, z in ((-14, 2), (20.5, 6), (-4, -12), (16, -27), (28, 6), (-36, 0), (4, 14)):
        m.prop(PROP_BARREL, x, z)
    for x, z in ((-22, -2), (8, 4), (30, -26), (-2, 16.5), (-12, 26)):
        m.prop(PROP_CRATE, x, z)
    for x, z in ((-28, 20), (-6, 21), (12, 8), (20, 24), (-32, -12), (24, -26)):
        m.prop(PROP_BREAKABLE, x, z)
    for x, z, y in ((-24, 20.5, 4.2), (13, 9.8, 3.8), (-4, 10, 5.2), (4, -14.5, 0), (28, 24, 0), (-30, 10, 0),
                    (30, -12.5, 0)):
        m.prop(PICKUP_SPAWNER, x, z, y=y)

    m.player_spawns([(-32, -20), (-30, -24), (-29, -17)], look_at=(10, -4))
    for x, z, y in ((-19, 8, 0), (-4, 22, 0), (3, 22, 0), (17, 11.2, 3.8), (28, 16, 0), (33, -22, 0), (10, -8, 0),
                    (-10, 3, 0), (30, 2, 0)):
        m.enemy_spawn((x, z, y), look_at=(-30, -20))

    m.zone("Hangar", "#8aa080", -38, 2, -12, 28)
    m.zone("Apron", "#b0b0b0", -12, -14, 20, 6)
    m.zone("Control Tower", "#d0c8b0", 6, 6, 20, 18)
    m.zone("Barracks", "#b0a070", -12, 18, 6, 28)
    m.zone("Tower Yard", "#a0a090", -12, 6, 6, 18)
    m.zone("Fuel Depot", "#e0d050", 20, 6, 38, 28)
    m.zone("Storm Pond", "#4a80a0", 20, -12, 38, 6)
    m.zone("Runway", "#707070", -38, -28, 38, -12)
    m.zone("West Apron", "#9a9a8a", -38, -12, -12, 2)

    m.standard_sounds(wind_pitch=0.95, wind_volume=0.32, music_volume=0.45)
    m.sound("Generator Hum", CLIP_WIND, position=[-32, 1.4, 9.6], volume=0.45, pitch=2.0, spatial=1,
            max_distance=14)
    m.sound("Pond Water", CLIP_WIND, position=[28, -0.4, -6], volume=0.35, pitch=0.5, spatial=1, max_distance=16)
    m.sound("Runway Wind", CLIP_WIND, position=[0, 2, -20], volume=0.45, pitch=0.7, spatial=1, max_distance=35)
    return m
