#!/usr/bin/env python3
"""Checks the Japanese words against the glossary at the top of po/ja.po:
each of its lines "#   = USE / NOT / NOT ..." (pairs of one line apart by
";") names the word to use and the words it replaces, and a replaced word
must not appear in a translation of po/ja.po (the C library's own words,
those of catalog/system_words.cpp, aside), in README.ja.md or in a page of
man/ja/; a line "#   =po ..." holds for the translations alone.

usage: glossary_check.py SOURCE_DIR"""

import re
import sys
from pathlib import Path

PAIR_LINE = re.compile(r"^#   =(po)? (.+)$", re.M)
SYSTEM_WORDS = "catalog/system_words.cpp"


def pairs(glossary):
    """[(use, [not, ...], catalog only)] of the glossary's "=" lines ("=po"
    for a pair that holds in the catalog alone)."""
    found = []
    for scope, line in PAIR_LINE.findall(glossary):
        for pair in line.split(";"):
            words = [word.strip() for word in pair.split(" / ")]
            if len(words) < 2 or not all(words):
                raise SystemExit(f"po/ja.po: not a glossary pair: {pair.strip()!r}")
            found.append((words[0], words[1:], scope == "po"))
    return found


def po_texts(path):
    """(line, translation) of each entry of a PO file but the C library's."""
    texts = []
    number = 0
    for block in path.read_text(encoding="utf-8").split("\n\n"):
        lines = block.split("\n")
        first = number + 1
        number += len(lines) + 1
        if any(line.startswith("#:") and SYSTEM_WORDS in line for line in lines):
            continue
        translation, inside = [], False
        for k, line in enumerate(lines):
            if line.startswith("msgstr"):
                inside = True
                translation.append((first + k, line[line.index('"'):]))
            elif inside and line.startswith('"'):
                translation.append((first + k, line))
            elif not line.startswith('"'):
                inside = False
        texts += [(at, re.sub(r'^"|"$', "", text).replace("\\n", "")) for at, text in translation]
    return texts


def documents(source):
    """(name, [(line, text)]) of each document the glossary covers."""
    yield "po/ja.po", po_texts(source / "po" / "ja.po")
    names = [source / "README.ja.md"] + sorted((source / "man" / "ja").glob("*.1.in"))
    for path in names:
        lines = path.read_text(encoding="utf-8").splitlines()
        yield path.relative_to(source).as_posix(), list(enumerate(lines, 1))


def check(source):
    glossary = (source / "po" / "ja.po").read_text(encoding="utf-8")
    table = pairs(glossary[: glossary.index('msgid ""')])
    problems = []
    for name, lines in documents(source):
        for number, text in lines:
            for use, replaced, catalog_only in table:
                if catalog_only and name != "po/ja.po":
                    continue
                for word in replaced:
                    if word in text:
                        problems.append(f"{name}:{number}: {word!r} where the glossary uses {use!r}")
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    problems = check(Path(sys.argv[1]))
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
