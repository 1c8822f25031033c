#!/usr/bin/env python3
"""The build's PO reader keeps every character a message may hold.

usage: po_catalog_test.py CMAKE PO_CATALOG.cmake SCRATCH_DIR

Runs cmake/po_catalog.cmake on a PO file of awkward messages and reads back
the JSON table (the C++ table is written from the same strings): characters
that mean something to CMake's lists, escapes, continuation lines and plural
forms come through, and fuzzy or empty translations stay out.
"""
import json
import subprocess
import sys
from pathlib import Path

PO = r'''# a comment
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=1; plural=0;\n"

msgid "complete; read error in {0} of {1} sectors"
msgstr "完全; {1} セクタ中 {0} セクタに読み取りエラー"

msgid "[st=B0,del] and ] then ["
msgstr "[st=B0,del] と ] と ["

msgid "quote \" backslash \\ tab \t line\n"
msgstr "引用符 \" 逆斜線 \\ タブ \t 改行\n"

msgid ""
"joined "
"lines"
msgstr ""
"つないだ"
"行"

#, fuzzy
msgid "fuzzy"
msgstr "あいまい"

msgid "untranslated"
msgstr ""

#. a translator's note
msgid "{0} sector"
msgid_plural "{0} sectors"
msgstr[0] "{0} セクタ"
msgid "no blank line before"
msgstr "空行なし"
'''

EXPECTED = {
    "complete; read error in {0} of {1} sectors": "完全; {1} セクタ中 {0} セクタに読み取りエラー",
    "[st=B0,del] and ] then [": "[st=B0,del] と ] と [",
    'quote " backslash \\ tab \t line\n': '引用符 " 逆斜線 \\ タブ \t 改行\n',
    "joined lines": "つないだ行",
    "{0} sector": "{0} セクタ",
    "no blank line before": "空行なし",
}


def main():
    cmake, script, scratch = sys.argv[1], sys.argv[2], Path(sys.argv[3])
    scratch.mkdir(parents=True, exist_ok=True)
    po = scratch / "awkward.po"
    po.write_text(PO, encoding="utf-8")
    cpp, table = scratch / "awkward.cpp", scratch / "awkward.json"
    subprocess.run(
        [cmake, f"-DPO={po}", "-DTABLE=AWKWARD", f"-DCPP={cpp}", f"-DJSON={table}", "-P", script], check=True
    )
    got = json.loads(table.read_text(encoding="utf-8"))
    if got != EXPECTED:
        for key in sorted(set(got) | set(EXPECTED)):
            if got.get(key) != EXPECTED.get(key):
                print(f"{key!r}: {got.get(key)!r}, expected {EXPECTED.get(key)!r}")
        sys.exit(1)
    rows = cpp.read_text(encoding="utf-8")
    for needle in ('{"{0} sector", "{0} sectors", "{0} セクタ"}', '"quote \\" backslash \\\\ tab \\t line\\n"'):
        if needle not in rows:
            sys.exit(f"the C++ table lacks {needle}")


if __name__ == "__main__":
    main()
