#!/usr/bin/env python3
"""The main menu's pictures, written as SVG beside the PNG rendered from
each, with their rows of the resource table in resources-rows-mainmenu.tsv.

Sizes follow the places the game draws them at (800x600 screen):
- background (IMAGE_BGR0): 800x600 at (0, 0): a summer sky over green hills
  seen from the shop's doorstep, the strawberry awning along the top and the
  counter along the bottom.
- sun-rays (IMAGE_MMENU_SUN2) 320x320 and sun (IMAGE_MMENU_SUN1) 190x190:
  both turn about their centres on (598, 213), in opposite directions, behind
  Posy's head.
- posy (IMAGE_MMENU_POSY): 260x405 at (505, 65): Posy from the waist up
  behind the counter (whose top is at y 470), a cake on her hand.  Her eyes' centres lie on the screen at (566, 165) and
  (600, 165).
- posy-eyes (IMAGE_POSY_EYES): 13 cells of 100x36 in one column, drawn at
  (528, 147): the eyes look left, right and up and come back; each cell
  paints the skin around the eyes anew.
- posy-blink (IMAGE_POSY_BLINKING): 7 cells of 64x56 in one column, drawn at
  (551, 135): the lids close and open again.
- frame (IMAGE_MMENU_FRAME): 200x100 at (595, 495), drawn at alpha 150: the
  card under the user button and the current player's name (blue text
  centred on x 695 at y 550 and 575).
- user, user-hl (IMAGE_BUTTON_MM_USER, _HL): 200x40 at (595, 500): a berry
  ribbon with a whitish label; under the mouse a lemon one for a red label.
- column-header, column-odd, column-even, column-footer
  (IMAGE_BUTTON_MMENU_LAYER0..3): 300 wide: the header (130 high) is a cake
  with four candles over the card the tooltip is written on (rectangle (26,
  70, 248, 56) of the column); the rows are 56 high (odd rows vanilla, even
  rows a sponge tint), the wide buttons (192x39) centred on them; the footer
  is 40 high.
- flame1..4 (IMAGE_MMENU_FIRE1..4): 6 cells of 14x26 side by side, the
  candle flames, placed over the wicks at x 113, 135, 157, 179 of the column
  (y 2, 0, 0, 2); each strip starts at another point of the flicker.

    python3 content/images/mainmenu/make_mainmenu.py
"""
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True   # leave no caches beside the sources
sys.path.insert(0, os.path.join(HERE, "..", ".."))
from art import cake  # noqa: E402  (the house cake)
import drawkit as K  # noqa: E402  (art puts content/images on the path)
import palette as P  # noqa: E402
from drawkit import grad, gradients, highlight, shade, stroke, svg  # noqa: E402

# Posy's eyes on the portrait (the portrait lies at (505, 65) on the screen).
PORTRAIT_X, PORTRAIT_Y = 505, 65
EYE_L = (566 - PORTRAIT_X, 165 - PORTRAIT_Y)
EYE_R = (600 - PORTRAIT_X, 165 - PORTRAIT_Y)
EYES_AT, EYES_CELL = (528, 147), (100, 36)
BLINK_AT, BLINK_CELL = (551, 135), (64, 56)
HEAD = (78, 112, 58, 60)          # cx, cy, rx, ry of the face on the portrait
FLAME_CELL = (14, 26)
# Where each candle's strip starts in the six-cell flicker: four different points.
FLAME_PHASES = (1, 3, 5, 2)


def skin_gradient(gid, dx=0, dy=0):
    """The face's gradient in portrait coordinates, moved by (dx, dy) for a
    picture that lies elsewhere, so that skin patches match the face."""
    cx, cy, rx, ry = HEAD
    return (f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="{cy - ry - dy}" x2="0" '
            f'y2="{cy + ry - dy}"><stop offset="0" stop-color="{P.SKIN[0]}"/>'
            f'<stop offset="1" stop-color="{P.SKIN[1]}"/></linearGradient>')


def eye(x, y, look=(0, 0)):
    """A dot eye with its white glint, its pupil moved by look."""
    px, py = x + look[0], y + look[1]
    return (f'<ellipse cx="{px}" cy="{py}" rx="5.2" ry="6.4" fill="{P.OUTLINE}"/>'
            f'<circle cx="{px - 1.8}" cy="{py - 2.4}" r="1.9" fill="{P.WHITE}"/>')


def lashes(x, y, side):
    """A small lash at the eye's outer corner."""
    return (f'<path d="M{x + side * 5} {y - 4} l{side * 4} -3" fill="none" stroke="{P.OUTLINE}" '
            f'stroke-width="1.6" stroke-linecap="round"/>')


# --- the backdrop -------------------------------------------------------------------

def background():
    w, h = 800, 600
    defs = (grad("sky", P.SKY[0], P.SKY[1]) + grad("hill", *P.GRASS) + grad("far", *P.MINT)
            + grad("awning", *P.FROSTING) + grad("stripe", *P.CREAM) + grad("counter", *P.WOOD)
            + grad("top", K.lighter(P.WOOD[0], 0.25), P.WOOD[0]) + grad("cloud", *P.PLATE)
            + gradients("sponge", "frost", "plate", "lemon", "mint"))
    b = [f'<rect width="{w}" height="{h}" fill="url(#sky)"/>']
    # Clouds drifting over the hills.
    for cx, cy, s in ((110, 150, 1.0), (330, 110, 0.8), (760, 330, 0.7), (420, 300, 0.6)):
        b.append(f'<g transform="translate({cx} {cy}) scale({s})"><path d="M-60 18 C-72 18 -74 -2 -56 -4 '
                 f'C-54 -24 -26 -28 -16 -14 C-8 -32 26 -30 28 -10 C48 -14 58 6 44 18 Z" fill="url(#cloud)" '
                 f'{stroke(1.5 / s)}/></g>')
    # Far and near hills, a winding path and little trees.
    b.append(f'<path d="M0 380 C120 330 220 350 330 372 C450 330 600 320 800 362 V470 H0 Z" fill="url(#far)" '
             f'{stroke(2)}/>')
    b.append(f'<path d="M0 420 C150 380 300 400 420 430 C560 400 690 392 800 410 V470 H0 Z" fill="url(#hill)" '
             f'{stroke(2)}/>')
    b.append(f'<path d="M360 470 C380 450 430 440 470 432 C450 440 440 452 452 470 Z" fill="url(#stripe)" '
             f'{stroke(1.5)}/>')
    for tx, ty, s in ((250, 392, 1.0), (290, 398, 0.8), (690, 382, 0.9)):
        b.append(f'<g transform="translate({tx} {ty}) scale({s})"><rect x="-3" y="0" width="6" height="14" '
                 f'fill="url(#counter)" {stroke(1.2)}/><circle cx="0" cy="-8" r="13" fill="url(#hill)" '
                 f'{stroke(1.5)}/></g>')
    # Flowers in the grass.
    for fx, fy, c in ((60, 448, P.BERRY), (150, 440, P.LEMON[1]), (520, 446, P.ROSE[0]), (600, 438, P.WHITE),
                      (420, 452, P.LEMON[1])):
        b.append(f'<g transform="translate({fx} {fy})">'
                 + "".join(f'<circle cx="{4 * math.cos(a):.1f}" cy="{4 * math.sin(a):.1f}" r="3" fill="{c}"/>'
                           for a in (0, 1.26, 2.51, 3.77, 5.03))
                 + f'<circle r="2" fill="{P.GOLD[1]}"/></g>')
    # The awning: scalloped strawberry and cream stripes along the top.
    stripes = "".join(f'<rect x="{x}" y="0" width="25" height="70" fill="url(#stripe)"/>' for x in range(0, w, 50))
    scallops = "".join(f'Q{x + 25} 96 {x + 50} 70 ' for x in range(0, w, 50))
    b.append(f'<g><rect width="{w}" height="70" fill="url(#awning)"/>{stripes}</g>')
    b.append(f'<path d="M0 0 H{w} V70 L{w} 70 ' + ''.join(
        f'Q{w - x - 25} 96 {w - x - 50} 70 ' for x in range(0, w, 50)) + 'Z" fill="none"/>')
    b.append(f'<path d="M0 70 {scallops}V60 H0 Z" fill="url(#awning)" {stroke(2)}/>')
    b.append(highlight('<rect x="0" y="8" width="800" height="5"/>'))
    b.append(f'<path d="M0 70 H800" {stroke(2)}/>')
    # The counter along the bottom.
    b.append(f'<rect x="-4" y="470" width="{w + 8}" height="18" rx="6" fill="url(#top)" {stroke(2.5)}/>')
    b.append(f'<rect x="-4" y="488" width="{w + 8}" height="{h - 488 + 4}" fill="url(#counter)" {stroke(2.5)}/>')
    b.append("".join(f'<path d="M{x} 496 V600" stroke="{P.WOOD[1]}" stroke-width="2" opacity="0.6"/>'
                     for x in range(60, w, 120)))
    b.append(highlight('<rect x="10" y="473" width="780" height="4" rx="2"/>'))
    b.append(shade(P.CHOCOLATE[1], '<rect x="0" y="488" width="800" height="8"/>'))
    # Cupcakes and a cake stand on the counter, clear of the column.
    b.append(cake(380, 368, 0.75))
    return svg(w, h, defs, "\n".join(b))


def sun_rays():
    """The outer, paler sun: long rounded rays around a soft glow."""
    s = 320
    c = s / 2
    defs = (f'<radialGradient id="halo"><stop offset="0.3" stop-color="{P.GLOW[0]}" stop-opacity="0.9"/>'
            f'<stop offset="1" stop-color="{P.GLOW[1]}" stop-opacity="0"/></radialGradient>'
            + grad("ray", P.GLOW[0], P.LEMON[0]))
    rays = []
    for k in range(12):
        a = k * 30
        rays.append(f'<path d="M{c - 13} {c - 60} L{c} 6 L{c + 13} {c - 60} Z" transform="rotate({a} {c} {c})" '
                    f'fill="url(#ray)" stroke="{P.GOLD[1]}" stroke-width="1.5" stroke-linejoin="round" '
                    f'opacity="0.85"/>')
    body = f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#halo)"/>' + "".join(rays)
    return svg(s, s, defs, body)


def sun_disc():
    """The inner sun: a golden disc with short wavy rays."""
    s = 190
    c = s / 2
    defs = grad("gold", *P.SUNSHINE) + grad("tip", *P.GOLD)
    rays = []
    for k in range(16):
        a = k * 22.5
        rays.append(f'<path d="M{c - 9} {c - 62} Q{c - 8} 14 {c} 6 Q{c + 8} 14 {c + 9} {c - 62} Z" '
                    f'transform="rotate({a} {c} {c})" fill="url(#tip)" {stroke(1.5)}/>')
    body = ("".join(rays) + f'<circle cx="{c}" cy="{c}" r="66" fill="url(#gold)" {stroke(2.5)}/>'
            + highlight(f'<ellipse cx="{c - 22}" cy="{c - 28}" rx="20" ry="11" transform="rotate(-30 {c - 22} '
                        f'{c - 28})"/>')
            + shade(P.GOLD_SHADE, f'<path d="M{c - 50} {c + 30} A60 60 0 0 0 {c + 50} {c + 30} A66 66 0 0 1 '
                                  f'{c - 50} {c + 30} Z"/>'))
    return svg(s, s, defs, body)


# --- Posy ------------------------------------------------------------------------------

def posy():
    w, h = 260, 405
    cx, cy, rx, ry = HEAD
    defs = (skin_gradient("skin") + grad("hair", *P.HAIR) + grad("cap", *P.LINEN) + grad("dress", *P.BLUEBERRY)
            + grad("apron", *P.FROSTING) + grad("arm", *P.SKIN) + gradients("sponge", "frost", "plate"))
    b = []
    # The bun behind the head, at the back on the right.
    b.append(f'<circle cx="{cx + 56}" cy="{cy - 26}" r="24" fill="url(#hair)" {stroke(2.5)}/>')
    b.append(shade(P.HAIR[1], f'<path d="M{cx + 44} {cy - 40} q12 8 26 2" fill="none" stroke="{P.HAIR[1]}" '
                              f'stroke-width="3"/>'))
    # Body: the dress's shoulders and sleeves, the apron over it.
    b.append(f'<path d="M{cx - 62} {h + 4} C{cx - 70} 260 {cx - 66} 196 {cx - 30} 184 H{cx + 34} '
             f'C{cx + 72} 194 {cx + 84} 250 {cx + 82} {h + 4} Z" fill="url(#dress)" {stroke(2.5)}/>')
    # The neck.
    b.append(f'<path d="M{cx - 11} {cy + 48} V{cy + 76} H{cx + 11} V{cy + 48} Z" fill="url(#arm)" {stroke(2.5)}/>')
    b.append(f'<path d="M{cx - 22} 186 Q{cx} 206 {cx + 24} 186" fill="none" {stroke(2.5)}/>')
    # The apron: a bib with straps and a skirt, a heart pocket.
    b.append(f'<path d="M{cx - 34} 214 H{cx + 38} L{cx + 46} 300 C{cx + 70} 320 {cx + 74} 380 {cx + 76} {h + 4} '
             f'H{cx - 58} C{cx - 56} 380 {cx - 52} 320 {cx - 42} 300 Z" fill="url(#apron)" {stroke(2.5)}/>')
    b.append(f'<path d="M{cx - 30} 214 L{cx - 24} 186 M{cx + 34} 214 L{cx + 28} 186" {stroke(2.5)} fill="none"/>')
    b.append(f'<path d="M{cx - 42} 300 Q{cx + 2} 312 {cx + 46} 300" fill="none" {stroke(2)}/>')
    b.append(f'<path d="M{cx - 14} 250 h30 v18 q0 8 -8 8 h-14 q-8 0 -8 -8 z" fill="url(#apron)" {stroke(1.5)}/>')
    b.append(highlight(f'<path d="M{cx - 26} 224 q-4 30 -6 64 h8 q2 -34 6 -64 z"/>'))
    b.append(shade(P.FROSTING[1], f'<path d="M{cx + 30} 320 q12 40 10 106 h10 q0 -70 -14 -106 z"/>'))
    # The left arm down by her side, the right arm raised holding the cake.
    b.append(f'<path d="M{cx - 58} 214 C{cx - 76} 260 {cx - 74} 320 {cx - 62} 360 L{cx - 46} 356 '
             f'C{cx - 52} 320 {cx - 50} 268 {cx - 40} 226 Z" fill="url(#dress)" {stroke(2.5)}/>')
    b.append(f'<ellipse cx="{cx - 54}" cy="364" rx="11" ry="12" fill="url(#arm)" {stroke(2.5)}/>')
    b.append(f'<path d="M{cx + 62} 206 C{cx + 96} 222 {cx + 118} 250 {cx + 132} 262 L{cx + 122} 280 '
             f'C{cx + 104} 268 {cx + 80} 252 {cx + 60} 240 Z" fill="url(#dress)" {stroke(2.5)}/>')
    b.append(f'<ellipse cx="{cx + 134}" cy="{262}" rx="13" ry="11" fill="url(#arm)" {stroke(2.5)}/>')
    # The cake on her hand.
    b.append(cake(cx + 58, 142, 0.72))
    # The head: face, hair framing it, the cap.
    b.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="url(#skin)" {stroke(2.5)}/>')
    b.append(f'<path d="M{cx - rx - 2} {cy + 4} C{cx - rx - 6} {cy - 40} {cx - 30} {cy - 62} {cx + 4} {cy - 60} '
             f'C{cx + 40} {cy - 62} {cx + rx + 8} {cy - 36} {cx + rx + 2} {cy + 6} C{cx + rx - 8} {cy - 20} '
             f'{cx + 24} {cy - 30} {cx + 8} {cy - 44} C{cx - 6} {cy - 26} {cx - 40} {cy - 24} {cx - rx - 2} {cy + 4} Z" '
             f'fill="url(#hair)" {stroke(2.5)}/>')
    # Side locks.
    b.append(f'<path d="M{cx - rx + 2} {cy - 6} C{cx - rx - 6} {cy + 14} {cx - rx - 2} {cy + 30} {cx - rx + 8} '
             f'{cy + 36} C{cx - rx + 6} {cy + 18} {cx - rx + 10} {cy + 4} {cx - rx + 12} {cy - 8} Z" '
             f'fill="url(#hair)" {stroke(2)}/>')
    b.append(highlight(f'<path d="M{cx - 26} {cy - 48} q14 -8 30 -6" fill="none" stroke="{P.WHITE}" '
                       f'stroke-width="4" stroke-linecap="round"/>'))
    # The cap: a baker's toque with a band, its top just inside the picture.
    b.append(f'<path d="M{cx - 46} {cy - 50} C{cx - 70} {cy - 58} {cx - 66} {cy - 96} {cx - 38} {cy - 92} '
             f'C{cx - 36} {cy - 112} {cx + 2} {cy - 114} {cx + 10} {cy - 98} C{cx + 26} {cy - 114} '
             f'{cx + 62} {cy - 106} {cx + 52} {cy - 86} C{cx + 74} {cy - 84} {cx + 72} {cy - 56} {cx + 48} '
             f'{cy - 50} Z" fill="url(#cap)" {stroke(2.5)}/>')
    b.append(f'<path d="M{cx - 48} {cy - 64} C{cx - 20} {cy - 72} {cx + 22} {cy - 72} {cx + 50} {cy - 64} '
             f'L{cx + 48} {cy - 46} C{cx + 20} {cy - 54} {cx - 20} {cy - 54} {cx - 46} {cy - 46} Z" '
             f'fill="url(#cap)" {stroke(2.5)}/>')
    b.append(shade(P.LINEN[1], f'<path d="M{cx + 10} {cy - 96} q4 16 -2 30 h10 q6 -16 0 -30 z"/>'))
    b.append(highlight(f'<ellipse cx="{cx - 30}" cy="{cy - 88}" rx="10" ry="6"/>'))
    # The face: eyes looking ahead, brows, cheeks, nose, smile.
    (lx, ly), (rx_, ry_) = EYE_L, EYE_R
    b.append(eye(lx, ly) + eye(rx_, ry_) + lashes(lx, ly, -1) + lashes(rx_, ry_, 1))
    b.append(f'<path d="M{lx - 8} {ly - 15} q8 -6 15 -1 M{rx_ - 7} {ry_ - 16} q8 -5 15 1" fill="none" '
             f'stroke="{P.HAIR[1]}" stroke-width="2.4" stroke-linecap="round"/>')
    b.append(f'<ellipse cx="{lx - 10}" cy="{ly + 18}" rx="9" ry="5.5" fill="{P.FROSTING[1]}" opacity="0.55"/>'
             f'<ellipse cx="{rx_ + 10}" cy="{ry_ + 18}" rx="9" ry="5.5" fill="{P.FROSTING[1]}" opacity="0.55"/>')
    b.append(f'<path d="M{(lx + rx_) / 2 - 2} {ly + 10} q3 3 6 0" fill="none" stroke="{P.SKIN_TAN[1]}" '
             f'stroke-width="2" stroke-linecap="round"/>')
    b.append(f'<path d="M{(lx + rx_) / 2 - 11} {ly + 22} Q{(lx + rx_) / 2} {ly + 34} {(lx + rx_) / 2 + 11} {ly + 22} '
             f'Q{(lx + rx_) / 2} {ly + 27} {(lx + rx_) / 2 - 11} {ly + 22} Z" fill="{P.MOUTH}" {stroke(2)}/>')
    return svg(w, h, defs, "\n".join(b))


def patch(ex, ey):
    """Skin over one eye of the portrait (in the cell's coordinates)."""
    return f'<ellipse cx="{ex}" cy="{ey}" rx="9.5" ry="10.5" fill="url(#skin)"/>'


def eyes_strip():
    """13 cells: ahead, left, far left, left, ahead, right, far right, right,
    ahead, up left, up, up right, ahead."""
    cw, ch = EYES_CELL
    looks = [(0, 0), (-3, 0), (-5, 1), (-3, 0), (0, 0), (3, 0), (5, 1), (3, 0), (0, 0), (-3, -3), (0, -4),
             (3, -3), (0, 0)]
    dx, dy = EYES_AT[0] - PORTRAIT_X, EYES_AT[1] - PORTRAIT_Y
    (lx, ly), (rx, ry) = EYE_L, EYE_R
    cells = []
    for k, look in enumerate(looks):
        l = (lx - dx, ly - dy)
        r = (rx - dx, ry - dy)
        body = (patch(*l) + patch(*r) + eye(*l, look) + eye(*r, look) + lashes(*l, -1) + lashes(*r, 1))
        cells.append(K.cell(0, k * ch, cw, ch, body))
    defs = skin_gradient("skin", dx, dy)
    # Each cell's gradient must match the face at the cell's own place: the
    # cells are nested viewports, so the gradient's user space is the cell's.
    return svg(cw, ch * len(looks), defs, "".join(cells))


def blink_strip():
    """7 cells: open, lids half down, nearly shut, shut, nearly shut, half,
    open."""
    cw, ch = BLINK_CELL
    shut = [0.0, 0.5, 0.85, 1.0, 0.85, 0.5, 0.0]
    dx, dy = BLINK_AT[0] - PORTRAIT_X, BLINK_AT[1] - PORTRAIT_Y
    (lx, ly), (rx, ry) = EYE_L, EYE_R
    cells = []
    for k, t in enumerate(shut):
        parts = []
        for ex, ey, side in ((lx - dx, ly - dy, -1), (rx - dx, ry - dy, 1)):
            parts.append(patch(ex, ey))
            if t < 1.0:
                parts.append(eye(ex, ey))
                if t > 0:
                    # The lid: skin from above down to its edge, edged with a line.
                    edge = ey - 7 + 14 * t
                    parts.append(f'<path d="M{ex - 8} {ey - 9} H{ex + 8} V{edge} Q{ex} {edge + 2} {ex - 8} {edge} Z" '
                                 f'fill="url(#skin)"/>')
                    parts.append(f'<path d="M{ex - 7} {edge} Q{ex} {edge + 2.5} {ex + 7} {edge}" fill="none" '
                                 f'stroke="{P.OUTLINE}" stroke-width="2" stroke-linecap="round"/>')
                parts.append(lashes(ex, ey, side))
            else:
                parts.append(f'<path d="M{ex - 7} {ey + 1} Q{ex} {ey + 6} {ex + 7} {ey + 1}" fill="none" '
                             f'stroke="{P.OUTLINE}" stroke-width="2.4" stroke-linecap="round"/>')
                parts.append(lashes(ex, ey + 5, side))
        cells.append(K.cell(0, k * ch, cw, ch, "".join(parts)))
    return svg(cw, ch * len(shut), skin_gradient("skin", dx, dy), "".join(cells))


# --- the column, the frame and the user button ------------------------------------------

COLUMN_W = 300
CARD_L, CARD_R = 10, 290   # the card's edges inside the column


def column_header():
    w, h = COLUMN_W, 130
    defs = (gradients("sponge", "frost", "plate") + grad("card", K.lighter(P.CREAM[0], 0.4), P.CREAM[0])
            + grad("wax", *P.WAX))
    b = []
    # The card's top with round corners, open at the bottom (rows follow).
    b.append(f'<path d="M{CARD_L} {h + 2} V76 Q{CARD_L} 60 {CARD_L + 16} 60 H{CARD_R - 16} Q{CARD_R} 60 {CARD_R} 76 '
             f'V{h + 2}" fill="url(#card)" {stroke(2.5)}/>')
    b.append(highlight(f'<rect x="{CARD_L + 18}" y="64" width="{CARD_R - CARD_L - 36}" height="3" rx="1.5"/>'))
    # A cake with four candles sitting on the card's top edge.
    b.append(f'<g {stroke(2)}>'
             f'<ellipse cx="150" cy="64" rx="64" ry="7" fill="url(#plate)"/>'
             f'<path d="M96 40 V60 A54 7 0 0 0 204 60 V40 Z" fill="url(#sponge)"/>'
             f'<ellipse cx="150" cy="40" rx="54" ry="8" fill="url(#frost)"/>'
             '<path d="M96 40 q6 10 12 2 q7 10 14 2 q7 10 14 2 q7 10 14 2 q7 10 14 2 q7 10 14 2 q7 8 14 -2 q4 6 6 -6" '
             'fill="url(#frost)"/></g>')
    for x in (120, 142, 164, 186):
        b.append(f'<rect x="{x - 3.5}" y="21" width="7" height="{20 if x in (142, 164) else 18}" rx="2" '
                 f'fill="url(#wax)" {stroke(1.5)}/>')
        b.append(f'<path d="M{x} 21 V{17 if x in (142, 164) else 19}" stroke="{P.OUTLINE}" stroke-width="1.2"/>')
    b.append(highlight('<ellipse cx="124" cy="38" rx="12" ry="2.5"/>'))
    return svg(w, h, defs, "\n".join(b))


def column_row(odd):
    w, h = COLUMN_W, 56
    top, bottom = (K.lighter(P.CREAM[0], 0.4), P.CREAM[0]) if odd else (P.SPONGE_TOP[0], K.lighter(P.SPONGE_TOP[1], 0.3))
    defs = grad("card", top, bottom)
    b = [f'<rect x="{CARD_L}" y="-2" width="{CARD_R - CARD_L}" height="{h + 4}" fill="url(#card)"/>',
         f'<path d="M{CARD_L} -2 V{h + 2} M{CARD_R} -2 V{h + 2}" {stroke(2.5)}/>',
         f'<path d="M{CARD_L + 22} {h - 1} H{CARD_R - 22}" stroke="{P.SPONGE[1]}" stroke-width="1.2" '
         f'stroke-dasharray="2 5" stroke-linecap="round"/>']
    return svg(w, h, defs, "\n".join(b))


def column_footer():
    w, h = COLUMN_W, 40
    defs = grad("card", K.lighter(P.CREAM[0], 0.4), P.CREAM[0]) + gradients("frost")
    b = [f'<path d="M{CARD_L} -2 V14 Q{CARD_L} 30 {CARD_L + 16} 30 H{CARD_R - 16} Q{CARD_R} 30 {CARD_R} 14 V-2" '
         f'fill="url(#card)" {stroke(2.5)}/>']
    # A frosting trim along the bottom edge.
    b.append(f'<path d="M{CARD_L + 18} 30 ' + "".join(f'q10 9 20 0 ' for _ in range(12)) + '" fill="url(#frost)" '
             f'{stroke(1.5)}/>')
    return svg(w, h, defs, "\n".join(b))


def frame():
    w, h = 200, 100
    defs = grad("card", K.lighter(P.CREAM[0], 0.5), P.CREAM[0])
    b = [f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="18" fill="url(#card)" {stroke(2)}/>',
         f'<path d="M16 46 H{w - 16}" stroke="{P.SPONGE[1]}" stroke-width="1.5" stroke-dasharray="3 5" '
         f'stroke-linecap="round"/>',
         highlight(f'<rect x="20" y="6" width="{w - 40}" height="3" rx="1.5"/>')]
    return svg(w, h, defs, "\n".join(b))


def user_button(over):
    w, h = 200, 40
    top, bottom = P.LEMON if over else P.BUTTON
    defs = grad("face", top, bottom)
    b = []
    # A ribbon with notched ends.
    b.append(f'<path d="M3 6 H{w - 3} L{w - 14} {h / 2} L{w - 3} {h - 6} H3 L14 {h / 2} Z" fill="url(#face)" '
             f'{stroke(1.5)}/>')
    b.append(f'<path d="M22 11 H{w - 22}" stroke="{P.WHITE}" stroke-opacity="0.55" stroke-width="3" '
             f'stroke-linecap="round"/>')
    b.append(f'<path d="M22 {h - 10} H{w - 22}" stroke="{bottom}" stroke-width="1.2" stroke-dasharray="3 4"/>')
    return svg(w, h, defs, "\n".join(b))


def flame_strip(phase):
    """Six cells of a candle flame flickering; phase shifts the start."""
    cw, ch = FLAME_CELL
    shapes = [(0, 1.0), (1.2, 0.94), (0.6, 1.04), (-0.8, 0.96), (-1.3, 1.02), (-0.4, 0.92)]
    defs = grad("fl", *P.FLAME) + grad("core", P.GLOW[0], P.GLOW[1])
    cells = []
    for k in range(6):
        lean, s = shapes[(k + phase) % 6]
        tipx = 7 + lean * 2
        tipy = 26 - 24 * s
        body = (f'<path d="M7 24 C2 24 1.5 17 4 13 C5.5 10 {tipx - 0.5} {tipy + 5} {tipx} {tipy} '
                f'C{tipx + 1} {tipy + 6} 12.5 12 11 18 C10.5 22 9 24 7 24 Z" fill="url(#fl)" stroke="{P.EMBER}" '
                f'stroke-width="1" stroke-linejoin="round"/>'
                f'<ellipse cx="{7 + lean * 0.6}" cy="19" rx="2.4" ry="{3.6 * s}" fill="url(#core)"/>')
        cells.append(K.cell(k * cw, 0, cw, ch, body))
    return svg(cw * 6, ch, defs, "".join(cells))


PICTURES = [
    ("IMAGE_BGR0", "background", background, 1, 1),
    ("IMAGE_MMENU_SUN1", "sun", sun_disc, 1, 1),
    ("IMAGE_MMENU_SUN2", "sun-rays", sun_rays, 1, 1),
    ("IMAGE_MMENU_POSY", "posy", posy, 1, 1),
    ("IMAGE_POSY_EYES", "posy-eyes", eyes_strip, 13, 1),
    ("IMAGE_POSY_BLINKING", "posy-blink", blink_strip, 7, 1),
    ("IMAGE_MMENU_FRAME", "frame", frame, 1, 1),
    ("IMAGE_BUTTON_MMENU_LAYER0", "column-header", column_header, 1, 1),
    ("IMAGE_BUTTON_MMENU_LAYER1", "column-odd", lambda: column_row(True), 1, 1),
    ("IMAGE_BUTTON_MMENU_LAYER2", "column-even", lambda: column_row(False), 1, 1),
    ("IMAGE_BUTTON_MMENU_LAYER3", "column-footer", column_footer, 1, 1),
    ("IMAGE_BUTTON_MM_USER", "user", lambda: user_button(False), 1, 1),
    ("IMAGE_BUTTON_MM_USER_HL", "user-hl", lambda: user_button(True), 1, 1),
] + [(f"IMAGE_MMENU_FIRE{k}", f"flame{k}", (lambda k=k: flame_strip(FLAME_PHASES[k - 1])), 1, 6) for k in range(1, 5)]


def groups():
    """Each id's group as the resource table has it."""
    table = {}
    with open(os.path.join(HERE, "..", "..", "resources.tsv"), encoding="ascii") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cols = line.rstrip("\n").split("\t")
            table[cols[0]] = cols[1]
    return table


def main():
    group = groups()
    rows = ["# id\tgroup\tfile\trows\tcols\tflags"]
    for rid, name, draw, r, c in PICTURES:
        src = os.path.join(HERE, name + ".svg")
        with open(src, "w", encoding="ascii") as f:
            f.write(draw())
        subprocess.run(["rsvg-convert", src, "-o", os.path.join(HERE, name + ".png")], check=True)
        rows.append(f"{rid}\t{group.get(rid, 'MainMenu')}\tmainmenu/{name}.png\t{r}\t{c}\t-")
    with open(os.path.join(HERE, "resources-rows-mainmenu.tsv"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(rows) + "\n")
    print("make_mainmenu: %d pictures" % len(PICTURES))


if __name__ == "__main__":
    main()
