#!/usr/bin/env python3
"""scripts/check_layers run on small source trees written for each case."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers")

LAYERS = """\
# a header comment, as the real file has
platform_services:
frontend/services:   platform_services
profile:             frontend/services platform_services
controls_hud/InputControl.h:
combat:              controls_hud/InputControl.h profile frontend/services
match:               combat controls_hud/InputControl.h profile   # trailing comment
controls_hud:        match combat profile
tools:               *
"""

# A tree in which every include is allowed.
CLEAN = {
    "engine/core/Vec.h": "",
    "engine/core/World.h": '#include "Vec.h"\n#include "engine/core/Vec.h"\n#include <vector>\n',
    "platform_services/Games.h": '#include "engine/core/World.h"\n',
    "frontend/services/Audio.h": '#include "platform_services/Games.h"\n',
    "profile/Archive.h": '#include "frontend/services/Audio.h"\n',
    "controls_hud/InputControl.h": '#include "engine/core/Vec.h"\n',
    "controls_hud/InputControl.cpp": '#include "controls_hud/InputControl.h"\n',
    "controls_hud/Hud.cpp": '#include "controls_hud/InputControl.h"\n#include "match/Game.h"\n',
    "combat/Weapon.cpp": '#include "controls_hud/InputControl.h"\n#include "profile/Archive.h"\n',
    "match/Game.h": '#include "combat/Weapon.h"\n',
    "combat/Weapon.h": "",
    "tools/Pilot.cpp": '#include "controls_hud/Hud.h"\n#include "tools/Pilot.h"\n',
    "tools/Pilot.h": "",
    "controls_hud/Hud.h": "",
    "main.cpp": '#include "tools/Pilot.h"\n#include "match/Game.h"\n',
}


def tree(root, files, layers=LAYERS):
    src = os.path.join(root, "src")
    for rel, text in {**CLEAN, **files}.items():
        path = os.path.join(src, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    with open(os.path.join(src, "layers.txt"), "w", encoding="utf-8") as f:
        f.write(layers)


def run(root):
    done = subprocess.run([sys.executable, SCRIPT, "src"], cwd=root, capture_output=True, text=True, check=False)
    return done.returncode, done.stdout.splitlines(), done.stderr


def refused(file, line, name, module):
    return f"src/{file}:{line}: includes {name}, which {module} may not use (src/layers.txt)"


class CheckLayersTest(unittest.TestCase):
    def check(self, files, layers=LAYERS):
        with tempfile.TemporaryDirectory() as root:
            tree(root, files, layers)
            return run(root)

    def test_a_tree_within_its_layers_passes(self):
        code, out, err = self.check({})
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(len(out), 1)
        self.assertRegex(out[0], r"^check_layers: 15 files, \d+ includes, all within src/layers.txt$")

    def test_each_refused_include_is_named_with_its_line(self):
        cases = [
            ("engine reaching into the game",
             {"engine/core/World.h": '#include "engine/core/Vec.h"\n#include "match/Game.h"\n'},
             [refused("engine/core/World.h", 2, "match/Game.h", "engine")]),
            ("engine reaching up by a relative path",
             {"engine/core/Vec.h": '#include "../../combat/Weapon.h"\n'},
             [refused("engine/core/Vec.h", 1, "../../combat/Weapon.h", "engine")]),
            ("engine naming a header that is nowhere under src/",
             {"engine/core/Vec.h": '#include "glm/glm.hpp"\n'},
             [refused("engine/core/Vec.h", 1, "glm/glm.hpp", "engine")]),
            ("a module its line does not name",
             {"profile/Archive.h": '#include "frontend/services/Audio.h"\n#include "combat/Weapon.h"\n'},
             [refused("profile/Archive.h", 2, "combat/Weapon.h", "profile")]),
            ("the lowest module, whose line is empty",
             {"platform_services/Games.h": '#include "frontend/services/Audio.h"\n'},
             [refused("platform_services/Games.h", 1, "frontend/services/Audio.h", "platform_services")]),
            ("the rest of a folder whose leaf is allowed",
             {"combat/Weapon.cpp": '#include "controls_hud/InputControl.h"\n#include "controls_hud/Hud.h"\n'},
             [refused("combat/Weapon.cpp", 2, "controls_hud/Hud.h", "combat")]),
            ("a leaf unit, which may use only the engine",
             {"controls_hud/InputControl.h": '#include "engine/core/Vec.h"\n#include "controls_hud/Hud.h"\n'
                                             '#include "profile/Archive.h"\n'},
             [refused("controls_hud/InputControl.h", 2, "controls_hud/Hud.h", "controls_hud/InputControl.h"),
              refused("controls_hud/InputControl.h", 3, "profile/Archive.h", "controls_hud/InputControl.h")]),
            ("a tool from the game",
             {"combat/Weapon.h": '#include "tools/Pilot.h"\n'},
             [refused("combat/Weapon.h", 1, "tools/Pilot.h", "combat")]),
        ]
        for what, files, expected in cases:
            with self.subTest(what):
                code, out, err = self.check(files)
                self.assertEqual(code, 1)
                self.assertEqual(out, expected)
                self.assertIn(f"check_layers: {len(expected)} problems in", err)

    def test_tools_stay_out_of_reach_even_of_a_line_that_allows_everything(self):
        layers = LAYERS.replace("match:               combat", "match: * combat")
        code, out, _ = self.check({"match/Game.h": '#include "combat/Weapon.h"\n#include "tools/Pilot.h"\n'}, layers)
        self.assertEqual(code, 1)
        self.assertEqual(out, [refused("match/Game.h", 2, "tools/Pilot.h", "match")])

    def test_a_file_outside_every_module_is_refused(self):
        code, out, _ = self.check({"extra/Loose.cpp": '#include "engine/core/Vec.h"\n'})
        self.assertEqual(code, 1)
        self.assertEqual(out, ["src/extra/Loose.cpp: is in no module of src/layers.txt"])

    def test_a_cycle_of_allowed_includes_is_refused_edge_by_edge(self):
        layers = LAYERS + "a: b\nb: c\nc: a\nd: a\n"
        files = {
            "a/A.h": '#include "b/B.h"\n',
            "b/B.h": '#include "engine/core/Vec.h"\n#include "c/C.h"\n',
            "c/C.h": '#include "a/A.h"\n',
            "d/D.h": '#include "a/A.h"\n',
        }
        code, out, _ = self.check(files, layers)
        self.assertEqual(code, 1)
        cycle = "a -> b -> c -> a"
        self.assertEqual(out, [
            f"src/a/A.h:1: includes b/B.h: a -> b is part of the cycle {cycle} (src/layers.txt)",
            f"src/b/B.h:2: includes c/C.h: b -> c is part of the cycle {cycle} (src/layers.txt)",
            f"src/c/C.h:1: includes a/A.h: c -> a is part of the cycle {cycle} (src/layers.txt)",
        ])

    def test_a_cycle_that_the_lines_allow_but_no_include_closes_passes(self):
        layers = LAYERS + "a: b\nb: a\n"
        code, out, _ = self.check({"a/A.h": '#include "b/B.h"\n', "b/B.h": ""}, layers)
        self.assertEqual(code, 0, out)

    def test_an_unusable_table_stops_the_check_with_its_line(self):
        cases = [
            ("a module named but never given a line", LAYERS + "match2: combatt\n", "src/layers.txt:10: match2 is no folder"),
            ("a line naming an unknown module", LAYERS.replace("profile frontend/services\n", "profile frontend/service\n"),
             "src/layers.txt:6: combat names frontend/service, which has no line of its own"),
            ("a module listed twice", LAYERS + "combat: profile\n", "src/layers.txt:10: combat is listed twice (first on line 6)"),
            ("a line without a colon", LAYERS + "combat profile\n", 'src/layers.txt:10: expected "module: modules it may include"'),
            ("the engine given a line", LAYERS + "engine: match\n", "src/layers.txt:10: engine is not a game module"),
        ]
        for what, layers, message in cases:
            with self.subTest(what):
                code, out, err = self.check({}, layers)
                self.assertEqual((code, out), (2, []))
                self.assertIn(message, err)

    def test_the_real_table_is_usable(self):
        src = os.path.join(os.path.dirname(SCRIPT), "..", "src")
        done = subprocess.run([sys.executable, SCRIPT, src], capture_output=True, text=True, check=False)
        self.assertNotEqual(done.returncode, 2, done.stderr)


if __name__ == "__main__":
    unittest.main()
