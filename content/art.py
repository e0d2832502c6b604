#!/usr/bin/env python3
"""Writes the SVG source of every picture drawn here, beside the PNG that
scripts/make-content.sh renders from it (content/images/<area>/<name>.svg).

One palette (images/palette.py), one outline colour and one light for all
of them, drawn with the kit in images/drawkit.py; see content/README.md for
the look.  Run: python3 content/art.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGES = os.path.join(HERE, "images")
sys.dont_write_bytecode = True   # leave no caches beside the sources
sys.path.insert(0, IMAGES)
import drawkit as K  # noqa: E402
import palette as P  # noqa: E402
from drawkit import gradients, highlight, shade, stroke, svg  # noqa: E402


def cake(x, y, s):
    """The house cake (two tiers, strawberry on top) with its plate, scaled
    by s around its own 160x160 box placed at (x, y)."""
    w = 2.5 / s if s > 0.6 else 1.5 / s
    return (
        f'<g transform="translate({x} {y}) scale({s})">'
        f'<g {stroke(w)}>'
        '<ellipse cx="80" cy="140" rx="62" ry="11" fill="url(#plate)"/>'
        '<path d="M26 96 v34 a54 12 0 0 0 108 0 v-34 z" fill="url(#sponge)"/>'
        '<ellipse cx="80" cy="96" rx="54" ry="12" fill="url(#frost)"/>'
        '<path d="M26 96 q6 14 12 4 q7 14 14 3 q7 14 14 3 q7 14 14 3 q7 14 14 3 q7 14 14 3 '
        'q7 12 14 3 q5 10 8 -7" fill="url(#frost)"/>'
        '<path d="M44 58 v30 a36 9 0 0 0 72 0 v-30 z" fill="url(#sponge)"/>'
        '<ellipse cx="80" cy="58" rx="36" ry="9" fill="url(#frost)"/>'
        '<path d="M44 58 q5 12 10 3 q6 12 12 3 q6 12 12 3 q6 12 12 3 q6 12 12 3 q5 10 14 -12" '
        'fill="url(#frost)"/>'
        '<path d="M80 34 c-10 0 -13 10 -8 18 c3 5 6 7 8 8 c2 -1 5 -3 8 -8 c5 -8 2 -18 -8 -18 z" '
        f'fill="{P.BERRY}"/>'
        f'<path d="M72 35 l8 -6 l8 6 l-8 3 z" fill="{P.LEAF}"/>'
        '</g>'
        + highlight('<ellipse cx="58" cy="93" rx="14" ry="3"/><ellipse cx="66" cy="56" rx="9" ry="2.2"/>'
                    '<ellipse cx="76" cy="40" rx="2.5" ry="4"/>')
        + shade(P.SPONGE_SHADE, '<rect x="30" y="110" width="4" height="14" rx="2"/>'
                           '<rect x="48" y="70" width="3" height="12" rx="1.5"/>')
        + '</g>')


def cupcake(x, y, s, frosting="frost"):
    """A small cupcake in a 40x40 box at (x, y), scaled by s."""
    return (
        f'<g transform="translate({x} {y}) scale({s})"><g {stroke(1.5 / s)}>'
        '<path d="M9 20 L13 37 H27 L31 20 Z" fill="url(#wood)"/>'
        f'<path d="M7 21 C5 13 12 8 16 9 C17 3 27 3 28 10 C34 10 36 17 33 21 Z" fill="url(#{frosting})"/>'
        f'<circle cx="21" cy="6" r="3.5" fill="{P.BERRY}"/>'
        '</g>'
        + shade(P.CHOCOLATE[0], '<path d="M17 22 L18 35 H20 L19.5 22 Z"/><path d="M24 22 L23.5 35 H25.5 L27 22 Z"/>')
        + highlight('<ellipse cx="14" cy="13" rx="3.5" ry="2"/>')
        + '</g>')


# --- the loading screen ----------------------------------------------------
# Screen positions the loading screen draws at: door (86, 110), logo centred
# on (400, 290), bar (261, 376), studio mark's bottom right (750, 550),
# badge's bottom left (50, 550).
DOOR_X, DOOR_Y, DOOR_W, DOOR_H = 86, 110, 130, 320
BAR_X, BAR_Y, BAR_W, BAR_H = 261, 376, 278, 24


def door_shape(w, h):
    r = w / 2
    return f"M0 {h} V{r} A{r} {r} 0 0 1 {w} {r} V{h} Z"


def title_background():
    W, H = 800, 600
    defs = gradients("sky", "cream", "wood", "frost", "sponge", "plate", "glow", "metal", "choc", "mint",
                     "lemon", "blue")
    defs += ('<linearGradient id="glass" x1="0" y1="0" x2="1" y2="1">'
             f'<stop offset="0" stop-color="{P.GLASS[0]}"/><stop offset="1" stop-color="{P.GLASS[1]}"/></linearGradient>')
    defs += ('<pattern id="stripes" width="56" height="80" patternUnits="userSpaceOnUse">'
             f'<rect width="28" height="80" fill="{P.FROSTING[0]}"/><rect x="28" width="28" height="80" fill="{P.CREAM[0]}"/>'
             '</pattern>')
    b = []
    # Sky and a far street line.
    b.append(f'<rect width="{W}" height="{H}" fill="url(#sky)"/>')
    b.append(highlight('<ellipse cx="120" cy="22" rx="60" ry="12"/><ellipse cx="690" cy="16" rx="80" ry="10"/>'))
    # Pavement: tiles with soft joints.
    b.append(f'<rect x="0" y="462" width="{W}" height="138" fill="{P.TILES}"/>')
    joints = "".join(f'<path d="M{x} 462 L{x - 40 + (x - 400) // 6} 600"/>' for x in range(0, 801, 80))
    joints += "".join(f'<path d="M0 {y} H800"/>' for y in (490, 528, 572))
    b.append(f'<g stroke="{P.GROUT}" stroke-width="2" fill="none">{joints}</g>')
    # The shop front.
    b.append(f'<g {stroke(2.5)}>')
    b.append('<rect x="14" y="58" width="772" height="408" rx="6" fill="url(#cream)"/>')
    # Skirting board.
    b.append('<rect x="14" y="436" width="772" height="30" fill="url(#wood)"/>')
    b.append('</g>')
    # Brick hints on the wall, shade without outline.
    bricks = "".join(f'<rect x="{x}" y="{y}" width="34" height="12" rx="4"/>'
                     for x, y in ((300, 140), (520, 150), (40, 300), (560, 420), (270, 440 - 40),
                                  (610, 110), (30, 190), (740, 260), (480, 420)))
    b.append(shade(P.SPONGE_SHADE, bricks))
    # Doorway: the warm light of the shop, seen where the door fades away.
    # Only light: anything drawn in there would show through the fading
    # door as a second picture.
    b.append(f'<g transform="translate({DOOR_X} {DOOR_Y})">')
    b.append(f'<path d="{door_shape(DOOR_W, DOOR_H)}" fill="url(#glow)"/>')
    b.append(highlight(f'<ellipse cx="{DOOR_W / 2}" cy="{DOOR_H * 0.45}" rx="{DOOR_W * 0.36}" ry="{DOOR_H * 0.32}"/>'))
    b.append(shade(P.SPONGE_SHADE, f'<rect x="0" y="{DOOR_H - 14}" width="{DOOR_W}" height="14"/>'))
    b.append('</g>')
    # Door frame around the doorway.
    fx, fy = DOOR_X - 10, DOOR_Y - 10
    frame = (f'M{fx} {DOOR_Y + DOOR_H} V{DOOR_Y + DOOR_W / 2} '
             f'A{DOOR_W / 2 + 10} {DOOR_W / 2 + 10} 0 0 1 {fx + DOOR_W + 20} {DOOR_Y + DOOR_W / 2} '
             f'V{DOOR_Y + DOOR_H} H{DOOR_X + DOOR_W} V{DOOR_Y + DOOR_W / 2} '
             f'A{DOOR_W / 2} {DOOR_W / 2} 0 0 0 {DOOR_X} {DOOR_Y + DOOR_W / 2} V{DOOR_Y + DOOR_H} Z')
    b.append(f'<path d="{frame}" fill="url(#wood)" {stroke(2.5)} fill-rule="evenodd"/>')
    b.append(f'<rect x="{fx - 6}" y="{DOOR_Y + DOOR_H}" width="{DOOR_W + 32}" height="16" rx="4" '
             f'fill="url(#metal)" {stroke(2.5)}/>')
    # The awning: strawberry and vanilla stripes with a scalloped edge.
    awning = f'M2 30 H798 V92 ' + "".join("q-14.25 26 -28.5 0 " for _ in range(28)) + 'Z'
    b.append(f'<path d="{awning}" fill="url(#stripes)" {stroke(2.5)}/>')
    b.append(shade(P.FROSTING_SHADE, '<rect x="4" y="78" width="792" height="12"/>'))
    b.append(f'<rect x="0" y="22" width="800" height="14" rx="5" fill="url(#choc)" {stroke(2.5)}/>')
    b.append(highlight('<rect x="20" y="25" width="300" height="3" rx="1.5"/>'))
    # The sign board hanging under the awning, where the logo and the bar go.
    b.append(f'<g {stroke(2.5)} fill="none"><path d="M266 120 V192"/><path d="M534 120 V192"/></g>')
    b.append(f'<g {stroke(2.5)}><circle cx="266" cy="120" r="5" fill="url(#metal)"/>'
             '<circle cx="534" cy="120" r="5" fill="url(#metal)"/></g>')
    b.append(f'<rect x="238" y="190" width="324" height="236" rx="24" fill="url(#wood)" {stroke(2.5)}/>')
    b.append(f'<rect x="248" y="202" width="304" height="212" rx="16" fill="url(#cream)" {stroke(2)}/>')
    b.append(highlight('<rect x="262" y="208" width="130" height="5" rx="2.5"/>'
                       '<ellipse cx="243" cy="222" rx="2.5" ry="9"/>'))
    # Trough the loader bar fills.
    b.append(f'<rect x="{BAR_X - 4}" y="{BAR_Y - 4}" width="{BAR_W + 8}" height="{BAR_H + 8}" rx="16" '
             f'fill="{P.SPONGE[0]}" {stroke(2)}/>')
    b.append(shade(P.CHOCOLATE[0], f'<rect x="{BAR_X}" y="{BAR_Y}" width="{BAR_W}" height="6" rx="3"/>'))
    # The shop window on the right, cakes on show.
    b.append(f'<rect x="628" y="150" width="140" height="236" rx="10" fill="url(#wood)" {stroke(2.5)}/>')
    b.append(f'<rect x="640" y="162" width="116" height="212" rx="6" fill="url(#glass)" {stroke(2)}/>')
    b.append(f'<rect x="640" y="300" width="116" height="10" fill="url(#wood)" {stroke(1.5)}/>')
    b.append(cake(646, 214, 0.6))
    b.append(cupcake(648, 172, 1.0, "lemon") + cupcake(706, 172, 1.0, "mint"))
    b.append(f'<rect x="640" y="310" width="116" height="64" fill="url(#glass)" {stroke(1.5)}/>')
    b.append(cupcake(650, 326, 1.0) + cupcake(704, 326, 1.0, "blue"))
    b.append(highlight('<path d="M652 168 l20 0 l-12 40 l-20 0 z" opacity="0.6"/>'
                       '<path d="M690 168 l8 0 l-12 40 l-8 0 z" opacity="0.6"/>'))
    # A flower box under the shop window and a pot by the door.
    b.append(f'<g {stroke(2)}>')
    for cx, col in ((646, P.FROSTING[0]), (672, P.LEMON[0]), (698, P.FROSTING[0]), (724, P.BLUEBERRY[0]), (750, P.LEMON[0])):
        b.append(f'<circle cx="{cx}" cy="400" r="9" fill="{col}"/>')
    b.append('<rect x="632" y="404" width="132" height="28" rx="6" fill="url(#mint)"/>')
    b.append(f'<path d="M32 404 q-8 -30 8 -40 q4 20 -2 40 z" fill="{P.LEAF}"/>'
             f'<path d="M44 404 q4 -34 22 -38 q-6 22 -14 38 z" fill="{P.LEAF}"/>'
             f'<circle cx="40" cy="362" r="8" fill="{P.FROSTING[0]}"/><circle cx="66" cy="366" r="7" fill="{P.LEMON[0]}"/>')
    b.append('<path d="M24 404 H70 L64 436 H30 Z" fill="url(#frost)"/>')
    b.append('</g>')
    b.append(highlight('<rect x="640" y="408" width="50" height="4" rx="2"/>'
                       '<rect x="30" y="408" width="14" height="4" rx="2"/>'))
    # Lamp above the shop window.
    b.append(f'<g {stroke(2)}><path d="M698 116 V130" fill="none"/>'
             '<path d="M684 140 q14 -16 28 0 z" fill="url(#lemon)"/></g>')
    return svg(W, H, defs, "\n".join(b))


def title_door():
    W, H = DOOR_W, DOOR_H
    defs = gradients("wood", "lemon", "frost", "metal", "sponge")
    defs += ('<linearGradient id="glass" x1="0" y1="0" x2="1" y2="1">'
             f'<stop offset="0" stop-color="{P.GLASS[0]}"/><stop offset="1" stop-color="{P.GLASS[1]}"/></linearGradient>')
    c = W / 2
    b = []
    b.append(f'<path d="{door_shape(W - 2, H - 1)}" transform="translate(1 0.5)" fill="url(#wood)" {stroke(2.5)}/>')
    # Arched window with its cross bars.
    b.append(f'<path d="M{c - 43} 100 V70 A43 43 0 0 1 {c + 43} 70 V100 Z" fill="url(#glass)" {stroke(2)}/>')
    b.append(f'<path d="M{c} 27 V100 M{c - 43} 72 H{c + 43}" fill="none" {stroke(2)}/>')
    b.append(highlight(f'<path d="M{c - 35} 94 L{c - 35} 74 Q{c - 33} 52 {c - 15} 41 L{c - 11} 47 '
                       f'Q{c - 25} 56 {c - 27} 74 L{c - 27} 94 Z"/>'))
    # Two lower panels.
    for y in (150, 236):
        b.append(f'<rect x="18" y="{y}" width="{W - 36}" height="70" rx="10" fill="url(#wood)" {stroke(2)}/>')
        b.append(shade(P.CHOCOLATE[0], f'<rect x="24" y="{y + 52}" width="{W - 48}" height="12" rx="6"/>'))
        b.append(highlight(f'<rect x="26" y="{y + 6}" width="36" height="4" rx="2"/>'))
    # Knob and a hanging plaque with a cupcake.
    b.append(f'<g {stroke(2)}><circle cx="{W - 20}" cy="190" r="7" fill="url(#lemon)"/>'
             f'<path d="M{c - 17} 116 L{c} 104 L{c + 17} 116" fill="none"/>'
             f'<rect x="{c - 30}" y="114" width="60" height="32" rx="11" fill="url(#frost)"/></g>')
    b.append(cupcake(c - 14, 115, 0.7, "sponge"))
    b.append(highlight(f'<circle cx="{W - 22}" cy="188" r="2.2"/>'
                       f'<rect x="{c - 22}" y="118" width="16" height="3" rx="1.5"/>'))
    # Light from the top left on the wood.
    b.append(highlight('<rect x="8" y="120" width="4" height="180" rx="2" opacity="0.6"/>'))
    return svg(W, H, defs, "\n".join(b))


def title_logo():
    W, H = 330, 124
    defs = ('<linearGradient id="letters" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{K.lighter(P.FROSTING[0], 0.25)}"/><stop offset="0.55" stop-color="{P.FROSTING[1]}"/>'
            f'<stop offset="1" stop-color="{K.mix(P.FROSTING[1], P.RIBBON[1], 0.5)}"/></linearGradient>')
    font = 'font-family="Comfortaa" font-weight="bold" font-size="60" text-anchor="middle"'
    whirl = "M36 98 C100 122 250 122 304 90 C318 82 314 68 298 72 C286 76 290 90 304 88"
    b = []
    # A cream whirl under the word.
    b.append(f'<path d="{whirl}" fill="none" stroke="{P.OUTLINE}" stroke-width="12" stroke-linecap="round"/>')
    b.append(f'<path d="{whirl}" fill="none" stroke="{P.CREAM[0]}" stroke-width="7" stroke-linecap="round"/>')
    b.append(f'<text x="165" y="76" {font} fill="{P.OUTLINE}" stroke="{P.OUTLINE}" stroke-width="10" '
             f'stroke-linejoin="round">Bakewhirl</text>')
    b.append(f'<text x="165" y="76" {font} fill="url(#letters)" stroke="{P.WHITE}" stroke-width="1.2" '
             f'stroke-opacity="0.55">Bakewhirl</text>')
    # A strawberry at the whirl's start.
    b.append(f'<g {stroke(2)}><path d="M26 86 c-9 0 -12 9 -7 16 c3 5 5 6 7 7 c2 -1 4 -2 7 -7 '
             f'c5 -7 2 -16 -7 -16 z" fill="{P.BERRY}"/><path d="M19 87 l7 -5 l7 5 l-7 3 z" fill="{P.LEAF}"/></g>')
    b.append(highlight('<ellipse cx="22" cy="93" rx="2" ry="3.5"/><ellipse cx="110" cy="111" rx="26" ry="1.8"/>'))
    return svg(W, H, defs, "\n".join(b))


def title_bar():
    W, H = BAR_W, BAR_H
    defs = ('<linearGradient id="fill" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{P.RIBBON[0]}"/><stop offset="1" stop-color="{P.RIBBON[1]}"/></linearGradient>'
            '<pattern id="candy" width="24" height="24" patternUnits="userSpaceOnUse" '
            f'patternTransform="skewX(-30)"><rect width="10" height="24" fill="{P.WHITE}" opacity="0.3"/></pattern>')
    b = [f'<rect x="1" y="1" width="{W - 2}" height="{H - 2}" rx="{(H - 2) / 2}" fill="url(#fill)" {stroke(1.5)}/>',
         f'<rect x="2" y="2" width="{W - 4}" height="{H - 4}" rx="{(H - 4) / 2}" fill="url(#candy)"/>',
         highlight(f'<rect x="10" y="4" width="{W - 20}" height="5" rx="2.5"/>'),
         shade(P.RIBBON_SHADE, f'<rect x="8" y="{H - 7}" width="{W - 16}" height="3" rx="1.5"/>')]
    return svg(W, H, defs, "\n".join(b))


STUDIO_NAME = "Hearthwhisk"


def title_studio():
    """The studio mark: a whisk whose wires make a heart, and the name."""
    W, H = 170, 70
    defs = gradients("cream", "frost", "metal", "wood")
    outer = "M34 48 C14 36 6 22 14 12 C22 4 31 7 34 15 C37 7 46 4 54 12 C62 22 54 36 34 48 Z"
    inner = "M34 48 C25 36 20 24 24 17 C28 11 33 13 34 19 C35 13 40 11 44 17 C48 24 43 36 34 48 Z"
    wires = f"{outer} {inner} M34 19 V48"
    b = []
    b.append(f'<rect x="1.5" y="1.5" width="{W - 3}" height="{H - 3}" rx="14" fill="url(#cream)" {stroke(1.5)}/>')
    b.append(f'<path d="{outer}" fill="url(#frost)" opacity="0.6"/>')
    b.append(f'<path d="{wires}" fill="none" stroke="{P.OUTLINE}" stroke-width="3.5" stroke-linejoin="round"/>')
    b.append(f'<path d="{wires}" fill="none" stroke="{P.METAL[0]}" stroke-width="1.6" stroke-linejoin="round"/>')
    b.append(f'<g {stroke(1.5)}><rect x="29" y="46" width="10" height="6" rx="2" fill="url(#metal)"/>'
             '<rect x="30" y="51" width="8" height="15" rx="4" fill="url(#wood)"/></g>')
    b.append(highlight('<ellipse cx="19" cy="16" rx="2.5" ry="4" transform="rotate(-30 19 16)"/>'
                       '<rect x="31.5" y="53" width="2" height="9" rx="1"/>'))
    b.append(f'<text x="116" y="37" font-family="Comfortaa" font-weight="bold" font-size="15" '
             f'text-anchor="middle" fill="{P.OUTLINE}">{STUDIO_NAME}</text>')
    b.append(f'<text x="116" y="55" font-family="DejaVu Sans" font-weight="bold" font-size="10" '
             f'letter-spacing="3" text-anchor="middle" fill="{P.WOOD[1]}">STUDIO</text>')
    return svg(W, H, defs, "\n".join(b))


def title_badge():
    """A rosette: a scalloped mint seal with a cupcake and a ribbon."""
    W, H = 104, 116
    defs = gradients("mint", "cream", "frost", "wood", "sponge")
    cx, cy, r = 52, 48, 44
    pts = []
    for i in range(48):
        a = math.pi * 2 * i / 48
        rr = r if i % 2 == 0 else r - 5
        pts.append(f"{cx + rr * math.cos(a):.2f} {cy + rr * math.sin(a):.2f}")
    b = []
    b.append(f'<g {stroke(1.5)}>'
             '<path d="M30 78 L18 112 L32 104 L40 114 L50 82 Z" fill="url(#frost)"/>'
             '<path d="M74 78 L86 112 L72 104 L64 114 L54 82 Z" fill="url(#frost)"/>'
             f'<path d="M{" L".join(pts)} Z" fill="url(#mint)"/>'
             f'<circle cx="{cx}" cy="{cy}" r="31" fill="url(#cream)"/>'
             '</g>')
    b.append(cupcake(33, 24, 0.95))
    b.append(f'<text x="52" y="72" font-family="Comfortaa" font-weight="bold" font-size="10" '
             f'text-anchor="middle" fill="{P.OUTLINE}">FRESH</text>')
    b.append(highlight('<ellipse cx="34" cy="26" rx="6" ry="3"/>'))
    return svg(W, H, defs, "\n".join(b))


# --- cursors: 64x64, the hot spot is the centre (32, 32) --------------------

def cursor_pointer():
    defs = gradients("cream")
    arrow = "M32 32 L32 56 L38 50.5 L43 61 L48.5 58.5 L43.5 48 L51 47.5 Z"
    b = [f'<path d="{arrow}" fill="url(#cream)" {stroke(1.5)}/>',
         highlight('<path d="M34 37 L34 49 L40 43 Z"/>')]
    return svg(64, 64, defs, "\n".join(b))


def glove(finger_len, pressed=False):
    """A pointing glove whose finger tip is at (32, 32)."""
    top = 32
    fl = finger_len
    palm_top = top + fl
    # Drawn at full size, shrunk about the finger tip to fit the cursor box.
    b = ['<g transform="translate(32 32) scale(0.75) translate(-32 -32)">', f'<g {stroke(2)}>',
         # Curled fingers behind the palm.
         f'<rect x="35" y="{palm_top - 2}" width="8" height="11" rx="4" fill="url(#cream)"/>',
         f'<rect x="41" y="{palm_top}" width="8" height="11" rx="4" fill="url(#cream)"/>',
         f'<rect x="47" y="{palm_top + 2}" width="7" height="11" rx="3.5" fill="url(#cream)"/>',
         f'<path d="M29 {palm_top} V{palm_top + 14} C29 {palm_top + 22} 36 {palm_top + 25} 44 {palm_top + 24} '
         f'C51 {palm_top + 23} 54 {palm_top + 18} 54 {palm_top + 10} L29 {palm_top} Z" fill="url(#cream)"/>',
         # The pointing finger.
         f'<rect x="28.5" y="{top}" width="7.5" height="{fl + 14}" rx="3.75" fill="url(#cream)"/>',
         # Thumb.
         f'<path d="M29 {palm_top + 6} C24 {palm_top + 2} 20 {palm_top + 5} 23 {palm_top + 9} '
         f'L30 {palm_top + 15}" fill="url(#cream)"/>',
         # Cuff.
         f'<rect x="32" y="{palm_top + 20}" width="22" height="7" rx="3" '
         f'transform="rotate(-12 43 {palm_top + 23})" fill="url(#frost)"/>',
         '</g>',
         highlight(f'<rect x="30.5" y="{top + 2}" width="2" height="{max(3, fl - 4)}" rx="1"/>')]
    if pressed:
        b.append(f'<g stroke="{P.BERRY}" stroke-width="2" stroke-linecap="round">'
                 '<path d="M24 30 L20 27"/><path d="M32 26 V21"/><path d="M40 30 L44 27"/></g>')
    b.append('</g>')
    return "\n".join(b)


def cursor_hand():
    return svg(64, 64, gradients("cream", "frost"), glove(12))


def cursor_click():
    return svg(64, 64, gradients("cream", "frost"), glove(8, pressed=True))


def cursor_dragging():
    """A closed hand holding on, its knuckles around the hot spot."""
    defs = gradients("cream", "frost")
    b = [f'<g {stroke(1.5)}>',
         '<path d="M19 34 C17 46 22 54 32 55 C42 56 47 48 46 36 Z" fill="url(#cream)"/>']
    for x in (20, 26.5, 33, 39.5):
        b.append(f'<rect x="{x}" y="26" width="7" height="12" rx="3.5" fill="url(#cream)"/>')
    b.append('<path d="M19 40 C14 38 13 44 17 47 L22 50" fill="url(#cream)"/>')
    b.append('<rect x="24" y="54" width="20" height="7" rx="3" fill="url(#frost)"/>')
    b.append('</g>')
    b.append(highlight('<rect x="22" y="28" width="2" height="5" rx="1"/><rect x="28.5" y="28" width="2" '
                       'height="5" rx="1"/>'))
    return svg(64, 64, defs, "\n".join(b))


def cursor_text():
    """An I-beam: chocolate with a cream rim so it shows on dark and light."""
    beam = "M27 19 H37 M32 19 V45 M27 45 H37"
    b = [f'<path d="{beam}" fill="none" stroke="{P.CREAM[0]}" stroke-width="5" stroke-linecap="round"/>',
         f'<path d="{beam}" fill="none" stroke="{P.OUTLINE}" stroke-width="2" stroke-linecap="round"/>']
    return svg(64, 64, "", "\n".join(b))


# --- dialogs: nine-part images, cut in thirds; edges and middle tile ---------

def dialog_box():
    """72x72: a cream panel in a strawberry frosting rim.  Every third is
    24 px, wider than the dialog's 24 px content inset needs."""
    W = H = 72
    b = [f'<rect x="1.25" y="1.25" width="{W - 2.5}" height="{H - 2.5}" rx="20" fill="{K.lighter(P.FROSTING[1], 0.2)}" {stroke(2.5)}/>',
         f'<rect x="9" y="9" width="{W - 18}" height="{H - 18}" rx="12" fill="{P.CREAM[0]}" {stroke(1.5)}/>',
         # Light along the top and left of the rim, shade at the bottom and right.
         f'<path d="M4 24 V20 Q4 4 20 4 H24" fill="none" stroke="{P.WHITE}" stroke-opacity="0.55" '
         f'stroke-width="2.5" stroke-linecap="round"/>',
         f'<path d="M24 4 H48" stroke="{P.WHITE}" stroke-opacity="0.55" stroke-width="2.5"/>',
         f'<path d="M4 24 V48" stroke="{P.WHITE}" stroke-opacity="0.55" stroke-width="2.5"/>',
         f'<path d="M0 {H - 5} H{W}" stroke="{P.FROSTING_SHADE}" stroke-opacity="0.35" stroke-width="3"/>',
         f'<path d="M{W - 5} 0 V{H}" stroke="{P.FROSTING_SHADE}" stroke-opacity="0.35" stroke-width="3"/>']
    # The shade lines must not cross the corners' outline: clip to the rim.
    body = (f'<clipPath id="rim"><rect x="2.5" y="2.5" width="{W - 5}" height="{H - 5}" rx="19"/></clipPath>'
            f'{b[0]}<g clip-path="url(#rim)">{"".join(b[2:])}</g>{b[1]}')
    return svg(W, H, "", body)


def dialog_button():
    """60x36 berry pill; the middle third tiles across the button's width and
    the button is as high as the image."""
    W, H = 60, 36
    defs = ('<linearGradient id="pill" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{P.BUTTON[0]}"/><stop offset="1" stop-color="{P.BUTTON[1]}"/></linearGradient>')
    b = [f'<rect x="1" y="1" width="{W - 2}" height="{H - 2}" rx="16" fill="url(#pill)" {stroke(1.5)}/>',
         f'<path d="M10 7 H{W - 10}" stroke="{P.WHITE}" stroke-opacity="0.55" stroke-width="4" '
         f'stroke-linecap="round"/>',
         f'<path d="M10 {H - 6} H{W - 10}" stroke="{P.BUTTON_SHADE}" stroke-opacity="0.35" stroke-width="3" '
         f'stroke-linecap="round"/>']
    return svg(W, H, defs, "\n".join(b))


# --- the level clock: face 124x130, needle 10x50 turning about (5, 35) --------
# The board draws the needle at x + (face w - needle w) / 2 + 2 and
# y + face h / 2 - needle h + 19, so the pivot lands on (64, 69) of the face.
CLOCK_W, CLOCK_H = 124, 130
CLOCK_CX, CLOCK_CY = 64, 69


def clock_face():
    defs = gradients("mint", "cream", "metal", "frost")
    cx, cy = CLOCK_CX, CLOCK_CY
    b = []
    # Hanger ring at the top (partly off the screen's top edge).
    b.append(f'<g {stroke(2)}><circle cx="{cx}" cy="12" r="8" fill="none" stroke-width="6"/>'
             f'<circle cx="{cx}" cy="12" r="8" fill="none" stroke="{P.STEEL}" stroke-width="2.5"/></g>')
    # Little feet.
    b.append(f'<g {stroke(2)}><rect x="{cx - 40}" y="{cy + 44}" width="16" height="12" rx="5" '
             f'transform="rotate(20 {cx - 32} {cy + 50})" fill="url(#metal)"/>'
             f'<rect x="{cx + 24}" y="{cy + 44}" width="16" height="12" rx="5" '
             f'transform="rotate(-20 {cx + 32} {cy + 50})" fill="url(#metal)"/></g>')
    b.append(f'<circle cx="{cx}" cy="{cy}" r="54" fill="url(#mint)" {stroke(2.5)}/>')
    b.append(f'<circle cx="{cx}" cy="{cy}" r="44" fill="url(#cream)" {stroke(1.5)}/>')
    # Twelve ticks; four longer ones; a heart at the top.
    ticks = []
    for i in range(12):
        a = math.pi * 2 * i / 12
        r1 = 36 if i % 3 == 0 else 39
        if i == 0:
            continue
        x1, y1 = cx + r1 * math.sin(a), cy - r1 * math.cos(a)
        x2, y2 = cx + 42 * math.sin(a), cy - 42 * math.cos(a)
        ticks.append(f'<path d="M{x1:.2f} {y1:.2f} L{x2:.2f} {y2:.2f}"/>')
    b.append(f'<g stroke="{P.OUTLINE}" stroke-width="2.5" stroke-linecap="round">{"".join(ticks)}</g>')
    b.append(f'<path d="M{cx} {cy - 31} C{cx - 9} {cy - 37} {cx - 6} {cy - 45} {cx} {cy - 40} '
             f'C{cx + 6} {cy - 45} {cx + 9} {cy - 37} {cx} {cy - 31} Z" fill="{P.BERRY}" {stroke(1)}/>')
    b.append(highlight(f'<path d="M{cx - 44} {cy - 8} A46 46 0 0 1 {cx - 8} {cy - 46} L{cx - 6} {cy - 42} '
                       f'A42 42 0 0 0 {cx - 40} {cy - 6} Z"/>'
                       f'<ellipse cx="{cx - 28}" cy="{cy - 30}" rx="8" ry="3" transform="rotate(-45 {cx - 28} '
                       f'{cy - 30})"/>'))
    b.append(shade(P.MINT_SHADE, f'<path d="M{cx + 50} {cy + 10} A52 52 0 0 1 {cx + 10} {cy + 50} '
                              f'L{cx + 8} {cy + 45} A46 46 0 0 0 {cx + 45} {cy + 8} Z"/>'))
    return svg(CLOCK_W, CLOCK_H, defs, "\n".join(b))


def clock_needle():
    """Points up; it turns about (5, 35), its hub."""
    W, H = 10, 50
    b = [f'<path d="M5 2 L8.2 33 L1.8 33 Z" fill="{P.BERRY}" {stroke(1)}/>',
         f'<path d="M5 37 L5 46" stroke="{P.OUTLINE}" stroke-width="2.5" stroke-linecap="round"/>',
         f'<circle cx="5" cy="35" r="4" fill="{P.LEMON[0]}" {stroke(1)}/>',
         highlight('<path d="M4.4 8 L4 28 L3.2 28 Z"/>')]
    return svg(W, H, "", "\n".join(b))


PICTURES = {
    "title/background": title_background,
    "title/door": title_door,
    "title/logo": title_logo,
    "title/bar": title_bar,
    "title/studio": title_studio,
    "title/badge": title_badge,
    "cursors/pointer": cursor_pointer,
    "cursors/hand": cursor_hand,
    "cursors/dragging": cursor_dragging,
    "cursors/text": cursor_text,
    "cursors/click": cursor_click,
    "dialog/box": dialog_box,
    "dialog/button": dialog_button,
    "clock/face": clock_face,
    "clock/needle": clock_needle,
}


def main():
    for name, draw in PICTURES.items():
        path = os.path.join(IMAGES, name + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="ascii") as f:
            f.write(draw())


if __name__ == "__main__":
    main()
