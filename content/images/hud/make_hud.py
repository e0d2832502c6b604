#!/usr/bin/env python3
"""Draws what the level board shows over the kitchen: the customers' hearts,
order bubble, cake box and payment marker, the HUD bar with its life star,
the baker-goal banner and the closing sign.  Writes the PNGs and
resources-rows.tsv beside this script.

Sizes and layouts, as the board draws them:

  heart.png          18x18, one cell: the resting heart (the board draws a
                     row of them 19 px apart on the top of the order bubble).
  heart_in.png       18x18 cells, 5 rows: the heart pops up.  A heart
                     animation starts at the cell one past the last and counts
                     down to cell 1, so the bottom cell is its first frame and
                     cell 0 (a whole heart) is never needed.
  heart_out.png      26x26 cells, 6 rows: the heart bursts (bottom cell first);
                     its offset is 4 px left of and above the resting heart's.
  heart_fly_in.png   18x58 cells, 8 rows: a heart comes down from above into
                     the bottom 18x18 of the cell; its animation offset is
                     40 px higher than the resting heart's.
  heart_fly_out.png  18x58 cells, 8 rows: the heart rises out of the bottom
                     18x18 of the cell and fades; offset as for fly-in.
  circle.png         106x92: the order bubble, its round part centred on
  circle_hl.png      (63, 46) and its tail to the lower left; the board
                     stretches it by 1.035 (1.242 for a display-case order)
                     around the customer's payment point.
  box_bottom.png     64x66: the open box's back wall, drawn behind the cake
                     at the bubble's (33, 15).
  box_top.png        21 columns of 120x140: the box closing over the cake,
                     drawn at the bubble's (5, -50), so the box stands on the
                     same 64x66 area (cell x 28..92, y 65..131).  Frames 0-4
                     and 16-20 are shown translucent by the board, 5-15
                     opaque; the cake is hidden from frame 7.
  money.png          40x40: the payment marker; money_fl.png its flash.
  hud.png            800x60, at the bottom of the screen; its text slots
                     hold the board's texts at the baseline y 590.
  hud_star.png       34x100: a life star in the top 34x34; the board turns it
                     about (17, 100), below the screen, into a fan.
  live_star.png      34x34: the same life star on its own, for a life shown
                     standing rather than in the fan.
  bakergoal.png      440x230: the baker-goal banner, centred on the screen.
  closed.png         100x80: the closing sign hanging from the top edge.

Usage: make_hud.py [--sheet FILE.png] [--keep-svg DIR]
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGES = os.path.dirname(HERE)
sys.dont_write_bytecode = True      # nothing but pictures beside the generators
sys.path.insert(0, IMAGES)
sys.path.insert(0, os.path.dirname(IMAGES))
import drawkit as K  # noqa: E402
import palette as P  # noqa: E402
from drawkit import fmt, st, HL  # noqa: E402
import art  # noqa: E402  (the house cake)

AREA = "hud/"
BOX = (K.lighter(P.CREAM[0], 0.4), P.CREAM[1])       # the cake box: vanilla card
RIBBON = P.RIBBON


# ------------------------------------------------------------------ hearts
HW = 18           # the board sets hearts side by side, 19 px apart, on the top of the bubble
HS = 5.9          # heart size (about 2.2 HS wide)
HC = (9, 9.6)     # its centre in the cell


def heart_cell(svg, cx, cy, s, op=1.0):
    shine = ('<g %s><ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(-30 %s %s)"/></g>'
             % (HL, fmt(cx - s * 0.45), fmt(cy - s * 0.4), fmt(s * 0.22), fmt(s * 0.13),
                fmt(cx - s * 0.45), fmt(cy - s * 0.4)))
    return '<g opacity="%s">%s%s</g>' % (fmt(op), K.heart(cx, cy, s, svg.grad(P.HEART), 1.0), shine)


def strip(cw, chh, frames_drawn):
    """frames_drawn: list of SVG bodies in play order; frame 0 goes in the
    bottom cell."""
    n = len(frames_drawn)
    svg = K.Svg(cw, chh * n)
    for f, draw in enumerate(frames_drawn):
        row = n - 1 - f
        svg.add('<g transform="translate(0 %d)">%s</g>' % (row * chh, K.clipped(svg, cw, chh, draw(svg))))
    return svg


def heart_svg():
    svg = K.Svg(HW, HW)
    svg.add(heart_cell(svg, HC[0], HC[1], HS))
    return svg


def heart_in_svg():
    # seen bottom-up from cell 4 to cell 1: the heart grows, overshoots and
    # settles; cell 0 (a whole heart) is never reached
    sizes = [0.35, 0.7, 1.08, 0.95, 1.0]
    return strip(HW, HW, [lambda svg, s=s: heart_cell(svg, HC[0], HC[1], HS * s) for s in sizes])


OW = 26          # the burst needs room: its offset is 4 px up and left of the heart's


def heart_out_svg():
    c = OW / 2

    def burst(t):
        def draw(svg):
            if t == 0:
                return heart_cell(svg, c, c + 0.5, HS * 1.08)
            if t == 5:
                return ""
            out = []
            d = 0.9 * t
            op = max(0.0, 1 - 0.18 * t)
            for side in (-1, 1):
                cid = svg.uid("h")
                svg.defs.append('<clipPath id="%s"><path d="M%s 0 L%s %s L%s %s L%s %s L%s %s L%s %s Z"/></clipPath>'
                                % (cid, fmt(c + side * 1.5), fmt(c - side * 1.5), fmt(c - 2), fmt(c + side * 1.5),
                                   fmt(c + 4), fmt(c), fmt(OW), fmt(c + side * OW), fmt(OW), fmt(c + side * OW), 0))
                out.append('<g transform="translate(%s %s) rotate(%s %s %s)"><g clip-path="url(#%s)" opacity="%s">%s</g></g>'
                           % (fmt(side * d), fmt(d * 0.5), fmt(side * 8 * t), fmt(c), fmt(c + 6), cid, fmt(op),
                              K.heart(c, c + 0.5, HS * (1 - 0.06 * t), svg.grad(P.HEART), 1.0)))
            out.append('<g fill="%s" opacity="%s">%s</g>' % (P.LEMON[1], fmt(op), "".join(
                '<circle cx="%s" cy="%s" r="1"/>' % (fmt(c + (4 + 1.5 * t) * math.cos(a)), fmt(c + (4 + 1.5 * t) * math.sin(a)))
                for a in (-2.4, -0.7, 0.9, 2.2))))
            return "".join(out)
        return draw
    # seen bottom-up from cell 5 to cell 1; cell 0 is never reached
    return strip(OW, OW, [burst(t) for t in range(6)])


FH = 58           # fly cells: the resting heart's cell at the bottom, 40 px of sky above


def heart_fly_in_svg():
    def draw(f):
        def d(svg):
            t = f / 7.0                       # 0 at the start, 1 landed
            y = HC[1] + 40 - 40 * (1 - t) ** 2
            s = HS * (0.6 + 0.4 * t)
            x = HC[0] + 1.5 * math.sin(t * math.pi * 1.5) * (1 - t)
            trail = ""
            if 0 < t < 1:
                trail = '<g fill="%s" opacity="0.7"><circle cx="%s" cy="%s" r="1.3"/><circle cx="%s" cy="%s" r="0.9"/></g>' \
                        % (P.LEMON[1], fmt(x - 2), fmt(y - 7), fmt(x + 2), fmt(y - 12))
            return trail + heart_cell(svg, x, y, s, 0.55 + 0.45 * t)
        return d
    return strip(HW, FH, [draw(f) for f in range(8)])


def heart_fly_out_svg():
    def draw(f):
        def d(svg):
            t = f / 7.0                       # 0 resting, 1 gone
            y = HC[1] + 40 - 40 * t * t
            s = HS * (1 - 0.4 * t)
            x = HC[0] + 1.2 * math.sin(t * math.pi * 2)
            return heart_cell(svg, x, y, s, 1 - 0.85 * t)
        return d
    return strip(HW, FH, [draw(f) for f in range(8)])


# ------------------------------------------------------------------ bubble
CIRC_W, CIRC_H = 106, 92
BCX, BCY, BR = 63, 46, 41


def bubble_svg(highlight):
    svg = K.Svg(CIRC_W, CIRC_H)
    fill = svg.grad((P.WHITE, P.CREAM[0]) if not highlight else (P.WHITE, P.GLOW[0]))
    tail = "M%s %s Q%s %s 4 86 Q%s %s %s %s Z" % (fmt(BCX - 30), fmt(BCY + 16), fmt(BCX - 36), fmt(BCY + 34),
                                                  fmt(BCX - 30), fmt(BCY + 40), fmt(BCX - 12), fmt(BCY + 36))
    circle = '<circle cx="%s" cy="%s" r="%s" fill="%s" %%s/>' % (BCX, BCY, BR, fill)
    if highlight:
        svg.add(f'<g fill="none" stroke="{P.LEMON[1]}" stroke-width="7" stroke-linejoin="round" opacity="0.9">'
                '<path d="%s"/><circle cx="%s" cy="%s" r="%s"/></g>' % (tail, BCX, BCY, BR))
    svg.add('<path d="%s" fill="%s" %s/>' % (tail, fill, st(2.0)))
    svg.add(circle % st(2.0))
    # the tail's root covers the circle's outline where they join
    svg.add('<path d="M%s %s Q%s %s %s %s Q%s %s %s %s Z" fill="%s"/>'
            % (fmt(BCX - 27), fmt(BCY + 19), fmt(BCX - 31), fmt(BCY + 28), fmt(BCX - 26), fmt(BCY + 33),
               fmt(BCX - 20), fmt(BCY + 35), fmt(BCX - 13), fmt(BCY + 33), P.CREAM[0]))
    svg.add('<g fill="%s" opacity="0.35"><path d="M%s %s A%s %s 0 0 1 %s %s A%s %s 0 0 0 %s %s Z"/></g>'
            % (P.SPONGE[1], fmt(BCX + BR - 2), fmt(BCY), BR - 2, BR - 2, fmt(BCX), fmt(BCY + BR - 2),
               BR + 6, BR + 6, fmt(BCX + BR - 2), fmt(BCY)))
    svg.add('<g %s><path d="M%s %s A%s %s 0 0 1 %s %s L%s %s A%s %s 0 0 0 %s %s Z"/></g>'
            % (HL, fmt(BCX - BR + 5), fmt(BCY), BR - 5, BR - 5, fmt(BCX), fmt(BCY - BR + 5),
               fmt(BCX), fmt(BCY - BR + 10), BR - 10, BR - 10, fmt(BCX - BR + 10), fmt(BCY)))
    return svg


# ------------------------------------------------------------------ the box
BOX_CW, BOX_CH = 120, 140
BX0, BX1, BY0, BY1 = 28, 92, 65, 131          # the box area in a cell


def box_bottom_svg():
    w, h = BX1 - BX0, BY1 - BY0
    svg = K.Svg(w, h)
    # the same vanilla card and pink band as the box's front (the ribbon
    # comes once it is closed), the inside of the back wall in shade along its top
    svg.add('<rect x="1.5" y="1.5" width="%s" height="%s" rx="3" fill="%s" %s/>'
            % (w - 3, h - 3, svg.grad(BOX), st(1.5)))
    svg.add('<rect x="3" y="3" width="%s" height="10" rx="2" fill="%s" opacity="0.35"/>' % (w - 6, P.SPONGE[1]))
    svg.add('<rect x="3" y="%s" width="%s" height="5" fill="%s" opacity="0.8"/>' % (h - 11, w - 6, P.FROSTING[1]))
    svg.add(f'<rect x="%s" y="3" width="6" height="%s" fill="{P.SPONGE[1]}" opacity="0.35"/>' % (w - 9, h - 6))
    return svg


def box_front(svg, top, lift=0.0):
    """The box's front wall from y=top down to the box floor, lifted by lift."""
    y1 = BY1 - lift
    y0 = top - lift
    out = ['<rect x="%s" y="%s" width="%s" height="%s" rx="3" fill="%s" %s/>'
           % (BX0 + 1, fmt(y0), BX1 - BX0 - 2, fmt(y1 - y0), svg.grad(BOX), st(1.5))]
    # a pink band along the bottom, shade on the right
    if y1 - y0 > 12:
        out.append('<rect x="%s" y="%s" width="%s" height="5" fill="%s" opacity="0.8"/>'
                   % (BX0 + 2.5, fmt(y1 - 11), BX1 - BX0 - 5, P.FROSTING[1]))
    out.append(f'<rect x="%s" y="%s" width="6" height="%s" fill="{P.SPONGE[1]}" opacity="0.35"/>'
               % (BX1 - 9, fmt(y0 + 2), fmt(max(0, y1 - y0 - 4))))
    return "".join(out)


def box_lid(svg, top, squash=1.0, ribbon=False):
    cx = (BX0 + BX1) / 2
    w = (BX1 - BX0 + 8) * (2 - squash)
    h = 14 * squash
    out = ['<rect x="%s" y="%s" width="%s" height="%s" rx="4" fill="%s" %s/>'
           % (fmt(cx - w / 2), fmt(top), fmt(w), fmt(h), svg.grad(BOX), st(1.5)),
           '<g %s><rect x="%s" y="%s" width="%s" height="2.5" rx="1.2"/></g>' % (HL, fmt(cx - w / 2 + 5), fmt(top + 3), fmt(w * 0.4))]
    if ribbon:
        out.append('<rect x="%s" y="%s" width="9" height="%s" fill="%s" %s/>'
                   % (fmt(cx - 4.5), fmt(top), fmt(h), svg.grad(RIBBON), st(1.2)))
    return "".join(out)


def bow(svg, cx, cy, s):
    g = svg.grad(RIBBON)
    return ('<g transform="translate(%s %s) scale(%s)">' % (fmt(cx), fmt(cy), fmt(s))
            + '<path d="M-2 2 l-7 10 l4 -1 l1 4 z M2 2 l7 10 l-4 -1 l-1 4 z" fill="%s" %s/>' % (g, st(1.2 / s))
            + '<path d="M0 0 c-6 -10 -16 -8 -14 -1 c1 5 8 4 14 1 z M0 0 c6 -10 16 -8 14 -1 c-1 5 -8 4 -14 1 z" '
              'fill="%s" %s/>' % (g, st(1.2 / s))
            + '<circle r="3.2" fill="%s" %s/>' % (g, st(1.2 / s)) + '</g>')


def sparkle(svg, x, y, s):
    return ('<path transform="translate(%s %s) scale(%s)" d="M0 -9 L2.5 -2.5 L9 0 L2.5 2.5 L0 9 L-2.5 2.5 L-9 0 '
            'L-2.5 -2.5 Z" fill="%s" %s/>' % (fmt(x), fmt(y), fmt(s), svg.grad(P.LEMON), st(1.1 / s)))


def box_top_svg():
    n = 21
    svg = K.Svg(BOX_CW * n, BOX_CH)
    cx = (BX0 + BX1) / 2
    lid_tops = {0: 4, 1: 7, 2: 9, 3: 7, 4: 5, 5: 14, 6: 26, 7: 38, 8: 48}
    fronts = {5: BY1 - 22, 6: BY1 - 44}
    for f in range(n):
        out = []
        lift = 2.0 * (f - 15) if f > 15 else 0.0
        closed = f >= 9
        if f >= 5:
            out.append(box_front(svg, fronts.get(f, BY0), lift))
            if closed:
                out.append('<rect x="%s" y="%s" width="9" height="%s" fill="%s" %s/>'
                           % (fmt(cx - 4.5), fmt(BY0 - lift), fmt(BY1 - BY0), svg.grad(RIBBON), st(1.2)))
        if closed:
            squash = 0.8 if f == 9 else 1.0
            top = BY0 - 10 - lift + (14 - 14 * squash)
            out.append(box_lid(svg, top, squash, ribbon=True))
            if f >= 10:
                s = {10: 0.6, 11: 1.25}.get(f, 1.0)
                out.append(bow(svg, cx, top - 1, s))
            if 12 <= f <= 20:
                k = (f - 12) % 4
                out.append(sparkle(svg, BX0 - 6 + k, BY0 - 6 - 2 * k - lift, 0.6 + 0.1 * k))
                out.append(sparkle(svg, BX1 + 8 - k, BY0 + 16 - k - lift, 0.8 - 0.1 * k))
                if f % 2 == 0:
                    out.append(sparkle(svg, cx + 22, BY0 - 22 - lift, 0.5))
        else:
            top = lid_tops[f]
            out.append(box_lid(svg, top))
            if f <= 4:
                out.append(sparkle(svg, cx - 30 + 3 * f, top + 4, 0.45))
        svg.add('<g transform="translate(%d 0)">%s</g>' % (f * BOX_CW, K.clipped(svg, BOX_CW, BOX_CH, "".join(out))))
    return svg


# ------------------------------------------------------------------ payment
def money_svg(flash):
    svg = K.Svg(40, 40)
    out = []
    if flash:
        out.append('<circle cx="20" cy="21" r="19" fill="%s"/>' % svg.radial(P.GLOW[0], P.GLOW[0], 0.95, 0.0))
    note = svg.grad(P.MEMO)
    out.append('<g transform="rotate(-14 20 20)"><rect x="5" y="9" width="28" height="17" rx="3" fill="%s" %s/>'
               '<circle cx="19" cy="17.5" r="4.5" fill="none" stroke="%s" stroke-width="1.4"/>'
               '<rect x="8" y="12" width="4" height="2" rx="1" fill="%s"/><rect x="26" y="21" width="4" height="2" rx="1" fill="%s"/>'
               '</g>' % (note, st(1.5), P.MEMO_LINE, P.MEMO_LINE, P.MEMO_LINE))
    gold = svg.grad((P.LEMON[0], P.GOLD[1]) if not flash else (P.WHITE, P.SPARK))
    for x, y in ((14, 29), (24, 27)):
        out.append('<ellipse cx="%s" cy="%s" rx="8" ry="3.2" fill="%s" %s/>' % (x, y + 4, gold, st(1.3)))
        out.append('<rect x="%s" y="%s" width="16" height="4" fill="%s"/>' % (x - 8, y, gold))
        out.append('<path d="M%s %s v4 M%s %s v4" %s/>' % (x - 8, y, x + 8, y, st(1.3)))
        out.append('<ellipse cx="%s" cy="%s" rx="8" ry="3.2" fill="%s" %s/>' % (x, y, gold, st(1.3)))
        out.append(K.heart(x, y, 2.2, P.GOLD_EMBOSS, 0.01))
    if flash:
        out.append(sparkle(svg, 33, 8, 0.55))
        out.append(sparkle(svg, 7, 31, 0.4))
    out.append('<g %s><ellipse cx="11" cy="14" rx="4" ry="1.4" transform="rotate(-14 11 14)"/></g>' % HL)
    svg.add("".join(out))
    return svg


# ------------------------------------------------------------------ HUD
HUD_W, HUD_H = 800, 60
SLOTS = [(140, 276), (278, 424), (426, 664)]     # level name, cash, goal: texts start 10 px in


def hud_top(x):
    """The bar's top edge: a raised plaque at each end."""
    def step(x, a, b, w=12.0):
        t = min(1.0, max(0.0, (x - a) / w))
        return t * t * (3 - 2 * t) if b else t
    left = 1 - step(x, 124, True)            # 1 over the emblem
    right = step(x, 664, True)               # 1 under the lives
    return 22 - 18 * left - 12 * right


def hud_svg():
    svg = K.Svg(HUD_W, HUD_H)
    svg.defs.append(art.gradients("plate", "sponge", "frost"))
    xs = [x * 0.5 for x in range(0, HUD_W * 2 + 1)]
    top = [(x, hud_top(x)) for x in xs]
    bar = "M0 %s " % fmt(HUD_H + 2) + " ".join("L%s %s" % (fmt(x), fmt(y + 1.5)) for x, y in top) + \
          " L%s %s Z" % (HUD_W, HUD_H + 2)
    svg.add('<path d="%s" fill="%s" %s/>' % (bar, svg.grad((P.COCOA[0], P.CHOCOLATE[1])), st(2.5)))
    # strawberry frosting poured over the top edge, scalloped below
    scallop = [(x, y + 8 + 3.5 * abs(math.sin(math.pi * x / 18))) for x, y in top]
    frost = "M" + " L".join("%s %s" % (fmt(x), fmt(y + 1.5)) for x, y in top) + " L" + \
            " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in reversed(scallop)) + " Z"
    svg.add('<path d="%s" fill="%s" %s/>' % (frost, svg.grad(P.FROSTING), st(2)))
    svg.add('<g %s><path d="M8 8 h100 v2.5 h-100 z"/><path d="M150 25 h200 v2 h-200 z"/>'
            '<path d="M680 14 h100 v2.5 h-100 z"/></g>' % HL)
    # text slots: darker chocolate insets
    for a, b in SLOTS:
        svg.add(f'<rect x="%s" y="36" width="%s" height="21" rx="8" fill="{P.CHOCOLATE_SHADE}" opacity="0.55"/>' % (a, b - a))
        svg.add(f'<rect x="%s" y="53" width="%s" height="3" rx="1.5" fill="{P.WHITE}" opacity="0.15"/>' % (a + 6, b - a - 12))
    svg.add(f'<rect x="676" y="36" width="118" height="21" rx="8" fill="{P.CHOCOLATE_SHADE}" opacity="0.55"/>')
    # the emblem: the house cake on a cream plate
    svg.add('<circle cx="64" cy="36" r="30" fill="%s" %s/>' % (svg.grad(P.CREAM), st(2.5)))
    svg.add('<circle cx="64" cy="36" r="24" fill="none" stroke="%s" stroke-width="2" stroke-dasharray="3 4" '
            'opacity="0.6"/>' % P.FROSTING[1])
    svg.add(art.cake(40, 10, 0.3))
    # little sprinkles on the frosting
    for i, x in enumerate(range(150, 660, 37)):
        y = hud_top(x) + 5
        col = (P.LEAF, P.LEMON[1], P.BLUEBERRY[1], P.WHITE)[i % 4]
        svg.add('<rect x="%s" y="%s" width="5" height="2" rx="1" fill="%s" transform="rotate(%d %s %s)"/>'
                % (x, fmt(y), col, (i * 47) % 180, x + 2.5, fmt(y + 1)))
    return svg


def hud_star_svg(height=100):
    svg = K.Svg(34, height)
    svg.add(K.star(17, 18, 15.5, svg.grad(P.GOLD), 2.0, inner=0.52))
    svg.add('<g fill="%s"><circle cx="13.5" cy="18" r="1.6"/><circle cx="20.5" cy="18" r="1.6"/></g>' % P.OUTLINE)
    svg.add(f'<g fill="{P.WHITE}"><circle cx="14" cy="17.4" r="0.6"/><circle cx="21" cy="17.4" r="0.6"/></g>')
    svg.add('<path d="M14.5 22 q2.5 2.2 5 0" fill="none" stroke="%s" stroke-width="1.3" stroke-linecap="round"/>' % P.OUTLINE)
    svg.add(f'<g fill="{P.FROSTING[1]}" opacity="0.6"><ellipse cx="10.5" cy="21.5" rx="1.8" ry="1.1"/>'
            '<ellipse cx="23.5" cy="21.5" rx="1.8" ry="1.1"/></g>')
    svg.add('<g %s><ellipse cx="12" cy="10" rx="2" ry="4" transform="rotate(30 12 10)"/></g>' % HL)
    return svg


# ------------------------------------------------------------------ banner and sign
def bakergoal_svg():
    W, H = 440, 230
    svg = K.Svg(W, H)
    svg.defs.append(art.gradients("plate", "sponge", "frost"))
    cx = W / 2
    out = []
    # rays behind
    rays = []
    for i in range(16):
        a0 = 2 * math.pi * i / 16
        a1 = a0 + math.pi / 16
        r = 98
        rays.append('<path d="M%s 100 L%s %s L%s %s Z"/>' % (fmt(cx), fmt(cx + r * math.cos(a0)), fmt(100 + r * math.sin(a0)),
                                                             fmt(cx + r * math.cos(a1)), fmt(100 + r * math.sin(a1))))
    out.append(f'<g fill="{P.GOLD[0]}" opacity="0.55">%s</g>' % "".join(rays))
    # confetti
    for i in range(26):
        a = i * 2.4
        d = 90 + (i * 37) % 50
        x, y = cx + d * 1.6 * math.cos(a), 105 + d * 0.8 * math.sin(a)
        if not (6 < x < W - 6 and 6 < y < H - 6):
            continue
        col = (P.BERRY, P.LEAF, P.BLUEBERRY[1], P.GOLD[1], P.FROSTING[1])[i % 5]
        out.append('<rect x="%s" y="%s" width="8" height="4" rx="2" fill="%s" transform="rotate(%d %s %s)"/>'
                   % (fmt(x), fmt(y), col, (i * 53) % 180, fmt(x + 4), fmt(y + 2)))
    # the medal: a scalloped gold rosette with the house cake
    pts = []
    for i in range(48):
        a = 2 * math.pi * i / 48
        r = 70 if i % 2 == 0 else 64
        pts.append((cx + r * math.cos(a), 92 + r * math.sin(a)))
    out.append('<polygon points="%s" fill="%s" %s/>' % (K.pts(pts), svg.grad(P.GOLD), st(2.5)))
    out.append('<circle cx="%s" cy="92" r="54" fill="%s" %s/>' % (fmt(cx), svg.grad(P.CREAM), st(2)))
    out.append('<circle cx="%s" cy="92" r="47" fill="none" stroke="%s" stroke-width="2.5" stroke-dasharray="4 5" '
               'opacity="0.7"/>' % (fmt(cx), P.FROSTING[1]))
    out.append(art.cake(cx - 48, 38, 0.6))
    out.append('<g %s><path d="M%s 60 a46 46 0 0 1 40 -20 l1 5 a41 41 0 0 0 -36 18 z"/></g>' % (HL, fmt(cx - 44)))
    # the ribbon in front of the medal's foot: folded ends behind, the band
    # with the words in front
    rib = svg.grad(RIBBON)
    deep = svg.grad((P.RIBBON[1], P.RIBBON_SHADE))
    y0, y1 = 164, 204
    for side in (-1, 1):
        x0 = cx + side * 150
        out.append('<path d="M%s %s L%s %s L%s %s L%s %s L%s %s Z" fill="%s" %s/>'
                   % (fmt(x0), y0 + 12, fmt(x0 + side * 60), y0 + 12, fmt(x0 + side * 48), y0 + 30,
                      fmt(x0 + side * 60), y1 + 8, fmt(x0), y1 + 8, rib, st(2.5)))
        out.append('<path d="M%s %s L%s %s L%s %s Z" fill="%s" %s/>'
                   % (fmt(x0), y1 + 8, fmt(x0 - side * 20), y1 - 4, fmt(x0), y1 - 4, deep, st(2.5)))
    out.append('<path d="M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" fill="%s" %s/>'
               % (fmt(cx - 170), y0, fmt(cx), y0 - 10, fmt(cx + 170), y0, fmt(cx + 170), y1, fmt(cx), y1 - 10,
                  fmt(cx - 170), y1, rib, st(2.5)))
    out.append('<g %s><path d="M%s %s Q%s %s %s %s v3 Q%s %s %s %s z"/></g>'
               % (HL, fmt(cx - 160), y0 + 4, fmt(cx - 80), y0 - 5, fmt(cx - 20), y0 - 2, fmt(cx - 80), y0 - 2,
                  fmt(cx - 160), y0 + 7))
    for x in (-150, 150):
        out.append(K.star(cx + x, y0 + 18, 7.5, svg.grad(P.GOLD), 1.6))
    # the words: the banner is a sign, so they are drawn into it
    out.append('<text x="%s" y="%s" font-family="Comfortaa" font-weight="bold" font-size="23" text-anchor="middle" '
               'fill="%s" stroke="%s" stroke-width="3.5" stroke-linejoin="round" paint-order="stroke">GOAL REACHED!</text>'
               % (fmt(cx), y1 - 14, P.WHITE, P.OUTLINE))
    for x, y, s in ((cx - 90, 40, 0.9), (cx + 92, 46, 0.7), (cx + 70, 12, 0.55), (cx - 66, 10, 0.5)):
        out.append(sparkle(svg, x, y, s))
    svg.add("".join(out))
    return svg


def closed_svg():
    W, H = 100, 80
    svg = K.Svg(W, H)
    out = ['<path d="M22 0 L32 26 M78 0 L68 26" fill="none" %s/>' % st(2),
           '<rect x="6" y="24" width="88" height="52" rx="9" fill="%s" %s/>' % (svg.grad(P.WOOD), st(2.5)),
           '<rect x="12" y="30" width="76" height="40" rx="6" fill="%s" %s/>' % (svg.grad(P.CREAM), st(1.5)),
           '<g fill="%s" %s><circle cx="32" cy="27" r="3"/><circle cx="68" cy="27" r="3"/></g>'
           % (svg.grad(P.METAL), st(1.2)),
           '<text x="50" y="56" font-family="Comfortaa" font-weight="bold" font-size="15" text-anchor="middle" '
           'fill="%s">CLOSED</text>' % P.BERRY,
           '<path d="M22 62 h56" stroke="%s" stroke-width="1.5" stroke-linecap="round" stroke-dasharray="2 4" '
           'opacity="0.7"/>' % P.FROSTING[1],
           '<g %s><rect x="16" y="33" width="30" height="3" rx="1.5"/></g>' % HL]
    svg.add("".join(out))
    return svg


# ------------------------------------------------------------------ output
PICTURES = [
    ("IMAGE_HEART", "heart", heart_svg, 1, 1),
    ("IMAGE_HEART_IN", "heart_in", heart_in_svg, 5, 1),
    ("IMAGE_HEART_OUT", "heart_out", heart_out_svg, 6, 1),
    ("IMAGE_HEART_FLY_IN", "heart_fly_in", heart_fly_in_svg, 8, 1),
    ("IMAGE_HEART_FLY_OUT", "heart_fly_out", heart_fly_out_svg, 8, 1),
    ("IMAGE_CIRCLE", "circle", lambda: bubble_svg(False), 1, 1),
    ("IMAGE_CIRCLE_HL", "circle_hl", lambda: bubble_svg(True), 1, 1),
    ("IMAGE_BOX_TOP", "box_top", box_top_svg, 1, 21),
    ("IMAGE_BOX_BOTTOM", "box_bottom", box_bottom_svg, 1, 1),
    ("IMAGE_MONEY", "money", lambda: money_svg(False), 1, 1),
    ("IMAGE_MONEY_FL", "money_fl", lambda: money_svg(True), 1, 1),
    ("IMAGE_HUD", "hud", hud_svg, 1, 1),
    ("IMAGE_HUD_STAR", "hud_star", hud_star_svg, 1, 1),
    ("IMAGE_LIVE_STAR", "live_star", lambda: hud_star_svg(34), 1, 1),
    ("IMAGE_BAKERGOAL", "bakergoal", bakergoal_svg, 1, 1),
    ("IMAGE_CLOSED", "closed", closed_svg, 1, 1),
]


def build(svg_dir):
    rows = K.Rows(os.path.join(HERE, "resources-rows.tsv"), AREA)
    made = []
    for rid, name, make, r, c in PICTURES:
        png = os.path.join(HERE, name + ".png")
        K.render(make(), png, svg_dir)
        rows.add(rid, "Game", name + ".png", r, c)
        made.append((rid, png, r, c))
    rows.write()
    return made


def make_sheet(made, path, svg_dir):
    """Every picture on a light tile, strips cut into their cells in play
    order (bottom cell first), enlarged twice for the small ones."""
    items = []
    y = 10
    body = []
    W = 1000
    for rid, png, r, c in made:
        w, h = K.png_size(png)
        cw, chh = w // c, h // r
        n = r * c
        z = 2 if max(cw, chh) <= 64 else 1
        if w > W - 20 and c == 1:
            z = (W - 20) / w
        body.append(f'<text x="10" y="%d" font-family="DejaVu Sans" font-size="11" fill="{P.OUTLINE}">%s</text>' % (y + 10, rid))
        y += 16
        x = 10
        rowh = 0
        for f in range(n):
            cell = (n - 1 - f) if r > 1 else f
            cx, cy = (cell % c) * cw, (cell // c) * chh
            if x + cw * z > W - 10:
                x = 10
                y += rowh + 6
                rowh = 0
            body.append('<svg x="%s" y="%s" width="%s" height="%s" viewBox="%d %d %d %d">%s</svg>'
                        % (fmt(x), fmt(y), fmt(cw * z), fmt(chh * z), cx, cy, cw, chh, K.embed(png, 0, 0)))
            body.append(f'<rect x="%s" y="%s" width="%s" height="%s" fill="none" stroke="{P.GROUT}"/>'
                        % (fmt(x), fmt(y), fmt(cw * z), fmt(chh * z)))
            x += cw * z + 6
            rowh = max(rowh, chh * z)
        y += rowh + 10
    svg = K.Svg(W, y)
    svg.add(f'<rect width="%d" height="%d" fill="{P.TILES}"/>' % (W, y))
    svg.body += body
    K.render(svg, path, svg_dir)


if __name__ == "__main__":
    K.main(__doc__, "make_hud.py", build, make_sheet)
