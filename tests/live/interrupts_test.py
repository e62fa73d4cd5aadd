"""An interrupt in the middle of a conversion ends it like a failure.

SIGINT, SIGTERM and SIGHUP during a long conversion, and SIGINT at the
file-name prompt: the status is 130, 143 or 129, no macro file is left,
the screen log holds what was shown, and the script written so far is
whole (a beginning of the complete script, without its closing lines).
A screen whose reader has gone (a closed pipe) ends nothing: the script is
complete and the status 0.

    interrupts_test.py PLOTVEX SCRATCH
"""
import glob
import os
import shutil
import signal
import subprocess
import sys
import time

import big_gerber

TRAILER = b";\r\nSET UNDO_LOG ON;\r\nWINDOW FIT;\r\n"
BANNER = b"PLOTVEX.EXE erzeugt aus GERBER_RS274X-Dateien ein Eagle-Script.\n"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def wait_for_macro_files(process, folder):
    """Waits until the conversion has captured its macros and written some script."""
    deadline = time.time() + 30
    while time.time() < deadline and process.poll() is None:
        script = os.path.join(folder, "BIG.SCR")
        if glob.glob(os.path.join(folder, "*.$M$")) and os.path.exists(script) \
                and os.path.getsize(script) > 1 << 20:
            return True
        time.sleep(0.02)
    return False


def interrupt_conversion(plotvex, folder, complete, sig, status):
    for name in ("BIG.SCR", "BIG.WHL", "PLVNOTES.SCR"):
        if os.path.exists(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))
    with open(os.path.join(folder, "screen.log"), "wb") as log:
        process = subprocess.Popen([plotvex, "BIG.GBR", "1", "16"], cwd=folder, stdout=log,
                                   stdin=subprocess.DEVNULL)
        running = wait_for_macro_files(process, folder)
        check(running, "%s: the conversion ran long enough to be interrupted" % sig.name)
        process.send_signal(sig)
        returned = process.wait(timeout=60)
    check(returned == status, "%s: status %d, expected %d" % (sig.name, returned, status))
    check(not glob.glob(os.path.join(folder, "*.$M$")), "%s: no macro file is left" % sig.name)
    with open(os.path.join(folder, "screen.log"), "rb") as f:
        check(f.read().startswith(BANNER), "%s: the screen log holds the banner" % sig.name)
    with open(os.path.join(folder, "BIG.SCR"), "rb") as f:
        script = f.read()
    check(len(script) > 1 << 20 and complete.startswith(script) and not script.endswith(TRAILER),
          "%s: the script is a whole beginning of the complete one (%d of %d bytes)"
          % (sig.name, len(script), len(complete)))


def interrupt_prompt(plotvex, folder):
    with open(os.path.join(folder, "screen.log"), "wb") as log:
        process = subprocess.Popen([plotvex], cwd=folder, stdout=log, stdin=subprocess.PIPE)
        time.sleep(0.5)
        process.send_signal(signal.SIGINT)
        try:
            returned = process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            returned = "none: it went on waiting"
        process.stdin.close()
    check(returned == 130, "SIGINT at the prompt: status %s, expected 130" % returned)
    with open(os.path.join(folder, "screen.log"), "rb") as f:
        check(f.read().endswith(b"Gerber file          =\n"),
              "SIGINT at the prompt: the screen ends on the prompt and a line end")


def screen_reader_gone(plotvex, folder, complete):
    """A screen piped into a reader that stops at once still gives the whole script."""
    os.remove(os.path.join(folder, "BIG.SCR"))
    process = subprocess.Popen([plotvex, "BIG.GBR", "1", "16"], cwd=folder,
                               stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
    process.stdout.close()
    returned = process.wait(timeout=60)
    check(returned == 0, "screen reader gone: status %s, expected 0" % returned)
    with open(os.path.join(folder, "BIG.SCR"), "rb") as f:
        check(f.read() == complete, "screen reader gone: the script is whole")


# One flash copied 10000 by 10000 times: exact mode, its object limit lifted,
# writes it for minutes without reading a byte of input, so only the copying
# can see the interrupt.
STEP_REPEAT_GERBER = b"%FSLAX24Y35*%%MOIN*%%ADD10C,0.01*%%SRX10000Y10000I0.1J0.1*%D10*X0Y0D03*%SR*%M02*"


def interrupt_exact_step_repeat(plotvex, folder):
    with open(os.path.join(folder, "SR.GBR"), "wb") as f:
        f.write(STEP_REPEAT_GERBER)
    process = subprocess.Popen([plotvex, "--exact", "--max-objects", "0", "SR.GBR", "1", "16"],
                               cwd=folder,
                               stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    script = os.path.join(folder, "SR.SCR")
    deadline = time.time() + 30
    while time.time() < deadline and process.poll() is None and \
            not (os.path.exists(script) and os.path.getsize(script) > 1 << 20):
        time.sleep(0.02)
    check(process.poll() is None, "exact step and repeat: still copying when interrupted")
    process.send_signal(signal.SIGTERM)
    try:
        returned = process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        returned = process.wait()
    check(returned == 143, "exact step and repeat: SIGTERM gives status %d, expected 143" % returned)
    os.remove(script)


def main():
    plotvex, scratch = os.path.abspath(sys.argv[1]), sys.argv[2]
    folder = os.path.join(scratch, "interrupts")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    big_gerber.write(os.path.join(folder, "BIG.GBR"), 40)
    subprocess.run([plotvex, "BIG.GBR", "1", "16"], cwd=folder, stdout=subprocess.DEVNULL,
                   stdin=subprocess.DEVNULL, check=True)
    with open(os.path.join(folder, "BIG.SCR"), "rb") as f:
        complete = f.read()
    check(complete.endswith(TRAILER), "the complete run ends with the closing lines")
    for sig, status in ((signal.SIGINT, 130), (signal.SIGTERM, 143), (signal.SIGHUP, 129)):
        interrupt_conversion(plotvex, folder, complete, sig, status)
    interrupt_prompt(plotvex, folder)
    screen_reader_gone(plotvex, folder, complete)
    interrupt_exact_step_repeat(plotvex, folder)
    if not failures:
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
