#!/usr/bin/python3
"""Exact mode beside gerbv on the modern boards of the corpus.

Every Gerber file that modern/MANIFEST.tsv lists is copied into a folder of
its own and converted with `plotvex --exact FILE 1 16`, then rewritten by
`gerbv -x rs274x -o OUT FILE` (gerbv reading the same file and writing it
again), the two taking turns; each time is the best of --runs runs. It
prints the files where plotvex is slowest against gerbv, the sum of both
columns and their ratio, every file slower than gerbv, and the largest peak
memory of plotvex (GNU time).

    bench/versus_gerbv.py [--plotvex build/plotvex] [--corpus DIR] [--runs 5]
"""

import argparse
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SHOWN = 10
PEAK = re.compile(r"Maximum resident set size \(kbytes\): (\d+)")


def default_corpus():
    return os.environ.get("PLOTVEX_CORPUS") or os.path.join(HERE, "..", "..", "shared", "fixtures")


def best_time(command, folder, runs):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        best = min(best, time.perf_counter() - start)
    return best


def peak_kib(command, folder):
    if not shutil.which("time") and not os.path.exists("/usr/bin/time"):
        return 0
    done = subprocess.run(["/usr/bin/time", "-v"] + command, cwd=folder, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=False)
    found = PEAK.search(done.stderr)
    return int(found.group(1)) if found else 0


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--plotvex", default=os.path.join(HERE, "..", "build", "plotvex"))
    p.add_argument("--corpus", default=default_corpus(), help="folder holding modern/")
    p.add_argument("--runs", type=int, default=5)
    a = p.parse_args()
    manifest = os.path.join(a.corpus, "modern", "MANIFEST.tsv")
    if not os.path.exists(manifest):
        print(f"no {manifest}: give --corpus DIR or PLOTVEX_CORPUS", file=sys.stderr)
        return 2
    if not shutil.which("gerbv"):
        print("gerbv is not installed (scripts/bench.sh installs it)", file=sys.stderr)
        return 2
    plotvex = os.path.abspath(a.plotvex)
    with open(manifest, newline="") as f:
        files = [row["path"] for row in csv.DictReader(f, delimiter="\t")]
    rows, peak = [], 0
    with tempfile.TemporaryDirectory() as work:
        for index, path in enumerate(files):
            folder = os.path.join(work, str(index))
            os.makedirs(folder)
            name = os.path.basename(path)
            shutil.copy(os.path.join(a.corpus, "modern", path), os.path.join(folder, name))
            ours = [plotvex, "--exact", name, "1", "16"]
            theirs = ["gerbv", "-x", "rs274x", "-o", os.path.join(folder, "gerbv-out.gbr"), name]
            times = {"plotvex": float("inf"), "gerbv": float("inf")}
            for _ in range(a.runs):
                times["plotvex"] = min(times["plotvex"], best_time(ours, folder, 1))
                times["gerbv"] = min(times["gerbv"], best_time(theirs, folder, 1))
            peak = max(peak, peak_kib(ours, folder))
            rows.append((times["plotvex"], times["gerbv"], path))
    rows.sort(key=lambda r: r[0] / r[1], reverse=True)
    print(f"{'plotvex s':>10} {'gerbv s':>9} {'ratio':>6}  file")
    for ours, theirs, path in rows[:SHOWN]:
        print(f"{ours:10.4f} {theirs:9.4f} {ours / theirs:6.2f}  {path}")
    total_ours = sum(r[0] for r in rows)
    total_theirs = sum(r[1] for r in rows)
    print(f"{len(rows)} files: plotvex {total_ours:.3f} s, gerbv {total_theirs:.3f} s, "
          f"ratio {total_ours / total_theirs:.3f}; plotvex's peak memory {peak / 1024:.1f} MiB")
    slower = [r for r in rows if r[0] > r[1]]
    print(f"slower than gerbv: {len(slower)}" + "".join(f"\n  {r[2]}" for r in slower))
    return 0


if __name__ == "__main__":
    sys.exit(main())
