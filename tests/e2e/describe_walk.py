#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# --describe on the walk of tests/describe_walk.json, in Serbian and English: after the file's
# first line (its language and look), one block for each key that says something, in order, each
# the table's lines (# a number, * the rest of the line). The page's live region is held to the
# same table by the page's test.
#
#   describe_walk.py BROWNIAN TABLE WORKDIR
import json
import os
import re
import subprocess
import sys

brownian, table_path, work = sys.argv[1:4]
os.makedirs(work, exist_ok=True)
steps = json.load(open(table_path, encoding="utf-8"))["steps"]


def shape(line):
    return re.sub(r"[0-9][0-9.e]*", "#", line)


def matches(got, want):
    if want.endswith("*"):
        return shape(got).startswith(shape(want[:-1]))
    return shape(got) == shape(want)


failed = False
for lang in ("sr", "en"):
    words = []
    expected = []
    for s in steps:
        if s.get("page"):
            continue
        if s["word"]:
            # The animation's keys a few frames apart, as a person types them.
            words.append(("wait 10 " if s.get("animation") else "") + s["word"])
        if s[lang]:
            expected.append((s["what"], s[lang]))
    keys = os.path.join(work, f"walk_{lang}.keys")
    out = os.path.join(work, f"walk_{lang}.txt")
    with open(keys, "w") as f:
        f.write("\n".join(words) + "\nright right right enter\n")
    subprocess.run([brownian, "--headless", "--seed", "7", "--lang", lang, "--keys", keys,
                    "--describe", out], check=True)
    blocks = open(out, encoding="utf-8").read().split("\n\n")
    header = f"# brownian: what the screen says, a block each time it changes (language {lang}, look default)"
    if blocks[0] != header:
        print(f"{lang}: the first line is {blocks[0]!r}")
        failed = True
    said = [b.split("\n") for b in blocks[1:] if b.strip()]
    for n, (what, want) in enumerate(expected):
        got = said[n] if n < len(said) else []
        if len(got) != len(want) or not all(matches(g, w) for g, w in zip(got, want)):
            print(f"{lang}: {what}: said {got}, wanted {want}")
            failed = True
            break
    # After the walk, the program's end: the menu's items, Kraj last.
    if len(said) != len(expected) + 3:
        print(f"{lang}: {len(said)} blocks, wanted {len(expected) + 3}")
        failed = True
sys.exit(1 if failed else 0)
