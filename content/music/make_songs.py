#!/usr/bin/env python3
"""Renders every ABC score below content/music/ into the Ogg Vorbis song
beside it, made to loop without a gap or a click.

A score holds one pass of the song inside a repeat and says how long that
pass is with a comment line "% loop N bars" (4/4, eighth-note unit, a
whole number of microseconds a beat).  The score is played through twice,
plus one silent bar so that nothing is cut off while the second pass still
rings, and exactly the second pass is kept: its first bar carries the
reverb and release tails of the first pass's last bar, which is what the
loop's joint plays when the song starts over.  The kept piece is a whole
number of samples long, so repeating it continues the performance sample
for sample.

    python3 content/music/make_songs.py      (needs abc2midi, fluidsynth
                                               with FluidR3 GM, sox, oggenc)

Prints each song's length, size, peak and the step across its joint.
"""
import glob
import os
import re
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 44100
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
MAX_BYTES = 1000 * 1024


def field(text, name):
    m = re.search(rf"^{name}:\s*(\S+)\s*$", text, re.M)
    if not m:
        sys.exit(f"make_songs: no {name}: field")
    return m.group(1)


def loop_samples(text):
    """Samples in one pass: bars x 4 beats x the beat's whole microseconds."""
    m = re.search(r"^%\s*loop\s+(\d+)\s+bars\s*$", text, re.M)
    if not m or field(text, "M") != "4/4" or field(text, "L") != "1/8":
        sys.exit("make_songs: a score needs '% loop N bars', M:4/4 and L:1/8")
    bpm = int(field(text, "Q").split("=")[1])
    micros = 60_000_000 // bpm
    if micros * bpm != 60_000_000 or (int(m.group(1)) * 4 * micros * RATE) % 1_000_000:
        sys.exit(f"make_songs: {bpm} beats a minute does not give whole samples a pass")
    return int(m.group(1)) * 4 * micros * RATE // 1_000_000, bpm, int(m.group(1))


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def frames(path):
    """Decoded 16-bit stereo frames of an audio file, through sox."""
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "2", "-"],
                         check=True, stdout=subprocess.PIPE).stdout
    v = struct.unpack(f"<{len(raw) // 2}h", raw)
    return list(zip(v[0::2], v[1::2]))


def joint_report(ogg):
    """The step from the last frame to the first against the song's own
    steps: a click shows as a step far above the usual large ones."""
    f = frames(ogg)
    steps = sorted(max(abs(a[0] - b[0]), abs(a[1] - b[1])) for a, b in zip(f, f[1:]))
    joint = max(abs(f[-1][0] - f[0][0]), abs(f[-1][1] - f[0][1]))
    usual = steps[int(len(steps) * 0.999)]
    peak = max(max(abs(a), abs(b)) for a, b in f)
    return len(f), joint, usual, peak


def render(score, work):
    text = open(score, encoding="ascii").read()
    samples, bpm, bars = loop_samples(text)
    name = os.path.splitext(score)[0]
    twice = os.path.join(work, "twice.abc")
    # One silent bar after the repeat keeps the synthesizer running past the
    # end of the second pass.
    with open(twice, "w", encoding="ascii") as f:
        f.write(text.rstrip("\n") + "\n z8 |]\n")
    run("abc2midi", twice, "-o", os.path.join(work, "song.mid"))
    run("fluidsynth", "-ni", "-g", "0.6", "-r", str(RATE), "-F", os.path.join(work, "song.wav"),
        SOUNDFONT, os.path.join(work, "song.mid"))
    # No dither: the synthesizer's 16-bit output only has its gain changed,
    # and the same score must give the same bytes every run.
    run("sox", "-D", os.path.join(work, "song.wav"), "-b", "16", os.path.join(work, "loop.wav"),
        "trim", f"{samples}s", f"{samples}s", "gain", "-n", "-3")
    run("oggenc", "-Q", "-q", "3", "-s", "1", "-o", name + ".ogg", os.path.join(work, "loop.wav"))
    got, joint, usual, peak = joint_report(name + ".ogg")
    size = os.path.getsize(name + ".ogg")
    print(f"{os.path.relpath(name, HERE)}.ogg: {bars} bars at {bpm} bpm, {got / RATE:.2f} s "
          f"({got} frames, wanted {samples}), {size // 1024} KB, peak {peak}, "
          f"joint step {joint} (99.9% of steps below {usual})")
    if got != samples or size > MAX_BYTES or joint > usual:
        sys.exit(f"make_songs: {name}.ogg does not loop cleanly or is too large")


def main():
    scores = sorted(glob.glob(os.path.join(HERE, "**", "*.abc"), recursive=True))
    with tempfile.TemporaryDirectory() as work:
        for score in scores:
            render(score, work)


if __name__ == "__main__":
    main()
