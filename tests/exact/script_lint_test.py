#!/usr/bin/python3
"""Checks the script lint on hand-written scripts, good and bad."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import script_lint  # noqa: E402

# A script shaped like exact mode's: frame, polygon settings, wires with
# curve angles over several lines, discs, rectangles, polygons, closing lines,
# on a user layer.
GOOD = """\
# G04 file attributes as comments; a # line may hold ; and WIRE
LAYER 101;
GRID MIL 1 OFF;
CHANGE LAYER 101;
CHANGE ORPHANS ON;
CHANGE THERMALS OFF;
CHANGE ISOLATE 0;
CHANGE POUR SOLID;
CHANGE RANK 1;
WIRE 10 ROUND (0 0) -90 (10 10)
 (20 10) +180.5
 (30 10);
CIRCLE 0 (5 5) (5 7.5);
RECT R45 (0 0) (10 5);
CHANGE WIDTH 0.3937;
POLYGON (0 0) (100 0) +90 (100 100) (0 100) (0 0);
POLYGON 0.39 (0 0) @50 (100 0)
 (100 100) (0 0);
WIRE 515.74 (0 0) (1000 0);
GRID MM;
WIRE 13.1 (0 0) (1 0); WIRE 0 (0 0) (2 0);
TEXT 'A;B' (0 0);
RATSNEST;
GRID LAST;
"""


# Copper on the signal layers: every WIRE and POLYGON under a quoted signal
# name (a quote and a backslash doubled inside it), rectangles and circles
# only on a user layer; the default mode's shortened "CHA LAY".
GOOD_SIGNALS = """\
LAYER  1 GBR1;
LAYER  16 GBR16;
GRID MM;
CHA LAY 1 ;
WIRE 'GND' 0.25 ROUND (0 0) (10 0);
POLYGON 'O''Neil' 0.01 (0 0) (1 0) (1 1) (0 0);
WIRE 'a\\\\b' 0.25 ROUND (0 0) +180 (0 10);
CHANGE LAYER 16;
POLYGON 'P$1' 0.01 (0 -0.5) +90 (0.5 0) +90 (0 0.5) +90 (-0.5 0)
 +90 (0 -0.5);
LAYER 101;
RECT (0 0) (1 1);
CIRCLE 0 (0 0) (1 0);
WIRE 0.25 (0 0) (1 0);
"""


def lint_rules(text):
    return [f.rule for f in script_lint.lint_text(text)]


class LintTest(unittest.TestCase):
    def test_good_script_is_clean(self):
        self.assertEqual(script_lint.lint_text(GOOD), [])

    def test_named_copper_is_clean(self):
        self.assertEqual(script_lint.lint_text(GOOD_SIGNALS), [])

    def test_copper_without_a_signal_is_found(self):
        # (what, script, [(line, rule), ...])
        cases = [
            ("unnamed wire on layer 1", "CHANGE LAYER 1;\nWIRE 0.25 (0 0) (1 0);\n", [(2, "unnamed-signal")]),
            ("unnamed polygon on layer 16", "LAYER 16;\nPOLYGON 0.01 (0 0) (1 0) (1 1) (0 0);\n",
             [(2, "unnamed-signal")]),
            ("a rectangle on layer 2", "CHANGE LAYER 2;\nRECT (0 0) (1 1);\n", [(2, "no-signal")]),
            ("a circle on layer 15", "CH lay 15;\nCIRCLE 0 (0 0) (1 0);\n", [(2, "no-signal")]),
            ("the layer named, not chosen", "CHANGE LAYER 101;\nLAYER 1 GBR1;\nRECT (0 0) (1 1);\n", []),
            ("layer 17 is no signal layer", "CHANGE LAYER 17;\nWIRE 0.25 (0 0) (1 0);\n", []),
            ("before any layer nothing is known", "WIRE 0.25 (0 0) (1 0);\n", []),
            ("back on a signal layer", "CHANGE LAYER 101;\nRECT (0 0) (1 1);\nCHANGE LAYER 1;\nRECT (0 0) (1 1);\n",
             [(4, "no-signal")]),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                found = [(f.line, f.rule) for f in script_lint.lint_text(text)]
                self.assertEqual(found, expected)

    def test_each_fault_is_found_on_its_line(self):
        # (what, script, [(line, rule), ...])
        cases = [
            ("command left open at the end", "GRID MM;\nWIRE 1 (0 0) (1 1)\n", [(2, "unclosed")]),
            (
                "continuation line begins with a command word",
                "GRID MM;\nWIRE 1 (0 0)\n(1 1)\nCHANGE LAYER 16;\n",
                [(4, "continuation")],
            ),
            ("shortened command word on a continuation line", "POLYGON 0.01 (0 0) (1 0) (1 1) (0 0)\nWIR;\n", [(2, "continuation")]),
            ("curve beyond +360", "GRID MM;\nWIRE 1 (0 0) +360.5 (1 1);\n", [(2, "curve")]),
            ("curve beyond -360", "GRID MM;\nPOLYGON 0.01 (0 0)\n(1 0) -400 (1 1) (0 0);\n", [(3, "curve")]),
            ("wire above 13.1 mm", "GRID MM;\nWIRE 13.2 (0 0) (1 1);\n", [(2, "width")]),
            ("wire above 13.1 mm in mil", "GRID MIL;\nWIRE 516 (0 0) (1 1);\n", [(2, "width")]),
            ("inch before any GRID", "WIRE 0.6 (0 0) (1 1);\n", [(1, "width")]),
            ("CHANGE WIDTH above the limit", "GRID MM;\nCHANGE WIDTH 20;\n", [(2, "width")]),
            ("arc above the limit", "GRID MM;\nARC CW 14 (0 0) (2 0) (1 0);\n", [(2, "width")]),
            ("polygon of width 0 given", "GRID MM;\nPOLYGON 0 (0 0) (1 0) (1 1) (0 0);\n", [(2, "polygon-width")]),
            (
                "polygon taking width 0 from the disc before it",
                "GRID MM;\nCIRCLE 0 (0 0) (0 1);\nPOLYGON (0 0) (1 0) (1 1) (0 0);\n",
                [(3, "polygon-width")],
            ),
            ("polygon of two corners", "GRID MM;\nPOLYGON 0.01 (0 0) (1 0) (0 0);\n", [(2, "polygon-corners")]),
            ("curve without its sign", "GRID MM;\nWIRE 1 (0 0) 90 (1 1);\n", [(2, "unsigned-curve")]),
            ("polygon left open", "GRID MM;\nPOLYGON 0.01 (0 0) (1 0) (1 1);\n", [(2, "polygon-open")]),
            ("points within 0.1 um", "GRID MM;\nWIRE 1 (0 0) (1 0) (1.00009 0);\n", [(2, "same-click")]),
            ("points within 0.1 um in mil", "GRID MIL;\nWIRE 1 (0 0) (1 0) (1.0039 0);\n", [(2, "same-click")]),
            ("text outside any command", "GRID MM;\n(0 0) (1 1);\n", [(2, "unknown-command")]),
            ("unknown command word", "GRID MM;\nWIRES 1 (0 0) (1 1);\n", [(2, "unknown-command")]),
            ("point with one coordinate", "GRID MM;\nWIRE 1 (0 0) (1);\n", [(2, "point")]),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                found = [(f.line, f.rule) for f in script_lint.lint_text(text)]
                self.assertEqual(found, expected)

    def test_only_cr_and_lf_end_a_line(self):
        # A comment copied from a file attribute may hold 0x85 (latin-1 NEL) or
        # 0x1c: the editor reads on to the CR LF, so the next line is a comment still.
        self.assertEqual(lint_rules("GRID MM;\r\n# name \x85WIRE x\x1cjunk\r\nWIRE 1 (0 0) (1 1);\r\n"), [])

    def test_width_follows_the_last_grid_unit(self):
        self.assertEqual(lint_rules("GRID MIL;\nGRID MM;\nWIRE 13 (0 0) (1 1);\n"), [])
        self.assertEqual(lint_rules("GRID MM;\nGRID MIL;\nWIRE 13 (0 0) (1 1);\n"), [])
        self.assertEqual(lint_rules("GRID MIL;\nGRID INCH;\nWIRE 13 (0 0) (1 1);\n"), ["width"])

    def test_polygon_width_set_again_after_a_disc(self):
        text = "GRID MM;\nCIRCLE 0 (0 0) (0 1);\nCHANGE WIDTH 0.01;\nPOLYGON (0 0) (1 0) (1 1) (0 0);\n"
        self.assertEqual(lint_rules(text), [])

    def test_command_line_reports_and_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            good = os.path.join(folder, "good one.scr")
            bad = os.path.join(folder, "bad.scr")
            with open(good, "w") as f:
                f.write(GOOD)
            with open(bad, "w") as f:
                f.write("GRID MM;\n" + "WIRE 20 (0 0) (1 1);\n" * 5)
            lint = [sys.executable, script_lint.__file__]
            clean = subprocess.run(lint + [good], capture_output=True, text=True)
            self.assertEqual((clean.returncode, clean.stdout), (0, ""))
            faulty = subprocess.run(lint + ["--limit", "2", good, bad], capture_output=True, text=True)
            self.assertEqual(faulty.returncode, 1)
            self.assertEqual(
                faulty.stdout.splitlines(),
                [
                    f"{bad}:2: width: WIRE width 20 is 20 mm, above 13.1 mm",
                    f"{bad}:3: width: WIRE width 20 is 20 mm, above 13.1 mm",
                    f"{bad}: width: 3 more",
                ],
            )


if __name__ == "__main__":
    unittest.main()
