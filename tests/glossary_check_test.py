#!/usr/bin/env python3
"""The glossary check finds a replaced word in each place it covers, at its
line, and nothing in the same tree without it nor in the C library's words.

usage: glossary_check_test.py
"""
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import glossary_check  # noqa: E402

PO = """# Glossary
#   = 収録トラック / 存在するトラック
#   = セクタ / セクター; ヘッダ / ヘッダー
#   =po ( / （
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\\n"

#: catalog/system_words.cpp
msgid "Header"
msgstr "ヘッダー"

#: report/text_report.cpp
msgid "tracks: {0} present"
msgstr ""
"収録トラック:\\n"
" {0}"
"""

FILES = {
    "po/ja.po": PO,
    "README.ja.md": "# d88cut\n\n収録トラック（トラックの番号）を表示する。\n",
    "man/ja/d88info.1.in": ".TH D88INFO 1\n.SH 説明\n各セクタを読む。\n",
}

# (what is wrong, file, text replaced, its replacement, the problem reported)
FAULTS = [
    ("a translation", "po/ja.po", '" {0}"', '" {0} 存在するトラック"', "po/ja.po:17: '存在するトラック'"),
    ("a word of a pair after a ;", "po/ja.po", '"収録トラック:', '"ヘッダー:', "po/ja.po:16: 'ヘッダー'"),
    ("the README", "README.ja.md", "収録トラック", "存在するトラック", "README.ja.md:3: '存在するトラック'"),
    ("a man page", "man/ja/d88info.1.in", "各セクタ", "各セクター", "man/ja/d88info.1.in:3: 'セクター'"),
    ("a pair of the catalog alone", "po/ja.po", '" {0}"', '" （{0}"', "po/ja.po:17: '（'"),
]


def tree(root, change=None):
    for name, text in FILES.items():
        if change and change[0] == name:
            assert change[1] in text, f"{change[1]!r} not in {name}"
            text = text.replace(change[1], change[2], 1)
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        whole = Path(scratch) / "whole"
        tree(whole)
        problems = glossary_check.check(whole)
        if problems:
            print(f"the tree without a fault (the C library's ヘッダー aside): {problems}")
            failures += 1
        for k, (what, name, old, new, expected) in enumerate(FAULTS):
            root = Path(scratch) / str(k)
            tree(root, (name, old, new))
            problems = glossary_check.check(root)
            if [problem for problem in problems if problem.startswith(expected)] != problems or not problems:
                print(f"{what}: expected {expected!r} alone, found {problems}")
                failures += 1
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
