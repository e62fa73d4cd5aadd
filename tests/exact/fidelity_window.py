"""Finds a compare window that holds a file's artwork when the coarse window is too large."""

import importlib.util
import json
import math
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

Image.MAX_IMAGE_PIXELS = None

# compare.py sizes its window from a coarse scan of the Gerber file that
# counts every coordinate and whole arc circles; on some files (drill maps,
# assembly drawings) that window is half a metre wide: 400 Mpixel and 3 GB
# per file at 1000 dpi. Above this many pixels the window is found from the
# lit pixels of a low-resolution picture instead.
PIXEL_BUDGET = 60e6
PROBE_PIXELS = 8e6
MARGIN_MM = 1.0
# Any grey counts: gerbv's anti-aliased thin lines are faint at probe resolution.
LIT = 1
TOO_LARGE = re.compile(r"window of (\d+)x(\d+) pixels is too large")


def load_compare(compare_py):
    spec = importlib.util.spec_from_file_location("fidelity_compare", compare_py)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def coarse_pixels(compare_py, gerber, dpi):
    """The pixels of compare.py's window from the Gerber side alone, or 0."""
    extent = load_compare(compare_py).gerber_extent_mm(gerber)
    if extent is None:
        return 0.0
    px = 25.4 / dpi
    return ((extent[2] - extent[0]) / px + 1) * ((extent[3] - extent[1]) / px + 1)


def refused_pixels(message):
    """The window compare.py refused as too large, from its message, or 0."""
    m = TOO_LARGE.search(message)
    return float(m.group(1)) * float(m.group(2)) if m else 0.0


def lit_box(picture, window_mm, size):
    """The mm box of the lit pixels of a picture that covers window_mm, or None."""
    lit = np.asarray(Image.open(picture).convert("L")) >= LIT
    rows, cols = np.nonzero(lit)
    if rows.size == 0:
        return None
    x0, y0, x1, y1 = window_mm
    width, height = size
    px = (x1 - x0) / width
    # Row 0 is the top of the picture.
    return (x0 + cols.min() * px, y1 - (rows.max() + 1) * px, x0 + (cols.max() + 1) * px, y1 - rows.min() * px)


def widened(box, slack):
    return (box[0] - slack, box[1] - slack, box[2] + slack, box[3] + slack)


def probe_bbox(compare_py, gerber, script, dpi, pixels, cwd):
    """Renders both pictures at a resolution that gives about PROBE_PIXELS and
    returns the boxes of what is lit in gerbv's picture and in either picture,
    widened by MARGIN_MM; None for a box where nothing is lit, or both None
    when the probe fails."""
    probe_dpi = max(1, int(dpi * math.sqrt(PROBE_PIXELS / pixels)))
    with tempfile.TemporaryDirectory(prefix="fidelity-probe-") as keep:
        command = [
            sys.executable,
            compare_py,
            gerber,
            script,
            "--dpi",
            str(probe_dpi),
            "--json",
            "--keep",
            keep,
            "--diff",
            os.path.join(keep, "diff.png"),
        ]
        done = subprocess.run(command, cwd=cwd, capture_output=True)
        if done.returncode != 0:
            return None, None
        result = json.loads(done.stdout)
        gerber_box, script_box = (
            lit_box(os.path.join(keep, name), result["window_mm"], result["pixels"])
            for name in ("gerbv.png", "script.png")
        )
    boxes = [b for b in (gerber_box, script_box) if b]
    if not boxes:
        return None, None
    # One probe pixel of slack on each side for what the coarse picture drops.
    slack = MARGIN_MM + 25.4 / probe_dpi
    either = (
        min(b[0] for b in boxes),
        min(b[1] for b in boxes),
        max(b[2] for b in boxes),
        max(b[3] for b in boxes),
    )
    return (widened(gerber_box, slack) if gerber_box else None), widened(either, slack)


def fitting_dpi(bbox, dpi):
    """The dpi, lowered where needed so that the box stays within PIXEL_BUDGET.
    Given the Gerber picture's box, it is the same for every script of a file."""
    width_in = (bbox[2] - bbox[0]) / 25.4
    height_in = (bbox[3] - bbox[1]) / 25.4
    pixels = width_in * height_in * dpi * dpi
    if pixels <= PIXEL_BUDGET:
        return dpi
    return int(dpi * math.sqrt(PIXEL_BUDGET / pixels))


def bbox_option(bbox):
    return ",".join(f"{v:.4f}" for v in bbox)
