#!/usr/bin/python3
"""Converts every real Gerber fixture and measures how faithful each script's picture is."""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import time
from concurrent.futures import ProcessPoolExecutor

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fidelity_report  # noqa: E402
import fidelity_window  # noqa: E402
import fixtures  # noqa: E402
import script_lint  # noqa: E402

MAX_WORKERS = 8
# 2000 dpi: a pixel is 12.7 um. At 1000 dpi the half-mil coordinates of inch
# files fall on pixel centres, where gerbv and the script renderer round apart
# and a whole silkscreen shifts by a pixel (IoU 0.76 for a file that scores
# 1.0 at 2000 dpi). Large boards are measured at a lower dpi that keeps the
# window within fidelity_window.PIXEL_BUDGET; the dpi is recorded per file.
DEFAULT_DPI = 2000
CONVERT_TIMEOUT_S = 300
COMPARE_TIMEOUT_S = 600
# Both layers on the command line: no layer prompts, no key wait at the end.
WIRE_LAYER, PAD_LAYER = "1", "16"
MODES = {"default": [], "exact": ["--exact"]}
STOP_LINE = re.compile(r"^\s*STOP\b", re.M)
NOTES_SCRIPT = "plvnotes.scr"
SCREEN_FILE = "screen.txt"
DIFF_FILE = "diff.png"
RESULT_FILE = "compare.json"
COLUMNS = fidelity_report.RUN_COLUMNS


def compare_py_default():
    """The picture judge of the tests: tests/picture/compare.py."""
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.normpath(os.path.join(here, "..", "picture", "compare.py"))


def folder_name(index, name):
    """'007-real_gerbv_example_cslk_cslk.gbx': one folder per fixture, readable."""
    return f"{index:03d}-" + re.sub(r"[^A-Za-z0-9._+-]+", "_", name)[-80:]


def written_script(folder, gerber):
    """The script the conversion wrote: the one .scr file in the folder that is
    neither the notes script nor the input."""
    for entry in sorted(os.listdir(folder)):
        low = entry.lower()
        if low.endswith(".scr") and low != NOTES_SCRIPT and entry != gerber:
            return os.path.join(folder, entry)
    return None


def convert(job, folder, gerber):
    """Runs plotvex in the folder; returns (status, stop, seconds)."""
    command = [job["plotvex"], *MODES[job["mode"]], gerber, WIRE_LAYER, PAD_LAYER]
    start = time.monotonic()
    try:
        done = subprocess.run(
            command,
            cwd=folder,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            timeout=job["timeout"],
        )
        screen, status = done.stdout, str(done.returncode)
        if done.returncode < 0:
            status = f"signal{-done.returncode}"
    except subprocess.TimeoutExpired as timed_out:
        screen, status = timed_out.stdout or b"", "timeout"
    seconds = time.monotonic() - start
    with open(os.path.join(folder, SCREEN_FILE), "wb") as f:
        f.write(screen)
    stop = bool(STOP_LINE.search(screen.decode("latin-1")))
    return status, stop, seconds


def run_compare(job, folder, gerber, script, dpi, bbox):
    command = [sys.executable, job["compare"], gerber, script, "--dpi", str(dpi), "--json"]
    command += ["--diff", os.path.join(folder, DIFF_FILE)]
    if bbox:
        # One word: a box that begins left of the origin reads like an option.
        command += ["--bbox=" + fidelity_window.bbox_option(bbox), "--bbox-unit", "mm"]
    try:
        done = subprocess.run(command, cwd=folder, capture_output=True, timeout=COMPARE_TIMEOUT_S)
    except subprocess.TimeoutExpired:
        return None, f"compare.py took more than {COMPARE_TIMEOUT_S} s"
    if done.returncode != 0:
        lines = done.stderr.decode("utf-8", "replace").strip().splitlines() or ["no message"]
        return None, f"compare.py failed: {lines[-1]}"
    with open(os.path.join(folder, RESULT_FILE), "wb") as f:
        f.write(done.stdout)
    return json.loads(done.stdout), ""


def compare(job, folder, gerber, script):
    """compare.py's JSON result and the dpi it was measured at, or None and a
    one-line reason. A window too large to render at the job's dpi is found
    from a coarse picture first, and the dpi lowered if it is still too large
    (unless the dpi is the one recorded for the file: the guard compares like
    with like)."""
    dpi = job["dpi"]
    pixels = fidelity_window.coarse_pixels(job["compare"], os.path.join(folder, gerber), dpi)
    if pixels <= fidelity_window.PIXEL_BUDGET:
        result, note = run_compare(job, folder, gerber, script, dpi, None)
        pixels = fidelity_window.refused_pixels(note)
        if not pixels:
            return result, dpi, note
    gerber_box, bbox = fidelity_window.probe_bbox(job["compare"], gerber, script, dpi, pixels, folder)
    if bbox is None:
        return None, dpi, "nothing lit in a coarse picture of a window too large to render"
    if not job["dpi_fixed"]:
        dpi = fidelity_window.fitting_dpi(gerber_box or bbox, dpi)
    result, note = run_compare(job, folder, gerber, script, dpi, bbox)
    return result, dpi, note or "window from a coarse picture"


def measure(job):
    """One fixture: copy it into its own folder, convert it, lint and compare the script."""
    folder = job["folder"]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    gerber = os.path.basename(job["path"])
    shutil.copyfile(job["path"], os.path.join(folder, gerber))
    status, stop, seconds = convert(job, folder, gerber)
    row = dict.fromkeys(COLUMNS, "-")
    row.update(file=job["name"], status=status, stop="yes" if stop else "no", seconds=f"{seconds:.2f}")
    row["dpi"] = str(job["dpi"])
    script = written_script(folder, gerber)
    if script is None:
        row["note"] = "no script written"
        return row
    row["lint"] = str(len(script_lint.lint_file(script)))
    if not job["compare"]:
        return row
    start = time.monotonic()
    result, dpi, note = compare(job, folder, gerber, script)
    row["dpi"] = str(dpi)
    row["compare_seconds"] = f"{time.monotonic() - start:.2f}"
    if result is None:
        row["note"] = note
        return row
    row["iou"] = f"{result['iou']:.4f}"
    row["gerber_beyond_1px"] = str(result["only_gerber_beyond_1px"])
    row["script_beyond_1px"] = str(result["only_script_beyond_1px"])
    warnings = sum(v for k, v in result.get("script_warnings", {}).items() if k.startswith("warn:"))
    row["note"] = "; ".join(n for n in (note, f"{warnings} renderer warnings" if warnings else "") if n)
    return row


def run(a):
    """Measures every selected fixture, `a.jobs` at a time; rows in fixture order."""
    chosen = [f for f in fixtures.list_fixtures(a.fixtures) if not a.only or re.search(a.only, f.name)]
    recorded = fidelity_report.read_recorded(a.check) if a.check else {}
    jobs = [
        {
            "name": f.name,
            "path": f.path,
            "plotvex": os.path.abspath(a.plotvex),
            "mode": a.mode,
            "folder": os.path.join(a.scratch, folder_name(i, f.name)),
            "dpi": int(recorded[f.name]["dpi"]) if f.name in recorded else a.dpi,
            "dpi_fixed": f.name in recorded,
            "compare": None if a.convert_only else a.compare,
            "timeout": a.timeout,
        }
        for i, f in enumerate(chosen)
    ]
    rows = []
    with ProcessPoolExecutor(max_workers=a.jobs) as pool:
        for row in pool.map(measure, jobs):
            rows.append(row)
            if a.verbose:
                print("\t".join(row[c] for c in COLUMNS), flush=True)
    return rows


def summary(rows, elapsed):
    ious = [float(r["iou"]) for r in rows if r["iou"] != "-"]
    complete = sum(1 for r in rows if r["status"] == "0" and r["stop"] == "no")
    median = f"{statistics.median(ious):.4f}" if ious else "-"
    return (
        f"{len(rows)} files, {complete} converted to the end, median IoU {median} "
        f"over {len(ious)} compared, {elapsed:.0f} s"
    )


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--plotvex", required=True, help="the plotvex binary")
    p.add_argument("--mode", choices=sorted(MODES), default="exact")
    p.add_argument("--fixtures", default=fixtures.default_root(), help="folder holding real/ and modern/")
    p.add_argument("--compare", default=compare_py_default(),
                   help="the picture judge's compare.py (default tests/picture/compare.py)")
    p.add_argument("--dpi", type=int, default=DEFAULT_DPI, help=f"compare.py resolution (default {DEFAULT_DPI})")
    p.add_argument("--jobs", type=int, default=min(MAX_WORKERS, os.cpu_count() or 1))
    p.add_argument("--timeout", type=int, default=CONVERT_TIMEOUT_S, help="seconds one conversion may take")
    p.add_argument("--scratch", required=True, help="folder for the copies, scripts, screens and diff PNGs")
    p.add_argument("--out", help="the run's TSV (default SCRATCH/fidelity-MODE.tsv)")
    p.add_argument(
        "--convert-only",
        action="store_true",
        help="convert and lint, do not compare (for the sanitizer build, where the pictures would be the same)",
    )
    p.add_argument("--only", help="measure only the fixtures whose name matches this regular expression")
    p.add_argument("--check", metavar="RECORDED", help="then guard the run against RECORDED (exit 1 on a fault)")
    p.add_argument("--record", metavar="RECORDED", help="then write this run's figures to RECORDED")
    p.add_argument("--table", metavar="DOC", help="then write this run's IoU into the MODE column of DOC")
    p.add_argument("--verbose", action="store_true", help="print each row as it is measured")
    a = p.parse_args(argv)
    a.jobs = max(1, min(a.jobs, MAX_WORKERS))
    a.scratch = os.path.abspath(a.scratch)
    a.out = a.out or os.path.join(a.scratch, f"fidelity-{a.mode}.tsv")
    return a


def main(argv=None):
    a = parse_args(argv)
    if not os.path.exists(a.compare):
        print(f"compare.py not found at {a.compare}", file=sys.stderr)
        return 2
    os.makedirs(a.scratch, exist_ok=True)
    start = time.monotonic()
    rows = run(a)
    fidelity_report.write_run(a.out, rows)
    print(summary(rows, time.monotonic() - start))
    print(f"run written to {a.out}; screens, scripts and diff PNGs in {a.scratch}")
    failed = False
    if a.record:
        fidelity_report.write_recorded(a.record, rows)
    if a.table:
        fidelity_report.update_table(a.table, a.mode, rows, fixtures.list_fixtures(a.fixtures), a.dpi)
    if a.check:
        clear = {f.name for f in fixtures.list_fixtures(a.fixtures) if fixtures.has_clear_shapes(f.path)}
        failed = not fidelity_report.check(rows, a.check, a.mode, compared=not a.convert_only, clear=clear)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
