#!/usr/bin/env python3
"""Rewrites every .json file under a folder without the whitespace between its tokens.

The assets' JSON is written one value a line for readable diffs; in the page's download
that layout is nearly half the bytes. Only whitespace outside strings goes, so numbers and
texts stay exactly as written. A file that is not valid JSON is left untouched and named, so
the game reports it at load as it would on the desktop.

    squeeze_json.py FOLDER
"""
import json
import pathlib
import sys


def squeeze(text: str) -> str:
    out = []
    in_string = False
    escaped = False
    for ch in text:
        if in_string:
            out.append(ch)
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == '"':
                in_string = False
        elif ch == '"':
            in_string = True
            out.append(ch)
        elif ch not in " \t\r\n":
            out.append(ch)
    return "".join(out)


def main() -> int:
    if len(sys.argv) != 2:
        print("usage: squeeze_json.py FOLDER", file=sys.stderr)
        return 2
    for path in sorted(pathlib.Path(sys.argv[1]).rglob("*.json")):
        text = path.read_text(encoding="utf-8")
        try:
            before = json.loads(text)
        except ValueError as error:
            print(f"squeeze_json: {path}: left as it is, not valid JSON ({error})", file=sys.stderr)
            continue
        squeezed = squeeze(text)
        if json.loads(squeezed) != before:  # never ship a file that reads differently
            print(f"squeeze_json: {path}: left as it is, squeezing changed its content", file=sys.stderr)
            continue
        path.write_text(squeezed, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
