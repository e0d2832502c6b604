#!/usr/bin/env python3
"""Renders the sound effects drawn here as 16-bit 44.1 kHz WAV files; the
caller (scripts/make-content.sh) levels them with sox and encodes them with
oggenc.  Every effect is made of rendered notes, nothing recorded.

    python3 content/sounds.py <out folder>
writes <out folder>/<name>.wav for every effect below.
"""
import math
import os
import struct
import sys
import wave

RATE = 44100


def note_hz(name):
    """'C6', 'G#5' ... -> frequency, A4 = 440 Hz."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        n += 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((n + 12 * (octave - 4)) / 12)


def bell(samples, start, freq, length, level):
    """A small bell: a few inharmonic partials, each with its own decay, and
    a 4 ms attack so that nothing clicks."""
    partials = ((1.0, 1.0, 3.2), (2.0, 0.45, 5.0), (2.76, 0.25, 7.5), (5.4, 0.08, 12.0))
    first = int(start * RATE)
    count = int(length * RATE)
    attack = int(0.004 * RATE)
    for i in range(count):
        t = i / RATE
        v = 0.0
        for ratio, amp, decay in partials:
            v += amp * math.exp(-decay * t) * math.sin(2 * math.pi * freq * ratio * t)
        if i < attack:
            v *= i / attack
        if first + i < len(samples):
            samples[first + i] += level * v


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


EFFECTS = {
    "cakeready": cake_ready,
    "reparse": reparse,
}


def write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(32767 * 0.9 * s / peak)) for s in samples))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in EFFECTS.items():
        write_wav(os.path.join(out, name + ".wav"), make())


if __name__ == "__main__":
    main()
