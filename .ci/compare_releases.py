#!/usr/bin/env python3
"""Compares two folders of release files byte for byte, and for a file that
differs names the member inside it that differs, and how: a .deb's ar
members and the tar archives in them, a zip's members, a tar.gz's members
and its gzip header.

usage: .ci/compare_releases.py FIRST_DIR SECOND_DIR"""

import io
import os
import sys
import tarfile
import zipfile


def ar_members(data):
    """(name, header fields, bytes) of each member of an ar archive."""
    assert data[:8] == b"!<arch>\n", "not an ar archive"
    at, members = 8, []
    while at + 60 <= len(data):
        header = data[at:at + 60]
        name = header[:16].decode().strip()
        size = int(header[48:58].decode().strip())
        fields = {"mtime": header[16:28].strip(), "uid": header[28:34].strip(),
                  "gid": header[34:40].strip(), "mode": header[40:48].strip()}
        members.append((name, fields, data[at + 60:at + 60 + size]))
        at += 60 + size + (size % 2)
    return members


def tar_members(data):
    with tarfile.open(fileobj=io.BytesIO(data)) as tar:
        for info in tar.getmembers():
            content = tar.extractfile(info).read() if info.isfile() else b""
            fields = {"mtime": info.mtime, "uid": info.uid, "gid": info.gid, "uname": info.uname,
                      "gname": info.gname, "mode": info.mode, "type": info.type,
                      "link": info.linkname}
            yield info.name, fields, content


def zip_members(data):
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        for info in archive.infolist():
            fields = {"time": info.date_time, "extra": info.extra.hex(),
                      "attributes": info.external_attr, "compression": info.compress_type}
            yield info.filename, fields, archive.read(info)


def open_members(name, data):
    """The members of an archive, or None for a file that is no archive."""
    if name.endswith(".deb") or name.endswith(".a"):
        return ar_members(data)
    if name.endswith(".zip"):
        return list(zip_members(data))
    if name.endswith((".tar.gz", ".tgz", ".tar.xz", ".tar")):
        return list(tar_members(data))
    return None


def header_difference(name, first, second):
    if name.endswith(".gz") and first[:10] != second[:10]:
        return "gzip header (time stamp at bytes 4-7: %d against %d)" % (
            int.from_bytes(first[4:8], "little"), int.from_bytes(second[4:8], "little"))
    return None


def differences(name, first, second, path=""):
    """Lines saying where two versions of one file differ."""
    where = f"{path}{name}"
    if first == second:
        return []
    header = header_difference(name, first, second)
    if header:
        return [f"{where}: {header}"]
    ours, theirs = open_members(name, first), open_members(name, second)
    if ours is None or theirs is None:
        return [f"{where}: contents differ"]
    found = []
    names = [member[0] for member in ours]
    if names != [member[0] for member in theirs]:
        found.append(f"{where}: members differ in name or order: {names} against "
                     f"{[member[0] for member in theirs]}")
    for (member, fields, data), (_, other_fields, other_data) in zip(ours, theirs):
        for key in fields:
            if fields[key] != other_fields.get(key):
                found.append(f"{where}: member {member}: {key} {fields[key]!r} against "
                             f"{other_fields.get(key)!r}")
        found += differences(member, data, other_data, f"{where}: member ")
    return found or [f"{where}: the archive's own bytes differ (headers, order or compression)"]


def main():
    first_dir, second_dir = sys.argv[1:3]
    names = sorted(set(os.listdir(first_dir)) | set(os.listdir(second_dir)))
    problems = []
    for name in names:
        paths = [os.path.join(first_dir, name), os.path.join(second_dir, name)]
        if not all(os.path.isfile(path) for path in paths):
            problems.append(f"{name}: made by only one of the two builds")
            continue
        with open(paths[0], "rb") as a, open(paths[1], "rb") as b:
            problems += differences(name, a.read(), b.read())
    for problem in problems[:40]:
        print(f"not reproducible: {problem}")
    if len(problems) > 40:
        print(f"not reproducible: ... and {len(problems) - 40} more")
    if problems:
        sys.exit(1)
    print(f"reproducible: {len(names)} files identical")


if __name__ == "__main__":
    main()
