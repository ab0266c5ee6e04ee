#!/usr/bin/env python3
"""Writes the map screen and the loading window: their window templates
(assets/UIInterface/MapChoosePlane.json and Loading.json) and every picture they show
(assets/UIInterface/MapChoose/ and assets/UIInterface/Loading/: the map thumbnails drawn from
the map scenes, card faces, icons and the two loading pictures).

    tools/menuart/mapscreen.py

Run it again after changing this file, the pictures in art.py or a map's geometry, and commit
what it wrote. The layout is made for a 1280 x 720 canvas; the menu canvas keeps that width on
screens up to 16:9 (a 4:3 screen gets more height) and that height on wider ones (more width),
so everything hangs from the edges it belongs to."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art  # noqa: E402
import maplook  # noqa: E402
import shapes as sh  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
UI = os.path.join(ASSETS, "UIInterface")
ART = "UIInterface/MapChoose"
LOADING_ART = "UIInterface/Loading"



def load_maps():
    """The map table (assets/content/maps.json): the deathmatch maps as (name, number, scene) in
    its order, team maps first, and the scenes of the mission maps "NormalMap0".."NormalMap6"."""
    with open(os.path.join(ASSETS, "content", "maps.json"), encoding="utf-8") as f:
        table = json.load(f)["maps"]
    team = [(m["name"], m["number"], m["scene"]) for m in table if m["kind"] == "team"]
    solo = [(m["name"], m["number"], m["scene"]) for m in table if m["kind"] == "solo"]
    missions = {m["name"]: m["scene"] for m in table if m["kind"] == "mission"}
    if len(team) != len(solo) or len(missions) != 7:
        raise SystemExit("maps.json: the map screen needs as many team as solo maps and seven missions")
    return team + solo, [missions[f"NormalMap{i}"] for i in range(7)]


DEATHMATCH, MISSIONS = load_maps()
# The wins challenge's prizes, in order: catalogue characters (assets/content/characters.json).
WINS_REWARDS = ["Ghost", "Phantom", "Spectre", "Warlord"]

CARD_W, CARD_H, CARD_GAP = 290, 330, 18
THUMB_W, THUMB_H = 278, 226
TITLE_W, TITLE_H, TITLE_PITCH = 340, 160, 172
TITLE_VIEW_H = 516
LEVEL_W, LEVEL_H, LEVEL_DX, LEVEL_DY = 152, 100, 166, 114
TAB_W, TAB_H, TAB_GAP = 248, 60, 12


def sprite_name(*parts):
    return "/".join(parts)


def sprite_file(name):
    return os.path.join(ASSETS, *name.split("/")) + ".json"


def thumb_sprite(kind, scene):
    return sprite_name(ART, kind, scene.replace(" ", ""))


# Template building -------------------------------------------------------------------------------

def rt(anchor_min, anchor_max, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return rt((0, 0), (1, 1), size=(-2 * inset, -2 * inset))


def at(anchor, pivot, pos, size):
    return rt(anchor, anchor, pivot, pos, size)


def image(color="#ffffff", sprite=None, raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    return c


def text(value, size, color="#ffffff", align="MiddleCenter", bold=False):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "bold": bold, "color": color}


def label(key, size, color="#ffffff", align="MiddleCenter", bold=False):
    """A fixed text: its key in the tables, its English shown until the language is applied."""
    return [text(TEXTS[key]["English"], size, color, align, bold), {"type": "LocalizedLabel", "key": key}]


def node(name, components, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = components
    if children:
        n["children"] = children
    return n


def show_animation(state, length, scale, alpha):
    """An Animator with one state and a StatePose posing it (needs a CanvasGroup for alpha)."""
    return [{"type": "CanvasGroup"},
            {"type": "Animator", "states": [{"name": state, "length": length, "speedParameter": "IS"}],
             "parameters": {"floats": {"IS": 1}}},
            {"type": "StatePose", "states": {state: {"scale": scale, "alpha": alpha}}}]


def write_template(path, root):
    """One object a block, one component a line: readable and diffable."""
    def dump(n, indent):
        pad = " " * indent
        lines = [pad + "{"]
        keys = [k for k in n if k not in ("components", "children")]
        for k in keys:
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


# Texts -------------------------------------------------------------------------------------------

def load_texts():
    with open(os.path.join(ASSETS, "localization", "mapscreen.json"), encoding="utf-8") as f:
        texts = json.load(f)
    for table in ("loading.json", "rewards.json"):
        with open(os.path.join(ASSETS, "localization", table), encoding="utf-8") as f:
            texts.update(json.load(f))
    return texts


TEXTS = load_texts()


# Pictures ----------------------------------------------------------------------------------------

def write_art():
    os.makedirs(os.path.join(UI, "MapChoose", "CardThumbs"), exist_ok=True)
    os.makedirs(os.path.join(UI, "MapChoose", "TitleThumbs"), exist_ok=True)
    os.makedirs(os.path.join(UI, "Loading"), exist_ok=True)
    for scene in sorted({s for _, _, s in DEATHMATCH}):
        sh.write(sprite_file(thumb_sprite("CardThumbs", scene)),
                 maplook.picture(os.path.join(ASSETS, "scenes", scene + ".json"), THUMB_W, THUMB_H,
                                 f"{scene} from above: the thumbnail of its deathmatch map buttons"))
    for scene in MISSIONS:
        sh.write(sprite_file(thumb_sprite("TitleThumbs", scene)),
                 maplook.picture(os.path.join(ASSETS, "scenes", scene + ".json"), TITLE_W - 8, TITLE_H - 8,
                                 f"{scene} from above: the picture of its mission title", zoom=1.15))
    pictures = {
        "Backdrop": art.gradient(8, 96, [(0, "#1d2c42"), (0.45, "#111a28"), (1, "#090d14")],
                                 "the map screen's backdrop, stretched over the screen"),
        "CardFace": art.face(CARD_W, CARD_H, 14, "a map card, tinted by its image"),
        "CardSelected": art.frame(CARD_W + 12, CARD_H + 12, 16, 5, art.ORANGE, "the chosen map's frame"),
        "TitleFace": art.face(TITLE_W, TITLE_H, 12, "a mission title card, tinted by its image"),
        "TitleSelected": art.frame(TITLE_W + 10, TITLE_H + 10, 14, 4, art.ORANGE, "the chosen mission's frame"),
        "Shade": art.gradient(8, 64, [(0, "#00000000"), (0.5, "#00000070"), (1, "#000000d8")],
                              "a shade rising from the foot of a picture, for the text over it"),
        "LevelFace": art.face(LEVEL_W, LEVEL_H, 12, "a level tile, tinted by its image"),
        "LevelLock": sh.descriptor("the veil over a closed level", (LEVEL_W, LEVEL_H),
                                   [sh.rect(0, 0, LEVEL_W, LEVEL_H, "#070a10c8", 12)]),
        "LevelChoice": art.frame(LEVEL_W + 24, LEVEL_H + 24, 16, 5, art.ORANGE, "the chosen level's glowing frame"),
        "TabFace": art.face(TAB_W, TAB_H, 12, "a mode tab, tinted by its image"),
        "TabHighlight": art.button_face(TAB_W, TAB_H, 12, "#ffb347", "#e2641c", "the open mode's tab"),
        "PlayFace": art.button_face(280, 84, 18, "#ffb347", "#e5561a", "the play button"),
        "GreenFace": art.button_face(300, 76, 16, "#5fd46a", "#22883a", "the watch-video button"),
        "RedFace": art.button_face(60, 60, 14, "#f0635a", "#b3261e", "a close button"),
        "PreviewFace": sh.descriptor("the reward preview's plate", (640, 76),
                                     [sh.rect(0, 0, 640, 76, "#0a111cd8", 16)] + sh.ring(0, 0, 640, 76, 16, 2, "#ffffff1a")),
        "DialogFace": sh.descriptor("the unlock offer's plate", (600, 340),
                                    [sh.rect(0, 0, 600, 340, "#17243a", 20), sh.rect(0, 0, 600, 84, "#1f3150", 20),
                                     sh.rect(0, 64, 600, 20, "#1f3150"), sh.rect(0, 84, 600, 3, "#ff9a2e")] +
                                    sh.ring(0, 0, 600, 340, 20, 2, "#ffffff22")),
        "PanelFace": sh.descriptor("a quiet plate under the mode's notes", (1214, 120),
                                   [sh.rect(0, 0, 1214, 120, "#0c1420b0", 16)] + sh.ring(0, 0, 1214, 120, 16, 2, "#ffffff14")),
        "IconMission": art.icon_mission(),
        "IconTeam": art.icon_team(),
        "IconSolo": art.icon_solo(),
        "IconClose": art.icon_close(),
        "IconPlay": art.icon_play(),
        "IconCheck": art.icon_check(),
        "PointerUp": art.pointer("up"),
        "PointerRight": art.pointer("right"),
    }
    for name, d in pictures.items():
        sh.write(sprite_file(sprite_name(ART, name)), d)
    loading = {
        "SkyMission": art.gradient(8, 128, [(0, "#070a18"), (0.45, "#1a1838"), (0.72, "#3b2a4a"), (0.86, "#5c3a4c"),
                                            (1, "#2a1a26")], "the mission loading picture's night sky"),
        "ArtMission": art.mission_art(),
        "SkyPvp": art.gradient(8, 128, [(0, "#1b2544"), (0.4, "#5a3d5e"), (0.66, "#c0603a"), (0.8, "#f19a4c"),
                                        (1, "#3a2224")], "the deathmatch loading picture's sunset sky"),
        "ArtPvp": art.pvp_art(),
        "BarFill": art.gradient(8, 24, [(0, "#ffd27a"), (0.5, "#ff9a2e"), (1, "#d9561a")],
                                "the loading bar's fill"),
        "BarFrame": sh.descriptor("the loading bar's frame", (900, 28),
                                  [sh.rect(0, 0, 900, 28, "#05070bd0", 8)] + sh.ring(0, 0, 900, 28, 8, 2, "#ffffff30")),
    }
    for name, d in loading.items():
        sh.write(sprite_file(sprite_name(LOADING_ART, name)), d)


# The map screen ----------------------------------------------------------------------------------

def window_animation():
    """The window's Idle state: played forwards to open, backwards to close (0.667 s)."""
    return [{"type": "CanvasGroup"},
            {"type": "Animator", "states": [{"name": "Idle", "length": 0.667, "speedParameter": "IS"}],
             "parameters": {"floats": {"IS": 1}}},
            {"type": "StatePose", "states": {"Idle": {"scale": [[0, 0.94], [0.45, 0.995], [1, 1]],
                                                      "alpha": [[0, 0], [0.4, 0.95], [1, 1]]}}}]


def tab(index, name, icon, key):
    x = 24 + index * (TAB_W + TAB_GAP)
    return node(name, [at((0, 1), (0, 1), (x, -12), (TAB_W, TAB_H)),
                       image("#1c283a", sprite_name(ART, "TabFace"), True), {"type": "Button"}], [
        node("Highlight", [stretch(), image("#ffffff", sprite_name(ART, "TabHighlight"))], active=index == 0),
        node("Icon", [at((0, 0.5), (0, 0.5), (14, 0), (38, 38)), image("#ffffff", sprite_name(ART, icon))]),
        node("Text", [rt((0, 0), (1, 1), (0.5, 0.5), (31, 0), (-70, 0))] + label(key, 24, bold=True, align="MiddleLeft")),
    ])


def close_button(name, anchor, pivot, pos, size):
    return node(name, [at(anchor, pivot, pos, size), image("#ffffff", sprite_name(ART, "RedFace"), True),
                       {"type": "Button"}], [
        node("Icon", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 2), (-size[0] * 0.5, -size[1] * 0.5)),
                      image("#ffffff", sprite_name(ART, "IconClose"))]),
    ])


def map_card(panel, index, map_name, number, scene, mode_key):
    path = f"Body/{panel}/Content/Maps/{map_name}"
    x = index * (CARD_W + CARD_GAP)
    return node(map_name, [
        at((0, 1), (0, 1), (x, 0), (CARD_W, CARD_H)), image("#17212f", sprite_name(ART, "CardFace"), True),
        {"type": "Button"},
        {"type": "MapChooseBtn", "mapIndex": number, "_mapName": map_name, "lockedImg": path + "/Thumb/Lock"},
    ], [
        node("Thumb", [at((0.5, 1), (0.5, 1), (0, -6), (THUMB_W, THUMB_H)),
                       image("#ffffff", thumb_sprite("CardThumbs", scene))], [
            node("Shade", [rt((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 70)), image("#ffffff", sprite_name(ART, "Shade"))]),
            node("Lock", [stretch(), image("#04070cb8")], [
                node("Icon", [at((0.5, 0.5), (0.5, 0.5), (0, 34), (76, 76)),
                              image("#ffffff", "UIInterface/Finish/Lock")]),
                node("Text_Unlock", [rt((0, 0), (1, 0), (0.5, 0), (0, 10), (-16, 90)),
                                     text("", 19, "#eef2f7", "MiddleCenter", True)]),
            ]),
        ]),
        node("Text_Name", [at((0, 0), (0, 0), (14, 48), (CARD_W - 28, 40))] +
             label(f"mapscreen.map.{map_name}", 26, "#ffffff", "MiddleLeft", True)),
        node("Text_Mode", [at((0, 0), (0, 0), (14, 14), (CARD_W - 28, 32))] +
             label(mode_key, 18, "#93a4ba", "MiddleLeft")),
        node("Image_Selected", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 0), (12, 12)),
                                image("#ffffff", sprite_name(ART, "CardSelected"))], [
            node("Check", [at((1, 1), (0.5, 0.5), (-16, -16), (46, 46)),
                           image("#ffffff", sprite_name(ART, "IconCheck"))]),
        ], active=False),
    ])


def deathmatch_panel(name, maps, first, rules_key, mode_key, challenge):
    cards = [map_card(name, i, m, n, s, mode_key) for i, (m, n, s) in enumerate(maps)]
    width = len(maps) * CARD_W + (len(maps) - 1) * CARD_GAP
    content_h = CARD_H + 62 + 120
    children = [
        node("Maps", [at((0.5, 1), (0.5, 1), (0, 0), (width, CARD_H))], cards),
        node("Rules", [at((0.5, 1), (0.5, 1), (0, -CARD_H - 12), (width, 40))] +
             label(rules_key, 22, "#b3bfce", "MiddleCenter")),
    ]
    if challenge:
        children.append(wins_challenge(width))
    # Kept together in the middle of the panel, so a taller screen (4:3) shares the spare height out.
    return node(name, [stretch()], [
        node("Content", [at((0.5, 0.5), (0.5, 0.5), (0, 0), (width, content_h))], children)], active=first)


def wins_challenge(width):
    """The wins challenge (MapTeamLevelPlane): its rules, wins and bar, the time left, the prize and
    the claim button, on the plate under the team maps."""
    rewards = "UIInterface/Rewards"
    left = lambda x, w, h, y=0: at((0, 0.5), (0, 0.5), (x, y), (w, h))  # noqa: E731
    return node("WinsChallenge", [
        at((0.5, 1), (0.5, 1), (0, -CARD_H - 62), (width, 120)), image("#ffffff", sprite_name(ART, "PanelFace")),
        {"type": "MapTeamLevelPlane", "_rewardList": WINS_REWARDS, "fallbackPortrait": rewards + "/Portrait"},
    ], [
        node("Trophy", [left(18, 76, 76), image("#ffffff", "UIInterface/Finish/Trophy")]),
        node("Title", [left(106, 420, 40, 22)] + label("rewards.wins.title", 26, "#ffd36a", "MiddleLeft", True)),
        node("Rules", [left(106, 420, 44, -20)] + label("rewards.wins.rules", 18, "#b3bfce", "MiddleLeft")),
        node("Text_Wins", [left(544, 224, 40, 22), text("0/10", 28, "#ffffff", "MiddleLeft", True)]),
        node("BarBack", [left(544, 228, 20, -22), image("#ffffff", rewards + "/BarBack")], [
            node("Slider_Complete", [rt((0, 0), (0, 1), (0, 0.5), (2, 0), (0, -4)), image("#ffffff", rewards + "/BarFill")]),
        ]),
        node("TimeLabel", [left(792, 170, 30, 22)] + label("rewards.wins.timeLeft", 18, "#93a4ba", "MiddleLeft", True)),
        node("Text_LimitTime", [left(792, 170, 44, -14), text("24:00:00", 30, "#ffffff", "MiddleLeft", True)]),
        node("Prize", [left(966, 84, 84), image("#ffffff", rewards + "/TicketBadge")], [
            node("Image_Reward", [stretch(6), image("#ffffff", rewards + "/Portrait")]),
            node("RewardTicket", [stretch(14), image("#ffffff", "UIInterface/Finish/Ticket")], active=False),
        ]),
        node("Button_GetReward", [at((1, 0.5), (1, 0.5), (-14, 0), (146, 64)),
                                  image("#ffffff", rewards + "/OrangeFace", True), {"type": "Button"}], [
            node("Text", [stretch()] + label("rewards.wins.claim", 26, "#ffffff", "MiddleCenter", True)),
        ]),
    ])


def title_card(i, scene):
    name = f"NormalMap{i}"
    return node(name, [
        at((0, 1), (0, 1), (0, -i * TITLE_PITCH), (TITLE_W, TITLE_H)),
        image("#141d2a", sprite_name(ART, "TitleFace"), True), {"type": "Button"},
        {"type": "MapNormalTitleBtn", "mapName": name, "index": i},
    ], [
        node("Thumb", [stretch(4), image("#ffffff", thumb_sprite("TitleThumbs", scene))]),
        node("Shade", [rt((0, 0), (1, 0), (0.5, 0), (0, 4), (-8, 84)), image("#ffffff", sprite_name(ART, "Shade"))]),
        node("Text_Name", [at((0, 0), (0, 0), (14, 32), (TITLE_W - 28, 36))] +
             label(f"mapscreen.map.{name}", 24, "#ffffff", "MiddleLeft", True)),
        node("BarBack", [at((0, 0), (0, 0), (12, 12), (259, 12)), image("#0b0f16d0")], [
            node("Slider_Complete", [rt((0, 0), (0, 1), (0, 0.5), (0, 0), (0, 0)), image("#ffb238")]),
        ]),
        node("Text_Complete", [at((0, 0), (0, 0), (276, 4), (TITLE_W - 284, 28)),
                               text("0%", 20, "#ffe0a6", "MiddleRight", True)]),
        node("Image_Selected", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 0), (10, 10)),
                                image("#ffffff", sprite_name(ART, "TitleSelected"))], active=False),
    ])


def level_item(k):
    row, col = divmod(k, 5)
    return node(f"Level_{k}", [
        at((0, 1), (0, 1), (col * LEVEL_DX, -row * LEVEL_DY), (LEVEL_W, LEVEL_H)),
        image("#2a3b53", sprite_name(ART, "LevelFace"), True), {"type": "Button"},
        {"type": "MapNormalLevelItem", "_id": k},
    ], [
        node("Text", [stretch(), text("1-%d" % (k + 1), 34, "#ffffff", "MiddleCenter", True)]),
        node("effectLock", [stretch(), image("#ffffff", sprite_name(ART, "LevelLock"))], [
            node("Icon", [at((1, 1), (1, 1), (-6, -6), (30, 30)), image("#ffffff", "UIInterface/Finish/Lock")]),
        ], active=False),
        node("effectNowChoice", [at((0.5, 0.5), (0.5, 0.5), (0, 0), (LEVEL_W + 24, LEVEL_H + 24)),
                                 image("#ffffff", sprite_name(ART, "LevelChoice"))] +
             show_animation("Show", 0.3, [[0, 1.25], [1, 1]], [[0, 0], [0.6, 1], [1, 1]]), active=False),
    ])


def mission_panel():
    titles = [title_card(i, s) for i, s in enumerate(MISSIONS)]
    grid_w = 4 * LEVEL_DX + LEVEL_W
    grid_h = 3 * LEVEL_DY + LEVEL_H
    p = "Body/MissionPanel"
    return node("MissionPanel", [
        stretch(),
        {"type": "MapNormalLevelPlane", "_levelItemList": p + "/Levels/LevelList",
         "_mapNormalContent": p + "/TitleView/TitleList", "_ticketRewardObj": p + "/RewardPreview/TicketReward",
         "speedY": 3},
    ], [
        node("TitleView", [at((0, 0.5), (0, 0.5), (0, 0), (TITLE_W, TITLE_VIEW_H)), image("#00000001", raycast=True),
                           {"type": "RectMask2D"},
                           {"type": "ScrollRect", "content": p + "/TitleView/TitleList", "viewport": p + "/TitleView",
                            "horizontal": False, "vertical": True}], [
            node("TitleList", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, len(MISSIONS) * TITLE_PITCH))], titles),
        ]),
        node("Levels", [rt((0, 0), (1, 1), (0.5, 0.5), ((TITLE_W + 24) / 2, 0), (-(TITLE_W + 24), 0))], [
            node("Heading", [at((0.5, 0.5), (0.5, 0.5), (0, grid_h / 2 + 26), (grid_w, 40))] +
                 label("mapscreen.chooseLevel", 24, "#c9d3df", "MiddleLeft", True)),
            node("LevelList", [at((0.5, 0.5), (0.5, 0.5), (0, -16), (grid_w, grid_h))],
                 [level_item(k) for k in range(20)]),
        ]),
        node("RewardPreview", [at((0, 0), (0, 1), (0, -18), (640, 76)),
                               image("#ffffff", sprite_name(ART, "PreviewFace"))], [
            node("Label", [at((0, 0.5), (0, 0.5), (20, 0), (176, 60))] +
                 label("mapscreen.reward", 24, "#a9b6c8", "MiddleLeft", True)),
            node("Coin", [at((0, 0.5), (0, 0.5), (200, 0), (46, 46)), image("#ffffff", "UIInterface/Finish/Coin")]),
            node("Text_GoldReward", [at((0, 0.5), (0, 0.5), (254, 0), (150, 60)),
                                     text("x500", 32, "#ffd36a", "MiddleLeft", True)]),
            node("TicketReward", [at((0, 0.5), (0, 0.5), (410, 0), (220, 60))], [
                node("Icon", [at((0, 0.5), (0, 0.5), (0, 0), (56, 42)), image("#ffffff", "UIInterface/Finish/Ticket")]),
                node("Text_TicketReward", [at((0, 0.5), (0, 0.5), (64, 0), (150, 60)),
                                           text("x0", 32, "#8fe3ff", "MiddleLeft", True)]),
            ], active=False),
        ]),
    ])


def pointer(name, sprite, anchor, pivot, pos):
    return node(name, [at(anchor, pivot, pos, (60, 60)),
                       {"type": "DoScaleAnimation", "time": 0.9, "alphaNum": 0.6, "targetScale": 1.45,
                        "invokeTime": 1.2}], [
        node("Arrow", [stretch(), image("#ffffff", sprite)]),
    ], active=False)


def lock_tips():
    d = "Dialog"
    return node("LockTips", [stretch(), image("#02050ac8", raycast=True)], [
        node(d, [at((0.5, 0.5), (0.5, 0.5), (0, 0), (600, 340)), image("#ffffff", sprite_name(ART, "DialogFace"), True)], [
            node("Title", [at((0.5, 1), (0.5, 1), (0, -14), (460, 56))] +
                 label("mapscreen.lockedTitle", 34, "#ffd36a", "MiddleCenter", True)),
            node("Icon", [at((0, 1), (0, 1), (36, -112), (92, 92)), image("#ffffff", "UIInterface/Finish/Lock")]),
            node("Message", [at((0, 1), (0, 1), (150, -100), (414, 120))] +
                 label("mapscreen.lockedMessage", 24, "#e3e9f1", "MiddleLeft")),
            node("Button_UnLockMap", [at((0.5, 0), (0.5, 0), (0, 26), (300, 76)),
                                      image("#ffffff", sprite_name(ART, "GreenFace"), True), {"type": "Button"}], [
                node("Icon", [at((0, 0.5), (0, 0.5), (18, 2), (44, 44)), image("#ffffff", "UIInterface/Finish/Video")]),
                node("Text", [rt((0, 0), (1, 1), (0.5, 0.5), (27, 2), (-82, 0))] +
                     label("mapscreen.watchVideo", 26, "#ffffff", "MiddleCenter", True)),
            ]),
            close_button("Button_CloseLockMap", (1, 1), (0.5, 0.5), (-14, -14), (56, 56)),
        ]),
    ], active=False)


def map_choose_plane():
    team = DEATHMATCH[:len(DEATHMATCH) // 2]
    solo = DEATHMATCH[len(DEATHMATCH) // 2:]
    panels = ["Body/MissionPanel", "Body/TeamPanel", "Body/SoloPanel"]
    tabs = ["Header/Button_Normal", "Header/Button_Team", "Header/Button_Solo"]
    header_h = 84
    root = node("MapChoosePlane", [stretch()] + window_animation() + [{
        "type": "MapLevelPlane", "animator": ".",
        "_mapList": [f"Body/{'TeamPanel' if i < len(DEATHMATCH) // 2 else 'SoloPanel'}/Content/Maps/{m}"
                     for i, (m, _, _) in enumerate(DEATHMATCH)],
        "_modeEffect": [t + "/Highlight" for t in tabs],
        "_modeChoicePanel": panels,
        "turtoiFirstPlayObj": "Footer/PointerPlay",
        "turtoiTeamModeObj": "Header/PointerTeam",
    }], [
        node("Background", [stretch(), image("#ffffff", sprite_name(ART, "Backdrop"), True)]),
        node("Body", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 8), (-48, -200))], [
            mission_panel(),
            deathmatch_panel("TeamPanel", team, False, "mapscreen.teamRules", "mapscreen.teamMode", True),
            deathmatch_panel("SoloPanel", solo, False, "mapscreen.soloRules", "mapscreen.soloMode", False),
        ]),
        node("Header", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, header_h))], [
            node("Bar", [stretch(), image("#0a111ce6", raycast=True)]),
            node("Accent", [rt((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 3)), image("#ff9a2e99")]),
            tab(0, "Button_Normal", "IconMission", "mapscreen.tab.missions"),
            tab(1, "Button_Team", "IconTeam", "mapscreen.tab.team"),
            tab(2, "Button_Solo", "IconSolo", "mapscreen.tab.solo"),
            close_button("Button_Close", (1, 1), (1, 1), (-20, -12), (60, 60)),
            pointer("PointerTeam", sprite_name(ART, "PointerUp"), (0, 1), (0.5, 1),
                    (24 + TAB_W + TAB_GAP + TAB_W / 2, -12 - TAB_H - 2)),
        ]),
        node("Footer", [rt((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 108))], [
            node("Button_Play", [at((1, 0), (1, 0), (-24, 14), (280, 84)),
                                 image("#ffffff", sprite_name(ART, "PlayFace"), True), {"type": "Button"}], [
                node("Icon", [at((0, 0.5), (0, 0.5), (30, 3), (40, 40)), image("#ffffff", sprite_name(ART, "IconPlay"))]),
                node("Text", [rt((0, 0), (1, 1), (0.5, 0.5), (24, 3), (-88, 0))] +
                     label("mapscreen.play", 40, "#ffffff", "MiddleCenter", True)),
            ]),
            pointer("PointerPlay", sprite_name(ART, "PointerRight"), (1, 0), (1, 0.5), (-24 - 280 - 16, 14 + 42)),
        ]),
        lock_tips(),
    ])
    root = {"name": root["name"],
            "comment": "The map screen (window MapChoosePlane, component MapLevelPlane). Written by "
                       "tools/menuart/mapscreen.py: change that and run it again.",
            "components": root["components"], "children": root["children"]}
    write_template(os.path.join(UI, "MapChoosePlane.json"), root)


# The loading window ------------------------------------------------------------------------------

def loading_picture(name, sky, picture, ground, tip_key, active):
    return node(name, [stretch()], [
        node("Sky", [stretch(), image("#ffffff", sprite_name(LOADING_ART, sky))]),
        # Wider than any screen the menu runs on (19.5:9 at the canvas height), cut at the sides on
        # narrower ones: what matters stays in the middle.
        node("Ground", [rt((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 140)), image(ground)]),
        # Raised off the foot of the screen, where the bar and the tip are written on the ground.
        node("Art", [at((0.5, 0), (0.5, 0), (0, 70), (1560, 720)), image("#ffffff", sprite_name(LOADING_ART, picture))]),
        node("Shade", [rt((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 190)), image("#ffffff", sprite_name(ART, "Shade"))]),
        node("Text_Tip", [at((0.5, 0), (0.5, 0), (0, 112), (1000, 36))] + label(tip_key, 22, "#dfe5ee")),
    ], active=active)


def loading_window():
    root = {"name": "Loading",
            "comment": "The loading window (UIType Loading, component LoadingGame): a mission or a deathmatch "
                       "picture and the progress bar the match scene loads behind. Written by "
                       "tools/menuart/mapscreen.py: change that and run it again.",
            "components": [stretch()] + [
                {"type": "CanvasGroup"},
                {"type": "Animator", "states": [{"name": "Idle", "length": 0.4, "speedParameter": "IS"}],
                 "parameters": {"floats": {"IS": 1}}},
                {"type": "StatePose", "states": {"Idle": {"alpha": [[0, 0], [1, 1]]}}},
                {"type": "LoadingGame", "animator": ".", "bottomGrid": "Bar/Frame/BottomGrid",
                 "_image_SliderContent": "Bar/Frame/BottomGrid/SliderContent", "_offSet": 1, "_bannarShowTime": 5,
                 "_normalLoading": "NormalLoading", "_pvpLoading": "PvpLoading"}],
            "children": [
                node("Backdrop", [stretch(), image("#07090d", raycast=True)]),
                loading_picture("NormalLoading", "SkyMission", "ArtMission", "#08090f", "loading.tipMission", True),
                loading_picture("PvpLoading", "SkyPvp", "ArtPvp", "#0c0a0e", "loading.tipDeathmatch", False),
                node("Bar", [at((0.5, 0), (0.5, 0), (0, 40), (900, 70))], [
                    node("Text_Loading", [at((0, 1), (0, 1), (2, 0), (420, 34))] +
                         label("loading.loading", 24, "#ffc15e", "MiddleLeft", True)),
                    node("Frame", [rt((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 28)),
                                   image("#ffffff", sprite_name(LOADING_ART, "BarFrame"))], [
                        node("BottomGrid", [stretch(4), image("#1a2230")], [
                            node("SliderContent", [rt((0, 0), (0, 1), (0, 0.5), (0, 0), (0, 0)),
                                                   image("#ffffff", sprite_name(LOADING_ART, "BarFill"))]),
                        ]),
                    ]),
                ]),
            ]}
    write_template(os.path.join(UI, "Loading.json"), root)


if __name__ == "__main__":
    write_art()
    map_choose_plane()
    loading_window()
