#!/usr/bin/python3
"""The board preview against the picture judge's rendering of the same script.

Each board is converted with `plotvex --board --preview`; its picture
(BOARD.svg) is rendered by a real SVG renderer (rsvg-convert, Debian's
librsvg2-bin) and its script by the judge's scr_render.py, layer by layer on
one pixel grid: the window of the picture, at one resolution. Where a layer
is lit in one and dark in the other the preview shows something the script
does not draw (or the other way round). Each layer must keep an IoU of at
least FLOOR (0.98), or have at most 0.1 % of its lit pixels farther than a
pixel from the other picture, as the judge counts thin artwork. Lines thinner
than a pixel are drawn one pixel wide in both, as the editor shows them. A
layer lit
in fewer than 50 pixels in both (an outline thinner than a pixel) is shown,
not judged. The layers of the vias (18) and holes (45) are not compared:
the judge draws no VIA or HOLE (EAGLE makes their copper from its design
rules), the preview shows them as the editor would.

    preview_compare.py PLOTVEX RSVG_CONVERT PICTURE_TOOLS SCRATCH_DIR \
        (--cases CASES_DIR | --modern MODERN_DIR) [--dpi D] [--floor F]

The boards are the cases exact-board-* of CASES_DIR that convert (status 0
expected), or the boards of MODERN_DIR that carry drill files (DRILLS.tsv).
"""
import argparse
import math
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

SVG = "http://www.w3.org/2000/svg"
# Drawn by the preview only: the judge counts VIA and HOLE as not drawn.
PREVIEW_ONLY_LAYERS = {18, 45}
MM_PER_INCH = 25.4
# Half the alpha of a lit pixel: the renderer smooths its edges.
LIT_ALPHA = 128
# A layer whose IoU is below the floor passes when its one-sided pixels
# farther than a pixel from the other picture are at most this share of the
# pixels lit in either (the judge's rule for thin artwork).
BEYOND_SHARE = 0.001
# A layer lit in fewer pixels than this in both pictures (a board outline
# thinner than a pixel) is too thin at the resolution to be judged: shown only.
LEAST_LIT = 50


def case_boards(cases, scratch):
    """(name, folder to convert, arguments) of each board case that converts."""
    boards = []
    for case in sorted(cases.glob("exact-board-*")):
        if (case / "expected" / "status").read_text().strip() != "0":
            continue
        work = scratch / case.name
        shutil.rmtree(work, ignore_errors=True)
        shutil.copytree(case / "in", work)
        args = (case / "args").read_text().split("\n") if (case / "args").exists() else []
        args = [a for a in args if a]
        if "--preview" not in args:
            args.append("--preview")
        boards.append((case.name, work, args))
    return boards


def modern_boards(modern, scratch):
    rows = (modern / "DRILLS.tsv").read_text().splitlines()[1:]
    drills = [row.split("\t")[0] for row in rows if row.split("\t")[4] == "excellon"]
    boards = []
    for number, folder in enumerate(sorted({str(Path(path).parent) for path in drills})):
        work = scratch / f"board{number}"
        shutil.rmtree(work, ignore_errors=True)
        board = work / Path(folder).name
        shutil.copytree(modern / folder, board)
        board.chmod(0o755)
        boards.append((folder, work, ["--board", str(board.relative_to(work)), "--preview"]))
    return boards


def convert(plotvex, work, args):
    """The script and the picture the run names, or a reason it failed."""
    run = subprocess.run([plotvex] + args, cwd=work, capture_output=True, timeout=600)
    screen = run.stdout.decode("utf-8", "replace")
    if run.returncode != 0:
        return None, None, f"status {run.returncode}"
    picture = re.search(r"^Picture of the script: (.*)$", screen, re.M)
    script = screen.strip().splitlines()[-1]
    if not picture:
        return None, None, "no picture"
    return work / script, work / picture.group(1), None


def window(svg_root):
    """The picture's window in mm: left, top (up is +y) and its size."""
    left, minus_top, width, height = (float(v) for v in svg_root.get("viewBox").split())
    return left, -minus_top, width, height


def layer_of(group):
    match = re.fullmatch(r"layer-(\d+)", group.get("class", ""))
    return int(match.group(1)) if match else None


def preview_layer(rsvg, svg_path, layer, size, dpi, scratch):
    """The lit pixels of one layer of the preview, as rsvg-convert draws it."""
    import numpy
    from PIL import Image
    ElementTree.register_namespace("", SVG)
    tree = ElementTree.parse(svg_path)
    root = tree.getroot()
    left, top, _, _ = window(root)
    width_px, height_px = size
    scale = dpi / MM_PER_INCH
    # The window as many whole pixels as the judge's: the same grid.
    root.set("viewBox", f"{left} {-top} {width_px / scale} {height_px / scale}")
    root.set("width", str(width_px))
    root.set("height", str(height_px))
    for child in list(root):
        if child.tag == f"{{{SVG}}}rect":
            root.remove(child)  # the background
    flip = root.find(f"{{{SVG}}}g")
    for group in list(flip):
        if layer_of(group) != layer:
            flip.remove(group)
            continue
        group.set("fill", "#ffffff")
        group.set("stroke", "#ffffff")
        group.set("opacity", "1")
        for shape in group:
            if float(shape.get("stroke-width", "1")) < 1 / scale and shape.get("fill") == "none":
                shape.set("stroke-width", str(1 / scale))
    one = scratch / f"layer-{layer}.svg"
    png = scratch / f"layer-{layer}.png"
    tree.write(one)
    subprocess.run([rsvg, "-w", str(width_px), "-h", str(height_px), "-o", str(png),
                    str(one)], check=True)
    alpha = numpy.array(Image.open(png).convert("RGBA"))[:, :, 3]
    return alpha >= LIT_ALPHA


def grown(mask):
    """The mask and every pixel next to it (eight neighbours)."""
    import numpy
    out = mask.copy()
    padded = numpy.pad(mask, 1)
    height, width = mask.shape
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            out |= padded[dy:dy + height, dx:dx + width]
    return out


def compare(script, picture, dpi, scratch, tools, rsvg):
    """IoU, pixels lit in either and one-sided pixels farther than a pixel
    from the other picture, of each layer: {layer: (iou, either, beyond)}."""
    sys.path.insert(0, str(tools))
    import scr_render
    scene = scr_render.parse_script(str(script))
    root = ElementTree.parse(picture).getroot()
    left, top, width, height = window(root)
    scale = dpi / MM_PER_INCH
    # A line thinner than a pixel is drawn a pixel wide in both pictures, as
    # the editor shows it: thinner, the two renderers light its pixels by
    # different rules (one by pixel centres, one by coverage).
    for shape in scene.objects:
        if shape["kind"] in ("seg", "arc") and 0 < shape.get("w", 0) < 1 / scale:
            shape["w"] = 1 / scale
    size = (max(1, math.ceil(width * scale - 1e-6)), max(1, math.ceil(height * scale - 1e-6)))
    # The judge's window: its top row at the picture's top.
    box = (left, top - size[1] / scale, left + size[0] / scale, top)
    flip = root.find(f"{{{SVG}}}g")
    layers = {layer_of(g) for g in flip if layer_of(g) is not None}
    layers |= {o["layer"] for o in scene.objects}
    results = {}
    for layer in sorted(layers - PREVIEW_ONLY_LAYERS):
        judge = scr_render.render_mask(scene, {layer}, box, dpi, size=size)
        preview = preview_layer(rsvg, picture, layer, size, dpi, scratch)
        both = int((judge & preview).sum())
        either = int((judge | preview).sum())
        beyond = int((judge & ~grown(preview)).sum() + (preview & ~grown(judge)).sum())
        results[layer] = (both / either if either else 1.0, either, beyond,
                          max(int(judge.sum()), int(preview.sum())))
    return results


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("plotvex")
    ap.add_argument("rsvg")
    ap.add_argument("tools", type=Path)
    ap.add_argument("scratch", type=Path)
    ap.add_argument("--cases", type=Path)
    ap.add_argument("--modern", type=Path)
    ap.add_argument("--dpi", type=float, default=600)
    ap.add_argument("--floor", type=float, default=0.98)
    a = ap.parse_args()
    a.scratch.mkdir(parents=True, exist_ok=True)
    boards = case_boards(a.cases, a.scratch) if a.cases else modern_boards(a.modern, a.scratch)
    failures = []
    for name, work, args in boards:
        script, picture, fault = convert(a.plotvex, work, args)
        if fault:
            failures.append(f"{name}: {fault}")
            continue
        results = compare(script, picture, a.dpi, work, a.tools, a.rsvg)
        shown = ", ".join(f"{layer}: {iou:.4f}/{beyond}" for layer, (iou, _, beyond, _) in
                          results.items())
        print(f"{name}: IoU/pixels beyond 1 px by layer at {a.dpi:g} dpi: {shown}")
        for layer, (iou, either, beyond, lit) in results.items():
            if lit < LEAST_LIT:
                continue
            # Faithful as the judge counts it: thin artwork is within a
            # pixel where its IoU is low from edges alone.
            if iou < a.floor and beyond > BEYOND_SHARE * either:
                failures.append(f"{name}: layer {layer}: IoU {iou:.4f} below {a.floor}, "
                                f"{beyond} of {either} lit pixels farther than a pixel apart")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
