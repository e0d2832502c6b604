#!/usr/bin/env python3
"""The one route every sound effect takes from rendered samples to the Ogg
Vorbis file the game plays, and the few pieces the sound generators share.

An effect is faded in and out with raised cosines (5 ms, or what the caller
asks for: a loop fades into its own start), brought to one loudness (RMS at
TARGET_RMS_DB), written as 16-bit 44.1 kHz mono without dither and encoded
by oggenc at one setting with a fixed stream serial, so that the same
samples always give the same bytes.  The encoded file is decoded again and
measured: its loudness is corrected once for the encoder's drift, and an
effect whose peaks would rise above PEAK_CEILING_DB at that loudness is
refused with its name, since levelling it would clip it.

    python3 content/soundkit.py effect IN.wav OUT.ogg [--fade SECONDS]
    python3 content/soundkit.py silence OUT.ogg SECONDS

Loudness in dB is relative to full scale as sox's "stats" reports it:
20 log10(rms / 32768) on 16-bit samples.  Needs oggenc and oggdec
(vorbis-tools, scripts/content-tools.sh).
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TARGET_RMS_DB = -20.0      # every effect's loudness
PEAK_CEILING_DB = -1.0     # no decoded sample above this
# Room left below the ceiling before encoding: Vorbis moves sharp peaks up
# a little.
ENCODER_ROOM_DB = 0.8
QUALITY = "4"              # oggenc -q
SERIAL = "1"               # oggenc -s: the same stream serial every run
FADE = 0.005               # seconds at each end


class SoundError(Exception):
    pass


def note_hz(name):
    """'C6', 'G#5' ... -> frequency, A4 = 440 Hz."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        n += 1
        rest = rest[1:]
    return 440.0 * 2 ** ((n + 12 * (int(rest) - 4)) / 12)


def bell(samples, start, freq, length, level):
    """A small bell mixed into samples: a few inharmonic partials, each with
    its own decay, and a 4 ms attack so that nothing clicks."""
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


def db(value):
    return 20 * math.log10(max(value, 1e-12))


def rms(samples):
    return math.sqrt(sum(v * v for v in samples) / max(1, len(samples)))


def faded(samples, fade=FADE):
    """Raised-cosine fades over the first and last `fade` seconds."""
    out = list(samples)
    n = len(out)
    f = min(int(fade * RATE), n // 2)
    for i in range(f):
        g = 0.5 - 0.5 * math.cos(math.pi * i / f)
        out[i] *= g
        out[n - 1 - i] *= g
    return out


def to_pcm(samples):
    """Full-scale floats (1.0 = 32768) -> 16-bit little-endian bytes, rounded,
    no dither."""
    return b"".join(struct.pack("<h", max(-32768, min(32767, int(round(v * 32768))))) for v in samples)


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(to_pcm(samples))


def read_wav(path):
    """A 16-bit mono WAV at 44.1 kHz as full-scale floats."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1 or w.getframerate() != RATE:
            raise SoundError("%s: not a 16-bit mono WAV at %d Hz" % (path, RATE))
        data = w.readframes(w.getnframes())
    return [v / 32768.0 for v in struct.unpack("<%dh" % (len(data) // 2), data)]


def encode(samples, ogg, work):
    """Writes samples (full-scale floats) as the Ogg Vorbis file ogg."""
    wav = os.path.join(work, "effect.wav")
    write_wav(wav, samples)
    subprocess.run(["oggenc", "-Q", "-q", QUALITY, "-s", SERIAL, "-o", ogg, wav], check=True)


def decode(ogg):
    """The samples of an Ogg Vorbis file as full-scale floats."""
    raw = subprocess.run(["oggdec", "-Q", "-R", "-b", "16", "-e", "0", "-s", "1", "-o", "-", ogg],
                         check=True, stdout=subprocess.PIPE).stdout
    return [v / 32768.0 for v in struct.unpack("<%dh" % (len(raw) // 2), raw)]


def make_effect(samples, ogg, fade=FADE, name=None):
    """Fades, levels and encodes one effect into ogg; returns the decoded
    (peak dB, RMS dB).  Raises SoundError for an effect that is silent or
    whose peaks stand too far above its loudness to level it."""
    name = name or os.path.basename(ogg)
    shaped = faded(samples, fade)
    level = rms(shaped)
    if level < 1e-6:
        raise SoundError("%s: silent, nothing to level" % name)
    gain = 10 ** (TARGET_RMS_DB / 20) / level
    crest = db(max(abs(v) for v in shaped) / level)
    if TARGET_RMS_DB + crest > PEAK_CEILING_DB - ENCODER_ROOM_DB:
        raise SoundError("%s: its peaks stand %.1f dB above its loudness; at %.0f dBFS RMS they would pass "
                         "%.0f dBFS (soften its attacks or lengthen its body)"
                         % (name, crest, TARGET_RMS_DB, PEAK_CEILING_DB))
    with tempfile.TemporaryDirectory(prefix="soundkit-") as work:
        for attempt in range(2):
            encode([v * gain for v in shaped], ogg, work)
            got = decode(ogg)
            peak_db, rms_db = db(max(abs(v) for v in got)), db(rms(got))
            if abs(rms_db - TARGET_RMS_DB) <= 0.25:
                break
            gain *= 10 ** ((TARGET_RMS_DB - rms_db) / 20)
        else:
            raise SoundError("%s: encodes at %.2f dBFS RMS, not %.0f" % (name, rms_db, TARGET_RMS_DB))
    if peak_db > PEAK_CEILING_DB:
        raise SoundError("%s: encoded peak %.2f dBFS is above %.0f dBFS" % (name, peak_db, PEAK_CEILING_DB))
    return peak_db, rms_db


def make_effects(effects, folder, rows_path=None, group="Game"):
    """Every (id, file name, samples maker) into folder/<name>.ogg; writes
    their rows of the resource table to rows_path when given.  Exits with a
    clear message when a tool is missing or an effect cannot be levelled."""
    check_tools()
    rows = ["# id\tgroup\tfile\trows\tcols\tflags"]
    try:
        for rid, name, make, *fade in effects:
            make_effect(make(), os.path.join(folder, name + ".ogg"), *(fade or [FADE]), name=name)
            rows.append("%s\t%s\tsounds/%s.ogg\t1\t1\t-" % (rid, group, name))
    except SoundError as e:
        sys.exit("soundkit: %s" % e)
    if rows_path:
        with open(rows_path, "w", encoding="ascii", newline="\n") as f:
            f.write("\n".join(rows) + "\n")


def check_tools():
    for tool in ("oggenc", "oggdec"):
        if shutil.which(tool) is None:
            sys.exit("soundkit: %s is missing (scripts/content-tools.sh installs vorbis-tools)" % tool)


def main(argv):
    usage = "usage: soundkit.py effect IN.wav OUT.ogg [--fade SECONDS] | silence OUT.ogg SECONDS"
    check_tools()
    try:
        if len(argv) in (3, 5) and argv[0] == "effect" and (len(argv) == 3 or argv[3] == "--fade"):
            fade = float(argv[4]) if len(argv) == 5 else FADE
            make_effect(read_wav(argv[1]), argv[2], fade)
        elif len(argv) == 3 and argv[0] == "silence":
            with tempfile.TemporaryDirectory(prefix="soundkit-") as work:
                encode([0.0] * int(float(argv[2]) * RATE), argv[1], work)
        else:
            sys.exit(usage)
    except (SoundError, ValueError, OSError, wave.Error) as e:
        sys.exit("soundkit: %s" % e)


if __name__ == "__main__":
    main(sys.argv[1:])
