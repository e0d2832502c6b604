#!/usr/bin/env python3
"""The customer and level-text checker: the shipped files pass, and each
rule fails on a copy of them broken in that one way.

Usage: config_rules_test.py [content folder]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

CONTENT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                          os.path.join(os.path.dirname(__file__), "..", "..", "content"))
CHECKER = os.path.join(CONTENT, "config", "check_customers.py")


def edit(rel, change):
    """A breakage: parse content/config/<rel>, let change() alter the root."""
    def apply(config):
        path = os.path.join(config, *rel.split("/"))
        tree = ET.parse(path)
        change(tree.getroot())
        tree.write(path, encoding="us-ascii", xml_declaration=True)
    return apply


def first(root, path):
    return root.find(path)


def day(root, n):
    return root.findall("Level")[n]


def set_attr(path, attr, value):
    return lambda root: first(root, path).set(attr, value)


def timed_after_shares(root):
    lv = day(root, 0)
    customers = lv.findall("Customer")
    lv.remove(customers[0])
    lv.append(customers[0])


def drop(path, child):
    def change(root):
        parent = first(root, path)
        parent.remove(parent.find(child))
    return change


def write_queue(*points, level=1):
    """A walk-graph file whose queue has these (x_money, y_money) places;
    none at all: no CustomerPath."""
    def apply(config):
        queue = "".join('  <Point x="300" y="400" x_money="%s" y_money="%s"/>\n' % p for p in points)
        with open(os.path.join(config, "Level%d" % level, "pathes.xml"), "w") as f:
            f.write('<?xml version="1.0"?>\n<Nodes/>\n' +
                    ("<CustomerPath>\n%s</CustomerPath>\n" % queue if points else ""))
    return apply


FAILED = "Level/SubLevel[6]/EndScreenFailed"
def pending_picture():
    """A picture of the Game group whose art is still to come (the pending
    list shrinks as pictures are drawn)."""
    groups = {}
    with open(os.path.join(CONTENT, "resources.tsv"), encoding="ascii") as f:
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if len(cols) > 1:
                groups[cols[0]] = cols[1]
    with open(os.path.join(CONTENT, "pending.txt"), encoding="ascii") as f:
        for line in f:
            rid = line.strip()
            if rid.startswith("IMAGE_") and groups.get(rid) == "Game":
                return rid
    return None


CASES = [  # (what is broken, breakage, a piece of the expected report)
    ("a type out of position", edit("MainConfig/customers.xml", set_attr("Customer[3]", "id", "7")), "id 7"),
    ("no menu time", edit("MainConfig/customers.xml", set_attr("Customer[2]", "menu", "0")), "must be above 0"),
    ("a sound not in the table", edit("MainConfig/customers.xml", set_attr("Customer", "sound_happy", "SOUND_YAY")),
     "no finished sound"),
    ("a twin type", edit("MainConfig/customers.xml", lambda r: [r.findall("Customer")[1].set(
        a, r.findall("Customer")[0].get(a)) for a in ("patience", "tip", "sound_angry", "sound_happy")]),
     "patience, tip and sounds as type 0"),
    ("a type dropped", edit("MainConfig/customers.xml", lambda r: r.remove(r.findall("Customer")[-2])),
     "belongs to no type"),
    ("a gnome type", edit("MainConfig/customers.xml", lambda r: r.append(ET.Element("Gnome"))), "no gnome types"),
    ("hearts after a customer", edit("MainConfig/customers.xml", lambda r: (
        lambda h: (r.remove(h), r.append(h)))(r.find("HeartAnimation"))), "heart animations"),
    ("a hop curve not from 0,0", edit("MainConfig/customers.xml", set_attr("Customer/Animation", "curve", "0,4;0,0;")),
     "must run from 0,0"),
    ("a frame without timing", edit("MainConfig/customers.xml", set_attr("Customer/Image/Timing", "frameend", "6")),
     "frames [6, 7] have no timing"),
    ("an unknown TV channel", edit("MainConfig/customers.xml", set_attr("Customer", "tv", "tv_opera,1;")),
     "no TV channel"),
    ("extra hearts from a silent type", edit("MainConfig/customers.xml",
                                             set_attr("Customer", "xtrahearts", "businessman,1;")),
     "no type that sends messages"),
    ("percentages short of 100",
     edit("Level1/customers.xml", set_attr("Level/Customer[@percentage]", "percentage", "49")),
     "percentages sum to 99"),
    ("a timed customer after the shares", edit("Level1/customers.xml", timed_after_shares),
     "timed customer after the percentages"),
    ("an unknown type", edit("Level2/customers.xml", set_attr("Level/Customer", "id", "14")), "names no type"),
    ("arrival gap under a second", edit("Level3/customers.xml", lambda r: (
        day(r, 4).set("max_time_toarrive", str(float(day(r, 4).get("min_time_toarrive")) + 0.5)))),
     "must be 0 or at least 1 s"),
    ("eleven days", edit("Level4/customers.xml", lambda r: r.remove(day(r, 11))), "11 schedule levels"),
    ("no timed customer", edit("Level1/customers.xml", lambda r: [day(r, 2).remove(c) for c in day(r, 2).findall(
        "Customer[@time]")]), "no timed customer"),
    ("a level of old faces only",
     edit("Level4/customers.xml", lambda r: [c.set("id", "0") for c in r.iter("Customer")]),
     "no type the earlier levels did not have"),
    ("a queue shorter than the crowd", write_queue((360, 250), (260, 250)), "the queue has 2 places"),
    ("a walk graph without the queue", write_queue(level=3), "Level3/pathes.xml: no CustomerPath"),
    ("money places rising along the queue", write_queue((300, 250), (450, 250), (600, 250), (750, 250), level=2),
     "x_money rises"),
    ("a queue place without its money height", write_queue((700, 250), (600, ""), (500, 250), (400, 250)),
     "queue point 1 lacks"),
    ("a day without its failure screen", edit("Level2/text.xml", drop("Level/SubLevel[6]", "EndScreenFailed")),
     "day 5 EndScreenFailed: 0 of them"),
    ("a map placeholder on the card", edit("Level1/text.xml", set_attr(FAILED + "/Text", "text", "[%BAKER_GOAL]")),
     "no placeholder here"),
    ("a placeholder written twice", edit("Level1/text.xml", set_attr(
        "Level/SubLevel/EndScreenSuccess/Text", "text", "[%TOTAL_MONEY] [%TOTAL_MONEY]")), "twice in one text"),
    ("a failure button without the save label", edit("Level3/text.xml", lambda r: first(
        r, FAILED + "/Button").attrib.pop("text_save")), "no text_save"),
    ("a picture of a freed group", edit("Level4/text.xml", set_attr(FAILED + "/Image", "img", "IMAGE_LOADER_OTHER")),
     "group TitleScreen"),
    ("a text off the screen", edit("Level1/text.xml", set_attr(FAILED + "/Text", "x", "700")), "leaves the screen"),
    ("no button places", edit("Level2/text.xml", lambda r: first(r, "Level").attrib.pop("x_continue")),
     "x_continue"),
    ("a list that names no screens file", edit("Level3/text.xml", set_attr("Level", "id", "0")),
     "no Level with id 2"),
]
if pending_picture():
    CASES.append(("a picture still to be drawn",
                  edit("Level4/text.xml", set_attr(FAILED + "/Image", "img", pending_picture())), "not a drawn picture"))


def run_checker(content):
    return subprocess.run([sys.executable, CHECKER, content], capture_output=True, text=True)


class CustomerAndTextRules(unittest.TestCase):
    def test_shipped_files_pass(self):
        result = run_checker(CONTENT)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_rule_reports_its_fault(self):
        for what, breakage, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as tmp:
                shutil.copy(os.path.join(CONTENT, "resources.tsv"), tmp)
                shutil.copytree(os.path.join(CONTENT, "config"), os.path.join(tmp, "config"))
                breakage(os.path.join(tmp, "config"))
                result = run_checker(tmp)
                self.assertEqual(result.returncode, 1, what)
                self.assertIn(expected, result.stdout)


if __name__ == "__main__":
    unittest.main()
