#!/usr/bin/env python3
"""Draws Posy, the young baker: her walking strips in eight directions, empty
handed and carrying, her standing strips, the shoe overlays of her three
speed upgrades, their trail puffs and shop icons, and the tray she carries a
cake on.  Writes resources-rows.tsv beside the pictures.

Strips: every animation is one column of 8 cells of 96x168 (vertical strips,
`is_vertical="1"`, `count="8"`); her foot point is the bottom centre of a
cell, 4 px above its lower edge.  The heroine plays a strip from its last
cell to its first and holds the last cell while she stands still, so cell 7
is the first moment of each cycle and the neutral pose.

The figure is built in a small body space (sideways, forwards, up) and
turned to each facing, so that all eight directions share one set of
proportions.  cake-points.md beside this script gives the cake points and
whether she is drawn in front of the cake per animation; the Posy part of
../kitchen/LAYOUT.md tells the strips, their speeds and the overlays.

Usage: make_posy.py [--sheet FILE.png] [--keep-svg DIR]
"""
import math
import os
import sys

sys.dont_write_bytecode = True   # leave no caches beside the committed pictures
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import drawkit as K  # noqa: E402
import palette as P  # noqa: E402
from drawkit import Svg, fmt, st, HL  # noqa: E402

CW, CH, N = 96, 168, 8
BASE = CH - 4                       # foot line
CX = CW / 2
DEPTH = 0.22                        # how far a step towards the viewer moves down the screen

SKIN = P.SKIN
HAIR = P.HAIR
DRESS = P.BLUEBERRY
APRON = P.FROSTING
STOCK = (P.WHITE, P.OATMEAL)
SHOE = P.CHOCOLATE
CAP = (P.WHITE, P.LINEN[1])

HEAD_R = 21
HEAD_H = 104                        # head centre above the foot line

DIRS = [  # id suffix, facing angle (0 towards the viewer, +90 to the right)
    ("NORTH", 180), ("SOUTH", 0), ("WEST", -90), ("EAST", 90),
    ("SOUTH_WEST", -45), ("SOUTH_EAST", 45), ("NORTH_WEST", -135), ("NORTH_EAST", 135)]

ROWS = K.Rows(os.path.join(HERE, "resources-rows.tsv"), "posy/")
MADE = []


class Pose:
    def __init__(self, yaw_deg, phase, carry=False, idle=False, k=0):
        self.yaw = math.radians(yaw_deg)
        self.phase = phase
        self.carry = carry
        self.idle = idle
        self.k = k
        walk = 0.0 if idle else 1.0
        self.swing = 9.0 * walk * math.sin(phase)
        self.bob = (-1.6 * abs(math.cos(phase)) if not idle else -0.8 * math.sin(phase)) + (0 if idle else 0.8)

    def project(self, a, f, h):
        """Body space (a to her right, f forwards, h up) to screen x, y and depth z."""
        c, s = math.cos(self.yaw), math.sin(self.yaw)
        x = CX - a * c + f * s
        z = a * s + f * c
        return x, BASE - h + z * DEPTH, z

    def half_width(self, side, depth):
        c, s = abs(math.cos(self.yaw)), abs(math.sin(self.yaw))
        return math.hypot(side * c, depth * s)


def capsule(p, q, width, fill):
    return ('<path d="M%s %s L%s %s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
            '<path d="M%s %s L%s %s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
            % (fmt(p[0]), fmt(p[1]), fmt(q[0]), fmt(q[1]), P.OUTLINE, fmt(width + 3),
               fmt(p[0]), fmt(p[1]), fmt(q[0]), fmt(q[1]), fill, fmt(width)))


def legs(svg, pose):
    """The two legs with their shoes, as (depth, svg) pairs."""
    parts = []
    for side in (1, -1):
        sw = pose.swing * side
        lift = 0.0 if pose.idle else max(0.0, 4.0 * math.cos(pose.phase + (0 if side > 0 else math.pi)))
        hip = pose.project(5.2 * side, 0, 46 + pose.bob)
        foot = pose.project(5.2 * side, sw, 7 + lift)
        s = capsule(hip[:2], foot[:2], 7, STOCK[1])
        parts.append((foot[2] - 0.5, s + shoe(svg, pose, side, sw, lift)))
    return parts


def shoe_points(pose, side, sw, lift):
    heel = pose.project(5.2 * side, sw - 3, 3 + lift)
    toe = pose.project(5.2 * side, sw + 6, 3 + lift)
    return heel, toe


def shoe(svg, pose, side, sw, lift, fill=None):
    heel, toe = shoe_points(pose, side, sw, lift)
    return capsule(heel[:2], toe[:2], 7, fill or SHOE[0])


def skirt(svg, pose):
    top_hw = pose.half_width(11.5, 9)
    hem_hw = pose.half_width(19, 15)
    _, yt, _ = pose.project(0, 0, 74 + pose.bob)
    _, yb, _ = pose.project(0, 0, 40 + pose.bob)
    sway = -0.15 * pose.swing * math.sin(pose.yaw)
    d = ('M%s %s L%s %s Q%s %s %s %s L%s %s Z'
         % (fmt(CX - top_hw), fmt(yt), fmt(CX + top_hw), fmt(yt), fmt(CX + hem_hw + sway), fmt(yb),
            fmt(CX + sway), fmt(yb + 3), fmt(CX - hem_hw + sway), fmt(yb)))
    d = ('M%s %s L%s %s L%s %s Q%s %s %s %s Z'
         % (fmt(CX - top_hw), fmt(yt), fmt(CX + top_hw), fmt(yt), fmt(CX + hem_hw + sway), fmt(yb),
            fmt(CX + sway), fmt(yb + 4), fmt(CX - hem_hw + sway), fmt(yb)))
    return '<path d="%s" fill="%s" %s/>' % (d, svg.grad(DRESS), st(1.5))


def torso(svg, pose):
    hw = pose.half_width(11, 8)
    _, y0, _ = pose.project(0, 0, 90 + pose.bob)
    _, y1, _ = pose.project(0, 0, 71 + pose.bob)
    return rr(CX - hw, y0, 2 * hw, y1 - y0, 6, svg.grad(DRESS))


def rr(x, y, w, h, r, fill, sw=1.5):
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" %s/>'
            % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(r), fill, st(sw)))


def apron(svg, pose):
    """The pink apron on her front (with its bow at the back when she turns away)."""
    c, s = math.cos(pose.yaw), math.sin(pose.yaw)
    b = []
    if c > -0.1:
        wf = max(0.18, c)
        off = 8.5 * s
        _, ytop, _ = pose.project(0, 0, 87 + pose.bob)
        _, ywaist, _ = pose.project(0, 0, 73 + pose.bob)
        _, yhem, _ = pose.project(0, 0, 43 + pose.bob)
        bib = 7 * wf
        low = 13 * wf
        x = CX + off
        d = ('M%s %s L%s %s L%s %s L%s %s Q%s %s %s %s L%s %s Z'
             % (fmt(x - bib), fmt(ytop), fmt(x + bib), fmt(ytop), fmt(x + bib), fmt(ywaist),
                fmt(x + low), fmt(yhem), fmt(x), fmt(yhem + 3), fmt(x - low), fmt(yhem),
                fmt(x - bib), fmt(ywaist)))
        b.append('<path d="%s" fill="%s" %s/>' % (d, svg.grad(APRON), st(1.2)))
        if wf > 0.5:
            b.append('<rect x="%s" y="%s" width="%s" height="6" rx="2" fill="%s" opacity="0.6"/>'
                     % (fmt(x - 5 * wf), fmt(ywaist + 8), fmt(10 * wf), APRON[1]))
            b.append(f'<path d="M%s %s h%s" stroke="{P.WHITE}" stroke-width="1.5" opacity="0.8"/>'
                     % (fmt(x - bib + 1), fmt(ywaist), fmt(2 * bib - 2)))
    if c < 0.25:
        # the bow of the apron strings at the small of her back
        bx, by, _ = pose.project(0, -9, 73 + pose.bob)
        b.append('<path d="M%s %s l-7 -4 l0 8 z M%s %s l7 -4 l0 8 z" fill="%s" %s/>'
                 % (fmt(bx), fmt(by), fmt(bx), fmt(by), svg.grad(APRON), st(1.1)))
        b.append('<path d="M%s %s l-3 9 M%s %s l3 9" %s/>' % (fmt(bx), fmt(by), fmt(bx), fmt(by), st(1.6)))
    return "".join(b)


def arms(svg, pose):
    parts = []
    for side in (1, -1):
        sh = pose.project(11.5 * side, 0, 87 + pose.bob)
        if pose.carry:
            el = pose.project(13 * side, 6, 66 + pose.bob)
            hand = pose.project(12.5 * side, 15, 57 + pose.bob)
        else:
            sw = -0.8 * pose.swing * side
            if pose.idle:
                sw = 1.5 * math.sin(pose.phase) * side
            el = pose.project(13 * side, sw * 0.5, 74 + pose.bob)
            hand = pose.project(13.5 * side, sw, 61 + pose.bob)
        s = capsule(sh[:2], el[:2], 6.5, DRESS[1]) + capsule(el[:2], hand[:2], 5.5, SKIN[1])
        s += ('<circle cx="%s" cy="%s" r="3.6" fill="%s" %s/>'
              % (fmt(hand[0]), fmt(hand[1]), svg.grad(SKIN), st(1.2)))
        parts.append((min(sh[2], hand[2]) + (0.6 if pose.carry else 0.2), s))
    return parts


def head(svg, pose, blink=False):
    c, s = math.cos(pose.yaw), math.sin(pose.yaw)
    hx, hy, _ = pose.project(0, 0, HEAD_H + pose.bob)
    R = HEAD_R
    b = []
    clip = svg.clip('<circle cx="%s" cy="%s" r="%s"/>' % (fmt(hx), fmt(hy), fmt(R)))
    bun_x, bun_y = hx - (R - 2) * s, hy - 12 - 2 * max(0, -c)
    bun_z = -c
    bun = ('<circle cx="%s" cy="%s" r="9" fill="%s" %s/>' % (fmt(bun_x), fmt(bun_y), svg.grad(HAIR), st(1.5)) +
           '<path d="M%s %s q4 -3 8 0" fill="none" stroke="%s" stroke-width="1.4" opacity="0.6"/>'
           % (fmt(bun_x - 4), fmt(bun_y - 1), HAIR[1]))
    if bun_z <= 0:
        b.append(bun)
    # neck
    b.append(rr(hx - 4, hy + R - 6, 8, 10, 3, svg.grad(SKIN), 1.2))
    b.append('<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (fmt(hx), fmt(hy), fmt(R), svg.grad(HAIR), st(1.5)))
    if c > -0.4:
        fx = hx + 7.5 * s
        inner = ['<ellipse cx="%s" cy="%s" rx="%s" ry="15.5" fill="%s"/>'
                 % (fmt(fx), fmt(hy + 3.5), fmt(16 - 3 * abs(s)), svg.grad(SKIN))]
        # fringe over the forehead
        inner.append('<ellipse cx="%s" cy="%s" rx="%s" ry="7.5" fill="%s"/>'
                     % (fmt(fx - 2 * s), fmt(hy - 11), fmt(17 - 3 * abs(s)), svg.grad(HAIR)))
        inner.append('<path d="M%s %s q4 5 8 0 q4 5 8 0" fill="%s"/>' % (fmt(fx - 8), fmt(hy - 5), HAIR[1]))
        b.append('<g clip-path="%s">%s</g>' % (clip, "".join(inner)))
        # eyes, cheeks and smile on the turning face
        for beta in (0.42, -0.42):
            ex = hx + R * 0.9 * math.sin(pose.yaw - beta)
            vis = math.cos(pose.yaw - beta)
            if vis < 0.15:
                continue
            ey = hy + 1
            if blink:
                b.append('<path d="M%s %s h5" %s/>' % (fmt(ex - 2.5), fmt(ey + 0.5), st(1.6)))
            else:
                b.append('<ellipse cx="%s" cy="%s" rx="%s" ry="3" fill="%s"/>'
                         % (fmt(ex), fmt(ey), fmt(2.4 * max(0.5, vis)), P.OUTLINE))
                b.append(f'<circle cx="%s" cy="%s" r="0.9" fill="{P.WHITE}"/>' % (fmt(ex + 0.7), fmt(ey - 1.1)))
            cbx = hx + R * 0.88 * math.sin(pose.yaw - beta * 1.7)
            if math.cos(pose.yaw - beta * 1.7) > 0.2:
                b.append('<ellipse cx="%s" cy="%s" rx="3" ry="1.8" fill="%s" opacity="0.7"/>'
                         % (fmt(cbx), fmt(ey + 6), APRON[1]))
        if c > 0.3:
            mx = hx + R * 0.85 * s
            b.append('<path d="M%s %s q2.5 2.6 5 0" fill="none" %s/>' % (fmt(mx - 2.5), fmt(hy + 9), st(1.3)))
        elif abs(s) > 0.9:
            nx = hx + (R + 0.5) * s
            b.append('<path d="M%s %s q%s 1 0 3" fill="%s" %s/>'
                     % (fmt(nx - s), fmt(hy + 1), fmt(2.5 * s), svg.grad(SKIN), st(1.1)))
    if bun_z > 0:
        b.append(bun)
    # the white cap: a band on the crown and a soft puff above it
    cxp = hx - 2 * s
    b.append('<ellipse cx="%s" cy="%s" rx="18" ry="10" fill="%s" %s/>'
             % (fmt(cxp), fmt(hy - 22), svg.grad(CAP), st(1.5)))
    b.append('<path d="M%s %s q0 -7 4 -8 h%s q4 1 4 8 q-%s 4 -%s 0 z" fill="%s" %s/>'
             % (fmt(cxp - 15), fmt(hy - 10), fmt(22), fmt(15), fmt(30), svg.grad(CAP), st(1.5)))
    b.append(hl_ellipse(cxp - 7, hy - 26, 6, 2.4, -15))
    b.append(hl_ellipse(hx - 9, hy - 4, 2, 4, 20) if c < -0.4 else "")
    return "".join(b)


def hl_ellipse(cx, cy, rx, ry, rot=0):
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(%s %s %s)" %s/>'
            % (fmt(cx), fmt(cy), fmt(rx), fmt(ry), fmt(rot), fmt(cx), fmt(cy), HL))


def figure(svg, pose, blink=False):
    parts = []
    parts += legs(svg, pose)
    body = skirt(svg, pose) + torso(svg, pose) + apron(svg, pose)
    parts.append((0.0, body))
    parts += arms(svg, pose)
    parts.sort(key=lambda p: p[0])
    shadow = ('<ellipse cx="%s" cy="%s" rx="17" ry="4" fill="%s" opacity="0.18"/>'
              % (fmt(CX), fmt(BASE), P.OUTLINE))
    return shadow + "".join(p[1] for p in parts) + head(svg, pose, blink)


def cycle_pose(yaw, k, carry=False, idle=False):
    """Cell k of a strip; time runs from cell 7 down to cell 0."""
    t = (N - 1 - k) / float(N)
    return Pose(yaw, 2 * math.pi * t, carry=carry, idle=idle, k=k)


IDLE_YAW = 20
FIG_SCALE = 1.13   # the figure is built at 140 px and drawn a little larger


def shrink(body):
    return ('<g transform="translate(%s %s) scale(%s) translate(%s %s)">%s</g>'
            % (fmt(CX), fmt(BASE), fmt(FIG_SCALE), fmt(-CX), fmt(-BASE), body))


def body_strip(yaw, carry=False, idle=False):
    svg = Svg(CW, CH * N)
    for k in range(N):
        pose = cycle_pose(yaw, k, carry, idle)
        blink = idle and k == 3
        svg.add(K.cell(0, k * CH, CW, CH, shrink(figure(svg, pose, blink))))
    return svg


# ------------------------------------------------------------------ upgrade shoes
def shoe_overlay(svg, pose, level):
    """Sneakers (1), roller skates (2) and rocket boots (3), over her feet."""
    parts = []
    for side in (1, -1):
        sw = pose.swing * side
        lift = 0.0 if pose.idle else max(0.0, 4.0 * math.cos(pose.phase + (0 if side > 0 else math.pi)))
        heel, toe = shoe_points(pose, side, sw, lift)
        z = toe[2] - 0.5
        s = []
        if level == 1:
            s.append(capsule(heel[:2], toe[:2], 8, P.SHOE_RED))
            s.append(f'<path d="M%s %s L%s %s" stroke="{P.WHITE}" stroke-width="2.2" stroke-linecap="round"/>'
                     % (fmt(heel[0]), fmt(heel[1] + 3), fmt(toe[0]), fmt(toe[1] + 3)))
        elif level == 2:
            s.append(capsule(heel[:2], toe[:2], 8, P.MINT[1]))
            for p in (heel, toe):
                s.append('<circle cx="%s" cy="%s" r="2.3" fill="%s" %s/>'
                         % (fmt(p[0]), fmt(p[1] + 4), svg.grad(P.LEMON), st(1)))
        else:
            s.append(capsule(heel[:2], toe[:2], 8.5, P.STEEL))
            flick = 0.7 + 0.3 * math.sin(pose.phase * 3 + side)
            if not pose.idle or pose.k % 2 == 0:
                # a little jet of flame out of the heel, backwards
                back = pose.project(5.2 * side, sw - 3 - 9 * flick, 5 + lift)
                s.append(f'<path d="M%s %s L%s %s" stroke="{P.FLAME[1]}" stroke-width="5" stroke-linecap="round"/>'
                         f'<path d="M%s %s L%s %s" stroke="{P.LEMON[0]}" stroke-width="2.2" stroke-linecap="round"/>'
                         % (fmt(heel[0]), fmt(heel[1] + 1), fmt(back[0]), fmt(back[1] + 1),
                            fmt(heel[0]), fmt(heel[1] + 1), fmt(back[0]), fmt(back[1] + 1)))
            s.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="2" stroke-linecap="round"/>'
                     % (fmt(heel[0]), fmt(heel[1] - 1), fmt(toe[0]), fmt(toe[1] - 1), P.BERRY))
        parts.append((z, "".join(s)))
    parts.sort(key=lambda p: p[0])
    return "".join(p[1] for p in parts)


def overlay_strip(yaw, level, idle=False):
    svg = Svg(CW, CH * N)
    for k in range(N):
        pose = cycle_pose(yaw, k, idle=idle)
        svg.add(K.cell(0, k * CH, CW, CH, shrink(shoe_overlay(svg, pose, level))))
    return svg


def trail_strip(kind):
    """Four cells of 32x32; the newest puff is cell 3, it fades out to cell 0."""
    svg = Svg(32, 128)
    for k in range(4):
        size = 0.45 + 0.55 * k / 3.0
        op = 0.35 + 0.6 * k / 3.0
        cx, cy = 16, 32 * k + 20
        if kind == "fire":
            g = svg.grad(P.LEMON[0], P.FLAME[1])
            body = ('<path d="M%s %s q%s %s %s %s q%s %s %s %s z" fill="%s" opacity="%s"/>'
                    % (fmt(cx - 8 * size), fmt(cy + 8 * size), fmt(-2 * size), fmt(-14 * size), fmt(8 * size),
                       fmt(-22 * size), fmt(10 * size), fmt(8 * size), fmt(8 * size), fmt(22 * size), g, fmt(op)))
        else:
            col = svg.grad((P.WHITE, P.CREAM[1]) if kind == "cloud1" else (P.WHITE, P.FROSTING[1]))
            body = "".join('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%s"/>'
                           % (fmt(cx + dx * size), fmt(cy + dy * size), fmt(r * size), col, fmt(op))
                           for dx, dy, r in ((-6, 2, 7), (5, 1, 8), (0, -5, 7)))
            if kind == "cloud2" and k >= 2:
                body += (f'<path d="M%s %s l1.5 -4 l1.5 4 l4 1.5 l-4 1.5 l-1.5 4 l-1.5 -4 l-4 -1.5 z" fill="{P.LEMON[0]}" %s/>'
                         % (fmt(cx + 8), fmt(cy - 10), st(0.8)))
        svg.add(body)
    return svg


def shop_icon(level):
    """The upgrade's picture in the shop: the shoe on a round badge, 80x80."""
    svg = Svg(80, 80)
    svg.add('<circle cx="40" cy="40" r="37" fill="%s" %s/>' % (svg.grad(P.CREAM), st(1.5)))
    pose = Pose(90, 0.0, idle=True)
    pose.swing = 0
    inner = shoe_overlay(svg, pose, level)
    svg.add('<g transform="translate(%s %s) scale(3.2)">%s</g>'
            % (fmt(40 - 3.2 * CX), fmt(48 - 3.2 * BASE + 3.2 * 4), inner))
    svg.add('<ellipse cx="28" cy="18" rx="12" ry="4" transform="rotate(-25 28 18)" %s/>' % HL)
    return svg


def tray():
    svg = Svg(52, 16)
    svg.add('<path d="M3 5 h46 l-4 8 h-38 z" fill="%s" %s/>' % (svg.grad(P.METAL), st(1.2)))
    svg.add('<ellipse cx="26" cy="5" rx="23" ry="2.5" fill="%s" %s/>' % (svg.grad(P.PLATE), st(1.2)))
    svg.add('<rect x="10" y="8" width="14" height="2" rx="1" %s/>' % HL)
    return svg


def cake_point(yaw):
    """Where the carried cake's foot sits in the unscaled cell: between her hands."""
    pose = Pose(yaw, 0.0, carry=True)
    x, y, z = pose.project(0, 15, 57 + pose.bob)
    y = BASE - (BASE - y) * FIG_SCALE
    x = CX + (x - CX) * FIG_SCALE
    return x, y + 1, z


def out(svg, rid, name, svg_dir, rows=1):
    path = os.path.join(HERE, name + ".png")
    K.render(svg, path, svg_dir)
    ROWS.add(rid, "Game", name + ".png", rows, 1)
    MADE.append((rid, path))


def build(svg_dir):
    layout = ["| animation | image | x_cake | y_cake | render |", "|---|---|---|---|---|"]
    for carry in (False, True):
        for name, yaw in DIRS + [("NONE", IDLE_YAW)]:
            idle = name == "NONE"
            rid = "IMAGE_POSY_%s%s" % (name, "_CAKE" if carry else "")
            out(body_strip(yaw, carry, idle), rid, rid[6:].lower(), svg_dir, rows=N)
            if carry:
                x, y, z = cake_point(yaw)
                layout.append("| %s | %s | %d | %d | %d |" % (name.lower(), rid, round(x), round(y), 1 if z < -1 else 0))
    for level in (1, 2, 3):
        for name, yaw in DIRS:
            rid = "IMAGE_POSY_UPGR%d_%s" % (level, name)
            out(overlay_strip(yaw, level), rid, rid[6:].lower(), svg_dir, rows=N)
        for sfx in ("NONE", "NONE_CAKE"):
            rid = "IMAGE_POSY_UPGR%d_%s" % (level, sfx)
            out(overlay_strip(IDLE_YAW, level, idle=True), rid, rid[6:].lower(), svg_dir, rows=N)
        out(shop_icon(level), "IMAGE_POSY_UPGR%d" % level, "posy_upgr%d" % level, svg_dir)
    for rid, kind in (("IMAGE_POSY_CLOUD1", "cloud1"), ("IMAGE_POSY_CLOUD2", "cloud2"), ("IMAGE_POSY_FIRE1", "fire")):
        out(trail_strip(kind), rid, rid[6:].lower(), svg_dir, rows=4)
    out(tray(), "IMAGE_CAKETRAY", "caketray", svg_dir)
    return layout


def main():
    def build_and_points(svg_dir):
        layout = build(svg_dir)
        with open(os.path.join(HERE, "cake-points.md"), "w", encoding="ascii", newline="\n") as f:
            f.write("# Where the carried cake stands in each carrying strip (unscaled cell pixels)\n")
            f.write("# and whether the sprite is drawn in front of it (render).\n")
            f.write("\n".join(layout) + "\n")
    K.run(__doc__, "make_posy.py", build_and_points, MADE, ROWS, sheet_cols=12, sheet_cell=(100, 340))

if __name__ == "__main__":
    main()
