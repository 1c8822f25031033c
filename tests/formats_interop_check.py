#!/usr/bin/env python3
"""Reads every file of a folder of disk images made by an independent writer
(HFE, IMD, raw, SCP beside the D88 files they were made from) and checks them
against its manifest.json: each file whose entry has reads_as must read as
that D88 file. d88merge converts the file to D88 on its own (a merge of one
dump), and the records of every track are compared in order: C, H, R, N,
density, deleted mark, status and data; a raw image holds the data alone.
Also checks the SHA-256 of every file, and that d88info names the format.
A format the tools cannot read yet is skipped, and said to be. And the other
way: d88merge writes each raw image's D88 as that very raw image, and each IMD
file's D88 as its tracks byte for byte (after the comment, which dates and
names the writer).

usage: formats_interop_check.py D88MERGE D88INFO FOLDER"""

import hashlib
import json
import os
import struct
import subprocess
import sys
import tempfile

HEADER_SIZE = 688
MAX_TRACKS = 164
NOT_READ_YET = "cannot be read yet"
LABELS = {"hfe": "HFE v", "imd": "IMD ", "raw": "raw ", "scp": "SCP"}


def records(image):
    """{track: [(c, h, r, n, density, deleted, status, data), ...]} of a D88
    file's first image, each track walked as its count says."""
    disk_size = struct.unpack_from("<I", image, 28)[0]
    offsets = struct.unpack_from(f"<{MAX_TRACKS}I", image, 32)
    tracks = {}
    for track, offset in enumerate(offsets):
        if offset == 0 or offset >= disk_size:
            continue
        found, position, count = [], offset, None
        while position + 16 <= disk_size and (count is None or len(found) < count):
            c, h, r, n, sectors, density, deleted, status = struct.unpack_from("<4BH3B", image, position)
            size = struct.unpack_from("<H", image, position + 14)[0]
            count = sectors if count is None else count
            found.append((c, h, r, n, density, deleted, status,
                          bytes(image[position + 16:position + 16 + size])))
            position += 16 + size
        if found:
            tracks[track] = found
    return tracks


def problems_of(entry, folder, merge, info):
    path = os.path.join(folder, entry["file"])
    with open(path, "rb") as f:
        data = f.read()
    problems = []
    if hashlib.sha256(data).hexdigest() != entry["sha256"]:
        problems.append("its SHA-256 is not the manifest's")
    if "reads_as" not in entry:
        return problems, False
    with open(os.path.join(folder, entry["reads_as"]), "rb") as f:
        expected = records(f.read())
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "read.d88")
        run = subprocess.run([merge, "-o", out, path], stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, errors="replace")
        if NOT_READ_YET in run.stderr:
            return problems, True
        if run.returncode != 0 or not os.path.exists(out):
            return problems + [f"d88merge -o failed: {run.stderr.strip()}"], False
        with open(out, "rb") as f:
            got = records(f.read())
    report = subprocess.run([info, path], stdin=subprocess.DEVNULL, capture_output=True,
                            text=True, errors="replace")
    label = LABELS.get(entry["format"], "")
    if not report.stdout.startswith("format: " + label):
        problems.append(f"d88info's report starts {report.stdout[:30]!r}")
    if entry["format"] == "raw":
        expected = {t: [r[7] for r in rs] for t, rs in expected.items()}
        got = {t: [r[7] for r in rs] for t, rs in got.items()}
    for track in sorted(set(expected) | set(got)):
        want, have = expected.get(track, []), got.get(track, [])
        if want != have:
            problems.append(f"track {track}: {len(have)} records differ from the {len(want)} of "
                            f"{entry['reads_as']}" + first_difference(want, have))
            break
    return problems, False


def written_problems(entry, folder, merge):
    """What differs when d88merge writes the entry's D88 in the entry's format
    (raw and IMD, which lay a disk out one way alone)."""
    if entry["format"] not in ("raw", "imd") or "reads_as" not in entry:
        return []
    with open(os.path.join(folder, entry["file"]), "rb") as f:
        theirs = f.read()
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "written" + os.path.splitext(entry["file"])[1])
        run = subprocess.run([merge, "-o", out, os.path.join(folder, entry["reads_as"])],
                             stdin=subprocess.DEVNULL, capture_output=True, text=True,
                             errors="replace")
        if not os.path.exists(out):
            return [f"d88merge -o {os.path.basename(out)} {entry['reads_as']} failed: "
                    f"{run.stderr.strip()}"]
        with open(out, "rb") as f:
            ours = f.read()
    if entry["format"] == "imd":
        theirs, ours = theirs[theirs.find(b"\x1a") + 1:], ours[ours.find(b"\x1a") + 1:]
    if ours != theirs:
        return [f"d88merge writes {entry['reads_as']} as other bytes than {entry['file']}"]
    return []


def first_difference(want, have):
    for k, (a, b) in enumerate(zip(want, have)):
        if a != b:
            if isinstance(a, tuple) and a[:7] != b[:7]:
                return f"; record {k}: {b[:7]} for {a[:7]}"
            return f"; record {k}: other data"

    return ""


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    merge, info, folder = (os.path.abspath(a) for a in sys.argv[1:])
    with open(os.path.join(folder, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    failed = False
    for entry in manifest["files"]:
        problems, skipped = problems_of(entry, folder, merge, info)
        if not skipped:
            problems += written_problems(entry, folder, merge)
        verdict = "FAIL" if problems else "skipped, format not read yet" if skipped else "ok"
        print(f"{entry['file']}: {verdict}")
        for problem in problems:
            print(f"  {problem}")
        failed = failed or bool(problems)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
