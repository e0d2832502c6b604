#!/usr/bin/env python3
"""Synthesises the kitchen's sound effects: the cake oven (its working loop,
the door, the cake-ready jingle), the froster's squeeze, spray and finish,
the decoration crane, the cookie oven, the trash can and the TV channels.

Every effect is built from sines and filtered noise in plain Python (seeded
noise, so that a re-run gives the same bytes) and sent through the sound kit
(content/soundkit.py), which fades, levels and encodes every effect the same
way; one-shot effects get its 5 ms fades.  The oven's working sound is played
as a loop: it is built periodic (whole cycles, its noise cross-faded onto its
own start), so it joins itself without a click; its 10 ms fades meet at the
join.  Writes resources-rows-kitchen.tsv beside the sounds (the
till's sound keeps its own resources-rows.tsv, written by make_cash.sh).

Needs vorbis-tools (scripts/content-tools.sh).
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(HERE)))
from soundkit import RATE, make_effects  # noqa: E402


def silence(sec):
    return [0.0] * int(sec * RATE)


def mix(dst, src, at=0.0, gain=1.0):
    i0 = int(at * RATE)
    need = i0 + len(src)
    if len(dst) < need:
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[i0 + i] += v * gain
    return dst


def env_ar(n, attack, release, hold=0.0):
    """Attack, hold, exponential-ish release envelope over n samples (seconds)."""
    a, h = int(attack * RATE), int(hold * RATE)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / max(1, a))
        elif i < a + h:
            out.append(1.0)
        else:
            t = (i - a - h) / RATE
            out.append(math.exp(-t / max(1e-4, release)))
    return out


def tone(freq, sec, partials=((1, 1.0),), attack=0.005, release=0.2, hold=0.0, glide=0.0, vibrato=0.0):
    """A note of a few harmonic partials; glide moves the pitch by that factor over the note."""
    n = int(sec * RATE)
    e = env_ar(n, attack, release, hold)
    out = [0.0] * n
    phase = [0.0] * len(partials)
    for i in range(n):
        t = i / n
        f = freq * (1 + glide * t) * (1 + vibrato * math.sin(2 * math.pi * 6 * i / RATE))
        v = 0.0
        for j, (mult, amp) in enumerate(partials):
            phase[j] += 2 * math.pi * f * mult / RATE
            v += amp * math.sin(phase[j])
        out[i] = v * e[i]
    return out


def noise(sec, seed, lo=None, hi=None, env=None):
    """White noise through a simple band: one-pole high-pass at lo, low-pass at hi (Hz)."""
    rnd = random.Random(seed)
    n = int(sec * RATE)
    out = [rnd.uniform(-1, 1) for _ in range(n)]
    if hi:
        a = math.exp(-2 * math.pi * hi / RATE)
        y = 0.0
        for i in range(n):
            y = (1 - a) * out[i] + a * y
            out[i] = y
        for i in range(n):   # second pole for a softer top
            y = (1 - a) * out[i] + a * y
            out[i] = y
    if lo:
        a = math.exp(-2 * math.pi * lo / RATE)
        prev_x = prev_y = 0.0
        for i in range(n):
            x = out[i]
            prev_y = a * (prev_y + x - prev_x)
            prev_x = x
            out[i] = prev_y
    if env:
        e = env(n)
        out = [v * e[i] for i, v in enumerate(out)]
    return out


# ------------------------------------------------------------------ the sounds
BELL = ((1, 1.0), (2, 0.35), (3, 0.12))
MARIMBA = ((1, 1.0), (4, 0.25), (10, 0.05))


def oven_work():
    """A warm hum with the fan's soft rush: 2 s that join themselves."""
    L = 2 * RATE
    F = int(0.25 * RATE)
    hum = [0.0] * L
    for f, amp in ((60, 0.5), (120, 0.35), (180, 0.12), (2.0, 0.0)):
        for i in range(L):
            hum[i] += amp * math.sin(2 * math.pi * f * i / RATE)
    # a slow swell of the fan, whole cycles over the loop
    for i in range(L):
        hum[i] *= 0.85 + 0.15 * math.sin(2 * math.pi * 1.0 * i / RATE)
    rush = noise((L + F) / RATE, "oven", lo=150, hi=900)
    loop = rush[:L]
    for i in range(F):   # cross-fade the tail over the start: the noise joins itself
        a = i / F
        loop[i] = rush[L + i] * math.cos(a * math.pi / 2) + rush[i] * math.sin(a * math.pi / 2)
    return [h * 0.6 + r * 2.2 for h, r in zip(hum, loop)]


def oven_door():
    s = noise(0.12, "door", lo=300, hi=2500, env=lambda n: env_ar(n, 0.002, 0.03))
    out = mix(silence(0.5), s, 0.0, 0.6)
    mix(out, tone(110, 0.25, ((1, 1.0), (2.7, 0.4)), release=0.06), 0.02, 0.8)
    mix(out, tone(520, 0.3, ((1, 1.0), (2, 0.2)), attack=0.03, release=0.12, glide=0.5, vibrato=0.01), 0.12, 0.25)
    return out


def gcake_ready():
    out = silence(0.9)
    for k, f in enumerate((784, 988, 1175, 1568)):
        mix(out, tone(f, 0.45, MARIMBA, release=0.14), 0.09 * k, 0.5 if k < 3 else 0.6)
    return out


def froster(part):
    if part == "begin":      # the bottle is squeezed: a rising squelch
        out = noise(0.7, "fb", lo=200, hi=1200, env=lambda n: env_ar(n, 0.08, 0.2, 0.25))
        mix(out, tone(180, 0.6, ((1, 1.0), (2, 0.3)), attack=0.05, release=0.2, glide=1.2, vibrato=0.03), 0.05, 0.4)
    elif part == "spray":    # frosting streaming out: a soft wobbling hiss
        out = noise(0.6, "fs", lo=800, hi=5000)
        for i in range(len(out)):
            t = i / RATE
            out[i] *= (0.6 + 0.4 * math.sin(2 * math.pi * 7 * t)) * min(1.0, t / 0.04) * min(1.0, (0.6 - t) / 0.06)
    elif part == "end":      # the last blob and a little pop
        out = noise(0.35, "fe", lo=300, hi=1500, env=lambda n: env_ar(n, 0.02, 0.1))
        mix(out, tone(420, 0.25, ((1, 1.0),), attack=0.004, release=0.05, glide=-0.5), 0.3, 0.6)
    else:                    # the froster's whole job in one go, within 1.5 s
        out = froster("begin")
        mix(out, froster("spray"), 0.55, 1.0)
        mix(out, froster("end"), 0.95, 1.0)
    return out


def decorator(part):
    if part == "big":        # the crane comes down: a soft motor whirr
        out = tone(140, 0.6, ((1, 1.0), (2, 0.5), (3, 0.25)), attack=0.06, release=0.15, hold=0.3, glide=0.5)
        mix(out, noise(0.6, "db", lo=500, hi=3000, env=lambda n: env_ar(n, 0.06, 0.15, 0.3)), 0, 0.25)
    elif part == "small":    # the decoration is set down: a plink and a sparkle
        out = tone(1320, 0.4, BELL, release=0.1)
        mix(out, tone(1976, 0.3, BELL, release=0.08), 0.06, 0.6)
    else:
        out = silence(0.7)
        for k, f in enumerate((1568, 2093, 2637, 3136, 2637)):
            mix(out, tone(f, 0.25, BELL, release=0.06), 0.07 * k, 0.4)
    return out


def cookie(part):
    if part == "ready":
        out = tone(1047, 0.7, BELL, release=0.25)
        mix(out, tone(1568, 0.6, BELL, release=0.25), 0.12, 0.8)
    else:                    # the burner lights: a tick and a soft whoomp
        out = noise(0.03, "tick", lo=2000, hi=8000, env=lambda n: env_ar(n, 0.001, 0.008))
        mix(out, noise(0.45, "whoomp", lo=60, hi=600, env=lambda n: env_ar(n, 0.06, 0.12)), 0.04, 1.5)
    return out


def trash():
    out = noise(0.08, "lid", lo=800, hi=6000, env=lambda n: env_ar(n, 0.001, 0.02))
    mix(out, tone(95, 0.3, ((1, 1.0), (2.3, 0.3)), attack=0.003, release=0.07), 0.06, 1.2)
    mix(out, noise(0.25, "rattle", lo=1500, hi=7000, env=lambda n: env_ar(n, 0.002, 0.05)), 0.1, 0.35)
    mix(out, tone(640, 0.2, ((1, 1.0), (2.76, 0.5)), attack=0.002, release=0.05), 0.32, 0.25)
    return out


def tv(channel):
    if channel == "noise":
        out = noise(1.0, "static", lo=400, hi=9000, env=lambda n: env_ar(n, 0.02, 0.12, 0.8))
    elif channel == "cartoon":   # a boing and a slide whistle
        out = tone(220, 0.45, ((1, 1.0), (2, 0.3)), release=0.18, vibrato=0.08)
        mix(out, tone(700, 0.6, ((1, 1.0),), attack=0.03, release=0.2, hold=0.3, glide=1.0), 0.45, 0.5)
    elif channel == "news":      # a short brassy fanfare
        out = silence(1.1)
        brass = ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.15))
        for at, f, d in ((0.0, 523, 0.16), (0.18, 523, 0.16), (0.36, 659, 0.16), (0.54, 784, 0.5)):
            mix(out, tone(f, d + 0.1, brass, attack=0.015, release=0.08, hold=d - 0.03), at, 0.45)
    else:                        # food: a sizzle and a ding
        out = noise(1.0, "sizzle", lo=2500, hi=9000)
        rnd = random.Random("crackle")
        for i in range(len(out)):
            out[i] *= (0.3 + (0.7 if rnd.random() < 0.02 else 0.0)) * min(1.0, i / 2000.0) * math.exp(-i / (0.6 * RATE))
        mix(out, tone(1760, 0.5, BELL, release=0.2), 0.5, 0.4)
    return out


SOUNDS = [
    # 10 ms fades: the loop's end fades into its own faded start, so the join
    # is smooth and both ends are quiet
    ("SOUND_CAKEOVEN_WORK", "cakeoven_work", oven_work, 0.010),
    ("SOUND_CAKEOVEN_DOOROPEN", "cakeoven_dooropen", oven_door),
    ("SOUND_GCAKEREADY", "gcakeready", gcake_ready),
    ("SOUND_FROSTER", "froster", lambda: froster("all")),
    ("SOUND_FROSTER_BEGIN", "froster_begin", lambda: froster("begin")),
    ("SOUND_FROSTER_SPRAY", "froster_spray", lambda: froster("spray")),
    ("SOUND_FROSTER_END", "froster_end", lambda: froster("end")),
    ("SOUND_DECORATOR", "decorator", lambda: decorator("all")),
    ("SOUND_DECORATOR_BIG", "decorator_big", lambda: decorator("big")),
    ("SOUND_DECORATOR_SMALL", "decorator_small", lambda: decorator("small")),
    ("SOUND_COOKIE_READY", "cookie_ready", lambda: cookie("ready")),
    ("SOUND_COOKIE_START", "cookie_start", lambda: cookie("start")),
    ("SOUND_TRASH", "trash", trash),
    ("SOUND_TV_NOISE", "tv_noise", lambda: tv("noise")),
    ("SOUND_TV_CARTOON", "tv_cartoon", lambda: tv("cartoon")),
    ("SOUND_TV_NEWS", "tv_news", lambda: tv("news")),
    ("SOUND_TV_FOOD", "tv_food", lambda: tv("food")),
]


def main():
    make_effects(SOUNDS, HERE, os.path.join(HERE, "resources-rows-kitchen.tsv"))
    print("make_kitchen_sounds.py: %d sounds" % len(SOUNDS))


if __name__ == "__main__":
    main()
