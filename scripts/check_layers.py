#!/usr/bin/env python3
"""Checks that the folders of src/ include only the folders below them.

Reads the #include lines of every source file under src/ and fails, naming
the file and line, where a folder includes one its layer does not stand on,
where the folders include each other in a circle, or where a file outside
the platform folder includes a header of the operating system.

    scripts/check_layers.py [SRC_DIR]
"""
import re
import sys
from pathlib import Path

# What each folder stands on, from the bottom up. The files directly in src/
# (main.cpp) stand on everything.
STANDS_ON = {
    "platform": set(),
    "core": {"platform"},
    "macro": {"core", "platform"},
    "script": {"macro", "core", "platform"},
    "gerber": {"script", "macro", "core", "platform"},
    # Exact mode is a road of its own, in rooms: shapes is its contract and
    # geometry, the Gerber reader and the EAGLE writer stand on it and never
    # on each other, and run ties them to the driver.
    "exact/shapes": set(),
    "exact/apertures": {"exact/shapes"},
    "exact/gerber": {"exact/apertures", "exact/shapes"},
    "exact/eagle": {"exact/shapes"},
    "exact/layers": {"exact/shapes"},
    "exact/excellon": {"exact/shapes"},
    "exact/preview": {"exact/shapes"},
    "exact/run": {"exact/gerber", "exact/apertures", "exact/excellon", "exact/layers",
                  "exact/eagle", "exact/preview", "exact/shapes", "core", "platform"},
    "app": {"gerber", "script", "macro", "exact/run", "core", "platform"},
}

# Headers of the operating system: only the platform folder knows the system.
SYSTEM_HEADERS = re.compile(r"(windows|conio|io|unistd|termios|poll|dirent|fcntl|sys/.*)\.h")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = ("*.h", "*.cpp")


# Folders whose subfolders are layers of their own.
ROOMED = {"exact"}


def room_of(parts):
    """The layer of a path given as its parts below src/ (the file name last)."""
    if len(parts) < 2:
        return ""
    if parts[0] in ROOMED:
        return "/".join(parts[:2]) if len(parts) > 2 else parts[0]
    return parts[0]


def folder_of(path, src):
    return room_of(path.relative_to(src).parts)


def find_circle(graph):
    """A list of folders that include each other in a circle, or None."""
    done, on_path = set(), []

    def visit(node):
        if node in on_path:
            return on_path[on_path.index(node):] + [node]
        if node in done:
            return None
        on_path.append(node)
        for target in sorted(graph.get(node, ())):
            circle = visit(target)
            if circle:
                return circle
        on_path.pop()
        done.add(node)
        return None

    for node in sorted(graph):
        circle = visit(node)
        if circle:
            return circle
    return None


def main():
    src = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "src")
    faults = []
    graph = {}
    files = sorted(f for pattern in SOURCES for f in src.rglob(pattern))
    for path in files:
        folder = folder_of(path, src)
        if folder and folder not in STANDS_ON:
            faults.append(f"{path}: the folder {folder}/ has no place in the layers")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.groups()
            where = f"{path.relative_to(src.parent)}:{number}"
            if bracket == "<":
                if folder != "platform" and SYSTEM_HEADERS.fullmatch(name):
                    faults.append(f"{where}: <{name}> belongs in platform/")
                continue
            target = room_of(name.split("/")) if "/" in name else folder
            if target == folder:
                continue
            graph.setdefault(folder, set()).add(target)
            if folder and target not in STANDS_ON[folder]:
                faults.append(f"{where}: {folder}/ may not include {name}")
    circle = find_circle(graph)
    if circle:
        faults.append("the folders include each other in a circle: " + " -> ".join(circle))
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"layers: {len(files)} files, every include stands on a lower folder")
    return 0


if __name__ == "__main__":
    sys.exit(main())
