#!/usr/bin/env python3
"""The game-over storm's thunder: a crack of filtered noise and a low
rumble rolling away, nothing recorded, sent through the sound kit
(content/soundkit.py) like every effect; its row of the resource table goes
to resources-rows-story.tsv.

    python3 content/images/sounds/make_story_sounds.py   (needs vorbis-tools)
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", ".."))
from make_game_sounds import noise, silence  # noqa: E402
from soundkit import make_effects  # noqa: E402


def thunder():
    """A soft crack, then a rumble that swells twice and rolls away."""
    s = silence(1.5)
    noise(s, 0.0, 0.35, 0.5, 600, 3500, lambda t: min(1.0, t * 40) * math.exp(-9 * t), seed=11)
    noise(s, 0.02, 1.48, 2.2, 25, 180,
          lambda t: min(1.0, t * 12) * (0.75 + 0.25 * math.sin(2 * math.pi * 2.2 * t)) * (1 - t) ** 1.5, seed=12)
    noise(s, 0.1, 1.3, 1.2, 60, 420, lambda t: min(1.0, t * 6) * (1 - t) ** 2, seed=13)
    return s


EFFECTS = (
    ("SOUND_THUNDER", "thunder", thunder),
)


def main():
    make_effects(EFFECTS, HERE, os.path.join(HERE, "resources-rows-story.tsv"))


if __name__ == "__main__":
    main()
