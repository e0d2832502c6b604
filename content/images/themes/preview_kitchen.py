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
sys.path.insert(0, IMAGES)
import drawkit as K  # noqa: E402
import palette as P  # noqa: E402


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
        w, h = 96 * s, 168 * s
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


# the theme animations at the places LAYOUT.md suggests, one frame each
ANIMS = {
    2: [("level2_cloud2", 1, 0, 270, 48), ("level2_cloud1", 1, 0, 400, 80), ("level2_bird", 4, 1, 330, 70),
        ("level2_anim2", 4, 0, 420, 78), ("level2_anim1", 4, 0, 300, 128), ("level2_anim3", 4, 0, 560, 500)],
    3: [("level3_aman1", 1, 0, 290, -4), ("level3_aman2", 1, 0, 410, -4), ("level3_anim3", 4, 0, 600, 200)],
    4: [("level4_anim1", 1, 0, 340, 0), ("level4_anim3", 3, 0, 315, 14)],
}


def cake_point(facing):
    with open(img("posy", "cake-points")[:-4] + ".md") as f:
        for line in f:
            cells = [c.strip() for c in line.split("|")]
            if len(cells) > 4 and cells[1] == facing:
                return int(cells[3]), int(cells[4])
    raise KeyError(facing)


def scene(n, path):
    sc = Scene()
    k = "kitchen"
    sc.put(img("themes", "level%d_bg1" % n), 0, 0)
    for name, rows, cell, x, y in ANIMS.get(n, ()):
        picture = img("themes", name)
        w, h = K.png_size(picture)
        sc.cell(picture, rows, cell, x, y, w, h // rows)
    # layer 0 elements: cake oven with its door, drawer and shape buttons; froster; cookie oven; TV
    ov = "cakeoven" if n == 1 else "cakeoven_level%d" % (n - 1)
    sc.put(img(k, ov), 30, 124)
    sc.put(img(k, ov + "_work"), 30 + 22.4, 124 + 60)
    sc.put(img(k, ov + "_trash"), 30, 124 + 160)
    for i, b in enumerate(("egg", "heart", "circle", "star")):
        sc.put(img(k, "button_%s%s" % (b, "_hl" if i == 2 else "")), 16 + 44 * i - (4 if i == 2 else 0), 80 - (4 if i == 2 else 0))
    fr = "froster_level%d" % (n - 1)
    sc.put(img(k, fr), 240, 150)
    for i, bx in enumerate((20, 49, 151, 180)):
        if i != 1:
            sc.put(img(k, "form_%d" % i), 240 + bx - 15, 150 + 11)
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
    if n == 4:
        sc.cell(img("themes", "level4_anim2"), 8, 2, 214, 300, 80, 46)
    # layer 1 elements: decoration station on the island, display case, trash
    if os.path.exists(img(k, "decoration_level0")):
        sc.put(img(k, "decoration_level%d" % (n - 1)), 300, 222)
        for i, d in enumerate((1, 3, 4)):
            sc.put(img(k, "dec_%d" % d), 260 + 44 * i, 392)
    sc.put(img(k, "displaycase1"), 510, 300)
    sc.cake(cake_layers("circle", 1, 3), 549, 384, 0.53)
    sc.cake(cake_layers("star", 3, 4, True), 603, 384, 0.53)
    sc.cake(cake_layers("tree", 4, 6), 657, 384, 0.53)
    sc.put(img(k, "displaycase2"), 510, 260)
    sc.cell(img(k, "trash_beach" if n == 2 else "trash"), 8, 7, 120, 426, 76, 110)
    sc.posy("posy_south_east_cake", 5, 430, 500, carry=cake_layers("pumpkin", 1, 2, True), cake_pt=cake_point("south_east"))
    sc.posy("posy_upgr%d_south_east" % min(3, n), 5, 430, 500)
    for i in range(3, 6 if n == 2 else 4):
        sc.put(img("themes", "level%d_bg%d" % (n, i)), *{3: (0, 400), 4: (750, 160), 5: (0, 0)}[i])
    sc.put(img("themes", "level%d_bg6" % n), 0, 530)
    sc.write(path)


def machines(path):
    """The machines in their states, placed as the game places their parts."""
    sc = Scene()
    k = "kitchen"
    sc.put(img("themes", "level1_bg1"), 0, 0)
    sc.body.append(f'<rect width="800" height="600" fill="{P.WHITE}" opacity="0.6"/>')
    tray_r = (0.174 * 160, 0.522 * 200, 0.714 * 160, 0.357 * 200)
    cake = cake_layers("circle", 2, 4)
    for i, state in enumerate(("idle", "work", "burn", "flame", "done")):
        x, y = 10 + 158 * i, 10
        sc.put(img(k, "cakeoven"), x, y, 150, 188)
        r = 150 / 160.0
        door = "cakeoven_door" if state == "idle" else "cakeoven_open" if state == "done" else "cakeoven_work"
        if state == "done":
            sc.cake(cake, x + 75, y + 94 + 48 * r, 0.45)
        sc.put(img(k, door), x + 0.14 * 150, y + 0.3 * 188, 115 * r, 100 * 188 / 200.0)
        cell = {"idle": 0, "work": 0, "burn": 4, "flame": 4, "done": 0}[state]
        sc.cell(img(k, "cakeoven_tray"), 9, cell, x + tray_r[0] * r, y + tray_r[1] * 188 / 200, tray_r[2] * r, tray_r[3] * 188 / 200)
        if state == "burn":
            sc.cake(cake, x + 75, y + 94 + 40, 0.45)
        if state == "flame":
            sc.cell(img(k, "cakeoven_flame"), 19, 9, x + 0.362 * 150, y + 0.2 * 188, 0.391 * 150, 0.655 * 188)
        sc.put(img(k, "cakeoven_trash"), x, y + 0.8 * 188, 150, 0.2 * 188)
        if state in ("work", "burn"):
            sc.cell(img(k, "readycircle"), 16, 8, x + 60, y + 79, 30, 30)
    # froster idle and at work, decoration station at work
    fx, fy = 20, 330
    sc.put(img(k, "froster_level0"), fx, fy)
    for i, bx in enumerate((20, 49, 151, 180)):
        sc.put(img(k, "form_hl_%d" % i if i == 2 else "form_%d" % i), fx + bx - 15 - (4 if i == 2 else 0), fy + 11 - (4 if i == 2 else 0))
    sc.cake(cake_layers("egg", 1, 1)[:1], fx + 100, fy + 82, 0.5)
    fx = 240
    sc.put(img(k, "froster_level1"), fx, fy)
    for i, bx in enumerate((20, 49, 151, 180)):
        if i != 0:
            sc.put(img(k, "form_%d" % i), fx + bx - 15, fy + 11)
    sc.cake(cake_layers("egg", 1, 1)[:2], fx + 100, fy + 82, 0.5)
    sc.cell(img(k, "froster_anim_0"), 1, 14, fx + 60, fy - 40, 80, 110, cols=32)
    dx = 470
    sc.put(img(k, "decoration_level2"), dx, fy)
    sc.cake(cake_layers("heart", 3, 3), dx + 100, fy + 93, 0.5)
    sc.cell(img(k, "decoration_button_rose"), 1, 10, dx + 60, fy - 30, 80, 120, cols=22)
    for i in range(8):
        sc.put(img(k, "dec_%d" % (i + 1)), dx - 70 + 40 * i, fy + 138)
    # cookie oven closed with cookies, and open; TV with a channel
    cx, cy = 30, 520
    sc.put(img(k, "cookieoven"), cx, cy)
    for sx in (8, 48, 88):
        sc.cake([(os.path.join(IMAGES, "cakes", "cookie.png"), 0, 0)], cx + sx + 17, cy + 6, 0.5)
    sc.put(img(k, "cookieoven1_open"), 190, cy - 40)
    sc.put(img(k, "tvset"), 360, 470)
    sc.cell(img(k, "tv_cartoon"), 4, 2, 374, 484, 92, 70)
    sc.put(img(k, "tvbutton_down"), 472, 530)
    sc.put(img(k, "tvset_casino"), 520, 470)
    sc.cell(img(k, "tv_noise"), 4, 1, 534, 484, 92, 70)
    sc.cell(img(k, "trash"), 8, 2, 700, 476, 76, 110)
    sc.write(path)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out_dir, exist_ok=True)
    for n in (1, 2, 3, 4):
        scene(n, os.path.join(out_dir, "kitchen_level%d.png" % n))
    machines(os.path.join(out_dir, "machines.png"))


if __name__ == "__main__":
    main()
