#!/usr/bin/env python3
"""Writes the main menu's content from the descriptions next to this file. Run it after changing
them, then commit the JSON it wrote:

    tools/menugen/menugen.py

It writes the home view and the quit window (assets/UIInterface/MainMenu.json, GameQuitPlane.json),
their pictures (assets/UIInterface/MainMenu/), the stage's characters
(assets/templates/menu/) and the weapon models they hold (assets/WeaponModel/).
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import home  # noqa: E402
import sprites  # noqa: E402
import stage  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))


def dump(value, indent=0):
    """JSON with short lists of numbers kept on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad}  {json.dumps(k)}: {dump(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(isinstance(v, (int, float)) for v in value) or all(
                isinstance(v, list) and all(isinstance(x, (int, float)) for x in v) for v in value) and len(value) <= 12:
            return json.dumps(value, ensure_ascii=False)
        if all(isinstance(v, str) for v in value) and sum(len(v) for v in value) < 80:
            return json.dumps(value, ensure_ascii=False)
        items = [f"{pad}  {dump(v, indent + 1)}" for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def write(relative, doc):
    path = os.path.join(ASSETS, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dump(doc) + "\n")
    return path


def main():
    written = []
    for name, descriptor in sprites.SPRITES.items():
        written.append(write(f"UIInterface/MainMenu/{name}.json", descriptor))
    written.append(write("UIInterface/MainMenu.json", home.main_menu()))
    written.append(write("UIInterface/GameQuitPlane.json", home.quit_panel()))
    for name, model in stage.characters(ASSETS).items():
        written.append(write(f"templates/menu/MenuCharacter_{name}.json", model))
    for name, model in stage.weapons().items():
        written.append(write(f"WeaponModel/{name}.json", model))
    print(f"menugen: wrote {len(written)} files under {ASSETS}")


if __name__ == "__main__":
    main()
