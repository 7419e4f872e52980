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
LISTS = 5
WINDOW = 5
LEAD = 4  # places at the head of every list that go to short stories only
# List 1 opens with Level 16: its prediction panel shows the hint hand on a fresh store, so a
# new player's first story teaches the tap.
OPENING = [16]

# What a player sees of each story: who it is about and where it happens. Two stories that
# share a word here never play back to back. Stories without a line share nothing.
LOOKS = {
    1: "rival diamond night",
    2: "rival pieces",
    3: "quarrel pieces",
    4: "rival diamond",
    5: "turned_down flower",
    6: "quarrel balloon",
    7: "room tower",
    8: "diamond jump",
    9: "turned_down bench",
    10: "contest",
    11: "turned_down",
    12: "quarrel rival balloon",
    13: "rival animals",
    14: "animals night",
    15: "room party",
    16: "tumble",
    17: "ice_cream",
    18: "street tumble",
    19: "street school",
    20: "party",
    21: "quarrel flower pieces",
    22: "pieces",
    23: "room tower",
    24: "room flower night",
    25: "street school",
    26: "party pieces",
    27: "quarrel flower ice_cream",
    28: "diamond animals",
    29: "tumble jump",
    30: "rival turned_down flower",
}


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


def looks(n):
    return set(LOOKS.get(n, "").split())


def alike(a, b):
    return a == b or bool(looks(a) & looks(b))


def rotate(seq, k):
    return seq[k % len(seq):] + seq[: k % len(seq)] if seq else seq


def order_list(short, long_, first):
    """Short stories first, then two short ones and a long one, and so on. At each place the
    first story of the wanted kind that does not look like the one before it, else the first
    of the other kind that does not; where that leads to a dead end, the next choice back (a
    depth-first search in that order of preference)."""
    out = list(first)
    short = [n for n in short if n not in first]
    long_ = [n for n in long_ if n not in first]

    def place(short, long_):
        if not short and not long_:
            return True
        at_long = len(out) >= LEAD and (len(out) - LEAD) % 3 == 2
        wanted, other = (long_, short) if (at_long and long_) or not short else (short, long_)
        for n in wanted + other:
            if out and alike(n, out[-1]):
                continue
            out.append(n)
            if place([m for m in short if m != n], [m for m in long_ if m != n]):
                return True
            out.pop()
        return False

    if not place(short, long_):
        out = list(first) + short + long_  # nothing fits: check() says where
    return out


def make_list(index, all_stories, length):
    by_length = sorted(all_stories, key=lambda n: (length.get(n, 30.0), n))
    # Counted from the long end, list i leaves out its own `extra` stories: none is left out
    # of two lists.
    extra = max(0, len(by_length) - ENTRIES)
    from_long = by_length[::-1]
    leave = set(from_long[(index - 1) * extra : index * extra])
    kept = [n for n in by_length if n not in leave]
    # The longest are the long stories, one in every three places after the lead.
    n_long = max(0, min(len(kept), ENTRIES) - LEAD) // 3
    long_ = kept[len(kept) - n_long :]
    short = kept[: len(kept) - n_long]
    # Each list turns every run of five stories (by length) round by its own count, and its
    # long ones by twice that: the lists begin with different short stories and go on in their
    # own orders, while short still comes before long.
    short = [n for w in range(0, len(short), WINDOW) for n in rotate(short[w : w + WINDOW], index - 1)]
    long_ = rotate(long_, 2 * (index - 1))
    order = order_list(short, long_, OPENING if index == 1 else [])
    # Fewer stories than entries: the list plays each once, then the shortest again, never
    # two of the same story back to back.
    i = 0
    while len(order) < ENTRIES:
        n = by_length[i % len(by_length)]
        i += 1
        if n != order[-1]:
            order.append(n)
    return order[:ENTRIES]


def check(lists, all_stories):
    """The rules the lists keep; a broken one stops the script before it writes anything."""
    problems = []
    if lists[0][0] != OPENING[0]:
        problems.append(f"list 1 does not open with Level {OPENING[0]}")
    if len({tuple(l[:3]) for l in lists}) != LISTS:
        problems.append("two lists begin with the same three stories")
    for i, l in enumerate(lists, 1):
        for a, b in zip(l, l[1:]):
            if alike(a, b):
                problems.append(f"list {i}: Level {a} and Level {b} look alike and play back to back")
        if len(all_stories) >= ENTRIES and len(set(l)) != ENTRIES:
            problems.append(f"list {i} repeats a story")
    for n in all_stories:
        missing = sum(n not in l for l in lists)
        if missing > 1:
            problems.append(f"Level {n} is left out of {missing} lists")
    return problems


SHEETS = ROOT / "docs/levels/README.md"
SHEETS_INTRO = (
    "The stories below are in the order of play list 1, the order a new player meets them, then\n"
    "the ones list 1 leaves out. `tools/play_lists/make_lists.py` writes them in that order and\n"
    "keeps each story's line; a new story's line may be added at the end as\n"
    "``- `levelN.png`: title. What happens.``, and the script puts it in its place.\n"
)


def read_sheets(text):
    """The part before the stories, and each story's (title, what happens) by level."""
    lines = text.splitlines()
    head, entries, current = [], {}, None
    for line in lines:
        bullet = re.match(r"- `level(\d+)\.png`: (.*)", line)
        heading = re.match(r"### (?:\d+\. )?Level (\d+): (.*?)(?: \((?:not in list 1|never in a list)\))?$", line)
        if bullet:
            current = int(bullet.group(1))
            entries[current] = ["", bullet.group(2)]
        elif heading:
            current = int(heading.group(1))
            entries[current] = [heading.group(2), ""]
        elif current is None:
            head.append(line)
        elif line.strip() and not line.startswith("!["):
            entries[current][1] = (entries[current][1] + " " + line.strip()).strip()
    # The paragraph on the order is written anew each time.
    head = [l for l in head if l not in SHEETS_INTRO.splitlines()]
    while head and not head[-1].strip():
        head.pop()
    for n, (title, body) in entries.items():
        if not title:  # a bullet: "title. what happens"
            title, _, body = body.partition(". ")
            entries[n] = [title, body]
    return head, entries


def write_sheets(list1):
    head, entries = read_sheets(SHEETS.read_text())
    out = head + ["", *SHEETS_INTRO.splitlines()]
    order = [n for n in list1 if n in entries]
    order += sorted(n for n in entries if n not in order)
    for n in order:
        title, body = entries[n]
        place = f"{list1.index(n) + 1}. " if n in list1 else ""
        note = "" if n in list1 else (" (never in a list)" if n == 31 else " (not in list 1)")
        out += ["", f"### {place}Level {n}: {title}{note}", "", f"![Level {n}](level{n}.png)"]
        if (SHEETS.parent / f"level{n}_4x3.png").exists():
            out += ["", f"![Level {n} on a 4:3 screen](level{n}_4x3.png)"]
        out += ["", body]
    SHEETS.write_text("\n".join(out) + "\n")
    missing = [n for n in list1 if n not in entries]
    if missing:
        print("docs/levels/README.md has no line for " + ", ".join(f"Level {n}" for n in missing))


def main():
    path = ROOT / "assets/data/Data_Level.json"
    text = path.read_text()
    all_stories, length = stories(), lengths()
    lists = [make_list(index, all_stories, length) for index in range(1, LISTS + 1)]
    problems = check(lists, all_stories)
    if problems:
        raise SystemExit("play lists not written:\n  " + "\n  ".join(problems))
    for index, l in enumerate(lists, 1):
        line = "[" + ", ".join(str(n) for n in l) + "]"
        text = re.sub(r'("list_Level_%d":\s*)\[[^\]]*\]' % index, lambda m: m.group(1) + line, text)
    path.write_text(text)
    write_sheets(lists[0])
    print(f"play lists written over {len(all_stories)} stories; the contact sheets in list 1's order")


if __name__ == "__main__":
    main()
