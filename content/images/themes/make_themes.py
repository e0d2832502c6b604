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
    # floor in perspective
    fl = t["floor"]
    b.append('<rect x="0" y="250" width="800" height="350" fill="%s"/>' % svg.grad(fl[0], fl[1], 250, 600))
    for i in range(-12, 13):
        b.append('<path d="M%s 250 L%s 600" stroke="%s" stroke-width="1.5" opacity="0.35"/>'
                 % (fmt(400 + i * 44), fmt(400 + i * 88), fl[1]))
    y = 250
    step = 16
    while y < 600:
        b.append('<path d="M0 %s H800" stroke="%s" stroke-width="1.2" opacity="0.3"/>' % (fmt(y), fl[1]))
        y += step
        step *= 1.18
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
        b.append('<path d="M50 196 q-8 -80 10 -150" fill="none" stroke="%s" stroke-width="14" stroke-linecap="round"/>' % P.OUTLINE)
        b.append('<path d="M50 196 q-8 -80 10 -150" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round"/>' % P.DRIFTWOOD)
        for ang in (-150, -110, -70, -30, 10):
            a = math.radians(ang)
            ex, ey = 60 + 56 * math.cos(a), 46 + 40 * math.sin(a) + 20
            b.append('<path d="M60 46 Q%s %s %s %s Q%s %s 60 46 z" fill="%s" %s/>'
                     % (fmt(60 + 30 * math.cos(a) - 8), fmt(46 + 20 * math.sin(a) - 10), fmt(ex), fmt(ey),
                        fmt(60 + 30 * math.cos(a) + 8), fmt(46 + 20 * math.sin(a) + 6), svg.grad(P.GRASS), st(1.3)))
        b.append('<circle cx="56" cy="52" r="6" fill="%s" %s/><circle cx="66" cy="54" r="6" fill="%s" %s/>'
                 % (svg.grad(P.CHOCOLATE), st(1.2), svg.grad(P.CHOCOLATE), st(1.2)))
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


def palm_leaf(svg, k):
    return ('<path d="M4 8 Q50 -6 96 20 Q50 14 4 8 z" fill="%s" %s/>' % (svg.grad(P.GRASS), st(1.5)) +
            f'<path d="M6 8 Q50 2 94 19" fill="none" stroke="{P.IVY}" stroke-width="1.5"/>')


def acrobat(svg, k, colour):
    """A little acrobat hanging from a trapeze bar; the picture swings about its top."""
    b = ['<path d="M10 2 L20 40 M50 2 L40 40" %s/>' % st(2),
         rr(14, 38, 32, 5, 2.5, svg.grad(P.METAL), 1.2),
         '<path d="M22 40 L26 56 M38 40 L34 56" %s/>' % st(3),
         '<circle cx="30" cy="58" r="9" fill="%s" %s/>' % (svg.grad(P.SKIN), st(1.5)),
         '<circle cx="27" cy="58" r="1.3" fill="%s"/><circle cx="33" cy="58" r="1.3" fill="%s"/>' % (P.OUTLINE, P.OUTLINE),
         '<path d="M26 62 q4 3 8 0" fill="none" %s/>' % st(1.2),
         rr(20, 66, 20, 28, 8, svg.grad(colour), 1.5),
         '<path d="M25 92 L22 108 M35 92 L38 108" %s/>' % st(3.5)]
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
    out(anim_strip(60, 112, 1, lambda s, k: acrobat(s, k, P.FROSTING)), "IMAGE_LEVEL3_AMAN1", "level3_aman1", svg_dir, "Level3", note="rotated about (30,0)")
    out(anim_strip(60, 112, 1, lambda s, k: acrobat(s, k, P.BLUEBERRY)), "IMAGE_LEVEL3_AMAN2", "level3_aman2", svg_dir, "Level3", note="rotated about (30,0)")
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
