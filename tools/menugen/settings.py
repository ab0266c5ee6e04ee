#!/usr/bin/env python3
"""Writes the settings window with its control-layout editor (assets/UIInterface/Setting.json,
used by the menu and, as the settings panel, by every match's HUD) and its pictures
(assets/UIInterface/Setting/). Run it after changing this file, then commit what it wrote:

    tools/menugen/settings.py

The editor's handles copy the on-screen controls of UIInterface/hud/TouchControls.json (same
anchors, places and sizes), one per control layout record of content/controllayout.json, which
this script writes too from the same table.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from home import image, label, obj, rt, stretch  # noqa: E402
from menugen import dump  # noqa: E402
from sprites import circle, desc, gradient, rect, rgba  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
PICS = "UIInterface/Setting/"
MENU = "UIInterface/MainMenu/"
ICONS = "UIInterface/hud/Icons/"

# The on-screen controls that the player may move: layout id, name, anchor, place, size, ring,
# icon and the icon's inset, as TouchControls lays them out. The look pad (id 2) is the rest of
# the screen and is not moved.
CONTROLS = [
    (3, "Fire", (1, 0), (-215, 170), 170, "FireRing", "Fire", 51),
    (4, "FireLeft", (0, 0), (120, 345), 112, "FireRing", "Fire", 33.6),
    (5, "Zoom", (1, 0), (-370, 262), 104, "ButtonRing", "Zoom", 31.2),
    (6, "Crouch", (1, 0), (-78, 82), 100, "ButtonRing", "CrouchOff", 30),
    (7, "Reload", (1, 0), (-380, 92), 96, "ButtonRing", "Reload", 28.8),
    (8, "Jump", (1, 0), (-72, 200), 104, "ButtonRing", "Jump", 31.2),
    (9, "Button_Grenade", (1, 0), (-520, 84), 90, "ButtonRing", "Grenade", 27),
    (10, "Button_MedKit", (1, 0), (-634, 84), 90, "ButtonRing", "MedKit", 27),
]
JOYSTICK_ID = 1

WHITE = "#ffffff"
GOLD = "#ffd54a"


# Pictures ----------------------------------------------------------------------------------

def panel():
    w, h = 1040, 620
    s = [rect(0, 8, w, h - 8, "#00000080", 30)]
    s.append(rect(0, 0, w, h - 8, "#6ea4e066", 30))
    s.append(rect(3, 3, w - 6, h - 14, "#142236", 28))
    s += gradient(3, 3, w - 6, 96, "#2f5686", "#1a2e48", 28, 6)
    s.append(rect(3, 80, w - 6, 20, "#1a2e48"))
    s.append(rect(40, 98, w - 80, 2, "#4d86c955"))
    s.append(rect(40, h - 130, w - 80, 2, "#4d86c933"))
    return desc("the settings panel: header band, body and a rule above the buttons", (w, h), s)


def row():
    w, h = 440, 64
    return desc("one settings row's backing", (w, h),
                [rect(0, 0, w, h, "#0c1828", 16), rect(2, 2, w - 4, h - 4, "#1d3450", 14),
                 rect(10, 4, w - 20, 10, "#ffffff10", 5)])


def switch(on):
    w, h = 112, 56
    track = "#3fbf5a" if on else "#4a5566"
    s = [rect(0, 3, w, h - 3, "#00000066", 28), rect(0, 0, w, h - 3, track, 27),
         rect(6, 4, w - 12, 14, "#ffffff30", 7)]
    cx = w - 28 if on else 28
    s += [circle(cx, 27, 23, "#00000055"), circle(cx, 25, 22, "#f4f7fb"), circle(cx, 21, 12, "#ffffff")]
    return desc("the settings switch, " + ("on: green, knob right" if on else "off: grey, knob left"),
                (w, h), s)


def swatch_ring():
    return desc("the ring round the chosen blood colour", (64, 64),
                [circle(32, 32, 31, GOLD, 5), circle(32, 32, 25, "#00000040", 2)])


def blood(color):
    return desc("a drop of blood for the colour choice", (64, 64),
                [circle(32, 32, 24, "#00000060"), circle(32, 31, 22, color),
                 circle(25, 24, 7, "#ffffff55")])


def slider_track():
    return desc("the slider's groove", (400, 24),
                [rect(0, 2, 400, 22, "#00000070", 11), rect(0, 0, 400, 20, "#0b1626", 10),
                 rect(2, 2, 396, 16, "#233a58", 8)])


def slider_fill():
    s = gradient(0, 0, 400, 20, "#7fd0ff", "#2f7fd8", 10, 5)
    return desc("the slider's filled part", (400, 20), s)


def slider_knob():
    return desc("the slider's knob", (48, 48),
                [circle(24, 26, 22, "#00000066"), circle(24, 24, 21, "#f4f7fb"), circle(24, 24, 13, "#2f7fd8"),
                 circle(20, 19, 5, "#ffffff80")])


def frame():
    w = 64
    c = GOLD
    s = []
    for x, y, ww, hh in ((0, 0, 20, 5), (0, 0, 5, 20), (w - 20, 0, 20, 5), (w - 5, 0, 5, 20),
                         (0, w - 5, 20, 5), (0, w - 20, 5, 20), (w - 20, w - 5, 20, 5), (w - 5, w - 20, 5, 20)):
        s.append(rect(x, y, ww, hh, c, 2))
    s.append(rect(4, 4, w - 8, w - 8, "#ffd54a22", 6))
    return desc("the layout editor's selection frame: gold corners", (w, w), s)


def stick_area():
    w, h = 64, 64
    return desc("the movement stick's area in the layout editor", (w, h),
                [rect(0, 0, w, h, "#ffffff26", 10), rect(3, 3, w - 6, h - 6, "#ffffff12", 8)])


def layout_icon():
    s = [rect(6, 10, 52, 36, "#ffffff", 6), rect(10, 14, 44, 28, "#2f5686", 4),
         circle(20, 32, 6, "#ffffff"), circle(44, 32, 8, "#ffd54a"), rect(28, 50, 8, 6, "#ffffff"),
         rect(18, 55, 28, 4, "#ffffff", 2)]
    return desc("the control-layout button's icon: a phone with its controls", (64, 64), s)


SPRITES = {
    "Panel": panel(), "Row": row(), "SwitchOff": switch(False), "SwitchOn": switch(True),
    "SwatchRing": swatch_ring(), "BloodGreen": blood("#3fa34d"), "BloodBlue": blood("#2f6fd8"),
    "BloodRed": blood("#c62828"), "SliderTrack": slider_track(), "SliderFill": slider_fill(),
    "SliderKnob": slider_knob(), "Frame": frame(), "StickArea": stick_area(), "IconLayout": layout_icon(),
}


# Widgets ----------------------------------------------------------------------------------

def top_left(pos, size):
    return rt((0, 1), (0, 1), (0, 1), pos, size)


def plain_label(name, key, size, transform, align="MiddleLeft", color=WHITE):
    return obj(name, [transform, {"type": "Text", "text": "", "fontSize": size, "alignment": align,
                                  "bold": True, "color": color, "raycastTarget": False},
                      {"type": "LocalizedLabel", "key": key}])


def switch_row(name, key, y, x):
    toggle_path = f"Panel/{name}Row/{name}/On"
    return obj(name + "Row", [top_left((x, y), (440, 64)), image(PICS + "Row")], [
        plain_label("Label", key, 26, rt((0, 0), (1, 1), (0, 0.5), (24, 0), (-170, 0))),
        obj(name, [rt((1, 0.5), (1, 0.5), (1, 0.5), (-14, 0), (112, 56)), image(PICS + "SwitchOff", raycast=True),
                   {"type": "Toggle", "isOn": True, "graphic": toggle_path}], [
            obj("On", [stretch(), image(PICS + "SwitchOn")])])])


def blood_row(x, y):
    swatches = []
    for i, (name, pic) in enumerate((("Toggle_Blood1", "BloodGreen"), ("Toggle_Blood2", "BloodBlue"),
                                     ("Toggle_Blood3", "BloodRed"))):
        swatches.append(obj(name, [rt((1, 0.5), (1, 0.5), (1, 0.5), (-14 - (2 - i) * 70, 0), (60, 60)),
                                   image(PICS + pic, raycast=True),
                                   {"type": "Toggle", "isOn": i == 0, "group": "Panel/BloodRow",
                                    "graphic": f"Panel/BloodRow/{name}/Ring"}], [
            obj("Ring", [rt((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (70, 70)), image(PICS + "SwatchRing")])]))
    return obj("BloodRow", [top_left((x, y), (440, 64)), image(PICS + "Row"),
                            {"type": "ToggleGroup", "allowSwitchOff": False}],
               [plain_label("Label", "settings.blood", 26, rt((0, 0), (1, 1), (0, 0.5), (24, 0), (-230, 0)))]
               + swatches)


def slider(name, path, size, low, high, value, anchor=(0.5, 0.5), pos=(0, 0)):
    return obj(name, [rt(anchor, anchor, (0.5, 0.5), pos, size), image(PICS + "SliderTrack", raycast=True),
                      {"type": "Slider", "minValue": low, "maxValue": high, "value": value,
                       "fillRect": path + "/Fill Area/Fill", "handleRect": path + "/Handle Slide Area/Handle"}], [
        obj("Fill Area", [rt((0, 0.5), (1, 0.5), (0.5, 0.5), (0, 0), (-8, 16))], [
            obj("Fill", [rt((0, 0), (0, 1), (0.5, 0.5), (0, 0), (0, 0)), image(PICS + "SliderFill")])]),
        obj("Handle Slide Area", [stretch((40, 0))], [
            # The slider stretches its handle over the area's height: 40 + 6 makes it round.
            obj("Handle", [rt((0, 0), (0, 1), (0.5, 0.5), (0, 0), (46, 6)), image(PICS + "SliderKnob")])])])


def sensitivity_row(x, y):
    return obj("SensivitySlider", [top_left((x, y), (440, 110)), image(PICS + "Row"), {"type": "SensivitySlider"}], [
        plain_label("Label", "settings.sensitivity", 26, rt((0, 1), (1, 1), (0, 1), (24, -6), (-40, 44))),
        slider("Slider", "Panel/SensivitySlider/Slider", (392, 40), 0.01, 1, 0.6, (0.5, 0), (0, 30))])


def menu_button(name, key, sprite, transform, size=26, icon=None):
    children = []
    if icon:
        children.append(obj("Icon", [rt((0, 0.5), (0, 0.5), (0, 0.5), (18, 2), (48, 48)), image(icon)]))
        text_rt = rt((0, 0), (1, 1), (0.5, 0.5), (28, 2), (-76, 0))
    else:
        text_rt = rt((0, 0), (1, 1), (0.5, 0.5), (0, 2), (-16, 0))
    children.append(label("Text", key, size, WHITE, text_rt))
    return obj(name, [transform, image(MENU + sprite, raycast=True), {"type": "Button", "pressedColor": "#c4c4c4"}],
               children)


def settings_panel():
    left, right = 60, 540
    return obj("Panel", [rt((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (1040, 620)), image(PICS + "Panel", raycast=True)], [
        label("Title", "settings.title", 40, WHITE, rt((0, 1), (1, 1), (0.5, 1), (0, -10), (-200, 76))),
        obj("Button_Close", [rt((1, 1), (1, 1), (1, 1), (-14, -12), (68, 68)), image(ICONS + "Close", raycast=True),
                             {"type": "Button", "pressedColor": "#c4c4c4"}]),
        switch_row("Toggle_Music", "settings.music", -124, left),
        switch_row("Toggle_Sound", "settings.sound", -200, left),
        switch_row("Toggle_Aim", "settings.autoShoot", -276, left),
        switch_row("Toggle_Aim2", "settings.autoAim", -352, left),
        blood_row(right, -124),
        sensitivity_row(right, -200),
        menu_button("CustomBtn", "settings.layout", "ButtonBlue", top_left((right, -322), (440, 94)), 28,
                    PICS + "IconLayout"),
        menu_button("Button_Reload", "settings.restart", "ButtonBlue",
                    rt((0.5, 0), (0.5, 0), (0.5, 0), (-290, 26), (260, 84))),
        menu_button("Button_BackMainIn", "settings.mainMenu", "ButtonBlue",
                    rt((0.5, 0), (0.5, 0), (0.5, 0), (0, 26), (260, 84))),
        menu_button("Button_Leave", "settings.leave", "ButtonRed",
                    rt((0.5, 0), (0.5, 0), (0.5, 0), (290, 26), (260, 84))),
    ])


def handle(cid, anchor, pos, size, ring, icon, inset):
    return obj(f"Ctl_{cid}", [rt(anchor, anchor, (0.5, 0.5), pos, (size, size)), image(ICONS + ring, raycast=True,
                                                                                    preserve=True),
                              {"type": "UICtlCustomizeItem", "id": cid}], [
        obj("Icon", [stretch((inset, inset)), image(ICONS + icon, preserve=True)])])


def stick_handle():
    return obj(f"Ctl_{JOYSTICK_ID}", [rt((0, 0), (0.45, 0.78), (0.5, 0.5), (0, 0), (0, 0)),
                                      image(PICS + "StickArea", raycast=True),
                                      {"type": "UICtlCustomizeItem", "id": JOYSTICK_ID}], [
        obj("Base", [rt((0, 0), (0, 0), (0.5, 0.5), (200, 190), (230, 230)), image(ICONS + "StickBase")], [
            obj("Knob", [rt((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (96, 96)), image(ICONS + "StickKnob")])])])


def editor():
    area = "CustomPlane/Area"
    handles = [stick_handle()] + [handle(c[0], c[2], c[3], c[4], c[5], c[6], c[7]) for c in CONTROLS]
    scale = slider("Slider_Scale", area + "/Slider_Scale", (240, 40), 0.5, 1.6, 1)
    scale["children"].append(obj("Text_Value", [rt((0.5, 1), (0.5, 1), (0.5, 0), (0, 4), (160, 40)),
                                                {"type": "Text", "text": "100%", "fontSize": 26,
                                                 "alignment": "MiddleCenter", "bold": True, "color": GOLD,
                                                 "raycastTarget": False}]))
    # Three buttons at the right of the bar; the title and the hint take what is left of it.
    bar_buttons = [
        menu_button(name, key, sprite, rt((1, 1), (1, 1), (1, 1), (-32 - i * 196, -16), (180, 72)), 24)
        for i, (name, key, sprite) in enumerate((("Button_Save", "settings.save", "ButtonBlue"),
                                                 ("Button_Cancel", "settings.cancel", "ButtonRed"),
                                                 ("Button_Default", "settings.default", "ButtonBlue")))
    ]
    text_room = -(32 + 3 * 196 + 28 + 16)
    return obj("CustomPlane", [stretch(), image(color="#0a1626", raycast=True),
                               {"type": "UICtlCustomize", "area": area, "sizeScaleSlider": area + "/Slider_Scale",
                                "slizeScaleValue": area + "/Slider_Scale/Text_Value",
                                "selectedTrans": area + "/Frame", "referenceResolution": [1280, 720],
                                "matchWidthOrHeight": 0.5}], [
        obj("Area", [rt((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (1280, 720))],
            handles + [obj("Frame", [rt((1, 0), (1, 0), (0.5, 0.5), (0, 0), (100, 100)), image(PICS + "Frame")],
                           active=False), dict(scale, active=False)]),
        obj("TopBar", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 120))], [
            label("Title", "settings.layoutTitle", 22, WHITE, rt((0, 1), (1, 1), (0, 1), (28, -10), (text_room, 40)),
                  align="MiddleLeft"),
            plain_label("Hint", "settings.layoutHint", 18, rt((0, 1), (1, 1), (0, 1), (28, -50), (text_room, 56)),
                        color="#bcd3ee"),
        ] + bar_buttons),
    ], active=False)


def window():
    return {
        "name": "Setting",
        "comment": "The settings window (generated by tools/menugen/settings.py; edit there): switches, blood "
                   "colour and sensitivity on a panel over the dimmed screen, the control-layout editor "
                   "(CustomPlane) over everything when opened. The menu opens it as a window; each match's "
                   "HUD holds one as its settings panel.",
        "components": [stretch(), image(color="#000000a8", raycast=True),
                       {"type": "Setting", "customPlane": "CustomPlane"}, {"type": "PointerFreeWhileShown"}],
        "children": [settings_panel(), editor()],
    }


def layout_records():
    records = [{"Id": JOYSTICK_ID, "comment": "moveJoystick: its area of the left side",
                "DefaultPosition": [0, 0, 0], "DefaultScale": [1, 1, 1]}]
    for cid, name, _anchor, pos, *_rest in CONTROLS:
        records.append({"Id": cid, "comment": name, "DefaultPosition": [pos[0], pos[1], 0],
                        "DefaultScale": [1, 1, 1]})
    return {"comment": "The movable on-screen controls of a match by layout id (TouchControls' layoutId), with "
                       "their factory place (anchored position on the 1280 x 720 control canvas) and scale. "
                       "Written by tools/menugen/settings.py.", "controls": records}


def write(relative, doc):
    path = os.path.join(ASSETS, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dump(doc) + "\n")
    return path


def main():
    written = [write(f"{PICS}{name}.json", d) for name, d in SPRITES.items()]
    written.append(write("UIInterface/Setting.json", window()))
    written.append(write("content/controllayout.json", layout_records()))
    for path in written:
        print(os.path.relpath(path, ASSETS))


if __name__ == "__main__":
    main()
