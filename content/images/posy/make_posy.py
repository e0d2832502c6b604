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
proportions: the customers' build (a round head of about a third of her
height on the shoulders, a short body, short legs), with their habits from
the kit (dot eyes with a white glint, pink cheeks, limbs as round strokes
with round hands).  Her colours and proportions are the constants below
(SKIN to HAND_R); every other picture of her (portraits, comics) takes them
from here.  cake-points.md beside this script gives the cake points and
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
SW = 1.8                            # outline of the figure (2 px once drawn at FIG_SCALE)

# Her colours (palette.py): skin, warm brown hair, a blueberry dress under
# the pink apron, white stockings and cap, chocolate shoes.
SKIN = P.SKIN
HAIR = P.HAIR
DRESS = P.BLUEBERRY
APRON = P.FROSTING
STOCK = (P.WHITE, P.OATMEAL)
SHOE = P.CHOCOLATE
CAP = P.LINEN

# Her proportions in body units (drawn at FIG_SCALE), on the customers'
# build: a round head of about a third of her height sitting on the
# shoulders, a short body in an A-line dress, short legs.
HEAD_R = 25                         # head radius
HEAD_H = 100                        # head centre above the foot line
SHOULDER_H = 74                     # shoulders
WAIST_H = 58
HEM_H = 30                          # the dress's hem
HIP_H = 38                          # where the legs start, under the skirt
LEG_GAP = 5.5                       # half the gap between the legs
ARM = 7.0                           # sleeve width
HAND_R = 4.4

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
        walk = 0.0 if idle else 1.0     # carrying or not: one stride, so that one shoe strip fits both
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

    def lift(self, side):
        """How far the foot on this side is off the floor in this frame."""
        if self.idle:
            return 0.0
        return max(0.0, 4.0 * math.cos(self.phase + (0 if side > 0 else math.pi)))


def line(p, q):
    return "M%s %s L%s %s" % (fmt(p[0]), fmt(p[1]), fmt(q[0]), fmt(q[1]))


def bend(p, c, q):
    return "M%s %s Q%s %s %s %s" % (fmt(p[0]), fmt(p[1]), fmt(c[0]), fmt(c[1]), fmt(q[0]), fmt(q[1]))


def foot_points(pose, side):
    """Heel and toe of one foot, on the floor or lifted in the stride."""
    sw = pose.swing * side
    lift = pose.lift(side)
    heel = pose.project(LEG_GAP * side, sw - 3.5, 3.5 + lift)
    toe = pose.project(LEG_GAP * side, sw + 6.5, 3.5 + lift)
    return heel, toe


def shoe_shape(svg, pose, side, fill, grow=0.0):
    """A shoe on one foot, seen from where she faces: a rounded foot-long
    shape from heel to toe (a round toe cap when it points at the viewer)."""
    heel, toe = foot_points(pose, side)
    w = 8.5 + grow
    return K.limb(line(heel[:2], toe[:2]), w, fill, SW)


def legs(svg, pose):
    """The two legs with their shoes, as (depth, svg) pairs."""
    parts = []
    for side in (1, -1):
        sw = pose.swing * side
        hip = pose.project(LEG_GAP * side, 0, HIP_H + pose.bob)
        ankle = pose.project(LEG_GAP * side, sw, 8 + pose.lift(side))
        s = K.limb(line(hip[:2], ankle[:2]), 8.5, STOCK[1], SW)
        s += shoe_shape(svg, pose, side, SHOE[0])
        heel, toe = foot_points(pose, side)
        s += ('<path d="%s" stroke="%s" stroke-width="2" stroke-linecap="round" opacity="0.55"/>'
              % (line((heel[0] + 0.5, heel[1] - 1.5), (toe[0] + 0.5, toe[1] - 1.5)), P.WHITE))
        parts.append((ankle[2] - 0.5, s))
    return parts


def dress(svg, pose):
    """The dress: round shoulders, a fitted bodice and an A-line skirt that
    sways with the stride."""
    sway = -0.12 * pose.swing * math.sin(pose.yaw)
    b = pose.bob
    _, ys, _ = pose.project(0, 0, SHOULDER_H + b)
    _, yw, _ = pose.project(0, 0, WAIST_H + b)
    _, yh, _ = pose.project(0, 0, HEM_H + b)
    sh = pose.half_width(14.5, 9.5)
    wa = pose.half_width(12.5, 9)
    hem = pose.half_width(21, 15)
    d = ('M%s %s Q%s %s %s %s H%s Q%s %s %s %s L%s %s L%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Z'
         % (fmt(CX - sh), fmt(ys + 7), fmt(CX - sh), fmt(ys - 1), fmt(CX - sh + 7), fmt(ys - 1),
            fmt(CX + sh - 7), fmt(CX + sh), fmt(ys - 1), fmt(CX + sh), fmt(ys + 7),
            fmt(CX + wa), fmt(yw), fmt(CX + hem + sway), fmt(yh - 2),
            fmt(CX + hem + sway + 1), fmt(yh + 3), fmt(CX + hem + sway - 5), fmt(yh + 3),
            fmt(CX + sway), fmt(yh + 6), fmt(CX - hem + sway + 5), fmt(yh + 3),
            fmt(CX - wa), fmt(yw)))
    d = d.replace("Q%s %s %s %s L" % (fmt(CX + sway), fmt(yh + 6), fmt(CX - hem + sway + 5), fmt(yh + 3)),
                  "Q%s %s %s %s Q%s %s %s %s L" % (fmt(CX + sway), fmt(yh + 6), fmt(CX - hem + sway + 5), fmt(yh + 3),
                                                  fmt(CX - hem + sway - 1), fmt(yh + 3), fmt(CX - hem + sway), fmt(yh - 2)))
    out = ['<path d="%s" fill="%s" %s/>' % (d, svg.grad(DRESS[0], DRESS[1], ys - 2, yh + 6), st(SW))]
    # soft light down her left side
    c = math.cos(pose.yaw)
    if c > -0.5:
        out.append(hl_ellipse(CX - sh + 4, ys + 16, 2, 8, 12))
    return "".join(out)


def apron(svg, pose):
    """The pink apron on her front (with its bow at the back when she turns away)."""
    c, s = math.cos(pose.yaw), math.sin(pose.yaw)
    b = []
    bob = pose.bob
    if c > -0.15:
        wf = max(0.22, c)
        off = 9.0 * s
        _, ytop, _ = pose.project(0, 0, SHOULDER_H - 3 + bob)
        _, ywaist, _ = pose.project(0, 0, WAIST_H + bob)
        _, yhem, _ = pose.project(0, 0, HEM_H + 4 + bob)
        bib = 8 * wf
        low = 15 * wf
        x = CX + off
        d = ('M%s %s Q%s %s %s %s L%s %s L%s %s L%s %s Q%s %s %s %s L%s %s Z'
             % (fmt(x - bib), fmt(ytop + 2), fmt(x), fmt(ytop - 1.5), fmt(x + bib), fmt(ytop + 2),
                fmt(x + bib), fmt(ywaist), fmt(x + low), fmt(yhem - 1), fmt(x + low - 2), fmt(yhem + 1.5),
                fmt(x), fmt(yhem + 4), fmt(x - low + 2), fmt(yhem + 1.5), fmt(x - bib), fmt(ywaist)))
        b.append('<path d="%s" fill="%s" %s/>' % (d, svg.grad(APRON), st(1.4)))
        if wf > 0.45:
            # a pocket with a heart, and the white waistband
            b.append('<rect x="%s" y="%s" width="%s" height="8" rx="2.5" fill="%s" opacity="0.7"/>'
                     % (fmt(x - 6 * wf), fmt(ywaist + 8), fmt(12 * wf), APRON[1]))
            b.append('<path transform="translate(%s %s) scale(%s)" d="M0 3 C-4 0 -4 -3 -2 -3 C-1 -3 0 -2 0 -1.5 '
                     'C0 -2 1 -3 2 -3 C4 -3 4 0 0 3 Z" fill="%s"/>' % (fmt(x), fmt(ywaist + 12), fmt(wf), P.BERRY))
        b.append('<path d="M%s %s H%s" stroke="%s" stroke-width="2.6" stroke-linecap="round"/>'
                 % (fmt(x - bib - 3 * wf), fmt(ywaist), fmt(x + bib + 3 * wf), P.WHITE))
        b.append(hl_ellipse(x - bib * 0.5, ytop + 6, 1.4, 3.5, 10) if wf > 0.5 else "")
    if c < 0.3:
        # the bow of the apron strings at the small of her back
        bx, by, _ = pose.project(0, -9.5, WAIST_H + bob)
        b.append('<path d="M%s %s H%s" stroke="%s" stroke-width="2.6" stroke-linecap="round"/>'
                 % (fmt(CX - pose.half_width(12.5, 9)), fmt(by), fmt(CX + pose.half_width(12.5, 9)), P.WHITE))
        b.append('<path d="M%s %s l-3 10 M%s %s l3 10" %s/>' % (fmt(bx), fmt(by), fmt(bx), fmt(by), st(2.2)))
        b.append('<path d="M%s %s l-8 -5 l0 10 z M%s %s l8 -5 l0 10 z" fill="%s" %s/>'
                 % (fmt(bx), fmt(by), fmt(bx), fmt(by), svg.grad(APRON), st(1.3)))
        b.append('<circle cx="%s" cy="%s" r="2.6" fill="%s" %s/>' % (fmt(bx), fmt(by), APRON[1], st(1.2)))
    return "".join(b)


def arm_points(pose, side):
    """Shoulder, elbow and hand of one arm in body space."""
    b = pose.bob
    sh = (12.5 * side, 0, SHOULDER_H - 4 + b)
    if pose.carry:
        # both forearms held out level in front of her, the elbows bent out
        el = (20 * side, 5, WAIST_H + 1 + b)
        hand = (19 * side, 15, 58 + b)
    else:
        sw = -0.8 * pose.swing * side
        if pose.idle:
            sw = 1.5 * math.sin(pose.phase) * side
        el = (17 * side, sw * 0.5, (SHOULDER_H + HEM_H) / 2 + 8 + b)
        hand = (17.5 * side, sw, HEM_H + 16 + b)
    return sh, el, hand


def arms(svg, pose):
    parts = []
    for side in (1, -1):
        sh, el, hand = (pose.project(*q) for q in arm_points(pose, side))
        s = K.limb(bend(sh[:2], el[:2], hand[:2]), ARM, K.mid(DRESS), SW)
        s += K.hand(svg, hand[0], hand[1], HAND_R, SKIN, SW)
        parts.append((min(sh[2], hand[2]) + (0.6 if pose.carry else 0.2), s))
    return parts


def head(svg, pose, blink=False):
    """Her head: a round face with dot eyes and a white glint, the hair
    parted over the brow and a bun at the back, and the baker's cap."""
    c, s = math.cos(pose.yaw), math.sin(pose.yaw)
    hx, hy, _ = pose.project(0, 0, HEAD_H + pose.bob)
    R = HEAD_R
    b = []
    # the bun sits at the back of her head, a little high
    bun_x, bun_y = hx - (R - 4) * s, hy - 8 - 3 * max(0, -c)
    bun = (K.hand(svg, bun_x, bun_y, 10, HAIR, SW)
           + '<path d="M%s %s q5 -4 10 0" fill="none" stroke="%s" stroke-width="1.6" opacity="0.7"/>'
           % (fmt(bun_x - 5), fmt(bun_y - 1), HAIR[1]))
    if -c <= 0.3:
        b.append(bun)
    # hair falling behind the head, framing the face
    b.append('<path d="M%s %s Q%s %s %s %s Q%s %s %s %s Z" fill="%s" %s/>'
             % (fmt(hx - R - 2), fmt(hy + 6), fmt(hx - R - 3), fmt(hy - R - 4), fmt(hx), fmt(hy - R - 3),
                fmt(hx + R + 3), fmt(hy - R - 4), fmt(hx + R + 2), fmt(hy + 6), svg.grad(HAIR), st(SW)))
    face_side = c > -0.35
    clip = svg.clip('<circle cx="%s" cy="%s" r="%s"/>' % (fmt(hx), fmt(hy), fmt(R)))
    inner = []
    if face_side:
        inner.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(hx), fmt(hy), fmt(R), svg.grad(SKIN)))
        # hair over the back of the head as she turns: it covers what faces away
        if abs(s) > 0.3:
            side = 1 if s > 0 else -1
            bx = hx - side * R * (2.05 - 0.95 * abs(s))
            inner.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>'
                         % (fmt(bx), fmt(hy - 3), fmt(R * 0.9), fmt(R * 1.2), svg.grad(HAIR)))
        # the fringe, parted a little to her left, in two soft waves
        fx = hx + 4 * s
        inner.append('<path d="M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" fill="%s"/>'
                     % (fmt(hx - R - 2), fmt(hy - 2),
                        fmt(fx - 16), fmt(hy - 5), fmt(fx - 9), fmt(hy - 11),
                        fmt(fx - 3), fmt(hy - 6), fmt(fx + 4), fmt(hy - 12),
                        fmt(fx + 14), fmt(hy - 6), fmt(hx + R + 2), fmt(hy - 1),
                        fmt(hx + R + 2), fmt(hy - R - 6), fmt(hx - R - 2), fmt(hy - 2),
                        svg.grad(HAIR)))
    else:
        inner.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(hx), fmt(hy), fmt(R), svg.grad(HAIR)))
        inner.append('<path d="M%s %s q-3 -10 2 -18 M%s %s q3 -10 -2 -18" fill="none" stroke="%s" stroke-width="1.6" opacity="0.6"/>'
                     % (fmt(hx - 10), fmt(hy + 16), fmt(hx + 10), fmt(hy + 16), HAIR[1]))
    b.append('<g clip-path="%s">%s</g>' % (clip, "".join(inner)))
    b.append('<circle cx="%s" cy="%s" r="%s" fill="none" %s/>' % (fmt(hx), fmt(hy), fmt(R), st(SW)))
    if face_side:
        # the nose's little bump on the outline when she is seen from the side
        if abs(s) > 0.6:
            nx = hx + (R - 0.5) * s
            b.append('<path d="M%s %s q%s 2 0 5" fill="%s" %s/>'
                     % (fmt(nx), fmt(hy + 1), fmt(4 * s), svg.grad(SKIN), st(1.4)))
        # eyes on the turning face
        for beta in (0.45, -0.45):
            a = pose.yaw - beta
            vis = math.cos(a)
            if vis < 0.2:
                continue
            ex = hx + R * 0.78 * math.sin(a)
            ey = hy + 3
            if blink:
                b.append('<path d="M%s %s q3 2.2 6 0" fill="none" stroke="%s" stroke-width="1.6" stroke-linecap="round"/>'
                         % (fmt(ex - 3), fmt(ey + 0.5), P.OUTLINE))
            else:
                b.append(K.dot_eye(ex, ey, 2.7 * max(0.55, vis), 3.3))
            cb = pose.yaw - beta * 1.55
            if math.cos(cb) > 0.25:
                b.append(K.CHEEK % ('<ellipse cx="%s" cy="%s" rx="%s" ry="2.1"/>'
                                    % (fmt(hx + R * 0.8 * math.sin(cb)), fmt(ey + 7), fmt(3.5 * max(0.5, math.cos(cb))))))
        if c > -0.1:
            mx = hx + R * 0.7 * s
            w = 4.5 * max(0.55, c)
            b.append('<path d="M%s %s q%s %s %s 0" fill="none" stroke="%s" stroke-width="1.7" stroke-linecap="round"/>'
                     % (fmt(mx - w), fmt(hy + 11), fmt(w), fmt(3.6), fmt(2 * w), P.OUTLINE))
    if -c > 0.3:
        b.append(bun)
    # the white cap: a soft puff over the crown on a band around the head
    cxp = hx - 1.5 * s
    b.append('<path d="M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" fill="%s" %s/>'
             % (fmt(cxp - 18), fmt(hy - 16),
                fmt(cxp - 25), fmt(hy - 24), fmt(cxp - 15), fmt(hy - 36), fmt(cxp - 4), fmt(hy - 32),
                fmt(cxp + 4), fmt(hy - 39), fmt(cxp + 22), fmt(hy - 34), fmt(cxp + 18), fmt(hy - 25),
                fmt(cxp + 25), fmt(hy - 21), fmt(cxp + 22), fmt(hy - 13), fmt(cxp + 18), fmt(hy - 16),
                svg.grad(CAP), st(SW)))
    b.append('<path d="M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" fill="%s" %s/>'
             % (fmt(cxp - 21), fmt(hy - 14), fmt(cxp), fmt(hy - 21), fmt(cxp + 21), fmt(hy - 14),
                fmt(cxp + 20), fmt(hy - 8), fmt(cxp), fmt(hy - 15), fmt(cxp - 20), fmt(hy - 8),
                svg.grad(CAP), st(SW)))
    b.append(hl_ellipse(cxp - 9, hy - 29, 6, 2.4, -20))
    if face_side:
        b.append(hl_ellipse(hx - 11 + 4 * s, hy - 1, 1.8, 3.2, 20))
    return "".join(b)


def hl_ellipse(cx, cy, rx, ry, rot=0):
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(%s %s %s)" %s/>'
            % (fmt(cx), fmt(cy), fmt(rx), fmt(ry), fmt(rot), fmt(cx), fmt(cy), HL))


def figure(svg, pose, blink=False):
    parts = []
    parts += legs(svg, pose)
    parts.append((0.0, dress(svg, pose) + apron(svg, pose)))
    parts += arms(svg, pose)
    parts.sort(key=lambda p: p[0])
    shadow = ('<ellipse cx="%s" cy="%s" rx="19" ry="4" fill="%s" opacity="0.18"/>'
              % (fmt(CX), fmt(BASE), P.OUTLINE))
    return shadow + "".join(p[1] for p in parts) + head(svg, pose, blink)


def cycle_pose(yaw, k, carry=False, idle=False):
    """Cell k of a strip; time runs from cell 7 down to cell 0."""
    t = (N - 1 - k) / float(N)
    return Pose(yaw, 2 * math.pi * t, carry=carry, idle=idle, k=k)


IDLE_YAW = 20
FIG_SCALE = 1.13   # the figure is built at about 130 px and drawn a little larger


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
        heel, toe = foot_points(pose, side)
        z = toe[2] - 0.5
        s = []
        if level == 1:
            # red sneakers: a white rubber sole and white laces
            s.append(shoe_shape(svg, pose, side, P.SHOE_RED, 1.0))
            s.append('<path d="%s" stroke="%s" stroke-width="2.4" stroke-linecap="round"/>'
                     % (line((heel[0], heel[1] + 3), (toe[0], toe[1] + 3)), P.WHITE))
            mx, my = (heel[0] + toe[0]) / 2, (heel[1] + toe[1]) / 2
            s.append('<circle cx="%s" cy="%s" r="1.5" fill="%s"/>' % (fmt(mx), fmt(my - 2), P.WHITE))
        elif level == 2:
            # roller skates: a mint boot on a steel plate with two yellow wheels
            s.append(shoe_shape(svg, pose, side, P.MINT[1], 1.0))
            s.append('<path d="%s" stroke="%s" stroke-width="2" stroke-linecap="round"/>'
                     % (line((heel[0], heel[1] + 4), (toe[0], toe[1] + 4)), P.STEEL))
            for p in (heel, toe):
                s.append('<circle cx="%s" cy="%s" r="2.8" fill="%s" %s/>'
                         % (fmt(p[0]), fmt(p[1] + 6), svg.grad(P.LEMON), st(1.1)))
        else:
            # rocket boots: steel with a red band, a jet of flame out of the heel
            sw = pose.swing * side
            flick = 0.7 + 0.3 * math.sin(pose.phase * 3 + side)
            if not pose.idle or pose.k % 2 == 0:
                back = pose.project(LEG_GAP * side, sw - 3.5 - 10 * flick, 5 + pose.lift(side))
                s.append('<path d="%s" stroke="%s" stroke-width="6" stroke-linecap="round"/>'
                         '<path d="%s" stroke="%s" stroke-width="2.6" stroke-linecap="round"/>'
                         % (line(heel[:2], back[:2]), P.FLAME[1], line(heel[:2], back[:2]), P.LEMON[0]))
            s.append(shoe_shape(svg, pose, side, P.STEEL, 1.5))
            s.append('<path d="%s" stroke="%s" stroke-width="2.4" stroke-linecap="round"/>'
                     % (line((heel[0], heel[1] - 1), (toe[0], toe[1] - 1)), P.BERRY))
        parts.append((z, "".join(s)))
    parts.sort(key=lambda p: p[0])
    return "".join(p[1] for p in parts)


def shoe_profile(svg, level):
    """One shoe of the step seen from the side, toe to the right, in an 80x80
    badge: a sneaker, a roller skate, a rocket boot."""
    b = []
    sw = 2.0
    if level == 1:
        upper = ("M16 52 L17 34 Q18 29 24 30 L30 31 Q33 38 40 38 L50 40 Q64 42 66 50 L66 52 Z")
        b.append('<path d="%s" fill="%s" %s/>' % (upper, svg.grad(P.SHOE_RED, K.darker(P.SHOE_RED, 0.85)), st(sw)))
        b.append('<path d="M14 50 H68 Q70 56 64 58 H18 Q13 57 14 50 Z" fill="%s" %s/>' % (svg.grad(P.LINEN), st(sw)))
        b.append('<path d="M49 41 Q62 43 65 50 H56 Q54 44 49 41 Z" fill="%s" opacity="0.9"/>' % P.WHITE)
        for i in range(3):
            x = 33 + 5 * i
            b.append('<path d="M%d %d l4 -5 M%d %d l4 5" stroke="%s" stroke-width="2" stroke-linecap="round"/>'
                     % (x, 42 - i, x, 37 - i, P.WHITE))
        b.append('<circle cx="22" cy="42" r="2.2" fill="%s"/>' % P.WHITE)
        b.append(hl_ellipse(24, 35, 5, 1.6, 10))
    elif level == 2:
        boot = "M20 50 L19 24 Q19 18 26 18 L36 18 Q38 18 38 22 L38 34 Q40 38 48 38 Q62 40 64 48 L64 50 Z"
        b.append('<path d="%s" fill="%s" %s/>' % (boot, svg.grad(P.MINT), st(sw)))
        b.append('<path d="M19 24 H38" stroke="%s" stroke-width="3"/>' % K.mid(P.FROSTING))
        for i in range(3):
            b.append('<path d="M32 %d h6" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % (28 + 4 * i, P.WHITE))
        b.append('<rect x="16" y="49" width="51" height="6" rx="3" fill="%s" %s/>' % (svg.grad(P.METAL), st(sw)))
        for x in (25, 56):
            b.append('<circle cx="%d" cy="61" r="6.5" fill="%s" %s/>' % (x, svg.grad(P.LEMON), st(sw)))
            b.append('<circle cx="%d" cy="61" r="2" fill="%s"/>' % (x, P.STEEL))
        b.append(hl_ellipse(25, 26, 2, 5, 0))
    else:
        b.append('<path d="M16 39 Q6 38 5 44 Q1 48 6 51 Q6 57 16 55 Z" fill="%s" %s/>'
                 % (svg.grad(P.FLAME[1], P.LEMON[0], x=True), st(1.4)))
        b.append('<path d="M16 43 Q10 43 9 47 Q10 51 16 51 Z" fill="%s"/>' % P.LEMON[0])
        boot = "M18 54 L18 24 Q18 18 25 18 L37 18 Q39 18 39 22 L39 34 Q42 38 50 38 Q66 40 67 50 L67 54 Z"
        b.append('<path d="%s" fill="%s" %s/>' % (boot, svg.grad(P.METAL), st(sw)))
        b.append('<path d="M18 26 H39" stroke="%s" stroke-width="4"/>' % P.BERRY)
        b.append('<rect x="13" y="40" width="9" height="14" rx="2.5" fill="%s" %s/>' % (svg.grad(P.GOLD), st(1.4)))
        b.append('<path d="M16 54 H69" %s/>' % st(sw))
        b.append(hl_ellipse(25, 30, 2, 5, 0))
        b.append(hl_ellipse(55, 42, 6, 1.6, 10))
    return "".join(b)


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
    svg.add('<ellipse cx="41" cy="%d" rx="27" ry="3.5" fill="%s" opacity="0.18"/>' % (68 if level == 2 else 59, P.OUTLINE))
    svg.add('<g transform="translate(0 %d)">%s</g>' % (-2 if level == 2 else 2, shoe_profile(svg, level)))
    svg.add('<ellipse cx="24" cy="16" rx="10" ry="3.5" transform="rotate(-25 24 16)" %s/>' % HL)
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
        # Standing still she looks the same carrying a cake or not: one
        # overlay strip, named by both ids.
        rid = "IMAGE_POSY_UPGR%d_NONE" % level
        out(overlay_strip(IDLE_YAW, level, idle=True), rid, rid[6:].lower(), svg_dir, rows=N)
        ROWS.add(rid + "_CAKE", "Game", rid[6:].lower() + ".png", N, 1)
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
