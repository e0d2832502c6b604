#!/usr/bin/env python3
"""The shop's little sounds: clicks and hovers of the buttons, picking up and
setting down, the paper of the results, the cookie oven's door, closing
time, the money goal, and a day won or lost.  Every one is made of rendered
tones and filtered noise, nothing recorded, and sent through the sound kit
(content/soundkit.py), which fades, levels and encodes every effect the same
way, beside this file; their rows of the resource table go to
resources-rows-game.tsv.

    python3 content/images/sounds/make_game_sounds.py   (needs vorbis-tools)
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", ".."))
from soundkit import RATE, bell, make_effects, note_hz  # noqa: E402


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(samples, start, freq, length, level, partials=((1, 1.0),), decay=6.0, attack=0.006, glide=0.0,
         vibrato=0.0):
    """A struck or blown tone: harmonic partials (ratio, amplitude) with a
    shared exponential decay, a soft attack, a 15 ms release so that a tone
    cut short does not click, and an optional glide (the frequency
    multiplied by e^(glide t)) and vibrato (depth in semitones)."""
    first = int(start * RATE)
    count = int(length * RATE)
    a = max(1, int(attack * RATE))
    release = max(1, min(int(0.015 * RATE), count // 4))
    phase = 0.0
    for i in range(count):
        t = i / RATE
        f = freq * math.exp(glide * t) * 2 ** (vibrato * math.sin(2 * math.pi * 5.5 * t) / 12)
        phase += 2 * math.pi * f / RATE
        v = sum(amp * math.sin(ratio * phase) for ratio, amp in partials) * math.exp(-decay * t)
        if i < a:
            v *= i / a
        if i >= count - release:
            v *= (count - i) / release
        if first + i < len(samples):
            samples[first + i] += level * v


MARIMBA = ((1, 1.0), (4, 0.18), (10, 0.03))
WOOD = ((1, 1.0), (2.7, 0.3), (5.2, 0.08))


def noise(samples, start, length, level, low, high, envelope, seed):
    """Band-passed noise shaped by envelope(t in 0..1): two one-pole low
    passes at `high`, less what a low pass at `low` keeps of that."""
    rnd = random.Random(seed)
    first = int(start * RATE)
    count = int(length * RATE)
    lp = math.exp(-2 * math.pi * high / RATE)
    hp = math.exp(-2 * math.pi * low / RATE)
    y0 = y1 = y2 = 0.0
    for i in range(count):
        x = rnd.uniform(-1, 1)
        y0 = (1 - lp) * x + lp * y0
        y1 = (1 - lp) * y0 + lp * y1
        y2 = (1 - hp) * y1 + hp * y2
        v = (y1 - y2) * envelope(i / count)
        if first + i < len(samples):
            samples[first + i] += level * v


def select():
    """A soft wooden tick with a bright little ring: a button is pressed."""
    s = silence(0.16)
    tone(s, 0, note_hz("E6"), 0.16, 0.6, WOOD, decay=38, attack=0.002)
    tone(s, 0.004, note_hz("B6"), 0.15, 0.25, decay=30)
    return s


def highlight():
    """The mouse comes onto a button: a faint, round blip going up."""
    s = silence(0.11)
    tone(s, 0, note_hz("A5"), 0.11, 0.5, decay=28, attack=0.008, glide=3.0)
    return s


def timer():
    """A kitchen timer's single ding (also the volume sample)."""
    s = silence(0.7)
    bell(s, 0, note_hz("A5"), 0.7, 0.6)
    return s


def pickup():
    """Lifting a cake: a quick, light swoop up."""
    s = silence(0.2)
    tone(s, 0, 360, 0.2, 0.7, ((1, 1.0), (2, 0.25)), decay=14, attack=0.01, glide=4.0)
    return s


def placedown():
    """Setting it down: a soft low thump with a small plate clack."""
    s = silence(0.24)
    tone(s, 0, 170, 0.24, 0.8, ((1, 1.0), (2, 0.2)), decay=22, attack=0.004, glide=-2.5)
    tone(s, 0.012, note_hz("D6"), 0.1, 0.18, WOOD, decay=50, attack=0.002)
    return s


def paper():
    """A sheet of paper unfolded: three crinkles of band-passed noise."""
    s = silence(0.55)
    for start, length, seed in ((0.0, 0.16, 1), (0.13, 0.2, 2), (0.3, 0.24, 3)):
        noise(s, start, length, 1.6, 1500, 4500,
              lambda u: math.sin(math.pi * u) ** 2 * (0.6 + 0.4 * math.sin(40 * u)), seed)
    return s


def cookie_door_open():
    """The cookie oven's little door swings open: a short hinge squeak that
    rises, then a soft metal clunk."""
    s = silence(0.6)
    tone(s, 0, 900, 0.22, 0.22, ((1, 1.0), (2, 0.4), (3, 0.2)), decay=4, attack=0.03, glide=2.0,
         vibrato=0.6)
    tone(s, 0.2, 210, 0.4, 0.7, ((1, 1.0), (2.4, 0.5), (3.9, 0.25), (6.1, 0.1)), decay=11, attack=0.003)
    noise(s, 0.2, 0.05, 0.6, 300, 3000, lambda u: 1 - u, 4)
    return s


def closed():
    """Closing time: the bell over the shop door, two notes going down."""
    s = silence(1.3)
    bell(s, 0.0, note_hz("G5"), 1.3, 0.5)
    bell(s, 0.28, note_hz("C5"), 1.02, 0.55)
    return s


def baker_goal_reached():
    """The day's money goal is made: four bright notes up, then a sparkle."""
    s = silence(1.2)
    for k, name in enumerate(("C6", "E6", "G6", "C7")):
        tone(s, k * 0.09, note_hz(name), 1.2 - k * 0.09, 0.35, MARIMBA, decay=5, attack=0.004)
    bell(s, 0.36, note_hz("E7"), 0.84, 0.22)
    return s


def win_level():
    """A day won: a marimba run up to a ringing major chord."""
    s = silence(1.5)
    for k, name in enumerate(("G5", "C6", "E6")):
        tone(s, k * 0.11, note_hz(name), 0.4, 0.4, MARIMBA, decay=8, attack=0.004)
    for name in ("C6", "E6", "G6", "C7"):
        tone(s, 0.33, note_hz(name), 1.17, 0.25, MARIMBA, decay=2.8, attack=0.004)
    bell(s, 0.33, note_hz("G7"), 1.17, 0.12)
    return s


def lose_life():
    """A day lost: a soft, sighing figure sliding down, gentle, not harsh."""
    s = silence(1.4)
    flute = ((1, 1.0), (2, 0.22), (3, 0.06))
    for k, (name, length) in enumerate((("E5", 0.3), ("D#5", 0.3), ("D5", 0.3))):
        tone(s, k * 0.28, note_hz(name), length, 0.45, flute, decay=2.5, attack=0.03, vibrato=0.15)
    tone(s, 0.84, note_hz("C#5"), 0.56, 0.45, flute, decay=3.5, attack=0.03, glide=-0.25, vibrato=0.25)
    return s


def level_finish():
    """A whole level's twelve days done: a short marimba fanfare (ta-ta-taa
    up to the octave) over a ringing chord, bells sparkling above."""
    s = silence(1.5)
    for k, (name, at) in enumerate((("C6", 0.0), ("C6", 0.1), ("G6", 0.2))):
        tone(s, at, note_hz(name), 0.25, 0.4, MARIMBA, decay=9, attack=0.004)
    for name in ("C6", "E6", "G6", "C7"):
        tone(s, 0.36, note_hz(name), 1.14, 0.24, MARIMBA, decay=2.6, attack=0.004)
    for k, name in enumerate(("E7", "G7", "C8")):
        bell(s, 0.46 + 0.07 * k, note_hz(name), 0.9 - 0.07 * k, 0.1)
    return s


# id, file name, maker
EFFECTS = (
    ("SOUND_SELECT", "select", select),
    ("SOUND_HIGHLIGHT", "highlight", highlight),
    ("SOUND_TIMER", "timer", timer),
    ("SOUND_PICKUP", "pickup", pickup),
    ("SOUND_PLACEDOWN", "placedown", placedown),
    ("SOUND_PAPER", "paper", paper),
    ("SOUND_COOKIE_DOOROPEN", "cookie_dooropen", cookie_door_open),
    ("SOUND_CLOSED", "closed", closed),
    ("SOUND_BAKERGOALREACHED", "bakergoalreached", baker_goal_reached),
    ("SOUND_WINLEVEL", "winlevel", win_level),
    ("SOUND_LOSELIFE", "loselife", lose_life),
    ("SOUND_LEVEL_FINISH", "level_finish", level_finish),
)


def main():
    # The till's sound keeps resources-rows.tsv (make_cash.sh); these rows
    # have a list of their own.
    make_effects(EFFECTS, HERE, os.path.join(HERE, "resources-rows-game.tsv"))


if __name__ == "__main__":
    main()
