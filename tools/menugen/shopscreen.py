#!/usr/bin/env python3
"""Writes the weapon shop and the character screen: their window templates
(assets/UIInterface/ShopPlane.json, CharacterPlane.json), their pictures
(assets/UIInterface/Shop/), the character portraits (assets/ShopIcon/Characters/) and the shop's
display models (assets/templates/shop/), which are the match's weapon models
(assets/WeaponInGame/) without the hands, centred on their middle.

    tools/menugen/shopscreen.py

Run it again after changing this file, the catalogue (assets/content/), a match weapon model or
a menu character (tools/menugen/menugen.py), and commit what it wrote. The layout is made for a
1280 x 720 canvas that keeps its width on screens up to 16:9 (a 4:3 screen gets more height) and
its height on wider ones, so every block hangs from the edge it belongs to."""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "menuart"))

import art  # noqa: E402
import shapes as sh  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
UI = os.path.join(ASSETS, "UIInterface")
ART = "UIInterface/Shop"
ORANGE = art.ORANGE


def load(relative):
    with open(os.path.join(ASSETS, relative), encoding="utf-8") as f:
        return json.load(f)


WEAPONS = load("content/weapons.json")["weapons"]
CHARACTERS = load("content/characters.json")["characters"]
TEXTS = {}
for table in ("shop.json", "characters.json"):
    TEXTS.update(load(os.path.join("localization", table)))

# The shop lists the weapons sold or upgraded in it (shopType 0, 1, 3), in catalogue order.
SHOP_WEAPONS = [w for w in WEAPONS if w.get("shopType", 0) in (0, 1, 3)]

# Folder of each catalogue weapon's match model under WeaponInGame/.
MATCH_MODEL = {
    "Combat Knife": "Knife", "Glock 17": "Glock", "Desert Eagle": "DesertEagle", "M4A1": "M4A1",
    "Frag Grenade": "Grenade", "AK47": "AK47", "SG553": "SG553", "MP5": "MP5", "M1014": "M1014",
    "Scar20": "Scar20", "AWP": "AWP", "M32 Grenade Launcher": "M32", "RPG-7": "RPG7", "M249": "M249",
    "Golden Eagle": "GoldenEagle",
}
# Parts of a match model that are not the weapon: the hands and the effect anchors.
NOT_WEAPON = {"HandR", "ArmR", "HandL", "ArmL", "Muzzle", "ShellEject"}


def sprite(name):
    return ART + "/" + name


def sprite_file(name):
    return os.path.join(ASSETS, *name.split("/")) + ".json"


# Template building (the node format of tools/menuart/mapscreen.py) ---------------------------------

def rt(anchor_min, anchor_max, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return rt((0, 0), (1, 1), size=(-2 * inset, -2 * inset))


def at(anchor, pivot, pos, size):
    return rt(anchor, anchor, pivot, pos, size)


def image(color="#ffffff", name=None, raycast=False, fill=None):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if name:
        c["sprite"] = name
    if fill:
        c["fillMethod"] = fill
        c["fillAmount"] = 0
    return c


def text(value, size, color="#ffffff", align="MiddleCenter", bold=False):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "bold": bold, "color": color}


def label(key, size, color="#ffffff", align="MiddleCenter", bold=False):
    return [text(TEXTS[key]["English"], size, color, align, bold), {"type": "LocalizedLabel", "key": key}]


def node(name, components, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = components
    if children:
        n["children"] = children
    return n


def window_animation():
    return [{"type": "CanvasGroup"},
            {"type": "Animator", "states": [{"name": "Idle", "length": 0.667, "speedParameter": "IS"}],
             "parameters": {"floats": {"IS": 1}}},
            {"type": "StatePose", "states": {"Idle": {"scale": [[0, 0.94], [0.45, 0.995], [1, 1]],
                                                      "alpha": [[0, 0], [0.4, 0.95], [1, 1]]}}}]


def write_template(path, root):
    def dump(n, indent):
        pad = " " * indent
        lines = [pad + "{"]
        for k in [k for k in n if k not in ("components", "children")]:
            lines.append(pad + "  " + json.dumps(k) + ": " + json.dumps(n[k], ensure_ascii=False) + ",")
        lines.append(pad + '  "components": [')
        comps = n.get("components", [])
        for i, c in enumerate(comps):
            lines.append(pad + "    " + json.dumps(c, ensure_ascii=False, separators=(", ", ": ")) +
                         ("," if i + 1 < len(comps) else ""))
        lines.append(pad + "  ]" + ("," if n.get("children") else ""))
        if n.get("children"):
            lines.append(pad + '  "children": [')
            kids = n["children"]
            for i, ch in enumerate(kids):
                block = dump(ch, indent + 4)
                if i + 1 < len(kids):
                    block[-1] += ","
                lines += block
            lines.append(pad + "  ]")
        lines.append(pad + "}")
        return lines
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(dump(root, 0)) + "\n")


# Pictures ----------------------------------------------------------------------------------------

def plate(w, h, comment):
    return sh.descriptor(comment, (w, h), [sh.rect(0, 0, w, h, "#16202ec8", 16)] +
                         sh.ring(0, 0, w, h, 16, 2, "#ffffff16"))


def star(size, fill, rim, comment):
    pts = []
    c = size / 2
    for i in range(10):
        r = (size * 0.48) if i % 2 == 0 else (size * 0.2)
        a = math.radians(180 * i / 5)
        pts.append((c + r * math.sin(a), c + 1 - r * math.cos(a)))
    inner = [(c + (x - c) * 0.78, c + 1 + (y - c - 1) * 0.78) for x, y in pts]
    return sh.descriptor(comment, (size, size), [sh.polygon(pts, rim), sh.polygon(inner, fill),
                                                 sh.polygon(inner[:4] + [(c, c)], "#ffffff40")])


def burst(size, comment):
    c = size / 2
    shapes = [sh.circle(c, c, c * 0.95, "#ffd36a18"), sh.circle(c, c, c * 0.6, "#ffd36a30")]
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 7)
        shapes.append(sh.polygon([(c, c), (c + c * math.sin(a), c - c * math.cos(a)),
                                  (c + c * math.sin(b), c - c * math.cos(b))], "#ffe9a855"))
    shapes.append(sh.circle(c, c, c * 0.3, "#fff6d8a0"))
    return sh.descriptor(comment, (size, size), shapes)


def lock_badge():
    return sh.descriptor("a padlock badge: not owned yet", (48, 48), [
        sh.circle(24, 24, 23, "#0b1018d8"),
        sh.circle(24, 24, 23, "#ffffff30", 2)] + sh.ring(15, 9, 18, 22, 8, 3.5, "#d7dde6") + [
        sh.rect(12, 21, 24, 18, "#d7dde6", 4),
        sh.circle(24, 29, 3, "#283040"),
        sh.rect(22.5, 29, 3, 6, "#283040", 1),
    ])


def arrow_up_badge():
    return sh.descriptor("a green up arrow: an upgrade the money covers", (40, 40), [
        sh.circle(20, 20, 19, "#1f8f3a"),
        sh.circle(20, 20, 19, "#ffffff50", 2),
        sh.polygon([(20, 7), (32, 20), (25, 20), (25, 32), (15, 32), (15, 20), (8, 20)], "#ffffff"),
    ])


def bar_back(w, h):
    return sh.descriptor("the trough of a rating bar", (w, h),
                         [sh.rect(0, 0, w, h, "#05080dd0", h / 2), sh.rect(1, 1, w - 2, h / 2, "#ffffff0c", h / 2)])


def bar_fill(w, h, top, bottom, comment):
    return sh.descriptor(comment, (w, h), [sh.rect(0, 0, w, h, bottom, h / 2),
                                           sh.rect(0, 0, w, h * 0.55, top, h / 2),
                                           sh.rect(h / 2, 2, w - h, h * 0.2, "#ffffff50", 1)])


def icon_grenade():
    return sh.descriptor("a grenade: the grenade stock", (48, 48), [
        sh.ellipse(24, 29, 14, 16, "#5c6b3a"), sh.ellipse(20, 24, 5, 6, "#7d8c55"),
        sh.rect(18, 8, 12, 8, "#3a3f44", 2), sh.rect(28, 9, 12, 4, "#9aa3ad", 2),
        sh.circle(16, 10, 4, "#9aa3ad", 1.5),
    ])


def icon_medkit():
    return sh.descriptor("a med kit: the med-kit stock", (48, 48), [
        sh.rect(4, 12, 40, 30, "#f2f2f2", 6), sh.rect(17, 6, 14, 8, "#c9cdd3", 3),
        sh.rect(20, 17, 8, 20, "#d93a3a", 1), sh.rect(14, 23, 20, 8, "#d93a3a", 1),
    ])


def icon_side(color, comment):
    """A shield with a chevron: a team side's badge."""
    return sh.descriptor(comment, (48, 56), [
        sh.polygon([(24, 2), (46, 10), (44, 32), (24, 54), (4, 32), (2, 10)], sh.shade(color, 0.55)),
        sh.polygon([(24, 6), (42, 13), (40, 31), (24, 49), (8, 31), (6, 13)], color),
        sh.polygon([(12, 22), (24, 30), (36, 22), (36, 30), (24, 38), (12, 30)], "#ffffff"),
    ])


def icon_bonus(kind):
    if kind == "fireRate":
        shapes = [sh.polygon([(26, 2), (8, 26), (22, 26), (18, 46), (40, 18), (26, 18), (32, 2)], "#ffd36a")]
    elif kind == "rounds":
        shapes = []
        for i, x in enumerate((10, 21, 32)):
            shapes += [sh.rect(x, 16, 8, 26, "#d9a640", 2), sh.ellipse(x + 4, 16, 4, 8, "#f0c060"),
                       sh.rect(x, 36, 8, 6, "#8a6a2a", 1)]
    else:
        shapes = [sh.circle(24, 24, 18, "#ff6a4a", 4), sh.circle(24, 24, 8, "#ff6a4a", 3),
                  sh.rect(22, 0, 4, 12, "#ff6a4a"), sh.rect(22, 36, 4, 12, "#ff6a4a"),
                  sh.rect(0, 22, 12, 4, "#ff6a4a"), sh.rect(36, 22, 12, 4, "#ff6a4a")]
    return sh.descriptor(f"the {kind} bonus", (48, 48), shapes)


def model_colors(name):
    """Uniform, vest, skin, helmet and patch colours of a menu character."""
    model = load(os.path.join("templates", "menu", f"MenuCharacter_{name}.json"))
    colors = {}

    def walk(n):
        for c in n.get("components", []):
            if c.get("type") == "MeshRenderer":
                colors.setdefault(n["name"], c["color"])
        for ch in n.get("children", []):
            walk(ch)
    walk(model)
    return (colors.get("Torso", "#4d6138"), colors.get("Vest", colors.get("Torso", "#59603c")),
            colors.get("Head", "#e2b48c"), colors.get("Helmet", colors.get("Head", "#3f4a2c")),
            colors.get("Patch", colors.get("Armband", "#3d8bff")))


def portrait(name):
    """Head and shoulders of the character in its own colours, over a soft disc."""
    uniform, vest, skin, helmet, patch = model_colors(name)
    s = 128
    return sh.descriptor(f"{name}'s portrait: head and shoulders in its uniform", (s, s), [
        sh.circle(64, 60, 56, sh.mix(patch, "#101820", 0.7)),
        sh.rect(18, 92, 92, 44, uniform, 24),
        sh.rect(34, 94, 60, 40, vest, 10),
        sh.rect(40, 100, 14, 12, sh.shade(vest, 0.8), 3), sh.rect(74, 100, 14, 12, sh.shade(vest, 0.8), 3),
        sh.rect(58, 96, 12, 8, patch, 2),
        sh.rect(56, 78, 16, 18, sh.shade(skin, 0.85), 4),
        sh.ellipse(64, 62, 21, 24, skin),
        sh.rect(50, 60, 28, 6, "#141414", 2),
        sh.ellipse(64, 44, 26, 16, helmet),
        sh.rect(36, 46, 56, 8, sh.shade(helmet, 0.85), 4),
        sh.ellipse(56, 38, 8, 4, "#ffffff28"),
    ])


def write_art():
    os.makedirs(os.path.join(UI, "Shop"), exist_ok=True)
    pictures = {
        "GridFace": plate(GRID_W, 612, "the plate under the shop's grid"),
        "RosterFace": plate(3 * CHAR_CELL[0] + 2 * 14 + 16, 2 * CHAR_ROW + 8, "the plate under the roster"),
        "PreviewFrame": sh.descriptor("the frame round the 3D preview, its middle left open", (640, 300),
                                      sh.ring(0, 0, 640, 300, 18, 3, "#ffffff26") +
                                      sh.ring(3, 3, 634, 294, 15, 2, "#00000060") +
                                      [sh.rect(24, 0, 120, 4, ORANGE, 2)]),
        "Floor": sh.descriptor("the lit floor under the preview model", (320, 60),
                               [sh.ellipse(160, 30, 158, 28, "#ff9a2e12"), sh.ellipse(160, 30, 110, 18, "#ff9a2e22"),
                                sh.ellipse(160, 30, 60, 9, "#ffd6a030")]),
        "CellFace": art.face(176, 132, 14, "a grid cell, tinted by its image"),
        "CellSelected": art.frame(188, 144, 16, 4, ORANGE, "the shown weapon's frame"),
        "MaxBadge": sh.descriptor("the top-level ribbon", (64, 26),
                                  [sh.rect(0, 0, 64, 26, "#e2641c", 8), sh.rect(0, 0, 64, 12, "#ff9a2e", 8)]),
        "Star": star(48, "#ffd23f", "#8a5a00", "an upgrade star, earned"),
        "StarEmpty": star(48, "#2a3242", "#0b0f16", "an upgrade star, not yet earned"),
        "Burst": burst(256, "the glow of an upgrade"),
        "Lock": lock_badge(),
        "UpgradeTip": arrow_up_badge(),
        "BarBack": bar_back(300, 16),
        "BarFill": bar_fill(300, 16, "#ffd27a", "#ff9a2e", "a rating bar's fill"),
        "BarAdd": bar_fill(300, 16, "#b8ffb8", "#38c750", "the part of a rating bar an upgrade adds"),
        "BuyFace": art.button_face(230, 72, 16, "#ffb347", "#e5561a", "the buy button"),
        "UpgradeFace": art.button_face(230, 72, 16, "#6fb7ff", "#1d5fbf", "the upgrade button"),
        "VideoFace": art.button_face(230, 72, 16, "#5fd46a", "#22883a", "the watch-video button"),
        "EquipFace": art.button_face(260, 72, 16, "#ffb347", "#e5561a", "the select button"),
        "EquippedFace": sh.descriptor("the selected-for-play plate", (260, 72),
                                      [sh.rect(0, 0, 260, 72, "#1d2a1e", 16)] + sh.ring(0, 0, 260, 72, 16, 3, "#5fd46a")),
        "TabFace": art.face(250, 56, 12, "a side tab, tinted by its image"),
        "TabHighlight": art.button_face(250, 56, 12, "#ffb347", "#e2641c", "the shown side's tab"),
        "RedFace": art.button_face(60, 60, 14, "#f0635a", "#b3261e", "a close button"),
        "IconClose": art.icon_close(),
        "IconCheck": art.icon_check(),
        "Grenade": icon_grenade(),
        "MedKit": icon_medkit(),
        "Side1": icon_side("#3d8bff", "the first side's badge: blue"),
        "Side2": icon_side("#e0463a", "the second side's badge: red"),
        "BonusFireRate": icon_bonus("fireRate"),
        "BonusRounds": icon_bonus("rounds"),
        "BonusPower": icon_bonus("power"),
        "Premium": sh.descriptor("the elite badge of a premium character", (72, 26),
                                 [sh.rect(0, 0, 72, 26, "#7a3fd0", 8), sh.rect(0, 0, 72, 12, "#a070f0", 8)]),
        "PointerRight": art.pointer("right"),
    }
    for name, d in pictures.items():
        sh.write(sprite_file(sprite(name)), d)
    os.makedirs(os.path.join(ASSETS, "ShopIcon", "Characters"), exist_ok=True)
    for c in CHARACTERS:
        sh.write(os.path.join(ASSETS, *c["shopGunSprite"].split("/")) + ".json", portrait(c["displayName"]))


# Display models ----------------------------------------------------------------------------------

def med_kit_model():
    def box(name, pos, size, color):
        return {"name": name, "position": pos,
                "components": [{"type": "MeshRenderer", "mesh": "Box", "size": size, "color": color}]}
    return [
        box("Case", [0, 0, 0], [0.3, 0.2, 0.12], "#e9e9e9"),
        box("Lid", [0, 0.105, 0], [0.31, 0.02, 0.13], "#c9cdd3"),
        box("Handle", [0, 0.13, 0], [0.12, 0.03, 0.03], "#3a3f44"),
        box("CrossV", [0, 0, -0.061], [0.05, 0.14, 0.004], "#d93a3a"),
        box("CrossH", [0, 0, -0.061], [0.14, 0.05, 0.004], "#d93a3a"),
        box("CrossV2", [0, 0, 0.061], [0.05, 0.14, 0.004], "#d93a3a"),
        box("CrossH2", [0, 0, 0.061], [0.14, 0.05, 0.004], "#d93a3a"),
    ]


def upright_tube(part):
    """A tube turned onto the muzzle axis carries its length in the cylinder's own height (y).
    Some match models give it in z, which the turn stands upright; seen whole, it must lie."""
    part = json.loads(json.dumps(part))
    if part.get("rotation") == [90, 0, 0]:
        for c in part.get("components", []):
            size = c.get("size")
            if c.get("mesh") == "Cylinder" and size and size[2] > size[1]:
                c["size"] = [size[0], size[2], size[0]]
    return part


def display_model(weapon):
    name = weapon["displayName"]
    folder = MATCH_MODEL.get(name)
    if folder:
        src = load(os.path.join("WeaponInGame", folder, folder + ".json"))
        parts = [upright_tube(c) for c in src.get("children", []) if c["name"] not in NOT_WEAPON]
        source = f"the match model WeaponInGame/{folder} without the hands"
    else:
        parts = med_kit_model()
        source = "a first-aid case"
    # Centred on the middle of its parts, so the preview turns it about itself.
    lo = [min(p.get("position", [0, 0, 0])[i] for p in parts) for i in range(3)]
    hi = [max(p.get("position", [0, 0, 0])[i] for p in parts) for i in range(3)]
    mid = [(a + b) / 2 for a, b in zip(lo, hi)]
    length = max(hi[2] - lo[2], hi[1] - lo[1], 0.2)
    scale = round(min(2.6, 0.95 / length), 3)
    return {
        "name": name,
        "comment": f"The shop's display model of {name}: {source}, centred and sized for the preview "
                   "(generated by tools/menugen/shopscreen.py; edit there).",
        "scale": [scale, scale, scale],
        "children": [{"name": "Model", "position": [round(-m, 4) for m in mid], "children": parts}],
    }


def write_models():
    os.makedirs(os.path.join(ASSETS, "templates", "shop"), exist_ok=True)
    for w in SHOP_WEAPONS:
        with open(os.path.join(ASSETS, "templates", "shop", w["displayName"] + ".json"), "w", encoding="utf-8") as f:
            json.dump(display_model(w), f, ensure_ascii=False, indent=1)
            f.write("\n")


# Shared blocks -----------------------------------------------------------------------------------

def close_button():
    return node("Button_Close", [at((1, 1), (1, 1), (-20, -12), (60, 60)), image("#ffffff", sprite("RedFace"), True),
                                 {"type": "Button"}], [
        node("Icon", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 2), (-30, -30)), image("#ffffff", sprite("IconClose"))]),
    ])


def header(title_key):
    return node("Header", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 84))], [
        node("Bar", [stretch(), image("#0a111ce6", raycast=True)]),
        node("Accent", [rt((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 3)), image("#ff9a2e99")]),
        node("Text_Title", [at((0, 0.5), (0, 0.5), (28, 0), (420, 60))] + label(title_key, 36, "#ffffff", "MiddleLeft", True)),
        node("AssetCoin", [at((1, 0.5), (1, 0.5), (-104, 0), (230, 52)), {"type": "AssetCoin"}], [
            node("Pill", [stretch(), image("#ffffff", "UIInterface/MainMenu/CounterPill")]),
            node("Icon", [at((0, 0.5), (0.5, 0.5), (8, 1), (56, 56)), image("#ffffff", "UIInterface/Finish/Coin")]),
            node("Text_Num", [rt((0, 0), (1, 1), (0.5, 0.5), (22, 0), (-64, 0)),
                              text("0", 28, "#ffe08a", "MiddleCenter", True)]),
        ]),
        close_button(),
    ])


def button(name, face, size, key, pos, anchor=(1, 0), pivot=(1, 0), icon=None, text_size=30, extra=None):
    kids = []
    if icon:
        kids.append(node("Icon", [at((0, 0.5), (0, 0.5), (16, 3), (44, 44)), image("#ffffff", icon)]))
    kids.append(node("Text", [rt((0, 0), (1, 1), (0.5, 0.5), ((24 if icon else 0), 3), (-(64 if icon else 20), 0))] +
                     label(key, text_size, "#ffffff", "MiddleCenter", True)))
    kids += extra or []
    return node(name, [at(anchor, pivot, pos, size), image("#ffffff", sprite(face), True), {"type": "Button"}], kids)


def pointer_right(name):
    return node(name, [at((0, 0.5), (1, 0.5), (-6, 0), (56, 56)),
                       {"type": "DoScaleAnimation", "time": 0.9, "alphaNum": 0.6, "targetScale": 1.45, "invokeTime": 1.2}], [
        node("Arrow", [stretch(), image("#ffffff", sprite("PointerRight"))]),
    ], active=False)


# The weapon shop ---------------------------------------------------------------------------------

GRID_W = 3 * 176 + 2 * 12 + 24
CELL = (176, 132)


def weapon_cell():
    return node("WeaponItem", [at((0, 1), (0, 1), (0, 0), CELL), image("#1a2536", sprite("CellFace"), True),
                               {"type": "Button"}, {"type": "ShopWeaponScript"}], [
        node("Image_Weapon", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 12), (-24, -52)),
                              {"type": "Image", "color": "#ffffff", "raycastTarget": False, "preserveAspect": True}]),
        node("Text_Name", [rt((0, 0), (1, 0), (0.5, 0), (0, 6), (-12, 30)), text("", 19, "#e6ecf4", "MiddleCenter", True)]),
        node("UpgradeMax", [at((0, 1), (0, 1), (8, -8), (64, 26)), image("#ffffff", sprite("MaxBadge"))], [
            node("Text", [stretch()] + label("shop.max", 16, "#ffffff", "MiddleCenter", True)),
        ], active=False),
        node("UpdateTip", [at((1, 1), (1, 1), (-6, -6), (34, 34)), image("#ffffff", sprite("UpgradeTip"))], active=False),
        node("LockTip", [at((1, 1), (1, 1), (-6, -6), (36, 36)), image("#ffffff", sprite("Lock"))], active=False),
        node("Effect", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 0), (12, 12)), image("#ffffff", sprite("CellSelected"))],
             active=False),
    ])


def rating_row(i, key, stem, with_add):
    y = -i * 38
    kids = [
        node("Label", [at((0, 1), (0, 1), (0, y), (150, 32))] + label(key, 22, "#b9c4d3", "MiddleLeft", True)),
        node(f"Bar_{stem}", [at((0, 1), (0, 1), (156, y - 8), (300, 16)), image("#ffffff", sprite("BarBack"))], [
            node(f"Slider_{stem}Add", [stretch(), image("#ffffff", sprite("BarAdd"), fill="Horizontal")], active=False)
            if with_add else None,
            node(f"Slider_{stem}", [stretch(), image("#ffffff", sprite("BarFill"), fill="Horizontal")]),
        ]),
        node(f"Text_{stem}Num", [at((0, 1), (0, 1), (462, y), (70, 32)), text("0", 22, "#ffffff", "MiddleLeft", True)]),
        node(f"Text_{stem}Upgrade", [at((0, 1), (0, 1), (534, y), (76, 32)), text("", 22, "#7dff8e", "MiddleLeft", True)],
             active=False),
    ]
    kids[1]["children"] = [c for c in kids[1]["children"] if c]
    return kids


def shop_plane():
    cells_h = 5 * CELL[1] + 4 * 12 + 24
    ratings = []
    for i, (key, stem, add) in enumerate([("shop.power", "Power", True), ("shop.fireRate", "FireRate", True),
                                          ("shop.accuracy", "Accuracy", False), ("shop.clipSize", "ClipSize", True),
                                          ("shop.zoom", "MaxZoom", False)]):
        ratings += rating_row(i, key, stem, add)
    stars = [node(f"Star_{i}", [at((0, 0.5), (0, 0.5), (i * 44, 0), (40, 40)), image("#ffffff", sprite("Star"))],
                  active=False) for i in range(3)]
    empty = [node(f"Slot_{i}", [at((0, 0.5), (0, 0.5), (i * 44, 0), (40, 40)), image("#ffffff", sprite("StarEmpty"))])
             for i in range(3)]
    models = [{"name": w["displayName"], "template": "templates/shop/" + w["displayName"]} for w in SHOP_WEAPONS]
    right = "Body/Right"
    root = node("ShopPlane", [stretch()] + window_animation() + [{
        "type": "ShopPlane", "animator": ".",
        "_weaponItem": sprite("WeaponItem"), "_weaponGridContent": "Body/Grid/View/Content",
        "preview": right + "/Preview", "_updateResultPar": right + "/Preview/Effect_Upgrade",
        "turtioUpgradeObj": right + "/Actions/Button_Upgrade/PointerUpgrade",
        "upGradeStarsContent": right + "/Preview/UpgradeStars",
        "animationDelayTime": 2, "animUpdateSpeed": 1}], [
        # See-through: the preview's camera paints the screen under the window (ModelPreview).
        node("Background", [stretch(), image("#00000000", raycast=True)]),
        node("Body", [rt((0, 0), (1, 1), (0.5, 0.5), (0, -42), (-48, -108))], [
            node("Grid", [rt((0, 0), (0, 1), (0, 0.5), (0, 0), (GRID_W, 0)), image("#ffffff", sprite("GridFace"))], [
                node("View", [stretch(8), image("#00000001", raycast=True), {"type": "RectMask2D"},
                              {"type": "ScrollRect", "content": "Body/Grid/View/Content", "viewport": "Body/Grid/View",
                               "horizontal": False, "vertical": True}], [
                    node("Content", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, cells_h)),
                                     {"type": "GridLayoutGroup", "padding": [4, 4, 8, 8], "cellSize": list(CELL),
                                      "spacing": [12, 12], "constraint": "FixedColumnCount", "constraintCount": 3},
                                     {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]),
                ]),
            ]),
            node("Right", [rt((0, 0), (1, 1), (0, 0.5), (GRID_W + 20, 0), (-(GRID_W + 20), 0))], [
                node("Preview", [rt((0, 0), (1, 1), (0.5, 1), (0, 0), (0, -332)), image("#00000000", raycast=True), {
                    "type": "ModelPreview", "models": models, "stagePosition": [0, -400, 0], "cameraDistance": 1.7,
                    "cameraHeight": 0.25, "lookHeight": 0.0, "fieldOfView": 30, "background": "#24344a", "screenColor": "#0d1420"}], [
                    node("Floor", [at((0.5, 0), (0.5, 0.5), (0, 56), (460, 64)), image("#ffffff", sprite("Floor"))]),
                    node("Effect_Upgrade", [at((0.5, 0.5), (0.5, 0.5), (0, 0), (230, 230)),
                                            {"type": "DoScaleAnimation", "time": 0.5, "alphaNum": 0.5, "targetScale": 1.4,
                                             "invokeTime": 0.25}], [
                        node("Glow", [stretch(), image("#ffffff", sprite("Burst"))]),
                    ], active=False),
                    node("Frame", [stretch(), image("#ffffff", sprite("PreviewFrame"))]),
                    node("Text_GunName", [at((0, 1), (0, 1), (24, -14), (400, 48)), text("", 34, "#ffffff", "MiddleLeft", True)]),
                    node("UpgradeStars", [at((1, 1), (1, 1), (-20, -18), (132, 40))], empty + stars),
                    node("Image_Grenade", [at((0, 0), (0, 0), (20, 14), (190, 48))], [
                        node("Icon", [at((0, 0.5), (0, 0.5), (0, 0), (44, 44)), image("#ffffff", sprite("Grenade"))]),
                        node("Text", [at((0, 0.5), (0, 0.5), (52, 0), (130, 44)), text("X0", 28, "#ffe08a", "MiddleLeft", True)]),
                    ], active=False),
                    node("Image_Health", [at((0, 0), (0, 0), (20, 14), (190, 48))], [
                        node("Icon", [at((0, 0.5), (0, 0.5), (0, 0), (44, 44)), image("#ffffff", sprite("MedKit"))]),
                        node("Text", [at((0, 0.5), (0, 0.5), (52, 0), (130, 44)), text("X0", 28, "#ffe08a", "MiddleLeft", True)]),
                    ], active=False),
                ]),
                node("Ratings", [rt((0, 0), (1, 0), (0.5, 0), (0, 122), (-24, 196))], ratings),
                node("Actions", [rt((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 84))], [
                    node("Price", [at((0, 0.5), (0, 0.5), (0, 0), (150, 56))], [
                        node("Icon", [at((0, 0.5), (0, 0.5), (0, 0), (48, 48)), image("#ffffff", "UIInterface/Finish/Coin")]),
                        node("Text_Price", [at((0, 0.5), (0, 0.5), (52, 0), (100, 48)), text("0", 28, "#ffe08a", "MiddleLeft", True)]),
                    ]),
                    button("Button_Buy", "BuyFace", (170, 72), "shop.buy", (150, 6), anchor=(0, 0), pivot=(0, 0), text_size=24),
                    # Shown only for a weapon not owned, so never beside the upgrade button, whose place it shares.
                    button("Button_Video", "VideoFace", (170, 72), "shop.free", (330, 6), anchor=(0, 0), pivot=(0, 0),
                           text_size=24, extra=[
                               node("NoFreeGot", [at((0.5, 1), (0.5, 0), (0, 2), (170, 30))], [
                                   node("Icon", [at((0, 0.5), (0, 0.5), (10, 0), (30, 30)), image("#ffffff", "UIInterface/Finish/Video")]),
                                   node("Count", [rt((0, 0), (1, 1), (0.5, 0.5), (18, 0), (-40, 0)),
                                                  text("0 / 0", 22, "#bff5c6", "MiddleCenter", True)]),
                               ]),
                               node("FreeGot", [at((1, 1), (0.5, 0.5), (-6, -6), (36, 36)), image("#ffffff", sprite("IconCheck"))],
                                    active=False),
                           ]),
                    button("Button_Upgrade", "UpgradeFace", (186, 72), "shop.upgrade", (0, 6), text_size=24, extra=[
                        node("Cost", [at((0.5, 1), (0.5, 0), (0, 2), (186, 30))], [
                            node("Icon", [at((0, 0.5), (0, 0.5), (14, 0), (28, 28)), image("#ffffff", "UIInterface/Finish/Coin")]),
                            node("Text_UpgradeCost", [rt((0, 0), (1, 1), (0.5, 0.5), (16, 0), (-44, 0)),
                                                      text("0", 22, "#ffe08a", "MiddleCenter", True)]),
                        ]),
                        pointer_right("PointerUpgrade"),
                    ]),
                ]),
            ]),
        ]),
        header("shop.title"),
    ])
    root = {"name": "ShopPlane",
            "comment": "The weapon shop (window ShopPlane, component ShopPlane). Written by "
                       "tools/menugen/shopscreen.py: change that and run it again.",
            "components": root["components"], "children": root["children"]}
    write_template(os.path.join(UI, "ShopPlane.json"), root)
    cell = weapon_cell()
    cell["comment"] = "One weapon of the shop's grid (ShopWeaponScript). Written by tools/menugen/shopscreen.py."
    write_template(sprite_file(sprite("WeaponItem")), cell)


# The character screen ----------------------------------------------------------------------------

CHAR_CELL = (170, 196)
CHAR_ROW = CHAR_CELL[1] + 14


def character_cell():
    return node("CharacterItem", [at((0, 1), (0, 1), (0, 0), CHAR_CELL), image("#1a2536", sprite("CellFace"), True),
                                  {"type": "Button"}, {"type": "ShopCharacterScript"}], [
        node("Image_Character", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 16), (-30, -62)),
                                 {"type": "Image", "color": "#ffffff", "raycastTarget": False, "preserveAspect": True}]),
        node("Text_Name", [rt((0, 0), (1, 0), (0.5, 0), (0, 8), (-12, 32)), text("", 22, "#e6ecf4", "MiddleCenter", True)]),
        node("Premium", [at((0, 1), (0, 1), (8, -8), (72, 26)), image("#ffffff", sprite("Premium"))], [
            node("Text", [stretch()] + label("characters.premium", 15, "#ffffff", "MiddleCenter", True)),
        ], active=False),
        node("Equiped", [at((1, 1), (1, 1), (-6, -6), (36, 36)), image("#ffffff", sprite("IconCheck"))], active=False),
        node("Lock", [at((1, 1), (1, 1), (-6, -6), (36, 36)), image("#ffffff", sprite("Lock"))], active=False),
        node("Selected", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 0), (12, 12)), image("#ffffff", sprite("CellSelected"))],
             active=False),
    ])


def side_tab(i, key, icon):
    return node(f"Button_Side{i + 1}", [at((0, 1), (0, 1), (i * 262, 0), (250, 56)), image("#1c283a", sprite("TabFace"), True),
                                        {"type": "Button"}], [
        node("Highlight", [stretch(), image("#ffffff", sprite("TabHighlight"))], active=i == 0),
        node("Icon", [at((0, 0.5), (0, 0.5), (12, 0), (34, 40)), image("#ffffff", sprite(icon))]),
        node("Text", [rt((0, 0), (1, 1), (0.5, 0.5), (24, 0), (-64, 0))] + label(key, 21, "#ffffff", "MiddleCenter", True)),
    ])


def bonus_row(i, name, icon, key):
    return node(name, [at((0, 1), (0, 1), (0, -i * 44), (300, 40))], [
        node("Icon", [at((0, 0.5), (0, 0.5), (0, 0), (36, 36)), image("#ffffff", sprite(icon))]),
        node("Label", [at((0, 0.5), (0, 0.5), (44, 0), (150, 36))] + label(key, 22, "#b9c4d3", "MiddleLeft", True)),
        node("Text", [at((0, 0.5), (0, 0.5), (196, 0), (100, 36)), text("", 24, "#7dff8e", "MiddleLeft", True)]),
    ], active=False)


def character_plane():
    grid_w = 3 * CHAR_CELL[0] + 2 * 14 + 16
    view_h = 2 * CHAR_ROW + 8
    rows = (len(CHARACTERS) + 2) // 3
    models = [{"name": c["displayName"], "template": "templates/menu/MenuCharacter_" + c["displayName"]}
              for c in CHARACTERS]
    stars = [node(f"Star_{i}", [at((0, 0.5), (0, 0.5), (i * 44, 0), (40, 40)), image("#ffffff", sprite("Star"))],
                  active=i == 0) for i in range(3)]
    empty = [node(f"Slot_{i}", [at((0, 0.5), (0, 0.5), (i * 44, 0), (40, 40)), image("#ffffff", sprite("StarEmpty"))])
             for i in range(3)]
    stage = "Body/Stage"
    root = node("CharacterPlane", [stretch()] + window_animation() + [{
        "type": "CharacterPlane", "animator": ".",
        "_weaponItem": sprite("CharacterItem"), "_weaponGridContent": "Body/Roster/View/Content",
        "preview": stage + "/Preview",
        "_starList": [stage + f"/Preview/Stars/Star_{i}" for i in range(3)],
        "_addPowerObj": [stage + "/Bonuses/" + n for n in ("FireRate", "Rounds", "Power")],
        "_zhenying1": stage + "/Preview/Side1", "_zhenying2": stage + "/Preview/Side2",
        "_zhenying1Effect": "Body/Roster/Tabs/Button_Side1/Highlight",
        "_zhenying2Effect": "Body/Roster/Tabs/Button_Side2/Highlight",
        "moveDistanceY": CHAR_ROW, "moveTime": 0.5}], [
        # See-through: the preview's camera paints the screen under the window (ModelPreview).
        node("Background", [stretch(), image("#00000000", raycast=True)]),
        node("Body", [rt((0, 0), (1, 1), (0.5, 0.5), (0, -42), (-48, -108))], [
            node("Roster", [rt((0, 0), (0, 1), (0, 0.5), (0, 0), (grid_w, 0))], [
                node("Tabs", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 56))],
                     [side_tab(0, "characters.side1", "Side1"), side_tab(1, "characters.side2", "Side2")]),
                node("View", [rt((0, 1), (1, 1), (0.5, 1), (0, -68), (0, view_h)), image("#ffffff", sprite("RosterFace"), True),
                              {"type": "RectMask2D"}], [
                    node("Content", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, rows * CHAR_ROW + 8)),
                                     {"type": "GridLayoutGroup", "padding": [8, 8, 8, 8], "cellSize": list(CHAR_CELL),
                                      "spacing": [14, 14], "constraint": "FixedColumnCount", "constraintCount": 3}]),
                ]),
            ]),
            node("Stage", [rt((0, 0), (1, 1), (0, 0.5), (grid_w + 20, 0), (-(grid_w + 20), 0))], [
                node("Preview", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 60), (0, -120)), image("#00000000", raycast=True), {
                    "type": "ModelPreview", "models": models, "stagePosition": [40, -400, 0], "cameraDistance": 4.8,
                    "cameraHeight": 1.3, "lookHeight": 0.95, "lookSide": -0.55, "fieldOfView": 30,
                    "background": "#24344a", "screenColor": "#0d1420"}], [
                    node("Floor", [at((0.5, 0), (0.5, 0.5), (0, 34), (420, 64)), image("#ffffff", sprite("Floor"))]),
                    node("Frame", [stretch(), image("#ffffff", sprite("PreviewFrame"))]),
                    node("Text_CharacterName", [at((0, 1), (0, 1), (24, -14), (360, 48)),
                                                text("", 34, "#ffffff", "MiddleLeft", True)]),
                    node("Stars", [at((0, 1), (0, 1), (24, -64), (132, 40))], empty + stars),
                    node("Side1", [at((1, 1), (1, 1), (-20, -16), (240, 40))], [
                        node("Icon", [at((1, 0.5), (1, 0.5), (0, 0), (34, 40)), image("#ffffff", sprite("Side1"))]),
                        node("Text", [rt((0, 0), (1, 1), (0.5, 0.5), (-22, 0), (-44, 0))] +
                             label("characters.side1", 20, "#9cc7ff", "MiddleRight", True)),
                    ]),
                    node("Side2", [at((1, 1), (1, 1), (-20, -16), (240, 40))], [
                        node("Icon", [at((1, 0.5), (1, 0.5), (0, 0), (34, 40)), image("#ffffff", sprite("Side2"))]),
                        node("Text", [rt((0, 0), (1, 1), (0.5, 0.5), (-22, 0), (-44, 0))] +
                             label("characters.side2", 20, "#ffaaa0", "MiddleRight", True)),
                    ], active=False),
                ]),
                node("Bonuses", [at((0, 1), (0, 1), (20, -150), (300, 132)),
                                 {"type": "GridLayoutGroup", "cellSize": [300, 40], "spacing": [0, 4],
                                  "constraint": "FixedColumnCount", "constraintCount": 1}], [
                    bonus_row(0, "FireRate", "BonusFireRate", "characters.fireRate"),
                    bonus_row(1, "Rounds", "BonusRounds", "characters.rounds"),
                    bonus_row(2, "Power", "BonusPower", "characters.power"),
                ]),
                node("Actions", [rt((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 84))], [
                    button("Button_Equip", "EquipFace", (260, 72), "characters.equip", (0, 6), text_size=30),
                    node("Image_Equiped", [at((1, 0), (1, 0), (0, 6), (260, 72)), image("#ffffff", sprite("EquippedFace"))], [
                        node("Icon", [at((0, 0.5), (0, 0.5), (18, 0), (40, 40)), image("#ffffff", sprite("IconCheck"))]),
                        node("Text", [rt((0, 0), (1, 1), (0.5, 0.5), (22, 0), (-70, 0))] +
                             label("characters.equipped", 28, "#bff5c6", "MiddleCenter", True)),
                    ], active=False),
                    button("Button_BuyMoney", "BuyFace", (260, 72), "characters.buy", (-280, 6), text_size=24, extra=[
                        node("Cost", [at((0.5, 1), (0.5, 0), (0, 2), (260, 30))], [
                            node("Icon", [at((0, 0.5), (0, 0.5), (60, 0), (28, 28)), image("#ffffff", "UIInterface/Finish/Coin")]),
                            node("Text_Money", [rt((0, 0), (1, 1), (0.5, 0.5), (16, 0), (-44, 0)),
                                                text("0", 22, "#ffe08a", "MiddleCenter", True)]),
                        ]),
                    ]),
                    button("Button_BuyVideo", "VideoFace", (260, 72), "characters.free", (0, 6),
                           icon="UIInterface/Finish/Video", text_size=26, extra=[
                               node("Text_VideoNum", [at((0.5, 1), (0.5, 0), (0, 2), (260, 30)),
                                                      text("", 22, "#bff5c6", "MiddleCenter", True)]),
                               node("Receive", [at((1, 1), (0.5, 0.5), (-6, -6), (36, 36)), image("#ffffff", sprite("IconCheck"))],
                                    active=False),
                           ]),
                ]),
            ]),
        ]),
        header("characters.title"),
    ])
    root = {"name": "CharacterPlane",
            "comment": "The character screen (window CharacterPlane, component CharacterPlane). Written by "
                       "tools/menugen/shopscreen.py: change that and run it again.",
            "components": root["components"], "children": root["children"]}
    write_template(os.path.join(UI, "CharacterPlane.json"), root)
    cell = character_cell()
    cell["comment"] = "One character of the roster (ShopCharacterScript). Written by tools/menugen/shopscreen.py."
    write_template(sprite_file(sprite("CharacterItem")), cell)


if __name__ == "__main__":
    write_art()
    write_models()
    shop_plane()
    character_plane()
