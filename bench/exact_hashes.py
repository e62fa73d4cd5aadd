#!/usr/bin/env python3
"""Hashes of every file exact mode writes, to show a change kept its bytes.

Runs `plotvex --exact NAME 1 16` on the generated benchmark files (10 and 100
MB, inch and metric, the benchmark's seed) and on every Gerber file of the
real and modern fixtures beside the repository, each in a folder of its own,
and prints one line per written file: its SHA-256, the input and the file's
name; the screen and the exit status are hashed too, and the aperture table
without its line of date and time. Save the lines before a
change and compare them after it:

    bench/exact_hashes.py > before.txt
    ... change, build ...
    bench/exact_hashes.py > after.txt && diff before.txt after.txt

    bench/exact_hashes.py [--plotvex build/plotvex] [--work /tmp/plotvex-hashes] [--quick]
"""
import argparse
import csv
import hashlib
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SHARED = os.path.join(HERE, '..', '..', 'shared')
GENERATOR = os.path.join(SHARED, 'tools', 'gen_gerber.py')
FIXTURE_LISTS = [('real', 'expected.tsv'), ('modern', 'MANIFEST.tsv')]
SEED = 1


def generated(work, quick):
    paths = []
    for size in ([10] if quick else [10, 100]):
        for units in ('in', 'mm'):
            path = os.path.join(work, 'in-%s-%gMB.gbr' % (units, size))
            if not os.path.exists(path):
                subprocess.run([sys.executable, GENERATOR, '--size-mb', str(size), '--units', units,
                                '--seed', str(SEED), '-o', path], check=True)
            paths.append((os.path.basename(path), path))
    return paths


def fixtures():
    paths = []
    for folder, listing in FIXTURE_LISTS:
        root = os.path.join(SHARED, 'fixtures', folder)
        table = os.path.join(root, listing)
        if not os.path.exists(table):
            continue
        with open(table, newline='') as f:
            for row in csv.DictReader(f, delimiter='\t'):
                paths.append(('%s/%s' % (folder, row['path']), os.path.join(root, row['path'])))
    return paths


def sha(data):
    return hashlib.sha256(data).hexdigest()


def run(plotvex, label, path, work):
    folder = os.path.join(work, 'run')
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    name = os.path.basename(path)
    os.symlink(os.path.abspath(path), os.path.join(folder, name))
    proc = subprocess.run([plotvex, '--exact', name, '1', '16'], cwd=folder,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    lines = ['%s  %s  screen (status %d)' % (sha(proc.stdout), label, proc.returncode)]
    for written in sorted(os.listdir(folder)):
        full = os.path.join(folder, written)
        if written == name or os.path.islink(full):
            continue
        h = hashlib.sha256()
        with open(full, 'rb') as f:
            for block in iter(lambda: f.read(1 << 20), b''):
                if written.upper().endswith('.WHL'):
                    block = re.sub(rb'(?m)^Date .*$', b'', block)
                h.update(block)
        lines.append('%s  %s  %s' % (h.hexdigest(), label, written))
    return lines


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--plotvex', default=os.path.join(HERE, '..', 'build', 'plotvex'))
    ap.add_argument('--work', default='/tmp/plotvex-hashes')
    ap.add_argument('--quick', action='store_true', help='the 10 MB files only')
    args = ap.parse_args()
    plotvex = os.path.abspath(args.plotvex)
    os.makedirs(args.work, exist_ok=True)
    for label, path in generated(args.work, args.quick) + fixtures():
        for line in run(plotvex, label, path, args.work):
            print(line)
        sys.stdout.flush()
    shutil.rmtree(os.path.join(args.work, 'run'), ignore_errors=True)


if __name__ == '__main__':
    main()
