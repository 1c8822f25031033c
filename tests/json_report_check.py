#!/usr/bin/env python3
"""d88info --json against d88info's text report, parsed with a real JSON parser.

    json_report_check.py D88INFO MAKE_SAMPLE [FOLDER_OF_D88_FILES]

Writes the sample, the two damaged dumps, a dump cut short, one with bytes
after its last image, an empty file and a file of no D88, and runs
`d88info --json --tracks --map` on them (and on a path that cannot be
opened, and on every file of FOLDER when given). Each line must be one JSON
object with its members in order, and every member and value the text
report shows must agree with `d88info --tracks --map` and `--brief`.
"""
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

FILE_MEMBERS = ["path", "images", "trailing_bytes"]
IMAGE_MEMBERS = ["index", "offset", "disk_size", "media", "media_name", "name", "name_hex",
                 "write_protect", "in_file", "recognised", "not_recognised", "tracks_present",
                 "files", "brief", "tracks", "map"]
FILE_ENTRY_MEMBERS = ["name", "track", "r", "length", "state", "readable", "sectors",
                      "read_errors"]
RECORD_MEMBERS = ["c", "h", "r", "n", "density", "deleted", "status", "size", "read_error"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def ordered(pairs):
    """Keeps the members' order, which json.loads would otherwise hide."""
    return {"__order__": [name for name, _ in pairs], **dict(pairs)}


def run(d88info, args, cwd):
    result = subprocess.run([d88info, *args], cwd=cwd, capture_output=True)
    return result.returncode, result.stdout.decode("ascii"), result.stderr.decode()


def ranges(numbers):
    if not numbers:
        return "none"
    parts, i = [], 0
    while i < len(numbers):
        last = i
        while last + 1 < len(numbers) and numbers[last + 1] == numbers[last] + 1:
            last += 1
        parts.append(str(numbers[i]) + (f"-{numbers[last]}" if last > i else ""))
        i = last + 1
    return ", ".join(parts)


def tags(record):
    found = []
    if record["status"] != 0:
        found.append(f"st={record['status']:02X}")
    if record["deleted"] == 0x10:
        found.append("del")
    elif record["deleted"] != 0:
        found.append(f"del={record['deleted']:02X}")
    if record["density"] == 0x40:
        found.append("fm")
    elif record["density"] != 0:
        found.append(f"dens={record['density']:02X}")
    if record["n"] > 23 or record["size"] != 128 << record["n"]:
        found.append(f"size={record['size']}")
    return f"[{','.join(found)}]" if found else ""


def state_text(entry):
    if entry["state"] == "complete":
        text = "complete"
    elif entry["state"] == "damaged":
        text = f"damaged, {entry['readable']} of {entry['length']} bytes readable"
    else:
        text = "not cut, first sector missing"
    if entry["read_errors"]:
        errors, sectors = entry["read_errors"], entry["sectors"]
        text += (f"; read {'error' if errors == 1 else 'errors'} in {errors} of {sectors} "
                 f"{'sector' if sectors == 1 else 'sectors'}")
    return text


def image_text(image):
    """The text report's lines for an image, as its JSON says they must read."""
    protect = image["write_protect"]
    line = (f"image {image['index']}: offset {image['offset']}, disk size {image['disk_size']}, "
            f"media 0x{image['media']:02X} ({image['media_name']}), name \"{image['name']}\"")
    if protect == 0x10:
        line += ", write-protected"
    elif protect:
        line += f", write-protect byte 0x{protect:02X}"
    if image["in_file"] < image["disk_size"]:
        line += f", only {image['in_file']} of its {image['disk_size']} bytes in the file"
    lines = [line]
    if image["recognised"] is not None:
        lines.append(f"  recognised as {image['recognised']}")
    else:
        reason = image["not_recognised"]
        if reason == "no identification sector":
            reason += " (track 0, C 0 H 0 R 16 N 1)"
        lines.append(f"  not recognised: {reason}")
    present = image["tracks_present"]
    lines.append(f"  tracks: {len(present)} present, {ranges(present)}")
    for entry in image["files"]:
        lines.append(f"  file {entry['name']}: track {entry['track']} R {entry['r']}, "
                     f"{entry['length']} bytes: {state_text(entry)}")
    for track in image["tracks"]:
        records = track["records"]
        line = f"    track {track['track']} (C {track['c']} H {track['h']}): "
        if track["same_as"] is not None:
            lines.append(line + f"the sectors of track {track['same_as']}")
            continue
        if track["too_many_records"]:
            lines.append(line + "more than 256 sectors, more than a track holds")
            continue
        line += f"{len(records)} {'sector' if len(records) == 1 else 'sectors'}"
        for k, record in enumerate(records):
            line += (": " if k == 0 else " ") + (f"{record['c']}/{record['h']}/{record['r']}/"
                                                 f"{record['n']}{tags(record)}")
        lines.append(line)
    lines.append("  map of R 1-16, N 1, a row per cylinder: head 0, head 1")
    for row in image["map"]["rows"]:
        lines.append(f"    C {row['c']:2d}  {row['marks'][0]}  {row['marks'][1]}")
    lines.append("  key: " + ", ".join(f"{e['mark']} {e['meaning']}"
                                       for e in image["map"]["key"]))
    return lines


def check_members(image, where):
    check(image["__order__"] == IMAGE_MEMBERS, f"{where}: image members {image['__order__']}")
    check(len(image["name_hex"]) == 34 and image["name_hex"] == image["name_hex"].lower(),
          f"{where}: name_hex {image['name_hex']}")
    check(image["tracks_present"] == sorted(image["tracks_present"]), f"{where}: tracks order")
    check(image["tracks_present"] == [t["track"] for t in image["tracks"]],
          f"{where}: tracks listed are the present ones")
    for entry in image["files"]:
        check(entry["__order__"] == FILE_ENTRY_MEMBERS, f"{where}: file members")
        expected = {"complete": entry["length"], "not cut": 0}.get(entry["state"])
        check(expected is None or entry["readable"] == expected, f"{where}: {entry['name']}")
    for track in image["tracks"]:
        check(track["__order__"] == ["track", "c", "h", "records", "same_as", "too_many_records"],
              f"{where}: track members")
        check(track["same_as"] is None or track["same_as"] < track["track"], f"{where}: same_as")
        check(not track["records"] or (track["same_as"] is None and not track["too_many_records"]),
              f"{where}: records of a track said in one line")
        for record in track["records"]:
            check(record["__order__"] == RECORD_MEMBERS, f"{where}: record members")
            check(record["read_error"] == (record["status"] not in (0, 0x10)),
                  f"{where}: read_error of {record}")
    for row in image["map"]["rows"]:
        check(row["__order__"] == ["c", "marks", "sectors"], f"{where}: map row members")
        for marks, sectors in zip(row["marks"], row["sectors"]):
            check(len(marks) == 16 and len(sectors) == 16 and set(sectors) <= set(".sx-"),
                  f"{where}: row {row}")
            for mark, sector in zip(marks, sectors):
                # A mark is the sector's own, or one laid over it.
                check(mark == sector or mark not in ".sx-", f"{where}: row {row}")
                check(not mark.isupper() or sector == "x", f"{where}: capital on {sector}")


def check_file(d88info, path, cwd):
    status, out, err = run(d88info, ["--json", "--tracks", "--map", path], cwd)
    where = os.path.basename(path)
    if not check(out.endswith("\n") and out.count("\n") == 1, f"{where}: one line: {out!r}"):
        return
    check(" " not in re.sub(r'"(\\.|[^"\\])*"', "", out), f"{where}: a space outside strings")
    report = json.loads(out, object_pairs_hook=ordered)
    if "error" in report:
        check(report["__order__"] == ["path", "error"], f"{where}: error members")
        check(status == 1 and err == f"d88info: {report['error']}\n", f"{where}: error {err!r}")
        check(report["error"].startswith(f"cannot open {path}: "), f"{where}: {report['error']}")
        return
    check(status == 0 and err == "", f"{where}: status {status}, {err!r}")
    check(report["__order__"] == FILE_MEMBERS and report["path"] == path, f"{where}: members")
    text_status, text, _ = run(d88info, ["--tracks", "--map", path], cwd)
    _, brief, _ = run(d88info, ["--brief", path], cwd)
    expected = []
    for image in report["images"]:
        check_members(image, f"{where} image {image['index']}")
        expected += image_text(image)
    images = report["images"]
    if not images:
        expected.append("no images")
        check(report["trailing_bytes"] == os.path.getsize(os.path.join(cwd, path)),
              f"{where}: trailing bytes of a file without images")
    elif report["trailing_bytes"]:
        expected.append(f"trailing: {report['trailing_bytes']} bytes after image "
                        f"{images[-1]['index']} are not read")
    check(text_status == 0 and text.splitlines() == expected, f"{where}: text and JSON differ")
    briefs = [f"{path}: image {image['index']}: {image['brief']}" for image in images]
    check(brief.splitlines() == (briefs or [f"{path}: no images"]), f"{where}: --brief differs")


def chain_file(images, records):
    """Images whose 164 tracks all start at one chain of `records` records
    at the end of the file: every track after the first repeats it, and the
    chain is longer than a track can hold."""
    def header(size):
        h = bytearray(0x2B0)
        h[0:4] = b"\xff" * 4
        struct.pack_into("<H", h, 4, 0xFFFF)
        struct.pack_into("<H", h, 14, 0x2B0 - 16)
        struct.pack_into("<I", h, 0x1C, size)
        for t in range(164):
            struct.pack_into("<I", h, 0x20 + 4 * t, 0x2B0)
        return bytes(h)
    chain = b"".join(b"\xff" * 4 + struct.pack("<H", 2 if i == 0 else 1) + bytes(8) +
                     struct.pack("<H", 0) for i in range(records))
    return header(0x2B0) * (images - 1) + header(0x2B0 + len(chain)) + chain


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    d88info, make_sample = (os.path.abspath(p) for p in sys.argv[1:3])
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run([make_sample, "sample.d88"], cwd=scratch, check=True)
        subprocess.run([make_sample, "--damaged", "a1.d88", "a2.d88"], cwd=scratch, check=True)
        with open(os.path.join(scratch, "sample.d88"), "rb") as sample:
            whole = sample.read()
        for name, data in [("short.d88", whole[:200000]), ("trailing.d88", whole + b"\0" * 700),
                           ("empty.d88", b""), ("text.txt", b"no disk here\n"),
                           ("chain.d88", chain_file(3, 300))]:
            with open(os.path.join(scratch, name), "wb") as out:
                out.write(data)
        paths = ["sample.d88", "a1.d88", "a2.d88", "short.d88", "trailing.d88", "empty.d88",
                 "text.txt", "chain.d88", "missing.d88"]
        if len(sys.argv) == 4:
            folder = os.path.abspath(sys.argv[3])
            paths += sorted(os.path.join(folder, name) for name in os.listdir(folder)
                            if name.lower().endswith((".d88", ".d77")))
        for path in paths:
            check_file(d88info, path, scratch)
    for failure in failures:
        print("FAIL:", failure)
    print(f"json: {len(paths)} files, {len(failures)} failures")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
