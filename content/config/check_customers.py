#!/usr/bin/env python3
"""Checks the customer types, the day schedules and the level texts against
the rules the game relies on; prints every fault and exits 1 when there is
one.

- MainConfig/customers.xml: the five heart animations first (heart, in, out,
  flyin, flyout) on pictures whose row count they give; then the customer
  types, ids equal to their positions, no gnome types, every customer strip of
  the resource table used by exactly one state of one type (8 cells of one
  column), frame sequences inside the strip and timed to the last frame, a
  hop curve from (0,0), a menu time above 0, hearts, patience and tips in
  range, sounds that exist, and no two types alike in patience, tip and
  sounds; `tv` entries name TV channels (the channel guids of the kitchens'
  and upgrades' TVSets, or the channel pictures' names while no level has a
  TV) and `xtrahearts` entries name a type that sends messages.
- LevelN/customers.xml: twelve schedule levels with ids equal to their
  positions, timed customers first and at least one, percentages summing to
  100, arrival times apart by 0 or at least 1 s, the last timed customer in
  before closing, every type id existing; each career level brings a type
  the earlier ones did not have; no more customers in the shop than the
  level's walk graph has queue places; the walk graph (pathes.xml) carries
  a CustomerPath whose points have x, y, x_money and y_money, with x_money
  never rising from the front of the queue to its end.
- LevelN/text.xml: names a screens file for its level, and that file has
  button places, and for each of the twelve days a start panel and both end
  screens with texts, pictures of the resource table that are drawn and
  loaded while the board runs, known placeholders (once a text) and button
  labels.

Usage: check_customers.py [content folder]
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_config import resource_table  # noqa: E402

STATE_IDS = ("ID_NORMAL", "ID_MENU", "ID_HAPPY", "ID_BORED", "ID_EATING")
HEART_IDS = ("heart", "in", "out", "flyin", "flyout")
MESSAGES = {"atstart", "atserved"}
END_PLACEHOLDERS = {"[%CUSTOMERS_LOST_MONEY]", "[%CAKES_SERVED]", "[%CAKES_LOST]", "[%CUSTOMER_TIP]",
                    "[%TOTAL_LEVEL_MONEY]", "[%TOTAL_MONEY]"}
START_PLACEHOLDERS = {"[%BAKER_GOAL]", "[%MASTER_BAKER_GOAL]"}
DAYS = 12
INT = re.compile(r"-?\d+")
NUMBER = re.compile(r"-?\d+(\.\d+)?")
PAIRS = re.compile(r"(-?\d+,-?\d+;)*")


class Table:
    """The resource table: id -> (group, file, rows, cols)."""

    def __init__(self, content):
        self.rows = resource_table(content)

    def drawn(self, rid):
        """True for an id with finished art (not the interim file)."""
        return rid in self.rows and not self.rows[rid][1].startswith("pending/")


def load(path, faults):
    try:
        return ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        faults.append("%s: %s" % (path, e))
        return None


def tv_channels(config, table):
    """The TV channel guids: those of the TVSet channels of the kitchens and
    of the TV upgrades, or, while no level has a TV, the channel pictures' ids
    (IMAGE_TV_CARTOON -> tv_cartoon; the noise is no channel)."""
    found = set()
    for n in range(1, 5):
        folder = os.path.join(config, "Level%d" % n)
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            if (name.startswith("kitchen_") and name.endswith(".xml")) or name == "upgrades.xml":
                try:
                    root = ET.parse(os.path.join(folder, name)).getroot()
                except ET.ParseError:
                    continue            # the kitchens' own checks report it
                for tv in root.iter("TVSet"):
                    found.update(f.get("guid") for f in tv.iter("Form") if f.get("guid"))
    if found:
        return found
    return {rid[len("IMAGE_"):].lower() for rid in table.rows
            if rid.startswith("IMAGE_TV_") and rid != "IMAGE_TV_NOISE" and table.drawn(rid)}


def entries(value, where, attr, faults):
    """name,hearts; entries -> list of (name, hearts)."""
    if not re.fullmatch(r"([a-z0-9_]+,-?\d+;)*", value):
        faults.append("%s: %s=%r is not a list of name,hearts; entries" % (where, attr, value))
        return []
    return [(p.split(",")[0], int(p.split(",")[1])) for p in value.split(";") if p]


def check_catalogue(config, table, faults):
    """Returns the types' guids by id (None when the file is unusable)."""
    path = os.path.join(config, "MainConfig", "customers.xml")
    root = load(path, faults)
    if root is None:
        return None
    name = "customers.xml"
    children = list(root)
    hearts = [c for c in children if c.tag == "HeartAnimation"]
    if [c.get("id") for c in children[:5]] != list(HEART_IDS) or len(hearts) != 5:
        faults.append("%s: the first five elements must be the heart animations %s" % (name, ", ".join(HEART_IDS)))
    for h in hearts:
        img, count = h.get("img"), h.get("count", "")
        if not table.drawn(img):
            faults.append("%s: heart animation %s: %r is no drawn picture" % (name, h.get("id"), img))
        elif count != table.rows[img][2]:
            faults.append("%s: heart animation %s: count %s, the picture has %s rows"
                          % (name, h.get("id"), count, table.rows[img][2]))
        if not (INT.fullmatch(h.get("x", "")) and INT.fullmatch(h.get("y", ""))):
            faults.append("%s: heart animation %s: no x, y offset" % (name, h.get("id")))
    if root.find("Gnome") is not None:
        faults.append("%s: the shop has no gnome types" % name)
    types = root.findall("Customer")
    strips = {rid for rid, row in table.rows.items() if row[1].startswith("customers/") and "PUFF" not in rid}
    used, guids, looks, messengers, extras = set(), [], {}, set(), []
    tv = tv_channels(config, table)
    for pos, t in enumerate(types):
        where = "%s: type %d (%s)" % (name, pos, t.get("name"))
        if t.get("id") != str(pos):
            faults.append("%s: id %s" % (where, t.get("id")))
        guid = t.get("guid", "")
        if not guid or guid in guids:
            faults.append("%s: guid %r missing or not unique" % (where, guid))
        guids.append(guid)
        ints = {}
        for attr in ("start_hearts", "max_hearts", "patience", "tip", "cookie", "menu_hearts", "max_layers"):
            if not INT.fullmatch(t.get(attr, "")):
                faults.append("%s: %s=%r" % (where, attr, t.get(attr)))
                ints[attr] = 0
            else:
                ints[attr] = int(t.get(attr))
        if not 1 <= ints["start_hearts"] <= ints["max_hearts"] <= 5:
            faults.append("%s: hearts %d of %d" % (where, ints["start_hearts"], ints["max_hearts"]))
        # Only the tutorials' customer waits for ever (patience 0).
        patience_low = 0 if guid == "tutorial" else 1
        if (ints["patience"] < patience_low or (guid == "tutorial") != (ints["patience"] == 0) or ints["tip"] < 0
                or ints["cookie"] < 0 or ints["menu_hearts"] < 0):
            faults.append("%s: patience, tip, cookie and menu hearts must not be negative, patience above 0 "
                          "(0 for the tutorial type only)" % where)
        if not 2 <= ints["max_layers"] <= 5:
            faults.append("%s: max_layers %d" % (where, ints["max_layers"]))
        if not NUMBER.fullmatch(t.get("menu", "")) or float(t.get("menu")) <= 0:
            faults.append("%s: menu=%r, must be above 0" % (where, t.get("menu")))
        for attr in ("sound_angry", "sound_happy"):
            if not t.get(attr, "").startswith("SOUND_") or not table.drawn(t.get(attr)):
                faults.append("%s: %s=%r is no finished sound of the table" % (where, attr, t.get(attr)))
        look = (ints["patience"], ints["tip"], t.get("sound_angry"), t.get("sound_happy"))
        if look in looks:
            faults.append("%s: patience, tip and sounds as type %d" % (where, looks[look]))
        looks.setdefault(look, pos)
        for channel, _ in entries(t.get("tv", ""), where, "tv", faults):
            if channel not in tv:
                faults.append("%s: tv names %r, no TV channel" % (where, channel))
        extras += [(where, n) for n, _ in entries(t.get("xtrahearts", ""), where, "xtrahearts", faults)]
        message = t.find("Message")
        if message is not None:
            xtime = message.get("xtime", "")
            if xtime not in MESSAGES and not (INT.fullmatch(xtime) and int(xtime) >= 1):
                faults.append("%s: message xtime=%r" % (where, xtime))
            messengers.add(guid)
        states = [i.get("id") for i in t.findall("Image")]
        if sorted(states) != sorted(STATE_IDS):
            faults.append("%s: states %s, expected one image each of %s" % (where, states, ", ".join(STATE_IDS)))
        for img in t.findall("Image"):
            # The tutorials' customer wears another type's strips.
            check_strip(img, "%s: %s" % (where, img.get("id")), table, strips,
                        set() if guid == "tutorial" else used, faults)
        anim = t.find("Animation")
        curve = anim.get("curve", "") if anim is not None else ""
        if not (PAIRS.fullmatch(curve) and curve.startswith("0,0;") and curve.count(";") >= 2):
            faults.append("%s: hop curve %r must run from 0,0; through at least one more point" % (where, curve))
        elif any(abs(int(v)) > 10 for v in re.split("[,;]", curve) if v):
            faults.append("%s: hop curve %r leaves the strip's cell by more than 10 px" % (where, curve))
        if anim is None or not NUMBER.fullmatch(anim.get("time", "")) or float(anim.get("time")) <= 0:
            faults.append("%s: hop time must be above 0" % where)
    for where, n in extras:
        if n not in messengers:
            faults.append("%s: xtrahearts names %r, which is no type that sends messages" % (where, n))
    if len(types) != 14:
        faults.append("%s: %d customer types, expected 14" % (name, len(types)))
    for rid in sorted(strips - used):
        faults.append("%s: the strip %s belongs to no type" % (name, rid))
    return guids


def check_strip(img, where, table, strips, used, faults):
    rid = img.get("img")
    if rid not in strips:
        faults.append("%s: %r is no customer strip of the table" % (where, rid))
        return
    if rid in used:
        faults.append("%s: %s is used twice" % (where, rid))
    used.add(rid)
    rows, cols = table.rows[rid][2], table.rows[rid][3]
    if (img.get("rows"), img.get("cols")) != (rows, cols) or rows != "8" or cols != "1":
        faults.append("%s: rows/cols %s/%s, the strip has 8 cells in one column"
                      % (where, img.get("rows"), img.get("cols")))
    seq = []
    for s in img.findall("Sequence"):
        frames = s.get("frames", "")
        if not re.fullmatch(r"(\d+,)+", frames):
            faults.append("%s: sequence %r" % (where, frames))
            continue
        seq += [int(f) for f in frames.split(",") if f]
    if any(f >= int(rows) for f in seq):
        faults.append("%s: the sequence shows a cell past the strip's %s" % (where, rows))
    length = len(seq) or int(rows)
    timed = set()
    for tm in img.findall("Timing"):
        a, b, sec = tm.get("framestart", ""), tm.get("frameend", ""), tm.get("time", "")
        if not (INT.fullmatch(a) and INT.fullmatch(b) and NUMBER.fullmatch(sec)) or float(sec) <= 0:
            faults.append("%s: timing %s..%s in %r s" % (where, a, b, sec))
            continue
        timed.update(range(int(a), int(b)))
    if not set(range(length)) <= timed:
        faults.append("%s: frames %s have no timing" % (where, sorted(set(range(length)) - timed)))


def closing_times(config, n):
    root = ET.parse(os.path.join(config, "Level%d" % n, "level.xml")).getroot()
    return [int(d.get("end_time", "0")) for d in root.iter("SubLevel")]


def queue_places(config, n, faults):
    """The number of customer places in the level's walk graph (its
    CustomerPath), or None when there is none to count (a fault then)."""
    name = "Level%d/pathes.xml" % n
    path = os.path.join(config, "Level%d" % n, "pathes.xml")
    try:
        # The walk-graph file holds several top-level elements.
        with open(path, encoding="ascii") as f:
            text = re.sub(r"<\?xml[^>]*\?>", "", f.read())
        root = ET.fromstring("<Walk>%s</Walk>" % text)
    except (OSError, ET.ParseError) as e:
        faults.append("%s: %s" % (name, e))
        return None
    path_el = root.find("CustomerPath")
    if path_el is None:
        faults.append("%s: no CustomerPath (the customers would have no queue)" % name)
        return None
    points = path_el.findall("Point")
    if not points:
        faults.append("%s: the CustomerPath has no Point" % name)
    money = []
    for i, p in enumerate(points):
        values = [p.get(a, "") for a in ("x", "y", "x_money", "y_money")]
        if not all(INT.fullmatch(v) for v in values):
            faults.append("%s: queue point %d lacks x, y, x_money or y_money" % (name, i))
            continue
        money.append(int(values[2]))
    if any(b > a for a, b in zip(money, money[1:])):
        faults.append("%s: x_money rises along the queue %s (the hearts' shift needs it falling)" % (name, money))
    return len(points)


def check_schedules(config, guids, faults):
    seen_before = set()
    for n in range(1, 5):
        name = "Level%d/customers.xml" % n
        root = load(os.path.join(config, "Level%d" % n, "customers.xml"), faults)
        if root is None:
            continue
        levels = root.findall("Level")
        if len(levels) != DAYS:
            faults.append("%s: %d schedule levels, expected %d" % (name, len(levels), DAYS))
        closing = closing_times(config, n)
        places = queue_places(config, n, faults)
        used = set()
        for pos, lv in enumerate(levels):
            where = "%s: schedule level %d" % (name, pos)
            if lv.get("id") != str(pos):
                faults.append("%s: id %s" % (where, lv.get("id")))
            nums = {}
            for attr in ("time", "min_time_toarrive", "max_time_toarrive", "max_on_level"):
                v = lv.get(attr, "")
                ok = INT.fullmatch(v) if attr in ("time", "max_on_level") else NUMBER.fullmatch(v)
                if not ok:
                    faults.append("%s: %s=%r" % (where, attr, v))
                nums[attr] = float(v) if ok else 0.0
            spread = nums["max_time_toarrive"] - nums["min_time_toarrive"]
            if nums["min_time_toarrive"] <= 0 or not (spread == 0 or spread >= 1):
                faults.append("%s: arrivals %g to %g s apart; the gap must be 0 or at least 1 s"
                              % (where, nums["min_time_toarrive"], nums["max_time_toarrive"]))
            if nums["max_on_level"] < 1 or (places is not None and nums["max_on_level"] > places):
                faults.append("%s: max_on_level %d, the queue has %s places"
                              % (where, nums["max_on_level"], places))
            timed_done, timed, total = False, 0, 0
            for c in lv.findall("Customer"):
                kind = type_of(c, guids)
                if kind is None:
                    faults.append("%s: customer id=%r guid=%r names no type" % (where, c.get("id"), c.get("guid")))
                else:
                    used.add(kind)
                has_time, has_share = c.get("time") is not None, c.get("percentage") is not None
                if has_time == has_share:
                    faults.append("%s: a customer needs either a time or a percentage" % where)
                if has_time:
                    if timed_done:
                        faults.append("%s: a timed customer after the percentages" % where)
                    if not INT.fullmatch(c.get("time")) or int(c.get("time")) < 0:
                        faults.append("%s: time=%r" % (where, c.get("time")))
                    else:
                        timed += int(c.get("time"))
                if has_share:
                    timed_done = True
                    if not INT.fullmatch(c.get("percentage")) or int(c.get("percentage")) <= 0:
                        faults.append("%s: percentage=%r" % (where, c.get("percentage")))
                    else:
                        total += int(c.get("percentage"))
                layers = c.get("max_layers")
                if layers is not None and layers not in ("2", "3", "4", "5"):
                    faults.append("%s: max_layers=%r" % (where, layers))
                for attr in ("cake", "frost", "decor"):
                    if c.get(attr) is not None and not PAIRS.fullmatch(c.get(attr)):
                        faults.append("%s: %s=%r" % (where, attr, c.get(attr)))
            if not any(c.get("time") is not None for c in lv.findall("Customer")):
                faults.append("%s: no timed customer (the day would end at once)" % where)
            if total != 100:
                faults.append("%s: percentages sum to %d" % (where, total))
            if pos < len(closing) and timed >= closing[pos]:
                faults.append("%s: the last timed customer comes at %d s, after closing at %d s"
                              % (where, timed, closing[pos]))
        if used and used <= seen_before:
            faults.append("%s: no type the earlier levels did not have" % name)
        seen_before |= used


def type_of(c, guids):
    if c.get("guid"):
        return guids.index(c.get("guid")) if c.get("guid") in guids else None
    v = c.get("id", "")
    return int(v) if INT.fullmatch(v) and 0 <= int(v) < len(guids) else None


def check_texts(config, table, faults):
    for n in range(1, 5):
        name = "Level%d/text.xml" % n
        root = load(os.path.join(config, "Level%d" % n, "text.xml"), faults)
        if root is None:
            continue
        named = [lv.get("xml") for lv in root.findall("Level") if lv.get("id") == str(n - 1)]
        if not named or not named[-1]:
            faults.append("%s: no Level with id %d names the level's screens file" % (name, n - 1))
            continue
        screens_name = named[-1]
        screens = load(os.path.join(config, *screens_name.split("/")), faults)
        if screens is None:
            continue
        levels = screens.findall("Level")
        if not levels:
            faults.append("%s: no Level" % screens_name)
            continue
        level = levels[-1]
        for attr in ("x_play", "y_play", "x_save", "y_save", "x_continue", "y_continue"):
            if not INT.fullmatch(level.get(attr, "")):
                faults.append("%s: button place %s=%r" % (screens_name, attr, level.get(attr)))
        days = level.findall("SubLevel")
        if [d.get("id") for d in days] != [str(i) for i in range(DAYS)]:
            faults.append("%s: days %s, expected ids 0..%d" % (screens_name, [d.get("id") for d in days], DAYS - 1))
        theme = "Level%d" % n
        for day in days:
            for tag, marks in (("StartScreen", START_PLACEHOLDERS), ("EndScreenSuccess", END_PLACEHOLDERS),
                               ("EndScreenFailed", END_PLACEHOLDERS)):
                where = "%s: day %s %s" % (screens_name, day.get("id"), tag)
                screen = day.findall(tag)
                if len(screen) != 1:
                    faults.append("%s: %d of them, expected 1" % (where, len(screen)))
                    continue
                check_screen(screen[0], where, marks, tag != "StartScreen", table, theme, faults)


def check_screen(screen, where, marks, end, table, theme, faults):
    if not INT.fullmatch(screen.get("spacing", "")):
        faults.append("%s: spacing=%r" % (where, screen.get("spacing")))
    texts = screen.findall("Text")
    if not texts:
        faults.append("%s: no text" % where)
    for el in texts + screen.findall("Image"):
        box = [el.get(a, "") for a in ("x", "y", "w", "h")]
        if not all(INT.fullmatch(v) for v in box):
            faults.append("%s: %s without x, y, w, h" % (where, el.tag))
            continue
        x, y, w, h = map(int, box)
        if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > 800 or y + h > 600:
            faults.append("%s: %s at %d,%d %dx%d leaves the screen" % (where, el.tag, x, y, w, h))
    for t in texts:
        words = t.get("text", "")
        if not words.strip():
            faults.append("%s: an empty text" % where)
        found = re.findall(r"\[%[A-Z_]+\]", words)
        for mark in sorted(set(found)):
            if mark not in marks:
                faults.append("%s: %r is no placeholder here" % (where, mark))
            elif found.count(mark) > 1:
                faults.append("%s: %r twice in one text (only the first is filled in)" % (where, mark))
    for img in screen.findall("Image"):
        rid = img.get("img")
        if not table.drawn(rid):
            faults.append("%s: picture %r is not a drawn picture of the table" % (where, rid))
        elif table.rows[rid][0] not in ("Game", theme):
            faults.append("%s: picture %s is in group %s, not loaded while the level runs"
                          % (where, rid, table.rows[rid][0]))
    buttons = screen.findall("Button")
    if len(buttons) != 1 or not buttons[0].get("text"):
        faults.append("%s: one Button with a label expected" % where)
    elif end and not buttons[0].get("text_save"):
        # the last Button read gives the save label, whichever screen it is on
        faults.append("%s: the Button has no text_save" % where)


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    config = os.path.join(content, "config")
    faults = []
    try:
        table = Table(content)
        guids = check_catalogue(config, table, faults)
        if guids is not None:
            check_schedules(config, guids, faults)
        check_texts(config, table, faults)
    except (OSError, ET.ParseError) as e:
        faults.append("%s" % e)
    for f in faults:
        print(f)
    if faults:
        sys.exit(1)
    print("check_customers.py: customers, schedules and level texts are sound")


if __name__ == "__main__":
    main()
