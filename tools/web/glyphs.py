#!/usr/bin/python3
"""Cuts the game's fonts down to the characters its texts use, for the web build.

usage: glyphs.py SOURCE_DIR OUT_FONTS_DIR

The characters: printable ASCII (numbers, counters) and every other character in the
strings of the assets' JSON files and in the game's sources (the eight languages' tables,
the language names). Each face keeps its layout tables, so Thai is still shaped. A font
collection (.ttc) stays a collection with the same face numbers.
"""
import json
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

# The faces the renderer opens (engine/render/sdl_text_cache.cpp), and where Debian puts them.
FACES = [
    ("NotoSans-Regular.ttf", "/usr/share/fonts/truetype/noto", 1),
    ("NotoSans-Bold.ttf", "/usr/share/fonts/truetype/noto", 1),
    ("NotoSansThai-Regular.ttf", "/usr/share/fonts/truetype/noto", 1),
    ("NotoSansThai-Bold.ttf", "/usr/share/fonts/truetype/noto", 1),
    ("NotoSansCJK-Regular.ttc", "/usr/share/fonts/opentype/noto", 2),  # Japanese, Korean
    ("NotoSansCJK-Bold.ttc", "/usr/share/fonts/opentype/noto", 2),
]


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def characters(source):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for f in sorted((source / "assets").rglob("*.json")):
        try:
            doc = json.loads(f.read_text(encoding="utf-8"))
        except ValueError as e:
            sys.exit(f"glyphs: {f}: not valid JSON: {e}")
        for s in strings(doc):
            chars.update(s)
    for f in sorted((source / "game").rglob("*.[ch]pp")) + sorted((source / "game").rglob("*.h")):
        chars.update(c for c in f.read_text(encoding="utf-8") if ord(c) > 0x7F)
    return {c for c in chars if c.isprintable() or c == "\n"}


def cut(font, text):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(text)))
    subsetter.subset(font)
    return font


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    text = characters(source)
    for name, folder, faces in FACES:
        path = pathlib.Path(folder) / name
        if not path.is_file():
            sys.exit(f"glyphs: {path} is missing (Debian's fonts-noto-core and fonts-noto-cjk)")
        if faces == 1:
            cut(TTFont(path), text).save(out / name)
        else:
            collection = TTCollection()
            collection.fonts = [cut(TTFont(path, fontNumber=i), text) for i in range(faces)]
            collection.save(out / name)
        print(f"glyphs: {name}: {(out / name).stat().st_size} bytes for {len(text)} characters")


if __name__ == "__main__":
    main()
