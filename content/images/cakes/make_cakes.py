#!/usr/bin/env python3
"""Draws every cake layer, every cake decoration and the cookie.

Each picture is written as SVG and rendered with rsvg-convert at its own
pixel size; the PNGs land beside this script.  The same numbers give the
stacking heights, so the script also writes the cake catalogue
(config/MainConfig/cakes.xml) and the resource rows of every picture
(resources-rows.tsv).

How a cake is put together on screen: every layer image is centred on the
cake's x and its bottom edge sits on the running stack position; a layer's
`height` moves the stack position up for the layers above it and its
`height_d` lowers the layer itself.  The bases here keep their top-face
centre as the next stack position, so the frosting (drawn back down by the
same amount) covers its base exactly, the upper tier stands on the centre of
the tier below and a decoration stands on the centre of the top tier.

All pictures are drawn at scale 1.0 of the game's cake; the game draws a cake
at its depth scale (0.6 at the bottom of the screen, 0.4 at the top), so the
outline of 3 px here is the art's 1.5 px on screen.

Usage: make_cakes.py [--sheet FILE.png] [--keep-svg DIR]
"""
import argparse
import base64
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True   # leave no caches beside the committed pictures
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import drawkit as K  # noqa: E402
import palette as P  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(os.path.dirname(HERE))
CAKES_XML = os.path.join(CONTENT, "config", "MainConfig", "cakes.xml")
ROWS_TSV = os.path.join(HERE, "resources-rows.tsv")
# Where the pictures are, as content/resources.tsv names files: below
# content/images/ (the image container's root), with '/'.
CONTAINER_DIR = "cakes/"

OUT = P.OUTLINE
SW = 3.0                 # outline width at scale 1.0 (1.5 px on screen)
SQUASH = 0.55            # how flat a top face looks from the shop's view
WHITE_HL = K.HL

SHAPES = ["EGG", "TREE", "CIRCLE", "RECT", "STAR", "PUMPKIN", "TRIA", "HEART"]
FROSTS = [  # (name, light, deep, shade)
    ("strawberry", *P.FROSTING, P.FROSTING_SHADE),
    ("chocolate", P.CHOCOLATE_FROSTING, P.CHOCOLATE[1], P.CHOCOLATE_SHADE),
    ("mint", *P.MINT, P.MINT_SHADE),
    ("blueberry", *P.BLUEBERRY, P.BLUEBERRY_SHADE),
]
DECORATIONS = ["RINGS", "CANDLE", "ROSE", "STRAWBERRY",
               "DORRIN", "SHIP", "QUIBEL", "SNAIL"]
SPONGE = (*P.SPONGE, P.SPONGE_SHADE)
SPONGE_TOP = P.SPONGE_TOP
CREAM = P.CREAM

# Tier sizes: half width of the top face, side depth, frosting band, longest
# drip, and how far the tier stands above the frosting of the tier below it.
TIERS = {
    "L": dict(r=52.0, depth=30.0, band=9.0, drip=9.0, lift=2.0),
    "SM": dict(r=36.0, depth=22.0, band=7.0, drip=7.0, lift=2.0),
}
DEC_SCALE = {"L": 1.0, "SM": 0.8}
DEC_SINK = {"L": 4, "SM": 3}


# ---------------------------------------------------------------- shapes
def _rounded_polygon(points, radius, steps=8):
    """Corners cut by quadratic curves, sampled."""
    out = []
    n = len(points)
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        d0 = math.dist(p0, p1)
        d2 = math.dist(p1, p2)
        r = min(radius, d0 / 2.5, d2 / 2.5)
        a = (p1[0] + (p0[0] - p1[0]) * r / d0, p1[1] + (p0[1] - p1[1]) * r / d0)
        b = (p1[0] + (p2[0] - p1[0]) * r / d2, p1[1] + (p2[1] - p1[1]) * r / d2)
        for s in range(steps + 1):
            t = s / steps
            out.append(((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * p1[0] + t * t * b[0],
                        (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * p1[1] + t * t * b[1]))
    return out


def _raw_shape(name):
    n = 240
    ts = [2 * math.pi * i / n for i in range(n)]
    if name == "CIRCLE":
        return [(math.cos(t), math.sin(t)) for t in ts]
    if name == "EGG":   # narrow end at the back
        pts = []
        for t in ts:
            v = math.sin(t)
            pts.append((0.8 * math.cos(t) * (1 + 0.16 * v), v))
        return pts
    if name == "PUMPKIN":  # eight lobes with notches between them
        return [((0.9 + 0.1 * abs(math.cos(4 * t + math.pi / 2))) * math.cos(t),
                 (0.9 + 0.1 * abs(math.cos(4 * t + math.pi / 2))) * math.sin(t))
                for t in ts]
    if name == "HEART":  # lobes at the back, tip to the front
        pts = []
        for t in ts:
            x = 16 * math.sin(t) ** 3
            y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
            pts.append((x / 16.0, y / 15.0))
        return pts
    if name == "RECT":
        return _rounded_polygon([(-1, -0.72), (1, -0.72), (1, 0.72), (-1, 0.72)], 0.2)
    if name == "TRIA":  # point at the back
        return _rounded_polygon([(0, -1.1), (1, 0.78), (-1, 0.78)], 0.22)
    if name == "STAR":  # one point at the back
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = 1.0 if i % 2 == 0 else 0.5
            pts.append((r * math.cos(a), r * math.sin(a)))
        return _rounded_polygon(pts, 0.07, 4)
    if name == "TREE":  # a fir from above: three steps, tip at the back, trunk in front
        half = [(0, -1.15), (0.42, -0.52), (0.24, -0.5), (0.7, 0.05), (0.46, 0.07),
                (0.95, 0.66), (0.2, 0.66), (0.2, 0.98)]
        pts = half + [(-x, y) for (x, y) in reversed(half[1:])]
        return _rounded_polygon(pts, 0.08, 4)
    raise ValueError(name)


def _centroid(pts):
    a = cx = cy = 0.0
    for i in range(len(pts)):
        x0, y0 = pts[i - 1]
        x1, y1 = pts[i]
        c = x0 * y1 - x1 * y0
        a += c
        cx += (x0 + x1) * c
        cy += (y0 + y1) * c
    a *= 0.5
    return cx / (6 * a), cy / (6 * a)


def unit_shape(name):
    """The top face seen from above, centred on its area centre, 2 wide."""
    pts = _raw_shape(name)
    cx, cy = _centroid(pts)
    pts = [(x - cx, y - cy) for x, y in pts]
    w = max(abs(x) for x, _ in pts)
    return [(x / w, y / w) for x, y in pts]


def front_edge(poly, x):
    """Lowest screen y of the outline at column x (the front wall's top), or None."""
    best = None
    n = len(poly)
    for i in range(n):
        (x0, y0), (x1, y1) = poly[i - 1], poly[i]
        if (x0 - x) * (x1 - x) <= 0 and x0 != x1:
            y = y0 + (y1 - y0) * (x - x0) / (x1 - x0)
            best = y if best is None else max(best, y)
    return best


# ---------------------------------------------------------------- svg bits
fmt = K.fmt
stroke_attrs = K.st
Svg = K.Svg


def path_d(pts, dy=0.0):
    return "M" + " L".join("%s %s" % (fmt(x), fmt(y + dy)) for x, y in pts) + " Z"


# ---------------------------------------------------------------- tiers
class Tier:
    """One tier of one cake shape at one size, laid out on its canvas."""

    def __init__(self, shape, size):
        t = TIERS[size]
        self.shape, self.size = shape, size
        self.r, self.depth, self.band, self.drip, self.lift = (
            t["r"], t["depth"], t["band"], t["drip"], t["lift"])
        unit = unit_shape(shape)
        # the frosting bulges a little beyond the sponge
        self.bulge = 1.0 + 1.6 / self.r
        face = [(x * self.r, y * self.r * SQUASH) for x, y in unit]
        xmax = max(abs(x) for x, _ in face) * self.bulge
        ymin = min(y for _, y in face) * self.bulge
        ymax = max(y for _, y in face) * self.bulge
        margin = SW + 2
        self.w = 2 * int(math.ceil(xmax + margin))
        self.cx = self.w / 2.0
        self.cy = math.ceil(-ymin + margin)            # the face centre
        self.h = int(math.ceil(self.cy + ymax + self.depth + SW / 2 + 1))
        self.face = [(self.cx + x, self.cy + y) for x, y in face]
        self.frost_face = [(self.cx + x * self.bulge, self.cy + y * self.bulge) for x, y in face]
        # distance from the image's bottom edge (the stack position) up to the face centre
        self.foot_to_centre = self.h - self.cy

    @staticmethod
    def copies(t0, t1, step=0.75):
        """Offsets of the outline pushed down from t1 (deepest) to t0, deepest first."""
        n = max(1, int(math.ceil((t1 - t0) / step)))
        return [t1 - (t1 - t0) * i / n for i in range(n + 1)]

    def side_shade(self, svg, shapes, colour):
        mask = svg.shade_mask(self.cx + self.r * 0.3, self.cx + self.r * 0.75)
        parts = "".join('<path d="%s"/>' % s for s in shapes)
        svg.add('<g mask="%s" fill="%s">%s</g>' % (mask, colour, parts))

    # -- the sponge
    def base_svg(self):
        svg = Svg(self.w, self.h)
        face, d = self.face, self.depth
        top = min(y for _, y in face)
        bottom = max(y for _, y in face) + d
        side = svg.grad(SPONGE[0], SPONGE[1], top, bottom)
        cream = svg.grad(CREAM[0], CREAM[1], top, bottom)
        offs = self.copies(0, d)
        svg.add('<g fill="%s" %s>%s</g>' % (OUT, stroke_attrs(2 * SW),
                                               "".join('<path d="%s"/>' % path_d(face, t) for t in offs)))
        fill = []
        a, b = d * 0.42, d * 0.58  # the cream filling between two sponge layers
        for t in offs:
            colour = cream if a <= t <= b else side
            fill.append('<path d="%s" fill="%s"/>' % (path_d(face, t), colour))
        svg.add("<g>%s</g>" % "".join(fill))
        self.side_marks(svg, face, d)
        self.side_shade(svg, [path_d(face, t) for t in self.copies(0, d, 1.5)], SPONGE[2])
        svg.add('<path d="%s" fill="%s" %s/>' % (path_d(face), svg.grad(*SPONGE_TOP), stroke_attrs(SW)))
        # crumbs on the top, a highlight at the back left
        rnd = random.Random(self.shape + self.size)
        crumbs = []
        for _ in range(7):
            u, v = rnd.uniform(-0.55, 0.55), rnd.uniform(-0.4, 0.4)
            x, y = self.cx + u * self.r, self.cy + v * self.r * SQUASH
            crumbs.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"/>'
                          % (fmt(x), fmt(y), fmt(self.r * 0.035), fmt(self.r * 0.022)))
        svg.add('<g fill="%s" opacity="0.35">%s</g>' % (SPONGE[2], "".join(crumbs)))
        self.highlights(svg, face, d)
        return svg.text()

    def side_marks(self, svg, face, d):
        """Pumpkin ribs: darker grooves down the front wall at the notches."""
        if self.shape != "PUMPKIN":
            return
        marks = []
        raw = _raw_shape("PUMPKIN")
        scale = 1.0 / max(abs(x) for x, _ in raw)
        for k in range(8):
            t = k * math.pi / 4           # the notches between the lobes
            x = self.cx + 0.9 * math.cos(t) * scale * self.r
            if math.sin(t) < 0.25:
                continue
            y = front_edge(face, x)
            if y is None:
                continue
            marks.append('<path d="M%s %s q%s %s 0 %s"/>' % (
                fmt(x), fmt(y + 2), fmt(math.cos(t) * 2.5), fmt(d * 0.5), fmt(d - 3)))
        svg.add('<g fill="none" stroke="%s" stroke-width="2.2" stroke-linecap="round" opacity="0.5">%s</g>'
                % (SPONGE[2], "".join(marks)))

    def highlights(self, svg, face, d):
        r = self.r
        hx, hy = self.cx - r * 0.42, self.cy - r * SQUASH * 0.38
        if self.shape in ("TREE", "TRIA", "STAR"):
            hx, hy = self.cx - r * 0.18, self.cy - r * SQUASH * 0.2
        side_x = self.cx - r * 0.62
        fy = front_edge(face, side_x)
        parts = ['<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(-12 %s %s)"/>'
                 % (fmt(hx), fmt(hy), fmt(r * 0.22), fmt(r * 0.055), fmt(hx), fmt(hy))]
        if fy is not None:
            parts.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>'
                         % (fmt(side_x - 1.5), fmt(fy + d * 0.2), "3", fmt(d * 0.45), "1.5"))
        svg.add('<g %s>%s</g>' % (WHITE_HL, "".join(parts)))

    # -- a frosting
    def drips(self):
        """Drip tongues along the front wall: (x, top, bottom, half width)."""
        rnd = random.Random("drip" + self.shape + self.size)
        face = self.frost_face
        hw = max(3.2, self.r * 0.085)
        out = []
        xs = []
        x = self.cx - self.r * 0.86
        while x < self.cx + self.r * 0.86:
            xs.append(x)
            x += hw * 2 + rnd.uniform(hw * 0.9, hw * 2.0)
        for x in xs:
            ys = [front_edge(face, x + dx) for dx in (-hw, -hw / 2, 0, hw / 2, hw)]
            if any(y is None for y in ys) or max(ys) - min(ys) > 6.5:
                continue
            length = rnd.uniform(0.45, 1.0) * self.drip
            top = min(ys) + self.band - 3
            out.append((x, top, max(ys) + self.band + length, hw))
        return out

    def frost_svg(self, frost):
        name, light, deep, shade = frost
        svg = Svg(self.w, self.h)
        face, k = self.frost_face, self.band
        top = min(y for _, y in face)
        bottom = max(y for _, y in face) + k + self.drip
        side = svg.grad(light, deep, top, bottom)
        offs = self.copies(0, k)
        drips = self.drips()

        def drip_path(x, yt, yb, hw):
            return ("M%s %s L%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Z" % (
                fmt(x - hw), fmt(yt), fmt(x - hw), fmt(yb - hw),
                fmt(x - hw), fmt(yb + hw * 0.3), fmt(x), fmt(yb + hw * 0.3),
                fmt(x + hw), fmt(yb + hw * 0.3), fmt(x + hw), fmt(yb - hw),
                fmt(x + hw), fmt(yt)))

        shapes = [path_d(face, t) for t in offs] + [drip_path(*dr) for dr in drips]
        svg.add('<g fill="%s" %s>%s</g>' % (OUT, stroke_attrs(2 * SW),
                                               "".join('<path d="%s"/>' % s for s in shapes)))
        svg.add('<g fill="%s">%s</g>' % (side, "".join('<path d="%s"/>' % s for s in
                                                     [drip_path(*dr) for dr in drips] +
                                                     [path_d(face, t) for t in offs])))
        self.side_shade(svg, shapes, shade)
        svg.add('<path d="%s" fill="%s" %s/>' % (path_d(face), svg.grad(light, deep), stroke_attrs(SW)))
        # a shine on the top at the back left and on the first drips
        r = self.r
        hl = []
        hx, hy = self.cx - r * 0.4, self.cy - r * SQUASH * 0.36
        if self.shape in ("TREE", "TRIA", "STAR"):
            hx, hy = self.cx - r * 0.16, self.cy - r * SQUASH * 0.18
        hl.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(-12 %s %s)"/>'
                  % (fmt(hx), fmt(hy), fmt(r * 0.24), fmt(r * 0.06), fmt(hx), fmt(hy)))
        for (x, yt, yb, hw) in drips[:2]:
            hl.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"/>'
                      % (fmt(x - hw * 0.35), fmt(yb - hw * 0.4), fmt(hw * 0.3), fmt(hw * 0.55)))
        svg.add('<g %s>%s</g>' % (WHITE_HL, "".join(hl)))
        return svg.text()


# ---------------------------------------------------------------- decorations
# Each draws around (0, 0) = the point where it touches the frosting, upwards,
# in units of the large size; `sw` is the outline width in those units.
# Returns (svg text, (xmin, ymin, xmax, ymax)).

def dec_rings(svg, sw):
    gold = svg.grad(P.GOLD)
    st = stroke_attrs(sw)

    def ring(cx, cy, rx, ry, tilt):
        return ('<path fill-rule="evenodd" fill="%s" %s transform="rotate(%s %s %s)" d="'
                'M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0 Z '
                'M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0 Z"/>' % (
                    gold, st, tilt, cx, cy,
                    cx - rx, cy, rx, ry, 2 * rx, rx, ry, -2 * rx,
                    cx - rx + 5, cy, rx - 5, ry - 5, 2 * (rx - 5), rx - 5, ry - 5, -2 * (rx - 5)))
    body = [ring(-8, -20, 14, 17, -14), ring(8, -22, 14, 17, 14)]
    body.append(f'<path d="M2 -42 l6 -7 l6 7 l-6 6 z" fill="{P.GLASS[0]}" %s/>' % stroke_attrs(sw * 0.8))
    body.append('<g %s><ellipse cx="-15" cy="-29" rx="2.2" ry="5"/><ellipse cx="6" cy="-44" rx="1.6" ry="2.4"/></g>'
                % WHITE_HL)
    return "".join(body), (-26, -52, 26, 0)


def dec_candle(svg, sw):
    wax = svg.grad(P.WAX)
    flame = svg.grad(P.LEMON[0], P.ORANGE)
    st = stroke_attrs(sw)
    body = ['<rect x="-7" y="-44" width="14" height="44" rx="3" fill="%s" %s/>' % (wax, st)]
    stripes = "".join('<path d="M-7 %d l14 -7 v6 l-14 7 z"/>' % y for y in (-34, -21, -8))
    body.append(f'<g fill="{P.FROSTING[0]}">%s</g>' % stripes)
    body.append('<rect x="-7" y="-44" width="14" height="44" rx="3" fill="none" %s/>' % st)
    body.append('<path d="M0 -44 v-5" fill="none" %s/>' % st)
    body.append('<path d="M0 -66 c-7 8 -8 12 -6 15 c2 4 10 4 12 0 c2 -3 1 -7 -6 -15 z" fill="%s" %s/>'
                % (flame, stroke_attrs(sw * 0.8)))
    body.append('<g %s><rect x="-4.5" y="-40" width="2.6" height="34" rx="1.3"/>'
                '<ellipse cx="-1.5" cy="-55" rx="1.5" ry="3"/></g>' % WHITE_HL)
    return "".join(body), (-12, -68, 12, 0)


def dec_rose(svg, sw):
    petal = svg.grad(P.ROSE)
    leaf = svg.grad(P.SPRIG)
    st = stroke_attrs(sw)
    body = ['<path d="M-8 -5 c-16 2 -26 -6 -26 -14 c12 -4 22 2 26 14 z" fill="%s" %s/>' % (leaf, st),
            '<path d="M8 -5 c16 2 26 -6 26 -14 c-12 -4 -22 2 -26 14 z" fill="%s" %s/>' % (leaf, st),
            '<path d="M0 -4 c-15 0 -22 -12 -19 -24 c3 -11 13 -16 19 -16 c6 0 16 5 19 16 '
            'c3 12 -4 24 -19 24 z" fill="%s" %s/>' % (petal, st),
            '<path d="M-12 -27 c2 -8 10 -10 14 -6 c4 4 2 11 -4 12 c-5 1 -8 -3 -5 -7" fill="none" %s/>'
            % stroke_attrs(sw * 0.8),
            '<path d="M-17 -18 c5 8 16 9 24 2" fill="none" %s/>' % stroke_attrs(sw * 0.8),
            '<path d="M-18 -29 c-1 9 5 15 12 16 M17 -31 c3 8 0 15 -6 19" fill="none" %s/>'
            % stroke_attrs(sw * 0.7),
            '<g %s><ellipse cx="-11" cy="-33" rx="3" ry="2"/><ellipse cx="-15" cy="-22" rx="1.8" ry="3"/></g>'
            % WHITE_HL]
    return "".join(body), (-35, -46, 35, 0)


def dec_strawberry(svg, sw):
    st = stroke_attrs(sw)
    berry = svg.grad(P.STRAWBERRY)
    body = ['<path d="M0 -42 c-14 0 -18 14 -11 25 c4 7 8 10 11 12 c3 -2 7 -5 11 -12 '
            'c7 -11 3 -25 -11 -25 z" fill="%s" %s/>' % (berry, st),
            f'<path d="M-11 -41 l11 -8 l11 8 l-11 4 z" fill="{P.LEAF}" %s/>' % st,
            '<path d="M0 -45 v-7" fill="none" %s/>' % st]
    seeds = "".join('<ellipse cx="%s" cy="%s" rx="1.1" ry="1.6"/>' % (x, y)
                    for x, y in ((-6, -30), (2, -32), (7, -25), (-3, -22), (4, -16), (-7, -20), (0, -11)))
    body.append(f'<g fill="{P.GOLD[0]}">%s</g>' % seeds)
    body.append('<g %s><ellipse cx="-6" cy="-36" rx="2.4" ry="4"/></g>' % WHITE_HL)
    return "".join(body), (-17, -55, 17, 0)


def dec_dorrin(svg, sw):
    """A little marzipan baker: round head, cap, bow tie."""
    st = stroke_attrs(sw)
    skin = svg.grad(P.SKIN)
    coat = svg.grad(P.PLATE)
    body = ['<path d="M-14 0 c0 -12 5 -20 14 -20 c9 0 14 8 14 20 z" fill="%s" %s/>' % (coat, st),
            '<circle cx="0" cy="-31" r="13" fill="%s" %s/>' % (skin, st),
            '<path d="M-12 -38 c-6 -4 -5 -13 2 -14 c2 -6 14 -6 16 0 c7 1 8 10 2 14 z" fill="%s" %s/>'
            % (coat, st),
            f'<path d="M-6 -14 l6 3 l6 -3 v6 l-6 -3 l-6 3 z" fill="{P.BERRY}" %s/>' % stroke_attrs(sw * 0.7),
            '<g fill="%s"><circle cx="-4.5" cy="-31" r="2"/><circle cx="4.5" cy="-31" r="2"/></g>' % OUT,
            f'<g fill="{P.WHITE}"><circle cx="-3.8" cy="-31.8" r="0.7"/><circle cx="5.2" cy="-31.8" r="0.7"/></g>',
            '<path d="M-3.5 -25.5 q3.5 3 7 0" fill="none" stroke="%s" stroke-width="1.6" stroke-linecap="round"/>'
            % OUT,
            f'<g fill="{P.FROSTING[1]}" opacity="0.6"><ellipse cx="-8" cy="-27" rx="2.4" ry="1.5"/>'
            '<ellipse cx="8" cy="-27" rx="2.4" ry="1.5"/></g>',
            '<g %s><ellipse cx="-6" cy="-38" rx="3" ry="1.6"/><ellipse cx="-8" cy="-8" rx="1.6" ry="4"/></g>'
            % WHITE_HL]
    return "".join(body), (-17, -56, 17, 0)


def dec_ship(svg, sw):
    st = stroke_attrs(sw)
    hull = svg.grad(P.WOOD)
    sail = svg.grad(P.PLATE)
    body = ['<path d="M-2 -52 v44" fill="none" %s/>' % st,
            f'<path d="M-2 -56 l11 4 l-11 4 z" fill="{P.BERRY}" %s/>' % stroke_attrs(sw * 0.7),
            '<path d="M1 -48 c10 8 15 22 14 34 h-14 z" fill="%s" %s/>' % (sail, st),
            '<path d="M-5 -44 c-7 8 -11 19 -12 30 h12 z" fill="%s" %s/>' % (sail, st),
            '<path d="M-24 -12 h46 c-3 8 -9 12 -16 12 h-16 c-7 0 -12 -5 -14 -12 z" fill="%s" %s/>'
            % (hull, st),
            '<g fill="%s"><circle cx="-10" cy="-6" r="2"/><circle cx="0" cy="-6" r="2"/>'
            '<circle cx="10" cy="-6" r="2"/></g>' % OUT,
            '<g %s><rect x="-18" y="-10" width="16" height="2.4" rx="1.2"/>'
            '<ellipse cx="5" cy="-38" rx="1.6" ry="5"/></g>' % WHITE_HL]
    return "".join(body), (-27, -60, 25, 0)


def dec_quibel(svg, sw):
    """A round marzipan chick with a tuft."""
    st = stroke_attrs(sw)
    fluff = svg.grad(P.LEMON)
    body = ['<path d="M-16 -2 c-4 -14 2 -26 16 -26 c13 0 19 12 15 26 c-3 3 -28 3 -31 0 z" fill="%s" %s/>'
            % (fluff, st),
            '<circle cx="2" cy="-33" r="11" fill="%s" %s/>' % (fluff, st),
            '<path d="M0 -44 c-2 -6 3 -9 5 -5 c2 -5 7 -2 4 3" fill="none" %s/>' % stroke_attrs(sw * 0.8),
            f'<path d="M12 -35 l8 2 l-8 3 z" fill="{P.ORANGE}" %s/>' % stroke_attrs(sw * 0.7),
            '<path d="M-9 -16 c-5 2 -6 8 -2 11 c4 0 8 -3 9 -7" fill="%s" %s/>' % (fluff, stroke_attrs(sw * 0.8)),
            f'<circle cx="5" cy="-35" r="2" fill="%s"/><circle cx="5.7" cy="-35.8" r="0.7" fill="{P.WHITE}"/>' % OUT,
            f'<ellipse cx="7" cy="-29" rx="2.4" ry="1.4" fill="{P.FROSTING[1]}" opacity="0.6"/>',
            '<g %s><ellipse cx="-3" cy="-38" rx="3" ry="1.8"/><ellipse cx="-11" cy="-14" rx="1.8" ry="4"/></g>'
            % WHITE_HL]
    return "".join(body), (-19, -52, 22, 0)


def dec_snail(svg, sw):
    st = stroke_attrs(sw)
    shell = svg.grad(P.FROSTING)
    skin = svg.grad(P.MINT)
    body = ['<path d="M-24 0 c2 -6 10 -8 22 -8 h14 c4 -6 4 -14 4 -20 c0 -4 6 -4 7 0 '
            'c2 8 0 20 -4 28 z" fill="%s" %s/>' % (skin, st),
            '<path d="M19 -27 l-2 -11 M23 -27 l4 -10" fill="none" %s/>' % stroke_attrs(sw * 0.8),
            '<g fill="%s"><circle cx="17" cy="-39" r="2.4"/><circle cx="27.5" cy="-38" r="2.4"/></g>' % OUT,
            '<circle cx="-5" cy="-22" r="16" fill="%s" %s/>' % (shell, st),
            '<path d="M-5 -22 m0 3 a3 3 0 1 1 3 -3 a6 6 0 1 1 -6 -6 a9 9 0 1 1 9 9" fill="none" %s/>'
            % stroke_attrs(sw * 0.8),
            '<circle cx="20.5" cy="-22" r="1.5" fill="%s"/>' % OUT,
            '<g %s><ellipse cx="-12" cy="-31" rx="4" ry="2.2" transform="rotate(-30 -12 -31)"/></g>' % WHITE_HL]
    return "".join(body), (-26, -42, 32, 0)


DEC_DRAW = {"RINGS": dec_rings, "CANDLE": dec_candle, "ROSE": dec_rose, "STRAWBERRY": dec_strawberry,
            "DORRIN": dec_dorrin, "SHIP": dec_ship, "QUIBEL": dec_quibel, "SNAIL": dec_snail}


def decoration_svg(name, size):
    sc = DEC_SCALE[size]
    tmp = Svg(0, 0)
    inner, (x0, y0, x1, y1) = DEC_DRAW[name](tmp, SW / sc)
    margin = SW + 1
    half = max(-x0, x1) * sc + margin
    w = 2 * int(math.ceil(half))
    h = int(math.ceil(-y0 * sc + margin + SW / 2 + 1))
    svg = Svg(w, h)
    svg.defs, svg._ids, svg._cache = tmp.defs, tmp._ids, tmp._cache
    svg.add('<g transform="translate(%s %s) scale(%s)">%s</g>'
            % (fmt(w / 2.0), fmt(h - SW / 2 - 1), fmt(sc), inner))
    return svg.text(), w, h


def cookie_svg():
    w, h = 66, 44
    svg = Svg(w, h)
    dough = svg.grad(P.COOKIE)
    side = svg.grad(P.WOOD)
    st = stroke_attrs(SW)
    cx, cy, rx, ry, d = 33, 19, 29, 15, 8
    svg.add('<path d="M%s %s v%s a%s %s 0 0 0 %s 0 v-%s z" fill="%s" %s/>'
            % (cx - rx, cy, d, rx, ry, 2 * rx, d, side, st))
    svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" %s/>' % (cx, cy, rx, ry, dough, st))
    chips = ((-14, -4), (-3, -8), (9, -5), (17, 2), (3, 3), (-12, 6), (-3, 10), (12, 9), (-20, 1))
    svg.add(f'<g fill="{P.CHOCOLATE[1]}">%s</g>' % "".join(
        '<path d="M%s %s l2.6 -1.4 l2.6 1.4 l-0.6 2.4 h-4 z"/>' % (cx + x - 2.6, cy + y) for x, y in chips))
    svg.add(f'<g fill="{P.COOKIE[1]}" opacity="0.35"><rect x="%s" y="%s" width="3" height="6" rx="1.5"/></g>'
            % (cx + 17, cy + ry - 4))
    svg.add('<g %s><ellipse cx="%s" cy="%s" rx="8" ry="2.2" transform="rotate(-10 %s %s)"/></g>'
            % (WHITE_HL, cx - 9, cy - 7, cx - 9, cy - 7))
    return svg.text(), w, h


# ---------------------------------------------------------------- output
def render(svg_text, name, w, h, svg_dir):
    return K.render_text(svg_text, w, h, os.path.join(HERE, name + ".png"), svg_dir)


png_size = K.png_size


def build(svg_dir):
    """Renders everything; returns the catalogue data and the resource rows."""
    rows = []      # (id, file)
    cakes = []     # per shape: dict of parts
    dec_info = {}
    # A decoration looks the same on every shape: each is drawn and stored
    # once a size, and the ids of all shapes name that one file.
    for size in ("L", "SM"):
        sfx = "" if size == "L" else "_sm"
        for di, name in enumerate(DECORATIONS):
            text, w, h = decoration_svg(name, size)
            file = "cake_dec%s_%d" % (sfx, di + 1)
            render(text, file, w, h, svg_dir)
            dec_info[(name, size)] = (file, w, h)

    for si, shape in enumerate(SHAPES):
        tiers = {size: Tier(shape, size) for size in ("L", "SM")}
        part = {"base": {}, "frost": [{} for _ in FROSTS], "dec": [{} for _ in DECORATIONS]}
        for size, tier in tiers.items():
            sfx = "" if size == "L" else "_SM"
            rid = "IMAGE_CAKE_BASE_%s%s_1" % (shape, sfx)
            render(tier.base_svg(), rid_file(rid), tier.w, tier.h, svg_dir)
            rows.append((rid, rid_file(rid)))
            part["base"][size] = (rid, tier)
            for fi, frost in enumerate(FROSTS):
                rid = "IMAGE_CAKE_FROST_%s%s_%d" % (shape, sfx, fi + 1)
                render(tier.frost_svg(frost), rid_file(rid), tier.w, tier.h, svg_dir)
                rows.append((rid, rid_file(rid)))
                part["frost"][fi][size] = rid
            for di, dec in enumerate(DECORATIONS):
                rid = "IMAGE_CAKE_DEC_%s%s_%d" % (shape, sfx, di + 1)
                file, w, h = dec_info[(dec, size)]
                rows.append((rid, file))
                part["dec"][di][size] = (rid, h)
        cakes.append((si, shape, tiers, part))
    text, w, h = cookie_svg()
    render(text, rid_file("IMAGE_COOKIE"), w, h, svg_dir)
    rows.append(("IMAGE_COOKIE", rid_file("IMAGE_COOKIE")))
    return cakes, rows


def rid_file(rid):
    return rid[len("IMAGE_"):].lower()


def heights(tiers):
    """Stacking numbers of one shape (see the module comment).

    Large base: its step reaches its top-face centre.  Large frost: no step,
    drawn back down by the base's step.  Small base: drawn down so that its
    footprint centre sits on the tier below (plus the lift), its step reaching
    its own top-face centre.  Small frost: drawn back down over it."""
    big, small = tiers["L"], tiers["SM"]
    lp, sp = big.foot_to_centre, small.foot_to_centre
    lift = small.lift
    base = dict(height=lp, height_d=0,
                height_sm=int(small.depth + lift), height_sm_d=int(sp - small.depth - lift))
    frost = dict(height=0, height_d=lp, height_sm=0, height_sm_d=sp)
    return base, frost


def dec_heights(tiers, h_large, h_small):
    big, small = tiers["L"], tiers["SM"]
    sink_l, sink_s = DEC_SINK["L"], DEC_SINK["SM"]
    # a decoration's step is how far it rises above the tier it stands on
    return dict(height=max(0, h_large - sink_l - int(big.cy)), height_d=sink_l,
                height_sm=max(0, h_small - sink_s - int(small.cy)), height_sm_d=sink_s)


def write_cakes_xml(cakes):
    lines = ['<?xml version="1.0"?>',
             '<!-- The cake types and their parts, written by images/cakes/make_cakes.py;',
             '     every id equals its position in its list. -->',
             '<Cakes>']

    def attrs(d):
        return " ".join('%s="%s"' % (k, v) for k, v in d.items())

    for si, shape, tiers, part in cakes:
        base, frost = heights(tiers)
        lines.append('  <Cake id="%d" name="%s">' % (si, shape.lower()))
        lines.append('    <CakeBase id="0" image="%s" image_sm="%s" %s/>'
                     % (part["base"]["L"][0], part["base"]["SM"][0], attrs(base)))
        for fi in range(len(FROSTS)):
            p = part["frost"][fi]
            lines.append('    <CakeFrost id="%d" image="%s" image_sm="%s" %s xDec="0"/>'
                         % (fi, p["L"], p["SM"], attrs(frost)))
        for di in range(len(DECORATIONS)):
            p = part["dec"][di]
            d = dec_heights(tiers, p["L"][1], p["SM"][1])
            lines.append('    <CakeDecoration id="%d" image="%s" image_sm="%s" %s xDec="0"/>'
                         % (di, p["L"][0], p["SM"][0], attrs(d)))
        lines.append('  </Cake>')
    lines.append('  <Cake id="%d" name="cookie">' % len(cakes))
    lines.append('    <CakeCookie id="0" image="IMAGE_COOKIE" image_sm="IMAGE_COOKIE"/>')
    lines.append('  </Cake>')
    lines.append('</Cakes>')
    os.makedirs(os.path.dirname(CAKES_XML), exist_ok=True)
    with open(CAKES_XML, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def write_rows(rows):
    with open(ROWS_TSV, "w", encoding="ascii", newline="\n") as f:
        f.write("# id\tgroup\tfile\trows\tcols\tflags\n")
        for rid, file in rows:
            f.write("%s\tGame\t%s%s.png\t1\t1\t-\n" % (rid, CONTAINER_DIR, file))


# ---------------------------------------------------------------- contact sheet
def stack_draw(layers, foot_x, foot_y, s):
    """Positions of stacked layers as the game draws them: (png, x, y, w, h)."""
    out = []
    offset = 0.0
    for png, step, offset_y in layers:
        w0, h0 = png_size(png)
        w, h = s * w0, s * h0
        out.append((png, int(foot_x - w * 0.5), int(foot_y - h + s * offset_y + s * offset), int(w), int(h)))
        offset -= step
        if offset_y < 0:
            offset += offset_y
    return out


def make_sheet(cakes, rows, sheet_png, svg_dir):
    """Every shape bare, in each frosting, with each decoration on one and on two
    tiers, and the cookie; at scale 1.0 and at 0.5, the size drawn mid-screen."""
    files = dict(rows)

    def png(rid):
        return os.path.join(HERE, files[rid] + ".png")

    def stack(part, tiers, col):
        base, frost = heights(tiers)
        layers = [(png(part["base"]["L"][0]), base["height"], base["height_d"])]
        if col == 0:
            return layers
        fi = (col - 1) % 4
        layers.append((png(part["frost"][fi]["L"]), frost["height"], frost["height_d"]))
        if col <= 4:
            return layers
        di = (col - 5) % 8
        d = dec_heights(tiers, part["dec"][di]["L"][1], part["dec"][di]["SM"][1])
        if col <= 12:
            return layers + [(png(part["dec"][di]["L"][0]), d["height"], d["height_d"])]
        fi2 = (fi + 2) % 4
        return layers + [(png(part["base"]["SM"][0]), base["height_sm"], base["height_sm_d"]),
                         (png(part["frost"][fi2]["SM"]), frost["height_sm"], frost["height_sm_d"]),
                         (png(part["dec"][di]["SM"][0]), d["height_sm"], d["height_sm_d"])]

    cols = 21
    for scale, path in ((1.0, sheet_png), (0.5, sheet_png[:-4] + "-game.png")):
        cell_w, cell_h = int(130 * scale) + 6, int(190 * scale) + 6
        items = []
        for row, (si, shape, tiers, part) in enumerate(cakes):
            for col in range(cols):
                items += stack_draw(stack(part, tiers, col), col * cell_w + cell_w / 2,
                                    row * cell_h + cell_h - 8, scale)
        items += stack_draw([(png("IMAGE_COOKIE"), 0, 0)], cols * cell_w + cell_w / 2, cell_h - 8, scale)
        W, H = (cols + 1) * cell_w, len(cakes) * cell_h
        body = [f'<rect width="%d" height="%d" fill="{P.TILES}"/>' % (W, H)]
        cache = {}
        for f, x, y, w, h in items:
            if f not in cache:
                with open(f, "rb") as fh:
                    cache[f] = base64.b64encode(fh.read()).decode("ascii")
            body.append('<image x="%d" y="%d" width="%d" height="%d" href="data:image/png;base64,%s"/>'
                        % (x, y, w, h, cache[f]))
        src = os.path.join(svg_dir, "sheet.svg")
        with open(src, "w") as fh:
            fh.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>'
                     % (W, H, "".join(body)))
        subprocess.run(["rsvg-convert", src, "-o", path], check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--sheet", help="also write a contact sheet PNG of stacked cakes")
    ap.add_argument("--keep-svg", help="keep the SVG sources in this folder")
    args = ap.parse_args()
    if shutil.which("rsvg-convert") is None:
        sys.exit("make_cakes.py: rsvg-convert is missing (scripts/content-tools.sh installs it)")
    svg_dir = args.keep_svg or tempfile.mkdtemp(prefix="cakes-")
    os.makedirs(svg_dir, exist_ok=True)
    try:
        cakes, rows = build(svg_dir)
        write_cakes_xml(cakes)
        write_rows(rows)
        if args.sheet:
            make_sheet(cakes, rows, args.sheet, svg_dir)
    finally:
        if not args.keep_svg:
            shutil.rmtree(svg_dir, ignore_errors=True)
    print("make_cakes.py: %d pictures, %s, %s" % (len(rows), os.path.relpath(CAKES_XML, CONTENT),
                                                  os.path.relpath(ROWS_TSV, CONTENT)))


if __name__ == "__main__":
    main()
