#!/usr/bin/env python3
"""The shop's pictures, written as SVG beside the PNG that
scripts/make-content.sh renders from each, with their rows of the resource
table in resources-rows-shop.tsv.

Sizes follow the places the game draws them at (800x600 screen; the layout
is ShopCareerScreen/shop_env.xml):
- frame: 800x600, drawn over everything but the windows' texts and the
  buttons.  Open where the game shows through: the kitchen's view
  (250..786 x 14..416, the kitchen drawn at (250, 14) at scale 0.67) and a
  round porthole centred on (125, 350), radius 104, where the offer's icon
  turns in its sunburst.  Dark chocolate plaques carry the white window
  texts: the name (16, 18, 218, 62: two lines), the description (16, 92,
  218, 140),
  the price (16, 470, 218, 44); lives, points and cash (252, 430 / 434, 430
  / 616, 430, 170 x 40) along the bar under the kitchen, where the buy and
  finish buttons sit at (300, 516) and (590, 516).
- porthole: 216x216 at (17, 242), drawn right over the kitchen: the light
  backdrop of the porthole (a pale sky) that the sunburst and the icon are
  drawn on.
- sun1, sun2: 240x240, the offer's sunburst (drawn turning, at half
  opacity, centred on (125, 350)): twelve broad lemon rays and sixteen
  narrow cream ones.
- sun-posy: 200x200, the strawberry sunburst behind Posy, centred on
  (429, 362).
- posy-stand: 132x44, the round cake-stand plate Posy stands on, centred on
  (429, 362) (her feet at y 350).
- sign: 48x448, eight cells of 48x56 in one column: a berry arrow pointing
  down, bobbing once over the eight cells; the tip at the bottom of the cell,
  which the game stands on the chosen machine's centre.
- button, button-over, button-off: 180x48.  The label is red (253, 1, 6)
  with a dark shadow on the lemon face, white on the berry face under the
  mouse, indigo on the pale metal face of a button that cannot be pressed.
  The message box draws the same picture as a nine-part box half as wide,
  so each third's inner edge is plain face.
- dialog: 560x400, the purchase message centred on (400, 300): the bought
  step's 80x80 icon at (50, 125) on a lemon plate, its white text in
  (200, 100, 300, 190) on a dark chocolate board (190..510 x 90..244: the
  longest message takes four lines), the "Ok" button (90x48)
  at (420, 302) on the paper below it.

    python3 content/images/shop/make_shop.py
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

# The kitchen's view and the porthole (see above).
VIEW = (250, 14, 536, 402)
PORT = (125, 350, 104)


def plaque(x, y, w, h, r=12):
    """A dark chocolate board for white text, with a cream rim."""
    return (f'<rect x="{x - 3}" y="{y - 3}" width="{w + 6}" height="{h + 6}" rx="{r + 3}" fill="url(#cream)" '
            f'{stroke(2)}/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="url(#board)" {stroke(1.5)}/>'
            + shade(P.CHOCOLATE_SHADE, f'<rect x="{x + 6}" y="{y + 3}" width="{w - 12}" height="5" rx="2.5"/>'))


def frame():
    w, h = 800, 600
    vx, vy, vw, vh = VIEW
    cx, cy, r = PORT
    defs = (gradients("wood", "cream", "lemon", "frost", "mint", "sponge", "plate", "metal")
            + grad("board", P.CHOCOLATE[0], P.CHOCOLATE_SHADE) + grad("awning", *P.FROSTING)
            + grad("gold", *P.GOLD)
            + f'<mask id="holes"><rect width="{w}" height="{h}" fill="{K.MASK_KEEP}"/>'
            f'<rect x="{vx}" y="{vy}" width="{vw}" height="{vh}" rx="14" fill="{K.MASK_CUT}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{K.MASK_CUT}"/></mask>')
    b = [f'<g mask="url(#holes)">']
    # Wooden panelling with its boards.
    b.append(f'<rect width="{w}" height="{h}" fill="url(#wood)"/>')
    b.append("".join(f'<path d="M0 {y} H{w}" stroke="{P.CHOCOLATE[0]}" stroke-opacity="0.35" stroke-width="2"/>'
                     for y in range(60, h, 60)))
    b.append(highlight("".join(f'<rect x="0" y="{y + 3}" width="{w}" height="2"/>' for y in range(60, h, 60))))
    # The kitchen's window: a cream sill round the view.
    b.append(f'<rect x="{vx - 8}" y="{vy - 8}" width="{vw + 16}" height="{vh + 16}" rx="20" fill="url(#cream)" '
             f'{stroke(2.5)}/>')
    # The porthole's ring of gold with rivets.
    b.append(f'<circle cx="{cx}" cy="{cy}" r="{r + 10}" fill="url(#gold)" {stroke(2.5)}/>')
    b.append("".join(
        f'<circle cx="{cx + (r + 5) * math.cos(a * math.pi / 6):.1f}" cy="{cy + (r + 5) * math.sin(a * math.pi / 6):.1f}" '
        f'r="2.2" fill="{P.GOLD_SHADE}"/>' for a in range(12)))
    b.append('</g>')
    # Outlines of the openings, drawn over the mask's edges.
    b.append(f'<rect x="{vx}" y="{vy}" width="{vw}" height="{vh}" rx="14" fill="none" {stroke(2.5)}/>')
    b.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" {stroke(2.5)}/>')
    # The texts' plaques.
    for x, y, pw, ph in ((16, 18, 218, 62), (16, 92, 218, 140), (16, 470, 218, 44),
                         (252, 430, 170, 40), (434, 430, 170, 40), (616, 430, 170, 40)):
        b.append(plaque(x, y, pw, ph))
    # The buttons' shelf along the bottom.
    b.append(f'<rect x="{vx - 8}" y="508" width="{vw + 16}" height="64" rx="16" fill="url(#board)" {stroke(2)}/>')
    b.append(highlight(f'<rect x="{vx + 6}" y="512" width="{vw - 12}" height="3" rx="1.5"/>'))
    # Cupcakes on the left panel's foot, the house cake between them.
    b.append(cupcake(14, 534, 0.9, "mint"))
    b.append(cupcake(184, 534, 0.9, "lemon"))
    b.append(cake(86, 518, 0.42))
    return svg(w, h, defs, "\n".join(b))


def porthole():
    """The porthole's light backdrop: a pale sky with soft rings."""
    s = 216
    c = s / 2
    defs = (f'<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="{P.WHITE}"/>'
            f'<stop offset="0.55" stop-color="{P.SKY[1]}"/><stop offset="1" stop-color="{P.SKY[0]}"/>'
            '</radialGradient>')
    b = [f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#glow)"/>']
    b.append("".join(f'<circle cx="{c}" cy="{c}" r="{rr}" fill="none" stroke="{P.WHITE}" stroke-opacity="0.55" '
                     f'stroke-width="3"/>' for rr in (40, 70, 96)))
    return svg(s, s, defs, "\n".join(b))


def sunburst(size, rays, colours, width_frac, inner):
    """Rays round the centre, alternating colours, each a rounded wedge."""
    c = size / 2
    b = []
    for k in range(rays):
        a = 2 * math.pi * k / rays
        half = math.pi / rays * width_frac
        r0, r1 = inner, c - 2
        p = [(c + r0 * math.cos(a - half / 3), c + r0 * math.sin(a - half / 3)),
             (c + r1 * math.cos(a - half), c + r1 * math.sin(a - half)),
             (c + r1 * math.cos(a + half), c + r1 * math.sin(a + half)),
             (c + r0 * math.cos(a + half / 3), c + r0 * math.sin(a + half / 3))]
        b.append(f'<polygon points="{K.pts(p)}" fill="url(#{colours[k % len(colours)]})"/>')
    return b


def sun(kind):
    if kind == 1:
        size = 240
        defs = grad("r0", P.WHITE, P.LEMON[1]) + grad("r1", P.LEMON[0], P.GOLD[1])
        b = sunburst(size, 12, ("r0", "r1"), 0.9, 20)
    elif kind == 2:
        size = 240
        defs = grad("r0", P.CREAM[0], P.CREAM[1])
        b = sunburst(size, 16, ("r0",), 0.45, 30)
    else:
        size = 200
        defs = grad("r0", P.WHITE, P.FROSTING[1]) + grad("r1", P.FROSTING[0], P.RIBBON[1])
        b = sunburst(size, 14, ("r0", "r1"), 0.8, 16)
    return svg(size, size, defs, "\n".join(b))


def posy_stand():
    """The round cake-stand plate Posy stands on."""
    w, h = 132, 44
    defs = gradients("plate", "metal", "frost")
    b = [f'<path d="M40 24 L50 42 H82 L92 24 Z" fill="url(#metal)" {stroke(1.5)}/>',
         f'<ellipse cx="66" cy="20" rx="63" ry="17" fill="url(#plate)" {stroke(1.5)}/>',
         f'<ellipse cx="66" cy="19" rx="50" ry="11" fill="none" stroke="{P.FROSTING[1]}" stroke-width="2" '
         f'stroke-dasharray="4 5"/>',
         highlight('<ellipse cx="40" cy="12" rx="16" ry="3"/>')]
    return svg(w, h, defs, "\n".join(b))


def sign():
    """Eight cells of a berry arrow pointing down, bobbing once."""
    cw, ch, n = 48, 56, 8
    defs = grad("arrow", P.ROSE[0], P.BERRY)
    b = []
    for k in range(n):
        dy = 8 - 8 * (0.5 - 0.5 * math.cos(2 * math.pi * k / n))  # 8 down to 0 and back
        x0, y0 = 0, k * ch
        body = (f'<path d="M16 {4 + dy} H32 V{26 + dy} H42 L24 {52} L6 {26 + dy} H16 Z" '
                f'transform="translate(0 0)" fill="url(#arrow)" {stroke(2)}/>'
                + highlight(f'<rect x="19" y="{7 + dy}" width="4" height="{16}" rx="2"/>'))
        # The tip stays on the cell's foot; the arrow stretches as it bobs.
        b.append(K.cell(x0, y0, cw, ch, body))
    return svg(cw, ch * n, defs, "\n".join(b))


def button(state):
    """A 180x48 pill: lemon face (red label), berry face under the mouse,
    pale metal when it cannot be pressed."""
    w, h, r = 180, 48, 22
    top, bottom = {"normal": P.LEMON, "over": P.BUTTON, "off": P.PLATE}[state]
    shade_colour = {"normal": P.GOLD_SHADE, "over": P.BUTTON_SHADE, "off": P.STEEL}[state]
    defs = grad("face", top, bottom)
    inset = 1.5
    b = []
    if state == "over":
        b.append(f'<rect x="0.75" y="0.75" width="{w - 1.5}" height="{h - 1.5}" rx="{r + 1}" fill="none" '
                 f'stroke="{P.LEMON[1]}" stroke-width="1.5"/>')
        inset = 2.5
    b.append(f'<rect x="{inset}" y="{inset}" width="{w - 2 * inset}" height="{h - 2 * inset}" rx="{r}" '
             f'fill="url(#face)" {stroke(1.5)}/>')
    # Highlight and shade run the full width, so that any part of the
    # middle third looks the same.
    b.append(f'<path d="M{r} {inset + 6} H{w - r}" stroke="{P.WHITE}" stroke-opacity="0.55" '
             f'stroke-width="4" stroke-linecap="round"/>')
    b.append(f'<path d="M{r} {h - inset - 6} H{w - r}" stroke="{shade_colour}" stroke-opacity="0.35" '
             f'stroke-width="3" stroke-linecap="round"/>')
    return svg(w, h, defs, "\n".join(b))


def dialog():
    """The purchase message: a cream card in a wooden frame, the icon's
    lemon plate on the left, the dark board for the white text, and room for
    the Ok button on the paper below the board."""
    w, h = 560, 400
    defs = (gradients("wood", "cream", "lemon", "frost", "mint", "plate")
            + grad("board", P.CHOCOLATE[0], P.CHOCOLATE_SHADE) + grad("gold", *P.GOLD)
            + grad("paper", K.lighter(P.CREAM[0], 0.5), P.CREAM[0]))
    b = [f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="26" fill="url(#wood)" {stroke(2.5)}/>',
         highlight(f'<rect x="30" y="7" width="{w - 60}" height="4" rx="2"/>'),
         f'<rect x="18" y="18" width="{w - 36}" height="{h - 36}" rx="16" fill="url(#paper)" {stroke(2)}/>']
    # Bunting along the paper's top.
    colours = ("frost", "lemon", "mint")
    b.append(f'<path d="M30 30 Q{w / 2} 54 {w - 30} 30" fill="none" {stroke(1.5)}/>')
    for k in range(13):
        x = 36 + k * 38
        t = (x - 30) / (w - 60)
        y = 30 + 24 * 4 * t * (1 - t) * 0.5
        b.append(f'<path d="M{x} {y:.1f} l20 1 l-10 18 z" fill="url(#{colours[k % 3]})" {stroke(1.2)}/>')
    # The icon's plate (the icon is 80x80 at (50, 125)).
    b.append(f'<circle cx="90" cy="165" r="60" fill="url(#gold)" {stroke(2)}/>')
    b.append(f'<circle cx="90" cy="165" r="50" fill="url(#lemon)" stroke="{P.WHITE}" stroke-opacity="0.55" '
             f'stroke-width="3"/>')
    b.append(highlight('<ellipse cx="66" cy="124" rx="14" ry="5"/>'))
    # The text's board under (200, 100, 300, 190).
    b.append(f'<rect x="186" y="86" width="328" height="162" rx="16" fill="url(#cream)" {stroke(2)}/>')
    b.append(f'<rect x="190" y="90" width="320" height="154" rx="13" fill="url(#board)" {stroke(1.5)}/>')
    b.append(shade(P.CHOCOLATE_SHADE, '<rect x="198" y="93" width="304" height="5" rx="2.5"/>'))
    # A cupcake on the paper under the icon, the Ok button's place empty.
    b.append(cupcake(58, 270, 0.9, "frost"))
    return svg(w, h, defs, "\n".join(b))


# id, file (below images/), drawing
PICTURES = (
    ("IMAGE_SHOPSCREEN_BK_CAREER", "shop/frame", frame),
    ("IMAGE_SHOPSCREEN_BK_UPGR", "shop/porthole", porthole),
    ("IMAGE_SHOPSCREEN_BUTTON_BUY", "shop/button", lambda: button("normal")),
    ("IMAGE_SHOPSCREEN_BUTTON_BUY_OVER", "shop/button-over", lambda: button("over")),
    ("IMAGE_SHOPSCREEN_BUTTON_BUY_DIS", "shop/button-off", lambda: button("off")),
    ("IMAGE_SHOPSCREEN_SUN1", "shop/sun1", lambda: sun(1)),
    ("IMAGE_SHOPSCREEN_SUN2", "shop/sun2", lambda: sun(2)),
    ("IMAGE_SHOPSCREEN_SUN_POSY", "shop/sun-posy", lambda: sun(3)),
    ("IMAGE_SHOPSCREEN_DIALOG", "shop/dialog", dialog),
    ("IMAGE_POSY_ICON_UNDER", "shop/posy-stand", posy_stand),
    ("IMAGE_ROTATED_ARROW", "shop/sign", sign),
)
# Strips: id -> (rows, columns).
CELLS = {"IMAGE_ROTATED_ARROW": (8, 1)}


def main():
    K.write_pictures(HERE, PICTURES, "resources-rows-shop.tsv", lambda rid: "Game")
    # The sign is a strip of eight rows.
    path = os.path.join(HERE, "resources-rows-shop.tsv")
    with open(path, encoding="ascii") as f:
        lines = f.read().splitlines()
    out = []
    for line in lines:
        parts = line.split("\t")
        if parts[0] in CELLS:
            parts[3], parts[4] = (str(v) for v in CELLS[parts[0]])
        out.append("\t".join(parts))
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
