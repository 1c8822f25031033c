#!/usr/bin/env python3
"""Measures whole runs of d88cut on generated inputs: 16, 32 and 64 images of
Disk B, and as many images that are none of the four disks. Reports the
median wall time of RUNS runs, the peak resident memory (/usr/bin/time -v)
and the number of system calls (strace -c -f, when strace is installed).
Then times `d88info --map` on the 64 Disk B images beside d88cut on them,
`d88info --json --tracks --map` beside `d88info --tracks --map` on them, and `d88info --brief` over 250, 500 and 1,000 files of one image each (the
four disks, damaged ones and other disks) beside `cat` of them to /dev/null,
and `d88merge -o` of three damaged dumps of 64 Disk B images beside `cat` of
the three into one file, with d88merge's peak memory for 16 and 64 images.
With --same-reads-as OTHER_BUILD (say one with another standard library),
counts the system calls that d88cut and d88info --tracks --map make on the
64 Disk B images in both builds: they must be the same.

usage: bench/run.py BUILD_DIR [--runs N] [--check] [--same-reads-as OTHER_BUILD]
--check fails when a run of 64 images misses its target, or the JSON report
takes more than 1.5 times the text report."""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Targets for 64 images: (system calls, peak resident KiB or None). A file
# written takes about five: a look at the file it replaces, create, write,
# close and rename.
TARGETS = {"diskb": (7500, 4096), "other": (400, None)}
SIZES = (16, 32, 64)
COLLECTION_SIZES = (250, 500, 1000)


def clear(scratch):
    for name in os.listdir(scratch):
        os.remove(os.path.join(scratch, name))


def run_once(tool, image, scratch, wrapper=()):
    clear(scratch)
    return subprocess.run([*wrapper, tool, image], cwd=scratch, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, errors="replace", check=False)


def median_ms(command, scratch, runs):
    times = []
    for _ in range(runs):
        clear(scratch)
        start = time.perf_counter()
        subprocess.run(command, cwd=scratch, stdout=subprocess.DEVNULL, check=True)
        times.append(time.perf_counter() - start)
    return statistics.median(times) * 1000


def best_of_turns(commands, scratch, runs):
    best = [float("inf")] * len(commands)
    for _ in range(runs):
        for k, command in enumerate(commands):
            clear(scratch)
            start = time.perf_counter()
            subprocess.run(command, cwd=scratch, stdout=subprocess.DEVNULL, check=True)
            best[k] = min(best[k], time.perf_counter() - start)
    return [seconds * 1000 for seconds in best]


def peak_kib(tool, image, scratch):
    run = run_once(tool, image, scratch, ("/usr/bin/time", "-v"))
    match = re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr)
    return int(match.group(1)) if match else None


# d88info --json --tracks --map against --tracks --map on the same file.
JSON_RATIO = 1.5


def syscalls(tool, image, scratch):
    if shutil.which("strace") is None:
        return None
    run = run_once(tool, image, scratch, ("strace", "-c", "-f"))
    # The closing line: % time, seconds, usecs/call, calls, errors, "total".
    total = re.search(r"^\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?total$", run.stderr, re.MULTILINE)
    return int(total.group(1)) if total else None


def input_calls(command, image, scratch):
    """The system calls that read or seek in `image`, told apart by the path strace shows for each descriptor."""
    clear(scratch)
    run = subprocess.run(["strace", "-f", "-y", "-qq", "-e", "trace=read,pread64,readv,preadv,lseek",
                          *command], cwd=scratch, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         text=True, errors="replace", check=False)
    return run.stderr.count(f"<{image}>")


def compare_reads(build, other, image, scratch):
    """Failures where the two builds read the input differently."""
    if shutil.which("strace") is None:
        return ["--same-reads-as needs strace"]
    failures = []
    print(f"\n{'diskb x64':<26}{os.path.basename(os.path.normpath(build)):>14}"
          f"{os.path.basename(os.path.normpath(other)):>14}   (system calls on the input)")
    for tool, options in (("d88cut", []), ("d88info", ["--tracks", "--map"])):
        counts = [input_calls([os.path.abspath(os.path.join(b, tool)), *options, image], image, scratch)
                  for b in (build, other)]
        label = " ".join([tool, *options])
        print(f"{label:<26}{counts[0]:>14}{counts[1]:>14}")
        if counts[0] != counts[1]:
            failures.append(f"{label} on diskb x64: {counts[1]} system calls on the input in {other}, "
                            f"{counts[0]} in {build}")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--same-reads-as", metavar="OTHER_BUILD")
    args = parser.parse_args()
    tool = os.path.abspath(os.path.join(args.build, "d88cut"))
    info = os.path.abspath(os.path.join(args.build, "d88info"))
    merge = os.path.abspath(os.path.join(args.build, "d88merge"))
    make_input = os.path.abspath(os.path.join(args.build, "bench", "make_bench_input"))

    failures = []
    print(f"{'input':<14}{'images':>7}{'MB':>8}{'files':>7}{'median ms':>11}{'peak KiB':>10}{'syscalls':>10}")
    with tempfile.TemporaryDirectory() as work:
        scratch = os.path.join(work, "out")
        os.mkdir(scratch)
        for kind in TARGETS:
            for count in SIZES:
                image = os.path.join(work, f"{kind}{count}.d88")
                subprocess.run([make_input, kind, str(count), image], check=True)
                times = []
                for _ in range(args.runs):
                    start = time.perf_counter()
                    run = run_once(tool, image, scratch)
                    times.append(time.perf_counter() - start)
                    if run.returncode != 0:
                        sys.exit(f"d88cut failed on {image}: {run.stderr}")
                files = run.stdout.count("cutting ... ")
                peak = peak_kib(tool, image, scratch)
                calls = syscalls(tool, image, scratch)
                size = os.path.getsize(image) / 1e6
                print(f"{kind:<14}{count:>7}{size:>8.1f}{files:>7}{statistics.median(times) * 1000:>11.1f}"
                      f"{peak if peak is not None else '-':>10}{calls if calls is not None else '-':>10}")
                if count == 64:
                    max_calls, max_kib = TARGETS[kind]
                    if calls is not None and calls > max_calls:
                        failures.append(f"{kind} x64: {calls} system calls, target {max_calls}")
                    if max_kib is not None and peak is not None and peak > max_kib:
                        failures.append(f"{kind} x64: peak {peak} KiB, target {max_kib}")

        # Drawing the map reads every sector of every image.
        image = os.path.join(work, "diskb64.d88")
        cut_ms = median_ms([tool, image], scratch, args.runs)
        map_ms = median_ms([info, "--map", image], scratch, args.runs)
        print(f"\ndiskb x64: d88info --map {map_ms:.1f} ms, d88cut {cut_ms:.1f} ms, "
              f"ratio {map_ms / cut_ms:.2f}")
        # The same report as JSON: rendering it must cost about what the text does.
        # The two take turns and each keeps its best run, so that a load on
        # the machine that comes and goes weighs on both alike.
        text_ms, json_ms = best_of_turns([[info, "--tracks", "--map", image],
                                          [info, "--json", "--tracks", "--map", image]],
                                         scratch, max(args.runs, 7))
        print(f"diskb x64: d88info --json --tracks --map {json_ms:.1f} ms, "
              f"--tracks --map {text_ms:.1f} ms (best of turns), ratio {json_ms / text_ms:.2f}")
        if json_ms > JSON_RATIO * text_ms:
            failures.append(f"d88info --json: {json_ms / text_ms:.2f} times the text report, "
                            f"target {JSON_RATIO}")

        if args.same_reads_as:
            failures += compare_reads(args.build, args.same_reads_as, image, scratch)

        # A collection: its cost must grow with the number of files alone.
        collection = os.path.join(work, "collection")
        os.mkdir(collection)
        subprocess.run([make_input, "collection", str(max(COLLECTION_SIZES)), collection], check=True)
        paths = sorted(os.path.join(collection, name) for name in os.listdir(collection))
        print(f"\n{'files':>6}{'MB':>8}{'--brief ms':>12}{'cat ms':>9}{'ratio':>7}{'ms per file':>13}")
        for count in COLLECTION_SIZES:
            chosen = paths[:count]
            size = sum(os.path.getsize(path) for path in chosen) / 1e6
            brief_ms = median_ms([info, "--brief", *chosen], scratch, args.runs)
            cat_ms = median_ms(["cat", *chosen], scratch, args.runs)
            print(f"{count:>6}{size:>8.1f}{brief_ms:>12.1f}{cat_ms:>9.1f}{brief_ms / cat_ms:>7.2f}"
                  f"{brief_ms / count:>13.3f}")
        # Merging: the wall time against copying the dumps, and memory that
        # does not grow with the number of images.
        print(f"\n{'images':>7}{'MB':>8}{'d88merge ms':>13}{'cat ms':>9}{'ratio':>7}{'peak KiB':>10}")
        for count in (16, 64):
            folder = os.path.join(work, f"dumps{count}")
            os.mkdir(folder)
            subprocess.run([make_input, "dumps", str(count), folder], check=True)
            dumps = [os.path.join(folder, f"dump{k}.d88") for k in (1, 2, 3)]
            merged = os.path.join(scratch, "merged.d88")
            merge_command = [merge, "-o", merged, *dumps]
            merge_ms = median_ms(merge_command, scratch, args.runs)
            cat_ms = median_ms(["sh", "-c", 'cat "$@" > "$0"', merged, *dumps], scratch, args.runs)
            timed = subprocess.run(["/usr/bin/time", "-v", *merge_command], cwd=scratch,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", timed.stderr)
            size = sum(os.path.getsize(path) for path in dumps) / 1e6
            print(f"{count:>7}{size:>8.1f}{merge_ms:>13.1f}{cat_ms:>9.1f}{merge_ms / cat_ms:>7.2f}"
                  f"{peak.group(1) if peak else '-':>10}")
    for failure in failures:
        print(f"over target: {failure}")
    if args.check and failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
