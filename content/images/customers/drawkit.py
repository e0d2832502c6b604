"""Small drawing kit of the customer and board-overlay generators.

Pictures are SVG text in the house look (dark chocolate outline with round
joins, top-to-bottom gradients from light to deep, white highlights at 55 %),
rendered by rsvg-convert at the exact pixel size the game draws them.  A
strip is one SVG: every cell is drawn in its own translated group.
"""
import argparse
import base64
import os
import shutil
import subprocess
import sys
import tempfile

OUT = "#5A3825"
HL = 'fill="#FFFFFF" opacity="0.55"'

SPONGE = ("#F6D7A7", "#E7B982")
PINK = ("#FFC6D9", "#F49CBB")
CHOC = ("#8B5A3C", "#6B4029")
CREAM = ("#FFF4DC", "#F3E2B8")
MINT = ("#C8F0DA", "#9BDDB9")
BLUE = ("#C9CCF6", "#9FA4E8")
LEMON = ("#FFF2A8", "#F6DC6A")
WOOD = ("#D9A066", "#B97A45")
METAL = ("#DCE6EE", "#A9B8C4")
WHITE = ("#FFFFFF", "#E6EDF2")
BERRY = "#E8474C"
LEAF = "#6DBE5B"
GOLD = ("#FFE78A", "#F2B93B")
HEART = ("#FF8A9A", "#E8474C")


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def st(width):
    return ('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
            % (OUT, fmt(width)))


def pts(points):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


class Svg:
    """An SVG document of a fixed pixel size with its own gradients."""

    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.defs = []
        self.body = []
        self._n = 0
        self._cache = {}

    def uid(self, prefix="d"):
        self._n += 1
        return "%s%d" % (prefix, self._n)

    def grad(self, pair, deep=None):
        """Top-to-bottom gradient over the filled shape's own box."""
        light, deep = pair if isinstance(pair, tuple) else (pair, deep)
        key = ("l", light, deep)
        if key not in self._cache:
            gid = self.uid("g")
            self.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
                             '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
                             '</linearGradient>' % (gid, light, deep))
            self._cache[key] = "url(#%s)" % gid
        return self._cache[key]

    def radial(self, colour, inner_op, outer_op):
        key = ("r", colour, inner_op, outer_op)
        if key not in self._cache:
            gid = self.uid("r")
            self.defs.append('<radialGradient id="%s"><stop offset="0" stop-color="%s" stop-opacity="%s"/>'
                             '<stop offset="1" stop-color="%s" stop-opacity="%s"/></radialGradient>'
                             % (gid, colour, fmt(inner_op), colour, fmt(outer_op)))
            self._cache[key] = "url(#%s)" % gid
        return self._cache[key]

    def add(self, text):
        self.body.append(text)

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, "".join(self.defs), "\n".join(self.body)))


def heart(x, y, s, fill, sw):
    """A heart about 2 s wide centred on (x, y), outlined sw wide."""
    k = s / 10.0
    return ('<path transform="translate(%s %s) scale(%s)" d="M0 8 C-6 3 -11 -1 -11 -5 C-11 -9 -8 -11 -5 -11 '
            'C-3 -11 -1 -10 0 -8 C1 -10 3 -11 5 -11 C8 -11 11 -9 11 -5 C11 -1 6 3 0 8 Z" fill="%s" %s/>'
            % (fmt(x), fmt(y), fmt(k), fill, st(sw / k)))


def star(x, y, r, fill, sw, inner=0.5, rot=0.0):
    """A five-pointed star with slightly rounded points."""
    import math
    p = []
    for i in range(10):
        a = math.radians(rot) - math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * inner
        p.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return '<polygon points="%s" fill="%s" %s/>' % (pts(p), fill, st(sw))


def clipped(svg, w, h, body):
    """body cut to the cell (0, 0, w, h), so that nothing spills into the
    next cell of a strip."""
    cid = svg.uid("k")
    svg.defs.append('<clipPath id="%s"><rect width="%d" height="%d"/></clipPath>' % (cid, w, h))
    return '<g clip-path="url(#%s)">%s</g>' % (cid, body)


def mid(pair):
    """The colour halfway between a pair's light and deep tone."""
    a, b = pair
    return "#" + "".join("%02X" % ((int(a[i:i + 2], 16) + int(b[i:i + 2], 16)) // 2) for i in (1, 3, 5))


def darker(colour, f=0.7):
    return "#" + "".join("%02X" % int(int(colour[i:i + 2], 16) * f) for i in (1, 3, 5))


def render(svg, png_path, svg_dir):
    """Writes the SVG into svg_dir and renders it at its own size."""
    name = os.path.splitext(os.path.basename(png_path))[0]
    src = os.path.join(svg_dir, name + ".svg")
    with open(src, "w", encoding="ascii") as f:
        f.write(svg.text())
    subprocess.run(["rsvg-convert", "-w", str(svg.w), "-h", str(svg.h), src, "-o", png_path], check=True)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def embed(path, x, y, w=None, h=None, extra=""):
    """An <image> element holding a PNG file inline (for sheets and scenes)."""
    if w is None:
        w, h = png_size(path)
    with open(path, "rb") as f:
        data = base64.b64encode(f.read()).decode("ascii")
    return ('<image x="%s" y="%s" width="%s" height="%s" preserveAspectRatio="none" %s '
            'href="data:image/png;base64,%s"/>' % (fmt(x), fmt(y), fmt(w), fmt(h), extra, data))


class Rows:
    """The resource rows of one generator, in the table's form."""

    def __init__(self, path):
        self.path = path
        self.rows = []

    def add(self, rid, file, rows=1, cols=1, flags="-", group="Game"):
        self.rows.append((rid, group, file, rows, cols, flags))

    def write(self):
        with open(self.path, "w", encoding="ascii", newline="\n") as f:
            f.write("# id\tgroup\tfile\trows\tcols\tflags\n")
            for r in self.rows:
                f.write("%s\t%s\t%s\t%d\t%d\t%s\n" % r)


def main(doc, prog, build, sheet):
    """The command line of a generator: build(svg_dir) renders everything
    and returns what it made; sheet(made, png, svg_dir) draws the contact
    sheet asked for with --sheet."""
    ap = argparse.ArgumentParser(description=doc.split("\n")[0])
    ap.add_argument("--sheet", help="also write a contact sheet PNG (or sheets named after it)")
    ap.add_argument("--keep-svg", help="keep the SVG sources in this folder")
    args = ap.parse_args()
    if shutil.which("rsvg-convert") is None:
        sys.exit("%s: rsvg-convert is missing (scripts/content-tools.sh installs it)" % prog)
    svg_dir = args.keep_svg or tempfile.mkdtemp(prefix="art-")
    os.makedirs(svg_dir, exist_ok=True)
    try:
        made = build(svg_dir)
        if args.sheet:
            sheet(made, args.sheet, svg_dir)
    finally:
        if not args.keep_svg:
            shutil.rmtree(svg_dir, ignore_errors=True)
    print("%s: %d pictures" % (prog, len(made)))
