#!/usr/bin/env python3
"""Checks the tutorials (TutorialScreen/): the list and every script it
names, the tutorial kitchen, its walk graph and heroine.

Per script: every Event's type is one of the board's words and a Timer
waits a positive time (a missing or misspelt type would be a bare Timer);
it adds a customer, only of a type with patience 0 (one who never walks
out, so the tutorial can always be finished); each customer's order names
positions among the tutorial kitchen's offers (cake types of its oven,
frostings of its froster, decorations of its station); hint frames lie on
the 800x600 screen at 150x60 to 500x200, click rectangles and arrows on
the screen; and the music names an existing song.  The walk graph has 12
nodes or more (node 11 is where the customers are served).

    python3 content/config/check_tutorials.py [content folder]
"""
import os
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_kitchen as CK  # noqa: E402

WORDS = ("AddCustomer", "Timer", "DrawRectText", "DrawArrow", "WaitForClick", "RemoveRectText", "RemoveArrow",
         "WaitForCustomerClick")
LIST = "TutorialScreen/levels.xml"
KITCHEN = "TutorialScreen/level_env.xml"
PATHES = "TutorialScreen/pathes.xml"
AVATAR = "TutorialScreen/avatar.xml"


def number(event, name, where, faults, kind=int):
    text = event.get(name, "0")
    try:
        return kind(text)
    except ValueError:
        faults.append("%s: %s=%r is no number" % (where, name, text))
        return 0


def offers(config):
    """How many cake types, frostings and decorations the tutorial kitchen offers."""
    root = ET.parse(os.path.join(config, *KITCHEN.split("/"))).getroot()
    count = {"cake": 0, "frost": 0, "decoration": 0}
    for tag, kind in (("CakeOven", "cake"), ("Froster", "frost"), ("Decoration", "decoration")):
        for elem in root.iter(tag):
            count[kind] += len(elem.findall("Form"))
    return count


def check_order(text, offered, where, faults):
    if text and not text.endswith(","):
        faults.append("%s: order %r does not end in a comma" % (where, text))
    try:
        order = [int(v) for v in text.split(",") if v != ""]
    except ValueError:
        faults.append("%s: order %r is no list of numbers" % (where, text))
        return
    kinds = {2: ("cake", "frost"), 3: ("cake", "frost", "decoration"), 4: ("cake", "frost") * 2,
             5: ("cake", "frost", "cake", "frost", "decoration")}.get(len(order))
    if kinds is None:
        faults.append("%s: order %r has %d entries, not 2 to 5" % (where, text, len(order)))
        return
    for position, kind in zip(order, kinds):
        if not 0 <= position < offered[kind]:
            faults.append("%s: order %r: the kitchen offers no %s at position %d" % (where, text, kind, position))


def check_script(path, patience, offered, content, name, faults):
    root = ET.parse(path).getroot()
    if root.tag != "Sequence":
        faults.append("%s: the root is %s, not Sequence" % (name, root.tag))
        return
    song = root.get("music", "")
    if not os.path.isfile(os.path.join(content, "music", *song.replace("\\", "/").split("/"))):
        faults.append("%s: music %r is no song" % (name, song))
    customers = 0
    for i, event in enumerate(root):
        where = "%s: event %d" % (name, i + 1)
        if event.tag != "Event":
            faults.append("%s: %s is no Event" % (where, event.tag))
            continue
        word = event.get("type", "")
        if word not in WORDS:
            faults.append("%s: type %r is no event word" % (where, word))
            continue
        x, y, w, h = (number(event, a, where, faults) for a in ("x", "y", "w", "h"))
        if word == "Timer" and not number(event, "float", where, faults, float) > 0:
            faults.append("%s: a Timer waits a positive time" % where)
        elif word == "AddCustomer":
            customers += 1
            kind = number(event, "id", where, faults)
            if patience.get(kind) != 0:
                faults.append("%s: customer type %d has patience %s, not 0" % (where, kind, patience.get(kind)))
            check_order(event.get("text", ""), offered, where, faults)
        elif word == "DrawRectText":
            if not (150 <= w <= 500 and 60 <= h <= 200):
                faults.append("%s: the frame is %dx%d, not 150x60 to 500x200" % (where, w, h))
            if x < 0 or y < 0 or x + w > 800 or y + h > 600:
                faults.append("%s: the frame leaves the screen" % where)
            if not event.get("text"):
                faults.append("%s: a hint without words" % where)
        elif word == "WaitForClick" and (w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > 800 or y + h > 600):
            faults.append("%s: the click rectangle is not on the screen" % where)
        elif word == "DrawArrow" and not (0 <= x < 800 and 0 <= y < 600):
            faults.append("%s: the arrow is off the screen" % where)
    if customers == 0:
        faults.append("%s: no customer, so no payment can end it" % name)


def check_tutorials(content, faults):
    config = os.path.join(content, "config")
    customers = ET.parse(os.path.join(config, "MainConfig", "customers.xml")).getroot().findall("Customer")
    patience = {int(c.get("id")): int(c.get("patience", "-1")) for c in customers}
    res = CK.Resources(content)
    nodes = CK.check_file(CK.check_pathes, config, PATHES, faults, default=set())
    if 11 not in nodes:
        faults.append("%s: no node 11 reachable from node 0" % PATHES)
    CK.check_file(CK.check_avatar, config, AVATAR, faults, 1, res)
    # The kitchen holds the machines of several days' tutorials, so it is
    # checked as a first-level kitchen of no particular day.
    CK.check_file(CK.check_kitchen, config, KITCHEN, faults, 1, 0, nodes, CK.Catalogue(config), res, default={})
    offered = offers(config)
    scripts = ET.parse(os.path.join(config, *LIST.split("/"))).getroot().findall("Level")
    if not scripts:
        faults.append("%s: no tutorial" % LIST)
    for level in scripts:
        index = int(level.get("id", "-1"))
        if not 0 <= index < 12:
            faults.append("%s: tutorial %d is not on the first level" % (LIST, index))
        name = level.get("seq", "")
        CK.check_file(check_script, config, name, faults, patience, offered, content)


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    faults = []
    try:
        check_tutorials(content, faults)
    except (OSError, ET.ParseError, ValueError) as e:
        faults.append("check_tutorials: %s" % e)
    for f in faults:
        print(f)
    if faults:
        sys.exit(1)
    print("check_tutorials.py: the tutorial list, scripts and kitchen are sound")


if __name__ == "__main__":
    main()
