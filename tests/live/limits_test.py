"""Exact mode's object limit: a hostile file ends in a stop, not in gigabytes.

A few hundred bytes of chained step and repeat blocks ask for 1.2 billion
flashes. At the default limit exact mode stops after ten million of them
(status 1, the script's last line the STOP comment, no aperture table, the
memory flat); at --max-objects 1000 after a thousand; a region of 1000
segments copied ten million times stops after ten thousand copies, since a
draw or an outline counts once per segment; and --max-objects 0 converts a
file of 10000001 flashes whole. On a signal layer, where copper waits for
the end of the file to be named, a stop writes what waits under one signal. Each run is also bounded in time
(a hang guard, not a measurement: bench/ measures).

    limits_test.py PLOTVEX SCRATCH
"""
import os
import shutil
import subprocess
import sys
import threading

TRAILER = b";\r\nSET UNDO_LOG ON;\r\nWINDOW FIT;\r\n"
STOP_LINE = b"# STOP in the object limit of exact mode at line "
# Inch, X with 3 decimals and Y with 4 as in the cases worked out by hand;
# each unclosed %SR is ended by the next one.
HEADER = b"%FSLAX23Y24*%\n%MOIN*%\n%ADD10C,0.010*%\nD10*\n"
CHAINED = HEADER + b"%SRX10000Y10000I0.01J0.01*%\nX0Y0D03*\n" * 12 + b"%SR*%\nM02*\n"
# 10000 by 1000 copies, then one flash more: one over the default limit.
ONE_OVER = HEADER + b"%SRX10000Y1000I0.01J0.01*%\nX0Y0D03*\n%SR*%\nX1Y1D03*\nM02*\n"
# A region of 1000 segments (up the left side, 498 teeth of two, one more
# tooth, back along the base), copied 10000 by 1000 times from 15 KB: ten
# million copies would be hundreds of gigabytes, so each segment counts.
TEETH = "".join("X%dY%dD01*\nX%dY5000D01*\n" % (20 * i + 10, 10000 * (1 + i % 2), 20 * i + 20)
                for i in range(498)).encode()
REGION = b"%FSLAX23Y24*%\n%MOIN*%\n%SRX10000Y1000I0.01J0.01*%\nG36*\nX0Y0D02*\nY5000D01*\n" + \
    TEETH + b"X9970Y10000D01*\nX9980Y0D01*\nX0D01*\nG37*\n%SR*%\nM02*\n"
MOST_KILOBYTES = 64 << 10
HANG_GUARD_SECONDS = 300
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def convert(plotvex, folder, gerber, options, layers=("1", "16")):
    """Runs exact mode on gerber; returns (status, screen, peak kilobytes)."""
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    with open(os.path.join(folder, "BOARD.GBR"), "wb") as f:
        f.write(gerber)
    with open(os.path.join(folder, "screen.txt"), "wb") as screen:
        process = subprocess.Popen([plotvex, "--exact", "BOARD.GBR", *layers] + options,
                                   cwd=folder, stdout=screen, stdin=subprocess.DEVNULL)
        guard = threading.Timer(HANG_GUARD_SECONDS, process.kill)
        guard.start()
        # wait4 gives this child's own peak memory.
        _, wait_status, usage = os.wait4(process.pid, 0)
        guard.cancel()
    process.returncode = os.waitstatus_to_exitcode(wait_status)
    with open(os.path.join(folder, "screen.txt"), "rb") as f:
        return process.returncode, f.read(), usage.ru_maxrss


def script_facts(path, start=b"\nCIRCLE "):
    """The number of lines that begin as start, the size and the last 4 KiB of a script."""
    circles, size, tail = 0, 0, b""
    with open(path, "rb") as f:
        while True:
            # Small pieces: this process stays small, and a child forked from
            # it starts with its memory counted.
            piece = f.read(1 << 20)
            if not piece:
                break
            # A line start that one piece cuts is found in the end of the last one.
            circles += (tail[-(len(start) - 1):] + piece).count(start)
            size += len(piece)
            tail = (tail + piece)[-4096:]
    return circles, size, tail


def last_line(tail):
    return tail.rstrip(b"\r\n").rsplit(b"\n", 1)[-1]


def stops_at(plotvex, folder, gerber, options, limit, what):
    # On user layers, where the flashes stream: on a signal layer they wait
    # for the end of the file, to be named for their pieces.
    status, screen, peak = convert(plotvex, folder, gerber, options, ("101", "102"))
    check(status == 1, "%s: status %d, expected 1" % (what, status))
    wanted = b"the file asks for more than %d objects" % limit
    check(wanted in screen and screen.endswith(b"STOP in the object limit of exact mode\n"),
          "%s: the screen names the limit and ends on the STOP line" % what)
    check(b"--max-objects N raises the limit, 0 lifts it" in screen,
          "%s: the screen names the option" % what)
    circles, size, tail = script_facts(os.path.join(folder, "BOARD.SCR"))
    check(circles == limit, "%s: %d flashes written, expected %d" % (what, circles, limit))
    line = last_line(tail)
    check(line.startswith(STOP_LINE) and wanted in line,
          "%s: the script's last line is the STOP comment, not %r" % (what, line[:100]))
    check(not tail.endswith(TRAILER), "%s: no closing lines after the stop" % what)
    check(not os.path.exists(os.path.join(folder, "BOARD.WHL")), "%s: no aperture table" % what)
    check(os.path.exists(os.path.join(folder, "PLVNOTES.SCR")), "%s: PLVNOTES.SCR is there" % what)
    check(SANITIZED or peak < MOST_KILOBYTES, "%s: %d KiB at the peak, at most %d" % (what, peak, MOST_KILOBYTES))
    print("%s: %d bytes of script, %d KiB at the peak" % (what, size, peak))


def copper_at_the_limit(plotvex, folder):
    what = "--max-objects 1000 on signal layers"
    status, screen, _ = convert(plotvex, folder, CHAINED, ["--max-objects", "1000"])
    check(status == 1 and screen.endswith(b"STOP in the object limit of exact mode\n"),
          "%s: status %d and the STOP line" % (what, status))
    pads, _, tail = script_facts(os.path.join(folder, "BOARD.SCR"), b"\nPOLYGON 'P$1' ")
    check(pads == 1000 and last_line(tail).startswith(STOP_LINE),
          "%s: the copper read so far under one signal, %d pads, and the STOP comment" % (what, pads))


def region_copies(plotvex, folder):
    what = "a region of 1000 segments copied 10^7 times"
    # On user layers: a region on a signal layer is also split, which takes longer.
    status, screen, peak = convert(plotvex, folder, REGION, [], ("101", "102"))
    check(status == 1 and screen.endswith(b"STOP in the object limit of exact mode\n"),
          "%s: status %d and the STOP line" % (what, status))
    check(b"Exact mode: 10000 objects written" in screen, "%s: ten thousand regions" % what)
    polygons, size, tail = script_facts(os.path.join(folder, "BOARD.SCR"), b"\nPOLYGON ")
    check(polygons == 10000 and last_line(tail).startswith(STOP_LINE),
          "%s: %d polygons and the STOP comment" % (what, polygons))
    check(SANITIZED or peak < MOST_KILOBYTES, "%s: %d KiB at the peak, at most %d" % (what, peak, MOST_KILOBYTES))
    print("%s: %d bytes of script, %d KiB at the peak" % (what, size, peak))


def lifted(plotvex, folder):
    what = "--max-objects 0, 10000001 flashes"
    status, screen, _ = convert(plotvex, folder, ONE_OVER, ["--max-objects", "0"], ("101", "102"))
    check(status == 0, "%s: status %d, expected 0" % (what, status))
    check(b"Exact mode: 10000001 objects written" in screen, "%s: every flash written" % what)
    circles, _, tail = script_facts(os.path.join(folder, "BOARD.SCR"))
    check(circles == 10000001 and tail.endswith(TRAILER),
          "%s: %d flashes and the closing lines" % (what, circles))


# The address sanitizer keeps freed memory aside for a while: a sanitizer
# build's peak says nothing of the program's own.
SANITIZED = bool(os.environ.get("PLOTVEX_SANITIZED"))


def main():
    plotvex, scratch = os.path.abspath(sys.argv[1]), sys.argv[2]
    folder = os.path.join(scratch, "limits")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    stops_at(plotvex, folder, CHAINED, [], 10000000, "1.2e9 flashes, the default limit")
    stops_at(plotvex, folder, CHAINED, ["--max-objects", "1000"], 1000, "--max-objects 1000")
    stops_at(plotvex, folder, ONE_OVER, [], 10000000, "10000001 flashes, the default limit")
    copper_at_the_limit(plotvex, folder)
    region_copies(plotvex, folder)
    lifted(plotvex, folder)
    shutil.rmtree(folder, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
