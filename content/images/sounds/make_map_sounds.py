#!/usr/bin/env python3
"""The map's reveal sounds, played once when Posy reaches a new place: the
beach (a marimba run over a wave washing in), the circus (a little brass
fanfare over a drum roll) and the casino (a jazzy bell chord with chips
clinking).  Rendered tones and filtered noise sent through the sound kit
(content/soundkit.py) like every effect; their rows of the resource table go
to resources-rows-map.tsv.

    python3 content/images/sounds/make_map_sounds.py   (needs vorbis-tools)
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
from soundkit import bell, make_effects, note_hz  # noqa: E402
from make_game_sounds import MARIMBA, noise, silence, tone  # noqa: E402

BRASS = ((1, 1.0), (2, 0.55), (3, 0.35), (4, 0.18), (5, 0.08))


def reveal_beach():
    """A wave washing in under a marimba run up the D major chord."""
    s = silence(1.4)
    noise(s, 0.0, 1.4, 0.35, 200, 2400, lambda t: math.sin(math.pi * min(1.0, t * 1.3)) ** 2, seed=11)
    for k, name in enumerate(("D5", "F#5", "A5", "D6", "F#6")):
        tone(s, 0.08 + 0.11 * k, note_hz(name), 1.3 - 0.11 * k, 0.3, MARIMBA, decay=3.5, attack=0.004)
    return s


def reveal_circus():
    """A short drum roll and a brass fanfare: ta-ta-taa!"""
    s = silence(1.3)
    for k in range(10):
        noise(s, 0.025 * k, 0.05, 0.25 + 0.02 * k, 180, 1800, lambda t: math.exp(-8 * t), seed=20 + k)
    for start, name, length in ((0.26, "G5", 0.12), (0.4, "G5", 0.12), (0.54, "C6", 0.7)):
        tone(s, start, note_hz(name), length, 0.3, BRASS, decay=1.5, attack=0.02, vibrato=0.1 if length > 0.5 else 0)
        tone(s, start, note_hz(name) * 2 ** (4 / 12), length, 0.18, BRASS, decay=1.5, attack=0.02)
    return s


def reveal_casino():
    """A jazzy bell chord, spread from the bottom, and chips clinking."""
    s = silence(1.4)
    for k, name in enumerate(("E5", "G5", "B5", "D6", "F#6")):
        bell(s, 0.06 * k, note_hz(name), 1.4 - 0.06 * k, 0.22)
    for k, at in enumerate((0.5, 0.58, 0.63, 0.74)):
        tone(s, at, 3200 + 400 * k, 0.06, 0.18, ((1, 1.0), (2.4, 0.4)), decay=60, attack=0.001)
    return s


# id, file name, maker
EFFECTS = (
    ("SOUND_REVEALBEACH", "revealbeach", reveal_beach),
    ("SOUND_REVEALCIRCUS", "revealcircus", reveal_circus),
    ("SOUND_REVEALCASINO", "revealcasino", reveal_casino),
)


def main():
    make_effects(EFFECTS, HERE, os.path.join(HERE, "resources-rows-map.tsv"))


if __name__ == "__main__":
    main()
