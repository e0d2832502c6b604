#!/usr/bin/env python3
"""The tutorial board's pictures, written as SVG beside the PNG that
scripts/make-content.sh renders from each, with their rows of the resource
table in resources-rows-tutorial.tsv.

Sizes follow how the board draws them (800x600 screen):
- rectangle: 330x100, the paper frame of a hint.  The board stretches it to
  each hint's rectangle, from 150x60 to 500x200, and writes the hint's words
  in black inside it, 7 px from the sides, 10 px from the top: a note of
  vanilla paper with a thin outline and a strawberry ribbon of border kept
  close to the edge, so that it reads the same at every stretch.
- arrow: 48x64, pointing down; the board draws it at a hint's (x, y) turned
  by the hint's angle, blinking.  A berry arrow with a white glint, its tip
  at the bottom middle.

    python3 content/images/tutorial/make_tutorial.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True   # leave no caches beside the sources
sys.path.insert(0, os.path.join(HERE, ".."))
import drawkit as K  # noqa: E402
import palette as P  # noqa: E402
from drawkit import grad, highlight, shade, stroke, svg  # noqa: E402


def rectangle():
    """A note of vanilla paper: outline, a strawberry border line inside it,
    the light along the top and a touch of shade along the bottom."""
    w, h = 330, 100
    defs = grad("paper", *P.CREAM)
    b = [f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="6" fill="url(#paper)" {stroke(2)}/>',
         f'<rect x="4.5" y="4.5" width="{w - 9}" height="{h - 9}" rx="3.5" fill="none" '
         f'stroke="{P.FROSTING[1]}" stroke-width="1.5"/>',
         highlight(f'<rect x="12" y="2.5" width="{w - 24}" height="1.5" rx="0.75"/>'),
         shade(P.CREAM_SHADE, f'<rect x="8" y="{h - 4}" width="{w - 16}" height="1.5" rx="0.75"/>')]
    return svg(w, h, defs, "\n".join(b))


def arrow():
    """A berry arrow pointing down, its tip at the bottom middle."""
    w, h = 48, 64
    defs = grad("berry", *P.BUTTON)
    shape = "M17 3 H31 Q33 3 33 5 V33 H43 Q46 33 44 36 L26 60 Q24 62.5 22 60 L4 36 Q2 33 5 33 H15 V5 Q15 3 17 3 Z"
    b = [f'<path d="{shape}" fill="url(#berry)" {stroke(1.5)}/>',
         highlight('<path d="M18.5 7 H21.5 V32 H18.5 Z"/>'),
         shade(P.BUTTON_SHADE, '<path d="M26 54 L40 36.5 H43 L26 58 Z"/>')]
    return svg(w, h, defs, "\n".join(b))


# id, file (below images/), drawing
PICTURES = (
    ("IMAGE_RECTANGLE", "tutorial/rectangle", rectangle),
    ("IMAGE_ARROW", "tutorial/arrow", arrow),
)


def main():
    K.write_pictures(HERE, PICTURES, "resources-rows-tutorial.tsv", lambda rid: "Game")


if __name__ == "__main__":
    main()
