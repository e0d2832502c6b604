#!/usr/bin/env python3
"""The game's own buttons, dialogs and results card, written as SVG beside
the PNG that scripts/make-content.sh renders from each, with their rows of
the resource table in resources-rows.tsv.

Sizes follow the places the game draws them at (800x600 screen):
- menu-button(-hl): 96x44, the board's options button centred on (67, 573).
- wide-button(-over): 192x39, nine-part in 64x13 thirds: drawn at its size by
  the results card, stretched across the options dialog (350 px) and the
  save-slot dialog (482 px, ten slots and "Return" stacked 5 px apart).
  Only the middle column tiles, so it is the same in every column.
- confirm-button(-over): 108x36, drawn at its size; the confirm dialog puts
  two of them on either side of x 400 at y 315, the name prompt one at y 340.
- confirm-box: 360x190, centred on (400, 300): text near its top, the two
  buttons at 110 px from its top.
- name-box: 380x250, centred on (400, 300), so that its name field lies under
  the edit widget at (242, 274) 306x36, i.e. (32, 99) inside the box.
- slider-track: 36x14, cut in 12 px thirds; slider-thumb: 28x28 (the
  slider's height).
- checkbox: 52x26, unchecked on the left half, checked on the right.
- endscreen: 560x540, meant for (120, 40): the results card; texts go on the
  paper between y 92 and 472 of the card, the buttons sit on its shelf at
  screen y 530 (card y 490).

    python3 content/images/gameui/make_gameui.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True   # leave no caches beside the sources
sys.path.insert(0, os.path.join(HERE, "..", ".."))
from art import cake, cupcake  # noqa: E402  (the house cake and cupcake)
import drawkit as K  # noqa: E402  (art puts content/images on the path)
import palette as P  # noqa: E402
from drawkit import grad, gradients, highlight, shade, stroke, svg  # noqa: E402


# Button fills: berry for the normal state, a lighter berry with a lemon
# rim under the mouse; the labels are pale yellow and white.
BUTTON = P.RED
BUTTON_OVER = P.BUTTON


def pill(w, h, over, r=None, line=1.5):
    """A rounded berry button filling w x h with a top highlight band and a
    darker foot; under the mouse lighter and ringed in lemon."""
    r = r if r is not None else h / 2 - 2
    top, bottom = BUTTON_OVER if over else BUTTON
    defs = grad("pill", top, bottom)
    b = []
    if over:
        b.append(f'<rect x="0.75" y="0.75" width="{w - 1.5}" height="{h - 1.5}" rx="{r + 1}" fill="none" '
                 f'stroke="{P.LEMON[1]}" stroke-width="1.5"/>')
        inset = 2.5
    else:
        inset = 1.5
    b.append(f'<rect x="{inset}" y="{inset}" width="{w - 2 * inset}" height="{h - 2 * inset}" rx="{r}" '
             f'fill="url(#pill)" {stroke(line)}/>')
    # The light band keeps clear of the rounded ends, which stay in the
    # outer columns of a nine-part cut.
    b.append(f'<path d="M{r + 2} {inset + 5.5} H{w - r - 2}" stroke="{P.WHITE}" stroke-opacity="0.55" '
             f'stroke-width="4" stroke-linecap="round"/>')
    b.append(f'<path d="M{r + 2} {h - inset - 5} H{w - r - 2}" stroke="{P.BUTTON_SHADE}" stroke-opacity="0.35" '
             f'stroke-width="3" stroke-linecap="round"/>')
    return defs, b


def wide_button(over):
    w, h = 192, 39
    defs, b = pill(w, h, over, r=16)
    return svg(w, h, defs, "\n".join(b))


def confirm_button(over):
    w, h = 108, 36
    defs, b = pill(w, h, over, r=15)
    return svg(w, h, defs, "\n".join(b))


def menu_button(over):
    """The board's options button: a pill with a little whisk crossed with a
    spoon over three menu bars, no words."""
    w, h = 96, 44
    defs, b = pill(w, h, over, r=18)
    defs += gradients("cream", "metal")
    cx = w / 2
    bars = "".join(f'<rect x="{cx - 17}" y="{13 + 7 * k}" width="34" height="4.5" rx="2.25"/>' for k in range(3))
    b.append(f'<g fill="url(#cream)" {stroke(1)}>{bars}</g>')
    return svg(w, h, defs, "\n".join(b))


def rim_panel(w, h, inner_pad=10):
    """A cream panel in a strawberry frosting rim, as the dialog box, at a
    whole size; scallops of frosting hang from the rim's top edge."""
    defs = grad("rimfill", *P.FROSTING) + grad("paper", K.lighter(P.CREAM[0], 0.4), P.CREAM[1])
    b = [f'<rect x="1.25" y="1.25" width="{w - 2.5}" height="{h - 2.5}" rx="22" fill="url(#rimfill)" '
         f'{stroke(2.5)}/>']
    b.append(f'<clipPath id="rimclip"><rect x="2.5" y="2.5" width="{w - 5}" height="{h - 5}" rx="21"/></clipPath>')
    b.append('<g clip-path="url(#rimclip)">'
             f'<path d="M5 26 V22 Q5 5 22 5 H{w - 30}" fill="none" stroke="{P.WHITE}" stroke-opacity="0.55" '
             'stroke-width="2.5" stroke-linecap="round"/>'
             f'<path d="M0 {h - 5} H{w}" stroke="{P.FROSTING_SHADE}" stroke-opacity="0.35" stroke-width="3"/>'
             f'<path d="M{w - 5} 0 V{h}" stroke="{P.FROSTING_SHADE}" stroke-opacity="0.35" stroke-width="3"/></g>')
    p = inner_pad
    b.append(f'<rect x="{p}" y="{p}" width="{w - 2 * p}" height="{h - 2 * p}" rx="14" fill="url(#paper)" '
             f'{stroke(1.5)}/>')
    # Frosting drips along the top of the paper.
    n = int((w - 2 * p - 40) // 24)
    x0 = (w - n * 24) / 2
    drips = "".join(f'<path d="M{x0 + 24 * k} {p} q12 {14 if k % 2 else 10} 24 0 z"/>' for k in range(n))
    b.append(f'<g fill="url(#rimfill)" {stroke(1.5)}>{drips}</g>')
    b.append(highlight("".join(f'<ellipse cx="{x0 + 24 * k + 8}" cy="{p + 3}" rx="3" ry="1.3"/>'
                               for k in range(n))))
    return defs, b


def confirm_box():
    w, h = 360, 190
    defs, b = rim_panel(w, h)
    defs += gradients("sponge", "frost", "plate", "wood", "lemon")
    b.append(cupcake(18, h - 56, 1.0))
    b.append(cupcake(w - 58, h - 56, 1.0, "lemon"))
    return svg(w, h, defs, "\n".join(b))


def name_box():
    w, h = 380, 250
    defs, b = rim_panel(w, h)
    defs += gradients("sponge", "frost", "plate", "wood", "mint")
    # The name field under the edit widget: a sunken white slot.
    fx, fy, fw, fh = 32, 99, 306, 36
    defs += grad("field", P.OATMEAL, P.WHITE)
    b.append(f'<rect x="{fx}" y="{fy}" width="{fw}" height="{fh}" rx="10" fill="url(#field)" {stroke(1.5)}/>')
    b.append(shade(P.CREAM_SHADE, f'<rect x="{fx + 3}" y="{fy + 2.5}" width="{fw - 6}" height="4" rx="2"/>'))
    b.append(cupcake(16, h - 54, 1.0, "mint"))
    b.append(cupcake(w - 56, h - 54, 1.0))
    return svg(w, h, defs, "\n".join(b))


def slider_track():
    """Three 12 px cells: rounded left end, a middle that repeats, right end."""
    w, h = 36, 14
    defs = grad("groove", P.WOOD[0], P.CREAM[1])
    b = [f'<rect x="1" y="1.5" width="{w - 2}" height="{h - 3}" rx="5.5" fill="url(#groove)" {stroke(1)}/>',
         shade(P.CHOCOLATE[0], f'<rect x="5" y="3.5" width="{w - 10}" height="2.5" rx="1.25"/>')]
    return svg(w, h, defs, "\n".join(b))


def slider_thumb():
    """A round strawberry-frosted knob with a berry on its crown."""
    w = h = 28
    defs = gradients("frost")
    b = [f'<circle cx="14" cy="14" r="12.2" fill="url(#frost)" {stroke(1.5)}/>',
         f'<circle cx="14" cy="14" r="4.2" fill="{P.BERRY}" {stroke(1)}/>',
         highlight('<ellipse cx="9.5" cy="8.5" rx="4" ry="2.4" transform="rotate(-35 9.5 8.5)"/>'
                   '<circle cx="12.6" cy="12.6" r="1.1"/>'),
         shade(P.FROSTING_SHADE, '<path d="M22.5 18 A10 10 0 0 1 14 24 L14 22.2 A8.4 8.4 0 0 0 21 17 Z"/>')]
    return svg(w, h, defs, "\n".join(b))


def checkbox():
    """Two 26x26 halves: an empty cream box, then the same box ticked."""
    w, h = 52, 26
    defs = gradients("cream")
    b = []
    for k in range(2):
        x = 26 * k
        b.append(f'<rect x="{x + 3}" y="3" width="20" height="20" rx="5" fill="url(#cream)" {stroke(1.5)}/>')
        b.append(shade(P.CREAM_SHADE, f'<rect x="{x + 5.5}" y="5" width="15" height="2.5" rx="1.25"/>'))
    b.append(f'<path d="M31 13.5 L35.5 18.5 L45 6.5" fill="none" stroke="{P.OUTLINE}" stroke-width="5" '
             'stroke-linecap="round" stroke-linejoin="round"/>')
    b.append(f'<path d="M31 13.5 L35.5 18.5 L45 6.5" fill="none" stroke="{P.LEAF}" stroke-width="2.6" '
             'stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(w, h, defs, "\n".join(b))


def endscreen():
    """The results card: vanilla paper in a strawberry rim with a frosting
    band across the top, the house cake in its top left corner, and a wooden
    shelf at the bottom for the buttons."""
    w, h = 560, 540
    defs, b = rim_panel(w, h, inner_pad=12)
    defs += gradients("sponge", "frost", "plate", "wood", "lemon", "mint")
    # Frosting band with a scalloped hem (behind the drips of the rim panel).
    band = [f'<path d="M12 26 Q12 12 26 12 H{w - 26} Q{w - 12} 12 {w - 12} 26 V66 ']
    n = 20
    step = (w - 24) / n
    for k in range(n):
        x = w - 12 - step * k
        band.append(f'Q{x - step / 2:.1f} {80 if k % 2 == 0 else 76} {x - step:.1f} 66 ')
    band.append('Z"')
    b.append(''.join(band) + f' fill="url(#frost)" {stroke(1.5)}/>')
    b.append(highlight(f'<rect x="40" y="19" width="{w - 80}" height="5" rx="2.5"/>'))
    # Sprinkles on the band.
    colours = (P.LEMON[0], P.MINT[0], P.BLUEBERRY[0], P.WHITE)
    sprinkles = []
    for k in range(16):
        x = 150 + k * 24 + (k % 3) * 5
        y = 34 + (k * 7) % 20
        sprinkles.append(f'<rect x="{x}" y="{y}" width="8" height="3" rx="1.5" fill="{colours[k % 4]}" '
                         f'transform="rotate({(k * 37) % 120 - 60} {x + 4} {y + 1.5})"/>')
    b.append("".join(sprinkles))
    # Dotted frame on the paper where the texts go.
    b.append(f'<rect x="36" y="92" width="{w - 72}" height="380" rx="16" fill="none" stroke="{P.SPONGE[1]}" '
             'stroke-width="2" stroke-dasharray="0.1 8" stroke-linecap="round"/>')
    # The shelf the buttons stand on (they sit at card y 490..529).
    b.append(f'<rect x="24" y="480" width="{w - 48}" height="52" rx="10" fill="url(#wood)" {stroke(1.5)}/>')
    b.append(highlight(f'<rect x="34" y="484" width="{w - 68}" height="3.5" rx="1.75"/>'))
    b.append(shade(P.CHOCOLATE[1], f'<rect x="34" y="524" width="{w - 68}" height="3" rx="1.5"/>'))
    # The house cake in the corner and two cupcakes on the band's ends.
    b.append(cake(-6, -14, 0.72))
    b.append(cupcake(w - 64, 22, 1.1, "lemon"))
    return svg(w, h, defs, "\n".join(b))


# id, file (below images/), drawing
PICTURES = (
    ("IMAGE_BUTTON_MENU", "gameui/menu-button", lambda: menu_button(False)),
    ("IMAGE_BUTTON_MENU_HL", "gameui/menu-button-hl", lambda: menu_button(True)),
    ("IMAGE_BUTTON_MMENU_NORMAL", "gameui/wide-button", lambda: wide_button(False)),
    ("IMAGE_BUTTON_MMENU_OVER", "gameui/wide-button-over", lambda: wide_button(True)),
    ("IMAGE_CHECKBOX", "gameui/checkbox", checkbox),
    ("IMAGE_DIALOG_BOX_CONFIRM", "gameui/confirm-box", confirm_box),
    ("IMAGE_CONFIRM_BUTTON", "gameui/confirm-button", lambda: confirm_button(False)),
    ("IMAGE_CONFIRM_BUTTON_OVER", "gameui/confirm-button-over", lambda: confirm_button(True)),
    ("IMAGE_SLIDER_TRACK", "gameui/slider-track", slider_track),
    ("IMAGE_SLIDER_THUMB", "gameui/slider-thumb", slider_thumb),
    ("IMAGE_ENDSCREEN", "gameui/endscreen", endscreen),
    ("IMAGE_NEWPLAYERDIALOG", "gameui/name-box", name_box),
)
GROUPS = {"IMAGE_NEWPLAYERDIALOG": "MainMenu"}


def main():
    K.write_pictures(HERE, PICTURES, "resources-rows.tsv", lambda rid: GROUPS.get(rid, "Game"))

if __name__ == "__main__":
    main()
