#!/usr/bin/env python3
"""Benchmark: plotvex beside cat of its own script, on generated Gerber files.

For 10 MB and 100 MB files, inch and metric (fixed seed), every run converts
the file with `plotvex IN.GBR 1 16` (arguments mode, no prompts) into a fresh
folder and then copies the script it wrote with `cat IN.SCR > copy` to a new
file: writing the script is the floor the conversion is measured against.
`cat IN.GBR > copy` is timed too, for reference. It prints the medians of the
runs, the MB/s of Gerber in and of script out, the ratio plotvex / cat of the
script, the peak resident memory and the start of the script's SHA-256; then
the peak memory of one run on a 1 GB file. When gerbv is installed
(scripts/bench.sh installs it) it also times `gerbv -x rs274x -o OUT IN` on the
10 MB inch file.

With --baseline OTHER-PLOTVEX both programs run in turns on every file, and
the scripts must be the same bytes: the benchmark ends with status 1 when a
hash differs.

A second table sets exact mode (`plotvex --exact IN 1 16`) beside the default
mode on the same files, runs of the two taking turns: the median time of each,
exact mode's input MB/s and peak memory, and the ratio exact / default; the
1 GB file is run in exact mode too, its object limit lifted (--max-objects 0).

    bench/run.py [--plotvex build/plotvex] [--baseline OLD] [--work /tmp/plotvex-bench]
                 [--runs 5] [--quick]
"""
import argparse
import hashlib
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, '..', '..', 'shared', 'tools', 'gen_gerber.py')
SEED = 1
# The name the input gets in the run folder: a stem of five characters or
# fewer is kept, so the script is IN.SCR.
INPUT_NAME = 'IN.GBR'
SCRIPT_NAME = 'IN.SCR'


def generate(work, size_mb, units):
    path = os.path.join(work, 'in-%s-%gMB.gbr' % (units, size_mb))
    if not os.path.exists(path):
        subprocess.run([sys.executable, GENERATOR, '--size-mb', str(size_mb), '--units', units,
                        '--seed', str(SEED), '-o', path], check=True)
    return path


TIME = shutil.which('time') or '/usr/bin/time'


def timed(argv, cwd, stdout=subprocess.DEVNULL):
    """Runs argv; returns (wall seconds, peak resident KiB, exit status).

    The peak memory comes from GNU time: the rusage of a child forked from
    this interpreter would count the interpreter's own pages."""
    report = os.path.join(cwd, '.peak')
    start = time.perf_counter()
    proc = subprocess.run([TIME, '-f', '%M', '-o', report] + argv, cwd=cwd, stdin=subprocess.DEVNULL,
                          stdout=stdout, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    with open(report) as f:
        peak = int(f.read().split()[-1])
    os.remove(report)
    return wall, peak, proc.returncode


def run_plotvex(plotvex, path, folder, options=()):
    """Converts path in a fresh folder; returns (wall, peak KiB, script path)."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    os.symlink(path, os.path.join(folder, INPUT_NAME))
    wall, rss, status = timed([plotvex] + list(options) + [INPUT_NAME, '1', '16'], folder)
    if status != 0:
        sys.exit('%s ended with status %d on %s' % (plotvex, status, path))
    return wall, rss, os.path.join(folder, SCRIPT_NAME)


def run_cat(path, work):
    """Copies path to a new file with cat; returns the wall time."""
    out = os.path.join(work, 'cat.out')
    if os.path.exists(out):
        os.remove(out)
    with open(out, 'wb') as sink:
        wall, _, _ = timed(['cat', path], work, stdout=sink)
    os.remove(out)
    return wall


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, 'rb') as f:
        for chunk in iter(lambda: f.read(1 << 20), b''):
            digest.update(chunk)
    return digest.hexdigest()


class Program:
    """One plotvex binary: its runs on the current input."""

    def __init__(self, label, path, work):
        self.label = label
        self.path = path
        self.folder = os.path.join(work, 'run-' + label)
        self.reset()

    def reset(self):
        self.walls, self.peak, self.cat_out, self.hash, self.script_bytes = [], 0, [], None, 0

    def run(self, path, work):
        wall, rss, script = run_plotvex(self.path, path, self.folder)
        self.walls.append(wall)
        self.peak = max(self.peak, rss)
        self.script_bytes = os.path.getsize(script)
        self.cat_out.append(run_cat(script, work))
        if self.hash is None:
            self.hash = sha256_of(script)


HEADER = '%-16s %-8s %9s %7s %8s %9s %7s %9s %9s  %s' % (
    'input', 'program', 'plotvex s', 'MB/s in', 'MB/s out', 'cat SCR s', 'ratio', 'cat GBR s',
    'peak MiB', 'script sha256')


def row(name, program, input_mb, cat_in):
    wall = statistics.median(program.walls)
    cat_out = statistics.median(program.cat_out)
    return '%-16s %-8s %9.3f %7.0f %8.0f %9.3f %7.2f %9.3f %9.2f  %s' % (
        name, program.label, wall, input_mb / wall, program.script_bytes / 1e6 / wall, cat_out,
        wall / cat_out, cat_in, program.peak / 1024, program.hash[:16])


def exact_beside_default(plotvex, sizes, work, args):
    """Exact mode and the default mode on the same files, their runs taking turns."""
    print('%-18s %9s %9s %9s %8s %10s' % ('input', 'exact s', 'MB/s', 'default s', 'ratio', 'peak MiB'))
    for size in sizes:
        for units in ('in', 'mm'):
            path = generate(work, size, units)
            mb = os.path.getsize(path) / 1e6
            folder = os.path.join(work, 'run-exact')
            exact, default = [], []
            for _ in range(args.runs):
                exact.append(run_plotvex(plotvex, path, folder, ['--exact']))
                default.append(run_plotvex(plotvex, path, folder))
            ex = statistics.median(r[0] for r in exact)
            de = statistics.median(r[0] for r in default)
            rss = max(r[1] for r in exact)
            print('%-18s %9.3f %9.0f %9.3f %8.2f %10.2f' % (
                os.path.basename(path), ex, mb / ex, de, ex / de, rss / 1024))
            sys.stdout.flush()
    shutil.rmtree(os.path.join(work, 'run-exact'), ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--plotvex', default=os.path.join(HERE, '..', 'build', 'plotvex'))
    ap.add_argument('--baseline', help='a second plotvex, run in turns with the first')
    ap.add_argument('--work', default='/tmp/plotvex-bench')
    ap.add_argument('--runs', type=int, default=5)
    ap.add_argument('--quick', action='store_true', help='10 MB files only, no 1 GB run')
    args = ap.parse_args()
    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    programs = [Program('plotvex', os.path.abspath(args.plotvex), work)]
    if args.baseline:
        programs.append(Program('baseline', os.path.abspath(args.baseline), work))

    same_bytes = True
    sizes = [10] if args.quick else [10, 100]
    print(HEADER)
    for size in sizes:
        for units in ('in', 'mm'):
            path = generate(work, size, units)
            mb = os.path.getsize(path) / 1e6
            for program in programs:
                program.reset()
            cat_in = []
            # Paired runs: the programs in turns, each followed by cat of its script.
            for _ in range(args.runs):
                for program in programs:
                    program.run(path, work)
                cat_in.append(run_cat(path, work))
            for program in programs:
                print(row(os.path.basename(path), program, mb, statistics.median(cat_in)))
            if len({p.hash for p in programs}) > 1:
                same_bytes = False
                print('  the scripts differ')
            sys.stdout.flush()

    if shutil.which('gerbv'):
        path = generate(work, 10, 'in')
        out = os.path.join(work, 'gerbv.out')
        gv, gv_peak, _ = timed(['gerbv', '-x', 'rs274x', '-o', out, path], work)
        if os.path.exists(out):
            os.remove(out)
        pv = statistics.median(run_plotvex(programs[0].path, path, programs[0].folder)[0]
                               for _ in range(args.runs))
        print('gerbv on %s: %.3f s, peak %.0f MiB; plotvex %.3f s: plotvex is %.1f x faster' % (
            os.path.basename(path), gv, gv_peak / 1024, pv, gv / pv))
    else:
        print('gerbv is not installed (scripts/bench.sh installs it): no gerbv row')

    if not args.quick:
        path = generate(work, 1000, 'in')
        for program in programs:
            wall, rss, _ = run_plotvex(program.path, path, program.folder)
            print('1 GB inch file, %s: %.2f s, %.0f MB/s, peak %.2f MiB' % (
                program.label, wall, os.path.getsize(path) / 1e6 / wall, rss / 1024))

    print()
    exact_beside_default(programs[0].path, sizes, work, args)
    if not args.quick:
        path = generate(work, 1000, 'in')
        # Some 60 million objects, each segment counted: six times exact
        # mode's default limit, which is lifted for it.
        wall, rss, _ = run_plotvex(programs[0].path, path, programs[0].folder,
                                   ['--exact', '--max-objects', '0'])
        print('1 GB inch file in exact mode: %.2f s, %.0f MB/s, peak %.2f MiB' % (
            wall, os.path.getsize(path) / 1e6 / wall, rss / 1024))
    for program in programs:
        shutil.rmtree(program.folder, ignore_errors=True)
    if not same_bytes:
        sys.exit(1)


if __name__ == '__main__':
    main()
