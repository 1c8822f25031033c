#!/usr/bin/env python3
"""The catalog check finds each fault it is there for, in a small tree of
sources and PO files, and nothing in the same tree without the fault.

usage: catalog_check_test.py
"""
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import catalog_check  # noqa: E402

HEADER = 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n'

FILES = {
    "info/main.cpp": """
// translate(language, "in a comment, no message")
const char* a = translate(language, "no FILE given");
std::string b = fillIn(translate(language, "cannot open {0}: {1}"), {path, why});
const char* c = translatePlural(language, "{0} sector", "{0} sectors", n);
const char* d = catalogMessage("unknown");
const char* e = translate(language, words[k]);
""",
    "web/page/card.js": "const f = t(lang, 'Remove {0}', name);\nconst g = tn(lang, '{0} dump', '{0} dumps', n, n);\n",
    "web/page/index.html": '<p data-msg="Load files">Load files</p>\n',
    "po/d88cut.pot": HEADER + """
msgid "no FILE given"
msgstr ""

msgid "cannot open {0}: {1}"
msgstr ""

msgid "{0} sector"
msgid_plural "{0} sectors"
msgstr[0] ""
msgstr[1] ""

msgid "unknown"
msgstr ""

msgid "Remove {0}"
msgstr ""

msgid "{0} dump"
msgid_plural "{0} dumps"
msgstr[0] ""
msgstr[1] ""

msgid "Load files"
msgstr ""
""",
    "po/ja.po": HEADER + """
msgid "no FILE given"
msgstr "FILE が指定されていません"

msgid "cannot open {0}: {1}"
msgstr "{0} を開けません: {1}"

msgid "{0} sector"
msgid_plural "{0} sectors"
msgstr[0] "{0} セクタ"

msgid "unknown"
msgstr "不明"

msgid "Remove {0}"
msgstr "{0} を取り除く"

msgid "{0} dump"
msgid_plural "{0} dumps"
msgstr[0] "ダンプ {0} 個"

msgid "Load files"
msgstr "ファイルの読み込み"
""",
}

# (what is wrong, file, text replaced, its replacement, the problem reported)
FAULTS = [
    ("a translation left empty", "po/ja.po", '"不明"', '""', "no Japanese for 'unknown'"),
    ("a fuzzy translation", "po/ja.po", 'msgid "unknown"', '#, fuzzy\nmsgid "unknown"',
     "no Japanese for 'unknown'"),
    ("a message with no Japanese", "po/ja.po", 'msgid "Load files"\nmsgstr "ファイルの読み込み"\n', "",
     "no Japanese for 'Load files'"),
    ("a placeholder dropped", "po/ja.po", '"{0} を開けません: {1}"', '"{0} を開けません"',
     "the Japanese of 'cannot open {0}: {1}' has ['{0}']"),
    ("a placeholder made up", "po/ja.po", '"不明"', '"不明 {0}"', "the Japanese of 'unknown' has ['{0}']"),
    ("a C++ message missing from the template", "info/main.cpp", '"no FILE given"', '"no FILE at all"',
     "the code's 'no FILE at all' is not in po/d88cut.pot"),
    ("a page message missing from the template", "web/page/card.js", "'Remove {0}'", "'Drop {0}'",
     "the code's 'Drop {0}' is not in po/d88cut.pot"),
    ("an HTML message missing from the template", "web/page/index.html", 'data-msg="Load files"',
     'data-msg="Load the files"', "the code's 'Load the files' is not in po/d88cut.pot"),
    ("a message no code uses", "info/main.cpp", 'catalogMessage("unknown")', '"unknown"',
     "no code uses 'unknown'"),
    ("a plural the code words otherwise", "web/page/card.js", "'{0} dumps'", "'{0} dump files'",
     "the code's plural of '{0} dump' is '{0} dump files'"),
    ("a Japanese message the template lacks", "po/ja.po", 'msgid "unknown"', 'msgid "unknown"\nmsgstr "不明"\n\nmsgid "gone"',
     "po/ja.po has 'gone', which the template lacks"),
]


def tree(root, changes=()):
    for name, text in FILES.items():
        for file, old, new in changes:
            if file == name:
                assert old in text, f"{old!r} not in {name}"
                text = text.replace(old, new, 1)
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def update_problems(root):
    """Why --update, run twice over files that carry references to messages
    no code has (left after the header or of an entry gone), does not bring
    the tree to one state that keeps the header and drops those references."""
    problems = []
    for name in ("po/d88cut.pot", "po/ja.po"):
        path = root / name
        path.write_text(path.read_text(encoding="utf-8").replace(
            HEADER, HEADER + "\n#: gone/first.cpp\n\n#: gone/second.cpp\n", 1), encoding="utf-8")
    catalog_check.update(root)
    once = {name: (root / name).read_text(encoding="utf-8") for name in ("po/d88cut.pot", "po/ja.po")}
    catalog_check.update(root)
    for name, text in once.items():
        if (root / name).read_text(encoding="utf-8") != text:
            problems.append(f"a second --update changed {name}")
        if "gone/" in text:
            problems.append(f"--update kept the references of no message in {name}")
        if not text.startswith(HEADER + "\n#: info/main.cpp\nmsgid \"no FILE given\"\n"):
            problems.append(f"--update did not keep {name}'s header, then the first message: {text[:160]!r}")
    return problems + catalog_check.check(root)


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        whole = Path(scratch) / "whole"
        tree(whole)
        problems = catalog_check.check(whole)
        if problems:
            print(f"the tree without a fault: {problems}")
            failures += 1
        updated = Path(scratch) / "updated"
        tree(updated)
        for problem in update_problems(updated):
            print(problem)
            failures += 1
        for k, (what, file, old, new, expected) in enumerate(FAULTS):
            root = Path(scratch) / str(k)
            tree(root, [(file, old, new)])
            problems = catalog_check.check(root)
            if not any(problem.startswith(expected) for problem in problems):
                print(f"{what}: expected {expected!r}, found {problems}")
                failures += 1
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
