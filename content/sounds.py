#!/usr/bin/env python3
"""Renders the sound effects drawn here (the chime when loading is done and
the developer's reparse chime) from notes, nothing recorded, and sends them
through the sound kit (content/soundkit.py) into content/images/sounds/.

    python3 content/sounds.py
"""
import os
import sys

sys.dont_write_bytecode = True   # leave no caches beside the sources
from soundkit import RATE, bell, make_effects, note_hz  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOUNDS = os.path.join(HERE, "images", "sounds")


def cake_ready():
    """A bright three-note chime going up, like an oven timer that is happy."""
    total = 1.3
    samples = [0.0] * int(total * RATE)
    for start, name in ((0.0, "E6"), (0.11, "G6"), (0.22, "C7")):
        bell(samples, start, note_hz(name), total - start, 0.5)
    return samples


def reparse():
    """Two quick soft notes a fifth apart (C6, G6): the developer's Alt+R
    confirmation that the live constants were read again."""
    total = 0.45
    samples = [0.0] * int(total * RATE)
    for start, name in ((0.0, "C6"), (0.07, "G6")):
        bell(samples, start, note_hz(name), total - start, 0.5)
    return samples


# id, file name, maker.  The reparse chime has no id: the framework loads it
# by name, so it has no row in the table (and none is written here).
EFFECTS = (
    ("SOUND_CAKEREADY", "cakeready", cake_ready),
    (None, "reparse", reparse),
)


def main():
    os.makedirs(SOUNDS, exist_ok=True)
    make_effects(EFFECTS, SOUNDS)


if __name__ == "__main__":
    main()
