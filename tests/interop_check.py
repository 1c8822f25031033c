#!/usr/bin/env python3
"""Runs d88cut on every D88 file of an interop folder and checks the outputs
against its manifest.json: the exact set of files, the SHA-256 of each,
nothing on standard error, and exit status 0."""

import hashlib
import json
import os
import subprocess
import sys
import tempfile


def check(tool, folder):
    with open(os.path.join(folder, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    failures = 0
    for disk in sorted(manifest):
        expected = manifest[disk]
        with tempfile.TemporaryDirectory() as scratch:
            run = subprocess.run([os.path.abspath(tool), os.path.abspath(os.path.join(folder, disk))], cwd=scratch,
                                 stdin=subprocess.DEVNULL, capture_output=True)
            written = {}
            for name in sorted(os.listdir(scratch)):
                with open(os.path.join(scratch, name), "rb") as f:
                    written[name] = hashlib.sha256(f.read()).hexdigest()
        problems = []
        if run.returncode != 0:
            problems.append(f"exit status {run.returncode}")
        if run.stderr:
            problems.append(f"standard error: {run.stderr!r}")
        if sorted(written) != sorted(expected):
            problems.append(f"files {sorted(written)}, expected {sorted(expected)}")
        problems += [f"{name}: wrong SHA-256" for name in sorted(expected)
                     if name in written and written[name] != expected[name]]
        print(f"{'ok' if not problems else 'FAILED'}: {disk} ({len(written)} files)")
        for problem in problems:
            print(f"  {problem}")
        failures += bool(problems)
    print(f"interop: {len(manifest) - failures} passed, {failures} failed")
    return failures == 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(f"usage: {sys.argv[0]} D88CUT INTEROP_FOLDER")
    sys.exit(0 if check(sys.argv[1], sys.argv[2]) else 1)
