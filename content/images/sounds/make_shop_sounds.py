#!/usr/bin/env python3
"""Makes the shop's sound: a purchase (SOUND_LEVEL_BUY), a coin dropped in
the till's tray and two bells going up a fifth (E6, B6) with a small
sparkle.  Rendered from notes and shaped noise with a fixed seed, so the
same bytes every run, and sent through the sound kit (content/soundkit.py).
Writes the Ogg file and resources-rows-shop.tsv beside this script.

Needs python3 and vorbis-tools (scripts/content-tools.sh).
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(HERE)))
from soundkit import RATE, bell, make_effects, note_hz  # noqa: E402


def coin(out, start, level, rng):
    """A bright metal clink: two high partials ringing briefly, with a tick."""
    first = int(start * RATE)
    n = int(0.18 * RATE)
    for i in range(n):
        t = i / RATE
        v = (math.sin(2 * math.pi * 3150 * t) * 0.6 + math.sin(2 * math.pi * 4720 * t) * 0.4) * math.exp(-28 * t)
        if i < int(0.004 * RATE):
            v += (rng.random() * 2 - 1) * 0.5
        if first + i < len(out):
            out[first + i] += level * v * min(1.0, i / (0.002 * RATE))


def level_buy():
    rng = random.Random(39)
    out = [0.0] * int(1.0 * RATE)
    coin(out, 0.0, 0.35, rng)
    coin(out, 0.07, 0.25, rng)
    bell(out, 0.14, note_hz("E6"), 0.8, 0.45)
    bell(out, 0.30, note_hz("B6"), 0.7, 0.4)
    for k, name in enumerate(("E7", "G#7", "B7")):
        bell(out, 0.42 + 0.05 * k, note_hz(name), 0.4, 0.12)
    return out


EFFECTS = (
    ("SOUND_LEVEL_BUY", "level_buy", level_buy),
)


def main():
    make_effects(EFFECTS, HERE, os.path.join(HERE, "resources-rows-shop.tsv"))


if __name__ == "__main__":
    main()
