#!/usr/bin/env python3
"""Makes the customers' sounds: arriving, pleased, annoyed, angry, leaving
happy, walking out, eating; the heart's pop, the box being wrapped and a
refused cake.  Each is rendered here from notes and shaped noise (a fixed
seed, so the same bytes every run) and sent through the sound kit
(content/soundkit.py), which fades, levels and encodes every effect the same
way.  Writes the Ogg files and resources-rows-customers.tsv beside this
script.

Needs python3 and vorbis-tools (scripts/content-tools.sh).
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(HERE)))
from soundkit import RATE, make_effects, note_hz  # noqa: E402


hz = note_hz


def blank(seconds):
    return [0.0] * int(seconds * RATE)


def env(i, n, attack, release):
    """Linear attack and exponential-ish release in samples."""
    a = min(1.0, i / attack) if attack else 1.0
    r = min(1.0, (n - i) / release) if release else 1.0
    return a * r


def bell(out, start, freq, length, level, decay=4.0):
    """A small bell: a few inharmonic partials, each dying away on its own."""
    partials = ((1.0, 1.0, 1.0), (2.0, 0.4, 1.6), (2.76, 0.22, 2.4), (5.4, 0.07, 4.0))
    first, n = int(start * RATE), int(length * RATE)
    for i in range(n):
        t = i / RATE
        v = sum(a * math.exp(-decay * d * t) * math.sin(2 * math.pi * freq * r * t) for r, a, d in partials)
        if first + i < len(out):
            out[first + i] += level * v * min(1.0, i / (0.004 * RATE))


def glide(out, start, f0, f1, length, level, shape="sine", vibrato=0.0, attack=0.01, release=0.08):
    """A tone sliding from f0 to f1 (exponentially), soft at both ends."""
    first, n = int(start * RATE), int(length * RATE)
    phase = 0.0
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** t
        if vibrato:
            f *= 1 + vibrato * math.sin(2 * math.pi * 7 * i / RATE)
        phase += 2 * math.pi * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "soft":          # a rounded square: odd partials, fading
            v = math.sin(phase) + 0.3 * math.sin(3 * phase) + 0.12 * math.sin(5 * phase)
        else:                          # triangle
            v = 2 / math.pi * math.asin(math.sin(phase))
        if first + i < len(out):
            out[first + i] += level * v * env(i, n, attack * RATE, release * RATE)


def noise(out, start, length, level, rng, low=0.0, high=1.0, attack=0.005, release=0.05):
    """Noise through a one-pole low-pass (high) and high-pass (low)."""
    first, n = int(start * RATE), int(length * RATE)
    lp = hp_prev = hp = 0.0
    for i in range(n):
        x = rng.uniform(-1, 1)
        lp += high * (x - lp)
        hp = (1 - low) * (hp + lp - hp_prev)
        hp_prev = lp
        if first + i < len(out):
            out[first + i] += level * hp * env(i, n, attack * RATE, release * RATE)


# ------------------------------------------------------------------ the sounds
def arrives(rng):
    """The shop door's bell: two bright notes."""
    s = blank(0.9)
    bell(s, 0.0, hz("A6"), 0.9, 0.5, decay=5)
    bell(s, 0.09, hz("E6"), 0.8, 0.45, decay=5)
    return s


def happy(rng):
    """A cheerful little chirp going up."""
    s = blank(0.45)
    glide(s, 0.0, hz("C6"), hz("E6"), 0.12, 0.5, "triangle", release=0.03)
    glide(s, 0.11, hz("G6"), hz("C7"), 0.3, 0.5, "triangle", release=0.2)
    return s


def unhappy(rng):
    """'Hmm': a short sigh falling a fourth."""
    s = blank(0.5)
    glide(s, 0.0, hz("G4"), hz("D4"), 0.45, 0.55, "soft", vibrato=0.01, attack=0.04, release=0.25)
    noise(s, 0.0, 0.35, 0.08, rng, low=0.02, high=0.3, attack=0.05, release=0.2)
    return s


def angry(rng):
    """A low grumble: a rough tone shaken fast, falling."""
    s = blank(0.6)
    first, n = 0, int(0.55 * RATE)
    phase = 0.0
    for i in range(n):
        t = i / n
        f = 150 * (95 / 150) ** t
        phase += 2 * math.pi * f / RATE
        trem = 0.6 + 0.4 * math.sin(2 * math.pi * 22 * i / RATE)
        v = math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.25 * math.sin(3 * phase)
        s[first + i] += 0.4 * trem * v * env(i, n, 0.03 * RATE, 0.2 * RATE)
    noise(s, 0.0, 0.5, 0.025, rng, low=0.05, high=0.08, attack=0.03, release=0.2)
    return s


def happy_leaving(rng):
    """Off they go: a quick rising sparkle."""
    s = blank(1.1)
    for k, note in enumerate(("C6", "E6", "G6", "C7", "E7")):
        bell(s, 0.06 * k, hz(note), 1.1 - 0.06 * k, 0.32, decay=4.5)
    return s


def lost(rng):
    """A customer walks out: two notes sagging down."""
    s = blank(0.9)
    glide(s, 0.0, hz("E4"), hz("D#4"), 0.3, 0.5, "soft", attack=0.02, release=0.08)
    glide(s, 0.3, hz("D4"), hz("A#3"), 0.55, 0.5, "soft", vibrato=0.012, attack=0.02, release=0.3)
    return s


def eat(rng):
    """Munch, munch: two soft crunches."""
    s = blank(0.55)
    for start in (0.0, 0.26):
        noise(s, start, 0.14, 0.9, rng, low=0.2, high=0.5, attack=0.004, release=0.1)
        glide(s, start, 180, 120, 0.1, 0.25, "sine", attack=0.004, release=0.06)
    return s


def pop(rng):
    """A heart bursting: a tiny bubble pop."""
    s = blank(0.14)
    glide(s, 0.0, 900, 320, 0.09, 0.8, "sine", attack=0.002, release=0.05)
    noise(s, 0.0, 0.03, 0.25, rng, low=0.3, high=0.8, attack=0.001, release=0.02)
    return s


def wrap(rng):
    """Paper folded round the box, and the ribbon pulled tight."""
    s = blank(0.8)
    for k in range(5):
        noise(s, 0.07 * k, 0.12, 0.55 - 0.05 * k, rng, low=0.35, high=0.9, attack=0.01, release=0.08)
    glide(s, 0.42, hz("C6"), hz("C7"), 0.16, 0.25, "triangle", attack=0.01, release=0.05)
    bell(s, 0.56, hz("G6"), 0.24, 0.3, decay=8)
    return s


def wrong_cake(rng):
    """'Uh-uh': two low soft buzzes, the second lower."""
    s = blank(0.5)
    glide(s, 0.0, hz("E3"), hz("E3"), 0.16, 0.5, "soft", attack=0.01, release=0.05)
    glide(s, 0.22, hz("C3"), hz("C3"), 0.24, 0.5, "soft", attack=0.01, release=0.1)
    return s


SOUNDS = [  # id, file name, maker
    ("SOUND_CUSTOMER_ARRIVES", "customer_arrives", arrives),
    ("SOUND_CUSTOMER_LOST", "customer_lost", lost),
    ("SOUND_WRONG_CAKE", "wrong_cake", wrong_cake),
    ("SOUND_CUSTOMER_HAPPY", "customer_happy", happy),
    ("SOUND_CUSTOMER_UNHAPPY", "customer_unhappy", unhappy),
    ("SOUND_CUSTOMER_ANGRY", "customer_angry", angry),
    ("SOUND_CUSTOMER_HAPPYLEAVING", "customer_happyleaving", happy_leaving),
    ("SOUND_CUSTOMER_EAT", "customer_eat", eat),
    ("SOUND_WRAP", "wrap", wrap),
    ("SOUND_POP", "pop", pop),
]


def main():
    # Each maker gets its own seeded noise, so that one sound's change
    # leaves the others' bytes alone.
    effects = [(rid, name, (lambda make=make, i=i: make(random.Random(1000 + i))))
               for i, (rid, name, make) in enumerate(SOUNDS)]
    make_effects(effects, HERE, os.path.join(HERE, "resources-rows-customers.tsv"))
    print("make_customer_sounds.py: %d sounds" % len(SOUNDS))


if __name__ == "__main__":
    main()
