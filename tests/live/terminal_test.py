"""On a terminal the screen is live and a progress line shows on standard error.

With standard output and standard error on a pseudo-terminal, the banner
arrives while the conversion still runs, " NN% of BIG.GBR" lines appear on
standard error and the last of them is erased; with standard error on a
terminal but the screen in a file, the file is byte for byte the screen of
a run with both in files, and nothing of the progress reaches it.

    terminal_test.py PLOTVEX SCRATCH
"""
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import time

import big_gerber

BANNER = b"PLOTVEX.EXE erzeugt aus GERBER_RS274X-Dateien ein Eagle-Script."
PROGRESS = re.compile(rb"\r *(\d+)% of BIG\.GBR")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def run_on_terminal(plotvex, folder):
    """Runs with stdout and stderr on one pseudo-terminal; returns what it showed
    and whether the banner came well before the program ended."""
    master, slave = pty.openpty()
    process = subprocess.Popen([plotvex, "BIG.GBR", "1", "16"], cwd=folder, stdout=slave,
                               stderr=slave, stdin=subprocess.DEVNULL)
    os.close(slave)
    shown, banner_at, ended_at = b"", None, None
    while True:
        ready, _, _ = select.select([master], [], [], 0.1)
        if ready:
            try:
                data = os.read(master, 65536)
            except OSError:
                break
            if not data:
                break
            shown += data
            if banner_at is None and BANNER in shown:
                banner_at = time.time()
        if ended_at is None and process.poll() is not None:
            ended_at = time.time()
        if not ready and ended_at is not None:
            break
    os.close(master)
    check(process.wait() == 0, "the conversion on a terminal ends with status 0")
    if ended_at is None:
        ended_at = time.time()
    # A screen held back to the end arrives as the program ends.
    banner_while_running = banner_at is not None and ended_at - banner_at > 0.5
    return shown, banner_while_running


def main():
    plotvex, scratch = os.path.abspath(sys.argv[1]), sys.argv[2]
    folder = os.path.join(scratch, "terminal")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    big_gerber.write(os.path.join(folder, "BIG.GBR"), 60)

    started = time.time()
    shown, banner_while_running = run_on_terminal(plotvex, folder)
    seconds = time.time() - started
    check(banner_while_running, "the banner shows while the conversion runs")
    percents = [int(p) for p in PROGRESS.findall(shown)]
    if seconds > 2:
        check(len(percents) >= 2, "the progress line shows and is updated (%d times in %.1f s)"
              % (len(percents), seconds))
    check(percents == sorted(percents) and all(p <= 100 for p in percents),
          "the progress rises and stays within 100%%: %s" % percents)
    last = shown.rfind(b"% of BIG.GBR")
    check(last < 0 or re.search(rb"\r +\r", shown[last:]) is not None,
          "the last progress line is erased")

    with open(os.path.join(folder, "piped.txt"), "wb") as out:
        subprocess.run([plotvex, "BIG.GBR", "1", "16"], cwd=folder, stdout=out,
                       stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, check=True)
    master, slave = pty.openpty()
    with open(os.path.join(folder, "screen.txt"), "wb") as out:
        subprocess.run([plotvex, "BIG.GBR", "1", "16"], cwd=folder, stdout=out, stderr=slave,
                       stdin=subprocess.DEVNULL, check=True)
    os.close(slave)
    os.close(master)
    with open(os.path.join(folder, "piped.txt"), "rb") as a, \
            open(os.path.join(folder, "screen.txt"), "rb") as b:
        piped, redirected = a.read(), b.read()
    check(piped == redirected and b"% of" not in piped,
          "a screen in a file is the same whether standard error is a terminal or not")
    if not failures:
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
