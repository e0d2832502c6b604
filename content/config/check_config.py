#!/usr/bin/env python3
"""Checks the cake catalogue and the career files against the rules the game
relies on; prints every fault and exits 1 when there is one.

- MainConfig/cakes.xml: cake types and their parts carry ids equal to their
  positions, every type but the last has a base, four frosts and eight
  decorations, the last is the cookie; every image name has a resource row
  and a picture whose size gives a sane stack.
- MainConfig/levels_career.xml: four level files, each one level of twelve
  days with ids 0..11, a closing time, a goal and music, and the file names of
  content/config/README-levels.md.
- no MainConfig/debug_level.xml: the developer's debug start is written
  into a working folder by hand and never packed.
- the levels' kitchens, walk graphs, heroines and upgrades: check_kitchen.py.

Usage: check_config.py [content folder]
"""
import os
import re
import sys
import xml.etree.ElementTree as ET


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def resource_rows(content):
    """id -> file, from the table and from the generators' row files."""
    rows = {}
    sources = [os.path.join(content, "resources.tsv")]
    for root, _, files in os.walk(os.path.join(content, "images")):
        sources += [os.path.join(root, f) for f in files if f == "resources-rows.tsv"]
    for src in sources:
        if not os.path.exists(src):
            continue
        with open(src, encoding="ascii") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                cols = line.rstrip("\n").split("\t")
                if len(cols) >= 3 and cols[2] != "-":
                    rows[cols[0]] = cols[2]
    return rows


def resource_table(content):
    """id -> (group, file, rows, cols), the texts of the table's columns."""
    table = {}
    with open(os.path.join(content, "resources.tsv"), encoding="ascii") as f:
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if line.startswith("#") or len(cols) < 5:
                continue
            table[cols[0]] = (cols[1], cols[2], cols[3], cols[4])
    return table


def check_cakes(content, faults):
    path = os.path.join(content, "config", "MainConfig", "cakes.xml")
    rows = resource_rows(content)
    cakes = ET.parse(path).getroot().findall("Cake")
    if len(cakes) != 9:
        faults.append("cakes.xml: %d cake types, expected 8 and the cookie" % len(cakes))
    for pos, cake in enumerate(cakes):
        where = "cakes.xml: cake %s" % cake.get("name")
        if cake.get("id") != str(pos):
            faults.append("%s: id %s at position %d" % (where, cake.get("id"), pos))
        last = pos == len(cakes) - 1
        want = {"CakeCookie": 1} if last else {"CakeBase": 1, "CakeFrost": 4, "CakeDecoration": 8}
        for tag in ("CakeBase", "CakeFill", "CakeFrost", "CakeDecoration", "CakeCookie"):
            parts = cake.findall(tag)
            if len(parts) != want.get(tag, 0):
                faults.append("%s: %d %s, expected %d" % (where, len(parts), tag, want.get(tag, 0)))
            for i, part in enumerate(parts):
                if part.get("id") != str(i):
                    faults.append("%s: %s id %s at position %d" % (where, tag, part.get("id"), i))
                for attr in ("image", "image_sm"):
                    name = part.get(attr)
                    if not name:
                        faults.append("%s: %s %d has no %s" % (where, tag, i, attr))
                    elif name not in rows:
                        faults.append("%s: %s %d names %s, which has no resource row" % (where, tag, i, name))
                    else:
                        png = os.path.join(content, "images", *rows[name].split("/"))
                        try:
                            png_size(png)
                        except (OSError, ValueError) as e:
                            faults.append("%s: %s: %s" % (where, rows[name], e))
                if tag != "CakeCookie":
                    for attr in ("height", "height_d", "height_sm", "height_sm_d"):
                        if not re.fullmatch(r"\d+", part.get(attr, "")):
                            faults.append("%s: %s %d: %s=%r" % (where, tag, i, attr, part.get(attr)))
        base = cake.find("CakeBase")
        if base is not None and base.get("image") in rows:
            # the next tier stands on the base's top, inside its picture
            w, h = png_size(os.path.join(content, "images", *rows[base.get("image")].split("/")))
            if not 0 < int(base.get("height")) < h:
                faults.append("%s: base step %s outside its picture's height %d" % (where, base.get("height"), h))
            upper = int(base.get("height_sm")) + int(base.get("height_sm_d"))
            for frost in cake.findall("CakeFrost"):
                if frost.get("height_d") != base.get("height") or int(frost.get("height_sm_d")) != upper:
                    faults.append("%s: frost %s is not drawn back over its base" % (where, frost.get("id")))


def check_levels(content, faults):
    config = os.path.join(content, "config")
    career = ET.parse(os.path.join(config, "MainConfig", "levels_career.xml")).getroot()
    files = [lv.get("xml") for lv in career.findall("Level")]
    if len(files) != 4:
        faults.append("levels_career.xml: %d levels, expected 4" % len(files))
    for n, name in enumerate(files, 1):
        if name != "Level%d/level.xml" % n:
            faults.append("levels_career.xml: level %d is %s" % (n, name))
            continue
        levels = ET.parse(os.path.join(config, *name.split("/"))).getroot().findall("Level")
        if len(levels) != 1:
            faults.append("%s: %d Level elements" % (name, len(levels)))
            continue
        level = levels[0]
        for attr, leaf in (("name_xml_bkgrd", "background"), ("name_xml_pathes", "pathes"),
                           ("name_xml_upgrades", "upgrades"), ("name_xml_text", "text"),
                           ("name_xml_customers", "customers"), ("name_xml_avatar", "avatar")):
            if level.get(attr) != "Level%d/%s.xml" % (n, leaf):
                faults.append("%s: %s=%r" % (name, attr, level.get(attr)))
        days = level.findall("SubLevel")
        if len(days) != 12:
            faults.append("%s: %d sub-levels, expected 12" % (name, len(days)))
        for pos, day in enumerate(days):
            where = "%s: sub-level %d" % (name, pos + 1)
            if day.get("id") != str(pos):
                faults.append("%s: id %s" % (where, day.get("id")))
            for attr in ("end_time", "bk_goal"):
                if not re.fullmatch(r"[1-9]\d*", day.get(attr, "")):
                    faults.append("%s: %s=%r" % (where, attr, day.get(attr)))
            if day.get("name_xml_stuff") != "Level%d/kitchen_%02d.xml" % (n, pos + 1):
                faults.append("%s: name_xml_stuff=%r" % (where, day.get("name_xml_stuff")))
            if day.get("music") != "music\\level%d.ogg" % n:
                faults.append("%s: music=%r" % (where, day.get("music")))
            if not day.get("name"):
                faults.append("%s: no name" % where)


def check_debug_level(content, faults):
    for folder, _, files in os.walk(os.path.join(content, "config")):
        for name in files:
            if name.lower() == "debug_level.xml":
                faults.append("%s: the developer's debug start must not ship"
                              % os.path.relpath(os.path.join(folder, name), content))


def check_ascii(content, faults):
    for root, _, files in os.walk(os.path.join(content, "config")):
        for f in files:
            if f.endswith(".xml"):
                data = open(os.path.join(root, f), "rb").read()
                if any(b > 127 for b in data) or b"='" in data:
                    faults.append("%s: not ASCII with double quotes" % os.path.join(root, f))


def run(checks, content, done):
    """Runs the checks over the content folder, prints every fault and exits 1
    when there is one, else prints the done line."""
    faults = []
    for check in checks:
        try:
            check(content, faults)
        except (OSError, ET.ParseError, ValueError) as e:
            faults.append("%s: %s" % (check.__name__, e))
    for f in faults:
        print(f)
    if faults:
        sys.exit(1)
    print(done)


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    sys.dont_write_bytecode = True   # no caches beside the packed files
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import check_kitchen
    run((check_cakes, check_levels, check_debug_level, check_ascii, check_kitchen.check_levels), content,
        "check_config.py: cakes, career files and kitchens are sound, no debug start ships")


if __name__ == "__main__":
    main()
