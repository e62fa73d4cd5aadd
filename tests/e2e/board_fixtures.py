#!/usr/bin/env python3
"""Board mode over every board of the corpus that carries drill files.

Each board folder is copied as its project committed it into a scratch
folder (the corpus stays read-only) and converted with `plotvex --board
FOLDER`. The run must end with status 0, every Gerber file on an EAGLE
layer its CAD system gave it (none on a user layer for want of a better
one), the drill files read without a warning, and every drill hit and slot of the drill files, as
counted here line by line apart from the program, a VIA or HOLE point or a
slot WIRE of the script (a slot from a point to itself a point), and every
VIA under a signal name.

    board_fixtures.py MODERN_DIR PLOTVEX SCRATCH_DIR
"""
import re
import shutil
import subprocess
import sys
from pathlib import Path


def slot_of_no_length(line):
    """A G85 slot from a point to itself: the program writes it as a hole."""
    start, end = line.split("G85", 1)
    words = dict(re.findall(r"([XY])([-+]?[\d.]+)", start))
    ends = dict(words, **dict(re.findall(r"([XY])([-+]?[\d.]+)", end)))
    return words == ends


def drill_counts(path):
    """(hits, slots) of an Excellon file, counted by its lines; a slot of no
    length is a hit."""
    hits = slots = 0
    body = False
    for line in path.read_text(errors="replace").splitlines():
        line = line.strip()
        if line in ("%", "M95"):
            body = True
        if not body or not line:
            continue
        if "G85" in line and slot_of_no_length(line):
            hits += 1
        elif "G85" in line or line.startswith("G01"):
            slots += 1
        elif line[0] in "XY":
            hits += 1
        elif line[0] == "R":
            hits += int(re.match(r"R(\d+)", line).group(1))
    return hits, slots


def main():
    modern, plotvex, scratch = Path(sys.argv[1]), sys.argv[2], Path(sys.argv[3])
    rows = (modern / "DRILLS.tsv").read_text().splitlines()[1:]
    drills = [row.split("\t")[0] for row in rows if row.split("\t")[4] == "excellon"]
    folders = sorted({str(Path(path).parent) for path in drills})
    failures = []
    shutil.rmtree(scratch, ignore_errors=True)
    for number, folder in enumerate(folders):
        board = scratch / f"board{number}" / Path(folder).name
        shutil.copytree(modern / folder, board)
        board.chmod(0o755)
        run = subprocess.run([plotvex, "--board", str(board)], capture_output=True, timeout=600)
        screen = run.stdout.decode("utf-8", "replace")
        if run.returncode != 0:
            failures.append(f"{folder}: status {run.returncode}")
        # The warnings a drill file gets stand between the line before and its own.
        warned = []
        for line in screen.splitlines():
            if re.match(r"line \d+:", line):
                warned.append(line)
            elif "\u2192 drills:" in line and warned:
                failures.append(f"{folder}: {line}, after warnings: " + "; ".join(warned[:3]))
            if "\u2192" in line or line.startswith("Exact mode:"):
                warned = []
        scripts = [p for p in board.glob("*.SCR") if p.name != "PLVNOTES.SCR"]
        if len(scripts) != 1:
            failures.append(f"{folder}: {len(scripts)} scripts")
            continue
        text = scripts[0].read_text(errors="replace")
        points = len(re.findall(r"^(VIA|HOLE) ", text, re.M))
        slot_wires = text.split("GRID MM;")[-1].count("\nWIRE ") if "GRID MM;" in text else 0
        expected_hits = expected_slots = 0
        for drill in drills:
            if str(Path(drill).parent) == folder:
                hits, slots = drill_counts(modern / drill)
                expected_hits += hits
                expected_slots += slots
        if points != expected_hits or slot_wires != expected_slots:
            failures.append(f"{folder}: {points} VIA/HOLE points and {slot_wires} slots written, "
                            f"the drill files hold {expected_hits} hits and {expected_slots} slots")
        # Every via stands under a signal: the copper's it meets, or its own.
        unnamed_vias = len(re.findall(r"^VIA (?!')", text, re.M))
        if unnamed_vias:
            failures.append(f"{folder}: {unnamed_vias} vias without a signal name")
        for line in screen.splitlines():
            if "\u2192" in line and "user layer" in line:
                failures.append(f"{folder}: {line}")
        print(f"{folder}: status {run.returncode}, {points} holes and vias, {slot_wires} slots")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
