#!/usr/bin/env python3
"""Checks the message catalog against itself and against the code.

usage: catalog_check.py SOURCE_DIR [CATALOG_JA.json]
       catalog_check.py --update SOURCE_DIR

Fails when a message of po/d88cut.pot has no Japanese in po/ja.po (or a
fuzzy one), when po/ja.po holds a message the template lacks, when a
translation drops or invents a placeholder of the English, and when a message
the code uses is missing from the template or the template holds one that no
code uses. The code's messages are the string literals of translate(),
translatePlural() and catalogMessage() in C++, of t(), tn() and catalogMessage() in the page's
JavaScript (and catalogMessage() in web/build.mjs, for a word the build writes into the page),
and the data-msg attributes of its HTML. With the build's
CATALOG_JA.json, also when the build's table is not every translation of
po/ja.po, character for character.

--update writes po/d88cut.pot afresh from the code, its messages in the order
of the code, and brings po/ja.po into the same order: a new message gets an
empty translation (which the check then asks for), one the code dropped goes.
"""
import json
import re
import sys
from pathlib import Path

PLACEHOLDER = re.compile(r"\{\d+\}")
CPP_DIRS = ["catalog", "frontend", "info", "merge", "report", "web", "extract", "d88", "formats", "platform"]


def unescape(text):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


class Entry:
    def __init__(self):
        self.msgid = None
        self.plural = None
        self.msgstr = []
        self.fuzzy = False
        self.line = 0


def read_po(path):
    """The entries of a PO file but its header, by msgid."""
    entries = {}
    entry, field = Entry(), None

    def finish():
        nonlocal entry, field
        if entry.msgid:
            if entry.msgid in entries:
                raise SystemExit(f"{path}:{entry.line}: {entry.msgid!r} is there twice")
            entries[entry.msgid] = entry
        entry, field = Entry(), None

    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            if field is not None:
                finish()
            if line.startswith("#,") and "fuzzy" in line:
                entry.fuzzy = True
            continue
        match = re.fullmatch(r'(msgid|msgid_plural|msgstr(?:\[\d+\])?)\s+"(.*)"', line)
        if match:
            keyword, text = match.groups()
            if keyword == "msgid" and field is not None:
                fuzzy = entry.fuzzy
                finish()
                entry.fuzzy = fuzzy
            if keyword == "msgid":
                entry.msgid, entry.line = "", number
            elif keyword == "msgid_plural":
                entry.plural = ""
            else:
                entry.msgstr.append("")
            field = keyword
        else:
            match = re.fullmatch(r'"(.*)"', line)
            if not match or field is None:
                raise SystemExit(f"{path}:{number}: not a line of a PO file: {line}")
            text = match.group(1)
        text = unescape(text)
        if field == "msgid":
            entry.msgid += text
        elif field == "msgid_plural":
            entry.plural += text
        else:
            entry.msgstr[-1] += text
    finish()
    return entries


def skip_argument(text, at):
    """The index of the comma that ends the argument starting at `at`, or -1."""
    depth = 0
    while at < len(text):
        ch = text[at]
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            if depth == 0:
                return -1
            depth -= 1
        elif ch == "," and depth == 0:
            return at
        elif ch in "\"'":
            at = text.index(ch, at + 1)
            while text[at - 1] == "\\" and text[at - 2] != "\\":
                at = text.index(ch, at + 1)
        at += 1
    return -1


def literal(text, at, quotes):
    """The string literal (adjacent ones joined) at `at` and the index after
    it, or None when there is no literal there."""
    pattern = re.compile(r"\s*([" + quotes + r"])((?:[^\\\n]|\\.)*?)\1", re.S)
    value, found = "", False
    while True:
        match = pattern.match(text, at)
        if not match:
            return (value, at) if found else None
        value += unescape(match.group(2))
        found, at = True, match.end()
        if quotes == "'\"":  # JavaScript joins no literals by standing them side by side
            return value, at


def without_comments(text, quotes):
    """`text` with its // and /* */ comments blanked, its strings kept."""
    kept, at = [], 0
    token = re.compile(r"//[^\n]*|/\*.*?\*/|([" + quotes + r"])(?:[^\\\n]|\\.)*?\1", re.S)
    for match in token.finditer(text):
        kept.append(text[at : match.start()])
        kept.append(match.group(0) if match.group(1) else " ")
        at = match.end()
    kept.append(text[at:])
    return "".join(kept)


def messages_of_calls(text, names, quotes, takes_language):
    """{msgid: msgid_plural or None} of the calls of `names` in `text`."""
    found = {}
    text = without_comments(text, quotes)
    for match in re.finditer(r"(?<![\w.$])(" + "|".join(names) + r")\s*\(", text):
        at = match.end()
        if takes_language[match.group(1)]:
            comma = skip_argument(text, at)
            if comma < 0:
                continue
            at = comma + 1
        first = literal(text, at, quotes)
        if first is None:
            continue  # a message looked up from a table, marked where it is written
        message, at = first
        plural = None
        if match.group(1) in ("translatePlural", "tn"):
            comma = re.match(r"\s*,", text[at:])
            second = literal(text, at + comma.end(), quotes) if comma else None
            if second is None:
                raise SystemExit(f"{match.group(1)} of {message!r} without a literal plural")
            plural = second[0]
        found[message] = plural
    return found


def code_messages(source):
    """{msgid: (msgid_plural or None, file)} in the order of the code."""
    found = {}
    for folder in CPP_DIRS:
        for path in sorted((source / folder).rglob("*")):
            if "node_modules" in path.parts or "tests" in path.parts:
                continue
            if path.suffix in (".cpp", ".h"):
                calls = messages_of_calls(
                    path.read_text(encoding="utf-8"),
                    ["translate", "translatePlural", "catalogMessage"],
                    '"',
                    {"translate": True, "translatePlural": True, "catalogMessage": False},
                )
                add(found, calls, path.relative_to(source))
    # The page's scripts, and its build's script for the words it writes into the page.
    build = [source / "web" / "build.mjs"] if (source / "web" / "build.mjs").exists() else []
    for path in sorted((source / "web" / "page").glob("*.js")) + build:
        calls = messages_of_calls(
            path.read_text(encoding="utf-8"),
            ["t", "tn", "catalogMessage"],
            "'\"",
            {"t": True, "tn": True, "catalogMessage": False},
        )
        add(found, calls, path.relative_to(source))
    for path in sorted((source / "web" / "page").glob("*.html")):
        calls = {}
        for match in re.finditer(r'\bdata-msg(?:-[\w-]+)?="([^"]*)"', path.read_text(encoding="utf-8")):
            calls[match.group(1).replace("&quot;", '"').replace("&amp;", "&")] = None
        add(found, calls, path.relative_to(source))
    return found


def add(found, calls, path):
    for msgid, plural in calls.items():
        if msgid not in found:
            found[msgid] = (plural, path.as_posix())


def placeholders(text):
    return sorted(set(PLACEHOLDER.findall(text or "")))


def check(source):
    template = read_po(source / "po" / "d88cut.pot")
    japanese = read_po(source / "po" / "ja.po")
    code = code_messages(source)
    problems = []
    for msgid, entry in template.items():
        ja = japanese.get(msgid)
        if ja is None or not ja.msgstr or not all(ja.msgstr) or ja.fuzzy:
            problems.append(f"no Japanese for {msgid!r}")
            continue
        if ja.plural != entry.plural:
            problems.append(f"po/ja.po's plural of {msgid!r} is not the template's")
        english = placeholders(msgid + (entry.plural or ""))
        for form in ja.msgstr:
            if placeholders(form) != english:
                problems.append(f"the Japanese of {msgid!r} has {placeholders(form)}, the English {english}")
        if msgid not in code:
            problems.append(f"no code uses {msgid!r}")
        elif code[msgid][0] != entry.plural:
            problems.append(f"the code's plural of {msgid!r} is {code[msgid][0]!r}, the template's {entry.plural!r}")
    for msgid in japanese:
        if msgid not in template:
            problems.append(f"po/ja.po has {msgid!r}, which the template lacks")
    for msgid in code:
        if msgid not in template:
            problems.append(f"the code's {msgid!r} is not in po/d88cut.pot")
    return problems


def check_table(source, table_path):
    japanese = read_po(source / "po" / "ja.po")
    expected = {msgid: e.msgstr[0] for msgid, e in japanese.items() if e.msgstr and e.msgstr[0] and not e.fuzzy}
    table = json.loads(table_path.read_text(encoding="utf-8"))
    return [
        f"the build's table has {table.get(msgid)!r} for {msgid!r}, po/ja.po {expected.get(msgid)!r}"
        for msgid in sorted(set(expected) | set(table))
        if table.get(msgid) != expected.get(msgid)
    ]


def po_string(keyword, text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    lines = escaped.split("\n")
    pieces = [line + "\\n" for line in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    if len(pieces) <= 1:
        return f'{keyword} "{pieces[0] if pieces else ""}"\n'
    return f'{keyword} ""\n' + "".join(f'"{piece}"\n' for piece in pieces)


def header_of(path):
    """The comments and header entry of a PO file: its lines up to the blank
    line that ends the entry of msgid "", without anything written after it
    (a message's references, or references left of a message gone)."""
    text = path.read_text(encoding="utf-8")
    entry = re.search(r'^msgid ""\n', text, re.M)
    if entry is None:
        raise SystemExit(f"{path}: no header entry")
    end = text.find("\n\n", entry.end())
    head = text[:end] if end >= 0 else text
    return head.rstrip("\n") + "\n"


def update(source):
    code = code_messages(source)
    japanese = read_po(source / "po" / "ja.po")
    template_text = [header_of(source / "po" / "d88cut.pot")]
    japanese_text = [header_of(source / "po" / "ja.po")]
    for msgid, (plural, path) in code.items():
        entry = f"\n#: {path}\n" + po_string("msgid", msgid)
        if plural is not None:
            entry += po_string("msgid_plural", plural)
        template_text.append(entry + (po_string("msgstr[0]", "") + po_string("msgstr[1]", "") if plural is not None else po_string("msgstr", "")))
        ja = japanese.get(msgid)
        translation = ja.msgstr[0] if ja and ja.msgstr else ""
        fuzzy = "#, fuzzy\n" if ja and ja.fuzzy else ""
        japanese_text.append(entry.replace(f"#: {path}\n", f"#: {path}\n{fuzzy}") + po_string("msgstr[0]" if plural is not None else "msgstr", translation))
    (source / "po" / "d88cut.pot").write_text("".join(template_text), encoding="utf-8")
    (source / "po" / "ja.po").write_text("".join(japanese_text), encoding="utf-8")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--update":
        update(Path(sys.argv[2]))
        return
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[2])
    problems = check(Path(sys.argv[1]))
    if len(sys.argv) == 3:
        problems += check_table(Path(sys.argv[1]), Path(sys.argv[2]))
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
