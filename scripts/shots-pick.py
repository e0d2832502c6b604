#!/usr/bin/env python3
"""Picks three grabs of scripts/shots-grab.sh and writes them as PNG files:
start.png (the first drawn frame), mid-load.png (the bar half way between its
first and its last look before the fade) and mid-fade.png (the frame whose
brightness is nearest half the title's during the fade to black).  Exits
non-zero when the grabs do not show all three."""
import os
import subprocess
import sys

BAR = "280x24+261+376"  # the progress bar's place in the 800x600 window


def measure(path, crop=None):
    args = ["convert", "xwd:" + path]
    if crop:
        args += ["-crop", crop, "+repage"]
    args += ["-format", "%[fx:mean]", "info:"]
    result = subprocess.run(args, capture_output=True, text=True)
    try:
        return float(result.stdout.strip())
    except ValueError:
        return None  # a grab taken while the window was being mapped


def main(grabs, out):
    frames = []
    for name in sorted(os.listdir(grabs)):
        path = os.path.join(grabs, name)
        mean = measure(path)
        if mean is None or (not frames and mean < 0.1):
            continue
        frames.append((path, mean, measure(path, BAR)))
        if len(frames) > 5 and mean < 0.02:
            break  # black: the fade has ended
    if len(frames) < 3:
        sys.exit("shots: no title frames were grabbed")
    plateau = max(f[1] for f in frames)
    peak = max(i for i, f in enumerate(frames) if f[1] >= plateau - 0.005)
    fading = [i for i in range(peak + 1, len(frames))]
    if not fading:
        sys.exit("shots: the fade to black was not grabbed")
    mid_fade = min(fading, key=lambda i: abs(frames[i][1] - plateau / 2))
    first_bar, last_bar = frames[0][2], frames[peak][2]
    loading = range(0, peak + 1)
    mid_load = min(loading, key=lambda i: abs(frames[i][2] - (first_bar + last_bar) / 2))
    if mid_load in (0, peak) and abs(first_bar - last_bar) > 0.01:
        print("shots: no grab between the first and the full bar; keeping the nearest")
    for label, index in (("start", 0), ("mid-load", mid_load), ("mid-fade", mid_fade)):
        subprocess.run(["convert", "xwd:" + frames[index][0], os.path.join(out, label + ".png")], check=True)
        print("shots: %s.png from %s (brightness %.3f, bar %.3f)" % (label, os.path.basename(frames[index][0]),
                                                                      frames[index][1], frames[index][2]))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
