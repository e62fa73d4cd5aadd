"""A large Gerber file for the tests that need a conversion of a few seconds.

Two aperture macros (so that macro files exist while it runs), then rows of
flashes and draws with unequal X and Y formats, CR LF line ends, M02 at the end.
"""

HEADER = [
    "G04 A long conversion for the interrupt and terminal tests*",
    "%FSLAX24Y35*%",
    "%MOMM*%",
    "%AMD20*",
    "1,1,1.27,0,0*",
    "20,1,0.25,-0.75,0,0.75,0,0*",
    "%",
    "%AMD21*",
    "1,1,1.0,0,0*",
    "21,1,2.0,0.5,0,0,0*",
    "%",
    "%ADD10C,0.25*%",
    "%ADD11R,1.5X0.8*%",
    "%ADD20D20*%",
    "%ADD21D21*%",
]


def write(path, megabytes):
    """Writes about megabytes of Gerber data to path."""
    row = []
    for i in range(200):
        x, y = 10000 + i * 250, 200000 + (i % 7) * 3000
        row.append("D%d*" % (20 + i % 2))
        row.append("X%dY%dD03*" % (x, y))
        row.append("D10*")
        row.append("X%dY%dD02*" % (x, y + 1000))
        row.append("X%dY%dD01*" % (x + 200, y + 1500))
        row.append("D11*")
        row.append("X%dY%dD03*" % (x + 100, y + 2000))
    block = ("\r\n".join(row) + "\r\n").encode()
    with open(path, "wb") as f:
        f.write(("\r\n".join(HEADER) + "\r\n").encode())
        for _ in range(int(megabytes * 1e6 / len(block)) + 1):
            f.write(block)
        f.write(b"M02*\r\n")
