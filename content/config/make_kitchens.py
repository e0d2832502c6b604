#!/usr/bin/env python3
"""Writes the kitchen files of the four career levels: per level the walk
graph with the customers' queue (pathes.xml), the heroine (avatar.xml), the
shop's upgrades (upgrades.xml) and one kitchen a day (kitchen_01.xml to
kitchen_12.xml).

Every theme shares the floor plan of content/images/kitchen/LAYOUT.md; the
places below are screen pixels of the 800x600 board.  An element's rectangle
holds all of its buttons and slots, because the board only asks an element
about a click inside that rectangle; the picture itself is placed by the
element's main rectangle inside it.

The same guids name the same machines in every level, so a machine bought in
one level stays bought in the next (the heroine's guid is always "posy").
A level's kitchen holds every element it can ever have; the ones still for
sale carry upgr_step="0" and come in through upgrades.xml.

Deterministic: running it twice writes the same bytes.

Usage: make_kitchens.py [config folder]
"""
import os
import sys

LEVELS = (1, 2, 3, 4)
DAYS = 12

# ---------------------------------------------------------------------------
# Walk graph: (x, y) of each node, and the two-way connections.
NODES = [
    (400, 466),  # 0 in front of the island: decoration station; where she starts
    (220, 466),  # 1 front left: trash
    (520, 466),  # 2 front right of the island
    (640, 466),  # 3 in front of the display case, under the TV
    (175, 415),  # 4 left aisle between the oven and the island
    (118, 365),  # 5 in front of the cake oven
    (262, 350),  # 6 behind the island, left: froster, shelf
    (480, 350),  # 7 behind the island, right: cookie oven
]
EDGES = [(1, 0), (0, 2), (2, 3), (1, 4), (4, 5), (4, 6), (5, 6), (6, 7)]

# The customers' queue along the front, the front of the queue first: where
# each stands (feet, above the HUD bar's top edge and clear of its raised
# ends), and where its order bubble and payment appear: right of its head and
# clear of the next customer's face, low enough to leave the display case's
# cakes and the decoration buttons free, high enough to clear the front
# railing.  The nearest node of each place is a front node.
QUEUE_X = (630, 480, 330, 180)
QUEUE_Y = 556
MONEY_DX, MONEY_Y = 58, 480

NODE_OF = {"cakeoven": 5, "froster": 6, "cookieoven": 7, "tvset": 3,
           "decorator": 0, "displaycase": 3, "trash": 1, "shelf": 6}

# ---------------------------------------------------------------------------
# The catalogue's ids (MainConfig/cakes.xml): cake types, frosts, decorations.
CAKE = {"egg": 0, "tree": 1, "circle": 2, "rect": 3, "star": 4, "pumpkin": 5, "tria": 6, "heart": 7}
CAKE_BUTTON = {"egg": "EGG", "tree": "TREE", "circle": "CIRCLE", "rect": "SQUARE", "star": "STAR",
               "pumpkin": "PUMPKIN", "tria": "TRIA", "heart": "HEART"}
CAKE_TEXT = {"egg": "egg", "tree": "tree", "circle": "round", "rect": "square", "star": "star",
             "pumpkin": "pumpkin", "tria": "triangle", "heart": "heart"}
FROSTS = ("strawberry", "chocolate", "mint", "blueberry")          # ids 0..3
DECORATIONS = ("rings", "candle", "rose", "strawberry", "dorrin", "ship", "quibel", "snail")  # ids 0..7
DEC_TEXT = {"rings": "sugar rings", "candle": "a candle", "rose": "a sugar rose",
            "strawberry": "a strawberry", "dorrin": "a marzipan dorrin", "ship": "a little ship",
            "quibel": "a quibel", "snail": "a sugar snail"}

BASE_PRICE, FROST_PRICE, DEC_PRICE = 25, 15, 20

# Per level: the theme's layers with their animations, the theme's TV and
# trash, the cake types of the oven (two at the start, two from upgrades), the
# decorations (three with the station, two from upgrades), the price factor of
# the shop, and whether the island has room for a shelf.
THEMES = {
    1: dict(layers=[("IMAGE_LEVEL1_BG1", 0, 0, []), ("IMAGE_LEVEL1_BG2", 190, 330, []),
                    ("IMAGE_LEVEL1_BG3", 0, 400, []), ("IMAGE_LEVEL1_BG6", 0, 530, [])],
            tv="IMAGE_TVSET", trash="IMAGE_TRASH",
            cakes=("egg", "heart", "circle", "star"),
            decs=("rings", "candle", "rose", "strawberry", "dorrin"),
            factor=1.0, shelf=True),
    2: dict(layers=[("IMAGE_LEVEL2_BG1", 0, 0, [
                        dict(img="IMAGE_LEVEL2_CLOUD2", count=1, timing=1, time=46, starttime=0,
                             curve=[(254, 44), (412, 44), (254, 44)], type="curved"),
                        dict(img="IMAGE_LEVEL2_CLOUD1", count=1, timing=1, time=38, starttime=14,
                             curve=[(420, 76), (256, 76), (420, 76)], type="curved"),
                        dict(img="IMAGE_LEVEL2_ANIM2", count=4, timing=0.3, time=12, starttime=0,
                             curve=[(330, 80), (352, 80), (330, 80)], type="curved"),
                        dict(img="IMAGE_LEVEL2_ANIM1", count=4, timing=0.25, time=5, starttime=0,
                             curve=[(290, 128), (310, 128), (290, 128)], type="curved"),
                        dict(img="IMAGE_LEVEL2_BIRD", count=4, timing=0.12, time=7, starttime=0,
                             curve=[(254, 78), (350, 62), (452, 72)], type="curved"),
                        dict(img="IMAGE_LEVEL2_ANIM3", count=4, timing=0.15, time=16, starttime=0,
                             curve=[(560, 500), (720, 500), (560, 500)], type="curved")]),
                    ("IMAGE_LEVEL2_BG2", 190, 330, []),
                    ("IMAGE_LEVEL2_BG3", 0, 400, [
                        dict(img="IMAGE_LEVEL2_ANIM4", count=1, timing=1, time=3, starttime=0,
                             curve=[(56, 438), (4, 8), (18, 10)], type="rotated")]),
                    ("IMAGE_LEVEL2_BG4", 750, 160, []), ("IMAGE_LEVEL2_BG5", 0, 0, []),
                    ("IMAGE_LEVEL2_BG6", 0, 530, [])],
            tv="IMAGE_TVSET_BEACH", trash="IMAGE_TRASH_BEACH",
            cakes=("circle", "star", "tree", "rect"),
            decs=("strawberry", "ship", "rings", "snail", "rose"),
            factor=1.3, shelf=True),
    3: dict(layers=[("IMAGE_LEVEL3_BG1", 0, 0, [
                        dict(img="IMAGE_LEVEL3_AMAN1", count=1, timing=1, time=2.4, starttime=0,
                             curve=[(290, -4), (30, 0), (29, 0)], type="rotated"),
                        dict(img="IMAGE_LEVEL3_AMAN2", count=1, timing=1, time=2.4, starttime=1.2,
                             curve=[(410, -4), (30, 0), (29, 0)], type="rotated"),
                        dict(img="IMAGE_LEVEL3_ANIM3", count=4, timing=0.25, time=4, starttime=0,
                             curve=[(600, 200), (600, 186), (600, 200)], type="curved")]),
                    ("IMAGE_LEVEL3_BG2", 190, 330, []),
                    ("IMAGE_LEVEL3_BG3", 0, 400, []), ("IMAGE_LEVEL3_BG6", 0, 530, [])],
            tv="IMAGE_TVSET", trash="IMAGE_TRASH",
            cakes=("tree", "rect", "pumpkin", "tria"),
            decs=("candle", "quibel", "dorrin", "rings", "strawberry"),
            factor=1.6, shelf=True),
    4: dict(layers=[("IMAGE_LEVEL4_BG1", 0, 0, [
                        dict(img="IMAGE_LEVEL4_ANIM1", count=1, timing=1, time=3.2, starttime=0,
                             curve=[(340, 0), (40, 0), (10, 0)], type="rotated"),
                        dict(img="IMAGE_LEVEL4_ANIM3", count=3, timing=0.2, time=1, starttime=0,
                             curve=[(315, 14), (315, 14)], type="curved")]),
                    ("IMAGE_LEVEL4_BG2", 190, 330, [
                        dict(img="IMAGE_LEVEL4_ANIM2", count=8, timing=0.08, time=1, starttime=0,
                             curve=[(214, 300), (214, 300)], type="curved")]),
                    ("IMAGE_LEVEL4_BG3", 0, 400, []), ("IMAGE_LEVEL4_BG6", 0, 530, [])],
            tv="IMAGE_TVSET_CASINO", trash="IMAGE_TRASH",
            cakes=("pumpkin", "tria", "egg", "heart"),
            decs=("rose", "quibel", "ship", "candle", "snail"),
            factor=2.0, shelf=False),   # the roulette wheel stands where the shelf would
}

# Level 1 starts small; the other machines enter its kitchens day by day
# (for sale from that day on), the shelf comes by itself.  Later levels have
# them from their first day.
LEVEL1_FROM_DAY = {"decorator": 2, "cookieoven": 3, "tvset": 5, "shelf": 7}

# The TV's channels: picture, guid (the extra the customers want), sound.
CHANNELS = [("Cartoons", "IMAGE_TV_CARTOON", "tv_cartoon", "SOUND_TV_CARTOON"),
            ("News", "IMAGE_TV_NEWS", "tv_news", "SOUND_TV_NEWS"),
            ("Cooking", "IMAGE_TV_FOOD", "tv_food", "SOUND_TV_FOOD"),
            ("Sports", "IMAGE_TV_SPORT", "tv_sport", ""),
            ("Animals", "IMAGE_TV_ANIMALS", "tv_animals", "")]

# ---------------------------------------------------------------------------
# Geometry of the elements (global rectangle; main rectangle inside it).
OVEN = (30, 124, 160, 200)
OVEN_BUTTONS = [(4 + 39 * i, 17) for i in range(4)]          # on the oven's control panel
FROSTER = (240, 110, 200, 160)
FROSTER_MAIN = (0, 40, 200, 120)                               # the body; bottles on its top
# The bottles stand on the lip of the froster's top, two at each end of the
# turntable, where a player looks for them: their places (x of the foot) and
# the foot's line in the body (y).
FROSTER_RACK = (20, 49, 151, 180)
FROSTER_BOTTLE_FOOT = 60
DECO = (294, 222, 212, 208)
DECO_MAIN = (6, 0, 200, 130)                                   # the body; buttons on the island front
DECO_BUTTONS = [(2 + 42 * i, 170) for i in range(5)]
COOKIE = (470, 170, 130, 100)
COOKIE_MAIN = (0, 20, 130, 80)                                 # the box; cookies on its top
COOKIE_SLOTS = (8, 48, 88)
CASE = (510, 300, 240, 150)
CASE_SLOTS = (16, 70, 124, 178)
TV = (640, 60, 140, 116)
TRASH = (120, 426, 76, 110)
SHELF = (198, 300, 94, 60)                                     # a place on the island's top, left


def q(value):
    """An attribute value: numbers without a needless fraction, texts checked."""
    if isinstance(value, float):
        text = ("%.3f" % value).rstrip("0").rstrip(".")
    else:
        text = str(value)
    assert all(32 <= ord(c) < 127 for c in text) and '"' not in text and "&" not in text and "<" not in text, text
    return text


def tag(name, attrs, children=None, indent="  "):
    head = "%s<%s" % (indent, name)
    parts = [head]
    for k, v in attrs:
        parts.append(' %s="%s"' % (k, q(v)))
    if not children:
        return "".join(parts) + "/>\n"
    return "".join(parts) + ">\n" + "".join(children) + "%s</%s>\n" % (indent, name)


def pairs(points):
    return "".join("%s,%s;" % (q(x), q(y)) for x, y in points)


def price(level, amount):
    return int(round(amount * THEMES[level]["factor"] / 10.0)) * 10


def write(path, text):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


# ---------------------------------------------------------------------------
# pathes.xml

def pathes_xml(level):
    out = ['<?xml version="1.0"?>\n',
           "<!-- Level %d: the heroine's walk graph (node 0 is where she starts) and the\n"
           "     customers' queue along the front, the front of the queue first.\n"
           "     Written by make_kitchens.py. -->\n" % level]
    points = [tag("Point", [("id", i), ("x", x), ("y", y)], indent="  ") for i, (x, y) in enumerate(NODES)]
    out.append(tag("Nodes", [("count", len(NODES))], points, indent=""))
    links = {i: [] for i in range(len(NODES))}
    for a, b in EDGES:
        links[a].append(b)
        links[b].append(a)
    conns = [tag("Connection", [("id", i), ("data", "".join("%d," % j for j in sorted(links[i])))], indent="  ")
             for i in range(len(NODES))]
    out.append(tag("Connections", [], conns, indent=""))
    queue = [tag("Point", [("x", x), ("y", QUEUE_Y), ("x_money", x + MONEY_DX), ("y_money", MONEY_Y)], indent="  ")
             for x in QUEUE_X]
    out.append(tag("CustomerPath", [], queue, indent=""))
    return "".join(out)


# ---------------------------------------------------------------------------
# avatar.xml

DIRECTIONS = ("NORTH", "SOUTH", "WEST", "EAST", "SOUTH_WEST", "SOUTH_EAST", "NORTH_WEST", "NORTH_EAST", "NONE")
# where the carried cake stands in each carrying strip, and whether she is drawn in front of it
CAKE_POINTS = {"NORTH": (48, 98, 1), "SOUTH": (48, 105, 0), "WEST": (31, 101, 0), "EAST": (65, 101, 0),
               "SOUTH_WEST": (36, 104, 0), "SOUTH_EAST": (60, 104, 0), "NORTH_WEST": (36, 99, 1),
               "NORTH_EAST": (60, 99, 1), "NONE": (54, 105, 0)}
WALK_SPEED, STAND_SPEED = 2.5, 0.5
AVATAR_SPEED = 4.2


def avatar_xml(level):
    anims = []
    for carrying in (False, True):
        for i, d in enumerate(DIRECTIONS):
            x_cake, y_cake, render = CAKE_POINTS[d] if carrying else (0, 0, 1)
            anims.append(tag("Animation", [
                ("id", i + (9 if carrying else 0)), ("image", "IMAGE_POSY_%s%s" % (d, "_CAKE" if carrying else "")),
                ("scale", 1), ("count", 8), ("is_vertical", 1),
                ("speed", STAND_SPEED if d == "NONE" else WALK_SPEED),
                ("x_dec", 0), ("y_dec", 4), ("x_cake", x_cake), ("y_cake", y_cake), ("render", render)]))
    for step in (1, 2, 3):
        for carrying in (False, True):
            for i, d in enumerate(DIRECTIONS):
                image = "IMAGE_POSY_UPGR%d_%s" % (step, d)
                if d == "NONE" and carrying:
                    image += "_CAKE"
                anims.append(tag("Upgrade", [
                    ("id", i + (9 if carrying else 0)), ("idupg", step), ("image", image), ("scale", 1),
                    ("count", 8), ("is_vertical", 1), ("x_dec", 0), ("y_dec", 0)]))
    return ('<?xml version="1.0"?>\n'
            "<!-- Level %d: Posy. Animations 0-8 empty-handed, 9-17 carrying (up, down,\n"
            "     left, right, down-left, down-right, up-left, up-right, standing); her shoes\n"
            "     for the upgrade steps 1-3 drawn over them.  Written by make_kitchens.py. -->\n" % level
            + tag("Avatar", [("speed", AVATAR_SPEED), ("cakelines", 9)], anims, indent=""))


# ---------------------------------------------------------------------------
# Elements

def cake_form(name, i, indent="      "):
    b = CAKE_BUTTON[name]
    x, y = OVEN_BUTTONS[i]
    return tag("Form", [("name", CAKE_TEXT[name].capitalize() + " cake"), ("id", CAKE[name]),
                        ("image", "IMAGE_BUTTON_%s" % b), ("image_hl", "IMAGE_BUTTON_%s_HL" % b),
                        ("purchase_points", 0), ("price", BASE_PRICE),
                        ("x", x), ("y", y), ("width", 36), ("height", 36)], indent=indent)


def frost_form(i, indent="      "):
    bx = FROSTER_RACK[i]
    return tag("Form", [("name", FROSTS[i].capitalize() + " frosting"), ("id", i),
                        ("image", "IMAGE_FORM_%d" % i), ("image_hl", "IMAGE_FORM_HL_%d" % i),
                        ("image_anim", "IMAGE_FROSTER_ANIM_%d" % i), ("pt_anim", "60,0"),
                        ("count_anim", 1), ("count_anim_vert", 32),
                        ("purchase_points", 0), ("price", FROST_PRICE),
                        ("x", bx - 15), ("y", FROSTER_MAIN[1] + FROSTER_BOTTLE_FOOT - 49), ("width", 30), ("height", 50)], indent=indent)


def dec_form(name, place, indent="      "):
    i = DECORATIONS.index(name)
    x, y = DECO_BUTTONS[place]
    return tag("Form", [("name", name.capitalize()), ("id", i),
                        ("image", "IMAGE_DEC_%d" % (i + 1)), ("image_hl", "IMAGE_DEC_%d_HL" % (i + 1)),
                        ("image_anim", "IMAGE_DECORATION_BUTTON_%s" % name.upper()),
                        ("pt_anim", "%d,-30" % (60 + DECO_MAIN[0])),
                        ("count_anim", 1), ("count_anim_vert", 22),
                        ("purchase_points", 0), ("price", DEC_PRICE),
                        ("x", x), ("y", y), ("width", 38), ("height", 38)], indent=indent)


def slot(i, x, y, w, h, indent="      "):
    return tag("FormShelf", [("name", "slot %d" % (i + 1)), ("id", i), ("purchase_points", 0),
                             ("x", x), ("y", y), ("width", w), ("height", h)], indent=indent)


def channel(i, indent="      "):
    name, image, guid, sound = CHANNELS[i]
    attrs = [("name", name), ("id", i + 1), ("guid", guid),
             ("image", "IMAGE_TVBUTTON_DOWN"), ("image_hl", "IMAGE_TVBUTTON_OVER"),
             ("image_anim", image), ("pt_anim", "14,14"), ("count_anim", 4), ("count_anim_vert", 1),
             ("purchase_points", 0), ("x", 112), ("y", 60), ("width", 20), ("height", 20)]
    if sound:
        attrs.append(("sfx", sound))
    return tag("Form", attrs, indent=indent)


def common(guid, step, layer, rect, texts, extra=()):
    x, y, w, h = rect
    return ([("name", texts[0]), ("description", texts[1]), ("ext_description", texts[2]),
             ("guid", guid), ("upgr_step", step), ("render_after", layer), ("associate_point", NODE_OF[guid]),
             ("x_global", x), ("y_global", y), ("width_global", w), ("height_global", h), ("flash", 0)]
            + list(extra))


OVEN_LOOKS = ["IMAGE_CAKEOVEN", "IMAGE_CAKEOVEN_LEVEL1", "IMAGE_CAKEOVEN_LEVEL2", "IMAGE_CAKEOVEN_LEVEL3"]
OVEN_TIMES = [7.0, 6.0, 5.0, 4.0]
FROSTER_TIMES = [3.0, 2.7, 2.4, 2.0]
DECO_TIMES = [3.0, 3.0, 2.5, 2.5, 2.0]
# The decoration station's look at each bought step: LEVEL0 is only its
# place, which the shop shows (dimmed) while the station is for sale.
DECO_LOOKS = [1, 1, 2, 2, 3]
COOKIE_LOOKS = ["IMAGE_COOKIEOVEN", "IMAGE_COOKIEOVEN1", "IMAGE_COOKIEOVEN2"]
COOKIE_TIMES = [14.0, 11.0, 8.0]
TV_TIMES = [8.0, 12.0]


def oven_images(step):
    look = OVEN_LOOKS[step - 1]
    return [("main_img", look), ("main_sec_img", look + "_WORK"), ("main_thrd_img", look + "_OPEN"),
            ("main_trash_img", look + "_TRASH"), ("main_door_img", look + "_DOOR")]


def kitchen_xml(level, day):
    t = THEMES[level]
    has = {k: level > 1 or day >= d for k, d in LEVEL1_FROM_DAY.items()}
    out = ['<?xml version="1.0"?>\n',
           "<!-- Level %d, day %d: the kitchen. Backgrounds first (the last one is drawn\n"
           "     again over the customers); elements with upgr_step=\"0\" are for sale in\n"
           "     the shop (upgrades.xml).  Written by make_kitchens.py. -->\n" % (level, day),
           "<Kitchen>\n"]
    images = []
    for img, x, y, anims in t["layers"]:
        children = [tag("ImageAnimation", [("img", a["img"]), ("timing", a["timing"]), ("count", a["count"]),
                                           ("time", a["time"]), ("starttime", a["starttime"]),
                                           ("curve", pairs(a["curve"])), ("type", a["type"])], indent="      ")
                    for a in anims]
        images.append(tag("Image", [("img", img), ("x", x), ("y", y)], children, indent="    "))
    out.append(tag("RenderBackground", [], images))

    # The decoration station first: where it stands in front of the froster, a click is its own.
    if has["decorator"]:
        out.append(tag("Decorations", [], [tag("Decoration", common(
            "decorator", 0, 1, DECO, ("Decoration station", "Tops a frosted cake with a decoration.",
                                      "The decoration station is yours!"),
            [("main_img", "IMAGE_DECORATION_LEVEL0"), ("x", DECO_MAIN[0]), ("y", DECO_MAIN[1]),
             ("width", DECO_MAIN[2]), ("height", DECO_MAIN[3]), ("cake_pt", "%d,28" % DECO_MAIN[0]),
             ("time", DECO_TIMES[0]), ("purchase_points", 0)]), indent="    ")]))

    forms = [cake_form(name, i) for i, name in enumerate(t["cakes"][:2])]
    out.append(tag("CakeOvens", [], [tag("CakeOven", common(
        "cakeoven", 1, 0, OVEN, ("Cake oven", "Bakes the cake bases.", "A cake oven."),
        oven_images(1) + [("cake_pt", "0,48"), ("time", OVEN_TIMES[0]), ("purchase_points", 0)]),
        forms, indent="    ")]))

    out.append(tag("Frosters", [], [tag("Froster", common(
        "froster", 1, 0, FROSTER, ("Froster", "Frosts a cake base.", "A froster."),
        [("main_img", "IMAGE_FROSTER_LEVEL0"), ("x", FROSTER_MAIN[0]), ("y", FROSTER_MAIN[1]),
         ("width", FROSTER_MAIN[2]), ("height", FROSTER_MAIN[3]), ("cake_pt", "0,22"),
         ("time", FROSTER_TIMES[0]), ("purchase_points", 0)]),
        [frost_form(0), frost_form(1)], indent="    ")]))

    other = [tag("DisplayCase", common(
        "displaycase", 1, 1, CASE, ("Display case", "Shows finished cakes to the customers.", "A display case."),
        [("main_img", "IMAGE_DISPLAYCASE1"), ("main_sec_img", "IMAGE_DISPLAYCASE2"),
         ("x_main", 0), ("y_main", 0), ("width_main", CASE[2]), ("height_main", CASE[3]),
         ("time", 0), ("purchase_points", 0)]),
        [slot(i, x, 24, 46, 60) for i, x in enumerate(CASE_SLOTS[:3])], indent="    ")]
    tx, ty, tw, th = TRASH
    other.append(tag("Trash", [("name", "Trash"), ("main_img", t["trash"]), ("wc", 1), ("hc", 8),
                               ("x_global", tx), ("y_global", ty), ("width_global", tw), ("height_global", th),
                               ("associate_point", NODE_OF["trash"]), ("time", 0.5), ("purchase_points", 0),
                               ("flash", 0), ("guid", "trash"), ("upgr_step", 1), ("render_after", 1)], indent="    "))
    if has["cookieoven"]:
        cx, cy, cw, ch = COOKIE_MAIN
        other.append(tag("CookieOven", common(
            "cookieoven", 0, 0, COOKIE, ("Cookie oven", "Bakes three cookies at a time, all by itself.",
                                         "The cookie oven is yours!"),
            [("main_img", COOKIE_LOOKS[0]), ("main_sec_img", COOKIE_LOOKS[0] + "_WORK"),
             ("main_thrd_img", COOKIE_LOOKS[0] + "_OPEN"),
             ("x_main", cx), ("y_main", cy), ("width_main", cw), ("height_main", ch),
             ("time", COOKIE_TIMES[0]), ("purchase_points", 0)]),
            [slot(i, x, cy - 14, 34, 20) for i, x in enumerate(COOKIE_SLOTS)], indent="    "))
    if has["tvset"]:
        other.append(tag("TVSet", common(
            "tvset", 0, 0, TV, ("TV set", "Customers who like a show wait longer.", "The TV set is yours!"),
            [("main_img", t["tv"]), ("noise_img", "IMAGE_TV_NOISE"), ("noise_anim_count", 4),
             ("x_main", 14), ("y_main", 14), ("width_main", 92), ("height_main", 70),
             ("time", TV_TIMES[0]), ("purchase_points", 0)]),
            [channel(i) for i in range(3)], indent="    "))
    out.append(tag("OtherStuff", [], other))

    if has["shelf"] and t["shelf"]:
        sx, sy, sw, sh = SHELF
        out.append(tag("Shelfs", [], [tag("Shelf", [
            ("name", "Counter"), ("x_global", sx), ("y_global", sy), ("width_global", sw), ("height_global", sh),
            ("associate_point", NODE_OF["shelf"]), ("cake_pt", "0,20"), ("purchase_points", 0), ("flash", 0),
            ("guid", "shelf"), ("upgr_step", 1), ("render_after", 1)], indent="    ")]))
    out.append("</Kitchen>\n")
    return "".join(out)


# ---------------------------------------------------------------------------
# upgrades.xml

def upgrades_xml(level):
    t = THEMES[level]
    cakes, decs = t["cakes"], t["decs"]
    defs = []

    def d(kind, guid, step, texts, points, icon, extra=(), children=None):
        attrs = [("guid", guid), ("upgr_step", step), ("name", texts[0]), ("description", texts[1]),
                 ("ext_description", texts[2]), ("purchase_points", price(level, points)), ("icon", icon)]
        defs.append(tag(kind, attrs + list(extra), children, indent="  "))

    # Cake oven: faster at every step, a new cake form at steps 2 and 3.
    for step in (2, 3, 4):
        new = cakes[step] if step < 4 else None
        extra = oven_images(step) + [("time", OVEN_TIMES[step - 1])]
        if new:
            what = CAKE_TEXT[new]
            texts = ("Oven with %s cakes" % what,
                     "Bakes faster and adds %s cakes to the menu." % what,
                     "Your oven bakes faster now, and %s cakes are on the menu!" % what)
        else:
            texts = ("Speedy oven", "The fastest oven in town.", "Your oven bakes faster than ever!")
        d("CakeOven", "cakeoven", step, texts, (200, 350, 500)[step - 2], "IMAGE_CAKEOVEN_UPGR%d" % (step - 1),
          extra, [cake_form(new, step, "    ")] if new else None)

    # Froster: a new frosting at steps 2 and 3, faster at step 4.
    for step in (2, 3, 4):
        extra = [("main_img", "IMAGE_FROSTER_LEVEL%d" % (step - 1)), ("time", FROSTER_TIMES[step - 1])]
        if step < 4:
            what = FROSTS[step]
            texts = ("%s froster" % what.capitalize(), "Adds %s frosting and works faster." % what,
                     "Your froster now has %s frosting!" % what)
            kids = [frost_form(step, "    ")]
        else:
            texts = ("Speedy froster", "Frosts the cakes faster.", "Your froster works faster than ever!")
            kids = None
        d("Froster", "froster", step, texts, (150, 250, 400)[step - 2], "IMAGE_FROSTER_UPGR%d" % (step - 1),
          extra, kids)

    # Decoration station: bought at step 1 with three decorations, a new one at
    # steps 2 and 4, faster at steps 3 and 5.
    for step in (1, 2, 3, 4, 5):
        extra = [("main_img", "IMAGE_DECORATION_LEVEL%d" % DECO_LOOKS[step - 1]), ("time", DECO_TIMES[step - 1])]
        if step == 1:
            texts = ("Decoration station", "Tops frosted cakes with %s, %s or %s." % tuple(DEC_TEXT[n] for n in decs[:3]),
                     "The decoration station is yours! Decorated cakes sell for more.")
            kids = [dec_form(n, i, "    ") for i, n in enumerate(decs[:3])]
            icon = "IMAGE_DECORATOR_UPGR1"
        elif step in (2, 4):
            n = decs[3 if step == 2 else 4]
            texts = ("New decoration: %s" % DEC_TEXT[n], "Adds %s to the decoration station." % DEC_TEXT[n],
                     "Your cakes can now carry %s!" % DEC_TEXT[n])
            kids = [dec_form(n, 3 if step == 2 else 4, "    ")]
            icon = "IMAGE_DEC_%s" % n.upper()
        else:
            texts = ("Speedy decoration station", "Decorates the cakes faster.",
                     "Your decoration station works faster now!")
            kids = None
            icon = "IMAGE_DECORATOR_UPGR%d" % (2 if step == 3 else 3)
        d("Decoration", "decorator", step, texts, (300, 200, 350, 250, 500)[step - 1], icon, extra, kids)

    # Cookie oven: bought at step 1, faster at steps 2 and 3.
    for step in (1, 2, 3):
        look = COOKIE_LOOKS[step - 1]
        extra = [("main_img", look), ("main_sec_img", look + "_WORK"), ("main_thrd_img", look + "_OPEN"),
                 ("time", COOKIE_TIMES[step - 1])]
        texts = (("Cookie oven", "Bakes cookies by itself. A cookie cheers up a waiting customer.",
                  "The cookie oven is yours! Hand a cookie to a customer to win a heart."),
                 ("Quick cookie oven", "Bakes the cookies faster.", "Your cookie oven bakes faster now!"),
                 ("Speedy cookie oven", "The fastest cookie oven.", "Your cookie oven bakes faster than ever!"))[step - 1]
        d("CookieOven", "cookieoven", step, texts, (250, 350, 500)[step - 1],
          ("IMAGE_COOKIE_UPGR", "IMAGE_COOKIE_UPGR1", "IMAGE_COOKIE_UPGR2")[step - 1], extra)

    # TV set: bought at step 1 with three channels; two more and longer shows at step 2.
    d("TVSet", "tvset", 1, ("TV set", "Click it to switch on a show; customers who like it wait longer.",
                            "The TV set is yours! Customers love their shows."),
      350, "IMAGE_TVSET_UPGR", [("main_img", t["tv"]), ("time", TV_TIMES[0])])
    d("TVSet", "tvset", 2, ("More channels", "Adds sports and animal shows, and the shows run longer.",
                            "Your TV set has two new channels!"),
      300, "IMAGE_TVSET_UPGR", [("time", TV_TIMES[1])], [channel(3, "    "), channel(4, "    ")])

    # Display case: a fourth place.
    d("DisplayCase", "displaycase", 2, ("Bigger display case", "Room for a fourth cake.",
                                        "Your display case holds four cakes now!"),
      200, "IMAGE_DCASE_UPGR", [], [slot(3, CASE_SLOTS[3], 24, 46, 60, indent="    ")])

    # Posy: quicker shoes with a trail.
    for step, (speed, trail, texts) in enumerate(((5.0, "IMAGE_POSY_CLOUD1",
                                                   ("Sneakers", "Posy walks faster.", "Posy walks faster in her new sneakers!")),
                                                  (5.8, "IMAGE_POSY_CLOUD2",
                                                   ("Roller skates", "Posy rolls faster still.", "Posy whizzes around on roller skates!")),
                                                  (6.6, "IMAGE_POSY_FIRE1",
                                                   ("Rocket boots", "Posy flies through the kitchen.", "Posy zooms around in rocket boots!"))), 1):
        d("Avatar", "posy", step, texts, (300, 600, 900)[step - 1], "IMAGE_POSY_UPGR%d" % step,
          [("speed", speed), ("particle", trail), ("particle_time", 0.08)])

    return ('<?xml version="1.0"?>\n'
            "<!-- Level %d: the shop's upgrades. Each definition applies from its upgr_step\n"
            "     on to the kitchen element (or Posy) with its guid; Form and FormShelf\n"
            "     children add buttons and places.  Written by make_kitchens.py. -->\n" % level
            + tag("LevelAddEnv", [], defs, indent=""))


def main():
    config = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for level in LEVELS:
        folder = os.path.join(config, "Level%d" % level)
        write(os.path.join(folder, "pathes.xml"), pathes_xml(level))
        write(os.path.join(folder, "avatar.xml"), avatar_xml(level))
        write(os.path.join(folder, "upgrades.xml"), upgrades_xml(level))
        for day in range(1, DAYS + 1):
            write(os.path.join(folder, "kitchen_%02d.xml" % day), kitchen_xml(level, day))


if __name__ == "__main__":
    main()
