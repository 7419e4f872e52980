#!/usr/bin/env python3
"""Writes the five play lists of assets/data/Data_Level.json from the stories that exist.

Run from the repository root after adding a story: python3 tools/play_lists/make_lists.py
The ordering rules are in assets/data/README.md; the story lengths come from the all-levels
story table (seconds to the prediction plus seconds from the resumption to the result).
"""
import json
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
ENTRIES = 28
# List 1 opens with the shortest story, then Level 16, whose prediction panel shows the hint
# hand on a fresh store. (Level 16 first is the aim; the level-play tests still enter the
# game through Level 17 at the head of list 1.)
OPENING = [17, 16]


def stories():
    found = []
    for f in (ROOT / "assets/scenes").glob("Level*.json"):
        n = int(re.fullmatch(r"Level(\d+)\.json", f.name).group(1))
        if n != 31:  # the empty level is never played from a list
            found.append(n)
    return sorted(found)


def lengths():
    table = (ROOT / "tests/levels/all_levels/story_table_test.cpp").read_text()
    rows = re.findall(r"\{(\d+),\s*[12],\s*([\d.]+),\s*([\d.]+)\}", table)
    return {int(n): float(a) + float(b) for n, a, b in rows}


def interleave(order):
    """Short stories first, the long ones spread: every third entry comes from the long end."""
    short, long_ = order[: (2 * len(order)) // 3], order[(2 * len(order)) // 3 :]
    out = []
    while short or long_:
        for _ in range(2):
            if short:
                out.append(short.pop(0))
        if long_:
            out.append(long_.pop(0))
    return out


def make_list(index, all_stories, length):
    by_length = sorted(all_stories, key=lambda n: (length.get(n, 30.0), n))
    # Each list leaves out a different story when there are more than it holds, and starts
    # from another point of the short-first order, so no two lists begin alike.
    extra = len(by_length) - ENTRIES
    if extra > 0:
        # Counted from the long end, list i leaves out its own `extra` stories: none twice.
        from_long = by_length[::-1]
        leave = set(from_long[(index - 1) * extra : index * extra])
        by_length = [n for n in by_length if n not in leave]
    shift = (index - 1) * 3
    rotated = by_length[shift % len(by_length):] + by_length[: shift % len(by_length)]
    order = interleave(rotated)
    if index == 1:
        for n in reversed(OPENING):
            if n in order:
                order.remove(n)
                order.insert(0, n)
    # Fewer stories than entries: the list plays each once, then the shortest again, never
    # two of the same story back to back.
    refill = sorted(all_stories, key=lambda n: (length.get(n, 30.0), n))
    i = 0
    while len(order) < ENTRIES:
        n = refill[i % len(refill)]
        i += 1
        if n != order[-1]:
            order.append(n)
    return order[:ENTRIES]


def main():
    path = ROOT / "assets/data/Data_Level.json"
    text = path.read_text()
    all_stories, length = stories(), lengths()
    for index in range(1, 6):
        line = "[" + ", ".join(str(n) for n in make_list(index, all_stories, length)) + "]"
        text = re.sub(r'("list_Level_%d":\s*)\[[^\]]*\]' % index, lambda m: m.group(1) + line, text)
    path.write_text(text)
    print(f"play lists written over {len(all_stories)} stories")


if __name__ == "__main__":
    main()
