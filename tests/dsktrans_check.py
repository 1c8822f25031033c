#!/usr/bin/env python3
"""A second implementation of IMD and raw images: LibDsk's dsktrans.

Usage: dsktrans_check.py BUILD_DIR

For a 2D, a 2DD and a 2HD disk made here, d88merge writes IMD and a raw
image; dsktrans converts that IMD to a raw image, which must be the raw image
d88merge wrote, and the raw image to IMD, which d88info must read as the
disk's sectors and d88merge must write back as the same raw image. The disks'
layouts are given to LibDsk by a libdskrc in a scratch home (its guess from a
disk's first sector takes a PC-88 disk for another). Every fifth sector is
one byte repeated: IMD writes it as a compressed record.
"""
import json
import os
import struct
import subprocess
import sys
import tempfile

HEADER_SIZE = 688

# name, media type, cylinders, sectors, size code, raw extension, LibDsk data rate
DISKS = [
    ("2d", 0x00, 40, 16, 1, ".2d", "DD"),
    ("2dd", 0x10, 80, 16, 1, ".2dd", "DD"),
    ("2hd", 0x20, 77, 8, 3, ".2hd", "HD"),
]


def sector_data(track, r, length):
    if r % 5 == 0:
        return bytes([0xE5]) * length  # a sector of one byte value: a compressed IMD record
    return bytes((track * 7 + r * 13 + i) & 0xFF for i in range(length))


def d88_image(media, cylinders, sectors, size_code):
    """One D88 image of every track C/H, sectors R 1 up."""
    length = 128 << size_code
    tracks = []
    for track in range(cylinders * 2):
        record = b""
        for r in range(1, sectors + 1):
            header = struct.pack("<BBBBHBBB5xH", track // 2, track % 2, r, size_code, sectors,
                                 0, 0, 0, length)
            record += header + sector_data(track, r, length)
        tracks.append(record)
    offsets = []
    at = HEADER_SIZE
    for record in tracks:
        offsets.append(at)
        at += len(record)
    header = bytearray(HEADER_SIZE)
    header[0:8] = b"DSKTRANS"
    header[27] = media
    struct.pack_into("<I", header, 28, at)
    for i, offset in enumerate(offsets):
        struct.pack_into("<I", header, 32 + 4 * i, offset)
    return bytes(header) + b"".join(tracks)


def libdskrc():
    entries = []
    for name, _, cylinders, sectors, size_code, _, rate in DISKS:
        entries.append(f"[d88cut-{name}]\ndescription = {name}\nsides = alt\n"
                       f"cylinders = {cylinders}\nheads = 2\nsectors = {sectors}\nsecbase = 1\n"
                       f"secsize = {128 << size_code}\ndatarate = {rate}\nrwgap = 0x1b\n"
                       f"fmtgap = 0x54\nfm = N\n")
    return "\n".join(entries)


def run(command, env=None):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    if result.returncode != 0:
        sys.exit(f"failed ({result.returncode}): {' '.join(command)}\n"
                 f"{result.stderr.decode(errors='replace')[-2000:]}")
    return result.stdout


def records(d88info, path):
    """Every record of the file's one image as d88info --json --tracks lists it."""
    report = json.loads(run([d88info, "--json", "--tracks", path]))
    [image] = report["images"]
    return image["media"], [(t["track"], [(r["c"], r["h"], r["r"], r["n"], r["density"],
                                          r["deleted"], r["status"], r["size"])
                                         for r in t["records"]]) for t in image["tracks"]]


def read(path):
    with open(path, "rb") as file:
        return file.read()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    d88merge = os.path.join(build, "d88merge")
    d88info = os.path.join(build, "d88info")
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        home = os.path.join(scratch, "home")
        os.mkdir(home)
        with open(os.path.join(home, ".libdskrc"), "w") as file:
            file.write(libdskrc())
        env = dict(os.environ, HOME=home)
        for name, media, cylinders, sectors, size_code, extension, _ in DISKS:
            disk = os.path.join(scratch, name + ".d88")
            with open(disk, "wb") as file:
                file.write(d88_image(media, cylinders, sectors, size_code))
            ours_imd = os.path.join(scratch, name + ".imd")
            ours_raw = os.path.join(scratch, name + extension)
            run([d88merge, "-o", ours_imd, disk])
            run([d88merge, "-o", ours_raw, disk])
            raw = read(ours_raw)

            # Our IMD as LibDsk reads it: the sectors of our raw image.
            theirs_raw = os.path.join(scratch, name + "-libdsk.raw")
            run(["dsktrans", "-itype", "imd", "-format", "d88cut-" + name, ours_imd,
                 "-otype", "raw", theirs_raw], env)
            if read(theirs_raw) != raw:
                failures.append(f"{name}: dsktrans reads d88merge's IMD as other sectors")

            # LibDsk's IMD of our raw image, as our tools read it.
            theirs_imd = os.path.join(scratch, name + "-libdsk.imd")
            run(["dsktrans", "-itype", "raw", "-format", "d88cut-" + name, ours_raw,
                 "-otype", "imd", theirs_imd], env)
            first = run([d88info, theirs_imd]).decode().splitlines()[0]
            if not first.startswith("format: IMD"):
                failures.append(f"{name}: d88info does not name LibDsk's IMD: {first}")
            if records(d88info, theirs_imd) != records(d88info, disk):
                failures.append(f"{name}: d88info reads LibDsk's IMD as other records")
            back = os.path.join(scratch, name + "-back" + extension)
            run([d88merge, "-o", back, theirs_imd])
            if read(back) != raw:
                failures.append(f"{name}: LibDsk's IMD holds other data than the disk")
            print(f"{name}: d88merge's IMD and {extension} agree with dsktrans's")
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
