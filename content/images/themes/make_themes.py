#!/usr/bin/env python3
"""Draws the kitchen's background layers of the four themes (town bakery,
beach, circus, casino) and the little animations that run on them, and
writes resources-rows.tsv.

All four kitchens share one floor plan on the 800x600 screen, so that the
machines stand at the same places in every theme:
- layer 0 (BG1, 800x600 at 0,0): back wall, floor, back counter; the cake
  oven stands at x 30-190 against the wall, the froster and the cookie oven
  on the back counter (top at y 262), the TV set on the wall at the right;
- layer 1 (BG2, 340x130 at 190,330): the kitchen island; the heroine walks
  behind it while her y is 420 or less and in front of it below that;
- the layers after it (BG3 to BG5) stand in front of the heroine: side
  pieces at the left and right edges;
- the last layer (BG6, 800x70 at 0,530) is drawn again over the customers,
  who queue along the front of the shop: a low front with planters at both
  ends.
Each theme has its own floor (every board or tile lit from the top left,
and a rug, a towel or a ring in front of the island), its own things on
the wall shelves, its own piece on the wall between the window and the
clock, its own counter doors, island front, front left piece and front:
the home town's honey planks, jars, sampler and wooden railing with flower
boxes; the beach's deck boards and drifted sand, shells, life ring and rope
fence; the circus's harlequin floor, popcorn and juggling pins, star poster
and striped ring curb between drums; the casino's wine carpet with its gold
lattice, chips and dice, cards in a gold frame and velvet ropes on brass
posts.
../kitchen/LAYOUT.md lists the places of every layer and animation (its floor
plan and its theme animations).

Usage: make_themes.py [--sheet FILE.png] [--keep-svg DIR]
"""
import math
import os
import random
import sys

sys.dont_write_bytecode = True   # leave no caches beside the committed pictures
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import drawkit as K  # noqa: E402
import palette as P  # noqa: E402
from drawkit import Svg, fmt, st, HL  # noqa: E402

ROWS = K.Rows(os.path.join(HERE, "resources-rows.tsv"), "themes/")
MADE = []
PLACES = []   # (id, x, y, w, h, note)

ISLAND = (190, 330, 340, 130)
FRONT = (0, 530, 800, 70)
COUNTER_TOP = 262

THEMES = {
    1: dict(name="town bakery", wall=P.CREAM, wains=P.FROSTING,
            floor=P.WOOD, counter=P.WOOD, top=P.CREAM,
            accent=P.BERRY, accent2=P.LEAF),
    2: dict(name="beach", wall=(P.CREAM[0], P.SPONGE[0]), wains=P.SEA,
            floor=P.SAND, counter=(P.SAND[1], P.DRIFTWOOD), top=(P.WHITE, P.GLASS[0]),
            accent=P.SEA[1], accent2=P.FLAME[1]),
    3: dict(name="circus", wall=P.CREAM, wains=(P.CIRCUS_RED[0], P.BUTTON[1]),
            floor=P.WOOD, counter=(P.CIRCUS_RED[0], P.BUTTON[1]), top=P.CREAM,
            accent=P.BERRY, accent2=P.LEMON[1]),
    4: dict(name="casino", wall=P.BAIZE, wains=P.CHOCOLATE,
            floor=P.WINE, counter=P.CHOCOLATE, top=P.FELT,
            accent=P.GOLD[1], accent2=P.BERRY),
}


def rr(x, y, w, h, r, fill, sw=1.5, extra=""):
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" %s %s/>'
            % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(r), fill, st(sw), extra))


def hl_rect(x, y, w, h):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(min(w, h) / 2), HL)


def out(svg, rid, name, svg_dir, group, x=0, y=0, rows=1, note=""):
    path = os.path.join(HERE, name + ".png")
    K.render(svg, path, svg_dir)
    ROWS.add(rid, group, name + ".png", rows, 1)
    MADE.append((rid, path))
    PLACES.append((rid, x, y, svg.w, svg.h // rows, note))


# ------------------------------------------------------------------ layer 0
def window_view(svg, n, x, y, w, h):
    """What is seen through the back window in each theme."""
    b = []
    clip = svg.clip('<rect x="%s" y="%s" width="%s" height="%s" rx="8"/>' % (x, y, w, h))
    inner = []
    if n == 1:
        inner.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x, y, w, h, svg.grad(P.SKY[0], P.TILES)))
        rnd = random.Random(1)
        hx = x - 10
        while hx < x + w:
            hw, hh = rnd.randint(40, 60), rnd.randint(50, 80)
            col = rnd.choice([P.FROSTING, P.LEMON, P.MINT, P.BLUEBERRY])
            inner.append(rr(hx, y + h - hh, hw, hh + 4, 3, svg.grad(col), 1.2))
            inner.append('<path d="M%s %s l%s -18 l%s 18 z" fill="%s" %s/>'
                         % (fmt(hx - 3), fmt(y + h - hh), fmt(hw / 2 + 3), fmt(hw / 2 + 3), P.BERRY, st(1.2)))
            for wx in range(hx + 8, hx + hw - 10, 16):
                inner.append(f'<rect x="%d" y="%d" width="9" height="11" fill="{P.WHITE}" %s/>' % (wx, y + h - hh + 12, st(1)))
            hx += hw + rnd.randint(4, 12)
    elif n == 2:
        inner.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x, y, w, h, svg.grad(P.SKY[0], P.TILES)))
        inner.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
                     % (x, y + h * 0.55, w, h * 0.3, svg.grad(P.DEEP_SEA)))
        inner.append('<rect x="%d" y="%s" width="%d" height="%s" fill="%s"/>'
                     % (x, fmt(y + h * 0.82), w, fmt(h * 0.2), svg.grad(P.SAND)))
        inner.append('<circle cx="%d" cy="%d" r="18" fill="%s"/>' % (x + w - 50, y + 34, svg.grad(P.LEMON)))
    elif n == 3:
        inner.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x, y, w, h, svg.grad(P.BLUEBERRY[0], P.TILES)))
        for i in range(0, w, 40):
            inner.append('<path d="M%d %d l20 -40 l20 40 z" fill="%s" %s/>'
                         % (x + i, y + h, P.CIRCUS_RED[0] if (i // 40) % 2 == 0 else P.CREAM[0], st(1)))
        inner.append('<path d="M%d %d L%d %d" %s/>' % (x, y + 20, x + w, y + 46, st(1.5)))
    else:
        inner.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x, y, w, h, svg.grad(P.NIGHT)))
        rnd = random.Random(4)
        for i in range(0, w, 26):
            hh = rnd.randint(30, 80)
            inner.append(f'<rect x="%d" y="%d" width="22" height="%d" fill="{K.darker(P.NIGHT[0])}"/>' % (x + i, y + h - hh, hh))
            for j in range(3):
                inner.append('<rect x="%d" y="%d" width="4" height="4" fill="%s"/>'
                             % (x + i + 4 + 9 * (j % 2), y + h - hh + 8 + 14 * j, P.GLOW[1]))
        for i in range(12):
            inner.append(f'<circle cx="%d" cy="%d" r="1.3" fill="{P.WHITE}"/>' % (x + rnd.randint(4, w - 4), y + rnd.randint(4, 50)))
    b.append('<g clip-path="%s">%s</g>' % (clip, "".join(inner)))
    return "".join(b)


def back_layer(n):
    t = THEMES[n]
    svg = Svg(800, 600)
    b = []
    # wall with tiles or stripes
    b.append('<rect width="800" height="300" fill="%s"/>' % svg.grad(t["wall"][0], t["wall"][1], 0, 300))
    if n == 1:
        for yy in range(0, 250, 24):
            b.append(f'<path d="M0 %d H800" stroke="{P.SAND[0]}" stroke-width="1.5"/>' % yy)
        for yy in range(0, 250, 24):
            for xx in range((yy // 24 % 2) * 24, 800, 48):
                b.append(f'<path d="M%d %d v24" stroke="{P.SAND[0]}" stroke-width="1.5"/>' % (xx, yy))
    elif n == 2:
        for xx in range(0, 800, 40):
            b.append(f'<path d="M%d 0 V300" stroke="{P.SAND[1]}" stroke-width="2"/>' % xx)
    elif n == 3:
        for xx in range(0, 800, 60):
            b.append(f'<rect x="%d" y="0" width="30" height="300" fill="{P.CIRCUS_RED[0]}" opacity="0.55"/>' % xx)
    else:
        for xx in range(0, 800, 50):
            for yy in range(0, 260, 50):
                b.append(f'<path d="M%d %d l8 -12 l8 12 l-8 12 z" fill="{P.GOLD[1]}" opacity="0.35"/>' % (xx + 17, yy + 25))
    b.append(floor(svg, n))
    # wainscot strip where wall meets floor
    b.append('<rect x="0" y="236" width="800" height="18" fill="%s"/>' % svg.grad(t["wains"]))
    b.append('<path d="M0 236 H800 M0 254 H800" %s/>' % st(1.5))
    # window behind the counter
    wx, wy, ww, wh = 250, 40, 250, 130
    b.append(rr(wx - 8, wy - 8, ww + 16, wh + 16, 12, svg.grad(t["counter"]), 2))
    b.append(window_view(svg, n, wx, wy, ww, wh))
    b.append('<path d="M%d %d V%d M%d %d H%d" %s/>' % (wx + ww // 2, wy, wy + wh, wx, wy + wh // 2, wx + ww, st(3)))
    b.append(rr(wx, wy, ww, wh, 8, "none", 2))
    b.append('<path d="M%d %d q%d 30 0 %d" fill="none" stroke="%s" stroke-width="0"/>' % (wx, wy, 10, wh, t["accent"]))
    # curtain valance
    vd = "M%d %d" % (wx - 14, wy - 14)
    for i in range(9):
        vd += " q%s 22 %s 0" % (fmt((ww + 28) / 18), fmt((ww + 28) / 9))
    b.append('<path d="%s V%d H%d z" fill="%s" %s/>' % (vd, wy - 22, wx - 14, svg.grad(t["wains"]), st(1.5)))
    # the wall shelf at the left above the oven place, the shelf under the TV
    # set's place and the theme's piece on the wall between the window and
    # the clock, each theme with its own things
    b.append(rr(10, 64, 210, 10, 4, svg.grad(t["counter"]), 1.5))
    b.append(SHELF_THINGS[n](svg))
    b.append(rr(560, 160, 200, 10, 4, svg.grad(t["counter"]), 1.5))
    b.append(LOW_SHELF_THINGS[n](svg, t))
    b.append(theme_wall_piece(svg, n))
    # back counter along the wall
    ctop = COUNTER_TOP
    b.append(rr(214, ctop, 440, 78, 6, svg.grad(t["counter"][0], t["counter"][1], ctop, ctop + 78), 1.5))
    b.append(rr(208, ctop - 10, 452, 16, 6, svg.grad(t["top"]), 1.5))
    for dx in range(230, 640, 104):
        b.append(counter_door(svg, n, t, dx, ctop + 18))
    b.append(hl_rect(216, ctop - 7, 200, 4))
    # soft shade under the counter and the oven's place
    b.append('<ellipse cx="434" cy="%d" rx="230" ry="8" fill="%s" opacity="0.18"/>' % (ctop + 80, P.OUTLINE))
    b.append('<ellipse cx="110" cy="324" rx="86" ry="8" fill="%s" opacity="0.18"/>' % P.OUTLINE)
    svg.add("".join(b))
    return svg


# ------------------------------------------------------------------ the floors
# The floor runs from the wall's foot (y 250) to the screen's bottom edge in
# perspective: depth v counts rows of a tile that grows 18 % a row towards
# the viewer, across u counts tiles from the middle (44 px wide at the wall,
# 88 px at the bottom edge).
FLOOR_TOP = 250.0


def floor_y(v):
    return FLOOR_TOP + 16.0 * (1.18 ** v - 1.0) / 0.18


def floor_x(u, y):
    t = (y - FLOOR_TOP) / 350.0
    return 400 + u * (44 + 44 * t)


def floor_pt(u, v):
    y = floor_y(v)
    return floor_x(u, y), y


FLOOR_ROWS = 10   # floor_y(10) is past the bottom edge


def quad(points):
    return "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in points) + " Z"


def lit_tile(svg, points, colour, edge=1.0):
    """A tile or board lit from the top left: its own top-to-bottom gradient,
    a light rim along its top and left edges and a shade along its bottom and
    right edges."""
    p = points   # top left, top right, bottom right, bottom left
    return ('<path d="%s" fill="%s"/>' % (quad(p), svg.grad(colour))
            + '<path d="M%s %s L%s %s L%s %s" fill="none" stroke="%s" stroke-width="%s" opacity="0.45"/>'
            % (fmt(p[3][0]), fmt(p[3][1]), fmt(p[0][0]), fmt(p[0][1]), fmt(p[1][0]), fmt(p[1][1]), P.WHITE, fmt(edge))
            + '<path d="M%s %s L%s %s L%s %s" fill="none" stroke="%s" stroke-width="%s" opacity="0.35"/>'
            % (fmt(p[1][0]), fmt(p[1][1]), fmt(p[2][0]), fmt(p[2][1]), fmt(p[3][0]), fmt(p[3][1]),
               K.darker(colour[1], 0.65), fmt(edge)))


def diamond(c, r):
    """The corners (left, top, right, bottom) of a diamond of half-width r
    in floor units about the floor point c."""
    return [floor_pt(c[0] - r, c[1]), floor_pt(c[0], c[1] - r), floor_pt(c[0] + r, c[1]), floor_pt(c[0], c[1] + r)]


def diamonds(first, second):
    """A harlequin of the floor: (centre, colour) of every diamond, those of
    the first colour centred between the floor's grid points, the second on
    them."""
    for j in range(FLOOR_ROWS + 2):
        for i in range(-13, 14):
            yield (i + 0.5, j + 0.5), first
            yield (i, j), second


def diamond_corners():
    for j in range(FLOOR_ROWS + 2):
        for i in range(-13, 14):
            yield floor_pt(i, j + 0.5)
            yield floor_pt(i + 0.5, j)


def lit_diamond(svg, c, col):
    """A harlequin diamond lit from the top left: a light rim along its two
    upper edges, a shade along its two lower ones."""
    p = diamond(c, 0.5)
    return ('<path d="%s" fill="%s"/>' % (quad(p), svg.grad(col))
            + '<path d="M%s %s L%s %s L%s %s" fill="none" stroke="%s" stroke-width="1.2" opacity="0.5"/>'
            % (fmt(p[0][0]), fmt(p[0][1]), fmt(p[1][0]), fmt(p[1][1]), fmt(p[2][0]), fmt(p[2][1]), P.WHITE)
            + '<path d="M%s %s L%s %s L%s %s" fill="none" stroke="%s" stroke-width="1.2" opacity="0.35"/>'
            % (fmt(p[2][0]), fmt(p[2][1]), fmt(p[3][0]), fmt(p[3][1]), fmt(p[0][0]), fmt(p[0][1]), K.darker(col[1], 0.6)))


def light_over_floor(svg, deep):
    """The room's light on the whole floor: brighter at the top left, a
    deeper tone of the floor's own colour towards the bottom right."""
    gid = svg.uid("lf")
    svg.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="250" x2="800" y2="600">'
                    '<stop offset="0" stop-color="%s" stop-opacity="0.3"/>'
                    '<stop offset="0.45" stop-color="%s" stop-opacity="0"/>'
                    '<stop offset="0.55" stop-color="%s" stop-opacity="0"/>'
                    '<stop offset="1" stop-color="%s" stop-opacity="0.3"/></linearGradient>'
                    % (gid, P.WHITE, P.WHITE, deep, deep))
    return '<rect x="0" y="250" width="800" height="350" fill="url(#%s)"/>' % gid


def floor(svg, n):
    """Each theme's own floor, every board or tile lit from the top left:
    the home town's honey planks with a braided rug, the beach's bleached
    deck boards with drifted sand, shells and a striped towel, the circus's
    red and cream harlequin with a star ring, the casino's wine carpet with
    its gold lattice."""
    clip = svg.clip('<rect x="0" y="250" width="800" height="350"/>')
    body = {1: town_floor, 2: beach_floor, 3: circus_floor, 4: casino_floor}[n](svg)
    return '<g clip-path="%s">%s</g>' % (clip, body)


def town_floor(svg):
    tones = [P.WOOD, (K.mix(P.WOOD[0], P.SPONGE[1], 0.35), K.mix(P.WOOD[1], P.SPONGE_SHADE, 0.3)),
             (K.darker(P.WOOD[0], 0.93), K.darker(P.WOOD[1], 0.9))]
    b = ['<rect x="0" y="250" width="800" height="350" fill="%s"/>' % svg.grad(P.WOOD[0], P.WOOD[1], 250, 600)]
    rnd = random.Random(11)
    for i in range(-10, 10):
        j = -((i * 7) % 4)
        while j < FLOOR_ROWS:
            v0, v1 = max(0, j), min(FLOOR_ROWS, j + 4)
            p = [floor_pt(i, v0), floor_pt(i + 1, v0), floor_pt(i + 1, v1), floor_pt(i, v1)]
            tone = tones[(i * 5 + j) % 3]
            b.append(lit_tile(svg, p, tone, 1.2))
            # grain: two soft lines along the board, and the nails at its joint
            for g in (0.3, 0.68):
                ya, yb = floor_y(v0 + 0.3), floor_y(v1 - 0.3)
                if yb <= ya:
                    continue
                wob = rnd.uniform(-0.06, 0.06)
                b.append('<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="1" opacity="0.35"/>'
                         % (fmt(floor_x(i + g, ya)), fmt(ya), fmt(floor_x(i + g + wob * 3, (ya + yb) / 2)),
                            fmt((ya + yb) / 2), fmt(floor_x(i + g, yb)), fmt(yb), K.darker(tone[1], 0.8)))
            if j >= 0:
                y = floor_y(v0) + 3
                for g in (0.25, 0.75):
                    b.append('<circle cx="%s" cy="%s" r="1.3" fill="%s" opacity="0.6"/>'
                             % (fmt(floor_x(i + g, y)), fmt(y), P.CHOCOLATE[1]))
            j += 4
    b.append(light_over_floor(svg, P.CHOCOLATE[1]))
    # a braided rag rug in front of the island, rings of the shop's colours
    for k, col in enumerate((P.FROSTING, P.CREAM, P.MINT, P.FROSTING, P.LEMON, P.CREAM)):
        rx, ry = 150 - 22 * k, 30 - 4.4 * k
        b.append('<ellipse cx="400" cy="498" rx="%s" ry="%s" fill="%s" %s/>'
                 % (fmt(rx), fmt(ry), svg.grad(col[0], col[1], 498 - ry, 498 + ry), st(1.2)))
        # the braid's twists along each ring
        for a in range(0, 360, 12):
            r = math.radians(a + 6 * k)
            x, y = 400 + (rx - 4) * math.cos(r), 498 + (ry - 2.2) * math.sin(r)
            b.append('<path d="M%s %s l3 -1.6" stroke="%s" stroke-width="1" opacity="0.35"/>'
                     % (fmt(x - 1.5), fmt(y + 0.8), K.darker(col[1], 0.7)))
    b.append('<ellipse cx="352" cy="482" rx="60" ry="6" %s/>' % HL)
    return "".join(b)


def shell(svg, x, y, s, colour, rot=0):
    """A fan shell, its hinge at the bottom."""
    ribs = "".join('<path d="M0 6 L%s %s" stroke="%s" stroke-width="0.9" opacity="0.6"/>'
                   % (fmt(8 * math.cos(math.radians(a))), fmt(-6 * math.sin(math.radians(a)) - 1), K.darker(colour[1], 0.75))
                   for a in range(30, 160, 25))
    return ('<g transform="translate(%s %s) rotate(%s) scale(%s)">' % (fmt(x), fmt(y), fmt(rot), fmt(s))
            + '<path d="M-2 6 Q-11 -1 -7 -7 Q0 -11 7 -7 Q11 -1 2 6 Z" fill="%s" %s/>' % (svg.grad(colour), st(1.2 / s))
            + ribs + '</g>')


def starfish(svg, x, y, r, rot=0):
    return (K.star(x, y, r, svg.grad(P.CORAL, K.darker(P.CORAL, 0.85)), 1.2, 0.45, rot)
            + ''.join('<circle cx="%s" cy="%s" r="0.9" fill="%s"/>'
                      % (fmt(x + r * 0.45 * math.cos(math.radians(rot - 90 + 72 * i))),
                         fmt(y + r * 0.45 * math.sin(math.radians(rot - 90 + 72 * i))), P.WHITE)
                      for i in range(5)))


def beach_floor(svg):
    tones = [(K.mix(P.SAND[0], P.DRIFTWOOD, 0.2), K.mix(P.SAND[1], P.DRIFTWOOD, 0.6)),
             (K.lighter(P.SAND[0], 0.2), P.SAND[1]),
             (K.mix(P.SAND[0], P.DRIFTWOOD, 0.45), K.darker(P.DRIFTWOOD, 0.92))]
    b = ['<rect x="0" y="250" width="800" height="350" fill="%s"/>'
         % svg.grad(K.darker(P.DRIFTWOOD, 0.7), K.darker(P.DRIFTWOOD, 0.55), 250, 600)]
    # deck boards running across the room, a thin gap between rows and
    # staggered joints along each row
    for j in range(FLOOR_ROWS):
        off = (j * 5) % 7 - 14
        u = off
        while u < 14:
            u1 = u + 5
            ya, yb = floor_y(j), floor_y(j + 1) - 1.5 - 0.12 * j
            p = [(floor_x(u, ya), ya), (floor_x(u1, ya), ya), (floor_x(u1, yb), yb), (floor_x(u, yb), yb)]
            b.append(lit_tile(svg, p, tones[(j + u) % 3], 1.2))
            for g in (0.2, 0.8):
                y = ya + (yb - ya) * 0.5
                b.append('<circle cx="%s" cy="%s" r="1.2" fill="%s" opacity="0.55"/>'
                         % (fmt(floor_x(u + g * 0.5 if g < 0.5 else u1 - 0.1, y)), fmt(y), P.OUTLINE))
            u = u1
    b.append(light_over_floor(svg, K.darker(P.DRIFTWOOD, 0.6)))
    # sand blown in over the boards in the front corners
    for d in ("M0 470 Q30 462 60 480 Q90 500 110 560 Q116 584 108 600 H0 Z",
              "M590 600 Q620 578 670 582 Q730 586 770 568 Q790 560 800 562 V600 Z"):
        b.append('<path d="%s" fill="%s" %s/>' % (d, svg.grad(P.SAND[0], P.SAND[1], 460, 600), st(1.2)))
    b.append('<path d="M8 478 Q30 472 52 484" fill="none" stroke="%s" stroke-width="3" opacity="0.55" stroke-linecap="round"/>' % P.WHITE)
    for d in ("M10 510 q20 -6 40 2", "M16 546 q24 -6 50 4", "M620 592 q24 -8 50 0"):
        b.append('<path d="%s" fill="none" stroke="%s" stroke-width="1.2" opacity="0.6"/>' % (d, P.DRIFTWOOD))
    # a striped towel in front of the island, fringed at its short ends
    tl, tr, br, bl = (330, 474), (480, 474), (494, 522), (318, 522)
    b.append('<path d="%s" fill="%s" %s/>' % (quad([tl, tr, br, bl]), svg.grad(P.WHITE, P.GLASS[0]), st(1.3)))
    for k in range(5):
        a, c = k / 5.0 + 0.04, k / 5.0 + 0.14
        xa_t, xc_t = tl[0] + (tr[0] - tl[0]) * a, tl[0] + (tr[0] - tl[0]) * c
        xa_b, xc_b = bl[0] + (br[0] - bl[0]) * a, bl[0] + (br[0] - bl[0]) * c
        b.append('<path d="M%s %d L%s %d L%s %d L%s %d Z" fill="%s"/>'
                 % (fmt(xa_t), tl[1], fmt(xc_t), tl[1], fmt(xc_b), bl[1], fmt(xa_b), bl[1], svg.grad(P.SEA)))
    b.append('<path d="%s" fill="none" %s/>' % (quad([tl, tr, br, bl]), st(1.3)))
    for x0, y0, x1, y1 in ((tl[0], tl[1], bl[0], bl[1]), (tr[0], tr[1], br[0], br[1])):
        for k in range(1, 8):
            t = k / 8.0
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            dx = -5 if x0 < 400 else 5
            b.append('<path d="M%s %s h%d" %s/>' % (fmt(x), fmt(y), dx, st(1)))
    b.append('<path d="M336 478 H420" stroke="%s" stroke-width="2.5" opacity="0.55" stroke-linecap="round"/>' % P.WHITE)
    # shells and a starfish on the sand
    b.append(shell(svg, 84, 572, 1.2, P.FROSTING, -15))
    b.append(shell(svg, 36, 528, 1.0, P.CREAM, 20))
    b.append(shell(svg, 700, 578, 1.1, P.SPONGE, 10))
    b.append(starfish(svg, 60, 586, 11, 12))
    return "".join(b)


def circus_floor(svg):
    """Harlequin diamonds, red and cream, with a gold stud where four meet,
    and the star ring in front of the island."""
    red = (P.CIRCUS_RED[0], P.CIRCUS_RED[1])
    cream = P.CREAM
    b = ['<rect x="0" y="250" width="800" height="350" fill="%s"/>' % svg.grad(cream[0], cream[1], 250, 600)]
    for c, col in diamonds(red, cream):
        b.append(lit_diamond(svg, c, col))
    for x, y in diamond_corners():
        if 250 < y < 600:
            r = 1.2 + 2.2 * (y - 250) / 350.0
            b.append('<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (fmt(x), fmt(y), fmt(r), svg.grad(P.GOLD), st(0.8)))
    b.append(light_over_floor(svg, P.BUTTON_SHADE))
    # the star ring: a blue rug rimmed in gold with stars round it
    b.append('<ellipse cx="404" cy="498" rx="150" ry="30" fill="%s" %s/>' % (svg.grad(P.GOLD[0], P.GOLD[1], 468, 528), st(1.5)))
    b.append('<ellipse cx="404" cy="498" rx="136" ry="23" fill="%s" %s/>' % (svg.grad(P.BLUEBERRY[0], P.INDIGO, 475, 521), st(1.2)))
    for a in range(0, 360, 30):
        r = math.radians(a)
        b.append(K.star(404 + 116 * math.cos(r), 498 + 17 * math.sin(r), 5, svg.grad(P.GOLD), 0.8))
    b.append(K.star(404, 498, 11, svg.grad(P.GOLD), 1.2))
    b.append('<ellipse cx="350" cy="481" rx="56" ry="4" %s/>' % HL)
    return "".join(b)


def casino_floor(svg):
    """Wine carpet woven in diamonds of two tones, a gold lattice between
    them and a gold flower where the lattice crosses, with a gold border
    along the wall."""
    deep = (K.darker(P.WINE[0], 0.9), K.darker(P.WINE[1], 0.9))
    rich = (K.mix(P.WINE[0], P.VELVET[1], 0.35), K.mix(P.WINE[1], P.VELVET[1], 0.25))
    b = ['<rect x="0" y="250" width="800" height="350" fill="%s"/>' % svg.grad(P.WINE[0], P.WINE[1], 250, 600)]
    for c, col in diamonds(rich, deep):
        b.append('<path d="%s" fill="%s"/>' % (quad(diamond(c, 0.5)), svg.grad(col)))
        if col is rich:
            b.append('<path d="%s" fill="%s" opacity="0.55"/>' % (quad(diamond(c, 0.12)), svg.grad(P.GOLD)))
    # the lattice, lit on its upper edge
    for k in range(-24, 26):
        for sgn in (-1, 1):
            p = [floor_pt(k + 0.5 + sgn * v, v) for v in (0, FLOOR_ROWS + 1)]
            b.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="1.8" opacity="0.55"/>'
                     % (fmt(p[0][0]), fmt(p[0][1]), fmt(p[1][0]), fmt(p[1][1]), P.GOLD[1]))
            b.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="0.8" opacity="0.5"/>'
                     % (fmt(p[0][0]), fmt(p[0][1] - 1), fmt(p[1][0]), fmt(p[1][1] - 1), P.GOLD[0]))
    for x, y in diamond_corners():
        if 250 < y < 600:
            b.append(K.star(x, y, 1.5 + 2.5 * (y - 250) / 350.0, svg.grad(P.GOLD), 0.6, 0.45))
    b.append(light_over_floor(svg, K.darker(P.WINE[1], 0.6)))
    b.append('<rect x="0" y="250" width="800" height="8" fill="%s"/>' % svg.grad(P.GOLD[0], P.GOLD_SHADE, 250, 258))
    b.append('<path d="M0 258 H800" %s/>' % st(1))
    return "".join(b)


def jar(svg, x, w, h, colour, lid=P.WOOD):
    """A jar standing on the shelf (foot at y 64) with its lid and a glint."""
    return (rr(x, 64 - h, w, h, 7, svg.grad(colour), 1.3) + rr(x + 3, 58 - h, w - 6, 8, 3, svg.grad(lid), 1.2)
            + hl_rect(x + 4, 68 - h, 4, h - 14))


def town_shelf(svg):
    return "".join(jar(svg, jx, 26, 30, col) for jx, col in
                   [(24, P.FROSTING), (58, P.LEMON), (92, P.MINT), (130, P.BLUEBERRY), (170, P.FROSTING)])


def beach_shelf(svg):
    """Sea glass in a jar, a conch, a ship in a bottle, a fan shell and a
    starfish leaning on the wall."""
    b = [rr(20, 30, 30, 34, 8, svg.grad(P.GLASS), 1.3), rr(24, 24, 22, 8, 3, svg.grad(P.SAND[1], P.DRIFTWOOD), 1.2)]
    for cx, cy, col in ((28, 58, P.SEA[0]), (37, 56, P.MINT[1]), (44, 59, P.SEA[1]), (31, 50, P.MINT[0]), (41, 48, P.SEA[0])):
        b.append('<ellipse cx="%d" cy="%d" rx="4" ry="3" fill="%s" %s/>' % (cx, cy, col, st(0.8)))
    b.append(hl_rect(24, 34, 4, 20))
    # a conch lying on its side
    b.append('<path d="M62 63 Q58 46 74 42 Q92 40 100 54 L106 63 Z" fill="%s" %s/>' % (svg.grad(P.SPONGE[0], P.FROSTING[1]), st(1.3)))
    b.append('<path d="M68 50 q8 -6 16 0 M72 57 q9 -6 18 0" fill="none" stroke="%s" stroke-width="1.2" opacity="0.6"/>' % P.FROSTING_SHADE)
    b.append('<ellipse cx="72" cy="47" rx="5" ry="2" %s/>' % HL)
    # a ship in a bottle, lying on a little stand
    b.append(rr(116, 58, 44, 6, 3, svg.grad(P.DRIFTWOOD, K.darker(P.DRIFTWOOD, 0.8)), 1.2))
    b.append('<path d="M112 44 Q112 34 124 34 H150 Q156 34 158 39 H166 V47 H158 Q156 52 150 52 H124 Q112 52 112 44 Z" fill="%s" %s/>'
             % (svg.grad(P.GLASS), st(1.3)))
    b.append('<path d="M122 47 h22 l-3 3 h-16 z" fill="%s"/>' % P.CHOCOLATE[0])
    b.append('<path d="M133 46 V37 l8 9 z M131 46 V39 l-6 7 z" fill="%s" %s/>' % (P.WHITE, st(0.7)))
    b.append(rr(166, 40, 6, 6, 2, svg.grad(P.WOOD), 1))
    b.append('<path d="M118 38 H146" stroke="%s" stroke-width="2" opacity="0.55" stroke-linecap="round"/>' % P.WHITE)
    # a fan shell and a starfish leaning on the wall
    b.append(shell(svg, 186, 56, 1.3, P.FROSTING, -8))
    b.append(starfish(svg, 208, 46, 12, 8))
    return "".join(b)


def popcorn_box(svg, x, w, h):
    b = ['<path d="M%d %d L%d %d L%d 64 L%d 64 Z" fill="%s" %s/>' % (x, 64 - h, x + w, 64 - h, x + w - 4, x + 4, svg.grad(P.WHITE, P.CREAM[1]), st(1.3))]
    for k in range(3):
        sx = x + 3 + k * (w - 6) / 3.0
        b.append('<path d="M%s %d h%s l-1 %d h-%s z" fill="%s"/>'
                 % (fmt(sx + 1), 64 - h + 1, fmt((w - 6) / 6.0), h - 2, fmt((w - 6) / 6.0 - 1), svg.grad(P.CIRCUS_RED)))
    b.append('<path d="M%d %d L%d %d L%d 64 L%d 64 Z" fill="none" %s/>' % (x, 64 - h, x + w, 64 - h, x + w - 4, x + 4, st(1.3)))
    for k in range(5):
        b.append('<circle cx="%s" cy="%s" r="5" fill="%s" %s/>'
                 % (fmt(x + 4 + k * (w - 8) / 4.0), fmt(64 - h - 2 - (k % 2) * 3), svg.grad(P.CREAM[0], P.LEMON[1]), st(1)))
    return "".join(b)


def juggling_pin(svg, x, y, rot, colour):
    return ('<g transform="translate(%s %s) rotate(%s)">' % (fmt(x), fmt(y), fmt(rot))
            + '<path d="M-2 -26 Q-4 -22 -3 -18 Q-9 -6 -6 6 Q-4 12 0 12 Q4 12 6 6 Q9 -6 3 -18 Q4 -22 2 -26 Z" fill="%s" %s/>'
            % (svg.grad(P.WHITE, P.CREAM[1]), st(1.2))
            + '<circle cx="0" cy="-27" r="3.2" fill="%s" %s/>' % (svg.grad(colour), st(1))
            + '<path d="M-5.5 -10 H5.5 M-7 -5 H7" stroke="%s" stroke-width="2.6"/>' % colour[1]
            + '<ellipse cx="-3" cy="-2" rx="1.5" ry="5" %s/></g>' % HL)


def circus_shelf(svg):
    """Two striped popcorn boxes and three juggling pins."""
    return (popcorn_box(svg, 18, 34, 30) + popcorn_box(svg, 58, 28, 24)
            + juggling_pin(svg, 118, 52, -14, P.CIRCUS_RED) + juggling_pin(svg, 146, 52, 0, P.BLUEBERRY)
            + juggling_pin(svg, 174, 52, 14, P.LEMON)
            + K.star(204, 48, 11, svg.grad(P.GOLD), 1.2))


def chip_stack(svg, x, base, n, colour):
    b = []
    for k in range(n):
        y = base - 5 * k
        b.append('<ellipse cx="%s" cy="%s" rx="12" ry="4" fill="%s" %s/>' % (fmt(x), fmt(y), svg.grad(colour), st(1)))
        b.append('<path d="M%s %s h4 M%s %s h4" stroke="%s" stroke-width="1.6"/>'
                 % (fmt(x - 10), fmt(y + 1), fmt(x + 6), fmt(y + 1), P.WHITE))
    return "".join(b)


def die(svg, x, y, s, pips):
    b = [rr(x, y, s, s, 4, svg.grad(P.WHITE, P.METAL[0]), 1.2)]
    spots = {1: [(0.5, 0.5)], 3: [(0.25, 0.25), (0.5, 0.5), (0.75, 0.75)],
             5: [(0.25, 0.25), (0.75, 0.25), (0.5, 0.5), (0.25, 0.75), (0.75, 0.75)]}[pips]
    for u, v in spots:
        b.append('<circle cx="%s" cy="%s" r="1.7" fill="%s"/>' % (fmt(x + u * s), fmt(y + v * s), P.BERRY if pips == 1 else P.OUTLINE))
    return "".join(b)


def casino_shelf(svg):
    """Stacks of chips, a pair of dice, a cocktail with a cherry and a gold cup."""
    b = [chip_stack(svg, 28, 59, 6, (P.BERRY, P.BUTTON[1])), chip_stack(svg, 54, 59, 4, P.FELT),
         chip_stack(svg, 80, 59, 7, (P.WHITE, P.METAL[0])), die(svg, 96, 44, 18, 5), die(svg, 116, 48, 14, 1)]
    # a cocktail glass
    b.append('<path d="M140 30 L168 30 L154 46 Z" fill="%s" %s/>' % (svg.grad(P.GLASS[0], P.FROSTING[1]), st(1.3)))
    b.append('<path d="M154 46 V61 M146 63 H162" %s/>' % st(1.6))
    b.append('<path d="M160 30 Q166 22 170 18" fill="none" %s/>' % st(1.2))
    b.append('<circle cx="164" cy="28" r="4" fill="%s" %s/>' % (svg.grad(P.STRAWBERRY), st(1)))
    # a gold cup
    b.append('<path d="M182 26 H212 Q212 46 197 48 Q182 46 182 26 Z" fill="%s" %s/>' % (svg.grad(P.GOLD), st(1.3)))
    b.append('<path d="M182 30 q-8 0 -6 8 q2 5 8 5 M212 30 q8 0 6 8 q-2 5 -8 5" fill="none" %s/>' % st(1.3))
    b.append(rr(192, 48, 10, 8, 2, svg.grad(P.GOLD), 1.1) + rr(186, 56, 22, 8, 3, svg.grad(P.GOLD), 1.2))
    b.append('<ellipse cx="189" cy="33" rx="2" ry="5" %s/>' % HL)
    return "".join(b)


SHELF_THINGS = {1: town_shelf, 2: beach_shelf, 3: circus_shelf, 4: casino_shelf}


def plates(svg, t):
    b = []
    for px in range(574, 750, 44):
        b.append('<ellipse cx="%d" cy="146" rx="16" ry="16" fill="%s" %s/>' % (px + 12, svg.grad(P.PLATE), st(1.3)))
        b.append('<circle cx="%d" cy="146" r="8" fill="none" stroke="%s" stroke-width="2"/>' % (px + 12, t["accent"]))
    return "".join(b)


def beach_low_shelf(svg, t):
    """A glass float in its rope net, shells and a toy sail boat."""
    b = ['<circle cx="586" cy="143" r="16" fill="%s" %s/>' % (svg.grad(P.SEA[0], P.DEEP_SEA[1]), st(1.3))]
    b.append('<path d="M571 138 Q586 146 601 138 M572 150 Q586 156 600 150 M580 128 Q576 143 580 158 M592 128 Q596 143 592 158" '
             'fill="none" stroke="%s" stroke-width="1.4"/>' % P.SAND[1])
    b.append('<ellipse cx="580" cy="136" rx="4" ry="3" %s/>' % HL)
    b.append(shell(svg, 620, 152, 1.1, P.CREAM, 0))
    b.append('<path d="M640 152 h40 l-6 8 h-28 z" fill="%s" %s/>' % (svg.grad(P.BALLOON[0], P.CIRCUS_RED[0]), st(1.3)))
    b.append('<path d="M660 150 V124 l16 24 z" fill="%s" %s/>' % (svg.grad(P.PLATE), st(1.2)))
    b.append(shell(svg, 710, 153, 1.2, P.FROSTING, 10))
    b.append(starfish(svg, 740, 150, 10, -10))
    return "".join(b)


def circus_low_shelf(svg, t):
    """Juggling balls in the circus's colours and a stack of rings."""
    b = []
    for x, col in ((582, P.CIRCUS_RED), (610, P.LEMON), (638, P.BLUEBERRY), (666, P.MINT)):
        b.append('<circle cx="%d" cy="147" r="12" fill="%s" %s/>' % (x, svg.grad(col), st(1.3)))
        b.append('<path d="M%d 141 q6 6 0 12" fill="none" stroke="%s" stroke-width="2" opacity="0.6"/>' % (x + 2, P.WHITE))
        b.append('<ellipse cx="%d" cy="142" rx="3" ry="2" %s/>' % (x - 4, HL))
    for k, col in enumerate((P.CIRCUS_RED, P.GOLD, P.BLUEBERRY)):
        b.append('<ellipse cx="722" cy="%d" rx="22" ry="5" fill="none" stroke="%s" stroke-width="7"/>' % (154 - 6 * k, P.OUTLINE))
        b.append('<ellipse cx="722" cy="%d" rx="22" ry="5" fill="none" stroke="%s" stroke-width="4.5"/>' % (154 - 6 * k, col[1]))
    return "".join(b)


def casino_low_shelf(svg, t):
    return "".join(
        '<ellipse cx="%d" cy="146" rx="16" ry="16" fill="%s" %s/>' % (px, svg.grad(P.PLATE), st(1.3))
        + '<circle cx="%d" cy="146" r="11" fill="none" stroke="%s" stroke-width="2.5"/>' % (px, P.GOLD[1])
        + K.star(px, 146, 5, svg.grad(P.GOLD), 0.8) for px in (586, 630, 674, 718))


LOW_SHELF_THINGS = {1: plates, 2: beach_low_shelf, 3: circus_low_shelf, 4: casino_low_shelf}


def counter_door(svg, n, t, x, y):
    """One of the four doors along the back counter's front (88x48)."""
    if n == 2:
        clip = svg.clip('<rect x="%d" y="%d" width="88" height="48" rx="6"/>' % (x, y))
        stripes = "".join('<rect x="%d" y="%d" width="11" height="48" fill="%s"/>' % (x + k * 22, y, svg.grad(P.SEA))
                          for k in range(4))
        return ('<rect x="%d" y="%d" width="88" height="48" rx="6" fill="%s"/>' % (x, y, svg.grad(P.PLATE))
                + '<g clip-path="%s">%s</g>' % (clip, stripes) + rr(x, y, 88, 48, 6, "none", 1.2)
                + '<circle cx="%d" cy="%d" r="5" fill="none" stroke="%s" stroke-width="4"/>' % (x + 44, y + 12, P.OUTLINE)
                + '<circle cx="%d" cy="%d" r="5" fill="none" stroke="%s" stroke-width="2.4"/>' % (x + 44, y + 12, P.SAND[1]))
    if n == 3:
        return (rr(x, y, 88, 48, 6, svg.grad(P.CREAM), 1.2) + rr(x + 5, y + 5, 78, 38, 4, "none", 1)
                .replace(P.OUTLINE, P.CIRCUS_RED[1]) + K.star(x + 44, y + 24, 13, svg.grad(P.GOLD), 1.2))
    if n == 4:
        return (rr(x, y, 88, 48, 6, svg.grad(P.FELT), 1.2) + rr(x + 5, y + 5, 78, 38, 4, "none", 2).replace(P.OUTLINE, P.GOLD[1])
                + '<path d="M%d %d l9 -13 l9 13 l-9 13 z" fill="%s" %s/>' % (x + 35, y + 24, svg.grad(P.GOLD), st(1)))
    return (rr(x, y, 88, 48, 6, svg.grad(t["counter"][1], t["counter"][0]), 1.2)
            + '<rect x="%d" y="%d" width="24" height="5" rx="2.5" fill="%s"/>' % (x + 32, y + 8, P.OUTLINE))


def theme_wall_piece(svg, n):
    """The theme's piece on the wall between the window and the clock (x
    520-634): a framed sampler with a heart at home, a life ring at the
    beach, a star poster at the circus, a fan of cards in a gold frame at
    the casino."""
    if n == 1:
        b = [rr(528, 40, 92, 84, 6, svg.grad(P.WOOD), 1.5), rr(538, 50, 72, 64, 3, svg.grad(P.CREAM), 1.2)]
        for k in range(12):
            b.append('<path d="M%d 56 l3 3 m0 -3 l-3 3 M%d 105 l3 3 m0 -3 l-3 3" stroke="%s" stroke-width="1.1"/>'
                     % (542 + 5.5 * k, 542 + 5.5 * k, P.LEAF))
        b.append(K.heart(574, 82, 14, svg.grad(P.HEART), 1.3))
        b.append('<path d="M574 40 L560 22 L588 22 Z" fill="none" %s/>' % st(1.3))
        b.append('<circle cx="574" cy="22" r="2.5" fill="%s" %s/>' % (P.GOLD[1], st(1)))
        b.append(hl_rect(532, 44, 30, 4))
        return "".join(b)
    if n == 2:
        b = ['<path d="M576 36 L560 52 M576 36 L592 52" fill="none" %s/>' % st(1.6),
             '<circle cx="576" cy="36" r="3" fill="%s" %s/>' % (P.STEEL, st(1))]
        b.append('<circle cx="576" cy="88" r="40" fill="%s" %s/>' % (svg.grad(P.WHITE, P.GLASS[1]), st(1.8)))
        for a in (0, 90, 180, 270):
            r0, r1 = math.radians(a + 20), math.radians(a + 65)
            b.append('<path d="M%s %s A40 40 0 0 1 %s %s L%s %s A22 22 0 0 0 %s %s Z" fill="%s"/>'
                     % (fmt(576 + 40 * math.cos(r0)), fmt(88 + 40 * math.sin(r0)), fmt(576 + 40 * math.cos(r1)),
                        fmt(88 + 40 * math.sin(r1)), fmt(576 + 22 * math.cos(r1)), fmt(88 + 22 * math.sin(r1)),
                        fmt(576 + 22 * math.cos(r0)), fmt(88 + 22 * math.sin(r0)), svg.grad(P.BALLOON[0], P.CIRCUS_RED[1])))
        b.append('<circle cx="576" cy="88" r="40" fill="none" %s/>' % st(1.8))
        b.append('<circle cx="576" cy="88" r="22" fill="%s" %s/>' % (svg.grad(P.CREAM[0], P.SAND[1]), st(1.6)))
        b.append('<circle cx="576" cy="88" r="31" fill="none" stroke="%s" stroke-width="2" stroke-dasharray="6 8" opacity="0.8"/>'
                 % P.DRIFTWOOD)
        b.append('<path d="M546 70 A36 36 0 0 1 566 53" fill="none" stroke="%s" stroke-width="4" opacity="0.55" stroke-linecap="round"/>'
                 % P.WHITE)
        return "".join(b)
    if n == 3:
        b = [rr(524, 28, 100, 106, 4, svg.grad(P.CREAM), 1.5)]
        b.append(rr(530, 34, 88, 94, 3, "none", 3).replace(P.OUTLINE, P.CIRCUS_RED[1]))
        b.append('<path d="M530 34 h88 v14 h-88 z" fill="%s"/>' % svg.grad(P.CIRCUS_RED))
        for k in range(6):
            b.append('<path d="M%d 48 l7 8 l7 -8 z" fill="%s"/>' % (532 + 14 * k, P.CIRCUS_RED[1]))
        b.append(K.star(574, 90, 26, svg.grad(P.GOLD), 1.5))
        for x, y in ((544, 70), (606, 72), (548, 114), (602, 112)):
            b.append(K.star(x, y, 6, svg.grad(P.GOLD), 0.9))
        b.append('<circle cx="574" cy="30" r="3" fill="%s" %s/>' % (P.STEEL, st(1)))
        return "".join(b)
    b = [rr(522, 30, 106, 92, 10, svg.grad(P.FELT), 2), rr(518, 26, 114, 100, 12, "none", 3).replace(P.OUTLINE, P.GOLD[1])]
    suits = [(P.BERRY, "heart"), (P.OUTLINE, "spade"), (P.BERRY, "diamond")]
    for k, (col, suit) in enumerate(suits):
        ang = (k - 1) * 18
        g = ['<g transform="rotate(%d 575 114)">' % ang, rr(557, 44, 36, 52, 4, svg.grad(P.WHITE, P.CREAM[0]), 1.3)]
        if suit == "heart":
            g.append(K.heart(575, 70, 7, col, 0.1).replace('stroke="%s"' % P.OUTLINE, 'stroke="%s"' % col))
        elif suit == "diamond":
            g.append('<path d="M575 60 l7 10 l-7 10 l-7 -10 z" fill="%s"/>' % col)
        else:
            g.append('<path d="M575 60 C583 68 584 72 581 75 C579 77 577 76 576 74 L578 81 H572 L574 74 '
                     'C573 76 571 77 569 75 C566 72 567 68 575 60 Z" fill="%s"/>' % col)
        g.append('</g>')
        b.append("".join(g))
    b.append(hl_rect(528, 34, 40, 4))
    return "".join(b)


# ------------------------------------------------------------------ layer 1: island
def island(n):
    """The kitchen island (layer 1), each theme's own front: the home town's
    cupboards under a scalloped cloth, the beach's driftwood planks with a
    rope trim, a shell and a starfish, the circus's stripes with pennants and
    a star band, the casino's dark wood with gold trim and a felt inset.
    The decoration station's buttons stand on the front's middle and right
    (screen x 300-500), so the theme's things keep to its left end."""
    t = THEMES[n]
    x0, y0, w, h = ISLAND
    svg = Svg(w, h)
    b = [rr(8, 26, w - 16, h - 34, 8, svg.grad(t["counter"][0], t["counter"][1], 26, h), 1.5),
         rr(2, 12, w - 4, 22, 8, svg.grad(t["top"]), 1.5)]
    if n == 3:
        for i in range(10, w - 20, 34):
            b.append(f'<rect x="%d" y="36" width="17" height="%d" fill="{P.CREAM[0]}" opacity="0.8"/>' % (i, h - 48))
        b.append('<rect x="9" y="%d" width="%d" height="12" fill="%s" %s/>' % (h - 28, w - 18, svg.grad(P.GOLD), st(1.2)))
        for sx in range(30, w - 20, 40):
            b.append(K.star(sx, h - 22, 5, svg.grad(P.GOLD[0], P.GOLD_SHADE), 0.8))
        for k, px in enumerate(range(16, w - 36, 26)):
            col = [P.CIRCUS_RED, P.LEMON, P.BLUEBERRY][k % 3]
            b.append('<path d="M%d 33 h22 l-11 16 z" fill="%s" %s/>' % (px, svg.grad(col), st(1.1)))
    elif n == 4:
        b.append(f'<rect x="20" y="44" width="%d" height="6" fill="{P.GOLD[1]}"/>' % (w - 40))
        # the felt inset at the left end, clear of the decoration buttons
        b.append(rr(22, 58, 80, 46, 6, svg.grad(P.FELT), 1.3))
        b.append(rr(27, 63, 70, 36, 4, "none", 2).replace(P.OUTLINE, P.GOLD[1]))
        for k, col in enumerate((P.BERRY, P.OUTLINE, P.BERRY)):
            b.append('<path d="M%d 81 l6 -9 l6 9 l-6 9 z" fill="%s"/>' % (44 + 16 * k - 6, col))
        for sx, sy in ((18, 40), (w - 18, 40), (18, h - 16), (w - 18, h - 16)):
            b.append('<circle cx="%d" cy="%d" r="4" fill="%s" %s/>' % (sx, sy, svg.grad(P.GOLD), st(1)))
    elif n == 2:
        for i in range(14, w - 14, 12):
            b.append('<path d="M%d 38 V%d" stroke="%s" stroke-width="2" opacity="0.5"/>' % (i, h - 12, t["counter"][1]))
        d = "M8 38 H%d" % (w - 8)
        b.append('<path d="%s" stroke="%s" stroke-width="8" stroke-linecap="round"/>' % (d, P.OUTLINE))
        b.append('<path d="%s" stroke="%s" stroke-width="5.5" stroke-linecap="round"/>' % (d, P.SAND[0]))
        b.append('<path d="%s" stroke="%s" stroke-width="5.5" stroke-dasharray="2 4" opacity="0.7"/>' % (d, P.DRIFTWOOD))
        # a starfish and a shell at the left end, clear of the decoration buttons
        b.append(starfish(svg, 42, 84, 13, 12))
        b.append(shell(svg, 80, 100, 1.4, P.FROSTING, -12))
    else:
        b.append(rr(30, 48, 120, 54, 6, svg.grad(t["counter"][1], t["counter"][0]), 1.2))
        b.append(rr(w - 150, 48, 120, 54, 6, svg.grad(t["counter"][1], t["counter"][0]), 1.2))
        d = "M6 32" + "".join(" q%s 14 %s 0" % (fmt((w - 12) / 28.0), fmt((w - 12) / 14.0)) for _ in range(14))
        b.append('<path d="%s V30 H6 Z" fill="%s" %s/>' % (d, svg.grad(P.FROSTING), st(1.2)))
        for k in range(14):
            b.append('<circle cx="%s" cy="38" r="1.6" fill="%s"/>' % (fmt(6 + (k + 0.5) * (w - 12) / 14.0), P.WHITE))
    b.append(hl_rect(14, 16, 160, 5))
    b.append('<rect x="%d" y="36" width="14" height="%d" rx="6" fill="%s" opacity="0.35"/>' % (w - 28, h - 48, t["counter"][1]))
    svg.add("".join(b))
    return svg


# ------------------------------------------------------------------ side pieces
def left_piece(n):
    """The piece at the front left: the town's flower tub, the beach's palm, the
    circus's ring drum with a star ball, the casino's gold lamp."""
    svg = Svg(120, 200)
    b = []
    if n == 2:
        # a palm in a sand tub: a ringed trunk that bends a little, a full
        # crown of feathered fronds and a bunch of coconuts
        trunk = "M46 196 Q40 130 58 56"
        b.append('<path d="%s" fill="none" stroke="%s" stroke-width="19" stroke-linecap="round"/>' % (trunk, P.OUTLINE))
        b.append('<path d="%s" fill="none" stroke="%s" stroke-width="15" stroke-linecap="round"/>'
                 % (trunk, svg.grad(P.SAND[1], P.DRIFTWOOD, x=True)))
        for i in range(11):
            t = (i + 0.5) / 11.0
            x = (1 - t) ** 2 * 46 + 2 * (1 - t) * t * 40 + t * t * 58
            y = (1 - t) ** 2 * 196 + 2 * (1 - t) * t * 130 + t * t * 56
            b.append('<path d="M%s %s q7 4 14 0" fill="none" stroke="%s" stroke-width="1.6" opacity="0.7"/>'
                     % (fmt(x - 7), fmt(y - 2), K.darker(P.DRIFTWOOD, 0.75)))
        fronds = [(-175, 56, 1.0), (-150, 58, 1.0), (-118, 46, 1.0), (-90, 40, 1.0), (-62, 46, 1.0),
                  (-30, 58, 1.0), (-5, 56, 1.0), (155, 44, 1.0), (25, 44, 1.0)]
        back = [f for f in fronds if f[0] in (-118, -90, -62)]
        front = [f for f in fronds if f not in back]
        for ang, length, k in back + front:
            b.append(frond(svg, 58, 54, ang, length * k, P.GRASS if (ang // 28) % 2 else P.SPRIG))
        for cx, cy in ((52, 60), (63, 62), (58, 68)):
            b.append('<circle cx="%s" cy="%s" r="6.5" fill="%s" %s/>' % (cx, cy, svg.grad(P.CHOCOLATE), st(1.3)))
            b.append('<circle cx="%s" cy="%s" r="1.8" %s/>' % (cx - 2, cy - 2, HL))
    elif n == 4:
        b.append(rr(48, 60, 14, 130, 5, svg.grad(P.LEMON[0], P.GOLD[1]), 1.5))
        b.append('<path d="M20 66 q35 -70 70 0 z" fill="%s" %s/>' % (svg.grad(P.BERRY, P.VELVET[1]), st(1.5)))
        b.append('<ellipse cx="55" cy="192" rx="34" ry="7" fill="%s" %s/>' % (svg.grad(P.LEMON[0], P.GOLD[1]), st(1.5)))
        b.append(f'<ellipse cx="55" cy="62" rx="30" ry="6" fill="{P.GLOW[1]}" opacity="0.6"/>')
    elif n == 3:
        # a ring drum with a star ball on it
        b.append(rr(14, 128, 92, 66, 8, svg.grad(P.BLUEBERRY[0], P.INDIGO), 1.5))
        zig = "M14 160" + "".join(" l%s %d" % (fmt(92 / 8.0), -12 if k % 2 == 0 else 12) for k in range(8))
        b.append('<path d="%s" fill="none" stroke="%s" stroke-width="3.5"/>' % (zig, P.CIRCUS_RED[0]))
        b.append(rr(10, 122, 100, 12, 5, svg.grad(P.GOLD), 1.4) + rr(10, 186, 100, 12, 5, svg.grad(P.GOLD), 1.4))
        b.append(hl_rect(20, 136, 5, 44))
        b.append('<ellipse cx="60" cy="122" rx="30" ry="5" fill="%s" opacity="0.25"/>' % P.OUTLINE)
        b.append('<circle cx="60" cy="88" r="34" fill="%s" %s/>' % (svg.grad(P.CIRCUS_RED), st(1.5)))
        b.append('<path d="M27 80 Q60 96 93 80 L93 96 Q60 112 27 96 Z" fill="%s" opacity="0.9"/>' % svg.grad(P.CREAM))
        b.append('<circle cx="60" cy="88" r="34" fill="none" %s/>' % st(1.5))
        for sx, sy in ((44, 68), (72, 64), (60, 92), (40, 104), (80, 104)):
            b.append(K.star(sx, sy, 6, svg.grad(P.GOLD), 0.9))
        b.append('<ellipse cx="44" cy="66" rx="9" ry="5" transform="rotate(-30 44 66)" %s/>' % HL)
    else:
        flower = P.BERRY
        for i, (dx, h) in enumerate(((30, 90), (55, 120), (80, 100), (44, 70), (70, 60))):
            b.append('<path d="M%d 150 q%d -%d 0 -%d" fill="none" stroke="%s" stroke-width="4"/>' % (dx, 6 - 3 * i, h // 2, h, P.GRASS[1]))
            b.append('<ellipse cx="%d" cy="%d" rx="10" ry="6" fill="%s" %s transform="rotate(-30 %d %d)"/>'
                     % (dx + 8, 150 - h // 2, svg.grad(P.GRASS), st(1), dx + 8, 150 - h // 2))
            b.append('<circle cx="%d" cy="%d" r="8" fill="%s" %s/>' % (dx, 150 - h, flower, st(1.2)))
            b.append(f'<circle cx="%d" cy="%d" r="3" fill="{P.LEMON[0]}"/>' % (dx, 150 - h))
        pot = svg.grad(P.WOOD)
        b.append('<path d="M18 148 h84 l-10 48 h-64 z" fill="%s" %s/>' % (pot, st(1.5)))
        b.append(rr(14, 140, 92, 14, 5, pot, 1.5))
        b.append(hl_rect(26, 158, 5, 28))
    svg.add("".join(b))
    return svg


def right_piece(n):
    """A pillar at the right edge by the shop door, in the theme's colours."""
    t = THEMES[n]
    svg = Svg(70, 380)
    b = [rr(14, 0, 46, 376, 6, svg.grad(t["counter"][0], t["counter"][1], 0, 380), 1.5),
         rr(6, 350, 62, 26, 6, svg.grad(t["top"]), 1.5),
         rr(6, 0, 62, 22, 6, svg.grad(t["top"]), 1.5)]
    if n == 3:
        for yy in range(30, 340, 40):
            b.append(f'<path d="M15 %d l44 20" stroke="{P.CREAM[0]}" stroke-width="10" opacity="0.8"/>' % yy)
    if n == 4:
        b.append(f'<path d="M37 30 V340" stroke="{P.GOLD[1]}" stroke-width="4"/>')
    b.append(hl_rect(20, 26, 5, 320))
    svg.add("".join(b))
    return svg


def beach_floats():
    """A rope of ship's floats hanging along the top edge (in front of everything
    but the railing)."""
    svg = Svg(800, 60)
    b = ['<path d="M0 8 Q200 44 400 12 Q600 44 800 8" fill="none" %s/>' % st(2.5)]
    for x in range(60, 800, 110):
        u = (x % 400) / 400.0
        yy = 8 + 30 * math.sin(math.pi * u) - 2
        b.append('<circle cx="%d" cy="%s" r="12" fill="%s" %s/>' % (x, fmt(yy + 10), svg.grad(P.BALLOON[0], P.CIRCUS_RED[0]), st(1.5)))
        b.append(f'<circle cx="%d" cy="%s" r="5" fill="{P.WHITE}" %s/>' % (x, fmt(yy + 10), st(1)))
        b.append('<ellipse cx="%d" cy="%s" rx="3" ry="2" %s/>' % (x - 6, fmt(yy + 3), HL))
    svg.add("".join(b))
    return svg


def front_layer(n):
    """The low front that is drawn again over the queue: the home town's
    wooden railing with flower boxes, the beach's rope fence between
    driftwood posts with sea grass crates, the circus ring's striped curb
    between two drums, the casino's velvet ropes on brass posts with gold
    planters."""
    t = THEMES[n]
    x0, y0, w, h = FRONT
    svg = Svg(w, h)
    b = []
    if n == 2:
        posts = list(range(20, w, 120))
        for rope_y, sag in ((26, 8), (44, 6)):
            d = "M-10 %d" % rope_y
            for px in posts + [w + 100]:
                d += " Q%s %d %d %d" % (fmt(px - 60 + 5), rope_y + sag * 2, px + 5, rope_y)
            b.append('<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (d, P.OUTLINE))
            b.append('<path d="%s" fill="none" stroke="%s" stroke-width="3.6" stroke-linecap="round"/>' % (d, P.SAND[1]))
            b.append('<path d="%s" fill="none" stroke="%s" stroke-width="3.6" stroke-dasharray="2 4" opacity="0.6"/>'
                     % (d, P.DRIFTWOOD))
        for px in posts:
            b.append(rr(px, 14, 12, h - 10, 5, svg.grad(K.lighter(P.DRIFTWOOD, 0.3), K.darker(P.DRIFTWOOD, 0.85), x=True), 1.5))
            b.append('<path d="M%d 24 h6 M%d 40 h5" stroke="%s" stroke-width="1" opacity="0.6"/>'
                     % (px + 3, px + 4, K.darker(P.DRIFTWOOD, 0.7)))
        for bx in (0, w - 170):
            b.append(rr(bx + 6, 40, 164, 30, 4, svg.grad(P.SAND[1], P.DRIFTWOOD), 1.5))
            b.append('<path d="M%d 52 H%d" stroke="%s" stroke-width="1.2" opacity="0.6"/>' % (bx + 10, bx + 166, K.darker(P.DRIFTWOOD, 0.7)))
            for i in range(11):
                gx = bx + 16 + i * 14
                b.append('<path d="M%d 42 Q%d %d %d %d" fill="none" stroke="%s" stroke-width="4.2" stroke-linecap="round"/>'
                         % (gx, gx + (4 if i % 2 else -4), 26, gx + (8 if i % 2 else -6), 12 + (i % 3) * 5, P.OUTLINE))
                b.append('<path d="M%d 42 Q%d %d %d %d" fill="none" stroke="%s" stroke-width="2.4" stroke-linecap="round"/>'
                         % (gx, gx + (4 if i % 2 else -4), 26, gx + (8 if i % 2 else -6), 12 + (i % 3) * 5, P.GRASS[0]))
            b.append(shell(svg, bx + 40, 58, 1.1, P.FROSTING, -10))
            b.append(starfish(svg, bx + 130, 58, 8, 15))
            b.append(hl_rect(bx + 14, 44, 60, 3))
    elif n == 3:
        clip = svg.clip('<rect x="-4" y="20" width="%d" height="22" rx="8"/>' % (w + 8))
        b.append('<rect x="-4" y="20" width="%d" height="22" rx="8" fill="%s"/>' % (w + 8, svg.grad(P.CREAM)))
        b.append('<g clip-path="%s">%s</g>' % (clip, "".join(
            '<path d="M%d 20 l16 0 l-14 22 l-16 0 z" fill="%s"/>' % (x, svg.grad(P.CIRCUS_RED)) for x in range(0, w + 40, 32))))
        b.append(rr(-4, 20, w + 8, 22, 8, "none", 1.5))
        b.append('<path d="M0 25 H%d" stroke="%s" stroke-width="2" opacity="0.5"/>' % (w, P.WHITE))
        b.append('<rect x="-4" y="42" width="%d" height="8" fill="%s" %s/>' % (w + 8, svg.grad(P.GOLD), st(1.2)))
        for sx in range(210, w - 160, 95):
            b.append(K.star(sx, 31, 8, svg.grad(P.GOLD), 1.1))
        for dx in (8, w - 158):
            b.append(rr(dx, 28, 150, 42, 6, svg.grad(P.BLUEBERRY[0], P.INDIGO), 1.5))
            zig = "M%d 44" % dx + "".join(" l%s %d" % (fmt(150 / 12.0), -10 if k % 2 == 0 else 10) for k in range(12))
            b.append('<path d="%s" fill="none" stroke="%s" stroke-width="3"/>' % (zig, P.CIRCUS_RED[0]))
            b.append(rr(dx - 3, 24, 156, 9, 4, svg.grad(P.GOLD), 1.2) + rr(dx - 3, 62, 156, 9, 4, svg.grad(P.GOLD), 1.2))
            b.append(hl_rect(dx + 8, 26, 60, 3))
    elif n == 4:
        posts = list(range(40, w, 120))
        d = "M-60 26"
        for px in posts + [w + 80]:
            d += " Q%d 48 %d 26" % (px - 60, px)
        b.append('<path d="%s" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round"/>' % (d, P.OUTLINE))
        b.append('<path d="%s" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % (d, P.VELVET[1]))
        b.append('<path d="%s" fill="none" stroke="%s" stroke-width="2.5" opacity="0.7" transform="translate(0 -1.5)"/>'
                 % (d, P.VELVET[0]))
        for px in posts:
            b.append(rr(px - 5, 22, 10, h - 22, 4, svg.grad(P.GOLD[0], P.GOLD_SHADE, x=True), 1.4))
            b.append('<circle cx="%d" cy="20" r="8" fill="%s" %s/>' % (px, svg.grad(P.GOLD), st(1.4)))
            b.append('<circle cx="%d" cy="17" r="2.5" %s/>' % (px - 3, HL))
        for bx in (0, w - 170):
            b.append('<path d="M%d 42 H%d L%d 70 H%d Z" fill="%s" %s/>' % (bx + 10, bx + 166, bx + 158, bx + 18, svg.grad(P.GOLD), st(1.5)))
            b.append('<path d="M%d 50 H%d" stroke="%s" stroke-width="1.6"/>' % (bx + 14, bx + 162, P.GOLD_SHADE))
            for k in range(6):
                cx = bx + 28 + k * 24
                b.append('<circle cx="%d" cy="%d" r="14" fill="%s" %s/>' % (cx, 34 - (k % 2) * 5, svg.grad(P.FELT), st(1.3)))
                b.append('<circle cx="%d" cy="%d" r="3" %s/>' % (cx - 5, 29 - (k % 2) * 5, HL))
            b.append(hl_rect(bx + 20, 44, 60, 3))
    else:
        rail = svg.grad(t["counter"][0], t["counter"][1], 0, h)
        b.append(rr(-4, 20, w + 8, 12, 5, rail, 1.5))
        for px in range(20, w, 60):
            b.append(rr(px, 26, 10, h - 20, 4, rail, 1.5))
        # flower boxes at both ends
        for bx in (0, w - 170):
            b.append(rr(bx + 6, 40, 164, 30, 6, svg.grad(t["wains"]), 1.5))
            for i in range(8):
                fx = bx + 20 + i * 20
                col = [P.BERRY, P.LEMON[1], P.WHITE, P.FROSTING[1]][(i + n) % 4]
                b.append('<ellipse cx="%d" cy="38" rx="9" ry="6" fill="%s" %s/>' % (fx, svg.grad(P.GRASS), st(1)))
                b.append('<circle cx="%d" cy="%d" r="6" fill="%s" %s/>' % (fx + 4, 28 + (i % 2) * 4, col, st(1.1)))
            b.append(hl_rect(bx + 14, 46, 60, 4))
    svg.add("".join(b))
    return svg


# ------------------------------------------------------------------ animations
def anim_strip(cw, ch, n, draw):
    svg = Svg(cw, ch * n)
    for k in range(n):
        svg.add(K.cell(0, k * ch, cw, ch, draw(svg, k)))
    return svg


def bird(svg, k):
    flap = [14, 6, -6, 6][k]
    return ('<path d="M4 16 Q14 %d 22 16 Q30 %d 40 16" fill="none" %s/>' % (16 - flap, 16 - flap, st(2.5)) +
            f'<ellipse cx="22" cy="17" rx="5" ry="3" fill="{P.WHITE}" %s/>' % st(1.2) +
            f'<path d="M26 17 l4 1 l-4 1 z" fill="{P.ORANGE}"/>')


def cloud(svg, k, size):
    w = 60 + 30 * size
    b = '<g fill="%s" %s>' % (svg.grad(P.WHITE, P.TILES), st(1.5))
    b += '<ellipse cx="%s" cy="28" rx="%s" ry="12"/>' % (fmt(w / 2 + 4), fmt(w / 2))
    b += '<circle cx="%s" cy="22" r="%s"/>' % (fmt(w / 2 - 6), fmt(10 + 3 * size))
    b += '<circle cx="%s" cy="20" r="%s"/>' % (fmt(w / 2 + 14), fmt(12 + 3 * size))
    b += f'</g><ellipse cx="%s" cy="28" rx="%s" ry="11" fill="{P.WHITE}"/>' % (fmt(w / 2 + 4), fmt(w / 2 - 2))
    return b


def wave(svg, k):
    off = k * 10
    return ('<path d="M%d 14 q10 -10 20 0 q10 -10 20 0 q10 -10 20 0 q10 -10 20 0 q10 -10 20 0 q10 -10 20 0" '
            f'fill="none" stroke="{P.WHITE}" stroke-width="3" stroke-linecap="round"/>' % (-off))


def boat(svg, k):
    bob = [0, 1, 2, 1][k]
    return ('<g transform="translate(0 %d)"><path d="M6 34 h44 l-8 10 h-28 z" fill="%s" %s/>'
            f'<path d="M28 32 V6 l18 22 z" fill="{P.WHITE}" %s/><path d="M26 32 V10 l-14 20 z" fill="%s" %s/></g>'
            % (bob, svg.grad(P.WOOD), st(1.3), st(1.3), svg.grad(P.BALLOON[0], P.CIRCUS_RED[0]), st(1.3)))


def crab(svg, k):
    leg = [2, -2, 2, -2][k]
    b = ''.join('<path d="M%d 20 l%d %d" %s/>' % (x, -4 if x < 20 else 4, 8 + leg * (1 if i % 2 else -1), st(2))
                for i, x in enumerate((12, 16, 24, 28)))
    b += '<ellipse cx="20" cy="18" rx="12" ry="8" fill="%s" %s/>' % (svg.grad(P.BALLOON[0], P.BERRY), st(1.5))
    b += '<circle cx="6" cy="%d" r="4" fill="%s" %s/><circle cx="34" cy="%d" r="4" fill="%s" %s/>' % (
        10 - leg, P.CIRCUS_RED[0], st(1.2), 10 + leg, P.CIRCUS_RED[0], st(1.2))
    b += '<circle cx="16" cy="12" r="1.6" fill="%s"/><circle cx="24" cy="12" r="1.6" fill="%s"/>' % (P.OUTLINE, P.OUTLINE)
    return b


def frond(svg, x, y, ang, length, colour):
    """A palm frond from (x, y) at the angle ang (degrees, 0 to the right),
    drooping at its tip, with feathered leaflets along both edges."""
    a = math.radians(ang)
    droop = 0.55 * length * abs(math.cos(a))
    ex, ey = x + length * math.cos(a), y + length * math.sin(a) * 0.7 + droop
    cx, cy = x + 0.6 * length * math.cos(a), y + 0.6 * length * math.sin(a) * 0.7 - 0.3 * length
    # the blade: two edges bulging out from the rib, cut into leaflets
    nx, ny = -math.sin(a), math.cos(a)
    pts_a, pts_b = [], []
    n = 7
    for i in range(n + 1):
        t = i / float(n)
        px = (1 - t) ** 2 * x + 2 * (1 - t) * t * cx + t * t * ex
        py = (1 - t) ** 2 * y + 2 * (1 - t) * t * cy + t * t * ey
        w = 9 * math.sin(math.pi * min(1.0, t * 1.1)) + 1
        j = 3 if i % 2 else 0
        pts_a.append((px + nx * (w + j), py + ny * (w + j)))
        pts_b.append((px - nx * (w + j), py - ny * (w + j)))
    outline = pts_a + pts_b[::-1]
    d = "M" + " L".join("%s %s" % (fmt(px), fmt(py)) for px, py in outline) + " Z"
    return ('<path d="%s" fill="%s" %s/>' % (d, svg.grad(colour), st(1.3))
            + '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="1.5"/>'
            % (fmt(x), fmt(y), fmt(cx), fmt(cy), fmt(ex), fmt(ey), P.IVY))


def palm_leaf(svg, k):
    """A frond swaying at the palm's crown: a feathered blade along a rib."""
    up, down = [], []
    n = 10
    for i in range(n + 1):
        t = i / float(n)
        x = 4 + 92 * t
        y = 9 + 10 * t * t
        w = 7 * math.sin(math.pi * min(1.0, t * 1.08)) + 0.8
        j = 2.2 if i % 2 else 0
        up.append((x, y - w - j))
        down.append((x, y + w + j))
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in up + down[::-1]) + " Z"
    return ('<path d="%s" fill="%s" %s/>' % (d, svg.grad(P.GRASS), st(1.4))
            + '<path d="M4 9 Q50 11.5 96 19" fill="none" stroke="%s" stroke-width="1.5"/>' % P.IVY
            + '<path d="M14 6 Q40 4 60 8" fill="none" %s stroke="%s" stroke-width="1.6" opacity="0.55"/>'
            % ("", P.WHITE))


def acrobat(svg, k, colour, hair):
    """A little acrobat hanging by her hands from a trapeze bar, legs together
    and toes pointed, in a leotard with a short tutu; built like the
    customers (a big round head, dot eyes with a glint, round hands).  The
    picture swings about its top."""
    sw = 1.5
    b = ['<path d="M10 2 L15 40 M50 2 L45 40" %s/>' % st(2),
         rr(10, 38, 40, 5, 2.5, svg.grad(P.METAL), 1.2)]
    # arms up to the bar, behind the head
    for side in (-1, 1):
        b.append(K.limb("M%s 70 Q%s 56 %s 42" % (fmt(30 + side * 7), fmt(30 + side * 12), fmt(30 + side * 13)),
                        5.5, K.mid(colour), sw))
        b.append(K.hand(svg, 30 + side * 13, 41, 3.6, P.SKIN, sw))
    # legs together, slippers pointed
    for side in (-1, 1):
        b.append(K.limb("M%s 88 L%s 103" % (fmt(30 + side * 3.5), fmt(30 + side * 2.5)), 6, P.WHITE, sw))
        b.append('<ellipse cx="%s" cy="106" rx="3.4" ry="4.6" fill="%s" %s/>'
                 % (fmt(30 + side * 2.5), svg.grad(colour), st(sw)))
    # leotard and tutu
    b.append('<path d="M21 76 Q21 67 30 67 Q39 67 39 76 L37 89 H23 Z" fill="%s" %s/>' % (svg.grad(colour), st(sw)))
    b.append('<path d="M16 87 Q30 80 44 87 Q45 92 39 92 Q34 95 30 92 Q26 95 21 92 Q15 92 16 87 Z" fill="%s" %s/>'
             % (svg.grad(P.WHITE, colour[0]), st(sw)))
    b.append(K.star(30, 76, 4, svg.grad(P.GOLD), 0.9))
    # head: hair in a bun, a round face
    b.append('<circle cx="30" cy="42" r="5" fill="%s" %s/>' % (svg.grad(hair), st(sw)))
    b.append('<circle cx="30" cy="56" r="11.5" fill="%s" %s/>' % (svg.grad(hair), st(sw)))
    b.append('<path d="M19.5 57 Q20 66 30 67.5 Q40 66 40.5 57 Q36 53 33 50 Q30 54 19.5 57 Z" fill="%s"/>'
             % svg.grad(P.SKIN))
    b.append('<circle cx="30" cy="56" r="11.5" fill="none" %s/>' % st(sw))
    for x in (25.5, 34.5):
        b.append(K.dot_eye(x, 59.5, 1.5, 1.9))
    b.append(K.CHEEK % '<ellipse cx="22.5" cy="63" rx="2" ry="1.2"/><ellipse cx="37.5" cy="63" rx="2" ry="1.2"/>')
    b.append('<path d="M28 63.5 q2 1.8 4 0" fill="none" stroke="%s" stroke-width="1.2" stroke-linecap="round"/>'
             % P.OUTLINE)
    b.append('<ellipse cx="25" cy="49" rx="3.5" ry="1.5" transform="rotate(-25 25 49)" %s/>' % HL)
    return "".join(b)


def balloon(svg, k):
    sway = [0, 2, 0, -2][k]
    return ('<path d="M20 46 q%d 14 0 30" fill="none" %s/>' % (sway, st(1.2)) +
            '<ellipse cx="20" cy="24" rx="16" ry="20" fill="%s" %s/>' % (svg.grad(P.BALLOON[0], P.BERRY), st(1.5)) +
            '<path d="M17 44 h6 l-3 4 z" fill="%s"/>' % P.BERRY +
            '<ellipse cx="13" cy="16" rx="4" ry="7" %s/>' % HL)


def chandelier(svg, k):
    b = ['<path d="M40 0 V20" %s/>' % st(2),
         f'<path d="M6 30 Q40 52 74 30" fill="none" stroke="{P.GOLD[1]}" stroke-width="5"/>',
         '<path d="M6 30 Q40 52 74 30" fill="none" %s/>' % st(1.2)]
    for i, x in enumerate((10, 26, 40, 54, 70)):
        lit = (i + k) % 3 != 0
        b.append('<circle cx="%d" cy="%d" r="5" fill="%s" %s/>' % (x, 30 + (10 if 2 > abs(x - 40) / 14 > 0.5 else 14 if x == 40 else 2),
                                                                   P.LEMON[0] if lit else P.LEMON[1], st(1)))
    return "".join(b)


def roulette(svg, k):
    a = k * 45 / 2.0
    b = ['<ellipse cx="40" cy="26" rx="36" ry="18" fill="%s" %s/>' % (svg.grad(P.CHOCOLATE), st(1.5)),
         f'<ellipse cx="40" cy="24" rx="28" ry="13" fill="{P.BAIZE[0]}" %s/>' % st(1)]
    for i in range(8):
        ang = math.radians(a + i * 45)
        b.append('<path d="M40 24 L%s %s" stroke="%s" stroke-width="3"/>'
                 % (fmt(40 + 27 * math.cos(ang)), fmt(24 + 12.5 * math.sin(ang)), P.BERRY if i % 2 else P.CREAM[0]))
    b.append(f'<circle cx="40" cy="24" r="4" fill="{P.GOLD[1]}" %s/>' % st(1))
    ang = math.radians(-a * 2.3)
    b.append(f'<circle cx="%s" cy="%s" r="2.4" fill="{P.WHITE}" %s/>' % (fmt(40 + 22 * math.cos(ang)), fmt(24 + 10 * math.sin(ang)), st(0.8)))
    return "".join(b)


def slot_lights(svg, k):
    b = [rr(2, 2, 116, 20, 8, svg.grad(P.CHOCOLATE), 1.5)]
    for i in range(9):
        on = (i + k) % 3 == 0
        b.append('<circle cx="%d" cy="12" r="4.5" fill="%s" %s/>' % (12 + 12 * i, P.LEMON[0] if on else P.WOOD[1], st(1)))
    return "".join(b)


def build(svg_dir):
    for n in (1, 2, 3, 4):
        g = "Level%d" % n
        out(back_layer(n), "IMAGE_LEVEL%d_BG1" % n, "level%d_bg1" % n, svg_dir, g, 0, 0, note="layer 0: wall, floor, back counter")
        out(island(n), "IMAGE_LEVEL%d_BG2" % n, "level%d_bg2" % n, svg_dir, g, ISLAND[0], ISLAND[1], note="layer 1: the island")
        out(left_piece(n), "IMAGE_LEVEL%d_BG3" % n, "level%d_bg3" % n, svg_dir, g, 0, 400, note="front left")
        if n == 2:
            out(right_piece(n), "IMAGE_LEVEL2_BG4", "level2_bg4", svg_dir, g, 750, 160, note="pillar at the right")
            out(beach_floats(), "IMAGE_LEVEL2_BG5", "level2_bg5", svg_dir, g, 0, 0, note="floats along the top")
        out(front_layer(n), "IMAGE_LEVEL%d_BG6" % n, "level%d_bg6" % n, svg_dir, g, FRONT[0], FRONT[1], note="last: front railing")
    # beach animations
    out(anim_strip(44, 30, 4, bird), "IMAGE_LEVEL2_BIRD", "level2_bird", svg_dir, "Level2", rows=4, note="curved, count 4, over the window")
    for i in range(4):
        out(anim_strip(int(60 + 30 * (i / 3.0)) + 14, 44, 1, lambda s, k, i=i: cloud(s, k, i / 3.0)),
            "IMAGE_LEVEL2_CLOUD%d" % (i + 1), "level2_cloud%d" % (i + 1), svg_dir, "Level2", note="curved, count 1")
    out(anim_strip(140, 22, 4, wave), "IMAGE_LEVEL2_ANIM1", "level2_anim1", svg_dir, "Level2", rows=4, note="curved, count 4: a wave line")
    out(anim_strip(56, 46, 4, boat), "IMAGE_LEVEL2_ANIM2", "level2_anim2", svg_dir, "Level2", rows=4, note="curved, count 4: a sail boat")
    out(anim_strip(40, 32, 4, crab), "IMAGE_LEVEL2_ANIM3", "level2_anim3", svg_dir, "Level2", rows=4, note="curved, count 4: a crab")
    out(anim_strip(100, 24, 1, palm_leaf), "IMAGE_LEVEL2_ANIM4", "level2_anim4", svg_dir, "Level2", note="rotated: a palm leaf")
    out(anim_strip(60, 112, 1, lambda s, k: acrobat(s, k, P.FROSTING, P.HAIR)), "IMAGE_LEVEL3_AMAN1", "level3_aman1", svg_dir, "Level3", note="rotated about (30,0)")
    out(anim_strip(60, 112, 1, lambda s, k: acrobat(s, k, P.BLUEBERRY, P.GINGER)), "IMAGE_LEVEL3_AMAN2", "level3_aman2", svg_dir, "Level3", note="rotated about (30,0)")
    out(anim_strip(40, 80, 4, balloon), "IMAGE_LEVEL3_ANIM3", "level3_anim3", svg_dir, "Level3", rows=4, note="curved, count 4: a balloon")
    out(anim_strip(80, 56, 1, chandelier), "IMAGE_LEVEL4_ANIM1", "level4_anim1", svg_dir, "Level4", note="rotated about (40,0)")
    out(anim_strip(80, 46, 8, roulette), "IMAGE_LEVEL4_ANIM2", "level4_anim2", svg_dir, "Level4", rows=8, note="curved, count 8: a turning wheel")
    out(anim_strip(120, 24, 3, slot_lights), "IMAGE_LEVEL4_ANIM3", "level4_anim3", svg_dir, "Level4", rows=3, note="curved, count 3: running lights")


def main():
    def build_and_places(svg_dir):
        build(svg_dir)
        with open(os.path.join(HERE, "places.tsv"), "w", encoding="ascii", newline="\n") as f:
            f.write("# Where each layer goes (img x y) and the cell size of each picture.\n")
            f.write("# id\tx\ty\tcell width\tcell height\tnote\n")
            for p in PLACES:
                f.write("%s\t%d\t%d\t%d\t%d\t%s\n" % p)
    K.run(__doc__, "make_themes.py", build_and_places, MADE, ROWS, sheet_cols=6, sheet_cell=(260, 200))

if __name__ == "__main__":
    main()
