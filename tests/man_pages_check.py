#!/usr/bin/env python3
"""Checks the Japanese man pages as `man -L ja` shows them in a UTF-8 locale
on an 80-column terminal, from the man folder MANDIR (an installed prefix's
share/man, or a package's usr/share/man): each page is the Japanese one,
groff says nothing about it, no line is wider than 80 columns (a wide
character taking 2), and no sentence is followed by a space before the
next one (a Japanese sentence broken off its paragraph's line).

usage: man_pages_check.py MANDIR"""

import os
import re
import signal
import subprocess
import sys
import unicodedata

PAGES = ("d88cut", "d88info", "d88merge")
WIDTH = 80
# A full stop, a space, then a Japanese character (kana, kanji, full-width forms).
SPACED_SENTENCE = re.compile("。 +(?=[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef])")


def columns(line):
    return sum(2 if unicodedata.east_asian_width(ch) in "WF" else 1 for ch in line)


def problems(mandir, page):
    env = dict(os.environ, MANPATH=mandir, MANWIDTH=str(WIDTH), LC_ALL="C.UTF-8")
    env.pop("MANPAGER", None)
    env.pop("PAGER", None)
    # A line groff cannot break can send it round for ever: a page that does
    # not render in a minute fails, and its formatter goes with it.
    man = subprocess.Popen(["man", "-L", "ja", page], env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, start_new_session=True)
    try:
        out, err = man.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        os.killpg(man.pid, signal.SIGKILL)
        man.communicate()
        return [f"man -L ja {page} does not finish in a minute"]
    run = subprocess.CompletedProcess(man.args, man.returncode, out, err)
    text = run.stdout.decode("utf-8", "replace")
    found = []
    if run.returncode != 0 or not re.search(r"^名前$", text, re.M):
        found.append(f"man -L ja {page} does not show the Japanese page (status {run.returncode})")
    if run.stderr.strip():
        found.append(f"man -L ja {page} warns: {run.stderr.decode('utf-8', 'replace').strip()}")
    for number, line in enumerate(text.splitlines(), 1):
        if columns(line) > WIDTH:
            found.append(f"{page} line {number}: {columns(line)} columns: {line.strip()}")
        if SPACED_SENTENCE.search(line):
            found.append(f"{page} line {number}: a space after 。: {line.strip()}")
    return found


def main(mandir):
    found = [problem for page in PAGES for problem in problems(mandir, page)]
    for problem in found:
        print(problem)
    print(f"man -L ja: {len(PAGES)} pages from {mandir}, {'ok' if not found else 'not ok'}")
    return not found


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.splitlines()[-1])
    sys.exit(0 if main(sys.argv[1]) else 1)
