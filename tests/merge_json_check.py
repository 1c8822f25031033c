#!/usr/bin/env python3
"""d88merge --json against d88merge's text report, for every merge the tests make.

    merge_json_check.py D88CUT_TESTS

Runs the merge tests of D88CUT_TESTS with D88CUT_MERGE_JSON naming a scratch
folder, in which each merge they run is run again with --json, in English
and in Japanese (tests/tool_runner.cpp). Every answer but the usage's
must be one JSON object with its members in order, the same bytes in both languages, with
the text's status and standard error, and the same counts, records,
repeated tracks, verdicts and OUT as the text report.
"""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

REPORT_MEMBERS = ["dumps", "out", "images", "settled", "whole", "wrote", "status"]
IMAGE_MEMBERS = ["index", "sectors", "counts", "records", "repeated_tracks", "records_not_kept",
                 "cuts"]
RECORD_MEMBERS = ["track", "c", "h", "r", "n", "rank", "settlement", "kept", "copies"]
SETTLEMENTS = ["clean", "recovered", "voted", "contested", "unresolved"]

SUMMARY = re.compile(r"image (\d+): (\d+) sectors?: (\d+) clean, (\d+) recovered, (\d+) voted, "
                     r"(\d+) contested, (\d+) unresolved$")
RECORD = re.compile(r"  track (\d+): C (\d+) H (\d+) R (\d+) N (\d+)(?: #(\d+)(?:-#(\d+))?)?: "
                    r"(recovered from (\S+) |voted: |contested: .* kept (\S+)$|unresolved, kept (\S+) )")
REPEAT = re.compile(r"  tracks? (\d+)(?:-(\d+))?: the records of track (\d+)$")
NOT_KEPT = re.compile(r"  track (\d+): (\d+) records? past the 256 a track holds (?:is|are) not kept$")

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def ordered(pairs):
    """Keeps the members' order, which json.loads would otherwise hide."""
    return {"__order__": [name for name, _ in pairs], **dict(pairs)}


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8")


def expected_from_text(text):
    """The images as the text tells them: counts, records, repeats, verdict."""
    images = []
    for line in text.splitlines():
        summary = SUMMARY.match(line)
        if summary:
            numbers = [int(n) for n in summary.groups()]
            images.append({"index": numbers[0], "sectors": numbers[1],
                           "counts": dict(zip(SETTLEMENTS, numbers[2:])),
                           "records": [], "repeats": [], "not_kept": [], "brief": None})
            continue
        if not images or line.startswith("wrote "):
            continue
        image = images[-1]
        record = RECORD.match(line)
        repeat = REPEAT.match(line)
        not_kept = NOT_KEPT.match(line)
        if not_kept:
            image["not_kept"].append((int(not_kept.group(1)), int(not_kept.group(2))))
        elif record:
            track, c, h, r, n = (int(g) for g in record.groups()[:5])
            first = int(record.group(6)) - 1 if record.group(6) else 0
            last = int(record.group(7)) - 1 if record.group(7) else first
            settlement = record.group(8).split()[0].rstrip(":,")
            kept = record.group(9) or record.group(10) or record.group(11)
            for rank in range(first, last + 1):
                image["records"].append((track, c, h, r, n, rank, settlement, kept))
        elif repeat:
            first = int(repeat.group(1))
            last = int(repeat.group(2)) if repeat.group(2) else first
            image["repeats"] += [(t, int(repeat.group(3))) for t in range(first, last + 1)]
        else:
            image["brief"] = line[2:]
    return images


def check_report(name, report, text, status):
    check(report["__order__"] == REPORT_MEMBERS, f"{name}: members {report['__order__']}")
    check(report["status"] == status, f"{name}: status {report['status']} against {status}")
    check(report["wrote"] == ("\nwrote " in "\n" + text), f"{name}: wrote")
    images = expected_from_text(text)
    check(len(report["images"]) == len(images), f"{name}: {len(report['images'])} images")
    for image, told in zip(report["images"], images):
        where = f"{name} image {told['index']}"
        check(image["__order__"] == IMAGE_MEMBERS, f"{where}: members {image['__order__']}")
        check(image["index"] == told["index"] and image["sectors"] == told["sectors"],
              f"{where}: index or sectors")
        counts = {k: image["counts"][k] for k in SETTLEMENTS}
        check(counts == told["counts"], f"{where}: counts {counts} against {told['counts']}")
        records = [(r["track"], r["c"], r["h"], r["r"], r["n"], r["rank"], r["settlement"],
                    r["kept"]) for r in image["records"]]
        for record in image["records"]:
            check(record["__order__"] == RECORD_MEMBERS, f"{where}: {record['__order__']}")
            check(len(record["copies"]) == len(report["dumps"]), f"{where}: copies")
        # The text names the kept dump for all but a vote.
        told_records = [r if r[6] != "voted" else r[:7] for r in told["records"]]
        records = [r if r[6] != "voted" else r[:7] for r in records]
        check(records == told_records, f"{where}: records {records} against {told_records}")
        repeats = [(t["track"], t["same_as"]) for t in image["repeated_tracks"]]
        check(repeats == told["repeats"], f"{where}: repeats {repeats} against {told['repeats']}")
        not_kept = [(t["track"], t["records"]) for t in image["records_not_kept"]]
        check(not_kept == told["not_kept"],
              f"{where}: records not kept {not_kept} against {told['not_kept']}")
        check(image["cuts"]["brief"] == told["brief"],
              f"{where}: verdict {image['cuts']['brief']!r} against {told['brief']!r}")
    check(report["settled"] == all(i["counts"]["contested"] + i["counts"]["unresolved"] == 0
                                   for i in report["images"]), f"{name}: settled")


def check_pair(stem):
    name = os.path.basename(stem)
    text, err, status = read(stem + ".out"), read(stem + ".err"), int(read(stem + ".status"))
    answer, answer_err = read(stem + ".json"), read(stem + ".json-err")
    check(int(read(stem + ".json-status")) == status, f"{name}: --json's status")
    check(answer_err == err, f"{name}: standard error {answer_err!r} against {err!r}")
    check(read(stem + ".json-ja") == answer, f"{name}: the Japanese locale's JSON differs")
    # A command line that is wrong is answered with the usage alone, as d88info does.
    if "\nUsage: d88merge" in err:
        check(answer == "" and text == "", f"{name}: a report beside the usage")
        return
    if not check(answer.endswith("\n") and answer.count("\n") == 1, f"{name}: not one line"):
        return
    try:
        report = json.loads(answer, object_pairs_hook=ordered)
    except ValueError as error:
        check(False, f"{name}: not JSON: {error}")
        return
    if "error" in report:
        check(report["__order__"] == ["error"], f"{name}: {report['__order__']}")
        refusal = report["error"]
        check(refusal["__order__"][0] == "kind" and refusal["__order__"][-1] == "message",
              f"{name}: refusal members {refusal['__order__']}")
        check(status == 1 and text == "", f"{name}: a refusal with a report")
        check(err == "d88merge: " + refusal["message"] + "\n" or "\\" in err,
              f"{name}: message {refusal['message']!r} against {err!r}")
        return
    check_report(name, report, text, status)


def main():
    tests = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([tests, "--gtest_filter=Merge*"], env={**os.environ,
                             "D88CUT_MERGE_JSON": folder}, capture_output=True, text=True)
        check(run.returncode == 0, "the merge tests failed:\n" + run.stdout[-2000:])
        stems = sorted(path[:-len(".status")] for path in glob.glob(folder + "/*.status")
                       if not path.endswith(".json-status"))
        check(len(stems) > 0, "no merge was run")
        for stem in stems:
            check_pair(stem)
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


main()
