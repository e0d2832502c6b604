"""Small drawing kit shared by the picture generators (kitchen, heroine,
themes, customers, HUD).

Pictures are built as SVG text with the house look (dark chocolate outline,
round joins, top-to-bottom gradients, white highlights at 55 %), rendered by
rsvg-convert at the exact pixel size drawn.  Strips are drawn cell by cell
into one SVG, each cell translated into place.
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

# palette pairs (light, deep)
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
GOLD = ("#FFE78A", "#F2B93B")
HEART = ("#FF8A9A", "#E8474C")
TILE = "#EAF4F7"
BERRY = "#E8474C"
LEAF = "#6DBE5B"


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def st(width):
    return ('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
            % (OUT, fmt(width)))


def pts(points):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


class Svg:
    """An SVG document of a fixed pixel size with its own gradient defs."""

    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.defs = []
        self.body = []
        self._ids = 0
        self._cache = {}

    def uid(self, prefix="d"):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    def grad(self, light, deep=None, y0=None, y1=None, x=False):
        """A top-to-bottom gradient (left-to-right when x is set)."""
        if isinstance(light, tuple):
            light, deep = light
        key = (light, deep, y0, y1, x)
        if key in self._cache:
            return self._cache[key]
        gid = self.uid("g")
        axis = ('x1="0" y1="0" x2="1" y2="0"' if x else 'x1="0" y1="0" x2="0" y2="1"')
        if y0 is not None:
            axis = ('gradientUnits="userSpaceOnUse" x1="0" y1="%s" x2="0" y2="%s"' % (fmt(y0), fmt(y1)))
        self.defs.append('<linearGradient id="%s" %s><stop offset="0" stop-color="%s"/>'
                         '<stop offset="1" stop-color="%s"/></linearGradient>' % (gid, axis, light, deep))
        ref = "url(#%s)" % gid
        self._cache[key] = ref
        return ref

    def radial(self, inner, outer, inner_op=1.0, outer_op=1.0):
        key = ("r", inner, outer, inner_op, outer_op)
        if key in self._cache:
            return self._cache[key]
        gid = self.uid("r")
        self.defs.append('<radialGradient id="%s"><stop offset="0" stop-color="%s" stop-opacity="%s"/>'
                         '<stop offset="1" stop-color="%s" stop-opacity="%s"/></radialGradient>'
                         % (gid, inner, fmt(inner_op), outer, fmt(outer_op)))
        ref = "url(#%s)" % gid
        self._cache[key] = ref
        return ref

    def clip(self, inner):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, inner))
        return "url(#%s)" % cid

    def add(self, s):
        self.body.append(s)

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


def cell(dx, dy, w, h, body):
    """One cell of a strip at (dx, dy), clipped to its own rectangle so that
    nothing bleeds into the next cell."""
    return ('<svg x="%d" y="%d" width="%d" height="%d" viewBox="0 0 %d %d" overflow="hidden">%s</svg>'
            % (dx, dy, w, h, w, h, body))


def render(svg, png_path, svg_dir):
    """Writes the SVG beside the others and renders it at its own size."""
    name = os.path.splitext(os.path.basename(png_path))[0]
    src = os.path.join(svg_dir, name + ".svg")
    with open(src, "w", encoding="ascii") as f:
        f.write(svg.text())
    subprocess.run(["rsvg-convert", "-w", str(svg.w), "-h", str(svg.h), src, "-o", png_path], check=True)
    return png_path


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def png_href(path):
    with open(path, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode("ascii")


def embed(path, x, y, w=None, h=None, extra=""):
    """An <image> element holding a PNG file inline (for sheets and scenes)."""
    if w is None:
        w, h = png_size(path)
    return ('<image x="%s" y="%s" width="%s" height="%s" preserveAspectRatio="none" %s '
            'href="%s"/>' % (fmt(x), fmt(y), fmt(w), fmt(h), extra, png_href(path)))


class Rows:
    """The resource rows one generator writes beside its pictures."""

    def __init__(self, tsv_path, container_dir=""):
        self.path, self.dir = tsv_path, container_dir
        self.rows = []

    def add(self, rid, group, file_name, rows=1, cols=1, flags="-"):
        self.rows.append((rid, group, self.dir + file_name, rows, cols, flags))

    def write(self):
        with open(self.path, "w", encoding="ascii", newline="\n") as f:
            f.write("# id\tgroup\tfile\trows\tcols\tflags\n")
            for r in self.rows:
                f.write("%s\t%s\t%s\t%d\t%d\t%s\n" % r)


def contact_sheet(items, out_png, svg_dir, cols=6, cell=(200, 200), bg=TILE, max_w=None):
    """A grid of pictures with their names; tall or wide strips are scaled to fit a cell."""
    cw, ch = cell
    rows = (len(items) + cols - 1) // cols
    W, H = cols * cw, rows * (ch + 14)
    body = ['<rect width="%d" height="%d" fill="%s"/>' % (W, H, bg)]
    for i, (label, path) in enumerate(items):
        w, h = png_size(path)
        s = min(1.0, (cw - 8) / w, (ch - 8) / h)
        x = (i % cols) * cw + (cw - w * s) / 2
        y = (i // cols) * (ch + 14) + (ch - h * s) / 2
        body.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#C0CCD4"/>'
                    % ((i % cols) * cw + 1, (i // cols) * (ch + 14) + 1, cw - 2, ch - 2))
        body.append('<image x="%s" y="%s" width="%s" height="%s" href="%s"/>'
                    % (fmt(x), fmt(y), fmt(w * s), fmt(h * s), png_href(path)))
        body.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="10" fill="#333">%s %dx%d</text>'
                    % ((i % cols) * cw + 4, (i // cols) * (ch + 14) + ch + 10, label[:26], w, h))
    src = os.path.join(svg_dir, "sheet_%s.svg" % os.path.basename(out_png)[:-4])
    with open(src, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>' % (W, H, "".join(body)))
    subprocess.run(["rsvg-convert", src, "-o", out_png], check=True)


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


def run(doc, name, build, made, rows, sheet_cols=8, sheet_cell=(170, 170)):
    """A generator's command line for builders that fill made (id, png) and
    rows: the rows are written once everything is drawn, and --sheet draws
    the standard contact sheet."""
    def build_all(svg_dir):
        build(svg_dir)
        rows.write()
        return made

    main(doc, name, build_all,
         lambda m, png, svg_dir: contact_sheet(m, png, svg_dir, cols=sheet_cols, cell=sheet_cell))
