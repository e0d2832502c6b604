#!/usr/bin/env python3
"""Writes the game's resource manifest and the list of ids still without art
from the one table content/resources.tsv.

    python3 content/make_manifest.py [--check]

Table: one line an id in catalogue order, tab-separated: id, group, file,
rows, cols, flags.  The file is relative to content/images/ ('/' between
folders).  Flags are '-' or space-separated manifest attributes, each a bare
name ("nopal") or name=value ("anim=loop", "framemap=0,1,2,1,").

First the rows that the art generators write beside their outputs
(content/images/**/resources-rows*.tsv, in the table's form) are copied into
the table, so an id drawn by a generator leaves the interim file at once.

Writes content/images/properties/resources.xml (ASCII, double quotes, one
<Resources> section a group, groups and ids in table order) and
content/pending.txt (the ids that point at an interim file).  With --check it
writes nothing and fails when either file differs from what it would write.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "resources.tsv")
IMAGES = os.path.join(HERE, "images")
MANIFEST = os.path.join(IMAGES, "properties", "resources.xml")
PENDING = os.path.join(HERE, "pending.txt")

# One interim file per kind: what an id points at until its art is drawn.
INTERIM = {"Image": "pending/pending.png", "Sound": "pending/pending.ogg"}

KINDS = {"FONT_": "Font", "IMAGE_": "Image", "SOUND_": "Sound"}
EXTENSIONS = {"Font": (".txt",), "Image": (".png", ".jpg", ".gif", ".tga"), "Sound": (".ogg", ".wav")}
ATTRIBUTES = {
    "Image": {"nopal", "a4r4g4b4", "ddsurface", "nobits", "nobits3d", "nobits2d", "a8r8g8b8", "minsubdivide",
              "noalpha", "alphaimage", "alphagrid", "anim", "framedelay", "begindelay", "enddelay",
              "perframedelay", "framemap"},
    "Sound": {"volume", "pan"},
    "Font": {"image", "tags"},
}


class TableError(Exception):
    pass


def kind_of(rid):
    for prefix, kind in KINDS.items():
        if rid.startswith(prefix):
            return kind
    raise TableError(f"{rid}: an id begins with FONT_, IMAGE_ or SOUND_")


def read_table(path=TABLE):
    rows = []
    seen = set()
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) != 6:
                raise TableError(f"line {number}: six tab-separated cells expected")
            rid, group, file, rows_, cols, flags = cells
            kind = kind_of(rid)
            if rid in seen:
                raise TableError(f"line {number}: {rid} is listed twice")
            seen.add(rid)
            if file == "-":
                raise TableError(f"line {number}: {rid} has no file (an interim file stands in until its art)")
            if not file.lower().endswith(EXTENSIONS[kind]):
                raise TableError(f"line {number}: {rid}: {file} is not a {kind.lower()} file")
            if not os.path.isfile(os.path.join(IMAGES, file)):
                raise TableError(f"line {number}: {rid}: content/images/{file} does not exist")
            if not (rows_.isdigit() and cols.isdigit() and int(rows_) >= 1 and int(cols) >= 1):
                raise TableError(f"line {number}: {rid}: rows and cols are whole numbers from 1")
            if kind != "Image" and (rows_ != "1" or cols != "1"):
                raise TableError(f"line {number}: {rid}: only images have rows and cols")
            attributes = []
            for token in ([] if flags == "-" else flags.split()):
                name, _, value = token.partition("=")
                if name not in ATTRIBUTES[kind]:
                    raise TableError(f"line {number}: {rid}: {name} is not a {kind.lower()} attribute")
                attributes.append((name, value))
            rows.append({"id": rid, "group": group, "file": file, "rows": int(rows_), "cols": int(cols),
                         "kind": kind, "attributes": attributes})
    groups = []
    for row in rows:
        if not groups or groups[-1] != row["group"]:
            if row["group"] in groups:
                raise TableError(f"{row['id']}: the ids of group {row['group']} are not together")
            groups.append(row["group"])
    return rows


def merge_rows(table=TABLE, images=IMAGES):
    """Copies every generator's rows into the table; returns the new table text."""
    drawn = {}
    for folder, _, names in sorted(os.walk(images)):
        for name in sorted(names):
            if not (name.startswith("resources-rows") and name.endswith(".tsv")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="ascii") as f:
                for number, line in enumerate(f, 1):
                    line = line.rstrip("\n")
                    if not line or line.startswith("#"):
                        continue
                    cells = line.split("\t")
                    if len(cells) != 6:
                        raise TableError(f"{os.path.relpath(path, HERE)} line {number}: six cells expected")
                    if cells[0] in drawn:
                        raise TableError(f"{cells[0]} is drawn by {drawn[cells[0]][0]} and {os.path.relpath(path, HERE)}")
                    drawn[cells[0]] = (os.path.relpath(path, HERE), cells)
    out = []
    with open(table, encoding="ascii") as f:
        for line in f:
            cells = line.rstrip("\n").split("\t")
            if not line.startswith("#") and len(cells) == 6 and cells[0] in drawn:
                source, new = drawn.pop(cells[0])
                if new[1] != cells[1]:
                    raise TableError(f"{source}: {cells[0]} belongs to group {cells[1]}, not {new[1]}")
                line = "\t".join(new) + "\n"
            out.append(line)
    if drawn:
        raise TableError("rows for ids the table does not have: " + ", ".join(sorted(drawn)))
    return "".join(out)


def escape(text):
    for a, b in (("&", "&amp;"), ("<", "&lt;"), (">", "&gt;"), ('"', "&quot;")):
        text = text.replace(a, b)
    return text


def manifest_path(row):
    path = row["file"].replace("/", "\\")
    if row["kind"] == "Sound":
        # The sound manager finds the file by its base name.
        path = os.path.splitext(path)[0]
    return path


def manifest_text(rows):
    out = ["<!-- Made by content/make_manifest.py from content/resources.tsv: edit the table, not this file. -->",
           "<ResourceManifest>"]
    group = None
    for row in rows:
        if row["group"] != group:
            if group is not None:
                out.append("</Resources>")
            group = row["group"]
            out.append(f'<Resources id="{escape(group)}">')
        attrs = [f'id="{row["id"]}"', f'path="{escape(manifest_path(row))}"']
        if row["rows"] != 1:
            attrs.append(f'rows="{row["rows"]}"')
        if row["cols"] != 1:
            attrs.append(f'cols="{row["cols"]}"')
        attrs += [f'{name}="{escape(value)}"' for name, value in row["attributes"]]
        out.append(f'  <{row["kind"]} {" ".join(attrs)}/>')
    if group is not None:
        out.append("</Resources>")
    out.append("</ResourceManifest>")
    return "\n".join(out) + "\n"


def pending_text(rows):
    ids = [row["id"] for row in rows if row["file"] == INTERIM.get(row["kind"])]
    head = ("# Ids whose art is still to come: each points at the interim file of its kind\n"
            "# (content/images/pending/).  Nothing may draw or play them.  Made by\n"
            "# content/make_manifest.py from content/resources.tsv.\n")
    return head + "".join(rid + "\n" for rid in ids)


def main():
    check = "--check" in sys.argv[1:]
    try:
        table_text = merge_rows()
        with open(TABLE, encoding="ascii") as f:
            table_old = f.read()
        if table_text != table_old and not check:
            with open(TABLE, "w", encoding="ascii", newline="\n") as f:
                f.write(table_text)
        rows = read_table()
    except TableError as e:
        print(f"make_manifest: {e}", file=sys.stderr)
        return 1
    outputs = ((MANIFEST, manifest_text(rows)), (PENDING, pending_text(rows)))
    if check and table_text != table_old:
        print("make_manifest: out of date, run python3 content/make_manifest.py: content/resources.tsv",
              file=sys.stderr)
        return 1
    stale = []
    for path, text in outputs:
        old = None
        if os.path.isfile(path):
            with open(path, encoding="ascii") as f:
                old = f.read()
        if old == text:
            continue
        if check:
            stale.append(os.path.relpath(path, os.path.dirname(HERE)))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write(text)
    if stale:
        print("make_manifest: out of date, run python3 content/make_manifest.py: " + ", ".join(stale),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
