#!/usr/bin/env python3
"""Writes the deathmatch map scenes into assets/scenes/ from the map descriptions next to this
file. Run it after changing a map, then commit the JSON it wrote:

    tools/mapgen/mapgen.py            # every map
    tools/mapgen/mapgen.py "Demo 3"   # one map
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from maplib import dump  # noqa: E402
import demo1  # noqa: E402

MAPS = {"Demo 1": demo1.build}

OUT = os.path.join(HERE, "..", "..", "assets", "scenes")


def main(names):
    for name in names or MAPS:
        if name not in MAPS:
            sys.exit(f"mapgen: no map named {name!r} (known: {', '.join(MAPS)})")
        doc = MAPS[name]().document()
        path = os.path.normpath(os.path.join(OUT, name + ".json"))
        with open(path, "w", encoding="utf-8") as f:
            f.write(dump(doc))
        pieces = len(doc["objects"][1]["components"][0]["pieces"])
        print(f"{path}: {pieces} pieces")


if __name__ == "__main__":
    main(sys.argv[1:])
