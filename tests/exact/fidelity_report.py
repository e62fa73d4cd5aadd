#!/usr/bin/python3
"""Reads and writes the fidelity tables: a run, the recorded figures, the guard, the doc."""

import argparse
import csv
import os
import statistics
import sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fidelity_window  # noqa: E402
import fixtures  # noqa: E402

RUN_COLUMNS = [
    "file",
    "status",
    "stop",
    "iou",
    "gerber_beyond_1px",
    "script_beyond_1px",
    "seconds",
    "compare_seconds",
    "lint",
    "dpi",
    "note",
]
RECORDED_COLUMNS = ["file", "dpi", "iou", "gerber_beyond_1px", "script_beyond_1px"]
# The share of files without clear shapes that should reach GOOD_IOU.
GOOD_IOU = 0.98
# IoU may move by this much between machines (gerbv's anti-aliasing, float
# rounding at pixel centres) without anything having changed in the script.
TOLERANCE = 0.002
DOC_HEADER = ["file", "CAD system", "default IoU", "exact IoU"]
DOC_COLUMN = {"default": 2, "exact": 3}
EMPTY = "-"


def write_tsv(path, columns, rows):
    with open(path, "w", encoding="utf-8", newline="") as f:
        out = csv.DictWriter(f, columns, delimiter="\t", lineterminator="\n", quoting=csv.QUOTE_NONE, escapechar="\\")
        out.writeheader()
        for row in rows:
            out.writerow({c: row.get(c, EMPTY) for c in columns})


def read_tsv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE, escapechar="\\"))


def write_run(path, rows):
    write_tsv(path, RUN_COLUMNS, rows)


def write_recorded(path, rows):
    """The figures the guard holds the next runs to: the compared files only."""
    write_tsv(path, RECORDED_COLUMNS, [r for r in rows if r["iou"] != EMPTY])
    print(f"figures of {sum(1 for r in rows if r['iou'] != EMPTY)} files recorded in {path}")


def outcome(row):
    """'complete', 'stops', 'ends', 'timeout' or 'crash' (killed by a signal)."""
    if row["status"] == "timeout":
        return "timeout"
    if row["status"].startswith("signal"):
        return "crash"
    if row["stop"] == "yes":
        return "stops"
    return "complete" if row["status"] == "0" else "ends"


def faults_of(row, recorded, mode, tolerance, compared):
    faults = []
    if outcome(row) != "complete":
        faults.append(f"{outcome(row)} (status {row['status']}, STOP on the screen: {row['stop']})")
    if compared and row["note"] and row["iou"] == EMPTY:
        faults.append(row["note"])
    # The lint reads exact-mode scripts; the default mode's are the old
    # program's own, which end commands by starting the next one.
    if mode == "exact" and row["lint"] not in ("0", EMPTY):
        faults.append(f"{row['lint']} lint findings")
    figure = recorded.get(row["file"])
    if figure and row["iou"] != EMPTY:
        if figure["dpi"] != row["dpi"]:
            faults.append(f"measured at {row['dpi']} dpi, recorded at {figure['dpi']} dpi")
        elif float(row["iou"]) < float(figure["iou"]) - tolerance:
            faults.append(f"IoU {row['iou']} below the recorded {figure['iou']}")
    return faults


def read_recorded(path):
    """The recorded figures by file; none when the file does not exist."""
    return {r["file"]: r for r in read_tsv(path)} if os.path.exists(path) else {}


def good_share(ious):
    """'149 of 166 (89.8 %) at 0.98 or more': one decimal, so that a share just
    below a whole percentage is not read as reaching it."""
    if not ious:
        return "none compared"
    good = sum(1 for v in ious if v >= GOOD_IOU)
    return f"{good} of {len(ious)} ({100 * good / len(ious):.1f} %) at {GOOD_IOU} or more"


def check(rows, recorded_path, mode, tolerance=TOLERANCE, compared=True, clear=frozenset()):
    """Prints every file that fails the guard, the median and the share of the
    files without clear shapes (not in `clear`) that reach GOOD_IOU; True when
    none fails. Rows that were not compared (compared=False) are held to
    status, STOP and lint."""
    recorded = read_recorded(recorded_path) if compared else {}
    if compared and not recorded:
        print(f"no figures recorded in {recorded_path}: status, STOP and lint checked, IoU not guarded")
    failing = 0
    for row in rows:
        faults = faults_of(row, recorded, mode, tolerance, compared)
        if faults:
            failing += 1
            print(f"FAIL {row['file']}: " + "; ".join(faults))
    unrecorded = [r["file"] for r in rows if recorded and r["file"] not in recorded]
    risen = [
        r["file"]
        for r in rows
        if r["file"] in recorded and r["iou"] != EMPTY and float(r["iou"]) > float(recorded[r["file"]]["iou"]) + tolerance
    ]
    if unrecorded:
        print(f"{len(unrecorded)} files have no recorded figure, e.g. {unrecorded[0]}")
    if risen:
        print(f"{len(risen)} files measure above their recorded figure: record them again with --record")
    print(f"{failing} of {len(rows)} files fail")
    ious = [float(r["iou"]) for r in rows if r["iou"] != EMPTY]
    if compared and ious:
        plain = [float(r["iou"]) for r in rows if r["iou"] != EMPTY and r["file"] not in clear]
        print(f"median IoU {statistics.median(ious):.4f} over {len(ious)} files")
        print(f"files without clear shapes: {good_share(plain)}")
        for r in rows:
            if r["iou"] != EMPTY and r["file"] not in clear and float(r["iou"]) < GOOD_IOU:
                beyond = f"{r['gerber_beyond_1px']} only in gerbv's, {r['script_beyond_1px']} only in the script's"
                print(f"  below {GOOD_IOU}: {r['file']}: IoU {r['iou']}, beyond 1 px {beyond} picture")
    return failing == 0


def doc_cell(row):
    """'0.9871' for a complete conversion, '0.4120 (stops)' for what a stopped one wrote."""
    if row is None:
        return EMPTY
    kind = outcome(row)
    if row["iou"] == EMPTY:
        return f"{EMPTY} ({kind}, {row['note'] or 'not compared'})"
    return row["iou"] if kind == "complete" else f"{row['iou']} ({kind})"


def read_doc_table(path):
    """The rows of the doc's table, by file: [file, CAD system, default, exact]."""
    table = {}
    if not os.path.exists(path):
        return table
    with open(path, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if line.startswith("| ") and len(cells) == len(DOC_HEADER) and cells != DOC_HEADER:
                cells[0] = cells[0].strip("`")
                table[cells[0]] = cells
    return table


def column_summary(cells, plain):
    """'median 0.9430 over 189 files compared; 118 converted to the end, median
    0.9820; without clear shapes 149 of 166 (89.8 %) at 0.98 or more'; `plain` marks
    the cells of files without clear shapes."""
    values = [(c, p) for c, p in zip(cells, plain) if c != EMPTY and not c.startswith(EMPTY + " ")]
    if not values:
        return "not measured"
    every = [float(c.split()[0]) for c, _ in values]
    complete = [float(c) for c, _ in values if " " not in c]
    text = f"median {statistics.median(every):.4f} over {len(every)} files compared"
    if complete:
        text += f"; {len(complete)} converted to the end, median {statistics.median(complete):.4f}"
    return text + "; without clear shapes " + good_share([float(c.split()[0]) for c, p in values if p])


def update_table(path, mode, rows, all_fixtures, dpi):
    """Writes the doc with this run's figures in the mode's column and keeps the other column."""
    old = read_doc_table(path)
    by_file = {r["file"]: r for r in rows}
    table = []
    for f in all_fixtures:
        cells = old.get(f.name, [f.name, f.cad, EMPTY, EMPTY])
        cells[1] = f.cad
        if f.name in by_file:
            cells[DOC_COLUMN[mode]] = doc_cell(by_file[f.name])
        table.append(cells)
    plain = [not fixtures.has_clear_shapes(f.path) for f in all_fixtures]
    lines = [
        "# Fidelity on the real Gerber fixtures",
        "",
        "How closely each mode's script draws the Gerber file it came from, for every",
        "file of the corpus's `real/` (older files from many CAD systems and test",
        "suites) and `modern/` (eight boards from today's CAD",
        "systems). Each file is converted with `plotvex FILE 1 16` (exact mode:",
        "`plotvex --exact FILE 1 16`) in a folder of its own, and the script's picture",
        "is compared with gerbv's picture of the Gerber file by",
        f"`tests/picture/compare.py` at {dpi} dpi (large boards at the",
        f"lower dpi that keeps the picture within {fidelity_window.PIXEL_BUDGET / 1e6:g} Mpixel; each file's dpi",
        "is in the run's TSV and in `tests/exact/fidelity.tsv`):",
        "the IoU is the share of the pixels lit in either picture that are lit in both.",
        "A figure followed by \"(stops)\" or \"(ends)\" measures what the script holds",
        "when the conversion did not reach the end.",
        "",
        "Measured with `tests/exact/fidelity_run.py`, which also rewrites this file:",
        "",
        "    tests/exact/fidelity_run.py --plotvex build/plotvex --mode exact \\",
        "        --scratch build/fidelity --table docs/fidelity.md",
        "",
        "(`--mode default` fills the default column, `fidelity_report.py table`",
        "fills a column from a run's TSV that is already written).",
        "",
        f"- default mode: {column_summary([c[2] for c in table], plain)}",
        f"- exact mode: {column_summary([c[3] for c in table], plain)}",
        "",
        "Files with clear shapes (clear polarity, a negative image, holes in",
        "rectangle, obround or polygon apertures) are the ones exact mode must cut;",
        "\"without clear shapes\" counts the others.",
        "",
        "| " + " | ".join(DOC_HEADER) + " |",
        "|---|---|---:|---:|",
    ]
    lines += [f"| `{c[0]}` | " + " | ".join(c[1:]) + " |" for c in table]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{mode} column of {path} written")


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__)
    sub = p.add_subparsers(dest="action", required=True)
    table = sub.add_parser("table", help="write a run's IoU into a column of the doc")
    table.add_argument("--run", required=True, help="a TSV written by fidelity_run.py")
    table.add_argument("--mode", required=True, choices=sorted(DOC_COLUMN))
    table.add_argument("--doc", required=True)
    table.add_argument("--fixtures", default=fixtures.default_root())
    record = sub.add_parser("record", help="record a run's figures for the guard")
    record.add_argument("--run", required=True)
    record.add_argument("--recorded", required=True)
    guard = sub.add_parser("check", help="guard a run against the recorded figures")
    guard.add_argument("--run", required=True)
    guard.add_argument("--recorded", required=True)
    guard.add_argument("--mode", choices=sorted(DOC_COLUMN), default="exact")
    guard.add_argument("--tolerance", type=float, default=TOLERANCE)
    guard.add_argument("--fixtures", default=fixtures.default_root())
    a = p.parse_args(argv)
    rows = read_tsv(a.run)
    if a.action == "table":
        # The run's dpi: the highest; large boards were measured below it.
        dpi = max((int(r["dpi"]) for r in rows if r["dpi"] != EMPTY), default=EMPTY)
        update_table(a.doc, a.mode, rows, fixtures.list_fixtures(a.fixtures), dpi)
    elif a.action == "record":
        write_recorded(a.recorded, rows)
    else:
        clear = {f.name for f in fixtures.list_fixtures(a.fixtures) if fixtures.has_clear_shapes(f.path)}
        return 0 if check(rows, a.recorded, a.mode, a.tolerance, clear=clear) else 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
