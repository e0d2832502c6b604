#!/usr/bin/env python3
"""Draws the shop's customers: thirteen types, five state strips each, and
the puffs they leave in.  Writes the PNGs and resources-rows.tsv beside this
script.

Strips: one column of 8 cells of 120x184 (`cols="1" rows="8"`, scale 1.0,
no offsets).  The game draws a customer with the bottom centre of its cell on
the customer's place, and plays a strip from its last cell up to its first,
so frame 0 of every animation is the bottom cell and the figure's feet stand
on the line 4 px above every cell's lower edge.  The first and the last
frame of the loops (normal, menu, bored) join; happy and eat play once and
end in the normal pose.

  <name>.png        normal: standing, breathing, one blink (loop)
  <name>_menu.png   reading the menu card, eyes going along it (loop)
  <name>_happy.png  a jump with the arms up (once)
  <name>_bored.png  hands on the hips, frowning, tapping a foot (loop)
  <name>_eat.png    eating a cookie in two bites (once)

The frames are drawn for these times (the type's `Timing`): normal and
menu 0.15 s a frame, happy 0.08 s, bored 0.12 s, eat 0.12 s.  The happy
strip leaves the floor in frames 1 to 5, so a hop curve on top of it is
best kept short.

Puffs (5 cells of 140x140, played from the last cell up to the first): the
happy puff (sparkles and hearts) and the angry one (a grey cloud with
zigzags), drawn centred on the customer as it vanishes; and a small coin
puff for the money.

Usage: make_customers.py [--sheet FILE.png] [--keep-svg DIR]
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True      # nothing but pictures beside the generator
sys.path.insert(0, os.path.dirname(HERE))
import drawkit as K  # noqa: E402
import palette as P  # noqa: E402
from drawkit import fmt, st, HL  # noqa: E402

CW, CH, N = 120, 184, 8
FOOT = CH - 4
SW = 2.0                               # outline width of the figures
AREA = "customers/"

SKIN = P.SKIN
SKIN_TAN = P.SKIN_TAN
PALE = P.PALE          # the count's moonlit complexion
FUR = (P.WHITE, P.FUR[1])
CHEEK = K.CHEEK


# ------------------------------------------------------------------ poses
class Pose:
    """One frame: how the figure stands and what its face shows."""

    def __init__(self, **kw):
        self.lift = 0.0          # whole figure above the floor (a jump)
        self.bob = 0.0           # upper body sinking (breath, landing)
        self.arms = "down"       # down, up, hips, menu, cookie
        self.sway = 0.0
        self.eyes = "open"       # open, closed, happy, look
        self.look = (0.0, 0.0)
        self.mouth = "smile"     # smile, grin, frown, flat, bite, chew, o
        self.brows = None        # None, angry
        self.tilt = 0.0
        self.tap = 0.0           # right toe raised
        self.cookie = -1         # bites taken; -1 no cookie
        self.marks = []          # ('spark', x, y, s), ('fume', x, y, s), ('crumb', x, y)
        self.prop_phase = 0      # propeller and other little loops
        self.__dict__.update(kw)


def normal_frames():
    out = []
    for i in range(N):
        b = 1.2 * (1 - math.cos(2 * math.pi * i / N)) / 2 * 1.6
        out.append(Pose(bob=b, sway=0.8 * math.sin(2 * math.pi * i / N),
                        eyes="closed" if i == 5 else "open", prop_phase=i))
    return out


def menu_frames():
    xs = [-1.6, -0.8, 0.0, 0.8, 1.6, 0.8, 0.0, -0.8]
    out = []
    for i in range(N):
        out.append(Pose(arms="menu", look=(xs[i], 1.8), eyes="look", mouth="flat" if i % 4 else "o",
                        tilt=2.5 * math.sin(2 * math.pi * i / N), bob=0.6 * (1 - math.cos(2 * math.pi * i / N)),
                        prop_phase=i))
    return out


def happy_frames():
    lifts = [0, 6, 13, 15, 12, 5, 0, 0]
    bobs = [3, 0, 0, 0, 0, 0, 3, 1]
    arms = ["down", "up", "up", "up", "up", "up", "down", "down"]
    eyes = ["open", "happy", "happy", "happy", "happy", "happy", "happy", "open"]
    mouths = ["smile", "grin", "grin", "grin", "grin", "grin", "grin", "smile"]
    out = []
    for i in range(N):
        marks = []
        if 1 <= i <= 5:
            k = i - 1
            marks = [("spark", -40 + 3 * k, -120 - 4 * k, 1.0 - 0.1 * k), ("heart", 38 - 2 * k, -132 - 5 * k, 0.9),
                     ("spark", 44, -84 - 3 * k, 0.7)]
        out.append(Pose(lift=lifts[i], bob=bobs[i], arms=arms[i], eyes=eyes[i], mouth=mouths[i],
                        marks=marks, prop_phase=i))
    return out


def bored_frames():
    taps = [0, 3, 5, 3, 0, 3, 5, 3]
    out = []
    for i in range(N):
        marks = [("fume", 28 + (i % 4) * 2, -(i % 4) * 4, 1.1 + 0.25 * (i % 4))] if i % 4 in (1, 2, 3) else []
        out.append(Pose(arms="hips", brows="angry", mouth="frown", tap=taps[i], tilt=-3 if i in (2, 6) else 0,
                        eyes="closed" if i == 4 else "open", marks=marks, prop_phase=i))
    return out


def eat_frames():
    bites = [0, 0, 1, 1, 1, 2, 3, 3]
    mouths = ["smile", "bite", "chew", "chew", "bite", "chew", "chew", "smile"]
    eyes = ["open", "open", "happy", "happy", "open", "happy", "happy", "open"]
    out = []
    for i in range(N):
        marks = [("crumb", -10 + 3 * (i % 3), -68 + 6 * (i % 2))] if i in (2, 3, 5, 6) else []
        out.append(Pose(arms="cookie" if bites[i] < 3 else "down", cookie=bites[i] if bites[i] < 3 else -1,
                        mouth=mouths[i], eyes=eyes[i], marks=marks, bob=1 if i in (3, 6) else 0,
                        prop_phase=i))
    return out


STATES = [("", normal_frames), ("_MENU", menu_frames), ("_HAPPY", happy_frames),
          ("_BORED", bored_frames), ("_EAT", eat_frames)]


# ------------------------------------------------------------------ figure
class Figure:
    """A customer type: proportions, colours and its own parts.

    Coordinates: x to the right from the figure's middle, y up negative from
    the floor.  `head` (y of the head centre), `r` (head radius), `sh` and
    `hip` (y of shoulders and hips), `bw` and `hw` (half widths at the
    shoulders and the hips), `leg` (half gap between the legs)."""

    skin = SKIN
    head, r, sh, hip, bw, hw, leg = -108, 24, -80, -40, 20, 18, 8
    arm = 8.0
    shoe = P.CHOCOLATE
    legs = P.SLATE
    top = P.BLUEBERRY
    sleeve = None          # defaults to the top's middle tone
    eye_gap = 9
    human_ears = True
    long_legs = True

    def __init__(self, svg):
        self.svg = svg

    # parts a type changes -------------------------------------------------
    def back(self, p):
        return ""

    def floor(self, p):
        return ""

    def torso(self, p):
        g = self.svg.grad(self.top)
        return ('<path d="M%s %s q0 -8 10 -10 h%s q10 2 10 10 l%s %s q0 6 -6 6 h%s q-6 0 -6 -6 z" fill="%s" %s/>'
                % (fmt(-self.bw), fmt(self.sh + 8), fmt(2 * self.bw - 20), fmt(self.hw - self.bw),
                   fmt(self.hip - self.sh), fmt(-2 * self.hw + 12), g, st(SW)))

    def legs_part(self, p):
        svg = self.svg
        g = svg.grad(self.legs)
        shoe = svg.grad(self.shoe)
        out = []
        for side in (-1, 1):
            x = side * self.leg
            raise_ = p.tap if side == 1 else 0.0
            out.append('<rect x="%s" y="%s" width="11" height="%s" rx="5" fill="%s" %s/>'
                       % (fmt(x - 5.5), fmt(self.hip - 2), fmt(-self.hip - 2 - raise_ * 0.3), g, st(SW)))
            out.append('<ellipse cx="%s" cy="%s" rx="8" ry="4.5" fill="%s" %s transform="rotate(%s %s %s)"/>'
                       % (fmt(x + side * 2), fmt(-4.5 - raise_ * 0.3), shoe, st(SW),
                          fmt(-side * raise_ * 4), fmt(x - side * 4), fmt(-3)))
        return "".join(out)

    def hair_back(self, p):
        return ""

    def hair(self, p):
        return ""

    def collar(self, p):
        return ""

    def extra_front(self, p):
        return ""

    # shared drawing -------------------------------------------------------
    def arm_path(self, side, p):
        sx, sy = side * (self.bw - 5), self.sh + 6
        bw, hw = self.bw, self.hw
        mode = p.arms
        if mode == "down":
            hx, hy = side * (bw + 4), self.hip + 4 + p.sway * side
            cx, cy = side * (bw + 7), (sy + hy) / 2
        elif mode == "up":
            hx, hy = side * (bw + 18), self.head - self.r * 0.6
            cx, cy = side * (bw + 16), sy - 2
        elif mode == "hips":
            hx, hy = side * (hw + 3), self.hip - 4
            cx, cy = side * (bw + 20), (sy + hy) / 2 - 2
        elif mode == "menu":
            hx, hy = side * 17, self.sh + 24
            cx, cy = side * (bw + 6), self.sh + 24
        elif mode == "cookie":
            if side == -1:
                hx, hy = -15, self.head + self.r + 1
                cx, cy = -(bw + 10), self.sh + 14
            else:
                hx, hy = bw + 4, self.hip + 4
                cx, cy = bw + 7, (sy + hy) / 2
        return (sx, sy), (cx, cy), (hx, hy)

    def arms_part(self, p, which):
        out = []
        sleeve = self.sleeve or K.mid(self.top)
        for side in which:
            (sx, sy), (cx, cy), (hx, hy) = self.arm_path(side, p)
            d = "M%s %s Q%s %s %s %s" % (fmt(sx), fmt(sy), fmt(cx), fmt(cy), fmt(hx), fmt(hy))
            out.append(K.limb(d, self.arm, sleeve, SW))
            out.append(K.hand(self.svg, hx, hy, self.arm * 0.62, self.hand_colour(), SW))
        return "".join(out)

    def hand_colour(self):
        return self.skin

    def menu_card(self, p):
        y = self.sh + 12
        svg = self.svg
        return ('<g transform="rotate(%s 0 %s)">' % (fmt(-p.tilt * 0.5), fmt(y + 12))
                + '<rect x="-19" y="%s" width="38" height="28" rx="4" fill="%s" %s/>' % (fmt(y), svg.grad(P.FROSTING), st(SW))
                + '<rect x="-15" y="%s" width="30" height="21" rx="2" fill="%s"/>' % (fmt(y + 3.5), svg.grad(P.CREAM))
                + '<path d="M0 %s v17" stroke="%s" stroke-width="1" opacity="0.5"/>' % (fmt(y + 5), P.OUTLINE)
                + '<g fill="%s" opacity="0.55"><rect x="-12" y="%s" width="9" height="2" rx="1"/>'
                  '<rect x="-12" y="%s" width="7" height="2" rx="1"/><rect x="3" y="%s" width="9" height="2" rx="1"/>'
                  '<rect x="3" y="%s" width="8" height="2" rx="1"/></g>'
                % (P.CHOCOLATE[0], fmt(y + 8), fmt(y + 13), fmt(y + 8), fmt(y + 13))
                + '<circle cx="-7" cy="%s" r="2.2" fill="%s"/><circle cx="8" cy="%s" r="2.2" fill="%s"/>'
                % (fmt(y + 19), P.BERRY, fmt(y + 19), P.LEAF)
                + '</g>')

    def cookie(self, p):
        if p.cookie < 0:
            return ""
        hx, hy = -15, self.head + self.r + 1
        cx, cy = hx + 2, hy - 9
        mid = self.svg.uid("m")
        bites = [(cx + 5, cy - 5), (cx + 6, cy + 1), (cx + 3, cy + 6)][:p.cookie]
        mask = (f'<mask id="%s"><rect x="-60" y="-190" width="120" height="200" fill="{P.WHITE}"/>%s</mask>'
                % (mid, "".join(f'<circle cx="%s" cy="%s" r="4.2" fill="{K.MASK_CUT}"/>' % (fmt(x), fmt(y))
                                for x, y in bites)))
        self.svg.defs.append(mask)
        chips = "".join('<circle cx="%s" cy="%s" r="1.1"/>' % (fmt(cx + dx), fmt(cy + dy))
                        for dx, dy in ((-3, -2), (1, -3.5), (-1, 2), (3, 1), (-4, 2.5)))
        return ('<g mask="url(#%s)"><circle cx="%s" cy="%s" r="8" fill="%s" %s/><g fill="%s">%s</g></g>'
                % (mid, fmt(cx), fmt(cy), self.svg.grad(P.COOKIE), st(SW), P.CHOCOLATE[1], chips))

    def face(self, p):
        hy = self.head + 2
        g = self.eye_gap
        out = []
        lx, ly = p.look
        for side in (-1, 1):
            ex, ey = side * g, hy
            if p.eyes in ("open", "look"):
                out.append(K.dot_eye(ex + lx, ey + ly))
            elif p.eyes == "closed":
                out.append('<path d="M%s %s q3 2.2 6 0" fill="none" stroke="%s" stroke-width="1.6" '
                           'stroke-linecap="round"/>' % (fmt(ex - 3), fmt(ey + 0.5), P.OUTLINE))
            elif p.eyes == "happy":
                out.append('<path d="M%s %s q3 -4 6 0" fill="none" stroke="%s" stroke-width="1.8" '
                           'stroke-linecap="round"/>' % (fmt(ex - 3), fmt(ey + 1), P.OUTLINE))
            if p.brows == "angry":
                out.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="1.8" stroke-linecap="round"/>'
                           % (fmt(ex - side * 4), fmt(ey - 7.5), fmt(ex + side * 3), fmt(ey - 5), P.OUTLINE))
        out.append(CHEEK % ('<ellipse cx="%s" cy="%s" rx="3.4" ry="2"/><ellipse cx="%s" cy="%s" rx="3.4" ry="2"/>'
                            % (fmt(-g - 4), fmt(hy + 6), fmt(g + 4), fmt(hy + 6))))
        my = hy + 9
        m = p.mouth
        line = 'fill="none" stroke="%s" stroke-width="1.7" stroke-linecap="round"' % P.OUTLINE
        if m == "smile":
            out.append('<path d="M-4.5 %s q4.5 4 9 0" %s/>' % (fmt(my), line))
        elif m == "grin":
            out.append(f'<path d="M-6 %s q6 9 12 0 z" fill="{P.MOUTH}" %s/>' % (fmt(my - 1), st(1.4)))
            out.append(f'<path d="M-3 %s q3 2.5 6 0 q-3 -2 -6 0" fill="{P.FROSTING[1]}"/>' % fmt(my + 3.5))
        elif m == "frown":
            out.append('<path d="M-4 %s q4 -3.5 8 0" %s/>' % (fmt(my + 2.5), line))
        elif m == "flat":
            out.append('<path d="M-3 %s h6" %s/>' % (fmt(my + 1), line))
        elif m in ("o", "bite"):
            r = 2.4 if m == "o" else 3.6
            out.append(f'<ellipse cx="0" cy="%s" rx="%s" ry="%s" fill="{P.MOUTH}" %s/>'
                       % (fmt(my + 1), fmt(r * 0.9), fmt(r), st(1.2)))
        elif m == "chew":
            out.append('<path d="M-4.5 %s q2.25 -2.5 4.5 0 q2.25 2.5 4.5 0" %s/>' % (fmt(my + 1), line))
        return "".join(out)

    def head_part(self, p):
        svg = self.svg
        out = []
        if self.human_ears:
            for side in (-1, 1):
                out.append('<ellipse cx="%s" cy="%s" rx="4" ry="5.5" fill="%s" %s/>'
                           % (fmt(side * self.r), fmt(self.head + 3), svg.grad(self.skin), st(SW)))
        out.append('<circle cx="0" cy="%s" r="%s" fill="%s" %s/>' % (fmt(self.head), fmt(self.r), svg.grad(self.skin), st(SW)))
        out.append(self.face(p))
        out.append(self.hair(p))
        return "".join(out)

    def marks(self, p):
        out = []
        for m in p.marks:
            kind = m[0]
            if kind == "spark":
                _, x, y, s = m
                out.append('<path d="M%s %s l%s %s l%s %s l%s %s l%s %s l%s %s l%s %s l%s %s z" fill="%s" %s/>'
                           % (fmt(x), fmt(y - 7 * s), fmt(2 * s), fmt(5 * s), fmt(5 * s), fmt(2 * s),
                              fmt(-5 * s), fmt(2 * s), fmt(-2 * s), fmt(5 * s), fmt(-2 * s), fmt(-5 * s),
                              fmt(-5 * s), fmt(-2 * s), fmt(5 * s), fmt(-2 * s),
                              self.svg.grad(P.LEMON), st(1.2)))
            elif kind == "heart":
                _, x, y, s = m
                out.append(heart_path(x, y, 9 * s, self.svg.grad(P.HEART), 1.2))
            elif kind == "fume":      # y counts up from the top of the head
                _, x, y, s = m
                y += self.head - self.r - 2
                out.append('<g transform="translate(%s %s) scale(%s)"><path d="M-7 3 a4 4 0 0 1 1 -7 a5 5 0 0 1 9 -1 '
                           'a4 4 0 0 1 4 7 z" fill="%s" %s/></g>' % (fmt(x), fmt(y), fmt(s), self.svg.grad(P.LINEN),
                                                                     st(1.3 / s)))
            elif kind == "crumb":
                _, x, y = m
                out.append('<g fill="%s"><circle cx="%s" cy="%s" r="1.3"/><circle cx="%s" cy="%s" r="1"/></g>'
                           % (P.COOKIE[1], fmt(x), fmt(y), fmt(x + 5), fmt(y + 7)))
        return "".join(out)

    def draw(self, p):
        svg = self.svg
        out = []
        sh_w = 30 - p.lift * 0.6
        out.append('<ellipse cx="0" cy="-2" rx="%s" ry="4.5" fill="%s" opacity="0.18"/>' % (fmt(sh_w), P.OUTLINE))
        out.append(self.floor(p))
        out.append('<g transform="translate(0 %s)">' % fmt(-p.lift))
        out.append(self.back(p))
        out.append(self.legs_part(p))
        out.append('<g transform="translate(0 %s)">' % fmt(p.bob))
        out.append(self.torso(p))
        out.append(self.extra_front(p))
        if p.arms == "menu":
            out.append(self.menu_card(p))
        out.append(self.arms_part(p, (-1, 1)))
        out.append('<g transform="rotate(%s 0 %s)">' % (fmt(p.tilt), fmt(self.sh)))
        out.append(self.hair_back(p))
        out.append(self.head_part(p))
        out.append('</g>')
        out.append(self.collar(p))
        out.append(self.cookie(p))
        out.append('</g></g>')
        out.append(self.marks(p))
        return "".join(out)


heart_path = K.heart


# ------------------------------------------------------------------ the types
class LittleBoy(Figure):
    """Small, a green striped shirt and a propeller cap."""
    head, r, sh, hip, bw, hw, leg = -84, 23, -58, -28, 16, 15, 6
    arm = 7.0
    top = P.SPROUT
    legs = P.DENIM
    eye_gap = 8.5

    def torso(self, p):
        base = Figure.torso(self, p)
        stripes = "".join(f'<rect x="%s" y="%s" width="%s" height="3" fill="{P.WHITE}" opacity="0.6"/>'
                          % (fmt(-self.bw + 2), fmt(y), fmt(2 * self.bw - 4)) for y in (self.sh + 8, self.sh + 16))
        return base + stripes

    def hair(self, p):
        svg = self.svg
        cap = svg.grad(P.LEMON)
        h, r = self.head, self.r
        # a cap with red and yellow panels; a propeller that turns with the frames
        blade = [14, 10, 3, 10, 14, 10, 3, 10][p.prop_phase % 8]
        return ('<path d="M%s %s q%s %s %s 0 z" fill="%s" %s/>' % (fmt(-r + 1), fmt(h - 6), fmt(r - 1), fmt(-2 * r + 4), fmt(2 * r - 2), cap, st(SW))
                + '<path d="M-3 %s q3 %s 6 0 v%s h-6 z" fill="%s"/>' % (fmt(h - 6), fmt(-2 * r + 6), fmt(0), P.BERRY)
                + '<path d="M%s %s q%s 7 %s 0 z" fill="%s" %s/>' % (fmt(-r + 4), fmt(h - 6), fmt(r - 4), fmt(2 * r - 8),
                                                                   P.BERRY, st(SW))
                + '<path d="M0 %s v-7" %s/>' % (fmt(h - r + 1), st(SW))
                + '<ellipse cx="0" cy="%s" rx="%s" ry="2.6" fill="%s" %s/>' % (fmt(h - r - 7), fmt(blade), P.BERRY, st(1.4))
                + '<circle cx="0" cy="%s" r="2" fill="%s" %s/>' % (fmt(h - r - 7), cap, st(1.2))
                + f'<g fill="{P.COOKIE[1]}" opacity="0.7"><circle cx="-10" cy="%s" r="0.9"/><circle cx="-8" cy="%s" r="0.9"/>'
                  '<circle cx="10" cy="%s" r="0.9"/><circle cx="8" cy="%s" r="0.9"/></g>'
                % (fmt(h + 10), fmt(h + 12), fmt(h + 10), fmt(h + 12))
                + '<g %s><ellipse cx="-8" cy="%s" rx="5" ry="2"/></g>' % (HL, fmt(h - r + 6)))

    def legs_part(self, p):
        return Figure.legs_part(self, p).replace(self.svg.grad(self.legs), self.svg.grad(SKIN))

    def extra_front(self, p):
        # shorts over the top of the legs
        return ('<path d="M%s %s h%s l1 14 h-12 l-2 -6 l-2 6 h-12 z" fill="%s" %s/>'
                % (fmt(-self.hw), fmt(self.hip - 3), fmt(2 * self.hw), self.svg.grad(self.legs), st(SW)))


class Businessman(Figure):
    """Tall and neat: a navy suit, a red tie, a briefcase at his feet."""
    head, r, sh, hip, bw, hw, leg = -116, 24, -88, -44, 21, 18, 8
    top = P.NAVY
    legs = P.FLANNEL
    shoe = P.DARK_LEATHER

    def floor(self, p):
        # the briefcase stands on the floor by his right leg
        return ('<rect x="24" y="-26" width="28" height="22" rx="4" fill="%s" %s/>' % (self.svg.grad(P.CHOCOLATE), st(SW))
                + '<path d="M33 -26 v-5 h10 v5" fill="none" %s/>' % st(SW)
                + '<rect x="36" y="-18" width="4" height="4" rx="1" fill="%s"/>' % P.GOLD[1]
                + '<g %s><rect x="27" y="-23" width="14" height="2" rx="1"/></g>' % HL)

    def torso(self, p):
        base = Figure.torso(self, p)
        s = self.sh
        return (base
                + '<path d="M-8 %s l8 16 l8 -16 z" fill="%s"/>' % (fmt(s - 2), self.svg.grad(P.LINEN))
                + '<path d="M-2.5 %s h5 l2 20 l-4.5 5 l-4.5 -5 z" fill="%s" %s/>' % (fmt(s + 1), P.BERRY, st(1.2))
                + '<path d="M-8 %s l8 16 l8 -16" fill="none" %s/>' % (fmt(s - 2), st(SW))
                + '<g fill="%s"><circle cx="-5" cy="%s" r="1.2"/><circle cx="-5" cy="%s" r="1.2"/></g>'
                % (P.OUTLINE, fmt(s + 24), fmt(s + 31)))

    def hair(self, p):
        h, r = self.head, self.r
        g = self.svg.grad(P.CHOCOLATE)
        return ('<path d="M%s %s q-2 %s %s %s q%s -6 %s 4 q-14 -4 -22 2 q-8 2 -12 14 z" fill="%s" %s/>'
                % (fmt(-r + 1), fmt(h + 4), fmt(-r - 2), fmt(r), fmt(-r - 2), fmt(r - 4), fmt(r - 1), g, st(SW))
                + '<g %s><ellipse cx="2" cy="%s" rx="7" ry="2" transform="rotate(-12 2 %s)"/></g>'
                % (HL, fmt(h - r + 2), fmt(h - r + 2)))


class BusinessmanHoliday(Businessman):
    """The same man at the seaside: a teal flower shirt, shorts and sunglasses
    pushed up on his head; the briefcase stayed at home."""
    top = P.LAGOON
    legs = P.KHAKI

    def floor(self, p):
        # a striped beach bag instead of the briefcase
        return ('<path d="M24 -28 h28 l-3 24 h-22 z" fill="%s" %s/>' % (self.svg.grad(P.FROSTING), st(SW))
                + f'<rect x="25" y="-21" width="26" height="4" fill="{P.WHITE}" opacity="0.8"/>'
                + '<path d="M30 -28 q8 -12 16 0" fill="none" %s/>' % st(SW))

    def torso(self, p):
        base = Figure.torso(self, p)
        s = self.sh
        flowers = "".join(f'<g transform="translate(%s %s)"><circle r="2.6" fill="{P.FROSTING[0]}"/>'
                          f'<circle r="1" fill="{P.LEMON[1]}"/></g>' % (fmt(x), fmt(s + y))
                          for x, y in ((-12, 12), (10, 8), (-4, 26), (12, 28), (-14, 34)))
        return (base + flowers
                + '<path d="M-8 %s l8 10 l8 -10" fill="%s" %s/>' % (fmt(s - 2), self.svg.grad(SKIN), st(SW)))

    def legs_part(self, p):
        return Figure.legs_part(self, p).replace(self.svg.grad(self.legs), self.svg.grad(SKIN))

    def extra_front(self, p):
        return ('<path d="M%s %s h%s l1 15 h-13 l-2 -7 l-2 7 h-13 z" fill="%s" %s/>'
                % (fmt(-self.hw), fmt(self.hip - 4), fmt(2 * self.hw), self.svg.grad(self.legs), st(SW)))

    def hair(self, p):
        h, r = self.head, self.r
        return (Businessman.hair(self, p)
                + '<g transform="translate(0 %s)">' % fmt(h - r + 4)
                + '<path d="M-15 0 h30" %s/>' % st(SW)
                + f'<rect x="-15" y="-4" width="13" height="8" rx="3.5" fill="{P.TYRE}" %s/>' % st(1.4)
                + f'<rect x="2" y="-4" width="13" height="8" rx="3.5" fill="{P.TYRE}" %s/>' % st(1.4)
                + '<g %s><rect x="-13" y="-2.5" width="5" height="1.5" rx="0.7"/><rect x="4" y="-2.5" width="5" '
                  'height="1.5" rx="0.7"/></g></g>' % HL)


class Dorrin(Figure):
    """The round little baker of the marzipan cake figure: a tall white cap,
    a white coat with two rows of buttons and a red bow tie."""
    head, r, sh, hip, bw, hw, leg = -98, 25, -70, -34, 24, 24, 9
    top = P.LINEN
    legs = P.SLATE
    eye_gap = 9.5

    def body_d(self):
        s, h, bw = self.sh, self.hip, self.bw
        return ("M%s %s C%s %s -12 %s 0 %s C12 %s %s %s %s %s C%s %s 14 %s 0 %s C-14 %s %s %s %s %s Z"
                % (fmt(-bw), fmt(s + 20), fmt(-bw), fmt(s + 4), fmt(s), fmt(s),
                   fmt(s), fmt(bw), fmt(s + 4), fmt(bw), fmt(s + 20),
                   fmt(bw + 2), fmt(h), fmt(h + 4), fmt(h + 4),
                   fmt(h + 4), fmt(-bw - 2), fmt(h), fmt(-bw), fmt(s + 20)))

    def coat_details(self):
        s = self.sh
        return ("".join(f'<circle cx="%s" cy="%s" r="1.6" fill="{P.STEEL}"/>' % (fmt(x), fmt(s + y))
                        for x in (-6, 6) for y in (14, 22, 30))
                + '<g %s><ellipse cx="-13" cy="%s" rx="3" ry="8"/></g>' % (HL, fmt(s + 16)))

    def torso(self, p):
        return ('<path d="%s" fill="%s" %s/>' % (self.body_d(), self.svg.grad(self.top), st(SW))
                + self.coat_details())

    def collar(self, p):
        y = self.sh + 2
        return ('<path d="M-9 %s l9 4.5 l9 -4.5 v9 l-9 -4.5 l-9 4.5 z" fill="%s" %s/>' % (fmt(y - 4.5), P.BERRY, st(1.4))
                + '<circle cx="0" cy="%s" r="2.4" fill="%s" %s/>' % (fmt(y), P.BERRY, st(1.2)))

    def hair(self, p):
        h, r = self.head, self.r
        g = self.svg.grad(P.LINEN)
        band = h - r + 8
        return ('<path d="M%s %s c-10 -6 -9 -22 2 -24 c2 -12 14 -16 %s -12 c8 -6 %s -2 %s 10 c11 2 12 18 2 26 z" '
                'fill="%s" %s/>' % (fmt(-r + 5), fmt(band), fmt(r - 6), fmt(r), fmt(r - 2), g, st(SW))
                + f'<path d="M%s %s q%s -6 %s 0" fill="none" stroke="{P.STEEL}" stroke-width="1.5"/>'
                % (fmt(-r + 8), fmt(band - 12), fmt(r - 8), fmt(2 * r - 16))
                + '<rect x="%s" y="%s" width="%s" height="9" rx="4" fill="%s" %s/>'
                % (fmt(-r + 3), fmt(band - 4), fmt(2 * r - 6), g, st(SW))
                + '<g %s><ellipse cx="-9" cy="%s" rx="5" ry="3"/></g>' % (HL, fmt(band - 22)))


class DorrinSailor(Dorrin):
    """Dorrin at the seaside: the same cap and bow, a blue and white
    striped shirt and rolled trousers."""
    legs = P.KHAKI
    sleeve = P.SAILOR_BLUE

    def torso(self, p):
        cid = self.svg.uid("c")
        self.svg.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, self.body_d()))
        s, h = self.sh, self.hip
        stripes = "".join(f'<rect x="-30" y="%s" width="60" height="4" fill="{P.SAILOR_BLUE}"/>' % fmt(s + y)
                          for y in range(5, int(h - s) + 4, 8))
        return ('<path d="%s" fill="%s"/>' % (self.body_d(), self.svg.grad(self.top))
                + '<g clip-path="url(#%s)">%s</g>' % (cid, stripes)
                + '<path d="%s" fill="none" %s/>' % (self.body_d(), st(SW))
                + '<g %s><ellipse cx="-13" cy="%s" rx="3" ry="8"/></g>' % (HL, fmt(s + 16)))


class Woman(Figure):
    """A violet dress with a wide skirt, a round red-gold bob and pearls."""
    head, r, sh, hip, bw, hw, leg = -110, 23, -84, -40, 18, 28, 7
    top = P.LILAC
    legs = SKIN
    shoe = P.ORCHID
    human_ears = False
    hair_col = P.GINGER

    def torso(self, p):
        g = self.svg.grad(self.top)
        s, h, bw, hw = self.sh, self.hip, self.bw, self.hw
        return ('<path d="M%s %s q0 -8 8 -8 h%s q8 0 8 8 l%s %s q%s 6 %s 6 h%s q-8 0 -10 -6 z" fill="%s" %s/>'
                % (fmt(-bw), fmt(s + 8), fmt(2 * bw - 16), fmt(hw - bw), fmt(h + 10 - s - 8), fmt(-2), fmt(-10),
                   fmt(-2 * hw + 20), g, st(SW))
                + '<path d="M%s %s q%s 5 %s 0" fill="none" stroke="%s" stroke-width="2.5"/>'
                % (fmt(-bw + 4), fmt(s + 26), fmt(bw - 4), fmt(2 * bw - 8), K.mid(P.FROSTING))
                + '<g %s><ellipse cx="%s" cy="%s" rx="2.5" ry="9" transform="rotate(16 %s %s)"/></g>'
                % (HL, fmt(-bw - 1), fmt(s + 34), fmt(-bw - 1), fmt(s + 34)))

    def collar(self, p):
        y = self.sh + 1
        return f'<g fill="{P.WHITE}" %s>%s</g>' % (st(0.8), "".join(
            '<circle cx="%s" cy="%s" r="1.8"/>' % (fmt(x), fmt(y + 0.08 * x * x)) for x in (-8, -4, 0, 4, 8)))

    def hair_back(self, p):
        # a round bob down to the chin
        h, r = self.head, self.r
        return ('<path d="M%s %s C%s %s %s %s 0 %s C%s %s %s %s %s %s Q%s %s %s %s H%s Q%s %s %s %s Z" fill="%s" %s/>'
                % (fmt(-r - 6), fmt(h + 12), fmt(-r - 8), fmt(h - r - 4), fmt(-r + 4), fmt(h - r - 6), fmt(h - r - 6),
                   fmt(r - 4), fmt(h - r - 6), fmt(r + 8), fmt(h - r - 4), fmt(r + 6), fmt(h + 12),
                   fmt(r + 6), fmt(h + 20), fmt(r - 2), fmt(h + 18), fmt(-r + 2), fmt(-r - 6), fmt(h + 20),
                   fmt(-r - 6), fmt(h + 12), self.svg.grad(self.hair_col), st(SW)))

    def hair(self, p):
        # a fringe swept to one side
        h, r = self.head, self.r
        return ('<path d="M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" '
                'fill="%s" %s/>'
                % (fmt(-r - 1), fmt(h + 2), fmt(-r - 2), fmt(h - r - 2), fmt(r + 2), fmt(h - r - 2), fmt(r + 1), fmt(h + 2),
                   fmt(r - 4), fmt(h - 4), fmt(r - 10), fmt(h - 8), fmt(2), fmt(h - 9),
                   fmt(-6), fmt(h - 8), fmt(-14), fmt(h - 4), fmt(-r + 2), fmt(h + 4),
                   fmt(-r), fmt(h + 4), fmt(-r - 1), fmt(h + 3), fmt(-r - 1), fmt(h + 2),
                   self.svg.grad(self.hair_col), st(SW))
                + '<g %s><ellipse cx="-8" cy="%s" rx="7" ry="2.5" transform="rotate(-20 -8 %s)"/></g>'
                % (HL, fmt(h - r + 4), fmt(h - r + 4)))


class WomanSummer(Woman):
    """At the seaside: a lemon sundress with a coral sash and a wide straw
    hat with a pink ribbon."""
    top = P.SUNSHINE

    def torso(self, p):
        return Woman.torso(self, p).replace(K.mid(P.FROSTING), P.CORAL)

    def hair(self, p):
        h, r = self.head, self.r
        straw = self.svg.grad(P.STRAW)
        return (Woman.hair(self, p)
                + '<ellipse cx="0" cy="%s" rx="%s" ry="7" fill="%s" %s/>' % (fmt(h - r + 8), fmt(r + 20), straw, st(SW))
                + '<path d="M%s %s c0 -20 %s -20 %s 0 z" fill="%s" %s/>'
                % (fmt(-r + 4), fmt(h - r + 7), fmt(2 * r - 8), fmt(2 * r - 8), straw, st(SW))
                + '<path d="M%s %s h%s" stroke="%s" stroke-width="4"/>' % (fmt(-r + 4), fmt(h - r + 4), fmt(2 * r - 8), K.mid(P.FROSTING))
                + '<g %s><ellipse cx="-20" cy="%s" rx="9" ry="2"/></g>' % (HL, fmt(h - r + 5)))


class Deliveryman(Figure):
    """Orange overalls and cap, a satchel on a strap and a parcel label."""
    head, r, sh, hip, bw, hw, leg = -106, 24, -78, -40, 22, 19, 9
    top = P.APRICOT
    legs = P.TANGERINE
    shoe = P.CHOCOLATE

    def torso(self, p):
        base = Figure.torso(self, p)
        s, h = self.sh, self.hip
        return (base
                + '<path d="M%s %s L%s %s" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
                % (fmt(-self.bw + 6), fmt(s + 2), fmt(self.hw - 2), fmt(h - 6), P.OUTLINE)
                + '<path d="M%s %s L%s %s" stroke="%s" stroke-width="3" stroke-linecap="round"/>'
                % (fmt(-self.bw + 6), fmt(s + 2), fmt(self.hw - 2), fmt(h - 6), P.CHOCOLATE[0])
                + f'<rect x="-6" y="%s" width="12" height="8" rx="1.5" fill="{P.WHITE}" %s/>' % (fmt(s + 10), st(1.2)))

    def extra_front(self, p):
        h = self.hip
        return ('<rect x="%s" y="%s" width="18" height="15" rx="4" fill="%s" %s/>'
                % (fmt(self.hw - 8), fmt(h - 10), self.svg.grad(P.WOOD), st(SW))
                + '<path d="M%s %s h18" %s/>' % (fmt(self.hw - 8), fmt(h - 4), st(1.4)))

    def hair(self, p):
        h, r = self.head, self.r
        cap = self.svg.grad(self.top)
        return ('<path d="M%s %s q0 -%s %s -%s q%s 0 %s %s z" fill="%s" %s/>'
                % (fmt(-r + 1), fmt(h - 5), fmt(r - 2), fmt(r - 1), fmt(r - 2), fmt(r - 1), fmt(r - 1), fmt(r - 2),
                   cap, st(SW))
                + '<path d="M%s %s q%s 5 %s 2 v-4 z" fill="%s" %s/>'
                % (fmt(-r + 1), fmt(h - 6), fmt(r + 10), fmt(2 * r + 8), self.svg.grad(P.CHOCOLATE), st(SW))
                + f'<circle cx="0" cy="%s" r="5" fill="{P.WHITE}" %s/>' % (fmt(h - r + 6), st(1.2))
                + '<path d="M-2 %s l2 -3 l2 3" fill="none" stroke="%s" stroke-width="1.3"/>' % (fmt(h - r + 7.5), P.APRICOT[1])
                + '<path d="M-7 %s q3.5 -3 7 0 q3.5 -3 7 0 q-3.5 4 -7 1 q-3.5 3 -7 -1 z" fill="%s" %s/>'
                % (fmt(h + 8), self.svg.grad(P.CHOCOLATE), st(1)))

    def face(self, p):
        return Figure.face(self, p).replace('<path d="M-4.5 %s q4.5 4 9 0"' % fmt(self.head + 11),
                                            '<path d="M-3.5 %s q3.5 3 7 0"' % fmt(self.head + 12))


class Critic(Figure):
    """Tall and thin in a plum coat: a beret, a long scarf, a monocle and a
    curled moustache."""
    head, r, sh, hip, bw, hw, leg = -120, 22, -92, -40, 18, 20, 7
    top = P.PLUM
    legs = P.HEATHER
    shoe = P.DARK_LEATHER
    eye_gap = 8

    def torso(self, p):
        g = self.svg.grad(self.top)
        s, h, bw, hw = self.sh, self.hip, self.bw, self.hw
        return ('<path d="M%s %s q0 -8 8 -8 h%s q8 0 8 8 l%s %s h%s z" fill="%s" %s/>'
                % (fmt(-bw), fmt(s + 8), fmt(2 * bw - 16), fmt(hw - bw), fmt(h + 12 - s - 8), fmt(-2 * hw), g, st(SW))
                + '<path d="M0 %s v%s" %s/>' % (fmt(s + 14), fmt(h + 12 - s - 14), st(1.2))
                + '<g fill="%s"><circle cx="3.5" cy="%s" r="1.3"/><circle cx="3.5" cy="%s" r="1.3"/></g>'
                % (P.OUTLINE, fmt(s + 26), fmt(s + 36)))

    def collar(self, p):
        s = self.sh
        g = self.svg.grad(P.LEMON)
        return ('<path d="M-13 %s q13 8 26 0 l0 7 q-13 8 -26 0 z" fill="%s" %s/>' % (fmt(s - 2), g, st(SW))
                + '<path d="M6 %s l-3 26 h8 l2 -26 z" fill="%s" %s/>' % (fmt(s + 4), g, st(SW))
                + f'<path d="M4 %s h8 M3.5 %s h8" stroke="{P.BERRY}" stroke-width="1.5"/>' % (fmt(s + 24), fmt(s + 27)))

    def face(self, p):
        out = Figure.face(self, p)
        h = self.head + 2
        out += (f'<circle cx="%s" cy="%s" r="5.5" fill="{P.GLASS[0]}" fill-opacity="0.45" %s/>'
                % (fmt(self.eye_gap + p.look[0] * 0.5), fmt(h + p.look[1] * 0.5), st(1.4))
                + '<path d="M%s %s q2 8 -2 14" fill="none" stroke="%s" stroke-width="0.8"/>'
                % (fmt(self.eye_gap + 5), fmt(h + 2), P.MUSTARD)
                + '<path d="M0 %s c-4 -3 -9 -2 -11 2 c3 -1 6 0 11 0 c5 0 8 -1 11 0 c-2 -4 -7 -5 -11 -2 z" fill="%s" %s/>'
                % (fmt(h + 6.5), self.svg.grad(P.MOUSTACHE), st(1)))
        return out

    def hair(self, p):
        h, r = self.head, self.r
        g = self.svg.grad(P.CHERRY)
        return ('<ellipse cx="-3" cy="%s" rx="%s" ry="8" fill="%s" %s transform="rotate(-10 -3 %s)"/>'
                % (fmt(h - r + 5), fmt(r + 5), g, st(SW), fmt(h - r + 5))
                + '<path d="M-3 %s v-6" %s/>' % (fmt(h - r - 2), st(2.5))
                + '<g %s><ellipse cx="-12" cy="%s" rx="7" ry="2" transform="rotate(-10 -12 %s)"/></g>'
                % (HL, fmt(h - r + 1), fmt(h - r + 1)))


class Cupid(Figure):
    """A chubby pink cherub with white wings, golden curls and a little bow
    on its back."""
    head, r, sh, hip, bw, hw, leg = -90, 25, -62, -30, 18, 17, 6
    arm = 7.0
    top = P.CANDY_PINK
    legs = SKIN
    shoe = P.FROSTING

    def back(self, p):
        flap = [0, 3, 6, 3, 0, 3, 6, 3][p.prop_phase % 8] + (6 if p.arms == "up" else 0)
        g = self.svg.grad(P.LINEN)
        out = []
        for side in (-1, 1):
            out.append('<path transform="translate(%s %s) rotate(%s) scale(%s 1)" d="M0 0 c10 -16 30 -22 40 -14 '
                       'c-4 4 -8 6 -12 6 c6 2 8 6 6 10 c-6 0 -10 -2 -14 -4 c2 6 0 10 -4 12 c-8 -2 -14 -6 -16 -10 z" '
                       'fill="%s" %s/>' % (fmt(side * 8), fmt(self.sh + 10 - p.bob), fmt(-side * flap), side, g, st(SW)))
        out.append('<path d="M-20 %s q-14 -22 4 -44" fill="none" %s/>' % (fmt(self.sh + 30), st(2.6)))
        out.append('<path d="M-20 %s q-14 -22 4 -44" fill="none" stroke="%s" stroke-width="1.4"/>'
                   % (fmt(self.sh + 30), P.GOLD[1]))
        return "".join(out)

    def torso(self, p):
        g = self.svg.grad(self.top)
        s, h = self.sh, self.hip
        return ('<path d="M-17 %s c0 -10 6 -12 17 -12 c11 0 17 2 17 12 l2 %s c0 6 -4 8 -8 8 h-22 c-4 0 -8 -2 -8 -8 z" '
                'fill="%s" %s/>' % (fmt(s + 10), fmt(h - s - 12), g, st(SW))
                + heart_path(0, s + 16, 5.5, P.BERRY, 1.0))

    def hair(self, p):
        h, r = self.head, self.r
        g = self.svg.grad(P.GOLD)
        curls = "".join('<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (fmt(x), fmt(h + y), fmt(cr), g, st(SW))
                        for x, y, cr in ((-14, -18, 7), (-4, -23, 8), (8, -22, 8), (17, -15, 6.5)))
        return (curls + '<path d="M-6 %s q3 -12 10 -6" fill="none" %s/>' % (fmt(h - r - 2), st(SW))
                + '<g %s><ellipse cx="-6" cy="%s" rx="4" ry="2"/></g>' % (HL, fmt(h - 27)))


class Santa(Figure):
    """Round in red with white fur, a big white beard and a sack of gifts on
    his back."""
    head, r, sh, hip, bw, hw, leg = -104, 24, -76, -38, 28, 28, 10
    top = P.RED
    legs = P.RED
    shoe = P.DARK_LEATHER
    arm = 9.0

    def back(self, p):
        g = self.svg.grad(P.SACK)
        return ('<path d="M14 %s c-6 -26 10 -40 30 -30 c10 10 6 30 -6 40 z" fill="%s" %s/>' % (fmt(self.sh + 6), g, st(SW))
                + '<path d="M22 %s q8 -6 14 2" fill="none" %s/>' % (fmt(self.sh - 18), st(1.6)))

    def torso(self, p):
        g = self.svg.grad(self.top)
        s, h, bw = self.sh, self.hip, self.bw
        return ('<path d="M%s %s C%s %s -14 %s 0 %s C14 %s %s %s %s %s C%s %s 16 %s 0 %s C-16 %s %s %s %s %s Z" '
                'fill="%s" %s/>' % (fmt(-bw), fmt(s + 20), fmt(-bw), fmt(s + 2), fmt(s), fmt(s), fmt(s), fmt(bw),
                                    fmt(s + 2), fmt(bw), fmt(s + 20), fmt(bw + 3), fmt(h + 2), fmt(h + 6), fmt(h + 6),
                                    fmt(h + 6), fmt(-bw - 3), fmt(h + 2), fmt(-bw), fmt(s + 20), g, st(SW))
                + '<rect x="%s" y="%s" width="%s" height="8" rx="3" fill="%s" %s/>'
                % (fmt(-bw + 1), fmt(h - 10), fmt(2 * bw - 2), self.svg.grad(P.CHOCOLATE), st(SW))
                + '<rect x="-6" y="%s" width="12" height="10" rx="2" fill="none" stroke="%s" stroke-width="2.5"/>'
                % (fmt(h - 11), P.GOLD[1]))

    def hand_colour(self):
        return (P.GRASS[0], P.LEAF)

    def collar(self, p):
        h, r = self.head, self.r
        g = self.svg.grad(P.LINEN)
        return ('<path d="M%s %s c-2 14 4 30 %s 36 c%s -6 %s -22 %s -36 c-6 4 -12 5 -%s 1 c-3 2 -6 3 -8 0 '
                'c-4 4 -10 3 -%s -1 z" fill="%s" %s/>'
                % (fmt(-r + 2), fmt(h + 6), fmt(r - 2), fmt(r - 2), fmt(r - 2), fmt(r - 2), fmt(r - 12),
                   fmt(r - 12), g, st(SW))
                + self.face_mouth_over(p))

    def face_mouth_over(self, p):
        # moustache over the beard, the mouth peeping under it
        h = self.head + 2
        m = ""
        if p.mouth in ("grin", "bite", "o"):
            m = f'<ellipse cx="0" cy="%s" rx="3.5" ry="3" fill="{P.MOUTH}" %s/>' % (fmt(h + 13), st(1.2))
        return (m + '<path d="M0 %s c-4 -3 -10 -2 -12 3 c4 -1 8 0 12 -1 c4 1 8 0 12 1 c-2 -5 -8 -6 -12 -3 z" fill="%s" %s/>'
                % (fmt(h + 8), self.svg.grad(P.LINEN), st(1.2)))

    def hair(self, p):
        h, r = self.head, self.r
        red = self.svg.grad(self.top)
        fur = self.svg.grad(P.LINEN)
        return ('<path d="M%s %s c0 -24 30 -34 %s -16 c10 8 10 22 18 26 l-6 4 c-6 -6 -8 -14 -12 -16 z" fill="%s" %s/>'
                % (fmt(-r + 2), fmt(h - 8), fmt(r + 6), red, st(SW))
                + '<circle cx="%s" cy="%s" r="6" fill="%s" %s/>' % (fmt(r + 12), fmt(h + 2), fur, st(SW))
                + '<rect x="%s" y="%s" width="%s" height="10" rx="5" fill="%s" %s/>'
                % (fmt(-r - 1), fmt(h - 14), fmt(2 * r + 2), fur, st(SW))
                + '<g %s><ellipse cx="-6" cy="%s" rx="8" ry="2.5"/></g>' % (HL, fmt(h - r - 4)))

    def face(self, p):
        out = Figure.face(self, p)
        # the mouth goes under the beard; drop the plain one
        return out.split('<path d="M-4.5')[0] if p.mouth == "smile" else out


class Dracula(Figure):
    """The friendly count: a tall pointed collar, a dark purple cape lined in
    red, slick black hair with a peak, and two tiny fangs."""
    skin = PALE
    head, r, sh, hip, bw, hw, leg = -118, 23, -90, -44, 19, 17, 7
    top = P.CAPE
    legs = P.DUSK
    shoe = (P.DUSK[0], P.DUSK_DEEP)
    sleeve = P.DUSK_SLEEVE

    def back(self, p):
        s = self.sh
        cape = self.svg.grad((P.CAPE[0], P.CAPE_DEEP))
        flare = 2 * math.sin(math.pi * p.prop_phase / 4)
        return ('<path d="M-18 %s C-34 %s %s -40 %s -8 L%s -6 C20 -20 36 %s 18 %s Z" fill="%s" %s/>'
                % (fmt(s + 2), fmt(s + 30), fmt(-44 - flare), fmt(-46 - flare), fmt(46 + flare),
                   fmt(s + 30), fmt(s + 2), cape, st(SW))
                + '<path d="M-16 %s C-28 %s -38 -40 -40 -10 L40 -10 C36 -40 26 %s 16 %s Z" fill="%s"/>'
                % (fmt(s + 8), fmt(s + 30), fmt(s + 30), fmt(s + 8), self.svg.grad(P.VELVET)))

    def torso(self, p):
        base = Figure.torso(self, p)
        s = self.sh
        return (base + '<path d="M-7 %s l7 14 l7 -14 z" fill="%s" %s/>' % (fmt(s - 2), self.svg.grad(P.LINEN), st(1.4))
                + '<circle cx="0" cy="%s" r="3" fill="%s" %s/>' % (fmt(s + 8), P.BERRY, st(1.2)))

    def hair_back(self, p):
        h, r = self.head, self.r
        col = self.svg.grad(P.VELVET)
        out = self.svg.grad((P.CAPE[0], P.CAPE_DEEP))
        return ('<path d="M-14 %s L-36 %s L-26 %s Z" fill="%s" %s/>' % (fmt(self.sh + 4), fmt(h - 24), fmt(self.sh + 4), out, st(SW))
                + '<path d="M14 %s L36 %s L26 %s Z" fill="%s" %s/>' % (fmt(self.sh + 4), fmt(h - 24), fmt(self.sh + 4), out, st(SW))
                + '<path d="M-16 %s L-31 %s L-24 %s Z" fill="%s"/>' % (fmt(self.sh + 2), fmt(h - 16), fmt(self.sh + 2), col)
                + '<path d="M16 %s L31 %s L24 %s Z" fill="%s"/>' % (fmt(self.sh + 2), fmt(h - 16), fmt(self.sh + 2), col))

    def hair(self, p):
        h, r = self.head, self.r
        g = self.svg.grad((P.DUSK_HAIR, P.DUSK_DEEP))
        return ('<path d="M%s %s C%s %s %s %s 0 %s C%s %s %s %s %s %s C%s %s %s %s 4 %s L0 %s L-4 %s C%s %s %s %s %s %s Z" '
                'fill="%s" %s/>'
                % (fmt(-r - 1), fmt(h), fmt(-r - 2), fmt(h - r - 4), fmt(-8), fmt(h - r - 2), fmt(h - r - 2),
                   fmt(8), fmt(h - r - 2), fmt(r + 2), fmt(h - r - 4), fmt(r + 1), fmt(h),
                   fmt(r - 6), fmt(h - 12), fmt(12), fmt(h - 15), fmt(h - 14), fmt(h - 7), fmt(h - 14),
                   fmt(-12), fmt(h - 15), fmt(-r + 6), fmt(h - 12), fmt(-r - 1), fmt(h), g, st(SW))
                + '<g %s><ellipse cx="-10" cy="%s" rx="6" ry="2" transform="rotate(-20 -10 %s)"/></g>'
                % (HL, fmt(h - r + 5), fmt(h - r + 5)))

    def face(self, p):
        out = Figure.face(self, p)
        my = self.head + 11
        if p.mouth in ("smile", "flat", "chew"):
            out += (f'<path d="M-3 %s l1 3 l1 -3 M1 %s l1 3 l1 -3" fill="{P.WHITE}" stroke="%s" stroke-width="0.8"/>'
                    % (fmt(my + 1), fmt(my + 1), P.OUTLINE))
        return out


class Rabbit(Figure):
    """A white bunny with long pink-lined ears, a mint pinafore and a carrot
    pocket."""
    skin = FUR
    head, r, sh, hip, bw, hw, leg = -96, 25, -68, -34, 19, 20, 8
    top = P.SPEARMINT
    legs = FUR
    shoe = FUR
    human_ears = False

    def hair_back(self, p):
        h = self.head
        g = self.svg.grad(FUR)
        droop = [0, 2, 4, 2, 0, 2, 4, 2][p.prop_phase % 8] if p.arms != "hips" else 12
        out = []
        for side in (-1, 1):
            a = side * (12 + (droop if side == 1 else droop * 0.3))
            out.append('<g transform="rotate(%s %s %s)"><ellipse cx="%s" cy="%s" rx="8" ry="24" fill="%s" %s/>'
                       '<ellipse cx="%s" cy="%s" rx="4" ry="17" fill="%s"/></g>'
                       % (fmt(a), fmt(side * 10), fmt(h - 16), fmt(side * 10), fmt(h - 38), g, st(SW),
                          fmt(side * 10), fmt(h - 36), K.mid(P.FROSTING)))
        return "".join(out)

    def face(self, p):
        out = Figure.face(self, p)
        my = self.head + 8
        return (out + '<ellipse cx="0" cy="%s" rx="3" ry="2.2" fill="%s"/>' % (fmt(my), K.mid(P.FROSTING))
                + '<g stroke="%s" stroke-width="0.8" opacity="0.6"><path d="M-9 %s h-10 M-9 %s l-10 3 M9 %s h10 M9 %s l10 3"/></g>'
                % (P.OUTLINE, fmt(my + 1), fmt(my + 3), fmt(my + 1), fmt(my + 3)))

    def torso(self, p):
        fur = Figure.torso(self, p).replace(self.svg.grad(self.top), self.svg.grad(FUR))
        s, h = self.sh, self.hip
        return (fur + '<path d="M-13 %s h26 l2 %s h-30 z" fill="%s" %s/>' % (fmt(s + 12), fmt(h - s - 10), self.svg.grad(self.top), st(SW))
                + '<path d="M-13 %s L-17 %s M13 %s L17 %s" %s/>' % (fmt(s + 12), fmt(s + 2), fmt(s + 12), fmt(s + 2), st(2.4))
                + f'<path d="M3 %s l6 -1 l-3 10 z" fill="{P.ORANGE}" %s/>' % (fmt(s + 18), st(1))
                + '<path d="M5 %s l1 -4 M7 %s l2 -3" stroke="%s" stroke-width="1.3"/>' % (fmt(s + 17), fmt(s + 17), P.LEAF))


TYPES = [
    ("LITTLE_BOY", "little_boy", LittleBoy),
    ("BUSINESSMAN", "businessman", Businessman),
    ("DORRIN", "dorrin", Dorrin),
    ("WOMAN", "woman", Woman),
    ("DELIVERYMAN", "deliveryman", Deliveryman),
    ("CRITIC", "critic", Critic),
    ("CUPID", "cupid", Cupid),
    ("SANTA", "santa", Santa),
    ("DRACULA", "dracula", Dracula),
    ("RABBIT", "rabbit", Rabbit),
    ("BUSINESSMAN|_LEVEL2", "businessman_level2", BusinessmanHoliday),
    ("DORRIN|_LEVEL2", "dorrin_level2", DorrinSailor),
    ("WOMAN|_LEVEL2", "woman_level2", WomanSummer),
]


def strip_svg(cls, frames):
    svg = K.Svg(CW, CH * len(frames))
    fig = cls(svg)
    rows = len(frames)
    for f, pose in enumerate(frames):
        row = rows - 1 - f            # frame 0 is the bottom cell
        svg.add('<g transform="translate(%s %s)">%s</g>' % (fmt(CW / 2), fmt(row * CH + FOOT), fig.draw(pose)))
    return svg


# ------------------------------------------------------------------ puffs
PW = 140


def puff_svg(kind):
    """Five cells, played from the bottom cell up: the cloud bursts, spreads
    and thins out."""
    svg = K.Svg(PW, PW * 5)
    for f in range(5):
        row = 4 - f
        t = f / 4.0
        c = PW / 2
        g = ['<g transform="translate(%s %s)">' % (fmt(c), fmt(c))]
        op = 1.0 - 0.7 * t
        if kind == "happy":
            fill = svg.grad((P.WHITE, P.WHIPPED[1]))
        elif kind == "angry":
            fill = svg.grad(P.STORM)
        else:
            fill = svg.grad(P.LEMON)
        n = 8
        rad = 30 + 22 * t
        blob = 26 - 12 * t
        g.append('<g opacity="%s">' % fmt(op))
        for i in range(n):
            a = 2 * math.pi * i / n + t * 0.6
            g.append('<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>'
                     % (fmt(rad * math.cos(a) * 0.9), fmt(rad * math.sin(a)), fmt(blob), fill, st(2)))
        if t < 0.6:
            g.append('<circle r="%s" fill="%s"/>' % (fmt(rad * 0.9), fill))
        g.append('<g %s><ellipse cx="%s" cy="%s" rx="%s" ry="%s"/></g>'
                 % (HL, fmt(-rad * 0.5), fmt(-rad * 0.6), fmt(blob * 0.5), fmt(blob * 0.25)))
        g.append('</g>')
        if kind == "happy":
            for i in range(5):
                a = 2 * math.pi * i / 5 - math.pi / 2 + 0.4
                d = 20 + 36 * t
                if i % 2 == 0:
                    g.append(heart_path(d * math.cos(a), d * math.sin(a), 9 - 2 * t, svg.grad(P.HEART), 1.3))
                else:
                    s = 1.1 - 0.4 * t
                    x, y = d * math.cos(a), d * math.sin(a)
                    g.append('<path transform="translate(%s %s) scale(%s)" d="M0 -9 L2.5 -2.5 L9 0 L2.5 2.5 L0 9 '
                             'L-2.5 2.5 L-9 0 L-2.5 -2.5 Z" fill="%s" %s/>'
                             % (fmt(x), fmt(y), fmt(s), svg.grad(P.LEMON), st(1.3 / s)))
        elif kind == "angry":
            for i in range(3):
                a = 2 * math.pi * i / 3 - math.pi / 2
                d = 18 + 34 * t
                x, y = d * math.cos(a), d * math.sin(a)
                g.append('<path transform="translate(%s %s) rotate(%s)" d="M-7 -4 l4 6 l3 -6 l3 6 l4 -6" fill="none" '
                         'stroke="%s" stroke-width="4.5" stroke-linecap="round" stroke-linejoin="round"/>'
                         '<path transform="translate(%s %s) rotate(%s)" d="M-7 -4 l4 6 l3 -6 l3 6 l4 -6" fill="none" '
                         'stroke="%s" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>'
                         % (fmt(x), fmt(y), fmt(math.degrees(a) + 90), P.OUTLINE, fmt(x), fmt(y), fmt(math.degrees(a) + 90),
                            P.BERRY))
        g.append('</g>')
        svg.add('<g transform="translate(0 %d)">%s</g>' % (row * PW, K.clipped(svg, PW, PW, "".join(g))))
    return svg


MW = 64


def money_puff_svg():
    """Five cells of 64x64, played from the bottom cell up: a few coins and
    sparkles burst out and fade."""
    svg = K.Svg(MW, MW * 5)
    for f in range(5):
        row = 4 - f
        t = f / 4.0
        g = ['<g transform="translate(%s %s)" opacity="%s">' % (fmt(MW / 2), fmt(MW / 2), fmt(1 - 0.6 * t))]
        for i in range(6):
            a = 2 * math.pi * i / 6 + 0.3
            d = 6 + 14 * t
            x, y = d * math.cos(a), d * math.sin(a) - 4 * t
            if i % 2 == 0:
                g.append('<ellipse cx="%s" cy="%s" rx="5.5" ry="5.5" fill="%s" %s/>'
                         % (fmt(x), fmt(y), svg.grad(P.GOLD), st(1.2)))
                g.append('<path d="M%s %s v5" stroke="%s" stroke-width="1.2" opacity="0.7"/>'
                         % (fmt(x), fmt(y - 2.5), P.GOLD_SHADE))
            else:
                s = 0.7 - 0.3 * t
                g.append('<path transform="translate(%s %s) scale(%s)" d="M0 -9 L2.5 -2.5 L9 0 L2.5 2.5 L0 9 '
                         'L-2.5 2.5 L-9 0 L-2.5 -2.5 Z" fill="%s" %s/>'
                         % (fmt(x), fmt(y), fmt(s), svg.grad((P.WHITE, P.LEMON[0])), st(1 / s)))
        g.append('</g>')
        svg.add('<g transform="translate(0 %d)">%s</g>' % (row * MW, K.clipped(svg, MW, MW, "".join(g))))
    return svg


# ------------------------------------------------------------------ output
def build(svg_dir, rows):
    made = []
    for rid, name, cls in TYPES:
        base, suffix = (rid.split("|") + [""])[:2]
        for state, frames in STATES:
            fid = "IMAGE_%s%s%s" % (base, state, suffix)
            fname = name.replace("_level2", "") + state.lower() + ("_level2" if suffix else "")
            png = os.path.join(HERE, fname + ".png")
            fr = frames()
            K.render(strip_svg(cls, fr), png, svg_dir)
            rows.add(fid, "Game", fname + ".png", len(fr), 1)
            made.append((fid, png, len(fr)))
    for rid, fname, svg in (("IMAGE_CUST_PUFF_HAPPY", "puff_happy", puff_svg("happy")),
                            ("IMAGE_CUST_PUFF_ANGRY", "puff_angry", puff_svg("angry")),
                            ("IMAGE_MONEY_PUFF", "money_puff", money_puff_svg())):
        png = os.path.join(HERE, fname + ".png")
        K.render(svg, png, svg_dir)
        rows.add(rid, "Game", fname + ".png", 5, 1)
        made.append((rid, png, 5))
    return made


def make_sheet(made, path, svg_dir):
    """One sheet a state (path-<state>.png): a row a type, its cells left to
    right in play order; and the puffs (path-puffs.png)."""
    stem = path[:-4] if path.endswith(".png") else path
    by_state = {}
    for rid, png, n in made:
        if "PUFF" in rid:
            continue
        state = next((s for s, _ in reversed(STATES) if s and s in rid), "")
        by_state.setdefault(state or "_NORMAL", []).append((rid, png, n))
    by_state["_PUFFS"] = [m for m in made if "PUFF" in m[0]]
    for state, strips in by_state.items():
        label = 150
        cw = max(K.png_size(png)[0] for _, png, _ in strips)
        ch = max(K.png_size(png)[1] // n for _, png, n in strips)
        W = label + N * cw
        H = len(strips) * ch
        svg = K.Svg(W, H)
        svg.add(f'<rect width="%d" height="%d" fill="{P.TILES}"/>' % (W, H))
        for i, (rid, png, n) in enumerate(strips):
            w, h = K.png_size(png)
            c = h // n
            y = i * ch
            svg.add(f'<text x="4" y="%d" font-family="DejaVu Sans" font-size="11" fill="{P.OUTLINE}">%s</text>'
                    % (y + ch // 2, rid[6:]))
            for f in range(n):
                cell = n - 1 - f      # play order: frame f shows cell n-1-f
                x = label + f * cw
                svg.add('<svg x="%d" y="%d" width="%d" height="%d" viewBox="0 %d %d %d">%s</svg>'
                        % (x, y, w, c, cell * c, w, c, K.embed(png, 0, 0)))
                svg.add(f'<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="{P.GROUT}"/>' % (x, y, w, c))
        K.render(svg, "%s-%s.png" % (stem, state[1:].lower()), svg_dir)


def build_all(svg_dir):
    rows = K.Rows(os.path.join(HERE, "resources-rows.tsv"), AREA)
    made = build(svg_dir, rows)
    rows.write()
    return made


if __name__ == "__main__":
    K.main(__doc__, "make_customers.py", build_all, make_sheet)
