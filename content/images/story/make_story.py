#!/usr/bin/env python3
"""The story's pictures: the comics that open a new career (Posy takes over
her grandmother's cake shop), the won career's last picture, the game-over
storm and the shop tutorial's background, written as SVG beside the PNG that
scripts/make-content.sh renders from each, with their rows of the resource
table in resources-rows-story.tsv.

Sizes follow the places the game draws them at (800x600 screen):
- page1..page3, final: 800x600, whole-screen comic pages.  No words in the
  pictures but the shop's signs; the button sits over the bottom right
  corner (730, 550, 64x40), on the final picture the end button at
  (560, 530, 200x52), and the final picture's text goes on the paper banner
  at the top (150..650, 18..112), in black.
- button, button-over: 64x40, a round arrow; button-end, button-end-over:
  200x52, a gold-trimmed ribbon with an arrow.  The layouts give them no
  labels.
- gameover: 800x600, the shop at night in the rain, its door closed, with a
  paper note on the left for the texts (40..372, 372..548) in black.
- gameover-dark: 800x600, the lightning's light laid over the sky with its
  bolt; drawn at the flash's alpha.
- gameover-flash: 300x300, a pale glow of rays that turns about (150, 174),
  placed so that this lands on (598, 213), behind Posy's head.
- gameover-posy: 172x300 at (512, 113): Posy in the rain, sad, her feet on
  the pavement at screen y 410.
- cloud1..cloud5: storm clouds, 4 cells each in one column, that drift over
  the sky along the layout's curves while their outline boils.
- shop-tutorial: 800x600, the shop's back room: a wide chalkboard for the
  slides' white texts (60..740, 300..520), shelves of boxes and the till.

    python3 content/images/story/make_story.py
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True   # leave no caches beside the sources
sys.path.insert(0, os.path.join(HERE, "..", ".."))
from art import cake, cupcake  # noqa: E402  (the house cake and cupcake)
import drawkit as K  # noqa: E402  (art puts content/images on the path)
import palette as P  # noqa: E402
from drawkit import grad, gradients, highlight, shade, stroke, svg  # noqa: E402

W, H = 800, 600
SIGN_FONT = 'font-family="Comfortaa" font-weight="bold"'


def f(v):
    return K.fmt(v)


# ---------------------------------------------------------------- defs
def defs(*extra):
    """The house gradients and the story's own."""
    own = (grad("paper", *P.COMIC_PAPER) + grad("skin", *P.SKIN) + grad("hair", *P.HAIR)
           + grad("apron", *P.FROSTING) + grad("dress", *P.BLUEBERRY) + grad("linen", *P.LINEN)
           + grad("granny", *P.GRANNY_HAIR) + grad("cardigan", *P.CARDIGAN) + grad("gold", *P.GOLD)
           + grad("button", *P.BUTTON) + grad("red", *P.RED) + grad("glass", *P.GLASS)
           + grad("storm", *P.STORM_SKY) + grad("cloud", *P.STORM_CLOUD) + grad("street", *P.STORM_STREET)
           + grad("bolt", *P.LIGHTNING) + grad("grass", *P.GRASS) + grad("shoe", *P.CHOCOLATE)
           + grad("awning", *P.RIBBON) + grad("board", *P.BAIZE) + grad("memo", *P.MEMO))
    return gradients("sponge", "frost", "choc", "cream", "mint", "blue", "lemon", "wood", "metal", "plate",
                     "sky", "glow") + own + "".join(extra)


# ---------------------------------------------------------------- people
def capsule(x1, y1, x2, y2, width, fill, sw):
    """A limb: a round-ended stroke outlined in chocolate."""
    return (f'<path d="M{f(x1)} {f(y1)} L{f(x2)} {f(y2)}" stroke="{P.OUTLINE}" stroke-width="{f(width + 2 * sw)}" '
            f'stroke-linecap="round"/>'
            f'<path d="M{f(x1)} {f(y1)} L{f(x2)} {f(y2)}" stroke="{fill}" stroke-width="{f(width)}" '
            f'stroke-linecap="round"/>')


ARMS = {
    # (left hand, right hand) relative to the figure's feet centre, figure
    # 200 units high.
    "down": ((-34, 150), (34, 150)),
    "wave": ((-34, 150), (46, 62)),
    "cheer": ((-48, 58), (48, 58)),
    "hold": ((-14, 128), (14, 128)),
    "give": ((-34, 150), (62, 118)),
    "hug": ((-10, 122), (12, 118)),
    "point": ((-34, 150), (58, 96)),
}


def face(expr, sw, cx=0, cy=56):
    """Dot eyes with a glint, blush and a mouth for the expression."""
    b = []
    ex, ey = 12, cy + 2
    if expr == "joy":
        for s in (-1, 1):
            b.append(f'<path d="M{cx + s * ex - 5} {ey + 1} q5 -6 10 0" fill="none" {stroke(sw)}/>')
    else:
        for s in (-1, 1):
            b.append(f'<circle cx="{cx + s * ex}" cy="{ey}" r="4" fill="{P.OUTLINE}"/>'
                     f'<circle cx="{cx + s * ex + 1.3}" cy="{ey - 1.5}" r="1.4" fill="{P.WHITE}"/>')
    if expr == "sad":
        for s in (-1, 1):
            b.append(f'<path d="M{cx + s * 6} {ey - 11} L{cx + s * 18} {ey - 8}" fill="none" {stroke(sw)}/>')
    b.append(f'<g fill="{P.FROSTING[1]}" opacity="0.55"><ellipse cx="{cx - 22}" cy="{cy + 12}" rx="6" ry="4"/>'
             f'<ellipse cx="{cx + 22}" cy="{cy + 12}" rx="6" ry="4"/></g>')
    my = cy + 17
    if expr in ("happy", "joy"):
        b.append(f'<path d="M{cx - 7} {my - 2} q7 8 14 0 z" fill="{P.MOUTH}" {stroke(sw * 0.8)}/>')
    elif expr == "smile":
        b.append(f'<path d="M{cx - 6} {my - 1} q6 5 12 0" fill="none" {stroke(sw)}/>')
    elif expr == "sad":
        b.append(f'<path d="M{cx - 6} {my + 3} q6 -6 12 0" fill="none" {stroke(sw)}/>')
        b.append(f'<path d="M{cx + 17} {ey + 6} q-3 6 0 8 q3 -2 0 -8 z" fill="{P.GLASS[1]}" {stroke(sw * 0.6)}/>')
    elif expr == "oh":
        b.append(f'<ellipse cx="{cx}" cy="{my + 1}" rx="4" ry="5" fill="{P.MOUTH}" {stroke(sw * 0.8)}/>')
    return "".join(b)


def posy(x, y, s, expr="happy", arms="down", holding=""):
    """Posy standing with her feet centred on (x, y), 200 s high: a big round
    head (a third of her height), warm brown hair in a bun, a white cap, a
    blueberry dress under her pink apron."""
    sw = 2.5 / s if s >= 0.8 else 1.5 / s
    left, right = ARMS[arms]
    b = [f'<g transform="translate({f(x)} {f(y - 200 * s)}) scale({f(s)})">']
    b.append(f'<ellipse cx="0" cy="199" rx="40" ry="6" fill="{P.OUTLINE}" opacity="0.18"/>')
    # Legs and shoes.
    for side in (-1, 1):
        b.append(capsule(side * 10, 160, side * 11, 190, 9, P.SKIN[0], sw))
        b.append(f'<path d="M{side * 11 - 9} 196 q0 -9 9 -9 q{side * 9} 0 {side * 12} 9 z" fill="url(#shoe)" '
                 f'{stroke(sw)}/>')
    # Dress and apron.
    b.append(f'<path d="M-20 92 Q-26 130 -36 168 Q0 176 36 168 Q26 130 20 92 Z" fill="url(#dress)" {stroke(sw)}/>')
    b.append(f'<path d="M-15 104 Q-20 136 -27 164 Q0 170 27 164 Q20 136 15 104 Z" fill="url(#apron)" {stroke(sw)}/>')
    b.append(f'<path d="M-12 104 Q0 98 12 104 L10 92 H-10 Z" fill="url(#apron)" {stroke(sw)}/>')
    b.append(K.heart(0, 142, 5, P.WHITE, sw * 0.7))
    b.append(shade(P.FROSTING_SHADE, '<path d="M10 108 Q16 136 22 160 L26 163 Q20 136 15 104 Z"/>'))
    # Arms (behind the hands' objects).
    for sx, (hx, hy) in ((-1, left), (1, right)):
        b.append(capsule(sx * 18, 100, hx, hy, 10, P.BLUEBERRY[0], sw))
        b.append(f'<circle cx="{hx}" cy="{hy}" r="7" fill="url(#skin)" {stroke(sw)}/>')
    if holding:
        b.append(holding)
    # Head: bun and hair behind, face, fringe, cap.
    b.append(f'<circle cx="-30" cy="24" r="15" fill="url(#hair)" {stroke(sw)}/>')
    b.append(f'<ellipse cx="0" cy="54" rx="42" ry="40" fill="url(#hair)" {stroke(sw)}/>')
    b.append(f'<ellipse cx="0" cy="60" rx="34" ry="31" fill="url(#skin)" {stroke(sw)}/>')
    b.append(f'<path d="M-36 52 Q-30 26 0 24 Q30 26 36 52 Q24 38 8 42 Q4 34 -6 40 Q-22 36 -36 52 Z" '
             f'fill="url(#hair)" {stroke(sw)}/>')
    b.append(f'<path d="M-30 26 Q-34 6 -14 4 Q-6 -8 10 0 Q30 -2 30 22 Q0 14 -30 26 Z" fill="url(#linen)" '
             f'{stroke(sw)}/>')
    b.append(f'<path d="M-32 28 Q0 16 32 24 L32 30 Q0 22 -32 34 Z" fill="url(#linen)" {stroke(sw)}/>')
    b.append(face(expr, sw, 0, 60))
    b.append(highlight('<ellipse cx="-14" cy="36" rx="9" ry="3"/><ellipse cx="-10" cy="6" rx="7" ry="3"/>'))
    b.append('</g>')
    return "".join(b)


def granny(x, y, s, expr="smile", arms="down", holding=""):
    """Posy's grandmother, who baked here before her: a little shorter,
    silver hair in a bun on top, round glasses, a lilac cardigan and a cream
    apron."""
    sw = 2.5 / s if s >= 0.8 else 1.5 / s
    left, right = ARMS[arms]
    b = [f'<g transform="translate({f(x)} {f(y - 200 * s)}) scale({f(s)})">']
    b.append(f'<ellipse cx="0" cy="199" rx="40" ry="6" fill="{P.OUTLINE}" opacity="0.18"/>')
    for side in (-1, 1):
        b.append(capsule(side * 10, 166, side * 11, 190, 9, P.SKIN[0], sw))
        b.append(f'<path d="M{side * 11 - 9} 196 q0 -9 9 -9 q{side * 9} 0 {side * 12} 9 z" fill="url(#shoe)" '
                 f'{stroke(sw)}/>')
    b.append(f'<path d="M-24 98 Q-32 134 -40 172 Q0 180 40 172 Q32 134 24 98 Z" fill="url(#cardigan)" '
             f'{stroke(sw)}/>')
    b.append(f'<path d="M-16 112 Q-20 140 -26 168 Q0 174 26 168 Q20 140 16 112 Z" fill="url(#cream)" {stroke(sw)}/>')
    b.append(f'<circle cx="0" cy="104" r="3" fill="{P.WHITE}" {stroke(sw * 0.6)}/>')
    for sx, (hx, hy) in ((-1, left), (1, right)):
        b.append(capsule(sx * 20, 106, hx, hy + 6, 11, P.CARDIGAN[0], sw))
        b.append(f'<circle cx="{hx}" cy="{hy + 6}" r="7" fill="url(#skin)" {stroke(sw)}/>')
    if holding:
        b.append(holding)
    b.append(f'<circle cx="0" cy="20" r="17" fill="url(#granny)" {stroke(sw)}/>')
    b.append(f'<ellipse cx="0" cy="62" rx="41" ry="38" fill="url(#granny)" {stroke(sw)}/>')
    b.append(f'<ellipse cx="0" cy="66" rx="33" ry="30" fill="url(#skin)" {stroke(sw)}/>')
    b.append(f'<path d="M-36 58 Q-30 32 0 30 Q30 32 36 58 Q20 42 0 44 Q-20 42 -36 58 Z" fill="url(#granny)" '
             f'{stroke(sw)}/>')
    b.append(face(expr, sw, 0, 64))
    for sxx in (-12, 12):
        b.append(f'<circle cx="{sxx}" cy="66" r="8.5" fill="none" {stroke(sw * 0.8)}/>')
    b.append(f'<path d="M-3.5 66 H3.5" {stroke(sw * 0.8)}/>')
    b.append(highlight('<ellipse cx="-12" cy="42" rx="9" ry="3"/>'))
    b.append('</g>')
    return "".join(b)


def shopper(x, y, s, top, hair, expr="happy", arms="down", hat=None):
    """A customer of the shop in the customers' look: a round head a third
    of the height, one strong colour."""
    sw = 2.5 / s if s >= 0.8 else 1.5 / s
    left, right = ARMS[arms]
    b = [f'<g transform="translate({f(x)} {f(y - 200 * s)}) scale({f(s)})">']
    b.append(f'<ellipse cx="0" cy="199" rx="38" ry="6" fill="{P.OUTLINE}" opacity="0.18"/>')
    for side in (-1, 1):
        b.append(capsule(side * 11, 156, side * 12, 190, 11, P.SLATE[0], sw))
        b.append(f'<path d="M{side * 12 - 9} 196 q0 -9 9 -9 q{side * 9} 0 {side * 12} 9 z" fill="url(#shoe)" '
                 f'{stroke(sw)}/>')
    b.append(f'<path d="M-24 94 Q-30 130 -30 160 H30 Q30 130 24 94 Z" fill="{top}" {stroke(sw)}/>')
    for sx, (hx, hy) in ((-1, left), (1, right)):
        b.append(capsule(sx * 20, 102, hx, hy, 10, top, sw))
        b.append(f'<circle cx="{hx}" cy="{hy}" r="7" fill="url(#skin)" {stroke(sw)}/>')
    b.append(f'<ellipse cx="0" cy="54" rx="41" ry="39" fill="{hair}" {stroke(sw)}/>')
    b.append(f'<ellipse cx="0" cy="60" rx="34" ry="31" fill="url(#skin)" {stroke(sw)}/>')
    b.append(f'<path d="M-36 50 Q-32 22 0 20 Q32 22 36 50 Q28 36 10 36 Q0 28 -10 36 Q-28 36 -36 50 Z" fill="{hair}" '
             f'{stroke(sw)}/>')
    if hat:
        b.append(f'<path d="M-30 30 Q-28 2 0 2 Q28 2 30 30 Z" fill="{hat}" {stroke(sw)}/>'
                 f'<path d="M-38 30 H38" {stroke(sw * 1.6)}/>')
    b.append(face(expr, sw, 0, 60))
    b.append(highlight('<ellipse cx="-14" cy="34" rx="9" ry="3"/>'))
    b.append('</g>')
    return "".join(b)


# ---------------------------------------------------------------- things
def key(x, y, s, rot=0):
    """A big old brass shop key."""
    return (f'<g transform="translate({f(x)} {f(y)}) rotate({rot}) scale({f(s)})"><g {stroke(2 / s)}>'
            '<path d="M-6 -4 H44 V4 H36 V14 H30 V4 H24 V10 H18 V4 H-6 Z" fill="url(#gold)"/>'
            '<circle cx="-18" cy="0" r="14" fill="url(#gold)"/></g>'
            f'<circle cx="-18" cy="0" r="6" fill="{P.GOLD_SHADE}" {stroke(1.5 / s)}/>'
            + highlight('<ellipse cx="-22" cy="-8" rx="5" ry="2"/><rect x="0" y="-2.5" width="34" height="2" rx="1"/>')
            + '</g>')


def sparkle(x, y, r, colour=None):
    c = colour or P.SPARK
    return (f'<path d="M{f(x)} {f(y - r)} Q{f(x + r * 0.18)} {f(y - r * 0.18)} {f(x + r)} {f(y)} '
            f'Q{f(x + r * 0.18)} {f(y + r * 0.18)} {f(x)} {f(y + r)} Q{f(x - r * 0.18)} {f(y + r * 0.18)} '
            f'{f(x - r)} {f(y)} Q{f(x - r * 0.18)} {f(y - r * 0.18)} {f(x)} {f(y - r)} Z" fill="{c}" '
            f'{stroke(1.2)}/>')


def coin(x, y, r):
    return (f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="url(#gold)" {stroke(1.5)}/>'
            f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r * 0.6)}" fill="none" stroke="{P.GOLD_EMBOSS}" '
            f'stroke-width="1.5"/>' + highlight(f'<ellipse cx="{f(x - r * 0.35)}" cy="{f(y - r * 0.4)}" '
                                                 f'rx="{f(r * 0.3)}" ry="{f(r * 0.15)}"/>'))


def box(x, y, w, h, fill="url(#frost)", ribbon=P.BERRY):
    """A cake box tied with a ribbon."""
    return (f'<g {stroke(1.5)}><rect x="{x}" y="{y}" width="{w}" height="{h}" rx="3" fill="{fill}"/>'
            f'<rect x="{x + w / 2 - 3}" y="{y}" width="6" height="{h}" fill="{ribbon}"/>'
            f'<path d="M{x + w / 2} {y} q-12 -12 -14 -2 q2 6 14 2 q12 -12 14 -2 q-2 6 -14 2 z" fill="{ribbon}"/></g>')


def sign_board(x, y, w, h, text, size, colour=None, fill="url(#cream)"):
    """A hanging sign with painted letters: the only words in the story's
    pictures."""
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="8" fill="{fill}" {stroke(2.5)}/>'
            + highlight(f'<rect x="{x + 8}" y="{y + 4}" width="{w - 16}" height="3" rx="1.5"/>')
            + f'<text x="{x + w / 2}" y="{y + h / 2 + size * 0.36}" text-anchor="middle" {SIGN_FONT} '
              f'font-size="{size}" fill="{colour or P.BERRY}">{text}</text>')


def awning(x, y, w, n=8, deep=40):
    stripes = []
    sw = w / n
    for k in range(n):
        fill = "url(#awning)" if k % 2 == 0 else "url(#linen)"
        stripes.append(f'<path d="M{f(x + k * sw)} {y} H{f(x + (k + 1) * sw)} V{y + deep} '
                       f'Q{f(x + (k + 0.5) * sw)} {y + deep + 14} {f(x + k * sw)} {y + deep} Z" fill="{fill}" '
                       f'{stroke(2)}/>')
    return "".join(stripes)


def shop_front(x, y, w, h, sign="Bakewhirl", door_sign="OPEN", night=False, worn=False):
    """The family shop seen from the street: the name board, a striped
    awning, the window of cakes and the door with its little sign."""
    wall = "url(#cream)" if not worn else "url(#sponge)"
    b = [f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{wall}" {stroke(2.5)}/>']
    b.append(sign_board(x + w * 0.18, y + 10, w * 0.64, 46, sign, 30))
    b.append(awning(x - 6, y + 66, w + 12, 10, 36))
    # Window with the cakes.
    wx, wy, ww, wh = x + 20, y + 128, w * 0.5, h - 150
    b.append(f'<rect x="{f(wx)}" y="{wy}" width="{f(ww)}" height="{wh}" rx="6" '
             f'fill="{"url(#glow)" if night else "url(#glass)"}" {stroke(2.5)}/>')
    b.append(f'<rect x="{f(wx)}" y="{f(wy + wh - 22)}" width="{f(ww)}" height="22" fill="url(#wood)" {stroke(2)}/>')
    b.append(cake(wx + 6, wy + wh - 104, 0.55))
    b.append(cupcake(wx + ww - 50, wy + wh - 56, 0.9, "mint"))
    b.append(cupcake(wx + ww - 90, wy + wh - 56, 0.9, "lemon"))
    if worn:
        b.append(f'<g stroke="{P.CREAM_SHADE}" stroke-width="2" opacity="0.6" fill="none">'
                 f'<path d="M{f(wx + 8)} {wy + 8} l30 30 M{f(wx + 8)} {wy + 24} l14 14 M{f(wx + ww - 10)} {wy + 8} '
                 f'l-26 26"/></g>')
    else:
        b.append(highlight(f'<path d="M{f(wx + 10)} {wy + 40} l30 -30 v12 l-30 30 z"/>'))
    # Door.
    dx, dw = x + w * 0.62, w * 0.28
    b.append(f'<rect x="{f(dx)}" y="{y + 124}" width="{f(dw)}" height="{h - 124}" rx="6" fill="url(#wood)" '
             f'{stroke(2.5)}/>')
    b.append(f'<rect x="{f(dx + 10)}" y="{y + 136}" width="{f(dw - 20)}" height="{f((h - 124) * 0.38)}" rx="4" '
             f'fill="{"url(#glow)" if night else "url(#glass)"}" {stroke(2)}/>')
    b.append(f'<circle cx="{f(dx + dw - 12)}" cy="{y + 124 + (h - 124) * 0.6}" r="4" fill="url(#gold)" '
             f'{stroke(1.5)}/>')
    if door_sign:
        sw_ = min(dw - 12, 86)
        b.append(f'<path d="M{f(dx + dw / 2 - 16)} {y + 150} L{f(dx + dw / 2)} {y + 136} L{f(dx + dw / 2 + 16)} '
                 f'{y + 150}" fill="none" {stroke(1.5)}/>')
        b.append(sign_board(dx + dw / 2 - sw_ / 2, y + 150, sw_, 28, door_sign, 15,
                            P.LEAF if door_sign == "OPEN" else P.BERRY))
    return "".join(b)


def oven(x, y, s, hot=True):
    return (f'<g transform="translate({x} {y}) scale({s})"><g {stroke(2.5 / s)}>'
            '<rect x="0" y="0" width="120" height="130" rx="10" fill="url(#metal)"/>'
            f'<rect x="14" y="34" width="92" height="70" rx="8" fill="{"url(#glow)" if hot else "url(#choc)"}"/>'
            '<rect x="30" y="12" width="60" height="10" rx="5" fill="url(#plate)"/></g>'
            + (cake(30, 38, 0.38) if hot else "")
            + f'<circle cx="100" cy="17" r="5" fill="{P.BERRY}" {stroke(1.5 / s)}/>'
            + highlight('<rect x="10" y="4" width="60" height="4" rx="2"/>') + '</g>')


def display_case(x, y, w, h, full=True):
    b = [f'<rect x="{x}" y="{y + h - 50}" width="{w}" height="50" fill="url(#wood)" {stroke(2.5)}/>',
         f'<rect x="{x + 6}" y="{y}" width="{w - 12}" height="{h - 50}" rx="10" fill="url(#glass)" '
         f'fill-opacity="0.8" {stroke(2.5)}/>']
    if full:
        n = max(1, int((w - 20) // 96))
        for k in range(n):
            b.append(cake(x + 14 + k * 96, y + h - 150, 0.6))
    b.append(highlight(f'<path d="M{x + 20} {y + 30} l24 -20 v10 l-24 20 z"/>'))
    return "".join(b)


def broom(x, y, s, rot=0):
    return (f'<g transform="translate({x} {y}) rotate({rot}) scale({s})"><g {stroke(2 / s)}>'
            '<rect x="-3" y="-90" width="6" height="96" rx="3" fill="url(#wood)"/>'
            '<path d="M-16 6 H16 L22 40 H-22 Z" fill="url(#lemon)"/></g></g>')


def bowl(x, y, s):
    return (f'<g transform="translate({x} {y}) scale({s})"><g {stroke(2 / s)}>'
            '<path d="M-8 -30 L10 -4" fill="none"/>'
            '<path d="M-30 -6 H30 Q28 22 0 24 Q-28 22 -30 -6 Z" fill="url(#blue)"/>'
            '<ellipse cx="0" cy="-6" rx="30" ry="6" fill="url(#cream)"/></g>'
            + highlight('<ellipse cx="-16" cy="4" rx="5" ry="2"/>') + '</g>')


def hearts(points, size=8):
    return "".join(K.heart(x, y, size, P.HEART[0], 1.5) for x, y in points)


def cobweb(x, y, r, flip=1):
    lines = "".join(f'<path d="M{x} {y} L{f(x + flip * r * math.cos(a))} {f(y + r * math.sin(a))}"/>'
                    for a in (0.1, 0.6, 1.1, 1.5))
    arcs = "".join(f'<path d="M{f(x + flip * k * math.cos(0.1))} {f(y + k * math.sin(0.1))} '
                   f'Q{f(x + flip * k * 0.9)} {f(y + k * 0.9)} {f(x + flip * k * math.cos(1.5))} '
                   f'{f(y + k * math.sin(1.5))}"/>' for k in (r * 0.4, r * 0.7, r * 0.95))
    return f'<g fill="none" stroke="{P.METAL[1]}" stroke-width="1.5" opacity="0.8">{lines}{arcs}</g>'


def dust(points):
    return "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{P.STORM[0]}" opacity="0.7" {stroke(1)}/>'
                   for x, y, r in points)


# ---------------------------------------------------------------- panels
def panel(x, y, w, h, body, bg="url(#sky)"):
    """One panel of a comic page: its own background and drawing, clipped
    to a rounded frame with the outline on top."""
    cid = "p%d_%d" % (x, y)
    return (f'<clipPath id="{cid}"><rect x="{x}" y="{y}" width="{w}" height="{h}" rx="12"/></clipPath>'
            f'<g clip-path="url(#{cid})"><rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{bg}"/>{body}</g>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="12" fill="none" {stroke(3)}/>')


def page(panels):
    b = [f'<rect width="{W}" height="{H}" fill="url(#paper)"/>']
    b.extend(panels)
    return svg(W, H, defs(), "\n".join(b))


def street(x, y, w, h):
    """Pavement and kerb along a panel's foot."""
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#metal)" {stroke(2)}/>'
            + "".join(f'<path d="M{x + k} {y} l-10 {h}" stroke="{P.METAL[1]}" stroke-width="2"/>'
                      for k in range(40, w, 70)))


def sun(x, y, r):
    rays = "".join(f'<path d="M{f(x + r * 1.25 * math.cos(a))} {f(y + r * 1.25 * math.sin(a))} '
                   f'L{f(x + r * 1.6 * math.cos(a))} {f(y + r * 1.6 * math.sin(a))}" stroke="{P.GOLD[1]}" '
                   f'stroke-width="4" stroke-linecap="round"/>' for a in [k * math.pi / 6 for k in range(12)])
    return rays + f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#lemon)" {stroke(2)}/>'


def puff(x, y, s, fill="url(#plate)", sw=2):
    return (f'<path transform="translate({x} {y}) scale({s})" d="M0 30 Q-4 12 14 12 Q18 -4 38 4 Q52 -6 62 10 '
            f'Q80 10 76 30 Z" fill="{fill}" {stroke(sw / s)}/>')


def page1():
    """Grandmother hands Posy the key of the family shop."""
    a = [sun(700, 50, 24), puff(40, 30, 1.2), puff(520, 60, 0.9),
         f'<rect x="12" y="60" width="120" height="200" fill="url(#sponge)" {stroke(2.5)}/>',
         f'<rect x="628" y="70" width="170" height="200" fill="url(#mint)" {stroke(2.5)}/>',
         shop_front(190, 40, 400, 212, worn=True, door_sign=""),
         street(12, 240, 776, 60),
         granny(560, 262, 0.8, "smile", "wave"),
         posy(150, 268, 0.82, "oh", "hold", holding=box(-26, 112, 52, 34, fill="url(#sponge)", ribbon=P.CHOCOLATE[0])),
         cobweb(190, 168, 28), cobweb(388, 168, 22, -1)]
    b = [f'<rect x="12" y="304" width="380" height="284" fill="url(#cream)"/>',
         f'<rect x="12" y="520" width="380" height="70" fill="url(#wood)" {stroke(2.5)}/>',
         granny(120, 575, 1.3, "smile", "give", holding=key(52, 115, 0.9, -20)),
         posy(300, 580, 1.3, "oh", "hug"),
         hearts([(200, 350), (222, 330)], 9)]
    c = [f'<rect x="404" y="304" width="384" height="284" fill="url(#lemon)"/>',
         sparkle(470, 360, 18), sparkle(720, 350, 14), sparkle(690, 470, 10), sparkle(450, 500, 12),
         posy(596, 600, 1.45, "joy", "cheer", holding=key(48, 44, 1.0, -35)),
         hearts([(520, 340), (676, 330), (500, 420)], 8)]
    return page([panel(12, 12, 776, 280, "".join(a)), panel(12, 304, 380, 284, "".join(b), "url(#cream)"),
                 panel(404, 304, 384, 284, "".join(c), "url(#lemon)")])


def page2():
    """Posy sweeps the dusty shop, bakes, and fills the window."""
    a = [f'<rect x="12" y="12" width="380" height="210" fill="url(#sponge)"/>',
         f'<rect x="12" y="222" width="380" height="70" fill="url(#wood)" {stroke(2.5)}/>',
         cobweb(12, 12, 70), cobweb(392, 12, 56, -1),
         oven(40, 100, 0.95, hot=False),
         posy(270, 286, 0.95, "smile", "hold", holding=broom(24, 150, 1.0, 35)),
         dust([(320, 270, 6), (336, 262, 4), (346, 274, 5), (206, 276, 5)])]
    b = [f'<rect x="404" y="12" width="384" height="210" fill="url(#mint)"/>',
         f'<rect x="404" y="222" width="384" height="70" fill="url(#wood)" {stroke(2.5)}/>',
         oven(636, 92, 1.0, hot=True),
         posy(520, 286, 0.95, "happy", "hold", holding=bowl(0, 138, 0.9)),
         sparkle(700, 76, 10), sparkle(760, 120, 8),
         f'<g fill="none" stroke="{P.WHITE}" stroke-width="3" stroke-linecap="round" opacity="0.8">'
         f'<path d="M672 80 q-8 -12 0 -22 q8 -10 0 -22"/><path d="M706 80 q-8 -12 0 -22 q8 -10 0 -22"/></g>']
    c = [f'<rect x="12" y="304" width="776" height="196" fill="url(#frost)"/>',
         "".join(f'<rect x="{12 + k * 48}" y="304" width="24" height="196" fill="{P.WHITE}" opacity="0.35"/>'
                 for k in range(17)),
         f'<rect x="12" y="500" width="776" height="90" fill="url(#wood)" {stroke(2.5)}/>',
         display_case(60, 400, 420, 170),
         posy(570, 586, 1.05, "joy", "wave"),
         granny(680, 586, 0.9, "happy", "cheer"),
         sparkle(120, 350, 14), sparkle(440, 340, 12), sparkle(300, 380, 9)]
    return page([panel(12, 12, 380, 280, "".join(a)), panel(404, 12, 384, 280, "".join(b)),
                 panel(12, 304, 776, 284, "".join(c))])


def page3():
    """The shop opens: customers queue, Posy serves the first cake."""
    a = [sun(90, 56, 26), puff(560, 26, 1.0), puff(250, 40, 0.8),
         f'<rect x="12" y="66" width="140" height="200" fill="url(#blue)" {stroke(2.5)}/>',
         shop_front(170, 40, 380, 212, door_sign="OPEN"),
         street(12, 240, 776, 60),
         posy(120, 270, 0.8, "joy", "wave"),
         shopper(600, 276, 0.8, P.LILAC[0], P.GINGER[0], "happy"),
         shopper(670, 280, 0.7, P.SPROUT[0], P.HAIR[1], "happy", hat=P.LEMON[1]),
         shopper(740, 280, 0.8, P.NAVY[0], P.CHOCOLATE[1], "smile"),
         hearts([(640, 120), (700, 136)], 8)]
    b = [f'<rect x="12" y="304" width="500" height="284" fill="url(#cream)"/>',
         f'<rect x="12" y="470" width="500" height="120" fill="url(#wood)" {stroke(2.5)}/>',
         posy(150, 560, 1.25, "happy", "give", holding=cake(34, 58, 0.5)),
         shopper(390, 570, 1.25, P.LILAC[0], P.GINGER[0], "joy", "hold"),
         hearts([(300, 340), (326, 360), (280, 372)], 9), coin(290, 488, 12), coin(316, 494, 12)]
    c = [f'<rect x="524" y="304" width="264" height="284" fill="url(#lemon)"/>',
         sparkle(560, 340, 14), sparkle(760, 360, 10),
         posy(650, 620, 1.5, "joy", "cheer"),
         hearts([(560, 480), (744, 470)], 9)]
    return page([panel(12, 12, 776, 280, "".join(a)), panel(12, 304, 500, 284, "".join(b), "url(#cream)"),
                 panel(524, 304, 264, 284, "".join(c), "url(#lemon)")])


def confetti(seed, n, area):
    rnd = random.Random(seed)
    x0, y0, x1, y1 = area
    colours = [P.BERRY, P.LEAF, P.SPARK, P.BLUEBERRY[1], P.FROSTING[1], P.ORANGE]
    bits = []
    for k in range(n):
        x, y, a = rnd.uniform(x0, x1), rnd.uniform(y0, y1), rnd.uniform(0, 180)
        bits.append(f'<rect x="{x - 4:.0f}" y="{y - 2:.0f}" width="8" height="4" rx="1" '
                    f'fill="{colours[k % len(colours)]}" transform="rotate({a:.0f} {x:.0f} {y:.0f})"/>')
    return "".join(bits)


def trophy(x, y, s):
    return (f'<g transform="translate({x} {y}) scale({s})"><g {stroke(2.5 / s)}>'
            '<path d="M-30 0 Q-56 0 -50 24 Q-44 40 -22 36" fill="none"/><path d="M30 0 Q56 0 50 24 Q44 40 22 36" '
            'fill="none"/><path d="M-32 -6 H32 Q32 50 0 58 Q-32 50 -32 -6 Z" fill="url(#gold)"/>'
            '<rect x="-6" y="56" width="12" height="20" fill="url(#gold)"/>'
            '<rect x="-26" y="74" width="52" height="16" rx="4" fill="url(#choc)"/></g>'
            + K.star(0, 22, 14, P.WHITE, 1.5 / s)
            + highlight('<ellipse cx="-18" cy="8" rx="5" ry="12"/>') + '</g>')


def final():
    """The career won: Posy holds up the golden cup in her shop, the town
    cheers around the biggest cake she ever baked."""
    b = [f'<rect width="{W}" height="{H}" fill="url(#frost)"/>',
         "".join(f'<rect x="{k * 50}" y="0" width="25" height="{H}" fill="{P.WHITE}" opacity="0.35"/>'
                 for k in range(17)),
         f'<rect x="0" y="440" width="{W}" height="160" fill="url(#wood)" {stroke(2.5)}/>',
         "".join(f'<path d="M{x} 446 V600" stroke="{P.CHOCOLATE[0]}" stroke-opacity="0.35" stroke-width="3"/>'
                 for x in range(100, W, 200))]
    # Bunting under the banner.
    flags = []
    for k in range(20):
        x = 6 + k * 40
        t = x / 800
        y = 128 + 40 * 4 * t * (1 - t)
        flags.append(f'<path d="M{x} {y:.1f} l24 1 l-11 24 z" fill="url(#{("lemon", "mint", "blue", "frost")[k % 4]})" '
                     f'{stroke(1.5)}/>')
    b.append("".join(flags))
    # The paper banner for the text.
    b.append(f'<path d="M150 18 H650 L634 65 L650 112 H150 L166 65 Z" fill="url(#paper)" {stroke(2.5)}/>')
    b.append(highlight('<rect x="176" y="24" width="448" height="4" rx="2"/>'))
    # The great cake on a stand, the crowd around it.
    b.append(f'<g {stroke(2.5)}><path d="M300 440 L318 410 H482 L500 440 Z" fill="url(#metal)"/></g>')
    b.append(cake(256, 140, 1.8))
    b.append(granny(150, 470, 1.1, "joy", "cheer"))
    b.append(shopper(60, 520, 1.05, P.NAVY[0], P.CHOCOLATE[1], "joy", "cheer"))
    b.append(shopper(250, 560, 0.9, P.SPROUT[0], P.HAIR[1], "joy", "cheer", hat=P.LEMON[1]))
    b.append(shopper(720, 470, 1.05, P.LILAC[0], P.GINGER[0], "joy", "cheer"))
    b.append(posy(520, 520, 1.35, "joy", "wave"))
    b.append(trophy(582, 271, 0.7))
    b.append(confetti(7, 70, (10, 150, 790, 430)))
    b.append(sparkle(610, 200, 16) + sparkle(370, 170, 12) + sparkle(90, 250, 12) + sparkle(740, 260, 14))
    b.append(hearts([(300, 400), (480, 380), (660, 330)], 10))
    return svg(W, H, defs(), "\n".join(b))


# ---------------------------------------------------------------- buttons
def arrow_button(w, h, over, end=False):
    """A round button with a white arrow, berry (gold-trimmed and wide for the
    end), lighter in a lemon ring under the mouse."""
    face = "url(#over)" if over else "url(#face)"
    top, bottom = (P.BUTTON if over else P.RED)
    d = grad("face", *P.RED) + grad("over", *P.BUTTON) + grad("gold", *P.GOLD)
    r = h / 2 - 2
    b = []
    inset = 1.5
    if over:
        b.append(f'<rect x="0.75" y="0.75" width="{w - 1.5}" height="{h - 1.5}" rx="{r + 1}" fill="none" '
                 f'stroke="{P.LEMON[1]}" stroke-width="1.5"/>')
        inset = 2.5
    if end:
        b.append(f'<rect x="{inset}" y="{inset}" width="{w - 2 * inset}" height="{h - 2 * inset}" rx="{r}" '
                 f'fill="url(#gold)" {stroke(1.5)}/>')
        inset += 4
    b.append(f'<rect x="{inset}" y="{inset}" width="{w - 2 * inset}" height="{h - 2 * inset}" rx="{r - 2}" '
             f'fill="{face}" {stroke(1.5)}/>')
    b.append(f'<path d="M{r} {inset + 5} H{w - r}" stroke="{P.WHITE}" stroke-opacity="0.55" stroke-width="3" '
             f'stroke-linecap="round"/>')
    cx, cy = w / 2, h / 2 + 1
    aw = 14 if not end else 18
    b.append(f'<path d="M{f(cx - aw)} {f(cy - 4)} H{f(cx)} V{f(cy - 11)} L{f(cx + aw)} {f(cy)} L{f(cx)} {f(cy + 11)} '
             f'V{f(cy + 4)} H{f(cx - aw)} Z" fill="{P.WHITE}" {stroke(1.5)}/>')
    if end:
        for sx in (-1, 1):
            b.append(K.star(cx + sx * (w / 2 - 34), cy, 10, P.GOLD[0], 1.2))
    return svg(w, h, d, "\n".join(b))


# ---------------------------------------------------------------- the storm
def rain(seed, n, area, opacity=0.6):
    rnd = random.Random(seed)
    x0, y0, x1, y1 = area
    lines = "".join(f'<path d="M{rnd.uniform(x0, x1):.0f} {rnd.uniform(y0, y1):.0f} l-6 18"/>' for _ in range(n))
    return (f'<g stroke="{P.RAIN}" stroke-width="2" stroke-linecap="round" opacity="{opacity}">{lines}</g>')


def gameover():
    """The shop at night in the rain, closed, a street lamp beside it; a note
    on the left for the words."""
    lamp = ('<radialGradient id="lamp" cx="394" cy="212" r="90" gradientUnits="userSpaceOnUse">'
            f'<stop offset="0" stop-color="{P.GLOW[0]}" stop-opacity="0.8"/>'
            f'<stop offset="1" stop-color="{P.GLOW[1]}" stop-opacity="0"/></radialGradient>')
    b = [f'<rect width="{W}" height="{H}" fill="url(#storm)"/>',
         f'<rect x="0" y="150" width="190" height="270" fill="{P.DUSK[1]}" {stroke(2.5)}/>',
         "".join(f'<rect x="{x}" y="{y}" width="26" height="34" rx="3" fill="{P.DUSK[0]}" {stroke(1.5)}/>'
                 for x in (30, 90, 140) for y in (190, 260)),
         f'<rect x="196" y="230" width="150" height="190" fill="{P.DUSK_SLEEVE}" {stroke(2.5)}/>',
         f'<rect x="226" y="262" width="30" height="36" rx="3" fill="url(#glow)" {stroke(1.5)}/>',
         shop_front(430, 176, 360, 236, door_sign="CLOSED"),
         f'<rect x="430" y="176" width="360" height="236" fill="{P.STORM_SKY[1]}" opacity="0.45"/>',
         f'<rect x="0" y="410" width="{W}" height="190" fill="url(#street)" {stroke(2.5)}/>',
         f'<rect x="0" y="410" width="{W}" height="12" fill="{P.STORM_CLOUD[0]}" {stroke(2)}/>',
         "".join(f'<path d="M{x} 422 l-24 178" stroke="{P.STORM_STREET[1]}" stroke-width="2"/>'
                 for x in range(120, W, 160)),
         f'<rect x="390" y="212" width="8" height="200" fill="url(#metal)" {stroke(2)}/>',
         f'<circle cx="394" cy="212" r="90" fill="url(#lamp)"/>',
         f'<path d="M380 214 L386 196 H402 L408 214 Z" fill="url(#glow)" {stroke(2)}/>',
         f'<path d="M382 196 H406 L394 186 Z" fill="url(#metal)" {stroke(2)}/>',
         "".join(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="6" fill="{P.RAIN}" opacity="0.35"/>'
                 for x, y, rx in ((260, 470, 50), (700, 540, 60), (420, 580, 40))),
         rain(3, 160, (0, 0, 820, 600))]
    # The note for the texts.
    b.append(f'<g transform="rotate(-2 206 460)"><rect x="40" y="372" width="332" height="176" rx="8" '
             f'fill="url(#paper)" {stroke(2.5)}/>'
             f'<circle cx="206" cy="384" r="6" fill="{P.BERRY}" {stroke(1.5)}/></g>')
    return svg(W, H, defs(lamp), "\n".join(b))


def gameover_dark():
    """The lightning's moment: the sky lit cold and pale, the bolt over the
    town."""
    b = [f'<rect width="{W}" height="420" fill="{P.LIGHTNING[0]}" opacity="0.45"/>',
         f'<rect y="420" width="{W}" height="180" fill="{P.LIGHTNING[0]}" opacity="0.18"/>',
         f'<path d="M270 0 L238 70 L262 74 L222 150 L250 152 L200 250 L286 134 L258 130 L300 60 L276 58 L300 0 Z" '
         f'fill="url(#bolt)" {stroke(2)}/>']
    return svg(W, H, defs(), "\n".join(b))


def gameover_flash():
    """A glow of soft rays; it turns about (150, 174)."""
    cx, cy = 150, 174
    rays = []
    for k in range(12):
        a = k * math.pi / 6
        a1, a2 = a - 0.11, a + 0.11
        r = 150
        rays.append(f'<path d="M{cx} {cy} L{f(cx + r * math.cos(a1))} {f(cy + r * math.sin(a1))} '
                    f'L{f(cx + r * math.cos(a2))} {f(cy + r * math.sin(a2))} Z"/>')
    d = ('<radialGradient id="halo" cx="150" cy="174" r="130" gradientUnits="userSpaceOnUse">'
         f'<stop offset="0" stop-color="{P.LIGHTNING[0]}" stop-opacity="0.95"/>'
         f'<stop offset="1" stop-color="{P.LIGHTNING[1]}" stop-opacity="0"/></radialGradient>')
    b = [f'<g fill="url(#halo)">{"".join(rays)}</g>', f'<circle cx="{cx}" cy="{cy}" r="70" fill="url(#halo)"/>']
    return svg(300, 300, d, "\n".join(b))


def gameover_posy():
    """Posy in the rain, sad, the shop closed behind her."""
    return svg(172, 300, defs(), posy(86, 297, 1.45, "sad", "hug"))


CLOUDS = (  # (file, width, cell height, seed)
    ("cloud1", 260, 110, 1), ("cloud2", 200, 90, 2), ("cloud3", 300, 120, 3), ("cloud4", 180, 80, 4),
    ("cloud5", 230, 100, 5))
CLOUD_FRAMES = 4


def cloud_cell(w, h, seed, frame):
    """One storm cloud in a w x h cell: round puffs on a flat foot whose
    sizes swell and shrink from frame to frame, and back to the first."""
    rnd = random.Random(seed)
    n = 6
    puffs = []
    for k in range(n):
        t = (k + 0.5) / n
        cx = 14 + (w - 28) * t
        r = (h * 0.5 - 6) * (0.55 + 0.45 * math.sin(math.pi * t)) * rnd.uniform(0.85, 1.0)
        r *= 1.0 + 0.06 * math.sin(rnd.uniform(0, 2 * math.pi) + frame * 2 * math.pi / CLOUD_FRAMES)
        puffs.append((cx, h - 12 - r * 0.8, r))
    foot = f'<rect x="14" y="{h - 34}" width="{w - 28}" height="26" rx="13"/>'
    shapes = foot + "".join(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}"/>' for x, y, r in puffs)
    return (f'<g fill="{P.OUTLINE}" stroke="{P.OUTLINE}" stroke-width="4">{shapes}</g>'
            f'<g fill="url(#cloud)">{shapes}</g>'
            + "".join(f'<ellipse cx="{f(x - r * 0.3)}" cy="{f(y - r * 0.45)}" rx="{f(r * 0.4)}" ry="{f(r * 0.16)}" '
                      f'fill="{P.STORM[0]}" opacity="0.4"/>' for x, y, r in puffs)
            + shade(P.STORM_SKY[1], f'<rect x="24" y="{h - 18}" width="{w - 48}" height="6" rx="3"/>'))


def cloud_strip(w, h, seed):
    cells = "".join(K.cell(0, k * h, w, h, cloud_cell(w, h, seed, CLOUD_FRAMES - 1 - k))
                    for k in range(CLOUD_FRAMES))
    return svg(w, h * CLOUD_FRAMES, defs(), cells)


# ---------------------------------------------------------------- shop tutorial
def shop_tutorial():
    """The back room of the shop: shelves of boxes and jars, the till, and a
    wide chalkboard where the slides' words go (60..740, 300..520)."""
    b = [f'<rect width="{W}" height="{H}" fill="url(#sponge)"/>',
         "".join(f'<rect x="{k * 60}" y="0" width="30" height="{H}" fill="{P.WHITE}" opacity="0.25"/>'
                 for k in range(14))]
    # Shelves with boxes, jars and cupcakes.
    for sy in (96, 196):
        b.append(f'<rect x="40" y="{sy}" width="720" height="14" rx="4" fill="url(#wood)" {stroke(2)}/>')
    for k, x in enumerate(range(60, 740, 74)):
        kind = k % 4
        if kind == 0:
            b.append(box(x, 56, 50, 40, "url(#frost)", P.BERRY))
        elif kind == 1:
            b.append(f'<g {stroke(1.5)}><rect x="{x + 6}" y="52" width="38" height="44" rx="8" fill="url(#glass)"/>'
                     f'<rect x="{x + 4}" y="46" width="42" height="10" rx="3" fill="url(#mint)"/></g>'
                     + coin(x + 25, 76, 9))
        elif kind == 2:
            b.append(cupcake(x + 4, 58, 1.0, "lemon"))
        else:
            b.append(box(x, 60, 50, 36, "url(#blue)", P.LEAF))
    for k, x in enumerate(range(60, 740, 90)):
        if k % 3 == 0:
            b.append(cake(x - 10, 118, 0.5))
        elif k % 3 == 1:
            b.append(box(x, 156, 60, 40, "url(#mint)", P.BERRY))
        else:
            b.append(cupcake(x + 6, 158, 1.0, "frost"))
    # The chalkboard.
    b.append(f'<rect x="44" y="282" width="712" height="256" rx="16" fill="url(#wood)" {stroke(2.5)}/>')
    b.append(f'<rect x="60" y="296" width="680" height="228" rx="10" fill="url(#board)" {stroke(2)}/>')
    b.append(f'<rect x="74" y="306" width="652" height="3" rx="1.5" fill="{P.WHITE}" opacity="0.12"/>')
    b.append(f'<rect x="320" y="524" width="60" height="10" rx="3" fill="url(#plate)" {stroke(1.5)}/>')
    # The counter in front.
    b.append(f'<rect x="-2" y="552" width="{W + 4}" height="50" fill="url(#wood)" {stroke(2.5)}/>')
    return svg(W, H, defs(), "\n".join(b))


PICTURES = (
    ("IMAGE_COMICS_TUTORIAL_1", "story/page1", page1),
    ("IMAGE_COMICS_TUTORIAL_2", "story/page2", page2),
    ("IMAGE_COMICS_TUTORIAL_3", "story/page3", page3),
    ("IMAGE_COMICS_FINAL", "story/final", final),
    ("IMAGE_GAMEOVER", "story/gameover", gameover),
    ("IMAGE_GAMEOVER_DARK", "story/gameover-dark", gameover_dark),
    ("IMAGE_GAMEOVER_POSY", "story/gameover-posy", gameover_posy),
    ("IMAGE_GAMEOVER_FLASH", "story/gameover-flash", gameover_flash),
    ("IMAGE_COMICS_BUTTON", "story/button", lambda: arrow_button(64, 40, False)),
    ("IMAGE_COMICS_BUTTON_OVER", "story/button-over", lambda: arrow_button(64, 40, True)),
    ("IMAGE_COMICS_BUTTON_END", "story/button-end", lambda: arrow_button(200, 52, False, True)),
    ("IMAGE_COMICS_BUTTON_END_OVER", "story/button-end-over", lambda: arrow_button(200, 52, True, True)),
    ("IMAGE_SHOP_TUTORIAL_BG", "story/shop-tutorial", shop_tutorial),
)

GROUPS = {"IMAGE_COMICS_BUTTON": "Game", "IMAGE_COMICS_BUTTON_OVER": "Game", "IMAGE_COMICS_BUTTON_END": "Game",
          "IMAGE_COMICS_BUTTON_END_OVER": "Game", "IMAGE_SHOP_TUTORIAL_BG": "Level1"}


def main():
    rows = ["# id\tgroup\tfile\trows\tcols\tflags"]
    for rid, name, draw in PICTURES:
        with open(os.path.join(HERE, "..", name + ".svg"), "w", encoding="ascii") as out:
            out.write(draw())
        rows.append(f"{rid}\t{GROUPS.get(rid, 'MainMenu')}\t{name}.png\t1\t1\t-")
    for k, (name, w, h, seed) in enumerate(CLOUDS):
        with open(os.path.join(HERE, name + ".svg"), "w", encoding="ascii") as out:
            out.write(cloud_strip(w, h, seed))
        rows.append(f"IMAGE_GAMEOVER_CLOUD{k + 1}\tMainMenu\tstory/{name}.png\t{CLOUD_FRAMES}\t1\t-")
    with open(os.path.join(HERE, "resources-rows-story.tsv"), "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
