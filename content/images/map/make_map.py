#!/usr/bin/env python3
"""The map screen: its pictures, written as SVG beside the PNG that
scripts/make-content.sh renders from each, their rows of the resource table
in resources-rows-map.tsv, and the map's two data files, which must agree
with the pictures: config/MapScreen/map_env.xml (the points, the four
levels and their candles) and config/MapScreen/pathes.xml (the road Posy
walks, a node on every candle).

The 800x600 screen: the map sheet on the left (x 4..546) and a wooden board
on the right that the start card and the play button stand on.  The sheet
holds four regions of 265x290, one a level, joined by one road that winds
through each region in three rows of four candles:
- home town, bottom left (10, 300): cottages, trees and the bakery;
- the beach, bottom right (275, 300): sand, the sea, palms and parasols;
- the circus, top right (275, 10): striped tents, balloons, a lawn;
- the casino, top left (10, 10): green felt, the casino, dice and chips.
IMAGE_MAPSCREEN_BK_LEVEL1 (800x600) is the whole screen with the home town
drawn and the other regions still under clouds; _LEVEL2..4 (265x290 each)
are the regions, drawn over the clouds once the level is reached.
- RING_Ln, RING_HL_Ln: 30x30, a candle on a ring of the level's colour,
  centred on the candle's point; the highlight glows (the open sub-level
  blinks between the two).
- BUTTON, BUTTON_OVER: 180x48, the play button under the card; its label is
  drawn by the game.
- IMAGE_BEGINSCREEN: 236x390, the start card at (558, 24): the day's title
  in its frosting band (card y 14..56), the goal below it (card y 84..110),
  the note on the ruled paper (card y 150..320, lines 27 px apart); LevelN/text.xml places the texts
  (config/make_customers.py).

    python3 content/images/map/make_map.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..")
sys.dont_write_bytecode = True   # leave no caches beside the sources
sys.path.insert(0, CONTENT)
from art import cake, cupcake  # noqa: E402  (the house cake and cupcake)
import drawkit as K  # noqa: E402  (art puts content/images on the path)
import palette as P  # noqa: E402
from drawkit import grad, gradients, highlight, shade, stroke, svg  # noqa: E402

W, H = 800, 600
RW, RH = 265, 290
# Each level's region: its top-left corner on the screen.
REGIONS = [(10, 300), (275, 300), (275, 10), (10, 10)]
CARD = (558, 24, 236, 390)
BUTTON = (180, 48)
PLAY = (CARD[0] + (CARD[2] - BUTTON[0]) // 2, CARD[1] + CARD[3] + 14)
# The road's rows inside a region and the candles' columns.
ROWS = (70, 160, 250)
COLS = (40, 100, 160, 220)


def region_candles(level):
    """The twelve candle points of a level on the screen, in play order: the
    road snakes through three rows, entering where the last region left."""
    ox, oy = REGIONS[level]
    # Row order and direction of each row, so that the road runs on from
    # the previous region's last candle.
    plan = {0: ((0, +1), (1, -1), (2, +1)),    # home: from the top left, down to the bottom right
            1: ((2, +1), (1, -1), (0, +1)),    # beach: along the bottom, up to the top right
            2: ((2, -1), (1, +1), (0, -1)),    # circus: from the bottom right up to the top left
            3: ((0, -1), (1, +1), (2, -1))}[level]   # casino: from the top right down to the bottom left
    cols = COLS if level in (0, 3) else tuple(c - 10 for c in COLS)
    out = []
    for row, way in plan:
        xs = cols if way > 0 else tuple(reversed(cols))
        out += [(ox + x, oy + ROWS[row]) for x in xs]
    return out


CANDLES = [p for level in range(4) for p in region_candles(level)]


# ---------------------------------------------------------------- the pieces
def road(sw=2.5):
    """The whole road through the 48 candles: cream stones on an outlined
    band."""
    d = "M" + " L".join("%d %d" % p for p in CANDLES)
    return (f'<path d="{d}" fill="none" stroke="{P.OUTLINE}" stroke-width="17" stroke-linejoin="round" '
            f'stroke-linecap="round"/>'
            f'<path d="{d}" fill="none" stroke="url(#road)" stroke-width="13" stroke-linejoin="round" '
            f'stroke-linecap="round"/>'
            f'<path d="{d}" fill="none" stroke="{P.WHITE}" stroke-opacity="0.55" stroke-width="2" '
            f'stroke-dasharray="4 10" stroke-linecap="round" transform="translate(-1 -2)"/>')


def tree(x, y, s=1.0, crown="leaf"):
    """A round tree standing on (x, y)."""
    return (f'<g transform="translate({x} {y}) scale({s})"><g {stroke(1.5 / s)}>'
            f'<rect x="-3" y="-14" width="6" height="14" rx="2" fill="url(#trunk)"/>'
            f'<circle cx="0" cy="-24" r="13" fill="url(#{crown})"/></g>'
            + highlight('<circle cx="-5" cy="-29" r="4"/>') + '</g>')


def cottage(x, y, wall, roof, s=1.0, awning=False):
    """A cottage standing on (x, y): walls, roof, door and a window."""
    body = (f'<g {stroke(1.5 / s)}>'
            f'<rect x="-16" y="-26" width="32" height="26" fill="url(#{wall})"/>'
            f'<path d="M-20 -24 L0 -42 L20 -24 Z" fill="url(#{roof})"/>'
            f'<rect x="-5" y="-13" width="10" height="13" rx="2" fill="url(#door)"/>'
            f'<rect x="6" y="-21" width="7" height="7" fill="url(#glass)"/></g>')
    if awning:
        stripes = "".join(f'<path d="M{-16 + 8 * k} -26 h8 v6 q-4 4 -8 0 z" fill="url(#{("frost", "cream")[k % 2]})"/>'
                          for k in range(4))
        body += f'<g {stroke(1.2 / s)}>{stripes}</g>'
    return (f'<g transform="translate({x} {y}) scale({s})">{body}'
            + highlight('<path d="M-15 -24 L0 -38" stroke="#FFFFFF" stroke-width="2" fill="none"/>') + '</g>')


def cloud(x, y, s=1.0):
    """A fluffy cloud centred on (x, y)."""
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<path d="M-40 12 C-56 12 -56 -8 -40 -8 C-40 -26 -14 -30 -8 -16 C0 -34 30 -30 30 -10 '
            f'C48 -12 52 12 36 12 Z" fill="url(#cloud)" {stroke(1.5 / s)}/>'
            + highlight('<path d="M-30 -8 C-28 -18 -16 -20 -10 -12 Z"/>') + '</g>')


def palm(x, y, s=1.0):
    leaves = "".join(f'<path d="M0 -40 q{dx * 0.6} {dy - 10} {dx} {dy} q{-dx * 0.3} {-dy * 0.2 - 6} {-dx} {-dy} z" '
                     f'fill="url(#leaf)"/>' for dx, dy in ((-22, -4), (22, -4), (-14, 8), (14, 8), (0, -18)))
    return (f'<g transform="translate({x} {y}) scale({s})"><g {stroke(1.5 / s)}>'
            f'<path d="M-3 0 q-2 -22 3 -40 h4 q-3 18 2 40 z" fill="url(#trunk)"/>{leaves}</g></g>')


def parasol(x, y, a, b):
    return (f'<g transform="translate({x} {y})"><g {stroke(1.5)}>'
            f'<path d="M0 0 V-26" fill="none"/>'
            f'<path d="M-18 -24 Q0 -42 18 -24 Z" fill="url(#{a})"/>'
            f'<path d="M-6 -24 Q0 -42 6 -24 Z" fill="url(#{b})"/></g></g>')


def tent(x, y, s=1.0):
    """A striped circus tent standing on (x, y) with its flag."""
    stripes = "".join(f'<path d="M0 -46 L{-26 + 13 * k} -18 L{-13 + 13 * k} -18 Z" fill="url(#{("redstripe", "cream")[k % 2]})"/>'
                      for k in range(4))
    walls = "".join(f'<rect x="{-24 + 12 * k}" y="-18" width="12" height="18" fill="url(#{("cream", "redstripe")[k % 2]})"/>'
                    for k in range(4))
    return (f'<g transform="translate({x} {y}) scale({s})"><g {stroke(1.5 / s)}>{walls}{stripes}'
            f'<path d="M0 -46 V-58" fill="none"/><path d="M0 -58 l10 3 l-10 3 z" fill="url(#lemon)"/>'
            f'<path d="M-5 0 q5 -12 10 0 z" fill="url(#door)"/></g></g>')


def balloon(x, y, colour):
    return (f'<g transform="translate({x} {y})"><path d="M0 0 q-3 8 0 16" fill="none" {stroke(1)}/>'
            f'<ellipse cx="0" cy="-7" rx="7" ry="9" fill="url(#{colour})" {stroke(1.5)}/>'
            + highlight('<ellipse cx="-2.5" cy="-10" rx="2" ry="3"/>') + '</g>')


def die(x, y, s=1.0):
    pips = "".join(f'<circle cx="{px}" cy="{py}" r="1.8"/>' for px, py in ((-5, -5), (0, 0), (5, 5)))
    return (f'<g transform="translate({x} {y}) scale({s}) rotate(-12)">'
            f'<rect x="-10" y="-10" width="20" height="20" rx="5" fill="url(#plate)" {stroke(1.5 / s)}/>'
            f'<g fill="{P.OUTLINE}">{pips}</g></g>')


def chips(x, y, colour):
    return "".join(f'<ellipse cx="{x}" cy="{y - 4 * k}" rx="9" ry="4" fill="url(#{colour})" {stroke(1.2)}/>'
                   for k in range(3))


def casino(x, y):
    """The casino's front standing on (x, y): wine walls, gold trim, a star."""
    return (f'<g transform="translate({x} {y})"><g {stroke(1.5)}>'
            f'<rect x="-34" y="-40" width="68" height="40" fill="url(#wine)"/>'
            f'<path d="M-38 -40 H38 L30 -52 H-30 Z" fill="url(#gold)"/>'
            f'<rect x="-8" y="-18" width="16" height="18" rx="3" fill="url(#glow)"/>'
            f'<rect x="-26" y="-32" width="10" height="10" fill="url(#glow)"/>'
            f'<rect x="16" y="-32" width="10" height="10" fill="url(#glow)"/></g>'
            + K.star(0, -29, 6, "url(#gold)", 1) + '</g>')


def border(x, y, w, h):
    """A region's dotted edge, as maps draw their borders."""
    return (f'<rect x="{x + 1.5}" y="{y + 1.5}" width="{w - 3}" height="{h - 3}" rx="6" fill="none" '
            f'stroke="{P.OUTLINE}" stroke-opacity="0.35" stroke-width="1.5" stroke-dasharray="2 5" stroke-linecap="round"/>')


GRADS = (gradients("frost", "sponge", "plate", "wood", "cream", "lemon", "mint", "metal", "glow", "blue", "choc")
         + grad("road", *P.SPONGE_TOP) + grad("trunk", *P.CHOCOLATE) + grad("leaf", *P.SPRIG)
         + grad("grass", *P.GRASS) + grad("lawn", K.lighter(P.GRASS[0], 0.3), P.GRASS[0])
         + grad("cloud", *P.PLATE) + grad("fog", *P.SKY) + grad("door", *P.CHOCOLATE)
         + grad("glass", *P.GLASS) + grad("roof", *P.STRAWBERRY) + grad("roofblue", *P.BLUEBERRY)
         + grad("sand", *P.SAND) + grad("sea", *P.SEA) + grad("redstripe", *P.CIRCUS_RED)
         + grad("felt", *P.FELT) + grad("baize", *P.BAIZE) + grad("wine", *P.WINE) + grad("gold", *P.GOLD)
         + grad("balloon", *P.BALLOON) + grad("board", K.lighter(P.WOOD[0], 0.15), P.WOOD[1])
         + grad("paper", K.lighter(P.CREAM[0], 0.5), P.CREAM[0]) + grad("night", P.NIGHT[1], P.NIGHT[0]))


def clipped_region(level, body):
    """A region's drawing, in screen coordinates, clipped to its rectangle."""
    ox, oy = REGIONS[level]
    return (f'<clipPath id="reg{level}"><rect x="{ox}" y="{oy}" width="{RW}" height="{RH}"/></clipPath>'
            f'<g clip-path="url(#reg{level})">{body}</g>')


def home_town():
    ox, oy = REGIONS[0]
    b = [f'<rect x="{ox}" y="{oy}" width="{RW}" height="{RH}" fill="url(#lawn)"/>',
         f'<path d="M{ox} {oy + 210} q60 -12 120 0 t145 0 V{oy + RH} H{ox} Z" fill="{P.GRASS[0]}" opacity="0.5"/>',
         road()]
    # Between the rows: the bakery by the first candle, cottages and trees.
    b.append(cottage(ox + 70, oy + 50, "cream", "roof", 1.0, awning=True))
    b.append(cottage(ox + 190, oy + 50, "sponge", "roofblue", 0.85))
    b.append(tree(ox + 130, oy + 48, 0.9))
    b.append(tree(ox + 245, oy + 140, 0.8))
    b.append(cottage(ox + 80, oy + 140, "plate", "roof", 0.85))
    b.append(cottage(ox + 150, oy + 140, "lemon", "roofblue", 0.85))
    b.append(tree(ox + 20, oy + 140, 0.8))
    b.append(tree(ox + 60, oy + 230, 0.8))
    b.append(cottage(ox + 140, oy + 230, "sponge", "roof", 0.85))
    b.append(tree(ox + 200, oy + 230, 0.9))
    b.append(tree(ox + 250, oy + 285, 0.7))
    b.append(border(ox, oy, RW, RH))
    return clipped_region(0, "".join(b))


def beach():
    ox, oy = REGIONS[1]
    b = [f'<rect x="{ox}" y="{oy}" width="{RW}" height="{RH}" fill="url(#sand)"/>',
         # The sea along the right edge, with its foam.
         f'<path d="M{ox + 238} {oy} q-14 70 4 140 q16 80 -6 150 H{ox + RW} V{oy} Z" fill="url(#sea)" {stroke(1.5)}/>',
         f'<path d="M{ox + 246} {oy + 60} q6 -4 12 0 M{ox + 250} {oy + 200} q6 -4 12 0" fill="none" '
         f'stroke="{P.WHITE}" stroke-width="2" stroke-linecap="round"/>',
         road()]
    b.append(palm(ox + 60, oy + 48, 0.9))
    b.append(parasol(ox + 150, oy + 50, "frost", "cream"))
    b.append(parasol(ox + 90, oy + 140, "lemon", "mint"))
    b.append(palm(ox + 190, oy + 140, 0.85))
    b.append(palm(ox + 20, oy + 230, 0.8))
    b.append(parasol(ox + 120, oy + 232, "blue", "cream"))
    b.append(f'<g {stroke(1.2)}><path d="M{ox + 175} {oy + 226} q8 -10 16 0 z" fill="url(#frost)"/>'
             f'<circle cx="{ox + 183}" cy="{oy + 214}" r="4" fill="url(#lemon)"/></g>')
    b.append(border(ox, oy, RW, RH))
    return clipped_region(1, "".join(b))


def circus():
    ox, oy = REGIONS[2]
    b = [f'<rect x="{ox}" y="{oy}" width="{RW}" height="{RH}" fill="url(#mint)"/>',
         "".join(f'<circle cx="{ox + 30 + 50 * (k % 5)}" cy="{oy + 20 + 90 * (k // 5)}" r="3" fill="{P.MINT_SHADE}" '
                 f'opacity="0.35"/>' for k in range(15)),
         road()]
    b.append(tent(ox + 120, oy + 52, 0.8))
    b.append(balloon(ox + 45, oy + 36, "balloon"))
    b.append(balloon(ox + 58, oy + 42, "lemon"))
    b.append(balloon(ox + 200, oy + 36, "blue"))
    b.append(tent(ox + 70, oy + 140, 0.75))
    b.append(tent(ox + 170, oy + 140, 0.75))
    b.append(balloon(ox + 240, oy + 120, "frost"))
    b.append(tent(ox + 120, oy + 232, 0.8))
    b.append(balloon(ox + 30, oy + 215, "mint"))
    b.append(balloon(ox + 215, oy + 215, "balloon"))
    b.append(border(ox, oy, RW, RH))
    return clipped_region(2, "".join(b))


def casino_town():
    ox, oy = REGIONS[3]
    b = [f'<rect x="{ox}" y="{oy}" width="{RW}" height="{RH}" fill="url(#felt)"/>',
         "".join(f'<path d="M{ox} {oy + y} H{ox + RW}" stroke="{P.BAIZE[1]}" stroke-opacity="0.35" stroke-width="2"/>'
                 for y in (115, 205)),
         road()]
    b.append(casino(ox + 130, oy + 52))
    b.append(die(ox + 60, oy + 40))
    b.append(chips(ox + 205, oy + 46, "frost"))
    b.append(chips(ox + 228, oy + 46, "blue"))
    b.append(die(ox + 140, oy + 134, 0.9))
    b.append(chips(ox + 80, oy + 138, "lemon"))
    b.append(K.star(ox + 200, oy + 124, 8, "url(#gold)", 1.5))
    b.append(chips(ox + 40, oy + 228, "mint"))
    b.append(die(ox + 120, oy + 222, 0.9))
    b.append(K.star(ox + 185, oy + 214, 7, "url(#gold)", 1.5))
    b.append(border(ox, oy, RW, RH))
    return clipped_region(3, "".join(b))


REGION_DRAWINGS = (home_town, beach, circus, casino_town)


def whole_map():
    """The screen as level 1 shows it: the board, the map sheet with the home
    town and clouds over the regions still to come."""
    b = [f'<rect width="{W}" height="{H}" fill="url(#board)"/>',
         "".join(f'<path d="M0 {y} H{W}" stroke="{P.CHOCOLATE[0]}" stroke-opacity="0.35" stroke-width="2"/>'
                 for y in range(48, H, 96)),
         f'<rect x="4" y="4" width="542" height="592" rx="12" fill="url(#paper)" {stroke(2.5)}/>']
    for level in (1, 2, 3):
        ox, oy = REGIONS[level]
        b.append(f'<rect x="{ox}" y="{oy}" width="{RW}" height="{RH}" fill="url(#fog)"/>')
        b.append(cloud(ox + 80, oy + 90, 1.0))
        b.append(cloud(ox + 190, oy + 150, 0.9))
        b.append(cloud(ox + 100, oy + 225, 0.8))
    b.append(home_town())
    # Below the card and the button: the house cake and two cupcakes on the
    # board.
    b.append(cake(600, 470, 0.8))
    b.append(cupcake(566, 546, 1.0, "mint"))
    b.append(cupcake(746, 546, 1.0, "lemon"))
    b.append(shade(P.CHOCOLATE[1], f'<rect x="554" y="590" width="240" height="6" rx="3"/>'))
    return svg(W, H, GRADS, "\n".join(b))


def region_picture(level):
    """A level's region alone, in its own 265x290 picture."""
    ox, oy = REGIONS[level]
    return svg(RW, RH, GRADS, f'<g transform="translate({-ox} {-oy})">{REGION_DRAWINGS[level]()}</g>')


RING_COLOURS = ("frost", "sea", "redstripe", "gold")


def ring(level, lit):
    """A candle on a ring of the level's colour, 30x30; lit: glowing."""
    colour = RING_COLOURS[level]
    defs = GRADS + grad("wax", *P.WAX) + grad("flame", *P.FLAME)
    b = []
    if lit:
        b.append(f'<circle cx="15" cy="15" r="14.5" fill="{P.GLOW[1]}" opacity="0.8"/>')
    b.append(f'<circle cx="15" cy="18" r="10" fill="url(#{colour})" {stroke(1)}/>')
    b.append(f'<ellipse cx="15" cy="18" rx="5" ry="3" fill="{P.OUTLINE}" opacity="0.35"/>')
    b.append(f'<rect x="12.5" y="8" width="5" height="11" rx="1.5" fill="url(#wax)" {stroke(1)}/>')
    b.append(f'<path d="M15 1.5 q-3.5 4 0 6.5 q3.5 -2.5 0 -6.5 z" fill="url(#flame)" {stroke(0.8)}/>')
    if lit:
        b.append(f'<circle cx="15" cy="15" r="13.5" fill="none" stroke="{P.LEMON[1]}" stroke-width="1.5"/>')
    b.append(highlight('<ellipse cx="11" cy="13" rx="3" ry="1.5"/>'))
    return svg(30, 30, defs, "\n".join(b))


def play_button(over):
    """The play button's face: berry, lighter in a lemon ring under the mouse."""
    w, h, r = BUTTON[0], BUTTON[1], 20
    top, bottom = (P.BUTTON if over else P.RED)
    defs = grad("face", top, bottom)
    b = []
    inset = 1.5
    if over:
        b.append(f'<rect x="0.75" y="0.75" width="{w - 1.5}" height="{h - 1.5}" rx="{r + 1}" fill="none" '
                 f'stroke="{P.LEMON[1]}" stroke-width="1.5"/>')
        inset = 2.5
    b.append(f'<rect x="{inset}" y="{inset}" width="{w - 2 * inset}" height="{h - 2 * inset}" rx="{r}" '
             f'fill="url(#face)" {stroke(1.5)}/>')
    b.append(f'<path d="M{r + 2} {inset + 6} H{w - r - 2}" stroke="{P.WHITE}" stroke-opacity="0.55" '
             f'stroke-width="4" stroke-linecap="round"/>')
    b.append(f'<path d="M{r + 2} {h - inset - 6} H{w - r - 2}" stroke="{P.BUTTON_SHADE}" stroke-opacity="0.35" '
             f'stroke-width="3" stroke-linecap="round"/>')
    return svg(w, h, defs, "\n".join(b))


def begin_card():
    """The start card: vanilla paper, a frosting band for the title, ruled
    lines for the note and a cupcake at the foot."""
    w, h = CARD[2], CARD[3]
    b = [f'<rect x="4" y="6" width="{w - 8}" height="{h - 10}" rx="14" fill="{P.CREAM_SHADE}" opacity="0.35"/>',
         f'<rect x="1.5" y="1.5" width="{w - 6}" height="{h - 6}" rx="14" fill="url(#paper)" {stroke(1.5)}/>']
    band = [f'M1.5 18 Q1.5 1.5 16 1.5 H{w - 20} Q{w - 4.5} 1.5 {w - 4.5} 16 V56 ']
    n = 10
    step = (w - 6) / n
    for k in range(n):
        x = w - 4.5 - step * k
        band.append(f'Q{x - step / 2:.1f} {66 if k % 2 == 0 else 62} {x - step:.1f} 56 ')
    b.append(f'<path d="{"".join(band)}Z" fill="url(#frost)" {stroke(1.5)}/>')
    b.append(highlight(f'<rect x="22" y="7" width="{w - 50}" height="4" rx="2"/>'))
    # Ruled lines under the note's lines (27 px apart with the dialog font).
    lines = "".join(f'<path d="M18 {173 + 27 * k} H{w - 22}"/>' for k in range(6))
    b.append(f'<g stroke="{P.BLUEBERRY[0]}" stroke-width="1.2" stroke-linecap="round">{lines}</g>')
    b.append(f'<path d="M18 130 H{w - 22}" stroke="{P.FROSTING[1]}" stroke-width="2" stroke-dasharray="2 6" '
             f'stroke-linecap="round"/>')
    b.append(cupcake(w / 2 - 20, h - 56, 1.0, "frost"))
    return svg(w, h, GRADS, "\n".join(b))


PICTURES = (
    [("IMAGE_MAPSCREEN_BK_LEVEL1", "map/map-hometown", whole_map)]
    + [("IMAGE_MAPSCREEN_BK_LEVEL%d" % (n + 1), "map/region-" + name, (lambda n=n: region_picture(n)))
       for n, name in ((1, "beach"), (2, "circus"), (3, "casino"))]
    + [("IMAGE_MAPSCREEN_RING_L%d" % (n + 1), "map/ring%d" % (n + 1), (lambda n=n: ring(n, False))) for n in range(4)]
    + [("IMAGE_MAPSCREEN_RING_HL_L%d" % (n + 1), "map/ring%d-lit" % (n + 1), (lambda n=n: ring(n, True)))
       for n in range(4)]
    + [("IMAGE_MAPSCREEN_BUTTON", "map/play", lambda: play_button(False)),
       ("IMAGE_MAPSCREEN_BUTTON_OVER", "map/play-over", lambda: play_button(True)),
       ("IMAGE_BEGINSCREEN", "map/start-card", begin_card)])


# ---------------------------------------------------------------- data files
def map_env():
    out = ['<?xml version="1.0"?>',
           "<!-- The career's map; made by images/map/make_map.py with the map's pictures.  The points",
           "     come first: each candle names its point by position. -->",
           "<Points>"]
    out += ['  <Point x="%d" y="%d"/>' % p for p in CANDLES]
    out += ["</Points>", "<Levels>"]
    names = ["IMAGE_MAPSCREEN_BK_LEVEL%d" % (n + 1) for n in range(4)]
    for level in range(4):
        x, y = (0, 0) if level == 0 else REGIONS[level]
        out.append('  <Level id="%d" img="%s" x="%d" y="%d" img_button="IMAGE_MAPSCREEN_BUTTON" '
                   'img_over_button="IMAGE_MAPSCREEN_BUTTON_OVER" img_candle="IMAGE_MAPSCREEN_RING_L%d" '
                   'img_hl_candle="IMAGE_MAPSCREEN_RING_HL_L%d" music="music\\map.ogg">'
                   % (level, names[level], x, y, level + 1, level + 1))
        out += ['    <Candle id="%d" point="%d"/>' % (j, level * 12 + j) for j in range(12)]
        out.append("  </Level>")
    out.append("</Levels>")
    return "\n".join(out) + "\n"


def pathes():
    """The road: a node on every candle, each joined both ways to the next."""
    n = len(CANDLES)
    out = ['<?xml version="1.0"?>',
           "<!-- The map's road, a node on every candle; made by images/map/make_map.py. -->",
           '<Nodes count="%d">' % n]
    out += ['  <Point id="%d" x="%d" y="%d"/>' % (k, x, y) for k, (x, y) in enumerate(CANDLES)]
    out += ["</Nodes>", "<Connections>"]
    for k in range(n):
        near = [m for m in (k - 1, k + 1) if 0 <= m < n]
        out.append('  <Connection id="%d" data="%s"/>' % (k, "".join("%d," % m for m in near)))
    out.append("</Connections>")
    return "\n".join(out) + "\n"


def main():
    K.write_pictures(HERE, PICTURES, "resources-rows-map.tsv", lambda rid: "Game")
    folder = os.path.join(CONTENT, "config", "MapScreen")
    os.makedirs(folder, exist_ok=True)
    for name, text in (("map_env.xml", map_env()), ("pathes.xml", pathes())):
        with open(os.path.join(folder, name), "w", encoding="ascii", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
