#!/usr/bin/env python3
"""Writes the shop's customers and the texts around each day:

- MainConfig/customers.xml: the five heart animations, then the thirteen
  customer types drawn by images/customers/make_customers.py (ids equal to
  their positions);
- LevelN/customers.xml: one schedule level a day (ids 0..11), the day's timed
  customers first, then the arrival percentages of the customers met so far
  in the level;
- LevelN/text.xml: the level's text file, which lists itself as the screens
  file of its level and carries, per day, the map's start panel and the two
  end screens (success and failure).

Everything is computed from the tables below and the closing times in
LevelN/level.xml, so the same sources give the same bytes.  check_customers.py
checks the results.

Usage: make_customers.py
"""
import os
import xml.etree.ElementTree as ET

import make_kitchens

CONFIG = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(CONFIG)

# ------------------------------------------------------------------ types
# The strips of images/customers: 8 cells of one column each, played from the
# bottom cell up; seconds a frame as the strips were drawn.
STATES = (("ID_NORMAL", "", 0.15), ("ID_MENU", "_MENU", 0.15), ("ID_HAPPY", "_HAPPY", 0.08),
          ("ID_BORED", "_BORED", 0.12), ("ID_EATING", "_EAT", 0.12))
CELLS = 8

# The TV channels' guids: a channel's picture id without "IMAGE_", in lower
# case (IMAGE_TV_CARTOON -> "tv_cartoon"); the kitchen files give their TVSet
# channels the same guids.
CARTOON, NEWS, FOOD, SPORT, ANIMALS = "tv_cartoon", "tv_news", "tv_food", "tv_sport", "tv_animals"

HAPPY, LEAVING, CHIME, BLIP, DING = ("SOUND_CUSTOMER_HAPPY", "SOUND_CUSTOMER_HAPPYLEAVING", "SOUND_CAKEREADY",
                                     "SOUND_HIGHLIGHT", "SOUND_TIMER")
SIGH, GRUMBLE, UHUH = "SOUND_CUSTOMER_UNHAPPY", "SOUND_CUSTOMER_ANGRY", "SOUND_WRONG_CAKE"


class Type:
    def __init__(self, guid, image, name, start, most, patience, tip, cookie, menu, menu_hearts, layers,
                 tv, extra, angry, happy, hop, hop_time, message=None, likes=None, blurb=""):
        self.guid, self.image, self.name = guid, image, name
        self.start, self.most, self.patience, self.tip = start, most, patience, tip
        self.cookie, self.menu, self.menu_hearts, self.layers = cookie, menu, menu_hearts, layers
        self.tv, self.extra, self.angry, self.happy = tv, extra, angry, happy
        self.hop, self.hop_time, self.message = hop, hop_time, message
        self.likes = likes or {}          # schedule preferences: cake / frost / decor pair lists
        self.blurb = blurb                # the map's words on the day the type first comes in


# Hop curves start at (0, 0) and stay small: the strips already move (the
# happy strip jumps), so a hop only adds a bounce or a float of a few pixels,
# timed to the 1.2 s of the standing loop or half of it.  tv / xtrahearts:
# (guid, hearts) entries; a negative number takes hearts away.
TYPES = [
    Type("little_boy", "LITTLE_BOY", "Little Boy", 3, 4, 15, 2, 2, 2.5, 1, 2,
         [(CARTOON, 2)], [("santa", 2), ("cupid", 1), ("dracula", -1)], SIGH, HAPPY,
         [(0, 0), (0, 4)], 0.6, likes={"frost": "1,50;"},
         blurb="A little boy with a propeller cap: he loves cookies and cartoons."),
    Type("businessman", "BUSINESSMAN", "Businessman", 3, 4, 11, 8, 1, 1.5, 0, 3,
         [(NEWS, 2)], [], GRUMBLE, HAPPY, [(0, 0), (0, 1)], 1.2,
         blurb="The businessman is in a hurry, but he tips well."),
    Type("dorrin", "DORRIN", "Dorrin", 4, 5, 18, 4, 1, 3.0, 1, 3,
         [(FOOD, 2)], [("critic", 1)], SIGH, CHIME, [(0, 0), (0, 2)], 1.2,
         likes={"decor": "4,60;"},
         blurb="Dorrin the old baker drops in: patient, and fond of his own marzipan figure."),
    Type("woman", "WOMAN", "Lady", 3, 5, 16, 5, 1, 3.5, 1, 2,
         [(FOOD, 1)], [("cupid", 2)], SIGH, LEAVING, [(0, 0), (0, 2)], 1.2,
         likes={"frost": "0,40;"},
         blurb="A lady in violet: she takes her time with the menu."),
    Type("deliveryman", "DELIVERYMAN", "Delivery Man", 2, 4, 10, 3, 2, 1.0, 1, 2,
         [(SPORT, 2)], [], GRUMBLE, DING, [(0, 0), (0, 3)], 0.6,
         blurb="The delivery man has parcels waiting: serve him quickly!"),
    Type("critic", "CRITIC", "Critic", 3, 3, 13, 12, 0, 4.0, 0, 5,
         [(FOOD, 1)], [], UHUH, BLIP, [(0, 0), (0, 1)], 2.4, message="atserved",
         blurb="The critic is in town! Big tips, and Dorrin cheers up when the critic is served."),
    Type("cupid", "CUPID", "Cupid", 4, 5, 20, 4, 2, 2.0, 2, 3,
         [(CARTOON, 1)], [], SIGH, LEAVING, [(0, 0), (0, 6)], 2.4, message="atstart",
         likes={"cake": "7,60;", "decor": "2,50;"},
         blurb="Cupid flutters in, and the ladies smile when he is around."),
    Type("santa", "SANTA", "Santa", 4, 5, 17, 10, 3, 2.5, 1, 5,
         [(CARTOON, 1)], [], SIGH, CHIME, [(0, 0), (0, 2)], 1.2, message="atstart",
         likes={"cake": "1,60;", "decor": "1,50;"},
         blurb="Santa is here: children are all smiles when he comes in."),
    Type("dracula", "DRACULA", "The Count", 2, 4, 14, 9, 0, 2.0, 1, 4,
         [(NEWS, 1)], [], GRUMBLE, BLIP, [(0, 0), (3, 1)], 2.4, message="atstart",
         likes={"cake": "5,60;", "frost": "1,50;"},
         blurb="The Count glides in. Rich tips, but the children and bunnies find him spooky."),
    Type("rabbit", "RABBIT", "Rabbit", 3, 5, 15, 3, 2, 1.5, 1, 2,
         [(ANIMALS, 2)], [("dracula", -1)], SIGH, BLIP, [(0, 0), (0, 5)], 0.6,
         likes={"cake": "0,50;"},
         blurb="A bunny hops in: she loves the animal channel on the TV."),
    Type("businessman_level2", "BUSINESSMAN|_LEVEL2", "Businessman on Holiday", 4, 5, 14, 7, 1, 2.0, 1, 3,
         [(SPORT, 2)], [], GRUMBLE, LEAVING, [(0, 0), (0, 2)], 1.2,
         blurb="The businessman is on holiday: more patient, still generous."),
    Type("dorrin_level2", "DORRIN|_LEVEL2", "Dorrin the Sailor", 4, 5, 19, 4, 2, 2.5, 1, 3,
         [(FOOD, 2)], [("critic", 1)], SIGH, CHIME, [(0, 0), (2, 1), (4, 0)], 1.2,
         likes={"decor": "5,60;"},
         blurb="Dorrin came to the sea too, in his sailor's shirt. He likes the little ship."),
    Type("woman_level2", "WOMAN|_LEVEL2", "Lady in Summer", 3, 5, 17, 5, 1, 3.0, 1, 2,
         [(ANIMALS, 1)], [("cupid", 2)], SIGH, HAPPY, [(0, 0), (0, 2)], 1.2,
         blurb="The lady wears her straw hat today."),
    # The tutorials' customer: the lady, who never runs out of patience, so
    # that a tutorial can always be finished.  No schedule sends her.
    Type("tutorial", "WOMAN", "Lady", 3, 3, 0, 0, 0, 2.0, 0, 2,
         [], [], SIGH, HAPPY, [(0, 0), (0, 2)], 1.2),
]
GUID = {t.guid: i for i, t in enumerate(TYPES)}

HEARTS = (("heart", "IMAGE_HEART", 1, 0, 0), ("in", "IMAGE_HEART_IN", 5, 0, 0),
          ("out", "IMAGE_HEART_OUT", 6, -4, -4), ("flyin", "IMAGE_HEART_FLY_IN", 8, 0, -40),
          ("flyout", "IMAGE_HEART_FLY_OUT", 8, 0, -40))


def image_id(t, suffix):
    base, _, outfit = t.image.partition("|")
    return "IMAGE_%s%s%s" % (base, suffix, outfit)


def num(v):
    return "%g" % v


def pairs(entries):
    return "".join("%s,%d;" % (n, h) for n, h in entries)


def catalogue_xml():
    out = ['<?xml version="1.0"?>',
           "<!-- The customer types; made by config/make_customers.py. Ids are positions. -->",
           "<Customers>"]
    for hid, img, count, x, y in HEARTS:
        out.append('  <HeartAnimation id="%s" img="%s" count="%d" x="%d" y="%d"/>' % (hid, img, count, x, y))
    for pos, t in enumerate(TYPES):
        attrs = [("name", t.name), ("id", pos), ("guid", t.guid), ("start_hearts", t.start), ("max_hearts", t.most),
                 ("patience", t.patience), ("tip", t.tip), ("cookie", t.cookie), ("menu", num(t.menu)),
                 ("menu_hearts", t.menu_hearts), ("max_layers", t.layers)]
        if t.tv:
            attrs.append(("tv", pairs(t.tv)))
        if t.extra:
            attrs.append(("xtrahearts", pairs(t.extra)))
        attrs += [("sound_angry", t.angry), ("sound_happy", t.happy)]
        out.append("  <Customer %s>" % " ".join('%s="%s"' % (k, v) for k, v in attrs))
        for sid, suffix, spf in STATES:
            out.append('    <Image id="%s" img="%s" cols="1" rows="%d" xdec="0" ydec="0" scale="1.0">'
                       % (sid, image_id(t, suffix), CELLS))
            out.append('      <Timing framestart="0" frameend="%d" time="%s"/>' % (CELLS, num(round(spf * CELLS, 2))))
            out.append('      <Sequence frames="%s"/>' % "".join("%d," % f for f in range(CELLS)))
            out.append("    </Image>")
        out.append('    <Animation curve="%s" time="%s"/>' % ("".join("%d,%d;" % p for p in t.hop), num(t.hop_time)))
        if t.message:
            out.append('    <Message xtime="%s"/>' % t.message)
        out.append("  </Customer>")
    out.append("</Customers>")
    return "\n".join(out) + "\n"


# ------------------------------------------------------------------ schedules
# Who comes in, by level and day (0-based): the types a day brings in for the
# first time in its level.  Every level brings at least one type the earlier
# levels did not have.
ARRIVALS = {
    1: {0: ["little_boy", "woman"], 2: ["businessman"], 4: ["dorrin"], 6: ["deliveryman"], 9: ["critic"]},
    2: {0: ["woman_level2", "little_boy"], 1: ["businessman_level2"], 3: ["dorrin_level2"], 5: ["deliveryman"],
        7: ["cupid"], 10: ["critic"]},
    3: {0: ["rabbit", "little_boy", "woman"], 2: ["businessman", "dorrin"], 4: ["deliveryman"], 6: ["santa"],
        8: ["cupid"], 10: ["critic"]},
    4: {0: ["dracula", "businessman", "woman"], 1: ["critic"], 3: ["little_boy", "rabbit"], 5: ["dorrin"],
        6: ["deliveryman"], 8: ["santa"], 9: ["cupid"]},
}
MAX_IN_SHOP = 4          # the queue has at least this many places in every walk graph
FIRST_ARRIVAL = 3        # seconds after opening
QUIET_END = 20           # no timed customer in the last seconds before closing


def closing_times(level):
    root = ET.parse(os.path.join(CONFIG, "Level%d" % level, "level.xml")).getroot()
    return [int(d.get("end_time")) for d in root.iter("SubLevel")]


def order_sizes(level, day):
    """The order sizes a day asks for, in turn: 2 and 3 are one tier (3 with a
    decoration where the kitchen has a station), 4 and 5 two tiers."""
    step = (level - 1) * 12 + day
    if step < 4:
        return [2]
    if step < 8:
        return [2, 3]
    if step < 16:
        return [2, 3, 2, 4]
    if step < 28:
        return [3, 2, 4, 3, 5]
    return [3, 4, 5, 2, 4, 5]


def day_plan(level, day, end_time):
    pool, new = [], []
    for d in range(day + 1):
        for g in ARRIVALS[level].get(d, []):
            pool.append(g)
            if d == day:
                new.append(g)
    step = (level - 1) * 12 + day
    gap = max(9, 15 - step // 6)                 # seconds between timed customers
    count = (end_time - QUIET_END - FIRST_ARRIVAL) // gap + 1
    # The newcomers first, then the others in turn.
    rest = [g for g in pool if g not in new]
    order = new + [rest[(i + day) % len(rest)] if rest else new[i % len(new)] for i in range(count - len(new))]
    timed = [(g, FIRST_ARRIVAL if i == 0 else gap) for i, g in enumerate(order[:count])]
    sizes = order_sizes(level, day)
    shares = [100 // len(pool)] * len(pool)
    for i in range(100 - sum(shares)):
        shares[i] += 1
    return {
        "pool": pool, "new": new, "timed": timed, "shares": list(zip(pool, shares)), "sizes": sizes,
        "min": gap - 2, "max": gap + 4, "most": min(MAX_IN_SHOP, 2 + step // 6),
    }


def makeable(level):
    """The part ids each preference list may name in a level: the cake types
    of its oven, the frostings of its froster and the decorations of its
    decoration station, each with every upgrade the shop sells."""
    theme = make_kitchens.THEMES[level]
    return {"cake": {make_kitchens.CAKE[c] for c in theme["cakes"]},
            "frost": set(range(len(make_kitchens.FROSTS))),
            "decor": {make_kitchens.DECORATIONS.index(d) for d in theme["decs"]}}


def level_likes(level, likes):
    """A type's preferences in a level: the parts its kitchen cannot make are
    left out (the game would hand their share to the others), and so is a
    list left empty."""
    can = makeable(level)
    kept = {}
    for kind, text in likes.items():
        entries = [e for e in text.split(";") if e]
        entries = [e for e in entries if int(e.split(",")[0]) in can[kind]]
        if entries:
            kept[kind] = "".join(e + ";" for e in entries)
    return kept


def customer_line(level, guid, extra, layers):
    t = TYPES[GUID[guid]]
    attrs = [("id", GUID[guid])] + extra + [("max_layers", min(layers, t.layers))]
    attrs += [(k, v) for k, v in sorted(level_likes(level, t.likes).items())]
    return "    <Customer %s/>" % " ".join('%s="%s"' % (k, v) for k, v in attrs)


def schedule_xml(level, plans):
    out = ['<?xml version="1.0"?>',
           "<!-- Level %d's customers, one schedule level a day; made by config/make_customers.py. -->" % level,
           "<!-- time: where the day starts on the debug level's clock. -->",
           "<Levels>"]
    for day, p in enumerate(plans):
        out.append('  <Level id="%d" time="%d" min_time_toarrive="%d.0" max_time_toarrive="%d.0" max_on_level="%d">'
                   % (day, day * 60, p["min"], p["max"], p["most"]))
        for i, (g, sec) in enumerate(p["timed"]):
            out.append(customer_line(level, g, [("time", sec)], p["sizes"][i % len(p["sizes"])]))
        for i, (g, share) in enumerate(p["shares"]):
            out.append(customer_line(level, g, [("percentage", share)], p["sizes"][(i + 1) % len(p["sizes"])]))
        out.append("  </Level>")
    out.append("</Levels>")
    return "\n".join(out) + "\n"


# ------------------------------------------------------------------ texts
THEMES = {1: "Home Town", 2: "Seaside", 3: "Circus", 4: "Casino"}
MEDALS = {1: "IMAGE_DEC_STRAWBERRY", 2: "IMAGE_DEC_SHIP", 3: "IMAGE_DEC_QUIBEL", 4: "IMAGE_DEC_RINGS"}
CHEERS = ["Well baked, Posy!", "What a day!", "Sweet success!", "The shop is buzzing!",
          "Lovely work!", "Everyone left smiling!"]
# Tips, each with the kitchen element it speaks of (None: any kitchen); a day
# only gives a tip about something its kitchen can have.
HINTS = [("Hand out the menu quickly: most customers gain a heart for it.", None),
         ("Keep a cake or two in the display case for the busy moments.", "DisplayCase"),
         ("With a cookie oven, a cookie buys a waiting customer more patience.", "CookieOven"),
         ("A customer down to one heart glows red: serve that one first.", None),
         ("Cakes left in the kitchen at closing cost twice their price.", None),
         ("With a TV in the shop, switch it on: some customers love their channel.", "TVSet")]


def kitchen_has(level, day, element):
    """Whether the day's kitchen file names the element (to own or to buy)."""
    path = os.path.join(CONFIG, "Level%d" % level, "kitchen_%02d.xml" % (day + 1))
    with open(path, encoding="ascii") as f:
        return ("<%s " % element) in f.read()


def hint(level, day, pick):
    """The pick-th tip (counting round) that fits the day's kitchen."""
    fitting = [text for text, element in HINTS if element is None or kitchen_has(level, day, element)]
    return fitting[pick % len(fitting)]
ONWARDS = ["Day %d is next. Get some rest, tomorrow will be busier!",
           "Day %d is next: the word about your cakes is spreading.",
           "On to day %d! The oven is already warm."]
CARD = (120, 40, 560, 540)                     # the results card, at its size
TEXT_X, TEXT_W = 196, 420                      # inside the card's dotted border
FIGURES_INDENT = 38                            # the money picture's room
SAVE, CONTINUE = (200, 530), (408, 530)        # on the card's shelf
PANEL = (558, 24, 236, 390)                    # the map's start card (images/map/make_map.py), at its size
PLAY = (586, 428)                              # the map's play button, centred under the card


def text(t, x, y, w, h):
    return '        <Text text="%s" x="%d" y="%d" w="%d" h="%d"/>' % (t, x, y, w, h)


def image(img, x, y, w, h):
    return '        <Image img="%s" x="%d" y="%d" w="%d" h="%d"/>' % (img, x, y, w, h)


def start_screen(level, day, plan):
    names = [TYPES[GUID[g]] for g in plan["first"]]
    if names:
        note = " ".join(t.blurb for t in names[:1]) if len(names) == 1 else \
            "New faces today: %s." % ", ".join(t.name for t in names)
    else:
        note = hint(level, day, day + level)
    x, y, w, h = PANEL
    # The title in the card's frosting band, the goal under it, the
    # note on its ruled paper.
    return ['      <StartScreen spacing="2">',
            image("IMAGE_BEGINSCREEN", x, y, w, h),
            text("%s - Day %d" % (THEMES[level], day + 1), x + 4, y + 18, w - 8, 26),
            text("Today's goal: $[%BAKER_GOAL]", x + 8, y + 84, w - 16, 26),
            text(note, x + 18, y + 150, w - 36, 170),
            # No shop comes before the career's first day: its button
            # starts the day.
            '        <Button text="%s"/>' % ("Start the Day" if level == 1 and day == 0 else "Open the Shop"),
            "      </StartScreen>"]


def end_screen(level, day, won):
    x, y, w, h = CARD
    tag = "EndScreenSuccess" if won else "EndScreenFailed"
    out = ['      <%s spacing="2">' % tag, image("IMAGE_ENDSCREEN", x, y, w, h)]
    if won:
        title = CHEERS[(day + level) % len(CHEERS)]
        out += [text(title, TEXT_X, 140, TEXT_W, 30), image(MEDALS[level], 360, 176, 80, 80)]
    else:
        out += [text("Not quite there, Posy.", TEXT_X, 140, TEXT_W, 30), image("IMAGE_CLOSED", 350, 176, 100, 80)]
    lines = ["Cakes sold: $[%CAKES_SERVED]", "Tips: $[%CUSTOMER_TIP]",
             "Lost to walk-outs: $[%CUSTOMERS_LOST_MONEY]", "Cakes wasted: $[%CAKES_LOST]",
             "Today's takings: $[%TOTAL_LEVEL_MONEY]"]
    if won:
        lines.append("Money so far: $[%TOTAL_MONEY]")
    # The figures stand indented in the card's text column, the money beside
    # the day's takings.
    for i, line in enumerate(lines):
        out.append(text(line, TEXT_X + FIGURES_INDENT, 270 + 28 * i, TEXT_W - FIGURES_INDENT, 26))
    out.append(image("IMAGE_MONEY", TEXT_X, 270 + 28 * 4 - 2, 28, 28))
    if won:
        last = day == 11
        note = ("The %s is done: on to new places!" % THEMES[level]) if last else \
            ONWARDS[day % len(ONWARDS)] % (day + 2)
        out.append(text(note, TEXT_X, 440, TEXT_W, 70))
    else:
        # One figure fewer than after a win: the longer tip starts a line higher.
        note = "Tip: " + hint(level, day, day + 2 * level)
        out.append(text(note, TEXT_X, 270 + 28 * len(lines), TEXT_W, 100))
    out.append('        <Button text="%s" text_save="Save Game"/>' % ("Continue" if won else "Try Again"))
    out.append("      </%s>" % tag)
    return out


def text_xml(level, plans):
    me = "Level%d/text.xml" % level
    out = ['<?xml version="1.0"?>',
           "<!-- Level %d's texts; made by config/make_customers.py.  The file names itself as the" % level,
           "     screens file of its level: the map's start panels and the results card's end screens. -->",
           "<Levels>",
           '  <Level id="%d" xml="%s" x_play="%d" y_play="%d" x_save="%d" y_save="%d" x_continue="%d" y_continue="%d">'
           % ((level - 1, me) + PLAY + SAVE + CONTINUE)]
    for day, plan in enumerate(plans):
        out.append('    <SubLevel id="%d">' % day)
        out += start_screen(level, day, plan)
        out += end_screen(level, day, True)
        out += end_screen(level, day, False)
        out.append("    </SubLevel>")
    out += ["  </Level>", "</Levels>"]
    return "\n".join(out) + "\n"


def write(path, data):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(data)


def main():
    write(os.path.join(CONFIG, "MainConfig", "customers.xml"), catalogue_xml())
    met = set()
    for level in range(1, 5):
        plans = [day_plan(level, d, e) for d, e in enumerate(closing_times(level))]
        for p in plans:                 # the types the career shows for the first time that day
            p["first"] = [g for g in p["new"] if g not in met]
            met.update(p["new"])
        write(os.path.join(CONFIG, "Level%d" % level, "customers.xml"), schedule_xml(level, plans))
        write(os.path.join(CONFIG, "Level%d" % level, "text.xml"), text_xml(level, plans))


if __name__ == "__main__":
    main()
