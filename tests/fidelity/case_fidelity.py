#!/usr/bin/python3
"""Compares an end-to-end case's Gerber file with its expected script by picture.

Usage: case_fidelity.py CASE-FOLDER COMPARE-PY

The case folder holds a file `fidelity` with the floor the pictures must
keep, one setting a line:

    iou 0.98        the least IoU of gerbv's picture and the script's
    beyond 0        the most one-sided pixels farther than 1 px (both sides)
    dpi 2000        optional: the resolution (default 1000)
    layers 1,16     optional: the script layers compared (default all)
    # why            a comment line
    bbox x0,y0,x1,y1  optional: the window in mm, where the tool's coarse
                    scan of the Gerber file would guess it wrong

The Gerber file is the one file of in/; the script is the .SCR file of
expected/ that is not PLVNOTES.SCR. Without gerbv or the picture judge
the test says "skipped: ..." and passes as skipped.
"""
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile


def read_floor(path):
    settings = {}
    for line in path.read_text().splitlines():
        if line.startswith("#"):
            continue
        words = line.split()
        if len(words) == 2:
            settings[words[0]] = words[1]
        elif words:
            sys.exit(f"{path}: a setting is a name and a value, not '{line}'")
    for name in ("iou", "beyond"):
        if name not in settings:
            sys.exit(f"{path}: no '{name}' line")
    return settings


def only_file(folder, keep):
    files = [p for p in sorted(folder.iterdir()) if p.is_file() and keep(p)]
    if len(files) != 1:
        sys.exit(f"{folder}: expected one file, found {[p.name for p in files]}")
    return files[0]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    case = pathlib.Path(sys.argv[1])
    compare = pathlib.Path(sys.argv[2])
    if not compare.is_file():
        print(f"skipped: no picture judge at {compare}")
        return 0
    if shutil.which("gerbv") is None:
        print("skipped: gerbv is not installed")
        return 0
    floor = read_floor(case / "fidelity")
    gerber = only_file(case / "in", lambda p: True)
    script = only_file(
        case / "expected",
        lambda p: p.suffix.upper() == ".SCR" and p.name.upper() != "PLVNOTES.SCR")
    with tempfile.TemporaryDirectory() as scratch:
        command = [sys.executable, str(compare), str(gerber), str(script), "--json",
                   "--dpi", floor.get("dpi", "1000"),
                   "--diff", str(pathlib.Path(scratch) / "diff.png")]
        if "layers" in floor:
            command += ["--layers", floor["layers"]]
        if "bbox" in floor:
            command += ["--bbox=" + floor["bbox"], "--bbox-unit", "mm"]
        run = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        print(run.stdout, run.stderr)
        sys.exit(f"compare.py ended with status {run.returncode}")
    result = json.loads(run.stdout)
    beyond = result["only_gerber_beyond_1px"] + result["only_script_beyond_1px"]
    print(f"{case.name}: IoU {result['iou']:.4f} (floor {floor['iou']}), "
          f"beyond 1 px {result['only_gerber_beyond_1px']} + {result['only_script_beyond_1px']}"
          f" (at most {floor['beyond']})")
    failed = False
    if result["iou"] < float(floor["iou"]):
        print(f"FAIL: IoU {result['iou']} below the floor {floor['iou']}")
        failed = True
    if beyond > int(floor["beyond"]):
        print(f"FAIL: {beyond} pixels beyond 1 px, at most {floor['beyond']} allowed")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
