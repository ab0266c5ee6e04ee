"""Demo 1, "Harbour Yard": a container yard on a dock in the afternoon sun. Side 1 starts by the
warehouse in the south-west, side 2 by the harbour office in the north-east; the dock basin
and its pier cut across the north-west, container rows and a crane fill the middle."""

from maplib import (Map, PICKUP_SPAWNER, PROP_BARREL, PROP_BREAKABLE, PROP_CRATE,
                    CLIP_WIND)


def build():
    m = Map("Demo 1", 32, 28)
    m.palette = {
        "asphalt": "#6f6c66", "concrete": "#a39d90", "kerb": "#c9c2b2", "warehouse": "#b9a283",
        "roof": "#6e6258", "office": "#d8d2c4", "glass": "#6f95a8", "wood": "#8c6a46", "post": "#5a4632",
        "red": "#a6382c", "blue": "#2f5d8c", "green": "#3f7a4a", "orange": "#d0782a", "teal": "#2f7f7c",
        "trim": "#3b3f44", "crane": "#e0b02a", "steel": "#646c74", "sandbag": "#a6976e", "stripe": "#b59f3e",
        "water": "#2e6f7cb0", "silt": "#4f5a4c",
    }
    m.settings = {"ambientLight": [0.5, 0.5, 0.52], "skyColor": [0.56, 0.72, 0.88], "fog": True,
                  "fogColor": [0.7, 0.77, 0.84], "fogStartDistance": 35, "fogEndDistance": 160}
    m.sun = {"rotation": [48, -35, 0], "color": [1, 0.94, 0.82], "intensity": 1.05}

    # Floor: one slab with the dock basin cut out of it.
    basin = (-26, 10, -4, 24)
    m.ground(0, -4, "asphalt", holes=[basin])
    m.water(*basin, surface_y=-0.9, depth=2.6, color="water", floor_color="silt", name="Dock Basin",
            exits=[("south", (-20, 10))])
    # The basin's quay edge: a low kerb on the land sides.
    m.block(-26, 9.4, -4, 10, 0, 0.25, "kerb")
    m.block(-4, 10, -3.4, 24, 0, 0.25, "kerb")
    # A wooden pier across the basin, on posts.
    m.block(-16.5, 10, -13.5, 24, -0.25, 0.05, "wood", name="Pier")
    for z in (12, 16, 20, 23):
        for x in (-16.2, -13.8):
            m.cylinder([x, -2, z], 0.35, 4, "post", shade=False)
    m.perimeter(4.5, 1, "concrete")

    # South-west: side 1's warehouse, open to the yard by two doors, with a ramp to its roof.
    x0, z0, x1, z1, h = -29, -26, -13, -15, 6
    m.wall((x0, z0), (x1, z0), h, 0.5, "warehouse")
    m.wall((x0, z1), (x1, z1), h, 0.5, "warehouse", gaps=[(3, 7), (10, 13)], gap_top=4)
    m.wall((x0, z0), (x0, z1), h, 0.5, "warehouse")
    m.wall((x1, z0), (x1, z1), h, 0.5, "warehouse", gaps=[(4, 8)], gap_top=4)
    m.block(x0 - 0.3, z0 - 0.3, x1 + 0.3, z1 + 0.3, h, h + 0.4, "roof", name="Warehouse Roof")
    m.block(x0 - 0.3, z1 - 0.6, x1 + 0.3, z1 + 0.3, h + 0.4, h + 1.2, "roof")  # parapet to hide behind
    m.ramp([-11.2, 0, -26.5], 3, h + 0.4, 13, 0, "concrete", name="Roof Ramp")
    m.block(-12.7, -13.6, -9.7, -12.6, h, h + 0.4, "concrete")  # landing at the top of the ramp
    # Shelving and pallets inside.
    for x in (-26, -22, -18):
        m.block(x, -24.5, x + 2.5, -22, 0, 2.2, "wood")
    m.crate_stack(-16, -20, "wood", levels=2)

    # North-east: side 2's harbour office, two storeys, balcony reached by an outside ramp.
    ox0, oz0, ox1, oz1 = 14, 15, 29, 26
    m.wall((ox0, oz0), (ox1, oz0), 3.4, 0.4, "office", gaps=[(4, 6.5), (9, 11)], gap_top=2.6)
    m.wall((ox0, oz1), (ox1, oz1), 3.4, 0.4, "office")
    m.wall((ox0, oz0), (ox0, oz1), 3.4, 0.4, "office", gaps=[(4, 7)], gap_top=2.6)
    m.wall((ox1, oz0), (ox1, oz1), 3.4, 0.4, "office")
    m.block(ox0 - 0.2, oz0 - 0.2, ox1 + 0.2, oz1 + 0.2, 3.4, 3.7, "concrete", name="Office Floor")
    # Upper storey set back to leave a balcony on the south side.
    m.wall((ox0, 19), (ox1, 19), 3, 0.4, "office", y0=3.7, gaps=[(6, 8)], gap_top=2.4)
    m.wall((ox0, oz1), (ox1, oz1), 3, 0.4, "office", y0=3.7)
    m.wall((ox0, 19), (ox0, oz1), 3, 0.4, "office", y0=3.7)
    m.wall((ox1, 19), (ox1, oz1), 3, 0.4, "office", y0=3.7)
    m.block(ox0 - 0.2, 18.8, ox1 + 0.2, oz1 + 0.2, 6.7, 7, "roof")
    m.wall((ox0, oz0 - 0.1), (ox1, oz0 - 0.1), 1.1, 0.2, "steel", y0=3.7, gaps=[(0, 1.6)])  # balcony rail
    m.ramp([11, 0, 3], 3, 3.7, 11, 0, "concrete", name="Balcony Ramp")
    m.block(9.5, 14, 14, 15.6, 3.4, 3.7, "concrete")  # ramp landing onto the balcony
    for x in (16.5, 21, 25.5):
        m.block(x, oz0 - 0.6, x + 1.6, oz0 - 0.1, 0.6, 2.0, "glass", solid=False)

    # The middle: container rows at two heights with a catwalk between the stacks.
    m.container((-6, -8), 0, 0, "red")
    m.container((-6, -8), 2.6, 0, "blue")
    m.container((-2.8, -8), 0, 0, "green")
    m.ramp([-2.8, 0, -17], 2.44, 2.6, 6, 0, "steel", name="Container Ramp")
    m.container((6, -3), 0, 90, "orange")
    m.container((6, 2), 0, 75, "teal")
    m.container((-9, 3), 0, 90, "blue")
    m.container((-14, -3), 0, 0, "red")
    m.container((-14, -3), 2.6, 0, "green")
    m.container((20, -14), 0, 0, "blue")
    m.container((23, -14), 0, 0, "orange")
    m.container((23, -14), 2.6, 0, "red")
    m.container((17, 6), 0, 90, "green")
    m.container((-28, 2), 0, 0, "teal")
    m.container((27, -1), 0, 0, "red")
    # Catwalk from the red-blue stack west to the green-red stack, over the lane.
    m.block(-12.8, -4.6, -7.2, -3.4, 5.0, 5.2, "steel", name="Catwalk")
    m.wall((-12.8, -4.6), (-7.2, -4.6), 1, 0.1, "steel", y0=5.2)

    # The crane: legs on the quay, gantry above the yard.
    for x, z in ((-2, 6), (-2, 12), (4, 6), (4, 12)):
        m.block(x - 0.5, z - 0.5, x + 0.5, z + 0.5, 0, 14, "crane")
    m.block(-2.5, 5.5, 4.5, 12.5, 14, 15, "crane", name="Crane Gantry")
    m.block(0.5, -4, 1.5, 24, 15, 15.8, "crane", name="Crane Boom")
    m.block(-0.5, 7.5, 2.5, 10.5, 15.8, 17.5, "steel", solid=False)
    # Yellow safety stripe around the crane's feet.
    m.block(-3, 5, 5, 13, 0, 0.02, "stripe", solid=False, shade=False)

    # Low cover: sandbag lines and concrete blocks at knee and chest height.
    m.sandbags((-10, -18), (-5, -18), "sandbag")
    m.sandbags((8, 10), (13, 10), "sandbag")
    m.sandbags((24, -6), (24, -2), "sandbag")
    m.sandbags((-22, -6), (-22, -1), "sandbag")
    for x, z in ((0, -20), (2, -20), (10, -22), (-24, 7), (20, 2), (29, 9), (-8, 8)):
        m.block(x - 0.8, z - 0.5, x + 0.8, z + 0.5, 0, 1.3, "concrete")
    m.block(9, -11, 13, -10, 0, 1.6, "concrete", name="Jersey Wall")
    m.block(-28, 12, -27, 24, 0, 1.2, "concrete")

    # The south-east lot: a parked trailer, pallets and a generator shed.
    m.container((17, -23), 0, 90, "teal")
    m.block(14, -24.4, 20, -21.6, 2.6, 2.7, "trim", solid=False)
    m.block(25, -26, 30, -21, 0, 3, "concrete", name="Generator Shed")
    m.block(24.7, -26.3, 30.3, -20.7, 3, 3.3, "roof")
    m.crate_stack(8, -14, "wood", levels=2)
    m.crate_stack(9.3, -14.2, "wood")
    m.sandbags((2, -26), (2, -22), "sandbag")

    # Outside the walls: the open sea to the north, the port's land and sheds elsewhere.
    m.backdrop([0, -1.5, 280], [1000, 1, 500], "#2b5f6c")
    m.outskirts("asphalt", sides=("south", "west", "east"))
    m.backdrop([-60, 7, -55], [40, 14, 22], "warehouse")
    m.backdrop([-20, 5, -48], [20, 10, 12], "roof")
    m.backdrop([45, 9, -60], [30, 18, 26], "office")
    m.backdrop([70, 4, 10], [16, 8, 40], "warehouse")
    m.backdrop([-70, 4, 10], [14, 8, 30], "concrete")
    # A freighter riding at anchor, and the far breakwater.
    m.backdrop([40, 2, 75], [60, 8, 12], "red")
    m.backdrop([40, 7.5, 75], [60, 3, 12.5], "trim")
    m.backdrop([58, 12, 75], [12, 10, 10], "office")
    m.backdrop([-60, 0.5, 130], [120, 3, 6], "concrete")

    # Props, pickups.
    for x, z in ((-3, 1), (9, -8), (-18, 6), (18, 12), (2, 15), (26, -10)):
        m.prop(PROP_BARREL, x, z)
    for x, z, y in ((-11, -20, 0), (4, -6, 0), (13, 3, 0), (-24, 4, 0), (20, 9, 0)):
        m.prop(PROP_CRATE, x, z, y=y)
    for x, z in ((-20, -18, ), (-7, 4), (8, 17), (27, -5), (-1, -13)):
        m.prop(PROP_BREAKABLE, x, z)
    for x, z, y in ((-20.5, -20.5, 0), (1, 0, 0), (21, 22, 3.7), (-15, 17, 0.05), (15, -18, 0), (-6, -8, 5.2)):
        m.prop(PICKUP_SPAWNER, x, z, y=y)

    # Spawns: side 1 at the warehouse, side 2 at the office; solo spread around the yard.
    m.team_spawns([(-24, -12), (-19, -11), (-14, -12), (-9, -11)],
                  [(16, 12), (21, 12), (26, 12), (11, 18)])
    m.solo_spawns([(-27, -22), (-2, -24), (22.5, -24), (28, 4), (8, 22), (-28, 8), (-10, 0), (13, -4)])

    m.zone("Warehouse", "#e0a050", -32, -28, -12, -10)
    m.zone("South Gate", "#a0a0a0", -12, -28, 10, -12)
    m.zone("Generator Lot", "#b080d0", 10, -28, 32, -6)
    m.zone("Container Yard", "#e05a4a", -32, -12, 10, 9)
    m.zone("Crane", "#f0d040", -4, 4, 6, 14)
    m.zone("Dock Basin", "#40c0c0", -32, 9, -3, 28)
    m.zone("North Quay", "#70a0c0", -3, 14, 10, 28)
    m.zone("East Quay", "#80d080", 10, -6, 32, 13)
    m.zone("Harbour Office", "#60b0e0", 10, 13, 32, 28)

    m.standard_sounds(wind_pitch=1.0, wind_volume=0.3)
    m.sound("Water Lapping", CLIP_WIND, position=[-15, -0.5, 17], volume=0.5, pitch=0.55, spatial=1, max_distance=30)

    # Gulls' perch and bollards: scenery only.
    for x in (-24, -19, -9, -6):
        m.decor.append({"name": "Bollard", "position": [x, 0, 9.7], "components": [
            {"type": "MeshRenderer", "mesh": "Cylinder", "size": [0.4, 0.7, 0.4], "center": [0, 0.35, 0],
             "color": "#2d3236"}]})
    return m
