"""Demo 11, "Temple of the Sun": jungle ruins in the steaming midday haze, a soldier mission. The
player lands by a crashed helicopter in the south; a stepped temple with a shrine on top holds the
middle, a river falls in from the north and runs down the west past the enemy's stilt camp, and a
ruined gate and a broken watchtower guard the east."""

from maplib import PICKUP_SPAWNER, PROP_BARREL, PROP_BREAKABLE, PROP_CRATE, CLIP_WIND
from missionlib import MissionMap, gable, house, outskirts, tree


def column(m, x, z, height, fallen_yaw=None):
    if fallen_yaw is None:
        m.cylinder([x, height / 2, z], 0.9, height, "stone2", name="Column")
        m.cylinder([x, 0.15, z], 1.3, 0.3, "stone", solid=False)
    else:
        m.piece("Cylinder", [x, 0.45, z], [0.9, height, 0.9], "stone2", rotation=[0, fallen_yaw, 90])


def rock(m, x, z, w, h, d, yaw, color="rock"):
    m.box([x, h / 2, z], [w, h, d], color, yaw=yaw)


def fern(m, x, z, size=1.6):
    m.pyramid([x, 0, z], size, size * 0.5, "fern", yaw=(x * 17 + z * 5) % 90, solid=False)


def build():
    m = MissionMap("Demo 11", 36, 30)
    m.palette = {
        "floor": "#4d5b34", "mud": "#5a4a34", "stone": "#7f8670", "stone2": "#969c86", "moss": "#5d6e40",
        "temple": "#8b8a72", "temple2": "#a19c80", "dark": "#2c2f26", "rock": "#6b6a5e", "bark": "#4a3a2a",
        "leaf": "#3f6e2e", "leaf2": "#557f34", "fern": "#4b7a30", "thatch": "#a88a52", "hutwood": "#7a5a38",
        "canvas": "#6d7046", "sandbag": "#a49a70", "heli": "#4f5a3e", "glass": "#30404a", "metal": "#5a5e5a",
        "crate": "#7b6a42", "gold": "#d0a030", "water": "#3f7f78b8", "riverbed": "#4b5238", "hill": "#5e7a58",
        "falls": "#cfe8e8c0",
    }
    m.settings = {"ambientLight": [0.52, 0.56, 0.48], "skyColor": [0.62, 0.74, 0.7], "fog": True,
                  "fogColor": [0.64, 0.72, 0.64], "fogStartDistance": 22, "fogEndDistance": 115}
    m.sun = {"rotation": [58, 35, 0], "color": [1.0, 0.95, 0.82], "intensity": 1.0}

    river = (-26, -30, -20, 30)
    m.ground(0, -3.5, "floor", holes=[river])
    # In two reaches: long thin volumes make the surface a ray meets less exact.
    m.water(-26, -30, -20, 0, surface_y=-0.8, depth=2.4, color="water", floor_color="riverbed", name="River South",
            exits=[("north", (-21.25, -12), 2.5)])
    m.water(-26, 0, -20, 30, surface_y=-0.8, depth=2.4, color="water", floor_color="riverbed", name="River North",
            exits=[("south", (-21.25, 12), 2.5)])
    m.block(-26.6, -30, -26, 30, 0, 0.3, "mud")
    m.block(-20, -30, -19.4, 30, 0, 0.3, "mud")
    m.perimeter(5, 1, "moss")
    # The stone bridge, low parapets to crouch behind, and a fallen tree farther up.
    m.block(-26.6, -6.5, -19.4, -3.5, -0.4, 0.3, "stone", name="Stone Bridge")
    m.wall((-26.6, -6.3), (-19.4, -6.3), 0.9, 0.4, "stone2", y0=0.3)
    m.wall((-26.6, -3.7), (-19.4, -3.7), 0.9, 0.4, "stone2", y0=0.3, gaps=[(3, 4.5)])
    m.piece("Cylinder", [-23, -0.1, 19], [1.0, 9, 1.0], "bark", rotation=[0, 8, 90], name="Fallen Tree")
    # The falls where the river comes in over the north wall.
    m.box([-23, 3, 30.4], [5.6, 7.6, 0.5], "falls", solid=False, unlit=True)

    # The temple: three tiers, stairs up the south face and round the sides, a shrine on top.
    m.block(-8, 4, 8, 20, 0, 2, "temple", name="Temple Tier 1")
    m.block(-5.5, 6.5, 5.5, 17.5, 2, 4, "temple2", name="Temple Tier 2")
    m.block(-3, 9, 3, 15, 4, 6, "temple", name="Temple Tier 3")
    m.ramp([0, 0, -2], 3, 2, 6, 0, "stone2", name="Temple Stair")
    m.ramp([6.75, 2, 5], 2.5, 2, 6, 0, "stone2", name="East Stair")
    m.ramp([-4.25, 4, 16], 2.5, 2, 6, 180, "stone2", name="West Stair")
    for (a, b, gaps) in (((-2, 10), (2, 10), [(1.3, 2.7)]), ((-2, 14), (2, 14), [(1.3, 2.7)])):
        m.wall(a, b, 2.6, 0.4, "temple2", y0=6, gaps=gaps, gap_top=2.0)
    m.wall((-2, 10.2), (-2, 13.8), 2.6, 0.4, "temple2", y0=6)
    m.wall((2, 10.2), (2, 13.8), 2.6, 0.4, "temple2", y0=6)
    m.block(-2.4, 9.6, 2.4, 14.4, 8.6, 8.9, "stone", name="Shrine Roof")
    m.pyramid([0, 8.9, 12], 4.4, 1.6, "stone2", solid=False)
    m.box([0, 10.6, 12], [0.5, 0.5, 0.5], "gold", solid=False, emissive="#503a08")
    for x in (-6, 6):
        m.box([x, 1.2, 3.95], [1.4, 1.2, 0.1], "dark", solid=False)  # carved masks
    m.block(-8, 3.6, -1.5, 4, 2, 2.6, "stone2")  # broken balustrade on the first tier
    m.block(1.5, 3.6, 5.5, 4, 2, 2.6, "stone2")

    # Ruins round the temple: broken columns, fallen drums, stone blocks, low walls.
    for x, z, h in ((-12, -8, 1.2), (-12, -2, 3.6), (-12, 4, 0.8), (-12, 10, 2.6), (12, -8, 2.2), (12, -2, 1.0),
                    (12, 4, 3.8), (12, 10, 1.6)):
        column(m, x, z, h)
    column(m, -14, 14, 4, fallen_yaw=30)
    column(m, 14.5, 15, 3.5, fallen_yaw=-60)
    m.block(-16, 20, -9, 21, 0, 2.2, "stone", name="North Ruin Wall")
    m.block(-6, 23, 2, 24, 0, 1.2, "stone")
    m.block(4, 23, 6, 24, 0, 2.8, "stone")
    m.block(9, 21, 16, 22, 0, 1.8, "stone")
    for x, z, w, h, d, yaw in ((-4, -8, 1.4, 1.1, 1.4, 20), (5, -10, 1.6, 0.9, 1.2, -15), (-15, -16, 3, 2.2, 4, 35),
                               (18, -20, 4, 2.6, 3, -20), (-8, 27, 3.4, 2, 2.4, 10), (8, -18, 1.6, 1.2, 1.4, 5)):
        rock(m, x, z, w, h, d, yaw)

    # The old processional way between the landing zone and the temple: broken walls and a toppled
    # idol to fight across.
    m.wall((-14, -12), (14, -12), 1.6, 0.8, "stone", gaps=[(4, 7), (12.5, 15.5), (21, 24)])
    m.block(-9.5, -12.4, -7, -11.6, 1.6, 2.6, "stone")  # a taller stub
    m.box([5, 0.7, -6], [1.8, 1.4, 3.6], "stone2", yaw=65, name="Toppled Idol")
    m.box([6.4, 0.9, -5.3], [1.4, 1.8, 1.4], "dark", yaw=65, solid=False)
    m.block(-7, -5, -5, -3, 0, 2.0, "temple2", name="Altar Stone")
    for x, z in ((-3, -16), (3, -15), (11, -26)):
        m.block(x - 0.7, z - 0.7, x + 0.7, z + 0.7, 0, 1.0, "stone2")

    # East: the ruined gate in its wall, the broken watchtower.
    for z in (-7, 1):
        m.block(17, z, 19, z + 2, 0, 6.5, "temple", name="Gate Pillar")
    m.block(16.8, -7, 19.2, 3, 6.5, 7.5, "temple2", name="Gate Lintel")
    m.wall((18, -22), (18, -7), 3.2, 1.0, "stone", gaps=[(4, 6.5), (11, 12)])
    m.wall((18, 3), (18, 17), 3.2, 1.0, "stone", gaps=[(6, 8)])
    m.block(17.5, -17.5, 18.5, -15.5, 0, 1.3, "stone")  # rubble in the gap
    m.block(26, 20, 31, 25, 0, 4, "stone", name="Watchtower")
    m.ramp([27, 0, 11], 2, 4, 9, 0, "stone2", name="Watchtower Ramp")
    m.wall((26, 24.6), (31, 24.6), 1.1, 0.4, "stone2", y0=4)
    m.wall((30.8, 20), (30.8, 24.4), 1.1, 0.4, "stone2", y0=4)
    m.wall((28.5, 20.2), (30.6, 20.2), 1.1, 0.4, "stone2", y0=4)
    for x, z, h in ((24, -14, 9), (30, -24, 11), (31, 4, 10), (24, 8, 8)):
        tree(m, x, z, h, "bark", "leaf")

    # West bank: the enemy's stilt camp.
    hx0, hz0, hx1, hz1 = -34, 6, -29, 12
    for px in (hx0 + 0.2, hx1 - 0.2):
        for pz in (hz0 + 0.2, hz1 - 0.2):
            m.box([px, 1.0, pz], [0.3, 2.0, 0.3], "hutwood")
    m.block(hx0, hz0, hx1, hz1, 2.0, 2.3, "hutwood", name="Hut Platform")
    house(m, hx0 + 0.2, hz0 + 0.2, hx1 - 0.2, hz1 - 0.2, 2.2, "thatch", doors={"s": [(1.7, 3.1)]}, door_top=1.9,
          thick=0.2)
    gable(m, hx0, hz0, hx1, hz1, 4.5, 1.6, "thatch", along_x=False)
    m.block(hx0 - 0.2, hz0 - 0.2, hx1 + 0.2, hz1 + 0.2, 4.4, 4.5, "thatch")
    m.ramp([-30.2, 0, -1], 1.6, 2.3, 7, 0, "hutwood", name="Hut Ramp")
    m.box([-32, 1.3, -10], [3.5, 2.6, 4.5], "canvas", name="Supply Tent")
    m.sandbags((-34, -15), (-29, -15), "sandbag")
    m.sandbags((-28, -22), (-28, -17), "sandbag", height=1.2)
    m.box([-33.5, 5, -24], [0.25, 10, 0.25], "metal", name="Radio Mast")
    m.box([-33.5, 0.5, -24], [1.6, 1.0, 1.6], "metal")

    # South: the crashed helicopter by the landing zone.
    m.box([8, 1.2, -24], [2.6, 2.4, 7.5], "heli", yaw=30, tag="Metal", name="Helicopter")
    m.box([5.2, 1.6, -28.8], [0.6, 0.7, 5], "heli", yaw=30, solid=False)
    m.box([9.3, 1.5, -21.8], [2.2, 1.4, 1.8], "glass", yaw=30, solid=False)
    m.box([8, 2.7, -24], [0.25, 0.25, 11], "metal", yaw=70, solid=False)  # rotor blade
    m.crate_stack(-10, -24, "crate", levels=2, size=1.2)
    m.crate_stack(-8.7, -24.3, "crate", size=1.2)
    m.sandbags((-4, -18), (2, -18), "sandbag")

    # The jungle.
    for x, z, h in ((-32, 24, 12), (-14, -26, 10), (-17, 2, 9), (-16, 26, 11), (-29, -4, 9), (14, 27, 12),
                    (-5, -14, 8), (22, 16, 10), (33, -14, 9), (-33, 17, 9)):
        tree(m, x, z, h, "bark", "leaf2" if int(x + z) % 2 else "leaf", width=h * 0.7)
    for x, z in ((-10, -12), (-18, -8), (15, -14), (3, -14), (-9, 18), (10, 19), (25, -3), (-27, 14), (30, 27),
                 (-18, 16), (20, -26), (-3, 26)):
        fern(m, x, z)

    # Beyond the walls: the canopy and green hills in the haze.
    outskirts(m, "floor")
    for x, z in ((-50, 40), (-40, -45), (0, 45), (30, 48), (52, 20), (50, -30), (-55, 0), (10, -48), (-20, 50)):
        tree(m, x, z, 22, "bark", "leaf", solid=False, width=16)
    for x, z, base, h in ((-100, 60, 120, 40), (40, 110, 140, 30), (120, 0, 100, 35), (0, -120, 150, 28)):
        m.pyramid([x, -0.5, z], base, h, "hill", yaw=x % 40, solid=False)

    # Props, pickups.
    for x, z in ((-31, -13), (-27.5, 2), (9, -15), (20, 5), (-13, -18), (4, 22)):
        m.prop(PROP_BARREL, x, z)
    for x, z in ((-33, -18), (6, -20), (22, -10), (-15, 8), (28, 18)):
        m.prop(PROP_CRATE, x, z)
    for x, z, y in ((-32, 10, 2.3), (-5, 20.8, 0), (15, 8, 0), (-18.5, 12, 0), (26, -18, 0), (0, -12, 0)):
        m.prop(PROP_BREAKABLE, x, z, y=y)
    for x, z, y in ((0, 12, 6), (28.5, 22.5, 4), (-31.5, 8, 2.3), (-6.75, 12, 2), (0, -22, 0), (22, 24, 0),
                    (-23, -5, 0.3)):
        m.prop(PICKUP_SPAWNER, x, z, y=y)

    m.player_spawns([(-4, -24), (2, -25.5), (-1, -21)], look_at=(0, 10))
    for x, z, y in ((-33, 0, 0), (-31, -20, 0), (-12, 24, 0), (10, 25.5, 0), (31, 14, 0), (28, -8, 0), (6.75, 16, 2),
                    (-15, 5, 0), (24, -26, 0)):
        m.enemy_spawn((x, z, y), look_at=(0, -20))

    m.zone("Temple", "#e0c060", -8, 2, 8, 20)
    m.zone("Temple Steps", "#c0a060", -8, -4, 8, 2)
    m.zone("West Ruins", "#90a070", -19, -12, -8, 20)
    m.zone("East Ruins", "#a0a080", 8, -12, 17, 20)
    m.zone("River", "#40a0a0", -27, -30, -19, 30)
    m.zone("Stilt Camp", "#b08850", -36, -30, -27, 30)
    m.zone("North Wall", "#708060", -19, 20, 17, 30)
    m.zone("Ruined Gate", "#c0b090", 17, -12, 36, 10)
    m.zone("Watchtower", "#909090", 17, 10, 36, 30)
    m.zone("Crash Site", "#e07040", -19, -30, 17, -12)
    m.zone("Jungle Edge", "#50a050", 17, -30, 36, -12)

    m.standard_sounds(wind_pitch=1.25, wind_volume=0.18, music_volume=0.45)
    m.sound("River", CLIP_WIND, position=[-23, -0.6, 0], volume=0.45, pitch=0.55, spatial=1, max_distance=26)
    m.sound("Falls", CLIP_WIND, position=[-23, 1, 28], volume=0.6, pitch=0.4, spatial=1, max_distance=22)

    m.decor.append({"name": "Falls Spray", "position": [-23, -0.5, 28.8], "rotation": [-70, 180, 0], "components": [
        {"type": "ParticleSystem", "looping": True, "duration": 4, "burstCount": 0, "emissionRate": 10,
         "startLifetime": 1.8, "startSpeed": 1.8, "spreadAngle": 40, "startSize": 0.8, "endSize": 2.4,
         "startColor": [0.9, 0.96, 0.96, 0.4], "endColor": [0.9, 0.96, 0.96, 0], "sizeVariance": 0.3,
         "maxParticles": 50}]})
    return m
