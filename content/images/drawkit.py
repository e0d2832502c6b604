"""The drawing kit every picture generator shares: the house look built as
SVG text (dark chocolate outline with round joins, top-to-bottom gradients,
white highlights at 55 %, shade at 35 %), shades worked out from the
palette's colours (content/images/palette.py), strips of cells, rendering by
rsvg-convert at the exact pixel size drawn, resource rows and contact sheets.

Two ways of drawing use it: generators that build an Svg and render it here
(kitchen, heroine, themes, customers, HUD, cakes), and generators that write
SVG sources beside their pictures for scripts/make-content.sh to render
(content/art.py, gameui/make_gameui.py) with svg(), gradients() and friends.
"""
import argparse
import base64
import math
import os
import shutil
import subprocess
import sys
import tempfile

import palette as P

HL = 'fill="%s" opacity="0.55"' % P.WHITE
# A mask keeps what it paints white and cuts what it paints black: these are
# mask values, not colours of the palette.
MASK_KEEP, MASK_CUT = "white", "black"

# Gradients by id for the SVG-writing generators: gradients("frost") defines
# url(#frost).
GRADIENTS = {
    "sponge": P.SPONGE,
    "frost": P.FROSTING,
    "choc": P.CHOCOLATE,
    "cream": P.CREAM,
    "mint": P.MINT,
    "blue": P.BLUEBERRY,
    "lemon": P.LEMON,
    "wood": P.WOOD,
    "metal": P.METAL,
    "plate": P.PLATE,
    "sky": P.SKY,
    "glow": P.GLOW,
}


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def st(width):
    return ('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
            % (P.OUTLINE, fmt(width)))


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

    def shade_mask(self, x0, x1):
        """A mask for shade that deepens towards the right: none at x0, 35 %
        from x1 on."""
        mid = self.uid("m")
        self.defs.append(
            '<linearGradient id="%sg" gradientUnits="userSpaceOnUse" x1="%s" y1="0" x2="%s" y2="0">'
            '<stop offset="0" stop-color="%s" stop-opacity="0"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0.35"/></linearGradient>'
            '<mask id="%s" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
            '<rect width="%d" height="%d" fill="url(#%sg)"/></mask>'
            % (mid, fmt(x0), fmt(x1), MASK_KEEP, MASK_KEEP, mid, self.w, self.h, self.w, self.h, mid))
        return "url(#%s)" % mid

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


def _rgb(colour):
    return [int(colour[i:i + 2], 16) for i in (1, 3, 5)]


def _hex(channels):
    return "#" + "".join("%02X" % max(0, min(255, int(c))) for c in channels)


def mid(pair):
    """The colour halfway between a pair's light and deep tone."""
    a, b = pair[:2]
    return _hex((x + y) // 2 for x, y in zip(_rgb(a), _rgb(b)))


def darker(colour, f=0.7):
    """The colour with every channel scaled by f."""
    return _hex(c * f for c in _rgb(colour))


def lighter(colour, t):
    """The colour taken the fraction t of the way to white."""
    return mix(colour, P.WHITE, t)


def mix(a, b, t):
    """The colour the fraction t of the way from a to b."""
    return _hex(x + (y - x) * t for x, y in zip(_rgb(a), _rgb(b)))


# ---------------------------------------------------------------- people
# The habits every character shares (the customers and Posy): dot eyes with
# a white glint, pink cheeks, limbs as a round stroke inside an outline
# stroke, round hands.
CHEEK = f'<g fill="{P.FROSTING[1]}" opacity="0.6">%s</g>'


def dot_eye(x, y, rx=2.6, ry=3.2):
    """A dark dot eye with its white glint to the top right."""
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (fmt(x), fmt(y), fmt(rx), fmt(ry), P.OUTLINE)
            + '<circle cx="%s" cy="%s" r="1" fill="%s"/>' % (fmt(x + 0.9), fmt(y - 1.2), P.WHITE))


def limb(d, width, fill, sw):
    """An arm or a leg along the path d: a round stroke of fill, width wide,
    inside an outline sw wide on each side."""
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
            % (d, P.OUTLINE, fmt(width + 2 * sw), d, fill, fmt(width)))


def hand(svg, x, y, r, colour, sw):
    """A round hand (or a ball of a foot) filled with the colour pair's gradient."""
    return '<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (fmt(x), fmt(y), fmt(r), svg.grad(colour), st(sw))


# ---------------------------------------------------------------- SVG sources
def svg(width, height, defs, body):
    """An SVG document's text."""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def grad(gid, top, bottom):
    """One top-to-bottom gradient from the top colour to the bottom one."""
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


def gradients(*names):
    """Top-to-bottom gradients, light to deep, with the ids of GRADIENTS."""
    return "".join(grad(n, *GRADIENTS[n]) for n in names)


def stroke(width):
    """The outline's attributes (unlike st(), the width as given)."""
    return (f'stroke="{P.OUTLINE}" stroke-width="{width}" stroke-linejoin="round" '
            f'stroke-linecap="round"')


def highlight(shapes):
    return f'<g fill="{P.WHITE}" opacity="0.55">{shapes}</g>'


def shade(colour, shapes):
    return f'<g fill="{colour}" opacity="0.35">{shapes}</g>'


def cell(dx, dy, w, h, body):
    """One cell of a strip at (dx, dy), clipped to its own rectangle so that
    nothing bleeds into the next cell."""
    return ('<svg x="%d" y="%d" width="%d" height="%d" viewBox="0 0 %d %d" overflow="hidden">%s</svg>'
            % (dx, dy, w, h, w, h, body))


def render(svg, png_path, svg_dir):
    """Writes the SVG beside the others and renders it at its own size."""
    return render_text(svg.text(), svg.w, svg.h, png_path, svg_dir)


def render_text(text, w, h, png_path, svg_dir):
    """Writes an SVG document's text into svg_dir and renders it at w x h."""
    name = os.path.splitext(os.path.basename(png_path))[0]
    src = os.path.join(svg_dir, name + ".svg")
    with open(src, "w", encoding="ascii") as f:
        f.write(text)
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), src, "-o", png_path], check=True)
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


def contact_sheet(items, out_png, svg_dir, cols=6, cell=(200, 200), bg=P.TILES, max_w=None):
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
        body.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="%s"/>'
                    % ((i % cols) * cw + 1, (i // cols) * (ch + 14) + 1, cw - 2, ch - 2, P.GROUT))
        body.append('<image x="%s" y="%s" width="%s" height="%s" href="%s"/>'
                    % (fmt(x), fmt(y), fmt(w * s), fmt(h * s), png_href(path)))
        body.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="10" fill="%s">%s %dx%d</text>'
                    % ((i % cols) * cw + 4, (i // cols) * (ch + 14) + ch + 10, P.OUTLINE, label[:26], w, h))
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


def write_pictures(here, pictures, rows_file, group_of):
    """Writes each (id, name, draw) picture's SVG under content/images and the
    generator's resource rows (id, group, file, one cell) beside it."""
    rows = ["# id\tgroup\tfile\trows\tcols\tflags"]
    for rid, name, draw in pictures:
        with open(os.path.join(here, "..", name + ".svg"), "w", encoding="ascii") as f:
            f.write(draw())
        rows.append(f"{rid}\t{group_of(rid)}\t{name}.png\t1\t1\t-")
    with open(os.path.join(here, rows_file), "w", encoding="ascii") as f:
        f.write("\n".join(rows) + "\n")
