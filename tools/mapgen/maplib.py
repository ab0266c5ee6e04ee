"""Building blocks for the map scenes: pieces of static geometry, spawn lists, props, zones and
sounds, written out in the scene format of assets/scenes/README.md."""

import json
import math

# Layers and tags the game agrees on (src/engine/physics/Layers.h).
WATER_LAYER = 18
METAL = "Metal"

PROP_BARREL = "templates/props/ExplosiveBarrel"
PROP_CRATE = "templates/props/Crate"
PROP_BREAKABLE = "templates/props/BreakableCrate"
PICKUP_SPAWNER = "templates/pickups/RandomPickupSpawner"

GOOD_BOTS = [f"templates/bots/Soldier_Good_{i}" for i in range(6)]
BAD_BOTS = [f"templates/bots/Soldier_Bad_{i}" for i in range(8)]
SOLO_BOTS = [f"templates/bots/Solo_{i}" for i in range(5)]

# The match of every map scene (src/match/MatchScene.h): the player, the controller of the map's
# kind, the effect pool and the on-screen parts.
MATCH_PLAYER = "templates/player/MatchPlayer"
EFFECT_POOL = "templates/pools/ObjectPool"
MATCH_UI = {"deathmatch": "UIInterface/hud/DeathmatchUI", "mission": "UIInterface/hud/MissionUI"}
CONTROLLER = {"deathmatch": "GameController", "mission": "GameControllerNormalMode"}

CLIP_WIND = "Sounds/Ambience/Wind_Loop"
CLIP_MUSIC = "Music/Music_InGame"
CLIP_START = "Sounds/Interface/Match_Start"


def r3(v):
    return [round(float(x), 3) for x in v]


def yaw_towards(frm, to):
    """Yaw in degrees that turns +Z (forward) from `frm` towards `to` (x, z pairs)."""
    return round(math.degrees(math.atan2(to[0] - frm[0], to[1] - frm[1])), 1)


# Which surface texture (painted by tools/paint_surfaces) a palette colour of that name wears; a
# map can add or change entries in its own `surfaces`. Colours named nowhere stay plain (far
# hills, glass, lamps, signs).
SURFACES = {
    "concrete": ["concrete", "bunker", "block", "block2", "barracks", "jersey", "kerb", "lab", "wall", "wall2",
                 "office", "city", "apron", "floor", "planter"],
    "asphalt": ["asphalt", "tarmac", "track", "gravel"],
    "brick": ["brick", "brick2"],
    "wood": ["wood", "timber", "plank", "pallet", "pew", "hutwood", "cabin", "cabin2", "barn", "bark"],
    "metal": ["steel", "metal", "iron", "rust", "pipe", "rail", "tank", "tank2", "silo2", "crane", "engine", "radar",
              "stack", "pole", "post", "car", "car2", "truck", "tractor", "ambulance", "heli", "plane"],
    "ribbed": ["container", "container2", "hangar", "hangar2", "wagon", "silo", "sheet", "warehouse"],
    "sand": ["sand", "dune", "mesa", "rim", "mud", "dirt", "soil", "riverbed", "silt", "path", "mound", "sandbag"],
    "grass": ["grass", "moss", "fern", "corn", "corn2", "reed"],
    "leaves": ["leaf", "leaf2", "pine", "pinesnow", "palm", "hedge"],
    "crate": ["crate"],
    "camo": ["tarp", "canvas", "canvas2"],
    "cobble": ["cobble", "stone", "stone2", "crypt", "rock", "rock2", "temple", "temple2", "paving"],
    "plaster": ["plaster", "adobe", "adobe2", "adobe3", "house", "tile", "snow", "snow2", "ice", "chapel"],
    "roof": ["roof", "shingle", "thatch", "slate"],
}
SURFACE_OF = {colour: surface for surface, colours in SURFACES.items() for colour in colours}


class Map:
    def __init__(self, name, half_x, half_z, kind="deathmatch"):
        self.name = name
        self.kind = kind
        self.half_x = half_x
        self.half_z = half_z
        self.palette = {}
        # Palette name -> surface texture, over SURFACE_OF.
        self.surfaces = {}
        self.pieces = []
        self.settings = {}
        self.sun = {"rotation": [50, 30, 0], "color": [1, 0.96, 0.9], "intensity": 1}
        self.team = []
        self.solo = []
        self.zones = []
        self.props = []
        self.pickups = []
        self.sounds = []
        self.decor = []
        # Point lights (lamps): position, colour, intensity, range.
        self.lights = []
        self.counts = {}
        # Missions.
        self.player = []
        self.enemy = []
        self.enemies_objects = []
        self.zombie = False

    # Geometry ----------------------------------------------------------------------------------
    def piece(self, shape, center, size, color, **extra):
        p = {}
        if shape != "Box":
            p["shape"] = shape
        name = extra.pop("name", None)
        if name:
            p["name"] = name
        p["position"] = r3(center)
        rotation = extra.pop("rotation", None)
        if rotation and any(abs(a) > 1e-6 for a in rotation):
            p["rotation"] = r3(rotation)
        p["size"] = r3(size)
        p["color"] = color
        p.update(extra)
        self.pieces.append(p)
        return p

    def box(self, center, size, color, yaw=0, **extra):
        return self.piece("Box", center, size, color, rotation=[0, yaw, 0], **extra)

    def block(self, x0, z0, x1, z1, y0, y1, color, **extra):
        """An axis-aligned box between two corners on the ground plan and two heights."""
        x0, x1 = min(x0, x1), max(x0, x1)
        z0, z1 = min(z0, z1), max(z0, z1)
        return self.box([(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2], [x1 - x0, y1 - y0, z1 - z0], color, **extra)

    def ramp(self, base_center, width, height, length, yaw, color, **extra):
        """A ramp whose foot is centred at `base_center` (its low edge's middle on the floor) and
        which climbs `height` over `length` towards `yaw`."""
        s, c = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
        cx = base_center[0] + s * length / 2
        cz = base_center[2] + c * length / 2
        return self.piece("Ramp", [cx, base_center[1] + height / 2, cz], [width, height, length], color,
                          rotation=[0, yaw, 0], **extra)

    def cylinder(self, center, diameter, height, color, **extra):
        return self.piece("Cylinder", center, [diameter, height, diameter], color, **extra)

    def pyramid(self, center, base, height, color, yaw=0, **extra):
        """A four-sided peak standing on `center` (its base's middle), as a Mesh piece."""
        return self.piece("Mesh", center, [base, height, base], color, rotation=[0, yaw, 0],
                          vertices=[[-0.5, 0, -0.5], [0.5, 0, -0.5], [0.5, 0, 0.5], [-0.5, 0, 0.5], [0, 1, 0]],
                          triangles=[0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4], **extra)

    # Slope of a way out of a basin: gentle enough for the walker and for the navigation mesh.
    EXIT_SLOPE_DEGREES = 20

    def water(self, x0, z0, x1, z1, surface_y, depth, color, floor_color, exits=(), bank_y=0.0, **extra):
        """A basin of water whose floor lies `depth` under the surface. Nobody swims: each exit is a
        ramp from the floor up to the bank (`bank_y`), given as (toward, (x, z)): the ramp climbs
        towards "west", "east", "south" or "north" and its top edge is centred at (x, z)."""
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        piece = self.piece("Water", [cx, surface_y - depth / 2, cz], [abs(x1 - x0), depth, abs(z1 - z0)], color,
                           floorColor=floor_color, **extra)
        for toward, top, *landing in exits:
            self.basin_exit(top, toward, surface_y - depth, bank_y, floor_color, landing=landing[0] if landing else 0)
        return piece

    def basin_exit(self, top, toward, floor_y, bank_y, color, width=2.5, landing=0.0):
        """A ramp up to `top`; with a landing, a step at bank height beyond it (for a ramp that runs
        along the basin's side, so the top meets the bank over some length)."""
        height = bank_y - floor_y
        length = height / math.tan(math.radians(self.EXIT_SLOPE_DEGREES))
        yaw = {"north": 0, "east": 90, "south": 180, "west": -90}[toward]
        s, c = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
        foot = [top[0] - s * length, floor_y, top[1] - c * length]
        if landing > 0:
            mid = [top[0] + s * landing / 2, (floor_y + bank_y) / 2, top[1] + c * landing / 2]
            size = [abs(c) * width + abs(s) * landing, height, abs(s) * width + abs(c) * landing]
            self.box(mid, size, color, name="Basin Exit Landing")
        return self.ramp(foot, width, height, length, yaw, color, name="Basin Exit")

    def ground(self, top, bottom, color, holes=()):
        """The floor of the whole map from `bottom` to `top`, leaving rectangular holes
        (x0, z0, x1, z1) open, made of as few boxes as a grid cut gives."""
        xs = sorted({-self.half_x, self.half_x, *[h[0] for h in holes], *[h[2] for h in holes]})
        zs = sorted({-self.half_z, self.half_z, *[h[1] for h in holes], *[h[3] for h in holes]})

        def open_cell(x0, z0, x1, z1):
            return any(h[0] <= x0 and x1 <= h[2] and h[1] <= z0 and z1 <= h[3] for h in holes)

        for j in range(len(zs) - 1):
            run = None
            for i in range(len(xs) - 1):
                solid = not open_cell(xs[i], zs[j], xs[i + 1], zs[j + 1])
                if solid and run is None:
                    run = xs[i]
                if (not solid or i == len(xs) - 2) and run is not None:
                    end = xs[i + 1] if solid else xs[i]
                    self.block(run, zs[j], end, zs[j + 1], bottom, top, color, shade=False)
                    run = None

    def backdrop(self, center, size, color, **extra):
        """Scenery outside the walls: drawn, never solid, so it stays out of the playable space."""
        return self.box(center, size, color, solid=False, shade=False, **extra)

    def outskirts(self, color, y=-0.3, reach=400, margin=1.5, sides=("south", "north", "west", "east")):
        """The land beyond the perimeter as slabs round the map (at most four), so it never covers
        the map's own water and pits. West and east run the map's length; south and north the whole
        width."""
        hx, hz = self.half_x + margin, self.half_z + margin
        spans = {"south": (-reach, -reach, reach, -hz), "north": (-reach, hz, reach, reach),
                 "west": (-reach, -hz, -hx, hz), "east": (hx, -hz, reach, hz)}
        for side in sides:
            x0, z0, x1, z1 = spans[side]
            self.backdrop([(x0 + x1) / 2, y - 0.1, (z0 + z1) / 2], [x1 - x0, 0.2, z1 - z0], color)

    def perimeter(self, height, thick, color, invisible_height=12):
        hx, hz = self.half_x, self.half_z
        for (x0, z0, x1, z1) in [(-hx - thick, -hz - thick, hx + thick, -hz), (-hx - thick, hz, hx + thick, hz + thick),
                                 (-hx - thick, -hz, -hx, hz), (hx, -hz, hx + thick, hz)]:
            self.block(x0, z0, x1, z1, 0, height, color)
            # Nobody climbs out over the wall.
            self.block(x0, z0, x1, z1, height, invisible_height, color, visible=False)

    def wall(self, a, b, height, thick, color, gaps=(), y0=0, gap_top=None, **extra):
        """A straight axis-aligned wall from a to b (x, z), with openings `gaps` given as
        (from, to) distances along it; an opening keeps a lintel above `gap_top` when given."""
        ax, az = a
        bx, bz = b
        along_x = abs(bx - ax) >= abs(bz - az)
        length = abs(bx - ax) if along_x else abs(bz - az)
        sign = 1 if (bx - ax if along_x else bz - az) >= 0 else -1
        cuts = [0]
        for g in sorted(gaps):
            cuts += [g[0], g[1]]
        cuts.append(length)

        def seg(t0, t1, y_lo, y_hi):
            if t1 - t0 < 1e-3 or y_hi - y_lo < 1e-3:
                return
            if along_x:
                self.block(ax + sign * t0, az - thick / 2, ax + sign * t1, az + thick / 2, y_lo, y_hi, color, **extra)
            else:
                self.block(ax - thick / 2, az + sign * t0, ax + thick / 2, az + sign * t1, y_lo, y_hi, color, **extra)

        for i in range(0, len(cuts), 2):
            seg(cuts[i], cuts[i + 1], y0, y0 + height)
        if gap_top is not None:
            for i in range(1, len(cuts) - 1, 2):
                seg(cuts[i], cuts[i + 1], y0 + gap_top, y0 + height)

    def container(self, center_xz, y, yaw, color, name=None):
        """A shipping container (6.1 x 2.6 x 2.44), its walls ringing as metal."""
        x, z = center_xz
        self.box([x, y + 1.3, z], [2.44, 2.6, 6.1], color, yaw=yaw, tag=METAL, name=name, surface="ribbed")
        # Corner posts, so the boxes read as containers.
        s, c = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
        for u in (-1.18, 1.18):
            for v in (-2.99, 2.99):
                px, pz = x + c * u + s * v, z - s * u + c * v
                self.box([px, y + 1.3, pz], [0.14, 2.62, 0.14], "trim", yaw=yaw, solid=False, shade=False)

    def sandbags(self, a, b, color, height=0.9):
        self.wall(a, b, height, 0.8, color)

    def crate_stack(self, x, z, color, levels=1, size=1.2, y=0, yaw=0):
        for i in range(levels):
            self.box([x, y + size * (i + 0.5), z], [size, size, size], color, yaw=yaw + i * 15)

    # Spawns, props, zones, sounds --------------------------------------------------------------
    def team_spawns(self, side1, side2):
        """Four points a side (x, z, y); each faces the centre of the other side."""
        def centre(points):
            return (sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points))
        c1, c2 = centre(side1), centre(side2)
        for pts, target in ((side1, c2), (side2, c1)):
            for p in pts:
                self.team.append({"position": [p[0], p[2] if len(p) > 2 else 0, p[1]],
                                  "yaw": yaw_towards((p[0], p[1]), target)})

    def solo_spawns(self, points, look_at=(0, 0)):
        for p in points:
            self.solo.append({"position": [p[0], p[2] if len(p) > 2 else 0, p[1]],
                              "yaw": yaw_towards((p[0], p[1]), look_at)})

    def player_spawns(self, points, look_at=(0, 0)):
        """Mission start points (x, z[, y]), facing `look_at`."""
        for p in points:
            self.player.append({"position": [p[0], p[2] if len(p) > 2 else 0, p[1]],
                                "yaw": yaw_towards((p[0], p[1]), look_at)})

    def enemy_spawn(self, point, look_at=(0, 0), waypoints=()):
        """A mission enemy point (x, z[, y]); zombies walk its waypoints (x, z[, y]) in order."""
        self.enemy.append({"position": [point[0], point[2] if len(point) > 2 else 0, point[1]],
                           "yaw": yaw_towards((point[0], point[1]), look_at),
                           "waypoints": [[w[0], w[2] if len(w) > 2 else 0, w[1]] for w in waypoints]})

    def prop(self, template, x, z, y=0, yaw=0):
        kind = template.rsplit("/", 1)[-1]
        n = self.counts.get(kind, 0)
        self.counts[kind] = n + 1
        entry = {"template": template, "name": f"{kind} {n}", "position": r3([x, y, z])}
        if yaw:
            entry["rotation"] = [0, yaw, 0]
        (self.pickups if template == PICKUP_SPAWNER else self.props).append(entry)

    def zone(self, name, color, x0, z0, x1, z1, y0=-5, y1=20):
        self.zones.append({"name": name, "color": color,
                           "position": r3([(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2]),
                           "size": r3([abs(x1 - x0), y1 - y0, abs(z1 - z0)])})

    def sound(self, name, clip, position=None, volume=1.0, pitch=1.0, loop=True, play=True, spatial=0.0,
              max_distance=None):
        source = {"type": "AudioSource", "clip": clip, "volume": volume, "loop": loop, "playOnAwake": play}
        if pitch != 1.0:
            source["pitch"] = pitch
        if spatial:
            source["spatialBlend"] = spatial
            source["minDistance"] = 2
            source["maxDistance"] = max_distance or 40
            source["rolloffMode"] = "Linear"
        entry = {"name": name, "components": [source]}
        if position is not None:
            entry["position"] = r3(position)
        self.sounds.append(entry)

    def light(self, position, color, intensity=1.5, range=8.0):
        self.lights.append({"position": list(position), "color": [round(c, 3) for c in color[:3]],
                            "intensity": intensity, "range": range})

    def standard_sounds(self, wind_pitch, wind_volume, music_volume=0.45):
        self.sound("Ambience", CLIP_WIND, volume=wind_volume, pitch=wind_pitch)
        self.sound("Background Music", CLIP_MUSIC, volume=music_volume)
        self.sound("Start Sound", CLIP_START, loop=False, play=False)

    # Output ------------------------------------------------------------------------------------
    def surface_table(self):
        table = {name: SURFACE_OF[name] for name in self.palette if name in SURFACE_OF}
        table.update(self.surfaces)
        return {name: table[name] for name in sorted(table)}

    def objects(self):
        objs = [
            {"name": "Sun", "rotation": self.sun["rotation"],
             "components": [{"type": "Light", "color": self.sun["color"], "intensity": self.sun["intensity"]}]},
            {"name": "Geometry", "components": [{"type": "MapGeometry", "waterTag": "Water", "waterLayer": "Water",
                                                  "palette": self.palette, "surfaces": self.surface_table(),
                                                  "pieces": self.pieces}]},
            {"name": "Spawns", "children": self.spawn_groups()},
            {"name": "Map Info", "components": [self.map_info()]},
            {"name": "Zones", "children": [
                {"name": z["name"], "position": z["position"],
                 "components": [{"type": "MapZone", "zoneName": z["name"], "color": z["color"], "size": z["size"]}]}
                for z in self.zones]},
            {"name": "Props", "children": self.props},
            {"name": "Pickups", "children": self.pickups},
            {"name": "Sounds", "children": self.sounds},
        ]
        if self.lights:
            objs.append({"name": "Lamps", "children": [
                {"name": f"Lamp {i}", "position": r3(l["position"]),
                 "components": [{"type": "Light", "kind": "Point", "color": l["color"], "intensity": l["intensity"],
                                 "range": l["range"]}]}
                for i, l in enumerate(self.lights)]})
        if self.decor:
            # Scenery that a debug switch may hide (the HUD's rain toggle looks for this name).
            objs.append({"name": "nostatic", "children": self.decor})
        return objs + self.match_objects()

    def match_objects(self):
        """The roots that make the scene a whole match: the player on the first spawn point, the
        controller with its GameManager (wired to the map's music and start sound), the effects and
        the UI of this kind of match. The results panel and the weapon chooser are found in the UI
        by the controller and the GameManager, so a run that leaves the UI out still loads."""
        first = (self.player if self.kind == "mission" else self.team)[0]
        player = {"template": MATCH_PLAYER, "name": "Player", "position": r3(first["position"]),
                  "rotation": [0, first["yaw"], 0]}
        controller = {"type": CONTROLLER[self.kind], "m_Player": "Player"}
        sounds = {s["name"]: s for s in self.sounds}
        if "Start Sound" in sounds:
            controller["audioSource"] = "Sounds/Start Sound"
            controller["ac_Start"] = sounds["Start Sound"]["components"][0]["clip"]
        if "Background Music" in sounds:
            controller["bgMusicSource"] = "Sounds/Background Music"
        return [
            player,
            {"name": "Match", "components": [controller, {"type": "GameManager"}]},
            {"name": "Effects", "children": [
                {"template": EFFECT_POOL},
                {"name": "WeaponEffects", "components": [{"type": "WeaponEffects"}]}]},
            {"template": MATCH_UI[self.kind], "name": "Match UI"},
        ]

    def spawn_groups(self):
        def points(prefix, items):
            out = []
            for i, p in enumerate(items):
                entry = {"name": f"{prefix} {i}", "position": r3(p["position"]), "rotation": [0, p["yaw"], 0]}
                if p.get("waypoints"):
                    # Waypoints are children of the spawn point; give them in world space here.
                    origin = p["position"]
                    entry["children"] = [{"name": "Waypoints", "rotation": [0, -p["yaw"], 0], "children": [
                        {"name": f"Waypoint {j}", "position": r3([w[0] - origin[0], w[1] - origin[1], w[2] - origin[2]])}
                        for j, w in enumerate(p["waypoints"])]}]
                out.append(entry)
            return out
        if self.kind == "mission":
            return [{"name": "Player", "children": points("Player", self.player)},
                    {"name": "Enemy", "children": points("Enemy", self.enemy)}]
        return [{"name": "Team", "children": points("Team", self.team)},
                {"name": "Solo", "children": points("Solo", self.solo)}]

    def map_info(self):
        if self.kind == "mission":
            return {"type": "MapInfo", "kind": "mission", "playerSpawnPoints": "Spawns/Player",
                    "enemySpawnPoints": "Spawns/Enemy", "enemiesObjects": self.enemies_objects,
                    "isZombieMode": self.zombie}
        return {"type": "MapInfo", "kind": "deathmatch", "teamSpawnPoints": "Spawns/Team",
                "soloSpawnPoints": "Spawns/Solo", "allTeamGoodList": GOOD_BOTS, "allTeamBadList": BAD_BOTS,
                "soloObjects": SOLO_BOTS}

    def document(self):
        return {"name": self.name, "settings": self.settings, "objects": self.objects()}


def dump(doc):
    """JSON with one piece, spawn point, prop or zone a line, so map changes diff well."""
    def enc(value, indent, key=None):
        pad = "  " * indent
        if isinstance(value, dict):
            if not value:
                return "{}"
            flat = json.dumps(value, ensure_ascii=False)
            if len(flat) + len(pad) <= 118 and key not in ("objects", "children"):
                return flat
            items = [f'{pad}  {json.dumps(k)}: {enc(v, indent + 1, k)}' for k, v in value.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(value, list):
            if not value:
                return "[]"
            flat = json.dumps(value, ensure_ascii=False)
            if len(flat) + len(pad) <= 118 and all(not isinstance(v, (dict, list)) for v in value):
                return flat
            items = [pad + "  " + enc(v, indent + 1) for v in value]
            return "[\n" + ",\n".join(items) + "\n" + pad + "]"
        return json.dumps(value, ensure_ascii=False)
    return enc(doc, 0) + "\n"
