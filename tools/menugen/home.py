"""The main menu's home view (UIInterface/MainMenu) and the quit confirmation window
(UIInterface/GameQuitPlane) as object templates.

The home view is a canvas of its own drawn under the window canvas (UIRoot, sorting order 10),
laid out for a 1280 x 720 reference: the header along the top edge, a column of buttons down
each side, the battle button in the lower right corner and the middle left free for the 3D
stage. UIAdaptation picks width or height matching, so on 4:3 the canvas grows taller and on
19.5:9 wider; everything is anchored to the edge it belongs to.
"""

SPRITES = "UIInterface/MainMenu/"
FINISH = "UIInterface/Finish/"


def rt(anchor_min, anchor_max, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=(0, 0)):
    return rt((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-inset[0], -inset[1]))


def obj(name, components, children=None, active=None):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


def image(sprite=None, color="#ffffff", raycast=False, preserve=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if preserve:
        c["preserveAspect"] = True
    return c


def text(value, size, color, align="MiddleCenter", bold=True):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "bold": bold, "color": color}


def label(name, key, size, color, transform, align="MiddleCenter", shadow="#00000099"):
    """A localized label with a drop shadow (a darker copy one step down and right)."""
    children = []
    if shadow:
        children.append(obj("Shadow", [rt((0, 0), (1, 1), (0.5, 0.5), (2, -2), (0, 0)),
                                       text("", size, shadow, align), {"type": "LocalizedLabel", "key": key}]))
    main = obj(name, [transform, text("", size, color, align), {"type": "LocalizedLabel", "key": key}])
    if not shadow:
        return main
    # The shadow must be drawn first, so the label is a holder of the two.
    return obj(name + "Holder", [transform], children + [
        obj(name, [stretch(), text("", size, color, align), {"type": "LocalizedLabel", "key": key}])])


def button(name, transform, sprite, children, pressed="#c4c4c4"):
    return obj(name, [transform, image(SPRITES + sprite, raycast=True),
                      {"type": "Button", "pressedColor": pressed}], children)


def notice(name):
    return obj(name, [rt((1, 1), (1, 1), (0.5, 0.5), (-10, -10), (30, 30)), image(SPRITES + "NoticeDot")])


TILE_W, TILE_H, TILE_GAP = 112, 106, 8


def tile(name, icon, key, dot=None):
    children = [
        obj("Icon", [rt((0.5, 1), (0.5, 1), (0.5, 1), (0, -8), (60, 60)), image(SPRITES + icon)]),
        label("Label", key, 17, "#f2f6fb", rt((0, 0), (1, 0), (0.5, 0), (0, 6), (-8, 30))),
    ]
    if dot:
        children.append(notice(dot))
    return button(name, rt((0.5, 1), (0.5, 1), (0.5, 1), (0, 0), (TILE_W, TILE_H)), "Tile", children)


def column(name, anchor_x, pos, tiles, from_bottom=False):
    """Tiles stacked top down in a column on the left or right edge, centred on the middle of
    the edge or standing on the bottom."""
    for i, t in enumerate(tiles):
        t["components"][0]["anchoredPosition"] = [0, -i * (TILE_H + TILE_GAP)]
    height = len(tiles) * TILE_H + (len(tiles) - 1) * TILE_GAP
    y = 0 if from_bottom else 0.5
    return obj(name, [rt((anchor_x, y), (anchor_x, y), (anchor_x, y), pos, (TILE_W, height))], tiles)


def header():
    profile = button("Menu_Profile", rt((0, 1), (0, 1), (0, 1), (20, -14), (300, 84)), "NamePlate", [
        obj("HeadFrame", [rt((0, 0.5), (0, 0.5), (0, 0.5), (-4, 2), (84, 84)), image(SPRITES + "HeadFrame")], [
            obj("Menu_SelfHead", [rt((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (72, 72)),
                                  image("HeadSprite/HeadSprites/HeadSprite1")]),
        ]),
        obj("Menu_SelfName", [rt((0, 0.5), (1, 1), (0, 0.5), (90, -2), (-104, -8)),
                              text("", 25, "#ffffff", "MiddleLeft")]),
        label("ProfileLabel", "menu.profile", 16, "#8fc3ff", rt((0, 0), (1, 0.5), (0, 0.5), (90, 6), (-104, -6)),
              align="MiddleLeft", shadow=None),
    ])

    def counter(name, x, icon, icon_size, text_name):
        return obj(name, [rt((0, 0.5), (0, 0.5), (0, 0.5), (x, 0), (210, 52))], [
            obj("Pill", [stretch(), image(SPRITES + "CounterPill")]),
            obj("Icon", [rt((0, 0.5), (0, 0.5), (0.5, 0.5), (6, 1), icon_size), image(FINISH + icon)]),
            obj(text_name, [rt((0, 0), (1, 1), (0.5, 0.5), (16, 1), (-64, 0)),
                            text("0", 27, "#ffe27a")]),
        ])

    coins = obj("AssetCoin", [rt((0.5, 1), (0.5, 1), (0.5, 1), (40, -28), (460, 52)), {"type": "AssetCoin"}], [
        counter("Coin", 10, "Coin", (56, 56), "Text_Num"),
        counter("Ticket", 250, "Ticket", (58, 44), "Ticket_Num"),
    ])

    def round_button(name, x, sprite, icon, size):
        return button(name, rt((1, 1), (1, 1), (1, 1), (x, -18), (76, 76)), sprite, [
            obj("Icon", [rt((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 1), (size, size)), image(SPRITES + icon)]),
        ])

    return [
        obj("TopBar", [rt((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 118)), image(SPRITES + "TopBar")]),
        profile,
        coins,
        round_button("Menu_Setting", -110, "RoundButton", "Icon_Setting", 50),
        round_button("Menu_Quit", -20, "RoundButtonRed", "Icon_Quit", 44),
    ]


def battle():
    play = button("Menu_Map", rt((1, 0), (1, 0), (1, 0), (-28, 26), (300, 112)), "PlayButton", [
        label("Label", "menu.play", 46, "#ffffff", rt((0, 0), (1, 1), (0.5, 0.5), (0, 4), (-24, -10)),
              shadow="#8a3a00cc"),
    ], pressed="#d8d8d8")
    # The pulse copies the ring at the holder's pivot, so the holder is centred on the button.
    pointer = obj("Turtoi_FirstPlay", [
        rt((1, 0), (1, 0), (0.5, 0.5), (-28 - 150, 26 + 56), (300, 112)),
        {"type": "DoScaleAnimation", "invokeTime": 1.2, "time": 1, "alphaNum": 0.3, "targetScale": 1.15},
    ], [
        obj("Ring", [stretch(), image(SPRITES + "PointerRing", color="#ffffff00")]),
        obj("Arrow", [rt((0, 1), (0, 1), (1, 0), (18, -12), (72, 72)), image(SPRITES + "Pointer")]),
    ])
    return [play, pointer]


def sides():
    left = column("LeftColumn", 0, (20, -48), [
        tile("Menu_Sign", "Icon_Sign", "menu.sign", "TiShi_SignIn"),
        tile("Menu_Task", "Icon_Task", "menu.tasks", "TiShi_Task"),
        tile("Menu_LuckDraw", "Icon_LuckDraw", "menu.luckDraw", "TiShi_RoTate"),
        tile("Menu_FreeVideo", "Icon_FreeVideo", "menu.freeVideo"),
        tile("Menu_Rate", "Icon_Rate", "menu.rate"),
    ])
    right = column("RightColumn", 1, (-28, 26 + 112 + 18), [
        tile("Menu_Shop", "Icon_Shop", "menu.shop", "TiShi_WeaponUpdate"),
        tile("Menu_Character", "Icon_Character", "menu.characters"),
        tile("Menu_LeaderBoard", "Icon_LeaderBoard", "menu.leaderboard"),
    ], from_bottom=True)
    # While the player holds the 3D model, the side buttons fade back (SlefRotate plays this).
    return obj("SidePanels", [
        stretch(),
        {"type": "CanvasGroup"},
        {"type": "Animator", "states": [{"name": "Idle", "length": 0.25, "speedParameter": "IS"}],
         "parameters": {"floats": {"IS": 0}}},
        {"type": "StatePose", "states": {"Idle": {"alpha": [[0, 1], [1, 0.3]]}}},
    ], [left, right])


def main_menu():
    return {
        "name": "MainMenu",
        "comment": "The main menu, the home view of the menu scene (generated by tools/menugen; edit there). "
                   "A canvas of its own under the window canvas; MapChoosePlane finds its widgets by name.",
        "components": [
            stretch(),
            {"type": "Canvas", "sortingOrder": 5},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
             "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0},
            {"type": "UIAdaptation"},
            {"type": "MapChoosePlane"},
        ],
        "children": [sides()] + header() + battle(),
    }


def quit_panel():
    dialog = obj("Dialog", [rt((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (640, 360)),
                            image(SPRITES + "Dialog", raycast=True)], [
        label("Title", "menu.quitTitle", 36, "#ffffff", rt((0, 1), (1, 1), (0.5, 1), (0, -8), (-60, 80))),
        label("Message", "menu.quitMessage", 26, "#d5e3f2", rt((0, 0), (1, 1), (0.5, 0.5), (0, 22), (-80, -230)),
              shadow=None),
        button("Button_QuitCancelGame", rt((0.5, 0), (0.5, 0), (1, 0), (-14, 34), (230, 80)), "ButtonBlue", [
            label("Label", "menu.quitCancel", 30, "#ffffff", rt((0, 0), (1, 1), (0.5, 0.5), (0, 3), (-16, -12)),
                  shadow="#0f3466cc"),
        ]),
        button("Button_QuitGame", rt((0.5, 0), (0.5, 0), (0, 0), (14, 34), (230, 80)), "ButtonRed", [
            label("Label", "menu.quitConfirm", 30, "#ffffff", rt((0, 0), (1, 1), (0.5, 0.5), (0, 3), (-16, -12)),
                  shadow="#6e1410cc"),
        ]),
    ])
    return {
        "name": "GameQuitPlane",
        "comment": "The quit confirmation (generated by tools/menugen; edit there): a panel over the dimmed menu "
                   "asking to leave, with Button_QuitGame and Button_QuitCancelGame. Opens and closes like every "
                   "window: the Animator's Idle state, played forwards and backwards through IS, poses it.",
        "components": [
            stretch(),
            {"type": "CanvasGroup"},
            {"type": "Animator", "states": [{"name": "Idle", "length": 0.4, "speedParameter": "IS"}],
             "parameters": {"floats": {"IS": 1}}},
            {"type": "StatePose", "states": {"Idle": {"scale": [[0, 0.85], [0.6, 1.03], [1, 1]],
                                                      "alpha": [[0, 0], [0.5, 1], [1, 1]]}}},
            {"type": "GameQuitPanel", "animator": "."},
        ],
        "children": [dialog],
    }
