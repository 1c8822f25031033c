#!/usr/bin/env python3
"""Measures whole runs of d88cut on generated inputs: 16, 32 and 64 images of
Disk B, and as many images that are none of the four disks. Reports the
median wall time of RUNS runs, the peak resident memory (/usr/bin/time -v)
and the number of system calls (strace -c -f, when strace is installed).
Then times `d88info --map` on the 64 Disk B images beside d88cut on them,
`d88info --json --tracks --map` beside `d88info --tracks --map` on them, and `d88info --brief` over 250, 500 and 1,000 files of one image each (the
four disks, damaged ones and other disks) beside `cat` of them to /dev/null,
and `d88merge -o` of three damaged dumps of 64 Disk B images beside `cat` of
the three into one file, with d88merge's peak memory for 16 and 64 images,
to a file and to /dev/null.
Then the cost of files that are expensive to read sector by sector: 64
images, and one, whose tracks all walk one chain of 65,536 records, through
every scope of d88info, d88cut, and d88merge of each with a copy whose first
image's name differs in one byte, beside the same on the 64 Disk B images:
time per input byte and peak memory. And the same commands on 64 images
whose tracks enter one chain inside its records' data beside the same file
with its walks met at their starts: CPU time per record and peak memory.
And d88info --brief's peak memory on a pipe of 1 GiB. And d88info on an SCP
flux image of Disk B (80 tracks, 3 revolutions) beside `cat` of it: flux
decoded with every revolution, CPU time.
With --same-reads-as OTHER_BUILD (say one with another standard library),
counts the system calls that d88cut and d88info --tracks --map make on the
64 Disk B images in both builds: they must be the same.

Times that a check compares are the child's CPU time (user and system, from
wait4) beside its wall time, both printed: the commands compared take turns
and each keeps its best run, and a miss is measured a second time before it
counts, so that a load on the machine does not fail a check. Time per input
byte leaves out the time of the same command on an empty file, which is the
cost of starting it.

usage: bench/run.py BUILD_DIR [--runs N] [--check] [--same-reads-as OTHER_BUILD]
--check fails when a run of 64 images misses its target, the JSON report
takes more than 1.5 times the text report, or a chain file costs more per
input byte than CHAIN_RATIO times the 64 Disk B images or more memory than
CHAIN_PEAK_KIB, or a file of walks entered mid-way more CPU per record than
MIDWALK_RATIO times its control or more memory than CHAIN_PEAK_KIB, or a
1 GiB stream more memory than its length and STREAM_SLACK_KIB, or reading the
SCP image more CPU than SCP_RATIO times cat of it."""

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


def timed(command, scratch):
    """Wall and CPU seconds of one run; CPU is the child's user and system
    time as wait4 reports it, which other work on the machine does not add
    to."""
    clear(scratch)
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=scratch, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    return wall, usage.ru_utime + usage.ru_stime


def best_of_turns(commands, scratch, runs):
    """Each command's best wall and best CPU milliseconds, the commands run
    in turns so that a load that comes and goes weighs on all alike."""
    wall = [float("inf")] * len(commands)
    cpu = [float("inf")] * len(commands)
    for _ in range(runs):
        for k, command in enumerate(commands):
            w, c = timed(command, scratch)
            wall[k] = min(wall[k], w)
            cpu[k] = min(cpu[k], c)
    return [w * 1000 for w in wall], [c * 1000 for c in cpu]


def measured_twice(measure, missed):
    """`measure()`, and when `missed` its result, a second measurement whose
    best runs join the first's: a miss must hold twice to count."""
    first = measure()
    if not missed(first):
        return first
    second = measure()
    return tuple([min(a, b) for a, b in zip(x, y)] for x, y in zip(first, second))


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


# Every scope of d88info, for the chain files' costs.
SCOPES = (["--brief"], [], ["--tracks"], ["--map"], ["--tracks", "--map"], ["--json"],
          ["--json", "--tracks"], ["--json", "--map"], ["--json", "--tracks", "--map"])
# A chain file against the 64 Disk B images: CPU time per input byte, and
# peak resident memory. Each 688-byte image of a chain file still has 164
# tracks to identify, list and map, which a Disk B image spreads over 348,848
# bytes, and --brief reads little of a Disk B image but all of a chain, so a
# chain file costs up to some 15 times more per byte: the bound, with room
# for a busy machine, holds the cost to the input's length, far below a cost
# that grows faster than it.
CHAIN_RATIO = 64
CHAIN_PEAK_KIB = 64 * 1024


def renamed_copy(path, copy):
    """A copy of `path` whose first image's name differs in one byte."""
    with open(path, "rb") as source:
        data = bytearray(source.read())
    data[0] ^= 1
    with open(copy, "wb") as out:
        out.write(data)


def peak_of(command, scratch):
    clear(scratch)
    run = subprocess.run(["/usr/bin/time", "-v", *command], cwd=scratch, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, errors="replace", check=False)
    match = re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr)
    return int(match.group(1)) if match else None


def chain_costs(tool, info, merge, make_input, diskb, work, scratch, runs):
    """Failures where a chain file costs more per byte, or more memory, than
    its targets."""
    empty = os.path.join(work, "empty.d88")
    open(empty, "wb").close()
    inputs = {"diskb x64": diskb}
    for count in (64, 1):
        inputs[f"chain x{count}"] = os.path.join(work, f"chain{count}.d88")
        subprocess.run([make_input, "chain", str(count), inputs[f"chain x{count}"]], check=True)
    copies = {}
    for name, path in [("empty", empty), *inputs.items()]:
        copies[path] = path + ".copy"
        renamed_copy(path, copies[path]) if os.path.getsize(path) else open(copies[path], "wb").close()
    merged = os.path.join(scratch, "merged.d88")
    commands = [(" ".join(["d88info", *scope]), lambda path, scope=scope: [info, *scope, path])
                for scope in SCOPES]
    commands.append(("d88cut", lambda path: [tool, path]))
    commands.append(("d88merge", lambda path: [merge, "-o", merged, path, copies[path]]))

    failures = []
    print(f"\n{'cost per input byte':<32}" + "".join(f"{name:>28}" for name in inputs) + f"{'peak KiB':>10}")
    print(f"{'(wall ms, CPU ms, CPU ns/B)':<32}" + f"{'':>28}" +
          "".join(f"{'(ratio)':>28}" for _ in list(inputs)[1:]))
    for label, command in commands:
        paths = [empty, *inputs.values()]
        sizes = [os.path.getsize(path) * (2 if label == "d88merge" else 1) for path in paths]

        def measure():
            return best_of_turns([command(path) for path in paths], scratch, max(runs, 5))

        def per_byte(cpus):
            return [(cpu - cpus[0]) * 1e6 / size if size else 0 for cpu, size in zip(cpus, sizes)]

        def missed(result):
            rates = per_byte(result[1])
            return any(rate > CHAIN_RATIO * rates[1] for rate in rates[2:])

        walls, cpus = measured_twice(measure, missed)
        rates = per_byte(cpus)
        peak = max((peak_of(command(path), scratch) or 0) for path in paths[2:])
        cells = []
        for k in range(1, len(paths)):
            ratio = f" ({rates[k] / rates[1]:.1f})" if k > 1 and rates[1] > 0 else ""
            cells.append(f"{walls[k]:.1f}, {cpus[k]:.1f}, {rates[k]:.2f}{ratio}")
        print(f"{label:<32}" + "".join(f"{cell:>28}" for cell in cells) + f"{peak:>10}")
        for k, name in enumerate(inputs, start=1):
            if k > 1 and rates[k] > CHAIN_RATIO * rates[1]:
                failures.append(f"{label} on {name}: {rates[k]:.2f} ns of CPU per byte, "
                                f"{rates[k] / rates[1]:.1f} times the Disk B images', target {CHAIN_RATIO}")
        if peak > CHAIN_PEAK_KIB:
            failures.append(f"{label} on the chain files: peak {peak} KiB, target {CHAIN_PEAK_KIB}")
    return failures


# A file whose walks enter a chain inside its records' data against the same
# walks entered at their records: CPU time per record. Below MIDWALK_FLOOR_MS
# of CPU beyond an empty file's, a run is taken for that much, since the
# clock cannot tell such runs apart.
MIDWALK_RATIO = 4
MIDWALK_FLOOR_MS = 5
MIDWALK_IMAGES = 64
MIDWALK_RECORDS = 1024  # each image's, as make_bench_input writes them


def midwalk_costs(tool, info, merge, make_input, work, scratch, runs):
    """Failures where walks entered mid-way cost more per record, or more
    memory, than their targets."""
    empty = os.path.join(work, "empty.d88")
    open(empty, "wb").close()
    files = {}
    for kind in ("midwalk-control", "midwalk"):
        files[kind] = os.path.join(work, f"{kind}.d88")
        subprocess.run([make_input, kind, str(MIDWALK_IMAGES), files[kind]], check=True)
    copies = {}
    for path in (empty, *files.values()):
        copies[path] = path + ".copy"
        renamed_copy(path, copies[path]) if os.path.getsize(path) else open(copies[path], "wb").close()
    merged = os.path.join(scratch, "merged.d88")
    commands = [(" ".join(["d88info", *scope]), lambda path, scope=scope: [info, *scope, path])
                for scope in SCOPES]
    commands.append(("d88cut", lambda path: [tool, path]))
    commands.append(("d88merge", lambda path: [merge, "-o", merged, path, copies[path]]))
    records = MIDWALK_IMAGES * (MIDWALK_RECORDS + 1)

    failures = []
    print(f"\n{'cost per record':<32}{'met at starts':>24}{'entered mid-way':>24}{'ratio':>7}{'peak KiB':>10}")
    print(f"{'(wall ms, CPU ms, CPU ns)':<32}")
    for label, command in commands:
        paths = [empty, files["midwalk-control"], files["midwalk"]]
        count = records * (2 if label == "d88merge" else 1)

        def measure():
            return best_of_turns([command(path) for path in paths], scratch, max(runs, 5))

        def ratio(cpus):
            control, entered = (max(cpu - cpus[0], MIDWALK_FLOOR_MS) for cpu in cpus[1:])
            return entered / control

        walls, cpus = measured_twice(measure, lambda result: ratio(result[1]) > MIDWALK_RATIO)
        peak = max((peak_of(command(path), scratch) or 0) for path in paths[1:])
        cells = [f"{walls[k]:.1f}, {cpus[k]:.1f}, {(cpus[k] - cpus[0]) * 1e6 / count:.1f}" for k in (1, 2)]
        print(f"{label:<32}{cells[0]:>24}{cells[1]:>24}{ratio(cpus):>7.2f}{peak:>10}")
        if ratio(cpus) > MIDWALK_RATIO:
            failures.append(f"{label} on walks entered mid-way: {ratio(cpus):.2f} times the CPU per "
                            f"record of the same walks met at their starts, target {MIDWALK_RATIO}")
        if peak > CHAIN_PEAK_KIB:
            failures.append(f"{label} on walks entered mid-way: peak {peak} KiB, target {CHAIN_PEAK_KIB}")
    return failures


# d88merge -o /dev/null against -o a file: the same images held, one at a time.
DEVICE_SLACK_KIB = 2048

# A stream is kept whole, in blocks: its peak is its length and a few MiB.
STREAM_BYTES = 1 << 30
STREAM_SLACK_KIB = 16 * 1024


# d88merge -o disk.hfe against d88merge -o disk.d88 of one Disk B image:
# the CPU time of laying out every track as cells and packing them.
HFE_RATIO = 4


def hfe_write_cost(merge, make_input, work, scratch, runs):
    disk = os.path.join(work, "diskb1.d88")
    subprocess.run([make_input, "diskb", "1", disk], check=True)
    commands = [[merge, "-o", os.path.join(scratch, "disk.d88"), disk],
                [merge, "-o", os.path.join(scratch, "disk.hfe"), disk]]
    walls, cpus = measured_twice(lambda: best_of_turns(commands, scratch, max(runs, 7)),
                                 lambda result: result[1][1] > HFE_RATIO * result[1][0])
    print(f"\ndiskb x1: d88merge -o disk.hfe {walls[1]:.1f} ms wall, {cpus[1]:.1f} ms CPU; "
          f"-o disk.d88 {walls[0]:.1f} ms wall, {cpus[0]:.1f} ms CPU (best of turns); "
          f"CPU ratio {cpus[1] / cpus[0]:.2f}")
    if cpus[1] > HFE_RATIO * cpus[0]:
        return [f"d88merge -o disk.hfe: {cpus[1] / cpus[0]:.2f} times -o disk.d88, target {HFE_RATIO}"]
    return []


# d88info on an SCP of a 2D disk, 3 revolutions, against cat of it (CPU).
SCP_RATIO = 40


def scp_read_cost(info, make_input, work, scratch, runs):
    """Failures where reading an SCP image of Disk B, every revolution of its
    80 tracks decoded, takes more CPU than SCP_RATIO times cat of it."""
    scp = os.path.join(work, "diskb.scp")
    subprocess.run([make_input, "scp", "3", scp], check=True)
    commands = [[info, scp], ["cat", scp]]
    walls, cpus = measured_twice(lambda: best_of_turns(commands, scratch, max(runs, 7)),
                                 lambda result: result[1][0] > SCP_RATIO * result[1][1])
    ratio = cpus[0] / cpus[1] if cpus[1] > 0 else float("inf")
    print(f"\nSCP of Disk B, 80 tracks x 3 revolutions, {os.path.getsize(scp) / 1e6:.1f} MB: "
          f"d88info {walls[0]:.1f} ms wall, {cpus[0]:.1f} ms CPU; cat {walls[1]:.1f} ms wall, "
          f"{cpus[1]:.1f} ms CPU (best of turns); CPU ratio {ratio:.1f}")
    return [f"reading the SCP image: {ratio:.1f} times cat, target {SCP_RATIO}"] if ratio > SCP_RATIO else []


def stream_peak(info, scratch):
    """Failures where d88info on a 1 GiB pipe takes more than the stream's
    length and STREAM_SLACK_KIB."""
    run = subprocess.run(["sh", "-c", f'head -c {STREAM_BYTES} /dev/zero | /usr/bin/time -v "$0" --brief /dev/stdin',
                          info], cwd=scratch, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                         errors="replace", check=False)
    match = re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr)
    peak = int(match.group(1)) if match else None
    print(f"\nd88info --brief on a 1 GiB pipe: peak {peak if peak is not None else '-'} KiB")
    target = STREAM_BYTES // 1024 + STREAM_SLACK_KIB
    return [f"a 1 GiB stream: peak {peak} KiB, target {target}"] if peak is not None and peak > target else []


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
        reports = [[info, "--tracks", "--map", image], [info, "--json", "--tracks", "--map", image]]
        walls, cpus = measured_twice(lambda: best_of_turns(reports, scratch, max(args.runs, 7)),
                                     lambda result: result[1][1] > JSON_RATIO * result[1][0])
        print(f"diskb x64: d88info --json --tracks --map {walls[1]:.1f} ms wall, {cpus[1]:.1f} ms CPU; "
              f"--tracks --map {walls[0]:.1f} ms wall, {cpus[0]:.1f} ms CPU (best of turns); "
              f"CPU ratio {cpus[1] / cpus[0]:.2f}")
        if cpus[1] > JSON_RATIO * cpus[0]:
            failures.append(f"d88info --json: {cpus[1] / cpus[0]:.2f} times the text report, "
                            f"target {JSON_RATIO}")

        failures += chain_costs(tool, info, merge, make_input, image, work, scratch, args.runs)
        failures += midwalk_costs(tool, info, merge, make_input, work, scratch, args.runs)
        failures += stream_peak(info, scratch)
        failures += hfe_write_cost(merge, make_input, work, scratch, args.runs)
        failures += scp_read_cost(info, make_input, work, scratch, args.runs)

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
        print(f"\n{'images':>7}{'MB':>8}{'d88merge ms':>13}{'cat ms':>9}{'ratio':>7}{'peak KiB':>10}"
              f"{'-o /dev/null':>14}")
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
            device = peak_of([merge, "-o", "/dev/null", *dumps], scratch)
            size = sum(os.path.getsize(path) for path in dumps) / 1e6
            print(f"{count:>7}{size:>8.1f}{merge_ms:>13.1f}{cat_ms:>9.1f}{merge_ms / cat_ms:>7.2f}"
                  f"{peak.group(1) if peak else '-':>10}{device if device is not None else '-':>14}")
            # A device is written image by image, as a file is.
            if peak and device is not None and device > int(peak.group(1)) + DEVICE_SLACK_KIB:
                failures.append(f"d88merge -o /dev/null of {count} images: peak {device} KiB, "
                                f"{peak.group(1)} KiB with -o a file, target that and {DEVICE_SLACK_KIB}")
    for failure in failures:
        print(f"over target: {failure}")
    if args.check and failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
