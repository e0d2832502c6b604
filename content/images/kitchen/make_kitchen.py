#!/usr/bin/env python3
"""Draws the kitchen's machines and furniture with their strips, buttons and
shop icons, and writes their resource rows (resources-rows.tsv).

Every picture is drawn at the size the kitchen shows it (the boards draw the
kitchen at scale 1.0 on the 800x600 screen).  Where an element draws parts of
itself at fractions of its main rectangle (the cake oven's door, tray, flame
and trash drawer), the parts are drawn at exactly those fractions of the
oven's 160x200 body, so that the oven needs no stretching.  LAYOUT.md beside
this script lists the sizes, strip layouts and the points a kitchen file
needs (button places, cake points, animation points).

Usage: make_kitchen.py [--sheet FILE.png] [--keep-svg DIR]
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

ROWS = K.Rows(os.path.join(HERE, "resources-rows.tsv"), "kitchen/")
MADE = []   # (id, png) in making order, for the contact sheet

# upgrade looks: body light/deep, trim light/deep
LEVEL_LOOKS = [
    (P.CREAM, P.METAL),              # level 0: cream enamel, steel trim
    (P.MINT, P.METAL),              # level 1: mint enamel
    (P.FROSTING, (P.SPONGE[0], P.WOOD[0])),  # level 2: pink enamel, brass trim
    (P.BLUEBERRY, (P.LEMON[0], P.GOLD[1])),  # level 3: blueberry enamel, gold trim
]


def out(svg, rid, file_name, svg_dir, rows=1, cols=1, group="Game"):
    path = os.path.join(HERE, file_name + ".png")
    K.render(svg, path, svg_dir)
    ROWS.add(rid, group, file_name + ".png", rows, cols)
    MADE.append((rid, path))
    return path


def rrect(x, y, w, h, r, fill, sw=1.5, extra=""):
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" %s %s/>'
            % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(r), fill, st(sw), extra))


def hl_ellipse(cx, cy, rx, ry, rot=0):
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(%s %s %s)" %s/>'
            % (fmt(cx), fmt(cy), fmt(rx), fmt(ry), fmt(rot), fmt(cx), fmt(cy), HL))


EXTRA_BUILDERS = []


# ====================================================================== cake oven
OW, OH = 160, 200
DOOR = (0.14 * OW, 0.3 * OH)                 # where the door pictures go
DOOR_W, DOOR_H = 115, 100
TRAY_R = (0.174 * OW, 0.522 * OH, 0.714 * OW, 0.357 * OH)
FLAME_R = (0.362 * OW, 0.2 * OH, 0.391 * OW, 0.655 * OH)
CAKE_PT = (0, 48)                            # cake foot, from the oven's centre


def oven_body(svg, lvl):
    body, trim = LEVEL_LOOKS[lvl]
    b = []
    # chimney pipe behind the top, then the body with its control panel
    b.append(rrect(114, 2, 20, 20, 3, svg.grad(trim), 1.5))
    b.append(rrect(4, 14, 152, 166, 16, svg.grad(body[0], body[1], 14, 180), 1.5))
    b.append(rrect(14, 22, 132, 30, 9, svg.grad(P.WHITE, P.CREAM[1]), 1.2))
    for cx in (32, 56):
        b.append('<circle cx="%d" cy="37" r="8" fill="%s" %s/>' % (cx, svg.grad(trim), st(1.2)))
        b.append('<path d="M%d 37 l0 -6" %s/>' % (cx, st(1.5)))
    b.append(rrect(76, 30, 58, 14, 7, P.WHITE, 1.2))
    b.append('<rect x="80" y="34" width="%d" height="6" rx="3" fill="%s"/>' % (18 + 8 * lvl, P.BERRY))
    # oven mouth (dark, warm) behind the door pictures
    mx, my = DOOR
    b.append(rrect(mx + 2, my + 6, DOOR_W - 4, DOOR_H - 10, 10, svg.grad(P.OVEN_WINDOW), 1.5))
    b.append(f'<rect x="%s" y="%s" width="%s" height="8" rx="4" fill="{P.ORANGE}" opacity="0.45"/>'
             % (fmt(mx + 10), fmt(my + DOOR_H - 16), fmt(DOOR_W - 20)))
    # plinth (the trash drawer is drawn over it)
    b.append(rrect(8, 170, 144, 26, 6, svg.grad(trim), 1.5))
    # level trims
    if lvl >= 1:
        b.append('<path d="M12 58 H148" fill="none" stroke="%s" stroke-width="3" opacity="0.8"/>' % trim[1])
    if lvl >= 2:
        for x in (20, 140):
            b.append('<circle cx="%d" cy="66" r="3.5" fill="%s" %s/>' % (x, svg.grad(trim), st(1)))
    if lvl >= 3:
        b.append('<path d="M50 15 l5 -9 l5 9 l5 -9 l5 9 l5 -9 l5 9" fill="%s" %s/>' % (svg.grad(trim), st(1.2)))
    # highlights and a soft shade on the right
    b.append('<g %s><rect x="10" y="58" width="5" height="90" rx="2.5"/>%s</g>'
             % (HL, hl_ellipse(40, 25, 16, 2.5)))
    b.append('<rect x="138" y="56" width="12" height="118" rx="6" fill="%s" opacity="0.35"/>' % body[1])
    return "".join(b)


def door_picture(svg, lvl, kind):
    """The door area's picture: 'door' closed, 'work' closed with a glowing window,
    'open' the door flap lowered (transparent where the cake stands)."""
    body, trim = LEVEL_LOOKS[lvl]
    b = []
    if kind in ("door", "work"):
        b.append(rrect(2, 4, DOOR_W - 4, DOOR_H - 8, 12, svg.grad(body[0], body[1], 4, 96), 1.5))
        glow = (svg.radial(P.GLOW[1], P.FLAME[1]) if kind == "work"
                else svg.grad(P.COLD_OVEN))
        b.append(rrect(16, 18, DOOR_W - 32, 52, 10, glow, 1.5))
        if kind == "work":
            b.append(f'<g fill="{P.WHITE}" opacity="0.35"><ellipse cx="45" cy="40" rx="18" ry="9"/></g>')
        else:
            b.append('<g %s><rect x="22" y="24" width="22" height="5" rx="2.5" transform="rotate(-8 33 26)"/></g>' % HL)
        b.append(rrect(20, 78, DOOR_W - 40, 8, 4, svg.grad(trim), 1.5))   # handle
        b.append('<g %s><rect x="8" y="12" width="4" height="70" rx="2"/></g>' % HL)
    else:
        # rim of the opened mouth, warm light inside, the door hanging down in front
        b.append('<path d="M6 14 q0 -10 10 -10 h%s q10 0 10 10" fill="none" %s/>'
                 % (fmt(DOOR_W - 32), st(3)))
        b.append(f'<ellipse cx="%s" cy="30" rx="40" ry="14" fill="{P.GLOW[1]}" opacity="0.35"/>' % fmt(DOOR_W / 2))
        b.append('<path d="M4 80 L%s 80 L%s 98 L-2 98 Z" fill="%s" %s/>'
                 % (fmt(DOOR_W - 4), fmt(DOOR_W + 2), svg.grad(body), st(1.5)))
        b.append('<path d="M20 92 H%s" %s/>' % (fmt(DOOR_W - 20), st(3)))
    return "".join(b)


def oven_trash_strip(svg, lvl):
    body, trim = LEVEL_LOOKS[lvl]
    w, h = OW, int(0.2 * OH)
    b = [rrect(6, 3, w - 12, h - 6, 7, svg.grad(trim), 1.5),
         rrect(w / 2 - 22, 10, 44, 10, 5, svg.grad(body), 1.2),
         '<path d="M%s 15 h28" %s/>' % (fmt(w / 2 - 14), st(1.2)),
         '<g %s><rect x="12" y="7" width="30" height="4" rx="2"/></g>' % HL]
    return "".join(b)


def tray_cell(svg, k):
    """Cell k of the baking tray: 0 inside (nothing shows), then sliding out
    towards the viewer; 4 and later fully out."""
    if k == 0:
        return ""
    t = min(k, 4) / 4.0
    tw = 70 + 44 * t
    y = 8 + 22 * t
    x = (TRAY_R[2] - tw) / 2
    d = 'M%s %s h%s l-8 10 h-%s z' % (fmt(x + 4), fmt(y), fmt(tw - 8), fmt(tw - 16))
    return ('<path d="%s" fill="%s" %s/>' % (d, svg.grad(P.METAL), st(1.5)) +
            f'<rect x="%s" y="%s" width="%s" height="2" fill="{P.WHITE}" opacity="0.55"/>'
            % (fmt(x + 10), fmt(y + 2), fmt(tw * 0.4)))


def flame_cell(svg, k, n=19):
    """A puff of flame that rises, flickers and dies down over n cells."""
    w, h = FLAME_R[2], FLAME_R[3]
    t = k / (n - 1)
    size = math.sin(math.pi * min(1.0, t * 1.15)) ** 0.7
    if size < 0.05:
        return ""
    rnd = random.Random(k)
    b = []
    for layer, (c0, c1, scale) in enumerate(((P.EMBER, P.BERRY, 1.0),
                                             (*P.FLAME, 0.72),
                                             (P.LEMON[0], P.SPARK, 0.45))):
        fh = (h - 10) * size * scale
        fw = (w - 6) * (0.55 + 0.45 * size) * scale
        cx = w / 2 + rnd.uniform(-2, 2)
        base = h - 4
        tip = base - fh
        sway = rnd.uniform(-6, 6) * size
        d = ('M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z'
             % (fmt(cx - fw / 2), fmt(base),
                fmt(cx - fw / 2), fmt(base - fh * 0.5), fmt(cx - fw * 0.2 + sway), fmt(tip + fh * 0.3),
                fmt(cx + sway), fmt(tip),
                fmt(cx + fw * 0.25 + sway), fmt(tip + fh * 0.35), fmt(cx + fw / 2), fmt(base - fh * 0.4),
                fmt(cx + fw / 2), fmt(base)))
        extra = st(1.2) if layer == 0 else ""
        b.append('<path d="%s" fill="%s" %s/>' % (d, svg.grad(c0, c1), extra))
    # sparks
    for _ in range(3):
        sx, sy = rnd.uniform(6, w - 6), rnd.uniform(h * (1 - size), h - 20)
        b.append(f'<circle cx="%s" cy="%s" r="1.8" fill="{P.SPARK}"/>' % (fmt(sx), fmt(sy)))
    return "".join(b)


def strip(cell_w, cell_h, n, draw, vertical=True):
    svg = Svg(cell_w * (1 if vertical else n), cell_h * (n if vertical else 1))
    for k in range(n):
        dx, dy = (0, k * cell_h) if vertical else (k * cell_w, 0)
        svg.add(K.cell(dx, dy, cell_w, cell_h, draw(svg, k)))
    return svg


def make_ovens(svg_dir):
    names = ["CAKEOVEN", "CAKEOVEN_LEVEL1", "CAKEOVEN_LEVEL2", "CAKEOVEN_LEVEL3"]
    for lvl, base in enumerate(names):
        svg = Svg(OW, OH)
        svg.add(oven_body(svg, lvl))
        out(svg, "IMAGE_" + base, base.lower(), svg_dir)
        for kind, sfx in (("work", "_WORK"), ("open", "_OPEN"), ("door", "_DOOR")):
            svg = Svg(DOOR_W, DOOR_H)
            svg.add(door_picture(svg, lvl, kind))
            out(svg, "IMAGE_" + base + sfx, (base + sfx).lower(), svg_dir)
        svg = Svg(OW, int(0.2 * OH))
        svg.add(oven_trash_strip(svg, lvl))
        out(svg, "IMAGE_" + base + "_TRASH", (base + "_TRASH").lower(), svg_dir)
    tw, th = int(round(TRAY_R[2])), int(round(TRAY_R[3]))
    out(strip(tw, th, 9, tray_cell), "IMAGE_CAKEOVEN_TRAY", "cakeoven_tray", svg_dir, rows=9)
    fw, fh = int(round(FLAME_R[2])), int(round(FLAME_R[3]))
    out(strip(fw, fh, 19, flame_cell), "IMAGE_CAKEOVEN_FLAME", "cakeoven_flame", svg_dir, rows=19)


# ====================================================================== shape buttons
BUTTON = 36
SHAPE_BUTTONS = [("EGG", "EGG"), ("HEART", "HEART"), ("SQUARE", "RECT"), ("PUMPKIN", "PUMPKIN"),
                 ("TREE", "TREE"), ("CIRCLE", "CIRCLE"), ("STAR", "STAR"), ("TRIA", "TRIA")]


def shape_path(name, cx, cy, r):
    """A cake form's outline seen from above, as a closed path."""
    p = []
    n = 72
    for i in range(n):
        t = 2 * math.pi * i / n
        if name == "CIRCLE":
            x, y = math.cos(t), math.sin(t)
        elif name == "EGG":
            x, y = 0.78 * math.cos(t) * (1 + 0.14 * math.sin(t)), math.sin(t)
        elif name == "PUMPKIN":
            k = 0.88 + 0.12 * abs(math.cos(3 * t))
            x, y = k * math.cos(t), 0.86 * k * math.sin(t)
        elif name == "HEART":
            x = 16 * math.sin(t) ** 3 / 16.0
            y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)) / 15.0
            y += 0.1
        else:
            break
        p.append((cx + x * r, cy + y * r))
    if not p:
        if name == "RECT":
            q = [(-0.85, -0.7), (0.85, -0.7), (0.85, 0.7), (-0.85, 0.7)]
        elif name == "TRIA":
            q = [(0, -0.95), (0.95, 0.75), (-0.95, 0.75)]
        elif name == "STAR":
            q = [((1.0 if i % 2 == 0 else 0.48) * math.cos(-math.pi / 2 + i * math.pi / 5),
                  (1.0 if i % 2 == 0 else 0.48) * math.sin(-math.pi / 2 + i * math.pi / 5) + 0.06)
                 for i in range(10)]
        else:  # TREE
            q = [(0, -1), (0.45, -0.4), (0.25, -0.4), (0.7, 0.25), (0.2, 0.25), (0.2, 0.65),
                 (-0.2, 0.65), (-0.2, 0.25), (-0.7, 0.25), (-0.25, -0.4), (-0.45, -0.4)]
        p = [(cx + x * r, cy + y * r) for x, y in q]
    return "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in p) + " Z"


def round_button(svg, size, face, glyph, hl=False):
    """A round button with a glyph; the hover version adds a warm glow ring."""
    c = size / 2.0
    r = size / 2.0 - 2.5
    b = []
    if hl:
        b.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>'
                 % (fmt(c), fmt(c), fmt(size / 2.0), svg.radial(P.LEMON[0], P.LEMON[0], 0.95, 0.0)))
        r = size / 2.0 - 6.5
    b.append('<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (fmt(c), fmt(c), fmt(r), svg.grad(face), st(1.5)))
    b.append(glyph(c, c, r))
    b.append(hl_ellipse(c - r * 0.35, c - r * 0.55, r * 0.4, r * 0.14, -20))
    return "".join(b)


def make_shape_buttons(svg_dir):
    for bid, shape in SHAPE_BUTTONS:
        for hl in (False, True):
            size = BUTTON + (8 if hl else 0)
            svg = Svg(size, size)

            # a berry-red button with a cream form on it: it stands out on
            # every oven colour (cream, mint, pink, blueberry)
            def glyph(cx, cy, r, shape=shape, svg=svg):
                return ('<path d="%s" fill="%s" %s/>'
                        % (shape_path(shape, cx, cy + 0.5, r * 0.62), svg.grad(P.CREAM), st(1.3)))
            svg.add(round_button(svg, size, P.BUTTON, glyph, hl))
            rid = "IMAGE_BUTTON_%s%s" % (bid, "_HL" if hl else "")
            out(svg, rid, rid[6:].lower(), svg_dir)


# ====================================================================== froster
FROSTS = [P.FROSTING, (P.CHOCOLATE_FROSTING, P.CHOCOLATE[1]), P.MINT, P.BLUEBERRY]
FR_W, FR_H = 200, 120          # froster body
FR_CAKE = (0, 22)              # cake foot from the body's centre: on the turntable
BOTTLE_W, BOTTLE_H = 30, 50    # a frosting bottle button
ANIM_W, ANIM_H = 80, 110       # the spraying bottle over the cake


def froster_body(svg, lvl):
    body, trim = LEVEL_LOOKS[lvl]
    b = []
    # counter-top cabinet; the bottles stand on the lip along its top, two at
    # each end (their feet at y 60)
    b.append(rrect(4, 52, FR_W - 8, FR_H - 56, 12, svg.grad(body[0], body[1], 52, FR_H), 1.5))
    b.append(rrect(4, 52, FR_W - 8, 11, 5.5, svg.grad(trim), 1.5))
    b.append(rrect(14, 72, 50, 30, 6, svg.grad(body[1], body[0]), 1.2))
    b.append(rrect(FR_W - 64, 72, 50, 30, 6, svg.grad(body[1], body[0]), 1.2))
    # turntable where the cake stands
    cx, cy = FR_W / 2, FR_H / 2 + FR_CAKE[1]
    b.append('<ellipse cx="%s" cy="%s" rx="44" ry="12" fill="%s" %s/>'
             % (fmt(cx), fmt(cy + 2), svg.grad(P.METAL), st(1.5)))
    b.append(f'<ellipse cx="%s" cy="%s" rx="36" ry="8" fill="{P.WHITE}" opacity="0.5"/>' % (fmt(cx), fmt(cy)))
    if lvl >= 2:
        b.append('<circle cx="24" cy="62" r="3.5" fill="%s" %s/><circle cx="%d" cy="62" r="3.5" fill="%s" %s/>'
                 % (svg.grad(trim), st(1), FR_W - 24, svg.grad(trim), st(1)))
    if lvl >= 3:
        b.append('<path d="M80 52 l4 -8 l4 8 l4 -8 l4 8 l4 -8 l4 8 l4 -8 l4 8 l4 -8 l4 8" fill="%s" %s/>'
                 % (svg.grad(trim), st(1.1)))
    b.append('<g %s><rect x="10" y="58" width="4" height="50" rx="2"/>%s</g>' % (HL, hl_ellipse(60, 56, 26, 2.5)))
    return "".join(b)


def bottle(svg, frost, x, y, tilt=0.0, squeeze=0.0, scale=1.0):
    """A squeeze bottle of frosting standing with its foot centre at (x, y)."""
    sq = 1.0 - 0.18 * squeeze
    b = ['<g transform="translate(%s %s) rotate(%s) scale(%s)">' % (fmt(x), fmt(y), fmt(tilt), fmt(scale))]
    bw = BOTTLE_W * sq
    b.append(rrect(-bw / 2 + 2, -34, bw - 4, 32, 8, svg.grad(frost), 1.5))
    b.append('<path d="M-6 -34 L-3 -45 L3 -45 L6 -34 Z" fill="%s" %s/>' % (svg.grad(P.CREAM), st(1.2)))
    b.append('<rect x="-1.5" y="-48" width="3" height="4" fill="%s"/>' % P.OUTLINE)
    b.append(f'<rect x="%s" y="-24" width="%s" height="9" rx="3" fill="{P.WHITE}" opacity="0.8"/>'
             % (fmt(-bw / 2 + 5), fmt(bw - 10)))
    b.append('<g %s><rect x="%s" y="-31" width="3" height="22" rx="1.5"/></g>' % (HL, fmt(-bw / 2 + 5)))
    b.append('</g>')
    return "".join(b)


def froster_anim_cell(svg, frost, k):
    """32 cells: 0-11 the bottle comes down over the cake and turns nozzle down,
    12-17 it sprays (the loop), 18-31 it straightens and rises away."""
    cx = ANIM_W / 2
    if k <= 11:
        t = k / 11.0
        y, tilt, sq = 52 - 30 * t, 180 * t, 0.0
    elif k <= 17:
        t = (k - 12) / 6.0
        y, tilt, sq = 22, 180, 0.5 + 0.5 * math.sin(2 * math.pi * t)
    else:
        t = (k - 18) / 13.0
        y, tilt, sq = 22 + 30 * t, 180 * (1 - t), 0.0
    b = []
    if 12 <= k <= 20:
        # a ribbon of frosting falling from the nozzle onto the cake top
        phase = (k - 12) / 6.0
        wob = 3 * math.sin(2 * math.pi * phase)
        for colour, width, dx in ((frost[1], 6, 0), (frost[0], 2.5, -1)):
            b.append('<path d="M%s %s q%s 10 0 20 q%s 8 0 16" fill="none" stroke="%s" stroke-width="%s" '
                     'stroke-linecap="round"/>' % (fmt(cx + dx), fmt(y + 48), fmt(wob), fmt(-wob), colour, width))
    b.append(bottle(svg, frost, cx, y, tilt, sq))
    return "".join(b)


def upgrade_looks(name, w, h, body, svg_dir):
    """IMAGE_<name>_LEVEL0..3: the machine in its four upgrade looks."""
    for lvl in range(4):
        svg = Svg(w, h)
        svg.add(body(svg, lvl))
        out(svg, "IMAGE_%s_LEVEL%d" % (name, lvl), "%s_level%d" % (name.lower(), lvl), svg_dir)


def make_froster(svg_dir):
    upgrade_looks("FROSTER", FR_W, FR_H, froster_body, svg_dir)
    for i, frost in enumerate(FROSTS):
        svg = Svg(BOTTLE_W, BOTTLE_H)
        svg.add(bottle(svg, frost, BOTTLE_W / 2, BOTTLE_H - 1))
        out(svg, "IMAGE_FORM_%d" % i, "form_%d" % i, svg_dir)
        svg = Svg(BOTTLE_W + 8, BOTTLE_H + 8)
        svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>'
                % (fmt((BOTTLE_W + 8) / 2), fmt((BOTTLE_H + 8) / 2), fmt((BOTTLE_W + 8) / 2),
                   fmt((BOTTLE_H + 8) / 2), svg.radial(P.LEMON[0], P.LEMON[0], 0.95, 0)))
        svg.add(bottle(svg, frost, (BOTTLE_W + 8) / 2, BOTTLE_H + 3))
        out(svg, "IMAGE_FORM_HL_%d" % i, "form_hl_%d" % i, svg_dir)
        out(strip(ANIM_W, ANIM_H, 32, lambda s, k, f=frost: froster_anim_cell(s, f, k), vertical=False),
            "IMAGE_FROSTER_ANIM_%d" % i, "froster_anim_%d" % i, svg_dir, cols=32)


# ====================================================================== display case
DC_W, DC_H = 240, 150
DC_SHELF = 84          # the cakes' foot line inside the case (from the main image's top)


def display_main(svg):
    b = []
    # back glass and frame, then the cabinet with the shelf the cakes stand on
    b.append(rrect(6, 2, DC_W - 12, 80, 8, svg.grad(P.WHITE, P.GLASS[0]), 1.5, 'fill-opacity="0.85"'))
    b.append(rrect(2, 80, DC_W - 4, DC_H - 84, 10, svg.grad(P.WOOD), 1.5))
    b.append(rrect(6, 72, DC_W - 12, 16, 6, svg.grad(P.CREAM), 1.5))
    for i in range(4):
        x = 16 + i * 54
        b.append(rrect(x, 100, 46, 38, 6, svg.grad(P.WOOD[1], P.WOOD[0]), 1.2))
        b.append('<circle cx="%d" cy="119" r="3" fill="%s"/>' % (x + 23, P.OUTLINE))
    b.append('<g %s><rect x="10" y="88" width="5" height="50" rx="2.5"/>%s</g>' % (HL, hl_ellipse(60, 76, 40, 2.5)))
    return "".join(b)


def display_front(svg):
    """The glass front, drawn 40 px above the cabinet: its lower rail stands just in
    front of the cakes' feet."""
    b = []
    b.append(rrect(4, 8, DC_W - 8, 114, 10, P.GLASS[0], 1.5, 'fill-opacity="0.25"'))
    b.append(rrect(2, 118, DC_W - 4, 10, 5, svg.grad(P.WOOD), 1.5))
    b.append(rrect(6, 2, DC_W - 12, 10, 5, svg.grad(P.FROSTING), 1.5))
    b.append(f'<g fill="{P.WHITE}" opacity="0.5"><path d="M24 16 l22 0 l-40 96 l-2 -20 z"/>'
             '<path d="M58 16 l8 0 l-40 96 l-8 0 z"/></g>')
    return "".join(b)


def make_display_case(svg_dir):
    svg = Svg(DC_W, DC_H)
    svg.add(display_main(svg))
    out(svg, "IMAGE_DISPLAYCASE1", "displaycase1", svg_dir)
    svg = Svg(DC_W, DC_H)
    svg.add(display_front(svg))
    out(svg, "IMAGE_DISPLAYCASE2", "displaycase2", svg_dir)


# ====================================================================== trash
TR_W, TR_H, TR_N = 76, 110, 8
CAN_H, CAN_TOP = 96, 14     # the can itself; the room above it is for the raised lid


def trash_cell(svg, k, look="town"):
    """Cell 0: the lid flung wide open; it closes step by step to the last cell."""
    open_ = 1.0 - k / (TR_N - 1.0)
    if look == "beach":
        can, band = P.SAND, P.SEA
    else:
        can, band = P.METAL, P.LIME
    b = []
    b.append('<path d="M12 38 L18 %d Q35 %d 52 %d L58 38 Z" fill="%s" %s/>'
             % (CAN_H - 4, CAN_H, CAN_H - 4, svg.grad(can), st(1.5)))
    for x in (24, 35, 46):
        b.append('<path d="M%d 46 L%d %d" fill="none" stroke="%s" stroke-width="2" opacity="0.35"/>'
                 % (x, x + (x - 35) * 0.1, CAN_H - 12, P.OUTLINE))
    b.append('<path d="M14 52 Q35 58 56 52 L55 60 Q35 66 15 60 Z" fill="%s" %s/>' % (svg.grad(band), st(1.2)))
    b.append('<ellipse cx="35" cy="38" rx="23" ry="6" fill="%s" %s/>' % (svg.grad(P.SOOT), st(1.5)))
    # lid hinged at the back (x 58), turning up to 110 degrees
    ang = 95 * open_
    lid = ('<g transform="rotate(%s 58 36)"><path d="M10 36 Q35 22 60 36 Q35 42 10 36 Z" fill="%s" %s/>'
           '<rect x="30" y="23" width="10" height="6" rx="3" fill="%s" %s/></g>'
           % (fmt(ang), svg.grad(band), st(1.5), svg.grad(band), st(1.2)))
    b.append(lid)
    b.append('<g %s><rect x="17" y="44" width="4" height="40" rx="2"/></g>' % HL)
    return '<g transform="translate(0 %d)">%s</g>' % (CAN_TOP, "".join(b))


def make_trash(svg_dir):
    out(strip(TR_W, TR_H, TR_N, trash_cell), "IMAGE_TRASH", "trash", svg_dir, rows=TR_N)
    # the same can turned the other way, for a trash that stands at the right
    svg = strip(TR_W, TR_H, TR_N, trash_cell)
    svg.body = ['<g transform="translate(%d 0) scale(-1 1)">%s</g>' % (TR_W, "".join(svg.body))]
    out(svg, "IMAGE_TRASH_DIR", "trash_dir", svg_dir, rows=TR_N)
    out(strip(TR_W, TR_H, TR_N, lambda s, k: trash_cell(s, k, "beach")),
        "IMAGE_TRASH_BEACH", "trash_beach", svg_dir, rows=TR_N, group="Level2")


# ====================================================================== marks
def ready_cell(svg, k, n=16):
    """Cell n-1: just started (empty); cell 0: done (full)."""
    filled = 1.0 - k / (n - 1.0)
    c, r = 15, 12.5
    b = [f'<circle cx="15" cy="15" r="13.5" fill="{P.WHITE}" %s/>' % st(1)]
    if filled >= 0.999:
        b.append('<circle cx="15" cy="15" r="%s" fill="%s"/>' % (fmt(r - 1), svg.grad(P.LIME)))
    elif filled > 0:
        a = 2 * math.pi * filled
        x, y = c + (r - 1) * math.sin(a), c - (r - 1) * math.cos(a)
        b.append('<path d="M15 15 L15 %s A%s %s 0 %d 1 %s %s Z" fill="%s"/>'
                 % (fmt(c - r + 1), fmt(r - 1), fmt(r - 1), 1 if filled > 0.5 else 0, fmt(x), fmt(y),
                    svg.grad(P.LIME)))
    b.append('<circle cx="15" cy="15" r="2" fill="%s"/>' % P.OUTLINE)
    b.append('<ellipse cx="10" cy="8" rx="4" ry="1.6" %s/>' % HL)
    return "".join(b)


def make_marks(svg_dir):
    out(strip(30, 30, 16, ready_cell), "IMAGE_READYCIRCLE", "readycircle", svg_dir, rows=16)
    svg = Svg(30, 30)
    svg.add(f'<circle cx="15" cy="15" r="12" fill="none" stroke="{P.WHITE}" stroke-width="5"/>'
            '<circle cx="15" cy="15" r="12" fill="none" stroke="%s" stroke-width="2.5"/>'
            '<path d="M9 15.5 l4 4 l8 -9" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (P.BERRY, P.BERRY))
    out(svg, "IMAGE_CLICKED", "clicked", svg_dir)
    svg = Svg(60, 40)
    svg.add('<ellipse cx="30" cy="20" rx="30" ry="20" fill="%s"/>' % svg.radial(P.LEMON[0], P.LEMON[0], 0.95, 0))
    out(svg, "IMAGE_CUPCAKE_HL", "cupcake_hl", svg_dir)


# ====================================================================== decoration station
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "cakes"))
import make_cakes as CAKES  # noqa: E402

DEC_NAMES = ["RINGS", "CANDLE", "ROSE", "STRAWBERRY", "DORRIN", "SHIP", "QUIBEL", "SNAIL"]
DE_W, DE_H = 200, 130
DE_CAKE = (0, 28)             # cake foot from the station's centre
DEC_BTN = 38
DEC_ANIM_W, DEC_ANIM_H, DEC_FRAMES = 80, 120, 22


def decoration_place(svg):
    """Level 0, the station not yet bought: only the place it will stand on,
    its cabinet and crane arm marked by a dashed line round a faint wash.
    The shop draws an unbought machine in a translucent dark tint, so this
    reads there as a marked, empty place and not as a dark block."""
    dash = 'fill="none" stroke="%s" stroke-width="2.5" stroke-dasharray="7 6" stroke-linecap="round"' % P.OUTLINE
    wash = 'fill="%s" opacity="0.22"' % P.CREAM[1]
    b = []
    arm = (DE_W / 2 - 8, 4, 16, 54, 6)
    cabinet = (6, 60, DE_W - 12, DE_H - 66, 12)
    for x, y, w, h, r in (arm, cabinet):
        b.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(r), wash))
        b.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(r), dash))
    # the turntable's place, where the cake will stand
    cx, cy = DE_W / 2, DE_H / 2 + DE_CAKE[1]
    b.append('<ellipse cx="%s" cy="%s" rx="40" ry="10" %s/>' % (fmt(cx), fmt(cy + 2), dash.replace('2.5', '2')))
    return "".join(b)


def decoration_body(svg, lvl):
    if lvl == 0:
        return decoration_place(svg)
    body, trim = LEVEL_LOOKS[lvl]
    b = []
    # the crane arm at the back, the cabinet, the turntable
    b.append(rrect(DE_W / 2 - 8, 2, 16, 58, 6, svg.grad(trim), 1.5))
    b.append(rrect(DE_W / 2 - 40, 4, 80, 14, 7, svg.grad(trim), 1.5))
    b.append(rrect(4, 58, DE_W - 8, DE_H - 62, 12, svg.grad(body[0], body[1], 58, DE_H), 1.5))
    b.append(rrect(14, 80, 46, 36, 6, svg.grad(body[1], body[0]), 1.2))
    b.append(rrect(DE_W - 60, 80, 46, 36, 6, svg.grad(body[1], body[0]), 1.2))
    for i, col in enumerate((P.BERRY, P.LEMON[1], P.LEAF)):
        b.append('<circle cx="%d" cy="%d" r="4" fill="%s" %s/>' % (26 + 12 * i, 70, col, st(1)))
    cx, cy = DE_W / 2, DE_H / 2 + DE_CAKE[1]
    b.append('<ellipse cx="%s" cy="%s" rx="44" ry="12" fill="%s" %s/>' % (fmt(cx), fmt(cy + 2), svg.grad(P.METAL), st(1.5)))
    b.append(f'<ellipse cx="%s" cy="%s" rx="36" ry="8" fill="{P.WHITE}" opacity="0.5"/>' % (fmt(cx), fmt(cy)))
    if lvl >= 2:
        b.append('<path d="M%s 18 l-6 -10 h12 z" fill="%s" %s/>' % (fmt(DE_W / 2), P.BERRY, st(1.2)))
    if lvl >= 3:
        b.append('<path d="M60 58 l4 -8 l4 8 l4 -8 l4 8 l4 -8 l4 8 l4 -8 l4 8 l4 -8 l4 8 l4 -8 l4 8 l4 -8 l4 8 l4 -8 l4 8 l4 -8 l4 8 l4 -8 l4 8"'
                 ' fill="%s" %s/>' % (svg.grad(trim), st(1.1)))
    b.append('<g %s><rect x="10" y="64" width="4" height="50" rx="2"/>%s</g>' % (HL, hl_ellipse(60, 62, 26, 2.5)))
    return "".join(b)


def dec_picture(svg, name, size):
    """A decoration of the cake catalogue, scaled so that it fits a box of the given size."""
    inner, (x0, y0, x1, y1) = CAKES.DEC_DRAW[name](svg, 3.0)
    w, h = x1 - x0, y1 - y0
    sc = size / max(w, h)
    return inner, sc, (x0, y0, x1, y1)


def dec_button(svg, name, hl):
    size = DEC_BTN + (8 if hl else 0)

    def glyph(cx, cy, r):
        inner, sc, (x0, y0, x1, y1) = dec_picture(svg, name, r * 1.3)
        return ('<g transform="translate(%s %s) scale(%s)">%s</g>'
                % (fmt(cx - (x0 + x1) / 2 * sc), fmt(cy + (-(y0 + y1) / 2) * sc), fmt(sc), inner))
    return round_button(svg, size, P.MINT, glyph, hl)


def dec_anim_cell(svg, name, k):
    """22 cells: the crane's claw comes down with the decoration (1-8), sets it on
    the cake (9-12), lets go with a sparkle (13-16) and rises again (17-20);
    cells 0 and 21 show the claw up and empty."""
    cx = DEC_ANIM_W / 2
    top_y, low_y = 6, 70
    carry = 1 <= k <= 12
    if k == 0 or k == 21:
        y = top_y
    elif k <= 8:
        y = top_y + (low_y - top_y) * (k / 8.0)
    elif k <= 16:
        y = low_y
    else:
        y = low_y - (low_y - top_y) * ((k - 16) / 4.0)
    b = ['<path d="M%s 0 V%s" %s/>' % (fmt(cx), fmt(y), st(3)),
         '<path d="M%s 0 V%s" stroke="%s" stroke-width="1.5"/>' % (fmt(cx), fmt(y), P.METAL[0])]
    opened = 0 if carry else 6
    if carry:
        inner, sc, (x0, y0, x1, y1) = dec_picture(svg, name, 34)
        b.append('<g transform="translate(%s %s) scale(%s)">%s</g>'
                 % (fmt(cx - (x0 + x1) / 2 * sc), fmt(y + 8 - y0 * sc), fmt(sc), inner))
    b.append('<path d="M%s %s q-10 4 -%s 14 M%s %s q10 4 %s 14" fill="none" %s/>'
             % (fmt(cx), fmt(y + 2), fmt(6 + opened), fmt(cx), fmt(y + 2), fmt(6 + opened), st(3)))
    b.append('<circle cx="%s" cy="%s" r="5" fill="%s" %s/>' % (fmt(cx), fmt(y), svg.grad(P.METAL), st(1.2)))
    if 13 <= k <= 16:
        t = (k - 13) / 3.0
        for i in range(5):
            a = 2 * math.pi * i / 5 + t
            r = 14 + 16 * t
            px, py = cx + r * math.cos(a), low_y + 30 + r * 0.6 * math.sin(a)
            b.append(f'<path d="M%s %s l1.6 -4 l1.6 4 l4 1.6 l-4 1.6 l-1.6 4 l-1.6 -4 l-4 -1.6 z" fill="{P.LEMON[0]}" %s/>'
                     % (fmt(px - 1.6), fmt(py - 1.6), st(0.8)))
    return "".join(b)


def make_decoration(svg_dir):
    upgrade_looks("DECORATION", DE_W, DE_H, decoration_body, svg_dir)
    for i, name in enumerate(DEC_NAMES):
        out(strip(DEC_ANIM_W, DEC_ANIM_H, DEC_FRAMES, lambda s, k, n=name: dec_anim_cell(s, n, k), vertical=False),
            "IMAGE_DECORATION_BUTTON_%s" % name, "decoration_button_%s" % name.lower(), svg_dir, cols=DEC_FRAMES)
        for hl in (False, True):
            size = DEC_BTN + (8 if hl else 0)
            svg = Svg(size, size)
            svg.add(dec_button(svg, name, hl))
            rid = "IMAGE_DEC_%d%s" % (i + 1, "_HL" if hl else "")
            out(svg, rid, rid[6:].lower(), svg_dir)


# ====================================================================== cookie oven
CO_W, CO_H = 130, 80
CO_OPEN_H = int(round(CO_H * 1.39726))


def cookie_oven(svg, lvl, kind):
    body, trim = LEVEL_LOOKS[lvl]
    b = []
    h = CO_H
    # the cooling rack on top where the cookies are put, the oven box below it
    b.append(rrect(4, 4, CO_W - 8, 10, 4, svg.grad(P.METAL), 1.3))
    for x in range(14, CO_W - 10, 12):
        b.append('<path d="M%d 6 v6" stroke="%s" stroke-width="1.2" opacity="0.6"/>' % (x, P.OUTLINE))
    b.append(rrect(6, 14, CO_W - 12, h - 18, 10, svg.grad(body[0], body[1], 14, h), 1.5))
    b.append('<circle cx="%d" cy="30" r="6" fill="%s" %s/><circle cx="%d" cy="50" r="6" fill="%s" %s/>'
             % (CO_W - 20, svg.grad(trim), st(1.2), CO_W - 20, svg.grad(trim), st(1.2)))
    win = (14, 22, CO_W - 48, h - 34)
    if kind == "open":
        b.append(rrect(*win, 8, svg.grad(P.OVEN_WINDOW), 1.5))
        b.append(f'<ellipse cx="%s" cy="%s" rx="30" ry="8" fill="{P.GLOW[1]}" opacity="0.55"/>' % (fmt(win[0] + win[2] / 2), fmt(win[1] + win[3] - 10)))
        for i in range(3):
            b.append('<ellipse cx="%s" cy="%s" rx="9" ry="4" fill="%s" %s/>'
                     % (fmt(win[0] + 18 + 22 * i), fmt(win[1] + win[3] - 12), svg.grad(P.COOKIE), st(1)))
        # the door hangs open below the box
        b.append('<path d="M%s %s h%s l6 %s h-%s z" fill="%s" %s/>'
                 % (fmt(win[0] - 2), fmt(h - 6), fmt(win[2] + 4), fmt(CO_OPEN_H - h), fmt(win[2] + 16),
                    svg.grad(body), st(1.5)))
        b.append('<path d="M%s %s h%s" %s/>' % (fmt(win[0] + 10), fmt(CO_OPEN_H - 10), fmt(win[2] - 16), st(3)))
    else:
        glow = svg.radial(P.GLOW[1], P.FLAME[1]) if kind == "work" else svg.grad(P.COLD_OVEN)
        b.append(rrect(*win, 8, svg.grad(body[0], body[1]), 1.5))
        b.append(rrect(win[0] + 8, win[1] + 6, win[2] - 16, win[3] - 18, 6, glow, 1.2))
        b.append(rrect(win[0] + 12, win[1] + win[3] - 9, win[2] - 24, 5, 2.5, svg.grad(trim), 1.2))
    if lvl >= 1:
        b.append('<path d="M10 18 H%d" stroke="%s" stroke-width="3" opacity="0.8"/>' % (CO_W - 10, trim[1]))
    if lvl >= 2:
        b.append('<path d="M%d 4 l4 -4 l4 4" fill="none" %s/>' % (CO_W / 2 - 4, st(1.2)))
    b.append('<g %s><rect x="10" y="20" width="3" height="%d" rx="1.5"/></g>' % (HL, h - 30))
    return "".join(b)


def make_cookie_oven(svg_dir):
    for lvl, base in enumerate(("COOKIEOVEN", "COOKIEOVEN1", "COOKIEOVEN2")):
        for kind, sfx in (("main", ""), ("work", "_WORK"), ("open", "_OPEN")):
            svg = Svg(CO_W, CO_OPEN_H if kind == "open" else CO_H)
            svg.add(cookie_oven(svg, lvl, kind))
            out(svg, "IMAGE_" + base + sfx, (base + sfx).lower(), svg_dir)


# ====================================================================== TV set
TV_W, TV_H = 140, 116
TV_SCREEN = (14, 14, 92, 70)
TV_BUTTON = (112, 60, 20, 20)
CHANNELS = ["NOISE", "CARTOON", "NEWS", "FOOD", "SPORT", "ANIMALS"]


def tv_button(svg, state):
    """The round channel button, 20x20: "off" on the set itself, "over"
    under the pointer (a warm glow), "down" lit while a channel runs."""
    c, r = TV_BUTTON[2] / 2.0, TV_BUTTON[2] / 2.0 - 2
    b = []
    if state == "over":
        b.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>'
                 % (fmt(c), fmt(c), fmt(c), svg.radial(P.LEMON[0], P.LEMON[0], 0.95, 0.0)))
        r -= 1.5
    face = {"off": P.METAL, "over": P.BUTTON, "down": (P.BUTTON[1], P.BUTTON_SHADE)}[state]
    b.append('<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (fmt(c), fmt(c), fmt(r), svg.grad(face), st(1.2)))
    # the power mark: an open ring with a bar through its gap
    mark = P.BUTTON[1] if state == "off" else (P.LEMON[0] if state == "down" else P.WHITE)
    b.append('<path d="M%s %s A%s %s 0 1 0 %s %s M%s %s V%s" fill="none" stroke="%s" stroke-width="1.6" '
             'stroke-linecap="round"/>'
             % (fmt(c - 2.4), fmt(c - 2.6), fmt(3.6), fmt(3.6), fmt(c + 2.4), fmt(c - 2.6),
                fmt(c), fmt(c - 4.6), fmt(c - 0.4), mark))
    if state != "down":
        b.append(hl_ellipse(c - r * 0.3, c - r * 0.55, r * 0.4, r * 0.16, -20))
    return "".join(b)


def tv_set(svg, look):
    # the casino's set has a wine-red cabinet, to stand out on the green wallpaper
    cab = {"town": P.WOOD, "beach": P.SEA, "casino": P.WINE}[look]
    trim = (P.LEMON[0], P.GOLD[1]) if look == "casino" else P.CREAM
    b = ['<path d="M36 %d l-8 10 M%d %d l8 10" %s/>' % (TV_H - 10, TV_W - 36, TV_H - 10, st(3)),
         rrect(4, 4, TV_W - 8, TV_H - 14, 14, svg.grad(cab), 1.5),
         rrect(TV_SCREEN[0] - 4, TV_SCREEN[1] - 4, TV_SCREEN[2] + 8, TV_SCREEN[3] + 8, 12, svg.grad(trim), 1.5),
         rrect(*TV_SCREEN, 10, svg.grad(P.TV_SCREEN), 1.5),
         '<circle cx="122" cy="30" r="7" fill="%s" %s/>' % (svg.grad(trim), st(1.2)),
         '<path d="M122 30 l3 -5" %s/>' % st(1.5),
         '<g transform="translate(%d %d)">%s</g>' % (TV_BUTTON[0], TV_BUTTON[1], tv_button(svg, "off")),
         # a speaker grille under the button
         "".join('<path d="M%d %d h12" stroke="%s" stroke-width="1.6" stroke-linecap="round" opacity="0.5"/>'
                 % (TV_BUTTON[0] + 4, 88 + 4 * i, P.OUTLINE) for i in range(3)),
         '<path d="M52 4 L40 -2 M88 4 L100 -2" %s/>' % st(2),
         '<g %s><rect x="12" y="16" width="3" height="60" rx="1.5"/><ellipse cx="40" cy="22" rx="14" ry="3"/></g>' % HL]
    return "".join(b)


def channel_cell(svg, ch, k):
    w, h = TV_SCREEN[2], TV_SCREEN[3]
    clip = svg.clip('<rect width="%d" height="%d" rx="10"/>' % (w, h))
    b = []
    rnd = random.Random(ch + str(k))
    if ch == "NOISE":
        # snow on a screen lit from the top, with soft rolling bands
        b.append('<rect width="%d" height="%d" fill="%s"/>' % (w, h, svg.grad(P.METAL[0], P.TV_STATIC[0])))
        for i in range(3):
            y = (k * 17 + i * 26) % h
            b.append('<rect y="%d" width="%d" height="7" fill="%s" opacity="0.35"/>' % (y, w, P.TV_STATIC[1]))
        for _ in range(90):
            g = rnd.choice((P.WHITE, P.TV_SCREEN[0], P.METAL[0], P.TV_STATIC[1]))
            b.append('<rect x="%d" y="%d" width="%d" height="2" rx="1" fill="%s"/>' % (rnd.randint(0, w), rnd.randint(0, h), rnd.randint(2, 8), g))
    elif ch == "CARTOON":
        b.append('<rect width="%d" height="%d" fill="%s"/>' % (w, h, svg.grad(P.MINT)))
        hop = [0, 8, 12, 8][k]
        cx, cy = 30 + 10 * k, 52 - hop
        b.append('<path d="M%d %d h28 v-16 a14 5 0 0 0 -28 0 z" fill="%s" %s/>' % (cx - 14, cy, svg.grad(P.SPONGE), st(1.2)))
        b.append('<ellipse cx="%d" cy="%d" rx="14" ry="5" fill="%s" %s/>' % (cx, cy - 16, svg.grad(P.FROSTING), st(1.2)))
        b.append('<circle cx="%d" cy="%d" r="1.8" fill="%s"/><circle cx="%d" cy="%d" r="1.8" fill="%s"/>' % (cx - 5, cy - 8, P.OUTLINE, cx + 5, cy - 8, P.OUTLINE))
        b.append('<path d="M%d %d q3 3 6 0" fill="none" %s/>' % (cx - 3, cy - 4, st(1.2)))
    elif ch == "NEWS":
        b.append('<rect width="%d" height="%d" fill="%s"/>' % (w, h, svg.grad(P.BLUEBERRY)))
        b.append('<circle cx="46" cy="30" r="11" fill="%s" %s/>' % (svg.grad(P.SKIN), st(1.2)))
        b.append('<path d="M35 28 q11 -16 22 0 q-11 -8 -22 0 z" fill="%s"/>' % P.CHOCOLATE[0])
        mouth = "M42 35 q4 %d 8 0" % (3 if k % 2 else 0)
        b.append('<path d="%s" fill="none" %s/>' % (mouth, st(1.2)))
        b.append('<path d="M30 60 q16 -22 32 0 z" fill="%s" %s/>' % (svg.grad(P.BLUEBERRY[1], P.INDIGO), st(1.2)))
        b.append(rrect(0, 52, w, 18, 0, svg.grad(P.CREAM), 1.2))
        b.append('<rect x="%d" y="58" width="40" height="5" rx="2.5" fill="%s"/>' % (6 + 8 * k, P.BERRY))
    elif ch == "FOOD":
        b.append('<rect width="%d" height="%d" fill="%s"/>' % (w, h, svg.grad(P.LEMON)))
        b.append('<path d="M22 40 h48 l-6 22 h-36 z" fill="%s" %s/>' % (svg.grad(P.METAL), st(1.2)))
        b.append('<ellipse cx="46" cy="40" rx="24" ry="5" fill="%s" %s/>' % (svg.grad(P.FROSTING), st(1.2)))
        sx = 46 + [-8, 0, 8, 0][k]
        b.append('<path d="M%d 40 L%d 8" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (sx, sx + 12, P.WOOD[1]))
        for i in range(3):
            b.append(f'<path d="M%d %d q-4 -6 0 -12" fill="none" stroke="{P.WHITE}" stroke-width="2" opacity="0.8"/>' % (34 + 12 * i, 32 - 2 * ((k + i) % 2)))
    elif ch == "SPORT":
        b.append('<rect width="%d" height="%d" fill="%s"/>' % (w, h, svg.grad(P.GRASS)))
        b.append(f'<path d="M46 0 V%d" stroke="{P.WHITE}" stroke-width="2"/><circle cx="46" cy="35" r="12" fill="none" stroke="{P.WHITE}" stroke-width="2"/>' % h)
        bx = 16 + 20 * k
        b.append(f'<circle cx="%d" cy="%d" r="6" fill="{P.WHITE}" %s/>' % (bx, 50 - [0, 14, 18, 12][k], st(1.2)))
    else:  # ANIMALS
        b.append('<rect width="%d" height="%d" fill="%s"/>' % (w, h, svg.grad(P.SKY[0], P.TILES)))
        b.append('<rect y="54" width="%d" height="16" fill="%s"/>' % (w, svg.grad(P.GRASS)))
        hop = [0, 10, 14, 6][k]
        x = 22 + 14 * k
        y = 52 - hop
        b.append(f'<ellipse cx="%d" cy="%d" rx="4" ry="11" fill="{P.WHITE}" %s transform="rotate(-10 %d %d)"/>' % (x - 3, y - 24, st(1.2), x - 3, y - 24))
        b.append(f'<ellipse cx="%d" cy="%d" rx="4" ry="11" fill="{P.WHITE}" %s transform="rotate(10 %d %d)"/>' % (x + 5, y - 24, st(1.2), x + 5, y - 24))
        b.append(f'<ellipse cx="%d" cy="%d" rx="11" ry="9" fill="{P.WHITE}" %s/>' % (x, y - 6, st(1.2)))
        b.append('<circle cx="%d" cy="%d" r="1.6" fill="%s"/>' % (x + 4, y - 8, P.OUTLINE))
    # the glass: a sheen at the top left, the screen's rounded edge outlined
    b.append('<ellipse cx="22" cy="12" rx="18" ry="5" transform="rotate(-12 22 12)" fill="%s" opacity="0.35"/>'
             % P.WHITE)
    return ('<g clip-path="%s">%s</g>' % (clip, "".join(b))
            + rrect(0.75, 0.75, w - 1.5, h - 1.5, 9.5, "none", 1.5))


def make_tv(svg_dir):
    for rid, look in (("IMAGE_TVSET", "town"), ("IMAGE_TVSET_BEACH", "beach"), ("IMAGE_TVSET_CASINO", "casino")):
        svg = Svg(TV_W, TV_H)
        svg.add(tv_set(svg, look))
        out(svg, rid, rid[6:].lower(), svg_dir)
    for rid, state in (("IMAGE_TVBUTTON_OVER", "over"), ("IMAGE_TVBUTTON_DOWN", "down")):
        svg = Svg(TV_BUTTON[2], TV_BUTTON[3])
        svg.add(tv_button(svg, state))
        out(svg, rid, rid[6:].lower(), svg_dir)
    for ch in CHANNELS:
        out(strip(TV_SCREEN[2], TV_SCREEN[3], 4, lambda s, k, c=ch: channel_cell(s, c, k)),
            "IMAGE_TV_" + ch, "tv_" + ch.lower(), svg_dir, rows=4)


# ====================================================================== shop icons
ICON = 80


def icon(svg, inner, w, h, stars=0):
    """A round badge with a picture fitted into it and up to three stars for the step."""
    svg.add('<circle cx="40" cy="40" r="37" fill="%s" %s/>' % (svg.grad(P.CREAM), st(1.5)))
    sc = 52.0 / max(w, h)
    svg.add('<g transform="translate(%s %s) scale(%s)">%s</g>'
            % (fmt(40 - w * sc / 2), fmt(42 - h * sc / 2), fmt(sc), inner))
    for i in range(stars):
        x = 40 + (i - (stars - 1) / 2.0) * 16
        svg.add('<path d="M%s 64 l2.4 5 l5.4 0.6 l-4 3.6 l1.2 5.4 l-5 -2.8 l-5 2.8 l1.2 -5.4 l-4 -3.6 l5.4 -0.6 z" '
                'fill="%s" %s/>' % (fmt(x), svg.grad(P.LEMON), st(1)))
    svg.add('<ellipse cx="26" cy="17" rx="12" ry="4" transform="rotate(-25 26 17)" %s/>' % HL)


def make_icons(svg_dir):
    def one(rid, draw, w, h, stars=0):
        svg = Svg(ICON, ICON)
        icon(svg, draw(svg), w, h, stars)
        out(svg, rid, rid[6:].lower(), svg_dir)

    def oven(lvl):
        return lambda s: oven_body(s, lvl) + ('<g transform="translate(%s %s)">%s</g>'
                                               % (fmt(DOOR[0]), fmt(DOOR[1]), door_picture(s, lvl, "door")))
    for lvl in (1, 2, 3):
        one("IMAGE_CAKEOVEN_UPGR%d" % lvl, oven(lvl), OW, OH, lvl)
        one("IMAGE_FROSTER_UPGR%d" % lvl, lambda s, l=lvl: froster_body(s, l) + "".join(
            '<g transform="translate(%d 0)">%s</g>' % (x - 100, bottle(s, FROSTS[i], 100, 14)) for i, x in enumerate((26, 62, 138, 174))),
            FR_W, FR_H, lvl)
        one("IMAGE_DECORATOR_UPGR%d" % lvl, lambda s, l=lvl: decoration_body(s, l), DE_W, DE_H, lvl)
    one("IMAGE_COOKIE_UPGR", lambda s: cookie_oven(s, 0, "main"), CO_W, CO_H)
    one("IMAGE_COOKIE_UPGR1", lambda s: cookie_oven(s, 1, "main"), CO_W, CO_H, 1)
    one("IMAGE_COOKIE_UPGR2", lambda s: cookie_oven(s, 2, "main"), CO_W, CO_H, 2)
    one("IMAGE_TVSET_UPGR", lambda s: tv_set(s, "town"), TV_W, TV_H)
    one("IMAGE_DCASE_UPGR", lambda s: display_main(s) + '<g transform="translate(0 -40)">%s</g>' % display_front(s), DC_W, DC_H)
    for name in DEC_NAMES:
        svg = Svg(ICON, ICON)
        inner, (x0, y0, x1, y1) = CAKES.DEC_DRAW[name](svg, 3.0)
        icon(svg, '<g transform="translate(%s %s)">%s</g>' % (fmt(-x0), fmt(-y0), inner), x1 - x0, y1 - y0)
        out(svg, "IMAGE_DEC_" + name, "dec_" + name.lower(), svg_dir)


EXTRA_BUILDERS += [make_decoration, make_cookie_oven, make_tv, make_icons]


# ====================================================================== main
def build(svg_dir):
    make_ovens(svg_dir)
    make_shape_buttons(svg_dir)
    make_froster(svg_dir)
    make_display_case(svg_dir)
    make_trash(svg_dir)
    make_marks(svg_dir)
    for extra in EXTRA_BUILDERS:
        extra(svg_dir)



def main():
    K.run(__doc__, "make_kitchen.py", build, MADE, ROWS)

if __name__ == "__main__":
    main()
