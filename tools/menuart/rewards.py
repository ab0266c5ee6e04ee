#!/usr/bin/env python3
"""Writes the reward screens: the seven-day sign-in bonus, the free reward popup, the reward
notice, the daily tasks and the lucky draw (assets/UIInterface/DailyBonus.json,
FreeRewardPlane.json, RecieveReward.json, DailyTaskPlane.json, LuckDrawPlane.json) and their
pictures (assets/UIInterface/Rewards/). The wins challenge lives on the map screen
(mapscreen.py) and takes its pictures from here.

    tools/menuart/rewards.py

Run it again after changing this file, then commit what it wrote. Laid out for the 1280 x 720
window canvas; texts come from assets/localization/rewards.json by key."""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art  # noqa: E402
import shapes as sh  # noqa: E402
from mapscreen import (ASSETS, UI, at, image, node, rt, sprite_file, stretch, text,  # noqa: E402
                       window_animation, write_template)

ART = "UIInterface/Rewards"
FINISH = "UIInterface/Finish"
MAP = "UIInterface/MapChoose"

with open(os.path.join(ASSETS, "localization", "rewards.json"), encoding="utf-8") as f:
    TEXTS = json.load(f)


def pic(name):
    return f"{ART}/{name}"


def label(key, size, color="#ffffff", align="MiddleCenter", bold=False):
    return [text(TEXTS[key]["English"], size, color, align, bold), {"type": "LocalizedLabel", "key": key}]


def weapon_icon(display_name):
    return f"ShopIcon/Weapons/{display_name}"


# Pictures ----------------------------------------------------------------------------------------

def dialog_face(w, h, comment, accent=art.ORANGE):
    return sh.descriptor(comment, (w, h), [
        sh.rect(0, 6, w, h - 6, "#070b12", 22),
        sh.rect(0, 0, w, h - 6, "#17243a", 22),
        sh.rect(0, 0, w, 78, "#22375a", 22), sh.rect(0, 56, w, 22, "#22375a"),
        sh.rect(0, 78, w, 3, accent),
    ] + sh.ring(0, 0, w, h - 6, 22, 2, "#ffffff24"))


def day_face(w, h):
    return sh.descriptor("a day of the sign-in calendar, tinted by its image", (w, h), [
        sh.rect(0, 4, w, h - 4, "#0a0f18", 16),
        sh.rect(0, 0, w, h - 4, "#1e2e47", 16),
        sh.rect(0, 0, w, 46, "#2a4066", 16), sh.rect(0, 30, w, 16, "#2a4066"),
        sh.rect(10, 58, w - 20, h - 120, "#0f1828", 12),
    ] + sh.ring(0, 0, w, h - 4, 16, 2, "#ffffff1f"))


def shine(size):
    """Soft rays round a prize: alternating wedges fading out."""
    c = size / 2
    shapes = [sh.circle(c, c, c * 0.98, "#ffd36a10"), sh.circle(c, c, c * 0.7, "#ffd36a1c"),
              sh.circle(c, c, c * 0.45, "#ffe39a30")]
    for i in range(12):
        a0 = math.radians(i * 30)
        a1 = math.radians(i * 30 + 11)
        shapes.append(sh.polygon([(c, c), (c + c * math.sin(a0), c - c * math.cos(a0)),
                                  (c + c * math.sin(a1), c - c * math.cos(a1))], "#ffd36a26"))
    return sh.descriptor("rays of light behind a prize", (size, size), shapes)


def slot_face(s):
    return sh.descriptor("a prize slot of the lucky-draw ring", (s, s), [
        sh.rect(0, 4, s, s - 4, "#0a0f18", 18),
        sh.rect(0, 0, s, s - 4, "#23375a", 18),
        sh.rect(6, 6, s - 12, s - 16, "#182840", 14),
        sh.rect(10, 8, s - 20, (s - 16) * 0.35, "#ffffff0e", 12),
    ] + sh.ring(0, 0, s, s - 4, 18, 2, "#ffffff26"))


def wheel_plate(w, h):
    shapes = [sh.rect(0, 0, w, h, "#0b1220e0", 30)] + sh.ring(0, 0, w, h, 30, 3, "#ff9a2e80")
    # Bulbs round the rim, as on a fairground wheel.
    for i in range(28):
        t = i / 28
        perimeter = 2 * (w + h)
        d = t * perimeter
        if d < w:
            x, y = d, 0
        elif d < w + h:
            x, y = w, d - w
        elif d < 2 * w + h:
            x, y = w - (d - w - h), h
        else:
            x, y = 0, h - (d - 2 * w - h)
        x = min(max(x, 14), w - 14)
        y = min(max(y, 14), h - 14)
        shapes.append(sh.circle(x, y, 5, "#ffd36a" if i % 2 == 0 else "#ff7a3a"))
    return sh.descriptor("the plate under the lucky-draw ring, with bulbs round its rim", (w, h), shapes)


def spin_face(s):
    shapes = [sh.circle(s / 2, s / 2 + 3, s / 2 - 2, "#7a2a0a")]
    bands = 12
    for i in range(bands):
        t = i / bands
        shapes.append(sh.circle(s / 2, s / 2, (s / 2 - 4) * (1 - t * 0.5), sh.mix("#e5561a", "#ffc060", t)))
    shapes.append(sh.circle(s / 2, s / 2, s / 2 - 4, "#fff0c060", 3))
    return sh.descriptor("the round spin button in the middle of the ring", (s, s), shapes)


def check_badge(s):
    return sh.descriptor("a green tick over a collected day", (s, s), [
        sh.circle(s / 2, s / 2, s / 2 - 1, "#1f8a3a"),
        sh.circle(s / 2, s / 2, s / 2 - 1, "#ffffff40", 3),
        sh.polygon([(s * 0.24, s * 0.52), (s * 0.34, s * 0.42), (s * 0.44, s * 0.54), (s * 0.68, s * 0.28),
                    (s * 0.78, s * 0.38), (s * 0.44, s * 0.72)], "#ffffff"),
    ])


def task_row(w, h):
    return sh.descriptor("a row of the daily tasks", (w, h), [
        sh.rect(0, 3, w, h - 3, "#0a0f18", 14),
        sh.rect(0, 0, w, h - 3, "#1b2a42", 14),
        sh.rect(0, 0, 8, h - 3, art.ORANGE, 4),
    ] + sh.ring(0, 0, w, h - 3, 14, 2, "#ffffff18"))


def bubble(w, h):
    return sh.descriptor("a speech bubble pointing left", (w, h), [
        sh.rect(16, 0, w - 16, h, "#fff4d6", 14),
        sh.polygon([(17, h / 2 - 14), (17, h / 2 + 14), (0, h / 2)], "#fff4d6"),
    ])


def portrait():
    """A soldier's head and shoulders on a badge: a prize character without a shop picture."""
    s = 1.0
    shapes = [sh.circle(80, 80, 78, "#2a4066"), sh.circle(80, 80, 78, "#ffd36a", 4)]
    shapes += [
        sh.rect(80 - 52 * s, 150 - 46 * s, 104 * s, 50 * s, "#c8d3e3", 26 * s),
        sh.circle(80, 150 - 78 * s, 28 * s, "#e6ecf4"),
        sh.ellipse(80, 150 - 96 * s, 34 * s, 20 * s, "#6f8a5a"),
        sh.rect(80 - 38 * s, 150 - 98 * s, 76 * s, 10 * s, "#56703f", 5 * s),
        sh.rect(80 - 20 * s, 150 - 80 * s, 40 * s, 7 * s, "#1a2433", 3),
    ]
    return sh.descriptor("a prize character's portrait badge", (160, 160), shapes)


def ticket_badge():
    return sh.descriptor("ten tickets: the prize once every character is owned", (160, 160), [
        sh.circle(80, 80, 78, "#2a4066"), sh.circle(80, 80, 78, "#8fe3ff", 4),
    ])


def write_art():
    os.makedirs(os.path.join(UI, "Rewards"), exist_ok=True)
    pictures = {
        "DialogFace": dialog_face(620, 420, "the plate of a reward popup"),
        "NoticeFace": dialog_face(560, 440, "the plate of the reward notice", "#ffd36a"),
        "DayFace": day_face(150, 220),
        "DayGlow": art.frame(166, 236, 20, 5, "#ffd36a", "the frame round a day that can be collected"),
        "DayLock": sh.descriptor("the veil over a day still locked", (150, 220),
                                 [sh.rect(0, 0, 150, 216, "#05080cb0", 16)]),
        "Check": check_badge(64),
        "Shine": shine(320),
        "SlotFace": slot_face(SLOT),
        "SlotSelected": art.frame(SLOT + 20, SLOT + 20, 22, 6, "#ffd36a", "the highlight that runs round the ring"),
        "WheelPlate": wheel_plate(WHEEL, WHEEL),
        "SpinFace": spin_face(160),
        "TaskRow": task_row(1120, 96),
        "BarBack": sh.descriptor("a progress bar's groove", (370, 22), [sh.rect(0, 0, 370, 22, "#070b12", 11)]),
        "BarFill": art.gradient(8, 18, [(0, "#ffe08a"), (0.5, "#ffb238"), (1, "#e5761a")], "a progress bar's fill"),
        "Bubble": bubble(300, 96),
        "Portrait": portrait(),
        "TicketBadge": ticket_badge(),
        "OrangeFace": art.button_face(260, 76, 18, "#ffb347", "#e5561a", "an orange action button"),
        "GreenFace": art.button_face(260, 76, 18, "#5fd46a", "#22883a", "a green watch-video button"),
        "GreyFace": art.button_face(200, 60, 14, "#6b7a8f", "#3c4757", "a button that waits"),
    }
    for name, d in pictures.items():
        sh.write(sprite_file(pic(name)), d)


# Shared widgets ----------------------------------------------------------------------------------

def close_button(name="Button_Close", anchor=(1, 1), pivot=(1, 1), pos=(-20, -12), size=(60, 60)):
    return node(name, [at(anchor, pivot, pos, size), image("#ffffff", f"{MAP}/RedFace", True), {"type": "Button"}], [
        node("Icon", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 2), (-size[0] * 0.5, -size[1] * 0.5)),
                      image("#ffffff", f"{MAP}/IconClose")]),
    ])


def action_button(name, face, key, pos, size=(260, 76), anchor=(0.5, 0), icon=None, font=30):
    children = []
    offset = 0
    if icon:
        children.append(node("Icon", [at((0, 0.5), (0, 0.5), (16, 2), (44, 44)), image("#ffffff", icon)]))
        offset = 24
    children.append(node("Text", [rt((0, 0), (1, 1), (0.5, 0.5), (offset, 3), (-2 * offset - 20, 0))] +
                         label(key, font, "#ffffff", "MiddleCenter", True)))
    return node(name, [at(anchor, (0.5, 0), pos, size), image("#ffffff", pic(face), True), {"type": "Button"}],
                children)


def header(title_key, icon=None):
    children = [
        node("Bar", [stretch(), image("#0a111ce6", raycast=True)]),
        node("Accent", [rt((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 3)), image("#ff9a2e99")]),
        node("Title", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-360, 0))] + label(title_key, 38, "#ffd36a",
                                                                                   "MiddleCenter", True)),
        close_button(),
    ]
    return node("Header", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 84))], children)


def root(name, comment, components, children):
    return {"name": name, "comment": comment + " Written by tools/menuart/rewards.py: change that and run it "
                                               "again.", "components": components, "children": children}


def backdrop():
    return node("Background", [stretch(), image("#ffffff", f"{MAP}/Backdrop", True)])


# The seven-day sign-in bonus ---------------------------------------------------------------------

DAY_W, DAY_H, DAY_GAP = 150, 220, 16
FIRST_WEAPON, FINALLY_WEAPON = "Desert Eagle", "Scar20"


def day_cell(n):
    x = (n - 1) * (DAY_W + DAY_GAP)
    weapon = n in (2, 7)
    icon = (node("Image_Weapon", [at((0.5, 0.5), (0.5, 0.5), (0, 6), (124, 84)),
                                  image("#ffffff", weapon_icon(FIRST_WEAPON if n == 2 else FINALLY_WEAPON))])
            if weapon else
            node("Coin", [at((0.5, 0.5), (0.5, 0.5), (0, 6), (76, 76)), image("#ffffff", f"{FINISH}/Coin")]))
    return node(f"Day_{n}", [at((0, 0.5), (0, 0.5), (x, 0), (DAY_W, DAY_H)), image("#ffffff", pic("DayFace"))], [
        node("Glow", [at((0.5, 0.5), (0.5, 0.5), (0, 0), (DAY_W + 16, DAY_H + 16)), image("#ffffff", pic("DayGlow"))],
             active=False),
        node("Title", [at((0.5, 1), (0.5, 1), (0, -4), (DAY_W - 12, 40))] + label(f"rewards.sign.day{n}", 24,
                                                                                   "#ffffff", "MiddleCenter", True)),
        icon,
        node("Text_Amount", [at((0.5, 0), (0.5, 0), (0, 14), (DAY_W - 10, 40)),
                             text("", 26 if not weapon else 20, "#ffd36a", "MiddleCenter", True)]),
        node("Lock", [stretch(), image("#ffffff", pic("DayLock"))], [
            node("Icon", [at((0.5, 0.5), (0.5, 0.5), (0, 6), (56, 56)), image("#ffffff", f"{FINISH}/Lock")]),
        ], active=False),
        node(f"Done_{n}", [at((1, 1), (1, 1), (-8, -56), (48, 48)), image("#ffffff", pic("Check"))],
             active=False),
    ])


def daily_bonus():
    width = 7 * DAY_W + 6 * DAY_GAP
    doc = root("DailyBonus", "The seven-day sign-in bonus (window SignPlane, component DailyRewardSystem).",
               [stretch()] + window_animation() + [
                   {"type": "AudioSource", "playOnAwake": False},
                   {"type": "DailyRewardSystem", "animator": ".", "getSound": "Sounds/Interface/Victory",
                    "firstWeapon": FIRST_WEAPON, "finallyWeapon": FINALLY_WEAPON}],
               [
                   backdrop(),
                   header("rewards.sign.title"),
                   node("Body", [rt((0, 0), (1, 1), (0.5, 0.5), (0, 10), (0, -200))], [
                       node("Hint", [at((0.5, 1), (0.5, 1), (0, -10), (1100, 40))] +
                            label("rewards.sign.hint", 24, "#b3bfce")),
                       node("Days", [at((0.5, 0.5), (0.5, 0.5), (0, -14), (width, DAY_H))],
                            [day_cell(n) for n in range(1, 8)]),
                   ]),
                   node("Footer", [rt((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 110))], [
                       action_button("Button_GetReward", "OrangeFace", "rewards.sign.collect", (-150, 20)),
                       action_button("Button_GetDouble", "GreenFace", "rewards.sign.double", (150, 20),
                                     icon=f"{FINISH}/Video"),
                   ]),
               ])
    write_template(os.path.join(UI, "DailyBonus.json"), doc)


# The free reward popup and the reward notice -----------------------------------------------------

def popup_root(name, comment, component, frame_size, face, children):
    return root(name, comment, [stretch()] + window_animation() + [component], [
        node("Frame", [at((0.5, 0.5), (0.5, 0.5), (0, 0), frame_size), image("#ffffff", pic(face), True)],
             children)])


def free_reward():
    prize = [
        ("Image_Ticket", f"{FINISH}/Ticket"),
        ("Image_MedicalBag", f"{FINISH}/PrizeMedKit"),
        ("Image_Grenade", f"{FINISH}/PrizeGrenade"),
    ]
    doc = popup_root(
        "FreeRewardPlane", "The free reward popup (component FreeRewardPlane).",
        {"type": "FreeRewardPlane", "animator": ".", "medcalBagSprite": weapon_icon("Med Kit"),
         "grenadeSprite": weapon_icon("Frag Grenade")},
        (620, 420), "DialogFace", [
            node("Title", [at((0.5, 1), (0.5, 1), (0, -10), (460, 58))] +
                 label("rewards.free.title", 34, "#ffd36a", "MiddleCenter", True)),
            close_button("Button_Cancel", (1, 1), (0.5, 0.5), (-16, -16), (56, 56)),
            node("Shine", [at((0.5, 0.5), (0.5, 0.5), (-90, 10), (240, 240)), image("#ffffff", pic("Shine"))]),
        ] + [node(n, [at((0.5, 0.5), (0.5, 0.5), (-90, 10), (120, 120)), image("#ffffff", s)]) for n, s in prize] + [
            node("Text_RewardNum", [at((0.5, 0.5), (0, 0.5), (0, 30), (240, 70)),
                                    text("x1", 56, "#ffffff", "MiddleLeft", True)]),
            node("Message", [at((0.5, 0.5), (0, 0.5), (0, -28), (250, 60))] +
                 label("rewards.free.message", 22, "#c9d3df", "MiddleLeft")),
            action_button("Button_Sure", "GreenFace", "rewards.free.sure", (0, 34), icon=f"{FINISH}/Video"),
        ])
    write_template(os.path.join(UI, "FreeRewardPlane.json"), doc)


def reward_notice():
    pictures = [
        ("Image_Coin", f"{FINISH}/Coin", (120, 120)),
        ("Image_Gun", f"{FINISH}/PrizeWeapon", (240, 150)),
        ("Image_Character", pic("Portrait"), (150, 150)),
        ("Image_Movie", f"{FINISH}/Video", (120, 120)),
        ("Image_Ticket", f"{FINISH}/Ticket", (150, 112)),
    ]
    doc = popup_root(
        "RecieveReward", "The reward notice (popup RecieveRewardPlane, component ReceiveRewardPlane).",
        {"type": "ReceiveRewardPlane", "animator": "."}, (560, 440), "NoticeFace", [
            node("Title", [at((0.5, 1), (0.5, 1), (0, -10), (480, 58))] +
                 label("rewards.notice.title", 34, "#ffd36a", "MiddleCenter", True)),
            node("Shine", [at((0.5, 0.5), (0.5, 0.5), (0, 30), (300, 300)), image("#ffffff", pic("Shine"))]),
        ] + [node(n, [at((0.5, 0.5), (0.5, 0.5), (0, 34), size), image("#ffffff", s)], active=False)
             for n, s, size in pictures] + [
            node("Text_RecieveNum", [at((0.5, 0), (0.5, 0), (0, 110), (500, 64)),
                                     text("X0", 48, "#ffffff", "MiddleCenter", True)]),
            action_button("Button_Close", "OrangeFace", "rewards.notice.ok", (0, 24), size=(220, 72)),
        ])
    write_template(os.path.join(UI, "RecieveReward.json"), doc)


# The daily tasks ---------------------------------------------------------------------------------

ROW_W, ROW_H, ROW_GAP = 1120, 96, 10
# (type, reward kind, minCount, maxCount): kinds whose amount multiplies the target pay money.
TASKS = [
    ("GamePlayCount", "Coin", 3, 6),
    ("GameWinCount", "Coin", 2, 4),
    ("GameTeamPlayCount", "MedicalBag", 2, 4),
    ("GameSoloPlayCount", "Grenade", 2, 4),
    ("KillCount", "Coin", 30, 80),
    ("HeadShotCount", "Coin", 10, 30),
    ("WeaponUpgradeCount", "Ticket", 1, 3),
    ("LuckDrawCount", "Coin", 1, 3),
    ("ChangeTeamCount", "Coin", 1, 3),
    ("RewardWatchCount", "Ticket", 1, 1),
]
REWARD_ICONS = {"Icon_Coin": f"{FINISH}/Coin", "Icon_Grenade": f"{FINISH}/PrizeGrenade",
                "Icon_MedicalBag": f"{FINISH}/PrizeMedKit", "Icon_Ticket": f"{FINISH}/Ticket"}


def task_row_node(task_type, kind, low, high):
    icons = [node(n, [at((0, 0.5), (0, 0.5), (752, 0), (48, 48)), image("#ffffff", s)], active=n == "Icon_" + kind)
             for n, s in REWARD_ICONS.items()]
    return node(task_type, [at((0, 1), (0, 1), (0, 0), (ROW_W, ROW_H)), image("#ffffff", pic("TaskRow")),
                            {"type": "TaskItem", "currentType": task_type, "rewardType": kind, "minCount": low,
                             "maxCount": high, "textKey": f"rewards.task.{task_type}",
                             "medcalBagSprite": weapon_icon("Med Kit"), "grenadeSprite": weapon_icon("Frag Grenade")}],
                [
                    node("Text_Task", [at((0, 0.5), (0, 0.5), (28, 14), (326, 40)),
                                       text("", 20, "#ffffff", "MiddleLeft", True)]),
                    node("BarBack", [at((0, 0.5), (0, 0.5), (362, 0), (370, 22)), image("#ffffff", pic("BarBack"))], [
                        node("Slider_Complete", [rt((0, 0), (0, 1), (0, 0.5), (2, 0), (0, -4)),
                                                 image("#ffffff", pic("BarFill"))]),
                    ]),
                    node("Text_Progress", [at((0, 0.5), (0, 0.5), (28, -20), (300, 30)),
                                           text("0/0", 20, "#93a4ba", "MiddleLeft", True)]),
                ] + icons + [
                    node("Text_Reward", [at((0, 0.5), (0, 0.5), (806, 0), (100, 44)),
                                         text("0", 28, "#ffd36a", "MiddleLeft", True)]),
                    node("Button_Collect", [at((1, 0.5), (1, 0.5), (-18, 0), (190, 64)),
                                            image("#ffffff", pic("GreenFace"), True), {"type": "Button"}], [
                        node("Text", [stretch()] + label("rewards.task.collect", 26, "#ffffff", "MiddleCenter", True)),
                    ], active=False),
                    node("InProgress", [at((1, 0.5), (1, 0.5), (-18, 0), (190, 58)), image("#ffffff", pic("GreyFace"))], [
                        node("Text", [stretch()] + label("rewards.task.inProgress", 22, "#dfe5ee", "MiddleCenter", True)),
                    ]),
                ])


def daily_tasks():
    content_h = len(TASKS) * (ROW_H + ROW_GAP)
    doc = root("DailyTaskPlane", "The daily tasks (window DailyTaskPlane, component TaskPlane).",
               [stretch()] + window_animation() + [{"type": "TaskPlane", "animator": "."}], [
                   backdrop(),
                   header("rewards.task.title"),
                   node("Hint", [at((0.5, 1), (0.5, 1), (0, -92), (1100, 34))] +
                        label("rewards.task.hint", 22, "#b3bfce")),
                   node("TaskView", [rt((0.5, 0), (0.5, 1), (0.5, 0.5), (0, -50), (ROW_W, -200)),
                                     image("#00000001", raycast=True), {"type": "RectMask2D"},
                                     {"type": "ScrollRect", "content": "TaskView/TaskContent", "viewport": "TaskView",
                                      "horizontal": False, "vertical": True}], [
                       node("TaskContent", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, content_h)),
                                            {"type": "GridLayoutGroup", "cellSize": [ROW_W, ROW_H],
                                             "spacing": [0, ROW_GAP], "constraint": "FixedColumnCount",
                                             "constraintCount": 1}],
                            [task_row_node(*t) for t in TASKS]),
                   ]),
               ])
    write_template(os.path.join(UI, "DailyTaskPlane.json"), doc)


# The lucky draw ----------------------------------------------------------------------------------

SLOT, SLOT_PITCH = 130, 158
WHEEL = 520
# Clockwise from the top left; slot 3 pays the catalogue's weapon 6 (the first spins' prize).
SLOTS = [
    ("Coin", 2000, 6, None),
    ("Grenade", 3, 5, "Frag Grenade"),
    ("Coin", 5000, 4, None),
    ("Gun", 0, 2, "SG553"),
    ("MedicalBag", 2, 5, "Med Kit"),
    ("Coin", 10000, 2, None),
    ("Gun", 0, 2, "MP5"),
    ("Coin", 1000, 6, None),
]
RING = [(-1, 1), (0, 1), (1, 1), (1, 0), (1, -1), (0, -1), (-1, -1), (-1, 0)]


def slot_node(i, kind, amount, weight, weapon):
    gx, gy = RING[i]
    if kind == "Coin":
        icon = node("Icon", [at((0.5, 0.5), (0.5, 0.5), (0, 14), (70, 70)), image("#ffffff", f"{FINISH}/Coin")])
        caption = str(amount)
    elif kind == "Gun":
        icon = node("Icon", [at((0.5, 0.5), (0.5, 0.5), (0, 14), (128, 80)), image("#ffffff", weapon_icon(weapon))])
        caption = weapon
    else:
        icon = node("Icon", [at((0.5, 0.5), (0.5, 0.5), (0, 14), (96, 72)), image("#ffffff", weapon_icon(weapon))])
        caption = "x%d" % amount
    item = {"type": "LuckDrawItem", "itemIndex": i, "drawWeight": weight, "giftType": kind, "rewardNum": amount}
    if weapon:
        item["rewardWeapon"] = weapon
    return node(f"Slot_{i}", [at((0.5, 0.5), (0.5, 0.5), (gx * SLOT_PITCH, gy * SLOT_PITCH), (SLOT, SLOT)),
                              image("#ffffff", pic("SlotFace")), item], [
        icon,
        node("Text", [at((0.5, 0), (0.5, 0), (0, 10), (SLOT - 12, 36)),
                      text(caption, 24 if kind != "Gun" else 20, "#ffd36a", "MiddleCenter", True)]),
        node("Image_SelectedFrame", [at((0.5, 0.5), (0.5, 0.5), (0, 0), (SLOT + 20, SLOT + 20)),
                                     image("#ffffff", pic("SlotSelected"))], active=False),
    ])


def luck_draw():
    wheel = "Body/CommonLuckDraw"
    spin = node("Button_LuckDraw", [at((0.5, 0.5), (0.5, 0.5), (0, 0), (160, 160)),
                                    image("#ffffff", pic("SpinFace"), True), {"type": "Button"}], [
        node("Text_Content", [at((0.5, 0.5), (0.5, 0.5), (0, 0), (150, 50))] +
             label("rewards.luckDraw.free", 34, "#ffffff", "MiddleCenter", True)),
        node("Image_Watch", [at((0.5, 0.5), (0.5, 0.5), (0, 32), (52, 52)), image("#ffffff", f"{FINISH}/Video")],
             active=False),
        node("TicketsGroup", [at((0.5, 0.5), (0.5, 0.5), (0, 0), (150, 120))], [
            node("Spin", [at((0.5, 1), (0.5, 1), (0, -10), (140, 40))] +
                 label("rewards.luckDraw.spin", 30, "#ffffff", "MiddleCenter", True)),
            node("Icon", [at((0.5, 0), (0.5, 0), (-30, 18), (48, 36)), image("#ffffff", f"{FINISH}/Ticket")]),
            node("Text_Tickets", [at((0.5, 0), (0, 0), (0, 14), (70, 44)), text("x0", 28, "#fff4d6", "MiddleLeft", True)]),
        ], active=False),
        node("WatchMovieGroup", [at((0.5, 0.5), (0.5, 0.5), (0, -24), (150, 44))], [
            node("Text_WatchMovie", [stretch(), text("3 / 3", 28, "#fff4d6", "MiddleCenter", True)]),
        ], active=False),
        node("RemainTimeGroup", [at((0.5, 0.5), (0.5, 0.5), (0, 0), (150, 100))], [
            node("Label", [at((0.5, 1), (0.5, 1), (0, -10), (146, 34))] +
                 label("rewards.luckDraw.nextIn", 20, "#fff4d6", "MiddleCenter", True)),
            node("Text_RemainTime", [at((0.5, 0), (0.5, 0), (0, 12), (150, 44)),
                                     text("00:00:00", 28, "#ffffff", "MiddleCenter", True)]),
        ], active=False),
    ])
    # Beside the ring, pointing at it, so it hides no prize.
    hint = node("TurtoTip", [at((1, 0.5), (0, 0.5), (14, 0), (300, 96)), image("#ffffff", pic("Bubble"))], [
        node("Text", [rt((0, 0), (1, 1), (0.5, 0.5), (8, 0), (-44, -16))] +
             label("rewards.luckDraw.hint", 24, "#5a2a0a", "MiddleCenter", True)),
    ], active=False)
    doc = root("LuckDrawPlane", "The lucky draw (window LuckDrawPlane, component LuckDrawPlane; the wheel "
                                "LuckDraw with its prize slots LuckDrawItem).",
               [stretch()] + window_animation() + [
                   {"type": "AudioSource", "playOnAwake": False},
                   {"type": "LuckDrawPlane", "animator": ".", "_luckDrawClip": "Sounds/Interface/LuckyDraw_Tick",
                    "_luckDrawSuccessClip": "Sounds/Interface/LuckyDraw_Win"}], [
                   backdrop(),
                   node("Body", [rt((0, 0), (1, 1), (0.5, 0.5), (0, -42), (0, -84))], [
                       node("CommonLuckDraw", [at((0.5, 0.5), (0.5, 0.5), (0, -20), (WHEEL, WHEEL)),
                                               {"type": "LuckDraw", "_turtoTipObj": wheel + "/TurtoTip"}], [
                           node("Plate", [stretch(), image("#ffffff", pic("WheelPlate"))]),
                           node("ItemParent", [stretch()], [slot_node(i, *s) for i, s in enumerate(SLOTS)]),
                           spin,
                           hint,
                       ]),
                       node("Rules", [at((0.5, 1), (0.5, 1), (0, -4), (1000, 36))] +
                            label("rewards.luckDraw.rules", 20, "#b3bfce")),
                   ]),
                   header("rewards.luckDraw.title"),
               ])
    write_template(os.path.join(UI, "LuckDrawPlane.json"), doc)


if __name__ == "__main__":
    write_art()
    daily_bonus()
    free_reward()
    reward_notice()
    daily_tasks()
    luck_draw()
