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
  who queue along the front of the shop: a low railing with flower boxes.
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
    # wall shelf with jars at the left above the oven place, plates at the right
    b.append(rr(10, 64, 210, 10, 4, svg.grad(t["counter"]), 1.5))
    jars = [(24, P.FROSTING), (58, P.LEMON), (92, P.MINT), (130, P.BLUEBERRY), (170, P.FROSTING)]
    for jx, col in jars:
        b.append(rr(jx, 34, 26, 30, 7, svg.grad(col), 1.3))
        b.append(rr(jx + 3, 28, 20, 8, 3, svg.grad(P.WOOD), 1.2))
        b.append(hl_rect(jx + 4, 38, 4, 16))
    b.append(rr(560, 160, 200, 10, 4, svg.grad(t["counter"]), 1.5))
    for i, px in enumerate(range(574, 750, 44)):
        b.append('<ellipse cx="%d" cy="146" rx="16" ry="16" fill="%s" %s/>' % (px + 12, svg.grad(P.PLATE), st(1.3)))
        b.append('<circle cx="%d" cy="146" r="8" fill="none" stroke="%s" stroke-width="2"/>' % (px + 12, t["accent"]))
    # theme sign on the wall
    b.append(theme_wall_piece(svg, n))
    # back counter along the wall
    ctop = COUNTER_TOP
    b.append(rr(214, ctop, 440, 78, 6, svg.grad(t["counter"][0], t["counter"][1], ctop, ctop + 78), 1.5))
    b.append(rr(208, ctop - 10, 452, 16, 6, svg.grad(t["top"]), 1.5))
    for dx in range(230, 640, 104):
        b.append(rr(dx, ctop + 18, 88, 48, 6, svg.grad(t["counter"][1], t["counter"][0]), 1.2))
        b.append('<rect x="%d" y="%d" width="24" height="5" rx="2.5" fill="%s"/>' % (dx + 32, ctop + 26, P.OUTLINE))
    b.append(hl_rect(216, ctop - 7, 200, 4))
    # soft shade under the counter and the oven's place
    b.append('<ellipse cx="434" cy="%d" rx="230" ry="8" fill="%s" opacity="0.18"/>' % (ctop + 80, P.OUTLINE))
    b.append('<ellipse cx="110" cy="324" rx="86" ry="8" fill="%s" opacity="0.18"/>' % P.OUTLINE)
    svg.add("".join(b))
    return svg


def floor(svg, n):
    """The floor in perspective, its boards or tiles running to the back wall:
    the town's wooden planks in two tones with staggered joints, the circus's
    red and cream chequer, the beach's sand and the casino's wine carpet in
    plain rows."""
    fl = THEMES[n]["floor"]
    b = ['<rect x="0" y="250" width="800" height="350" fill="%s"/>' % svg.grad(fl[0], fl[1], 250, 600)]
    rows = [250.0]
    step = 16.0
    while rows[-1] < 600:
        rows.append(rows[-1] + step)
        step *= 1.18

    def x_at(i, y):
        t = (y - 250) / 350.0
        return 400 + i * (44 + 44 * t)

    if n == 3:
        red = svg.grad(P.CIRCUS_RED[0], P.CIRCUS_RED[1], 250, 600)
        for j in range(len(rows) - 1):
            y0, y1 = rows[j], min(600.0, rows[j + 1])
            for i in range(-12, 12):
                if (i + j) % 2:
                    continue
                b.append('<path d="M%s %s L%s %s L%s %s L%s %s Z" fill="%s" opacity="0.75"/>'
                         % (fmt(x_at(i, y0)), fmt(y0), fmt(x_at(i + 1, y0)), fmt(y0),
                            fmt(x_at(i + 1, y1)), fmt(y1), fmt(x_at(i, y1)), fmt(y1), red))
    if n == 1:
        # every other plank a shade deeper, and joints staggered along them
        for i in range(-12, 12):
            if i % 2 == 0:
                b.append('<path d="M%s 250 L%s 250 L%s 600 L%s 600 Z" fill="%s" opacity="0.2"/>'
                         % (fmt(x_at(i, 250)), fmt(x_at(i + 1, 250)), fmt(x_at(i + 1, 600)), fmt(x_at(i, 600)),
                            P.CHOCOLATE[0]))
            for j in range((i + 12) % 3, len(rows) - 1, 3):
                y = rows[j]
                b.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="1.6" opacity="0.6"/>'
                         % (fmt(x_at(i, y)), fmt(y), fmt(x_at(i + 1, y)), fmt(y), fl[1]))
    for i in range(-12, 13):
        b.append('<path d="M%s 250 L%s 600" stroke="%s" stroke-width="1.5" opacity="0.35"/>'
                 % (fmt(400 + i * 44), fmt(400 + i * 88), fl[1]))
    if n != 1:
        for y in rows:
            b.append('<path d="M0 %s H800" stroke="%s" stroke-width="1.2" opacity="0.3"/>' % (fmt(y), fl[1]))
    return "".join(b)


def theme_wall_piece(svg, n):
    """A sign in each theme's manner on the wall at the right (the TV set hangs in front
    of its lower part when bought)."""
    t = THEMES[n]
    if n == 1:
        # The home kitchen's wall stays plain there: the board's clock hangs
        # in that place.
        return ""
    if n == 2:
        return ('<path d="M600 70 q40 -50 80 0 q40 -50 80 0" fill="none" stroke="%s" stroke-width="5"/>' % t["accent"] +
                '<circle cx="640" cy="40" r="14" fill="%s" %s/>' % (svg.grad(P.BALLOON[0], P.CIRCUS_RED[0]), st(1.5)) +
                '<path d="M715 30 l10 18 h-20 z" fill="%s" %s/>' % (svg.grad(P.LEMON), st(1.5)))
    if n == 3:
        return ''.join('<circle cx="%d" cy="%d" r="11" fill="%s" %s/>' % (610 + 30 * i, 40 + (i % 2) * 12,
                       svg.grad([P.FROSTING, P.LEMON, P.MINT, P.BLUEBERRY, P.FROSTING][i]), st(1.5)) for i in range(5))
    return (rr(600, 16, 160, 52, 10, svg.grad(P.FELT), 2) +
            ''.join('<path d="M%d 42 l8 -12 l8 12 l-8 12 z" fill="%s" %s/>' % (620 + 36 * i, [P.BERRY, P.WHITE, P.BERRY, P.WHITE][i], st(1.2))
                    for i in range(4)) + rr(596, 12, 168, 60, 12, "none", 3).replace(P.OUTLINE, P.GOLD[1]))


# ------------------------------------------------------------------ layer 1: island
def island(n):
    t = THEMES[n]
    x0, y0, w, h = ISLAND
    svg = Svg(w, h)
    b = [rr(8, 26, w - 16, h - 34, 8, svg.grad(t["counter"][0], t["counter"][1], 26, h), 1.5),
         rr(2, 12, w - 4, 22, 8, svg.grad(t["top"]), 1.5)]
    if n == 3:
        for i in range(10, w - 20, 34):
            b.append(f'<rect x="%d" y="36" width="17" height="%d" fill="{P.CREAM[0]}" opacity="0.8"/>' % (i, h - 48))
    elif n == 4:
        b.append(f'<rect x="20" y="44" width="%d" height="6" fill="{P.GOLD[1]}"/>' % (w - 40))
    elif n == 2:
        for i in range(14, w - 14, 12):
            b.append('<path d="M%d 38 V%d" stroke="%s" stroke-width="2" opacity="0.5"/>' % (i, h - 12, t["counter"][1]))
    else:
        b.append(rr(30, 48, 120, 54, 6, svg.grad(t["counter"][1], t["counter"][0]), 1.2))
        b.append(rr(w - 150, 48, 120, 54, 6, svg.grad(t["counter"][1], t["counter"][0]), 1.2))
    b.append(hl_rect(14, 16, 160, 5))
    b.append('<rect x="%d" y="36" width="14" height="%d" rx="6" fill="%s" opacity="0.35"/>' % (w - 28, h - 48, t["counter"][1]))
    svg.add("".join(b))
    return svg


# ------------------------------------------------------------------ side pieces
def left_piece(n):
    """A plant at the front left (town, circus: a flower tub; beach: a palm; casino: a gold lamp)."""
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
    else:
        flower = P.BERRY if n == 1 else P.LEMON[1]
        for i, (dx, h) in enumerate(((30, 90), (55, 120), (80, 100), (44, 70), (70, 60))):
            b.append('<path d="M%d 150 q%d -%d 0 -%d" fill="none" stroke="%s" stroke-width="4"/>' % (dx, 6 - 3 * i, h // 2, h, P.GRASS[1]))
            b.append('<ellipse cx="%d" cy="%d" rx="10" ry="6" fill="%s" %s transform="rotate(-30 %d %d)"/>'
                     % (dx + 8, 150 - h // 2, svg.grad(P.GRASS), st(1), dx + 8, 150 - h // 2))
            b.append('<circle cx="%d" cy="%d" r="8" fill="%s" %s/>' % (dx, 150 - h, flower, st(1.2)))
            b.append(f'<circle cx="%d" cy="%d" r="3" fill="{P.LEMON[0]}"/>' % (dx, 150 - h))
        pot = svg.grad(P.WOOD) if n == 1 else svg.grad(P.CIRCUS_RED[0], P.BUTTON[1])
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
    t = THEMES[n]
    x0, y0, w, h = FRONT
    svg = Svg(w, h)
    b = []
    rail = svg.grad(t["counter"][0], t["counter"][1], 0, h)
    b.append(rr(-4, 20, w + 8, 12, 5, rail, 1.5))
    for px in range(20, w, 60):
        b.append(rr(px, 26, 10, h - 20, 4, rail, 1.5))
    # flower boxes at both ends, theme-coloured blooms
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
