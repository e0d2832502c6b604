#!/usr/bin/env python3
"""The kitchen checker finds the faults that would break play: each case
spoils one shipped file in a copy of the content and expects its fault."""
import os
import shutil
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(CONTENT, "config"))
import check_kitchen  # noqa: E402

L1 = "Level1"
# (file below content/config, text to replace, replacement, part of the expected fault)
CASES = [
    ("Level1/pathes.xml", '<Connection id="6" data="4,5,7,"/>', '<Connection id="6" data="4,5,"/>',
     "nodes [7] cannot be reached from node 0"),
    ("Level1/pathes.xml", '<Connection id="3" data="2,"/>', '<Connection id="3" data="2"/>',
     "does not end in a comma"),
    ("Level1/pathes.xml", 'x_money="688"', 'x_money="100"', "x_money rises"),
    ("Level1/pathes.xml", "CustomerPath>", "Queue>", "0 top-level CustomerPath"),
    ("Level1/pathes.xml", "</Nodes>", "</Node>", "Level1/pathes.xml: not XML"),
    ("Level1/kitchen_12.xml", 'guid="trash"', 'guid="shelf"', "guid missing or used twice"),
    ("Level1/kitchen_12.xml", 'render_after="0" associate_point="5"', 'render_after="4" associate_point="5"',
     "render_after 4 names no background"),
    ("Level1/kitchen_12.xml", 'associate_point="5"', 'associate_point="8"', "associate_point 8 is no node"),
    ("Level1/kitchen_12.xml", '"IMAGE_CAKEOVEN_DOOR"', '"IMAGE_CAKEOVEN_LEVEL9_DOOR"', "is no image resource"),
    ("Level1/kitchen_12.xml", '"IMAGE_CAKEOVEN_DOOR"', '"SOUND_TRASH"', "is no image resource"),
    ("Level1/kitchen_12.xml", 'main_img="IMAGE_TRASH"', 'main_img="IMAGE_TRASH_BEACH"', "not loaded for Level1"),
    ("Level1/kitchen_12.xml", 'wc="1" hc="8"', 'wc="1" hc="4"', "drawn as 8x1 cells, read as 4x1"),
    ("Level1/kitchen_12.xml", 'sfx="SOUND_TV_NEWS"', 'sfx="SOUND_TV_WEATHER"', "is no sound resource"),
    ("Level1/kitchen_12.xml", 'price="25" x="4" y="17"', 'price="25" x="4" y="-44"', "reaches outside"),
    ("Level1/kitchen_12.xml", 'name="Chocolate frosting" id="1"', 'name="Chocolate frosting" id="9"',
     "id 9 is no frost of the catalogue"),
    ("Level1/kitchen_12.xml", 'RenderBackground>', 'Backdrop>', "unknown section Backdrop"),
    ("Level1/kitchen_01.xml", 'guid="froster" upgr_step="1"', 'guid="froster" upgr_step="0"',
     "no frost offered from the start"),
    ("Level1/kitchen_01.xml", 'guid="trash" upgr_step="1"', 'guid="trash" upgr_step="0"',
     "the first day starts with ['CakeOven', 'DisplayCase', 'Froster']"),
    ("Level1/avatar.xml", 'cakelines="9"', 'cakelines="8"', "cakelines '8', not 9"),
    ("Level1/avatar.xml", 'speed="4.2"', 'speed="0"', "speed '0'"),
    ("Level1/avatar.xml", '<Upgrade id="17" idupg="3"', '<Upgrade id="17" idupg="4"', "no overlay for [(17, 3)]"),
    ("Level1/avatar.xml", 'image="IMAGE_POSY_NORTH" scale="1" count="8"', 'image="IMAGE_POSY_NORTH" scale="1" count="4"',
     "drawn as 8x1 cells, read as 4x1"),
    ("Level1/upgrades.xml", 'guid="cakeoven" upgr_step="3"', 'guid="cakeoven" upgr_step="2"',
     "steps of cakeoven do not rise"),
    ("Level1/upgrades.xml", '<Froster guid="froster"', '<Froster guid="frosty"', "no Froster with that guid"),
    ("Level1/upgrades.xml", '<TVSet guid="tvset" upgr_step="1"', '<Shelf guid="tvset" upgr_step="1"',
     "no reader for Shelf"),
]


class KitchenChecker(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        for name in ("resources.tsv", "pending.txt", "images"):
            os.symlink(os.path.join(CONTENT, name), os.path.join(self.tmp, name))
        shutil.copytree(os.path.join(CONTENT, "config"), os.path.join(self.tmp, "config"),
                        ignore=shutil.ignore_patterns("*.py", "__pycache__"))

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def faults(self):
        found = []
        check_kitchen.check_levels(self.tmp, found)
        return found

    def test_shipped_files_are_sound(self):
        self.assertEqual(self.faults(), [])

    def test_each_spoilt_file_is_reported(self):
        for name, old, new, expected in CASES:
            with self.subTest(file=name, change=new):
                path = os.path.join(self.tmp, "config", *name.split("/"))
                with open(path, encoding="ascii") as f:
                    text = f.read()
                self.assertIn(old, text)
                with open(path, "w", encoding="ascii") as f:
                    f.write(text.replace(old, new))
                try:
                    found = self.faults()
                    self.assertTrue(any(expected in f for f in found), "\n".join(found) or "no fault found")
                finally:
                    with open(path, "w", encoding="ascii") as f:
                        f.write(text)

    def test_a_pending_id_is_reported(self):
        # Nothing ships pending: the list in the copy names the trash's picture.
        pending = os.path.join(self.tmp, "pending.txt")
        os.remove(pending)
        with open(pending, "w", encoding="ascii") as f:
            f.write("# ids still to come\nIMAGE_TRASH\n")
        found = self.faults()
        self.assertTrue(any("IMAGE_TRASH is still pending" in f for f in found), "\n".join(found) or "no fault found")


if __name__ == "__main__":
    unittest.main()
