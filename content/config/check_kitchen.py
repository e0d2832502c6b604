#!/usr/bin/env python3
"""Checks the kitchen files of every career level against what the game
relies on; check_config.py runs it, and it prints every fault.

- walk graph (name_xml_pathes): top-level Nodes (count, a Point for every node
  0..count-1) and Connections (node ids, data lists ending in a comma), every
  node reachable from node 0, and a top-level CustomerPath whose first point is
  the front of the queue and whose x_money does not rise;
- heroine (name_xml_avatar): speed above 0, cakelines 9, the 18 animations,
  an overlay for every animation at the upgrade steps 1-3;
- kitchens (name_xml_stuff of every day): background images before the
  elements, render_after naming a background read before, unique guids,
  associate points on nodes reachable from node 0, a frost offered, buttons
  and slots inside their element's rectangle (clicks outside it reach no
  element), Form ids of the cake catalogue;
- upgrades (name_xml_upgrades): definitions of known kinds for guids of the
  level's kitchens (or "posy"), steps rising per guid, prices and shop texts;
- everywhere: every image and sound name is a resource of the table that is
  not pending, in the group "Game" or the level's own, with the cell counts
  the files give it.

Usage: check_kitchen.py [content folder]
"""
import os
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_config import resource_rows, resource_table, run  # noqa: E402

ELEMENT_SECTIONS = {"Frosters": ("Froster",), "Decorations": ("Decoration",), "CakeOvens": ("CakeOven",),
                    "OtherStuff": ("Trash", "CookieOven", "DisplayCase", "TVSet"), "Shelfs": ("Shelf",)}
# which children an element may have, and whether its Forms are catalogue parts
CHILD_KIND = {"CakeOven": ("Form", "cake"), "Froster": ("Form", "frost"), "Decoration": ("Form", "decoration"),
              "CookieOven": ("FormShelf", None), "DisplayCase": ("FormShelf", None), "TVSet": ("Form", None)}
UPGRADE_KINDS = ("Froster", "Decoration", "CookieOven", "CakeOven", "DisplayCase", "TVSet", "Avatar")
IMAGE_ATTRS = ("main_img", "main_sec_img", "main_thrd_img", "main_trash_img", "main_door_img", "noise_img",
               "icon", "image", "image_hl", "image_anim", "img", "particle")


class Resources:
    """The resource table: id -> (group, file, rows, cols), minus the pending ids."""

    def __init__(self, content):
        self.rows = {rid: (group, path, int(r), int(c))
                     for rid, (group, path, r, c) in resource_table(content).items()}
        for rid, path in resource_rows(content).items():   # the generators' rows win
            if rid in self.rows:
                group, _, r, c = self.rows[rid]
                self.rows[rid] = (group, path, r, c)
        with open(os.path.join(content, "pending.txt"), encoding="ascii") as f:
            self.pending = {line.strip() for line in f if line.strip() and not line.startswith("#")}

    def check(self, name, level, where, faults, kind="IMAGE_", rows=None, cols=None):
        row = self.rows.get(name)
        if row is None or not name.startswith(kind):
            faults.append("%s: %s is no %s resource" % (where, name, kind.rstrip("_").lower()))
            return
        if name in self.pending or row[1].startswith("pending/"):
            faults.append("%s: %s is still pending" % (where, name))
        if row[0] not in ("Game", "Level%d" % level):
            faults.append("%s: %s is in group %s, not loaded for Level%d" % (where, name, row[0], level))
        if rows is not None and (row[2], row[3]) != (rows, cols):
            faults.append("%s: %s drawn as %dx%d cells, read as %dx%d" % (where, name, row[2], row[3], rows, cols))


def ints(elem, where, faults, *names):
    values = []
    for n in names:
        text = elem.get(n)
        try:
            values.append(int(text))
        except (TypeError, ValueError):
            faults.append("%s: %s=%r is no integer" % (where, n, text))
            values.append(None)
    return values


def number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def parse_roots(path):
    """The top-level elements of a file that may have several."""
    with open(path, encoding="ascii") as f:
        text = f.read()
    body = text.split("?>", 1)[1] if text.startswith("<?xml") else text
    return list(ET.fromstring("<file>%s</file>" % body))


def reachable(links, start=0):
    seen, todo = {start}, [start]
    while todo:
        n = todo.pop()
        for m in links.get(n, ()):
            if m not in seen:
                seen.add(m)
                todo.append(m)
    return seen


def check_pathes(path, where, faults):
    """Returns the set of nodes reachable from node 0."""
    roots = parse_roots(path)
    tops = [r.tag for r in roots]
    for name in ("Nodes", "Connections", "CustomerPath"):
        if tops.count(name) != 1:
            faults.append("%s: %d top-level %s elements" % (where, tops.count(name), name))
    if tops.count("Nodes") != 1 or tops.count("Connections") != 1:
        return set()
    nodes = roots[tops.index("Nodes")]
    count, = ints(nodes, where + ": Nodes", faults, "count")
    if count is None or not 0 < count < 100:
        faults.append("%s: node count %r outside 1..99" % (where, count))
        return set()
    ids = []
    for p in nodes.findall("Point"):
        i, _, _ = ints(p, where + ": Point", faults, "id", "x", "y")
        if i is not None and not 0 <= i < count:
            faults.append("%s: Point id %d outside 0..%d" % (where, i, count - 1))
        ids.append(i)
    if sorted(ids) != list(range(count)):
        faults.append("%s: the Points are not the nodes 0..%d once each" % (where, count - 1))
    links = {}
    for c in roots[tops.index("Connections")].findall("Connection"):
        i, = ints(c, where + ": Connection", faults, "id")
        data = c.get("data", "")
        if not data.endswith(","):
            faults.append("%s: Connection %s data %r does not end in a comma" % (where, i, data))
        for piece in data.split(",")[:-1]:
            try:
                j = int(piece)
            except ValueError:
                faults.append("%s: Connection %s names %r" % (where, i, piece))
                continue
            if i is None or not 0 <= i < count or not 0 <= j < count:
                faults.append("%s: connection %s -> %d outside 0..%d" % (where, i, j, count - 1))
            else:
                links.setdefault(i, []).append(j)
    seen = reachable(links)
    lost = sorted(set(range(count)) - seen)
    if lost:
        faults.append("%s: nodes %s cannot be reached from node 0" % (where, lost))
    if "CustomerPath" in tops:
        points = roots[tops.index("CustomerPath")].findall("Point")
        if not points:
            faults.append("%s: CustomerPath without points" % where)
        money = [ints(p, where + ": CustomerPath Point", faults, "x", "y", "x_money", "y_money")[2] for p in points]
        if None not in money and any(b > a for a, b in zip(money, money[1:])):
            faults.append("%s: CustomerPath x_money rises %s" % (where, money))
    return seen


def check_avatar(path, level, res, where, faults):
    root = ET.parse(path).getroot()
    if root.tag != "Avatar":
        faults.append("%s: root %s, not Avatar" % (where, root.tag))
        return
    speed = number(root.get("speed"))
    if speed is None or speed <= 0:
        faults.append("%s: speed %r" % (where, root.get("speed")))
    if root.get("cakelines") != "9":
        faults.append("%s: cakelines %r, not 9" % (where, root.get("cakelines")))
    anims = root.findall("Animation")
    if len(anims) != 18:
        faults.append("%s: %d animations, not 18" % (where, len(anims)))
    overlays = set()
    for elem in anims + root.findall("Upgrade"):
        w = "%s: %s %s" % (where, elem.tag, elem.get("id"))
        count, vertical = ints(elem, w, faults, "count", "is_vertical")
        if elem.tag == "Animation" and (number(elem.get("speed")) or 0) <= 0:
            faults.append("%s: strip speed %r" % (w, elem.get("speed")))
        if count is not None and vertical is not None and count >= 1:
            res.check(elem.get("image", ""), level, w, faults,
                      rows=count if vertical else 1, cols=1 if vertical else count)
        else:
            faults.append("%s: no cell count" % w)
        if elem.tag == "Upgrade":
            i, step = ints(elem, w, faults, "id", "idupg")
            if i is None or step is None or not (0 <= i <= 17 and 1 <= step <= 3):
                faults.append("%s: overlay (%s, %s) outside the table" % (w, i, step))
            overlays.add((i, step))
    missing = {(i, s) for i in range(18) for s in (1, 2, 3)} - overlays
    if missing:
        faults.append("%s: no overlay for %s" % (where, sorted(missing)))


class Catalogue:
    def __init__(self, config):
        cakes = ET.parse(os.path.join(config, "MainConfig", "cakes.xml")).getroot().findall("Cake")
        self.cake = {int(c.get("id")) for c in cakes if c.find("CakeBase") is not None}
        self.frost = {int(f.get("id")) for f in cakes[0].findall("CakeFrost")} if cakes else set()
        self.decoration = {int(d.get("id")) for d in cakes[0].findall("CakeDecoration")} if cakes else set()


def check_element_images(elem, level, res, where, faults):
    """Every image, sound and cell grid an element, form or definition names."""
    for attr in IMAGE_ATTRS:
        if elem.get(attr):
            rows = cols = None
            if attr == "image_anim":
                rows, cols = int(elem.get("count_anim", "1")), int(elem.get("count_anim_vert", "1"))
            elif attr == "noise_img" and elem.get("noise_anim_count"):
                rows, cols = int(elem.get("noise_anim_count")), 1
            elif attr == "main_img" and elem.tag == "Trash":
                rows, cols = int(elem.get("hc", "0")), int(elem.get("wc", "0"))
            res.check(elem.get(attr), level, "%s %s" % (where, attr), faults, rows=rows, cols=cols)
    if elem.get("sfx"):
        res.check(elem.get("sfx"), level, where + " sfx", faults, kind="SOUND_")


def check_children(elem, rect, catalogue, level, res, where, faults):
    """Buttons and slots: the right kind, inside the element's rectangle, ids of the catalogue."""
    allowed, part = CHILD_KIND.get(elem.tag, (None, None))
    for child in elem:
        w = "%s %s %s" % (where, child.tag, child.get("id"))
        if child.tag != allowed:
            faults.append("%s: %s does not belong under %s" % (w, child.tag, elem.tag))
            continue
        x, y, cw, ch, i = ints(child, w, faults, "x", "y", "width", "height", "id")
        if None not in (x, y, cw, ch) and rect and not (0 <= x and 0 <= y and x + cw <= rect[2] and y + ch <= rect[3]):
            faults.append("%s: (%d, %d, %d, %d) reaches outside its element's %dx%d rectangle"
                          % (w, x, y, cw, ch, rect[2], rect[3]))
        if part and i is not None and i not in getattr(catalogue, part):
            faults.append("%s: id %d is no %s of the catalogue" % (w, i, part))
        check_element_images(child, level, res, w, faults)


def check_kitchen(path, level, day, nodes, catalogue, res, where, faults):
    """Returns {guid: (kind, step, rect)} of the kitchen's elements."""
    root = ET.parse(path).getroot()
    backgrounds = 0
    guids = {}
    frosts = False
    for section in root:
        if section.tag == "RenderBackground":
            if guids:
                faults.append("%s: background images after elements" % where)
            for img in section:
                if img.tag != "Image":
                    faults.append("%s: %s in RenderBackground" % (where, img.tag))
                    continue
                backgrounds += 1
                ints(img, where + " Image", faults, "x", "y")
                res.check(img.get("img", ""), level, where + " Image", faults)
                for anim in img:
                    w = "%s %s" % (where, anim.get("img"))
                    count = int(anim.get("count", "0") or 0)
                    if count < 1 or anim.get("type") not in ("curved", "rotated"):
                        faults.append("%s: count %d, type %r" % (w, count, anim.get("type")))
                    res.check(anim.get("img", ""), level, w, faults, rows=count, cols=1)
                    curve = [p for p in anim.get("curve", "").split(";")[:-1]]
                    if (number(anim.get("time")) or 0) <= 0 or (anim.get("type") == "rotated" and len(curve) != 3) \
                            or len(curve) < 2:
                        faults.append("%s: time %r with curve %r" % (w, anim.get("time"), anim.get("curve")))
            continue
        kinds = ELEMENT_SECTIONS.get(section.tag)
        if kinds is None:
            faults.append("%s: unknown section %s" % (where, section.tag))
            continue
        for elem in section:
            w = "%s %s %s" % (where, elem.tag, elem.get("guid"))
            if elem.tag not in kinds:
                faults.append("%s: %s does not belong in %s" % (w, elem.tag, section.tag))
                continue
            guid = elem.get("guid")
            if not guid or guid in guids:
                faults.append("%s: guid missing or used twice" % w)
            layer, node, step = ints(elem, w, faults, "render_after", "associate_point", "upgr_step")
            if layer is not None and not 0 <= layer < backgrounds:
                faults.append("%s: render_after %d names no background read before it" % (w, layer))
            if node is not None and node not in nodes:
                faults.append("%s: associate_point %d is no node reachable from node 0" % (w, node))
            if step is not None and step not in (0, 1):
                faults.append("%s: upgr_step %d, not 0 (for sale) or 1 (there from the start)" % (w, step))
            rect = ints(elem, w, faults, "x_global", "y_global", "width_global", "height_global")
            rect = None if None in rect else rect
            if rect and (rect[0] < 0 or rect[1] < 0 or rect[0] + rect[2] > 800 or rect[1] + rect[3] > 600):
                faults.append("%s: rectangle %s leaves the board" % (w, rect))
            main = [elem.get(a) for a in ("x", "y", "width", "height")] if elem.tag in ("Froster", "Decoration") \
                else [elem.get(a) for a in ("x_main", "y_main", "width_main", "height_main")]
            if rect and None not in main:
                mx, my, mw, mh = (int(v) for v in main)
                if mx < 0 or my < 0 or mx + mw > rect[2] or my + mh > rect[3]:
                    faults.append("%s: main rectangle %s outside the element" % (w, main))
            if elem.tag != "Shelf" and not elem.get("main_img"):
                faults.append("%s: no main_img" % w)
            check_element_images(elem, level, res, w, faults)
            check_children(elem, rect, catalogue, level, res, w, faults)
            if elem.tag == "Froster" and step and elem.findall("Form"):
                frosts = True
            guids[guid] = (elem.tag, step, rect)
    if not frosts:
        faults.append("%s: no frost offered from the start" % where)
    if level == 1 and day == 1:
        start = sorted(kind for kind, step, _ in guids.values() if step)
        if start != ["CakeOven", "DisplayCase", "Froster", "Trash"]:
            faults.append("%s: the first day starts with %s" % (where, start))
    return guids


def check_upgrades(path, level, elements, catalogue, res, where, faults):
    roots = [r for r in parse_roots(path) if r.tag == "LevelAddEnv"]
    if not roots:
        faults.append("%s: no LevelAddEnv" % where)
        return
    last = {}
    for d in roots[0]:
        guid, kind = d.get("guid"), d.tag
        step, points = ints(d, "%s %s %s" % (where, kind, guid), faults, "upgr_step", "purchase_points")
        w = "%s %s %s step %s" % (where, kind, guid, step)
        if kind not in UPGRADE_KINDS:
            faults.append("%s: no reader for %s" % (w, kind))
            continue
        if kind == "Avatar":
            if guid != "posy":
                faults.append("%s: the heroine's guid is posy" % w)
            if d.get("speed") and (number(d.get("speed")) or 0) <= 0:
                faults.append("%s: speed %r" % (w, d.get("speed")))
        elif guid not in elements or elements[guid][0] != kind:
            faults.append("%s: no %s with that guid in the level's kitchens" % (w, kind))
        if step is not None and step <= last.get(guid, 0):
            faults.append("%s: steps of %s do not rise" % (w, guid))
        last[guid] = step if step is not None else last.get(guid, 0)
        if not points or points <= 0:
            faults.append("%s: no price" % w)
        for attr in ("name", "description", "ext_description", "icon"):
            if not d.get(attr):
                faults.append("%s: no %s" % (w, attr))
        check_element_images(d, level, res, w, faults)
        if kind != "Avatar":
            check_children(d, elements.get(guid, (None, None, None))[2], catalogue, level, res, w, faults)


def check_file(check, config, name, faults, *args, default=None):
    """Runs one file's check; a file that cannot be read is its fault."""
    try:
        return check(os.path.join(config, *name.split("/")), *args, name, faults)
    except (OSError, ET.ParseError) as e:
        faults.append("%s: not XML: %s" % (name, e))
        return default


def check_levels(content, faults):
    config = os.path.join(content, "config")
    res = Resources(content)
    catalogue = Catalogue(config)
    for n in (1, 2, 3, 4):
        level = ET.parse(os.path.join(config, "Level%d" % n, "level.xml")).getroot().find("Level")
        files = {a: level.get(a, "") for a in ("name_xml_pathes", "name_xml_avatar", "name_xml_upgrades")}
        nodes = check_file(check_pathes, config, files["name_xml_pathes"], faults, default=set())
        check_file(check_avatar, config, files["name_xml_avatar"], faults, n, res)
        elements = {}
        for day, sub in enumerate(level.findall("SubLevel"), 1):
            elements.update(check_file(check_kitchen, config, sub.get("name_xml_stuff", ""), faults,
                                       n, day, nodes, catalogue, res, default={}))
        check_file(check_upgrades, config, files["name_xml_upgrades"], faults, n, elements, catalogue, res)


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    run((check_levels,), content, "check_kitchen.py: kitchens, walk graphs, heroines and upgrades are sound")


if __name__ == "__main__":
    main()
