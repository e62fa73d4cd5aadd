"""Lists the real Gerber fixtures beside the repository: path, folder and CAD system."""

import csv
import os
import re
from dataclasses import dataclass

# The two fixture folders, named by their first path component in every table
# ("real/gerbv/example/…", "modern/vuoz+wingman/…") so that a name is unique.
REAL = "real"
MODERN = "modern"


# What the editor cannot draw without cutting: clear polarity, a negative
# image, a hole in a rectangle, obround or polygon aperture ("%ADD11R,1X2X0.5*%",
# "%ADD12P,1X6X0X0.3*%").
CLEAR_POLARITY = re.compile(rb"%\s*LPC", re.I)
NEGATIVE_IMAGE = re.compile(rb"IPNEG", re.I)
HOLED_APERTURE = re.compile(
    rb"ADD\d+\s*(?:[RO]\s*,\s*[^X*%]+(?:X[^X*%]+){2,}|P\s*,\s*[^X*%]+(?:X[^X*%]+){3,})\*", re.I
)


def has_clear_shapes(path):
    """True when the file draws something clear, which exact mode must cut."""
    with open(path, "rb") as f:
        data = f.read()
    return any(p.search(data) for p in (CLEAR_POLARITY, NEGATIVE_IMAGE, HOLED_APERTURE))


@dataclass(frozen=True)
class Fixture:
    name: str  # "real/…" or "modern/…", the key in every table
    path: str  # absolute path of the Gerber file
    cad: str  # the CAD system that wrote it, short


def default_root():
    """The corpus of real Gerber files, which stays outside the repository: the
    folder the environment variable PLOTVEX_CORPUS names, else ../shared/fixtures
    beside the repository."""
    if os.environ.get("PLOTVEX_CORPUS"):
        return os.environ["PLOTVEX_CORPUS"]
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.normpath(os.path.join(here, "..", "..", "..", "shared", "fixtures"))


def short_cad(text):
    """'KiCad 5.1.0-rc2-unknown-036be7d~80~…' -> 'KiCad 5.1.0';
    'Altium Designer 19.1.7 (138)' -> 'Altium Designer 19.1.7'."""
    text = text.split(" (")[0].strip()
    return re.sub(r"^(KiCad \d+(\.\d+)*)[-~+].*$", r"\1", text)


def real_cad_systems(folder):
    """The CAD system column of the real folder's README table, by path."""
    systems = {}
    readme = os.path.join(folder, "README.md")
    if not os.path.exists(readme):
        return systems
    header = None
    with open(readme, encoding="utf-8") as f:
        for line in f:
            if not line.startswith("|"):
                header = None
                continue
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if header is None:
                header = cells
                continue
            if "path" in header and "CAD system" in header and not set(cells[0]) <= set("-: "):
                systems[cells[header.index("path")]] = cells[header.index("CAD system")]
    return systems


def read_tsv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE))


def list_fixtures(root):
    """Every fixture of root/real (expected.tsv) and root/modern (MANIFEST.tsv),
    in the tables' order. A folder that is missing contributes nothing."""
    fixtures = []
    real = os.path.join(root, REAL)
    real_table = os.path.join(real, "expected.tsv")
    if os.path.exists(real_table):
        systems = real_cad_systems(real)
        for row in read_tsv(real_table):
            rel = row["path"]
            fixtures.append(
                Fixture(f"{REAL}/{rel}", os.path.join(real, rel), systems.get(rel, "-"))
            )
    modern = os.path.join(root, MODERN)
    modern_table = os.path.join(modern, "MANIFEST.tsv")
    if os.path.exists(modern_table):
        for row in read_tsv(modern_table):
            rel = row["path"]
            fixtures.append(
                Fixture(f"{MODERN}/{rel}", os.path.join(modern, rel), short_cad(row["cad_system"]))
            )
    return fixtures


def fixtures_present(root):
    return all(
        os.path.exists(os.path.join(root, folder, table))
        for folder, table in ((REAL, "expected.tsv"), (MODERN, "MANIFEST.tsv"))
    )
