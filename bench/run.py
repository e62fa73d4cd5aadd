#!/usr/bin/env python3
"""Benchmark: plotvex beside cat on generated Gerber files.

For 10 MB and 100 MB files, inch and metric (fixed seed), it prints the median
wall time of 5 runs of `plotvex IN 1 16` (arguments mode, no prompts) and of
`cat IN > OUT`, the input MB/s, the ratio plotvex / cat and the peak resident
memory of plotvex; then the peak memory of one run on a 1 GB file. When gerbv
is installed it also times `gerbv -x rs274x -o OUT IN` on the 10 MB file.

A second table sets exact mode (`plotvex --exact IN 1 16`) beside the default
mode on the same files, runs of the two taking turns: the median time of each,
exact mode's input MB/s and peak memory, and the ratio exact / default; the
1 GB file is run in exact mode too.

    bench/run.py [--plotvex build/plotvex] [--work /tmp/plotvex-bench] [--quick]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, '..', '..', 'shared', 'tools', 'gen_gerber.py')
SEED = 1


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


def run_plotvex(plotvex, path, work, options=()):
    folder = os.path.join(work, 'run')
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    name = os.path.basename(path)
    os.symlink(path, os.path.join(folder, name))
    wall, rss, status = timed([plotvex] + list(options) + [name, '1', '16'], folder)
    if status != 0:
        sys.exit('plotvex ended with status %d on %s' % (status, path))
    return wall, rss


def run_cat(path, work):
    out = os.path.join(work, 'cat.out')
    with open(out, 'wb') as sink:
        wall, rss, _ = timed(['cat', path], work, stdout=sink)
    return wall, rss


def median_of(runs, fn):
    results = [fn() for _ in range(runs)]
    return statistics.median(r[0] for r in results), max(r[1] for r in results)


def exact_beside_default(plotvex, sizes, args):
    """Exact mode and the default mode on the same files, their runs taking turns."""
    print('%-18s %9s %9s %9s %8s %10s' % ('input', 'exact s', 'MB/s', 'default s', 'ratio', 'peak MiB'))
    for size in sizes:
        for units in ('in', 'mm'):
            path = generate(args.work, size, units)
            mb = os.path.getsize(path) / 1e6
            exact, default = [], []
            for _ in range(args.runs):
                exact.append(run_plotvex(plotvex, path, args.work, ['--exact']))
                default.append(run_plotvex(plotvex, path, args.work))
            ex = statistics.median(r[0] for r in exact)
            de = statistics.median(r[0] for r in default)
            rss = max(r[1] for r in exact)
            print('%-18s %9.3f %9.0f %9.3f %8.2f %10.2f' % (
                os.path.basename(path), ex, mb / ex, de, ex / de, rss / 1024))
            sys.stdout.flush()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--plotvex', default=os.path.join(HERE, '..', 'build', 'plotvex'))
    ap.add_argument('--work', default='/tmp/plotvex-bench')
    ap.add_argument('--runs', type=int, default=5)
    ap.add_argument('--quick', action='store_true', help='10 MB files only, no 1 GB run')
    args = ap.parse_args()
    plotvex = os.path.abspath(args.plotvex)
    os.makedirs(args.work, exist_ok=True)

    sizes = [10] if args.quick else [10, 100]
    print('%-18s %9s %9s %9s %8s %10s' % ('input', 'plotvex s', 'MB/s', 'cat s', 'ratio', 'peak MiB'))
    for size in sizes:
        for units in ('in', 'mm'):
            path = generate(args.work, size, units)
            mb = os.path.getsize(path) / 1e6
            pv, rss = median_of(args.runs, lambda: run_plotvex(plotvex, path, args.work))
            cat, _ = median_of(args.runs, lambda: run_cat(path, args.work))
            print('%-18s %9.3f %9.0f %9.3f %8.2f %10.2f' % (
                os.path.basename(path), pv, mb / pv, cat, pv / cat, rss / 1024))
            sys.stdout.flush()

    if shutil.which('gerbv'):
        path = generate(args.work, 10, 'in')
        out = os.path.join(args.work, 'gerbv.out')
        gv, _ = median_of(1, lambda: timed(['gerbv', '-x', 'rs274x', '-o', out, path], args.work)[:2])
        pv, _ = median_of(args.runs, lambda: run_plotvex(plotvex, path, args.work))
        print('gerbv on %s: %.3f s, plotvex %.3f s: plotvex is %.0f x faster' % (
            os.path.basename(path), gv, pv, gv / pv))

    if not args.quick:
        path = generate(args.work, 1000, 'in')
        wall, rss = run_plotvex(plotvex, path, args.work)
        print('1 GB inch file: %.2f s, %.0f MB/s, peak %.2f MiB' % (
            wall, os.path.getsize(path) / 1e6 / wall, rss / 1024))

    print()
    exact_beside_default(plotvex, sizes, args)
    if not args.quick:
        path = generate(args.work, 1000, 'in')
        wall, rss = run_plotvex(plotvex, path, args.work, ['--exact'])
        print('1 GB inch file in exact mode: %.2f s, %.0f MB/s, peak %.2f MiB' % (
            wall, os.path.getsize(path) / 1e6 / wall, rss / 1024))
    shutil.rmtree(os.path.join(args.work, 'run'), ignore_errors=True)


if __name__ == '__main__':
    main()
