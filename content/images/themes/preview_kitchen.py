#!/usr/bin/env python3
"""Composes a look-at picture of each theme's kitchen from the committed
pictures: the layers in their order, the machines at the places of the floor
plan, Posy standing and Posy carrying a cake on her tray, drawn with the
game's placement rules (her foot point at the cell's bottom centre, depth
scale 1.0 at y 600 to 0.7 at y 0, the carried cake at 0.7 of the cake's own
depth scale).  Not part of the game's content: a tool to look at the art.

Usage: preview_kitchen.py OUT_DIR
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True   # leave no caches beside the committed pictures
HERE = os.path.dirname(os.path.abspath(__file__))
IMAGES = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(IMAGES, "kitchen"))
import artkit as K  # noqa: E402


def img(folder, name):
    return os.path.join(IMAGES, folder, name + ".png")


class Scene:
    def __init__(self):
        self.body = []

    def put(self, path, x, y, w=None, h=None):
        pw, ph = K.png_size(path)
        self.body.append('<image x="%s" y="%s" width="%s" height="%s" href="%s" preserveAspectRatio="none"/>'
                         % (K.fmt(x), K.fmt(y), K.fmt(w or pw), K.fmt(h or ph), K.png_href(path)))

    def cell(self, path, rows, k, x, y, w, h, cols=1):
        pw, ph = K.png_size(path)
        cw, ch = pw / cols, ph / rows
        cx, cy = (k % cols) * cw, (k // cols) * ch if cols == 1 else 0
        if cols > 1:
            cx, cy = k * cw, 0
        self.body.append('<svg x="%s" y="%s" width="%s" height="%s" viewBox="%s %s %s %s" preserveAspectRatio="none">'
                         '<image width="%d" height="%d" href="%s"/></svg>'
                         % (K.fmt(x), K.fmt(y), K.fmt(w), K.fmt(h), K.fmt(cx), K.fmt(cy), K.fmt(cw), K.fmt(ch),
                            pw, ph, K.png_href(path)))

    def cake(self, layers, x, y, s):
        offset = 0.0
        for path, step, off_y in layers:
            pw, ph = K.png_size(path)
            w, h = s * pw, s * ph
            self.put(path, int(x - w * 0.5), int(y - h + s * off_y + s * offset), int(w), int(h))
            offset -= step
            if off_y < 0:
                offset += off_y

    def posy(self, strip, k, x, y, carry=None, cake_pt=None):
        s = round((1.0 + (0.7 - 1.0) * (600 - y) / 600.0) * 100) / 100.0
        w, h = 80 * s, 140 * s
        left, top = int(x - w / 2), int(y - h)
        self.cell(img("posy", strip), 8, k, left, top, int(w), int(h))
        if carry:
            cx, cy = s * cake_pt[0] + left, s * cake_pt[1] + top
            tw, th = K.png_size(img("posy", "caketray"))
            self.put(img("posy", "caketray"), int(cx - tw * 0.5), int(cy - th * 0.8))
            cs = round((0.6 + (0.4 - 0.6) * (600 - y) / 600.0) * 100) / 100.0 * 0.7
            self.cake(carry, cx, cy, cs)

    def write(self, path):
        src = path[:-4] + ".svg"
        with open(src, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600">%s</svg>' % "".join(self.body))
        subprocess.run(["rsvg-convert", src, "-o", path], check=True)
        os.remove(src)


def cake_layers(shape="circle", frost=1, dec=3, two=False):
    c = os.path.join(IMAGES, "cakes")
    base = [(os.path.join(c, "cake_base_%s_1.png" % shape), 62, 0),
            (os.path.join(c, "cake_frost_%s_%d.png" % (shape, frost)), 0, 62)]
    if two:
        base += [(os.path.join(c, "cake_base_%s_sm_1.png" % shape), 24, 22),
                 (os.path.join(c, "cake_frost_%s_sm_%d.png" % (shape, (frost % 4) + 1)), 0, 46),
                 (os.path.join(c, "cake_dec_%s_sm_%d.png" % (shape, dec)), 15, 3)]
    else:
        base += [(os.path.join(c, "cake_dec_%s_%d.png" % (shape, dec)), 14, 4)]
    return base


def cake_point(facing):
    with open(img("posy", "cake-points")[:-4] + ".txt") as f:
        for line in f:
            cells = [c.strip() for c in line.split("|")]
            if len(cells) > 4 and cells[1] == facing:
                return int(cells[3]), int(cells[4])
    raise KeyError(facing)


def scene(n, path):
    sc = Scene()
    k = "kitchen"
    sc.put(img("themes", "level%d_bg1" % n), 0, 0)
    # layer 0 elements: cake oven with its door, drawer and shape buttons; froster; cookie oven; TV
    ov = "cakeoven" if n == 1 else "cakeoven_level%d" % (n - 1)
    sc.put(img(k, ov), 30, 124)
    sc.put(img(k, ov + "_work"), 30 + 22.4, 124 + 60)
    sc.put(img(k, ov + "_trash"), 30, 124 + 160)
    for i, b in enumerate(("egg", "heart", "circle", "star")):
        sc.put(img(k, "button_%s%s" % (b, "_hl" if i == 2 else "")), 16 + 44 * i - (4 if i == 2 else 0), 80 - (4 if i == 2 else 0))
    fr = "froster_level%d" % (n - 1)
    sc.put(img(k, fr), 240, 150)
    for i, bx in enumerate((26, 62, 138, 174)):
        if i != 1:
            sc.put(img(k, "form_%d" % i), 240 + bx - 15, 150 + 14 - 50)
    sc.cell(img(k, "froster_anim_1"), 1, 14, 240 + 100 - 40, 150 - 40, 80, 110, cols=32)
    sc.cake(cake_layers("heart", 2, 1)[:2], 340, 150 + 60 + 22, 0.45)
    if os.path.exists(img(k, "cookieoven")):
        sc.put(img(k, "cookieoven"), 470, 190)
    if os.path.exists(img(k, "tvset")):
        tv = {2: "tvset_beach", 4: "tvset_casino"}.get(n, "tvset")
        sc.put(img(k, tv), 640, 60)
    sc.cell(img(k, "readycircle"), 16, 6, 325, 195, 30, 30)
    # heroine behind the island
    sc.posy("posy_north_east", 7, 330, 330)
    sc.put(img("themes", "level%d_bg2" % n), 190, 330)
    # layer 1 elements: decoration station on the island, display case, trash
    if os.path.exists(img(k, "decoration_level0")):
        sc.put(img(k, "decoration_level%d" % (n - 1)), 300, 222)
        for i, d in enumerate((1, 3, 4)):
            sc.put(img(k, "dec_%d" % d), 260 + 44 * i, 392)
    sc.put(img(k, "displaycase1"), 550, 300)
    sc.cake(cake_layers("circle", 1, 3), 590, 384, 0.53)
    sc.cake(cake_layers("star", 3, 4, True), 645, 384, 0.53)
    sc.cake(cake_layers("tree", 4, 6), 700, 384, 0.53)
    sc.put(img(k, "displaycase2"), 550, 260)
    sc.cell(img(k, "trash_beach" if n == 2 else "trash"), 8, 7, 120, 440, 70, 96)
    sc.posy("posy_south_east_cake", 5, 430, 500, carry=cake_layers("pumpkin", 1, 2, True), cake_pt=cake_point("south_east"))
    sc.posy("posy_upgr%d_south_east" % min(3, n), 5, 430, 500)
    for i in range(3, 6 if n == 2 else 4):
        sc.put(img("themes", "level%d_bg%d" % (n, i)), *{3: (0, 400), 4: (730, 160), 5: (0, 0)}[i])
    sc.put(img("themes", "level%d_bg6" % n), 0, 530)
    sc.write(path)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out_dir, exist_ok=True)
    for n in (1, 2, 3, 4):
        scene(n, os.path.join(out_dir, "kitchen_level%d.png" % n))


if __name__ == "__main__":
    main()
