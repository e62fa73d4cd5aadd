#!/usr/bin/python3
"""Reads an EAGLE script as EAGLE would and reports what EAGLE refuses or misreads."""

import argparse
import re
import sys
from dataclasses import dataclass, field

# The editor's command words. A script may shorten one to any prefix that no
# other command shares (the default mode writes "CHA LAY 1 ;").
COMMANDS = (
    "ADD ARC ASSIGN ATTRIBUTE AUTO BOARD BUS CHANGE CIRCLE CLASS CLOSE CONNECT COPY "
    "CUT DELETE DESCRIPTION DIMENSION DISPLAY DRC EDIT ERC EXPORT FRAME GATESWAP GRID "
    "GROUP HELP HOLE INFO INVOKE JUNCTION LABEL LAYER LOCK MARK MEANDER MENU MIRROR "
    "MITER MOVE NAME NET OPEN OPTIMIZE PACKAGE PAD PASTE PIN PINSWAP POLYGON PRINT QUIT "
    "RATSNEST RECT REDO REMOVE RENAME REPLACE RIPUP ROTATE ROUTE RUN SCRIPT SET SHOW "
    "SIGNAL SLICE SMASH SMD SPLIT TECHNOLOGY TEXT UNDO UPDATE USE VALUE VIA WINDOW "
    "WIRE WRITE"
).split()

# The widest line EAGLE draws: 13.1 mm.
MAX_WIDTH_MM = 13.1
WIDTH_SLACK_MM = 1e-6  # five decimals of mil or mm round by less than this
MAX_CURVE_DEGREES = 360.0
MM_PER_UNIT = {"INCH": 25.4, "MIL": 0.0254, "MM": 1.0, "MIC": 0.001}
# Before any GRID the editor's unit is the inch.
START_UNIT = "INCH"
MIN_POLYGON_CORNERS = 3
# EAGLE 5 keeps coordinates in steps of 0.1 micrometre: two neighbouring
# points closer than that on both axes may be one click, which ends a WIRE or
# closes a POLYGON there.
CLICK_MM = 0.0001
# Points written exactly one step apart differ by a hair less in binary.
CLICK_SLACK_MM = 1e-9
# On the layers Top (1), Route2..15 and Bottom (16) wires and polygons are
# signals: one without a signal name that ends on other copper makes the
# editor ask whether to connect the two, in the middle of the script, and
# rectangles and circles there belong to no signal at all.
SIGNAL_LAYERS = range(1, 17)

TOKEN = re.compile(
    r"\s*(?:(?P<string>'(?:[^'\\]|\\.)*'?)|(?P<point>\([^()]*\)?)"
    r"|(?P<radius>@\s*[-+]?(?:\d+\.?\d*|\.\d+))|(?P<semi>;)|(?P<comment>#.*)"
    r"|(?P<number>[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?(?=[\s;()#]|$))|(?P<word>[^\s;()#']+))"
)
LINE_END = re.compile(r"\r\n|\r|\n")
NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?$")


def command_of(word):
    """The command a word names (a whole name or a prefix only one command has), or None."""
    word = word.upper()
    if not word.isalpha():
        return None
    if word in COMMANDS:
        return word
    matches = [c for c in COMMANDS if c.startswith(word)]
    return matches[0] if len(word) >= 2 and len(matches) == 1 else None


@dataclass
class Token:
    kind: str
    text: str
    line: int


@dataclass
class Finding:
    line: int
    rule: str
    message: str


def tokens_of(text):
    """Tokens line by line; each line's first token carries first=True."""
    # The editor ends a line at CR LF, LF or CR only; str.splitlines would also
    # break at bytes such as 0x85 or 0x1c that a comment may carry.
    for number, line in enumerate(LINE_END.split(text), 1):
        pos, first = 0, True
        while pos < len(line):
            m = TOKEN.match(line, pos)
            if not m or m.end() == pos:
                break
            pos = m.end()
            kind = m.lastgroup
            if kind == "comment":
                break
            yield Token(kind, m.group(kind), number), first
            first = False


@dataclass
class State:
    unit: str = START_UNIT
    width: float | None = None  # the width WIRE, ARC, CIRCLE and POLYGON share, in mm
    layer: int | None = None  # the current layer, once a LAYER or CHANGE LAYER set it
    findings: list = field(default_factory=list)

    def add(self, line, rule, message):
        self.findings.append(Finding(line, rule, message))

    def to_mm(self, value):
        return value * MM_PER_UNIT[self.unit]


def point_ok(text):
    """'(1 2)', '(1.5 -2)' and the editor's modifiers ('(R 1 2)', '(@ 1 2)')."""
    if not text.endswith(")"):
        return False
    numbers = [p for p in text[1:-1].split() if NUMBER.match(p)]
    return len(numbers) == 2


def point_mm(state, text):
    """The point's coordinates in mm, or None for a point with modifiers."""
    parts = text.strip("()").split()
    if len(parts) != 2 or not all(NUMBER.match(p) for p in parts):
        return None
    return tuple(state.to_mm(float(p)) for p in parts)


def check_width(state, token, command):
    value = float(token.text)
    state.width = state.to_mm(value)
    if state.width > MAX_WIDTH_MM + WIDTH_SLACK_MM:
        state.add(token.line, "width", f"{command} width {token.text} is {state.width:g} mm, above {MAX_WIDTH_MM} mm")


def check_drawing(state, name, start, args):
    """WIRE, ARC, CIRCLE and POLYGON: the width before the first point, the
    curve angles between points, and a polygon's width and corners."""
    points, width_given, curve_pending = 0, False, False
    corners = []
    for token in args:
        if token.kind == "point":
            points += 1
            curve_pending = False
            at = point_mm(state, token.text)
            if at and corners and corners[-1] and name in ("WIRE", "POLYGON"):
                if all(abs(a - b) < CLICK_MM - CLICK_SLACK_MM for a, b in zip(at, corners[-1])):
                    state.add(token.line, "same-click", f"two neighbouring points of {name} within 0.1 \u00b5m")
            corners.append(at)
        elif token.kind == "number" and points == 0 and not width_given:
            check_width(state, token, name)
            width_given = True
        elif token.kind == "number" and name in ("WIRE", "POLYGON"):
            if curve_pending:
                state.add(token.line, "curve", f"two curve angles in a row in {name}")
            curve_pending = True
            if token.text[0] not in "+-":
                state.add(token.line, "unsigned-curve",
                          f"curve {token.text} in {name} without its sign (the editor reads a new width)")
            if abs(float(token.text)) > MAX_CURVE_DEGREES:
                state.add(token.line, "curve", f"curve angle {token.text} beyond \u00b1360 in {name}")
    if name == "POLYGON" and len(corners) > 1 and corners[0] and corners[-1] != corners[0]:
        state.add(start, "polygon-open", "POLYGON that does not end on its first corner")
    if name == "POLYGON" and points > 0:
        if state.width is not None and state.width == 0.0:
            state.add(start, "polygon-width", "POLYGON of width 0 (the editor fills it with wires of that width)")
        closed = len(corners) > 1 and corners[0] is not None and corners[-1] == corners[0]
        if points - closed < MIN_POLYGON_CORNERS:
            state.add(start, "polygon-corners", f"POLYGON with {points - closed} corner(s)")


def layer_number(token):
    """The layer a number token names, or None."""
    if token.kind != "number":
        return None
    value = float(token.text)
    return int(value) if value == int(value) else None


def check_signal(state, name, start, args):
    """On a signal layer: WIRE and POLYGON under a signal name, no RECT or CIRCLE."""
    if state.layer not in SIGNAL_LAYERS:
        return
    if name in ("RECT", "CIRCLE"):
        state.add(start, "no-signal", f"{name} on signal layer {state.layer} belongs to no signal")
    elif name in ("WIRE", "POLYGON") and not (args and args[0].kind == "string"):
        state.add(start, "unnamed-signal",
                  f"{name} on signal layer {state.layer} without a signal name (the editor may ask to connect it)")


def check_command(state, name, start, args):
    words = [t.text.upper() for t in args if t.kind == "word"]
    if name == "LAYER" and len(args) == 1:
        # "LAYER 1;" makes layer 1 current; "LAYER 1 GBR1;" only names it.
        state.layer = layer_number(args[0])
    elif name == "CHANGE" and len(args) >= 2 and args[0].kind == "word" and len(args[0].text) >= 2 \
            and "LAYER".startswith(args[0].text.upper()):
        state.layer = layer_number(args[1])
    check_signal(state, name, start, args)
    if name == "GRID":
        for word in words:
            for unit in MM_PER_UNIT:
                if word == unit:
                    state.unit = unit
    elif name == "CHANGE" and args and args[0].kind == "word" and args[0].text.upper().startswith("WID"):
        numbers = [t for t in args[1:] if t.kind == "number"]
        if numbers:
            check_width(state, numbers[0], "CHANGE WIDTH")
    elif name in ("WIRE", "ARC", "CIRCLE", "POLYGON"):
        check_drawing(state, name, start, args)


def lint_text(text):
    """Every finding in a script's text, in line order."""
    state = State()
    name, start, args = None, 0, []
    for token, first in tokens_of(text):
        if name is not None and first and token.kind == "word" and command_of(token.text):
            state.add(
                token.line,
                "continuation",
                f"line begins with the command word {token.text} while {name} of line {start} is open",
            )
            check_command(state, name, start, args)
            name = None
        if name is None:
            if token.kind == "semi":
                continue
            command = command_of(token.text) if token.kind == "word" else None
            if command is None:
                state.add(token.line, "unknown-command", f"{token.text} does not begin a command")
                command = "?"
            name, start, args = command, token.line, []
        elif token.kind == "semi":
            check_command(state, name, start, args)
            name = None
        else:
            if token.kind == "point" and not point_ok(token.text):
                state.add(token.line, "point", f"malformed point {token.text}")
            args.append(token)
    if name is not None:
        state.add(start, "unclosed", f"{name} of line {start} is not closed with ';'")
        check_command(state, name, start, args)
    return sorted(state.findings, key=lambda f: f.line)


def lint_file(path):
    with open(path, "rb") as f:
        return lint_text(f.read().decode("latin-1"))


def report(path, findings, limit):
    """Prints at most `limit` findings of each rule and a count per rule."""
    shown = {}
    for f in findings:
        shown[f.rule] = shown.get(f.rule, 0) + 1
        if shown[f.rule] <= limit:
            print(f"{path}:{f.line}: {f.rule}: {f.message}")
    for rule, count in sorted(shown.items()):
        if count > limit:
            print(f"{path}: {rule}: {count - limit} more")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("scripts", nargs="+")
    parser.add_argument("--limit", type=int, default=20, help="findings shown per rule and file (default 20)")
    a = parser.parse_args()
    failed = False
    for path in a.scripts:
        findings = lint_file(path)
        report(path, findings, a.limit)
        failed = failed or bool(findings)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
