#!/usr/bin/env python3
"""Runs d88cut on every D88 file of an interop folder and checks the outputs
against its manifest.json: the exact set of files, the SHA-256 of each,
nothing on standard error, and exit status 0. Given d88merge too, it also
merges each file on its own and checks that d88cut cuts the same files from
the merged file, and says whether it came back byte for byte."""

import hashlib
import json
import os
import subprocess
import sys
import tempfile


def command(tool):
    """The words that start a tool: its path, or a list such as ["wine", "d88cut.exe"]."""
    words = [tool] if isinstance(tool, str) else list(tool)
    return words[:-1] + [os.path.abspath(words[-1])]


def cut(tool, path):
    """d88cut's run on path, and the SHA-256 of each file it wrote."""
    with tempfile.TemporaryDirectory() as scratch:
        run = subprocess.run(command(tool) + [os.path.abspath(path)], cwd=scratch,
                             stdin=subprocess.DEVNULL, capture_output=True)
        written = {}
        for name in sorted(os.listdir(scratch)):
            with open(os.path.join(scratch, name), "rb") as f:
                written[name] = hashlib.sha256(f.read()).hexdigest()
    return run, written


def merge_problems(merge, tool, path, written):
    """What is wrong with d88merge's merge of path on its own, and how it came back."""
    with tempfile.TemporaryDirectory() as scratch:
        merged = os.path.join(scratch, "merged.d88")
        run = subprocess.run(command(merge) + ["-o", merged, os.path.abspath(path)],
                             stdin=subprocess.DEVNULL, capture_output=True)
        # Status 1 says a record stays unresolved, as on a disk dumped with read errors.
        if run.returncode not in (0, 1) or run.stderr or not os.path.exists(merged):
            return [f"d88merge: exit status {run.returncode}, standard error {run.stderr!r}"], ""
        with open(merged, "rb") as a, open(path, "rb") as b:
            same = a.read() == b.read()
        _, recut = cut(tool, merged)
    problems = [] if recut == written else ["d88cut cuts other files from the merged file"]
    return problems, "written back byte for byte" if same else "laid out anew"


def check(tool, folder, merge=None):
    with open(os.path.join(folder, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    failures = 0
    for disk in sorted(manifest):
        expected = manifest[disk]
        run, written = cut(tool, os.path.join(folder, disk))
        problems = []
        if run.returncode != 0:
            problems.append(f"exit status {run.returncode}")
        if run.stderr:
            problems.append(f"standard error: {run.stderr!r}")
        if sorted(written) != sorted(expected):
            problems.append(f"files {sorted(written)}, expected {sorted(expected)}")
        problems += [f"{name}: wrong SHA-256" for name in sorted(expected)
                     if name in written and written[name] != expected[name]]
        merged = ""
        if merge is not None:
            found, merged = merge_problems(merge, tool, os.path.join(folder, disk), written)
            problems += found
            merged = f"; merged alone: {merged}" if merged else ""
        print(f"{'ok' if not problems else 'FAILED'}: {disk} ({len(written)} files{merged})")
        for problem in problems:
            print(f"  {problem}")
        failures += bool(problems)
    print(f"interop: {len(manifest) - failures} passed, {failures} failed")
    return failures == 0


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(f"usage: {sys.argv[0]} D88CUT INTEROP_FOLDER [D88MERGE]")
    merge = sys.argv[3] if len(sys.argv) == 4 else None
    sys.exit(0 if check(sys.argv[1], sys.argv[2], merge) else 1)
