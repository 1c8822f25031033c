#!/usr/bin/env python3
"""Runs each example command of the READMEs and the man pages, in a folder of
the dumps `make_sample --examples` writes, and compares what it prints with
the text shown under it: the English documents' under the C locale, the
Japanese ones' (README.ja.md, man/ja/) under a Japanese UTF-8 locale, and
each Japanese document must show the example commands and the table figures
its English twin shows. A line "…" (or "...") stands for any number of
lines; a line with "…" (or " ... ") inside it for any text between its two
ends. Without an elision at its end, the output must end where the text
does. `find` lists a folder in no set order, so its lines are compared
sorted. A command whose program is missing here (jq) is skipped, and said.

usage: doc_examples.py SOURCE_DIR TOOLS_DIR MAKE_SAMPLE"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ELLIPSES = ("…", "...")


def unroff(line):
    for escape, text in (("\\(aq", "'"), ("\\(mu", "×"), ("\\-", "-"), ("\\&", ""), ("\\e", "\\")):
        line = line.replace(escape, text)
    return line


def unfinished(command):
    """Whether a shell command goes on on the next line: it ends in a pipe
    or a backslash, or a quote of it is still open."""
    return command.endswith(("|", "\\")) or command.count("'") % 2 == 1


def man_examples(path):
    """(command, expected lines) of every "$ " line between .nf and .fi; a
    command too long for one line goes on on the lines after it."""
    examples, inside = [], False
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line == ".nf":
                inside, current = True, None
            elif line == ".fi":
                if current is not None and not current[1] and unfinished(current[0]):
                    sys.exit(f"{path}: the example command {current[0]!r} is not finished")
                inside = False
            elif inside and current is not None and not current[1] and unfinished(current[0]):
                examples[-1] = current = (current[0] + "\n" + unroff(line), [])
            elif inside and line.startswith("$ "):
                current = (unroff(line[2:]), [])
                examples.append(current)
            elif inside and current is not None:
                current[1].append(unroff(line))
    return examples


def readme_blocks(path):
    """As readme_examples, with each block's commands kept apart from the next block's text."""
    examples, inside, current = [], False, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("```"):
                inside, current = not inside, None
            elif inside and line.startswith("$ "):
                current = (line[2:], [])
                examples.append(current)
            elif inside and current is not None:
                current[1].append(line)
    return examples


def matches(shown, line):
    if shown == line:
        return True
    for ellipsis in ELLIPSES:
        marker = ellipsis if ellipsis == "…" else " ... "
        if marker in shown:
            head, tail = shown.split(marker, 1)
            if ellipsis != "…":
                head, tail = head + " ", " " + tail
            return len(line) >= len(head) + len(tail) and line.startswith(head) and line.endswith(tail)
    return False


def differences(shown, printed):
    """Why the printed lines are not what the shown lines say, or None."""
    at, gap = 0, False
    for want in shown:
        if want.strip() in ELLIPSES:
            gap = True
            continue
        while gap and at < len(printed) and not matches(want, printed[at]):
            at += 1
        if at >= len(printed):
            return f"no line {want!r}"
        if not matches(want, printed[at]):
            return f"{printed[at]!r} where the text shows {want!r}"
        at, gap = at + 1, False
    if shown and not gap and at < len(printed):
        return f"more lines than shown, from {printed[at]!r}"
    return None


# Each English document and its Japanese twin.
TWINS = [("README.md", "README.ja.md")] + [
    (os.path.join("man", page), os.path.join("man", "ja", page)) for page in ("d88cut.1.in", "d88info.1.in", "d88merge.1.in")]


def read_examples(source, name):
    reader = readme_blocks if name.endswith(".md") else man_examples
    return reader(os.path.join(source, name))


def documents(source):
    """(name, language, examples) of every document."""
    for english, japanese in TWINS:
        yield english, "en", read_examples(source, english)
        yield japanese, "ja", read_examples(source, japanese)


def unquoted(command):
    """The command with its quoted words left empty (a twin greps for the
    words of its own language) and on one line (a twin may fold it)."""
    return re.sub(r"\s*\\?\n\s*", " ", re.sub(r"'[^']*'|\"[^\"]*\"", "''", command))


FIGURE = re.compile(r"[0-9][0-9.,\-]*( ?(ns|ms|MiB|KiB|MB|KB|GiB))?")


def table_figures(source, name):
    """The table cells that are a figure alone (`44 ms`, `1,234`), in order: a
    Markdown table's cells, or the fields of a man page's tbl table."""
    figures, inside = [], False
    with open(os.path.join(source, name), encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line in (".TS", ".TE"):
                inside = line == ".TS"
            elif line.startswith("|") or (inside and "\t" in line):
                cells = line.strip("|").split("|") if line.startswith("|") else line.split("\t")
                figures += [cell.strip() for cell in cells if FIGURE.fullmatch(cell.strip())]
    return figures


def twin_differences(source):
    """Why a Japanese document's example commands or table figures are not
    its English twin's, for each twin."""
    for english, japanese in TWINS:
        commands = [[unquoted(command) for command, _ in read_examples(source, name)] for name in (english, japanese)]
        if commands[0] != commands[1]:
            extra = [c for c in commands[0] if c not in commands[1]] + [c for c in commands[1] if c not in commands[0]]
            yield japanese, f"its example commands are not those of {english}: {extra[:1] or 'their order differs'}"
        figures = [table_figures(source, name) for name in (english, japanese)]
        if figures[0] != figures[1]:
            at = next((i for i, pair in enumerate(zip(*figures)) if pair[0] != pair[1]), min(map(len, figures)))
            shown = [f[at] if at < len(f) else "nothing" for f in figures]
            yield japanese, f"its tables show {shown[1]} where {english} shows {shown[0]} (figure {at + 1})"


def environment(tools, language):
    """The tools' environment: a locale that chooses `language`, and no other
    locale variable that could choose for it."""
    env = {name: value for name, value in os.environ.items()
           if name not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG")}
    env["PATH"] = os.path.abspath(tools) + os.pathsep + os.environ.get("PATH", "")
    if language == "ja":
        env["LANG"] = "ja_JP.UTF-8"
    else:
        env["LC_ALL"] = "C.UTF-8"
    return env


def main(source, tools, make_sample):
    examples = [(name, language, example) for name, language, found in documents(source) for example in found]
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run([make_sample, "--examples", scratch], check=True)
        # The README runs make_sample from a build folder.
        os.makedirs(os.path.join(scratch, "build", "sample"))
        os.symlink(os.path.abspath(make_sample), os.path.join(scratch, "build", "sample", "make_sample"))
        for where, language, (command, shown) in examples:
            missing = [tool for tool in ("jq",) if re.search(rf"\| *{tool}\b", command) and not shutil.which(tool)]
            if missing:
                print(f"skipped: {where}: {command} (no {missing[0]} here)")
                continue
            run = subprocess.run(["bash", "-c", command], cwd=scratch, env=environment(tools, language),
                                 stdin=subprocess.DEVNULL, capture_output=True)
            printed = run.stdout.decode("utf-8", "replace").splitlines()
            if command.startswith("find "):
                shown, printed = sorted(shown), sorted(printed)
            problem = differences(shown, printed)
            print(f"{'ok' if problem is None else 'FAILED'}: {where}: {command}")
            if problem is not None:
                print(f"  {problem}")
                failures += 1
    for where, problem in twin_differences(source):
        print(f"FAILED: {where}: {problem}")
        failures += 1
    print(f"examples: {len(examples) - failures} shown right or skipped, {failures} not")
    return failures == 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__.splitlines()[-1])
    sys.exit(0 if main(*sys.argv[1:]) else 1)
