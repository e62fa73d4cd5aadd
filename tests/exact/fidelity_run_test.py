#!/usr/bin/python3
"""Runs the fidelity harness on a small fixture tree with a stand-in converter."""

import csv
import os
import stat
import subprocess
import sys
import tempfile
import textwrap
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
RUN = os.path.join(HERE, "fidelity_run.py")
REPORT = os.path.join(HERE, "fidelity_report.py")

# One round pad of 1 mm at (1 mm, 1 mm).
PAD = "%FSLAX24Y24*%\n%MOMM*%\n%ADD10C,1.0*%\nD10*\nX10000Y10000D03*\nM02*\n"

# The stand-in converter: logs how it was called, then acts by file name.
# It fails when standard input holds anything (the harness must close it).
FAKE = textwrap.dedent(
    """\
    #!/usr/bin/python3
    import os, sys
    log = os.environ["FAKE_LOG"]
    with open(log, "a") as f:
        f.write(repr((sys.argv[1:], os.getcwd(), sys.stdin.read())) + "\\n")
    name = sys.argv[-3]
    stem = os.path.splitext(os.path.basename(name))[0]
    if stem == "GOOD":
        # the pad as exact mode writes it on a signal layer: a named polygon
        open("GOOD.SCR", "w").write(
            "GRID MM;\\nLAYER 16;\\n"
            "POLYGON 'P$1' 0.01 (1 0.505) +90 (1.495 1) +90 (1 1.495) +90 (0.505 1) +90 (1 0.505);\\n"
        )
        open("PLVNOTES.SCR", "w").write("LAYER 20;\\nCIRCLE 0 (9 9) (19 9);\\n")
        print("converted")
    elif stem == "STOPS":
        open("STOPS.SCR", "w").write("GRID MM;\\n")
        print("Format: Gerber RS274X\\n\\nSTOP in the parameter block reader")
        sys.exit(1)
    else:
        # the pad half a millimetre off, and a command left open
        open("shifted.scr", "w").write(
            "GRID MM;\\nLAYER 16;\\n"
            "POLYGON 'P$1' 0.01 (1.5 0.505) +90 (1.995 1) +90 (1.5 1.495) +90 (1.005 1) +90 (1.5 0.505)\\n"
        )
    """
)


def write(path, text, mode=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    if mode:
        os.chmod(path, os.stat(path).st_mode | mode)


def read_rows(path):
    with open(path, newline="") as f:
        return {r["file"]: r for r in csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE, escapechar="\\")}


class HarnessTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        top = cls.folder.name
        cls.root = os.path.join(top, "fixtures")
        write(os.path.join(cls.root, "real", "expected.tsv"), "path\texpected_outcome\nold board/GOOD.GBR\tcomplete\nSTOPS.GBR\tstop\n")
        write(
            os.path.join(cls.root, "real", "README.md"),
            "| path | source | CAD system |\n|---|---|---|\n| old board/GOOD.GBR | here | Hand CAD (old) |\n",
        )
        write(os.path.join(cls.root, "modern", "MANIFEST.tsv"), "path\tcad_system\nnew board/shifted.gbr\tKiCad 8.0.6-1~x (y)\n")
        for rel in ("real/old board/GOOD.GBR", "real/STOPS.GBR", "modern/new board/shifted.gbr"):
            write(os.path.join(cls.root, rel), PAD)
        cls.before = cls.tree()
        cls.fake = os.path.join(top, "fake plotvex")
        write(cls.fake, FAKE, stat.S_IXUSR)
        cls.log = os.path.join(top, "calls.log")
        cls.recorded = os.path.join(top, "recorded.tsv")
        write(cls.recorded, "file\tdpi\tiou\nreal/old board/GOOD.GBR\t1000\t0.95\nmodern/new board/shifted.gbr\t400\t0.9\n")
        cls.scratch = os.path.join(top, "scratch")
        cls.doc = os.path.join(top, "fidelity.md")
        command = [sys.executable, RUN, "--plotvex", cls.fake, "--mode", "exact", "--fixtures", cls.root]
        command += ["--scratch", cls.scratch, "--dpi", "500", "--jobs", "2", "--check", cls.recorded, "--table", cls.doc]
        # Typed lines the conversions must never see.
        cls.done = subprocess.run(
            command, capture_output=True, text=True, env={**os.environ, "FAKE_LOG": cls.log}, input="1\n16\n"
        )
        cls.rows = read_rows(os.path.join(cls.scratch, "fidelity-exact.tsv"))

    @classmethod
    def tree(cls):
        return sorted(os.path.join(d, n) for d, _, names in os.walk(cls.root) for n in names)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_nothing_is_written_beside_the_fixtures(self):
        self.assertEqual(self.tree(), self.before)

    def test_each_file_is_converted_in_its_own_folder_with_both_layers(self):
        with open(self.log) as f:
            calls = sorted(eval(line) for line in f)
        self.assertEqual(len(calls), 3)
        for argv, cwd, typed in calls:
            self.assertEqual(argv[0], "--exact")
            self.assertEqual(argv[2:], ["1", "16"])
            self.assertEqual(typed, "")
            self.assertTrue(cwd.startswith(self.scratch))
            self.assertTrue(os.path.exists(os.path.join(cwd, argv[1])))

    def test_status_stop_lint_and_fidelity_are_recorded(self):
        good = self.rows["real/old board/GOOD.GBR"]
        stops = self.rows["real/STOPS.GBR"]
        shifted = self.rows["modern/new board/shifted.gbr"]
        self.assertEqual((good["status"], good["stop"], good["lint"]), ("0", "no", "0"))
        self.assertGreater(float(good["iou"]), 0.95)
        self.assertEqual(good["gerber_beyond_1px"], "0")
        self.assertEqual((stops["status"], stops["stop"]), ("1", "yes"))
        self.assertEqual((shifted["status"], shifted["stop"], shifted["lint"]), ("0", "no", "1"))
        self.assertLess(float(shifted["iou"]), 0.5)
        self.assertGreater(int(shifted["script_beyond_1px"]), 0)
        # each file at its recorded dpi, an unrecorded one at the run's
        self.assertEqual([good["dpi"], stops["dpi"], shifted["dpi"]], ["1000", "500", "400"])

    def test_guard_names_every_failing_file_and_the_median(self):
        self.assertEqual(self.done.returncode, 1, self.done.stdout + self.done.stderr)
        fails = [line for line in self.done.stdout.splitlines() if line.startswith("FAIL ")]
        self.assertEqual(len(fails), 2, fails)
        self.assertIn("real/STOPS.GBR: stops (status 1", fails[0] + fails[1])
        shifted = [f for f in fails if "shifted" in f][0]
        self.assertIn("1 lint findings", shifted)
        self.assertIn("below the recorded 0.9", shifted)
        self.assertIn("median IoU", self.done.stdout)

    def test_table_keeps_the_other_column(self):
        with open(self.doc) as f:
            doc = f.read()
        self.assertIn("| `real/old board/GOOD.GBR` | Hand CAD (old) | - | 0.", doc)
        self.assertIn("| `modern/new board/shifted.gbr` | KiCad 8.0.6 | - | 0.", doc)
        self.assertRegex(doc, r"\| `real/STOPS.GBR` \| - \| - \| [0-9.]+ \(stops\) \|")
        default_run = os.path.join(self.folder.name, "default.tsv")
        write(
            default_run,
            "file\tstatus\tstop\tiou\tnote\tdpi\nreal/STOPS.GBR\t0\tno\t0.5000\t\t500\n",
        )
        command = [sys.executable, REPORT, "table", "--run", default_run, "--mode", "default"]
        subprocess.run(command + ["--doc", self.doc, "--fixtures", self.root], check=True, capture_output=True)
        with open(self.doc) as f:
            again = f.read()
        self.assertRegex(again, r"\| `real/STOPS.GBR` \| - \| 0.5000 \| [0-9.]+ \(stops\) \|")
        self.assertIn("| `real/old board/GOOD.GBR` | Hand CAD (old) | - | 0.", again)

    def test_guard_holds_a_file_within_tolerance(self):
        run = os.path.join(self.folder.name, "near.tsv")
        recorded = os.path.join(self.folder.name, "near-recorded.tsv")
        columns = "file\tstatus\tstop\tiou\tlint\tdpi\tnote\n"
        write(run, columns + "a\t0\tno\t0.9981\t0\t500\t\nb\t0\tno\t0.9979\t0\t500\t\n")
        write(recorded, "file\tdpi\tiou\na\t500\t1.0000\nb\t500\t1.0000\n")
        done = subprocess.run(
            [sys.executable, REPORT, "check", "--run", run, "--recorded", recorded], capture_output=True, text=True
        )
        self.assertEqual(done.returncode, 1)
        self.assertNotIn("FAIL a:", done.stdout)
        self.assertIn("FAIL b: IoU 0.9979 below the recorded 1.0000", done.stdout)


if __name__ == "__main__":
    unittest.main()
