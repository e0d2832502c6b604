#!/usr/bin/env python3
"""The high-score screen's pictures, written as SVG beside the PNG that
scripts/make-content.sh renders from each, with their rows of the resource
table in resources-rows-hscores.tsv.

Sizes follow the places the game draws them at (800x600 screen):
- background: 800x600, the whole screen (the layout file stretches it over
  (0, 0, 800, 600) for each view): the bakery's back wall in strawberry and
  cream stripes with bunting, the counter along the bottom, the house cake on
  a cake stand with a gold rosette on the left, and on the right a round
  window onto a summer sky and hills.  The screen turns the menu's sun and
  its rays about (598, 213): the window's glass is centred there and its
  radius (WINDOW_R) is larger than the rays' reach (156), so the sun only
  ever shines in the sky, and the bunting hangs from the window's frame,
  clear of it.  The column of buttons stands in front of the window.
- list: 300x470, drawn at (313, 72): a sheet of vanilla paper pinned to the
  wall.  The layout's title goes in its top band (y 104..150 on the screen),
  the ten rows from y 176 down, 32 px apart, between x 337 and 589, in blue
  (0, 0, 200) with the newest reported score in red (200, 0, 0): the paper
  stays light so that both read.
- button, button-over, button-off: 160x40, a column of eight at the right
  edge, x 630, from y 160, 5 px apart.  Labels pale yellow on the berry
  face, white under the mouse (a lighter face with a lemon ring); a disabled
  button is a pale metal face for its indigo label.

    python3 content/images/hscores/make_hscores.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True   # leave no caches beside the sources
sys.path.insert(0, os.path.join(HERE, "..", ".."))
from art import cake, cupcake  # noqa: E402  (the house cake and cupcake)
import drawkit as K  # noqa: E402  (art puts content/images on the path)
import palette as P  # noqa: E402
from drawkit import grad, gradients, highlight, shade, stroke, svg  # noqa: E402


def button(state):
    """A rounded 160x40 button: berry, lighter berry in a lemon ring under
    the mouse, or pale metal when it cannot be pressed."""
    w, h, r = 160, 40, 16
    top, bottom = {"normal": P.RED, "over": P.BUTTON, "off": P.PLATE}[state]
    shade_colour = P.STEEL if state == "off" else P.BUTTON_SHADE
    defs = grad("face", top, bottom)
    b = []
    inset = 1.5
    if state == "over":
        b.append(f'<rect x="0.75" y="0.75" width="{w - 1.5}" height="{h - 1.5}" rx="{r + 1}" fill="none" '
                 f'stroke="{P.LEMON[1]}" stroke-width="1.5"/>')
        inset = 2.5
    b.append(f'<rect x="{inset}" y="{inset}" width="{w - 2 * inset}" height="{h - 2 * inset}" rx="{r}" '
             f'fill="url(#face)" {stroke(1.5)}/>')
    b.append(f'<path d="M{r + 2} {inset + 5.5} H{w - r - 2}" stroke="{P.WHITE}" stroke-opacity="0.55" '
             f'stroke-width="4" stroke-linecap="round"/>')
    b.append(f'<path d="M{r + 2} {h - inset - 5} H{w - r - 2}" stroke="{shade_colour}" stroke-opacity="0.35" '
             f'stroke-width="3" stroke-linecap="round"/>')
    return svg(w, h, defs, "\n".join(b))


def pin(x, y, colour):
    """A round push pin with its glint."""
    return (f'<circle cx="{x}" cy="{y}" r="6" fill="{colour}" {stroke(1.5)}/>'
            + highlight(f'<circle cx="{x - 2}" cy="{y - 2}" r="1.8"/>'))


def score_list():
    """Vanilla paper with a frosting band at the top for the title, faint
    ruled lines for the rows and two pins."""
    w, h = 300, 470
    defs = (grad("paper", K.lighter(P.CREAM[0], 0.5), P.CREAM[0]) + gradients("frost", "sponge", "plate", "wood",
                                                                               "lemon", "mint"))
    b = [f'<rect x="4" y="6" width="{w - 8}" height="{h - 10}" rx="14" fill="{P.CREAM_SHADE}" opacity="0.35"/>',
         f'<rect x="1.5" y="1.5" width="{w - 6}" height="{h - 6}" rx="14" fill="url(#paper)" {stroke(1.5)}/>']
    # The title band, scalloped along its lower edge.
    band = ['<path d="M1.5 20 Q1.5 1.5 16 1.5 H{0} Q{1} 1.5 {1} 16 V78 '.format(w - 20, w - 4.5)]
    n = 12
    step = (w - 6) / n
    for k in range(n):
        x = w - 4.5 - step * k
        band.append(f'Q{x - step / 2:.1f} {90 if k % 2 == 0 else 86} {x - step:.1f} 78 ')
    band.append('Z"')
    b.append(''.join(band) + f' fill="url(#frost)" {stroke(1.5)}/>')
    b.append(highlight(f'<rect x="24" y="8" width="{w - 54}" height="4" rx="2"/>'))
    # Ruled lines under the ten rows (rows at screen y 176 + 32 k: paper y
    # 104 + 32 k, the line a little below each).
    lines = "".join(f'<path d="M22 {112 + 32 * k} H{w - 26}"/>' for k in range(10))
    b.append(f'<g stroke="{P.BLUEBERRY[0]}" stroke-width="1.2" stroke-linecap="round">{lines}</g>')
    # Cupcakes at the foot of the sheet.
    b.append(cupcake(20, h - 52, 0.9, "mint"))
    b.append(cupcake(w - 58, h - 52, 0.9, "lemon"))
    b.append(pin(20, 18, P.BERRY))
    b.append(pin(w - 24, 18, P.LEAF))
    return svg(w, h, defs, "\n".join(b))


def rosette(x, y):
    """A gold rosette with two ribbon tails, about 60x90 around (x, y)."""
    petals = "".join(f'<ellipse cx="{x}" cy="{y - 22}" rx="10" ry="14" transform="rotate({a} {x} {y})"/>'
                     for a in range(0, 360, 30))
    return (f'<path d="M{x - 14} {y + 10} L{x - 24} {y + 60} L{x - 12} {y + 52} L{x - 4} {y + 64} L{x + 2} {y + 12} Z" '
            f'fill="url(#ribbon)" {stroke(1.5)}/>'
            f'<path d="M{x + 14} {y + 10} L{x + 24} {y + 60} L{x + 12} {y + 52} L{x + 4} {y + 64} L{x - 2} {y + 12} Z" '
            f'fill="url(#ribbon)" {stroke(1.5)}/>'
            f'<g fill="url(#gold)" {stroke(1.5)}>{petals}</g>'
            f'<circle cx="{x}" cy="{y}" r="17" fill="url(#gold)" {stroke(1.5)}/>'
            + K.star(x, y, 10, P.GOLD_EMBOSS, 0, inner=0.45)
            + highlight(f'<ellipse cx="{x - 6}" cy="{y - 8}" rx="5" ry="3"/>'))


# The sun's centre on the screen (the screen turns the menu's suns about
# it), the window glass's radius, a little more than the rays' reach, and the
# width of the wooden frame round it.
SUN = (598, 213)
WINDOW_R = 162
FRAME = 16


def window_point(angle_deg, r=None):
    """A point on the window's frame, at an angle from the right, clockwise."""
    r = WINDOW_R + FRAME if r is None else r
    a = math.radians(angle_deg)
    return SUN[0] + r * math.cos(a), SUN[1] + r * math.sin(a)


def bunting_y(x, nail):
    """Where the bunting's rope is at x: two swags, the second ending at the nail."""
    def quad(p0, c, p1, t):
        return (1 - t) ** 2 * p0 + 2 * (1 - t) * t * c + t * t * p1
    if x <= 220:
        t = (x + 4) / 224
        return quad(18, 56, 24, t)
    t = (x - 220) / (nail[0] - 220)
    return quad(24, 70, nail[1], min(1.0, t))


def window():
    """A round window: summer sky with a few clouds over far and near hills,
    in a wooden frame with a cream inner rim and a sill under it."""
    cx, cy, r = SUN[0], SUN[1], WINDOW_R
    clip = '<clipPath id="glass"><circle cx="%d" cy="%d" r="%d"/></clipPath>' % (cx, cy, r)
    view = [f'<rect x="{cx - r}" y="{cy - r}" width="{2 * r}" height="{2 * r}" fill="url(#sky)"/>']
    for x, y, k in ((cx - 112, cy - 70, 0.55), (cx + 118, cy + 34, 0.5), (cx - 70, cy + 92, 0.45)):
        view.append(f'<g transform="translate({x} {y}) scale({k})"><path d="M-60 18 C-72 18 -74 -2 -56 -4 '
                    f'C-54 -24 -26 -28 -16 -14 C-8 -32 26 -30 28 -10 C48 -14 58 6 44 18 Z" fill="url(#cloud)" '
                    f'{stroke(1.5 / k)}/></g>')
    view.append(f'<path d="M{cx - r} {cy + 104} C{cx - 90} {cy + 80} {cx - 20} {cy + 92} {cx + 40} {cy + 104} '
                f'C{cx + 100} {cy + 84} {cx + 140} {cy + 86} {cx + r} {cy + 98} V{cy + r} H{cx - r} Z" '
                f'fill="url(#far)" {stroke(2)}/>')
    view.append(f'<path d="M{cx - r} {cy + 132} C{cx - 60} {cy + 112} {cx + 30} {cy + 118} {cx + 80} {cy + 132} '
                f'C{cx + 120} {cy + 122} {cx + 150} {cy + 120} {cx + r} {cy + 126} V{cy + r} H{cx - r} Z" '
                f'fill="url(#hill)" {stroke(2)}/>')
    out = [clip, f'<g clip-path="url(#glass)">{"".join(view)}</g>']
    # The frame: wood, a cream rim on the glass side, light from the top left.
    out.append(f'<circle cx="{cx}" cy="{cy}" r="{r + FRAME / 2}" fill="none" stroke="url(#frame)" '
               f'stroke-width="{FRAME}"/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="{r + FRAME}" fill="none" {stroke(2.5)}/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="{r + 1.5}" fill="none" stroke="{P.CREAM[0]}" stroke-width="3"/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" {stroke(1.5)}/>')
    hx0, hy0 = window_point(200, r + FRAME * 0.6)
    hx1, hy1 = window_point(250, r + FRAME * 0.6)
    out.append(f'<path d="M{hx0:.1f} {hy0:.1f} A{r + FRAME * 0.6} {r + FRAME * 0.6} 0 0 1 {hx1:.1f} {hy1:.1f}" '
               f'fill="none" stroke="{P.WHITE}" stroke-opacity="0.55" stroke-width="3" stroke-linecap="round"/>')
    sx0, sx1, sy = cx - 150, cx + 150, cy + r + FRAME - 6
    out.append(f'<rect x="{sx0}" y="{sy}" width="{sx1 - sx0}" height="14" rx="5" fill="url(#frame)" {stroke(2.5)}/>')
    out.append(highlight(f'<rect x="{sx0 + 8}" y="{sy + 3}" width="{sx1 - sx0 - 16}" height="3" rx="1.5"/>'))
    return "".join(out)


def background():
    w, h = 800, 600
    defs = (gradients("frost", "sponge", "plate", "wood", "cream", "lemon", "mint", "metal")
            + grad("gold", *P.GOLD) + grad("ribbon", *P.RIBBON) + grad("wall", P.CREAM[0], P.CREAM[1])
            + grad("stripe", P.FROSTING[0], K.lighter(P.FROSTING[1], 0.25))
            + grad("counter", *P.WOOD) + grad("board", K.lighter(P.WOOD[0], 0.15), P.WOOD[1]))
    defs += (grad("sky", P.SKY[0], P.SKY[1]) + grad("hill", *P.GRASS) + grad("far", *P.MINT)
             + grad("cloud", *P.PLATE) + grad("frame", *P.WOOD))
    b = [f'<rect width="{w}" height="{h}" fill="url(#wall)"/>']
    # Wallpaper stripes.
    b.append("".join(f'<rect x="{x}" y="0" width="24" height="470" fill="url(#stripe)"/>' for x in range(12, w, 56)))
    # The round window the sun shines in (drawn over the stripes).
    b.append(window())
    # Bunting from the left wall to a nail on the window's frame, every flag
    # clear of the glass.
    nail = window_point(205)
    b.append(f'<path d="M-4 18 Q110 56 220 24 Q{(220 + nail[0]) / 2:.0f} 70 {nail[0]:.1f} {nail[1]:.1f}" '
             f'fill="none" {stroke(1.5)}/>')
    colours = ("frost", "lemon", "mint", "cream")
    flags = []
    for k in range(12):
        x = 8 + k * 40
        y = bunting_y(x, nail)
        corners = ((x, y), (x + 26, y + 1), (x + 14, y + 27))
        if any(math.hypot(cx - SUN[0], cy - SUN[1]) < WINDOW_R + FRAME + 4 for cx, cy in corners):
            continue
        flags.append(f'<path d="M{x} {y:.1f} l26 1 l-12 26 z" fill="url(#{colours[k % 4]})" {stroke(1.5)}/>')
    b.append("".join(flags))
    b.append(f'<circle cx="{nail[0]:.1f}" cy="{nail[1]:.1f}" r="4" fill="url(#gold)" {stroke(1.5)}/>')
    # The counter along the bottom.
    b.append(f'<rect x="-2" y="470" width="{w + 4}" height="20" fill="url(#cream)" {stroke(2.5)}/>')
    b.append(f'<rect x="-2" y="490" width="{w + 4}" height="112" fill="url(#counter)" {stroke(2.5)}/>')
    b.append(highlight(f'<rect x="0" y="474" width="{w}" height="4"/>'))
    b.append("".join(f'<path d="M{x} 496 V600" stroke="{P.CHOCOLATE[0]}" stroke-opacity="0.35" stroke-width="3"/>'
                     for x in range(100, w, 200)))
    b.append(shade(P.CHOCOLATE[1], f'<rect x="0" y="490" width="{w}" height="8"/>'))
    # The cake stand with the house cake, the rosette beside it.
    b.append(f'<g {stroke(2.5)}><path d="M98 470 L112 424 H188 L202 470 Z" fill="url(#metal)"/>'
             '<ellipse cx="150" cy="424" rx="96" ry="12" fill="url(#plate)"/></g>')
    b.append(cake(38, 228, 1.4))
    b.append(rosette(150, 170))
    b.append(pin(150, 132, P.BERRY))
    b.append(cupcake(16, 430, 1.0, "lemon"))
    b.append(cupcake(248, 430, 1.0, "mint"))
    return svg(w, h, defs, "\n".join(b))


# id, file (below images/), drawing
PICTURES = (
    ("IMAGE_HS_BGR", "hscores/background", background),
    ("IMAGE_HS_LIST", "hscores/list", score_list),
    ("IMAGE_BUTTON_HS_NORMAL", "hscores/button", lambda: button("normal")),
    ("IMAGE_BUTTON_HS_OVER", "hscores/button-over", lambda: button("over")),
    ("IMAGE_BUTTON_HS_DIS", "hscores/button-off", lambda: button("off")),
)


def main():
    K.write_pictures(HERE, PICTURES, "resources-rows-hscores.tsv", lambda rid: "MainMenu")

if __name__ == "__main__":
    main()
