#!/usr/bin/env python3
"""Runs the Windows executables under wine and checks them against the native
tools: the same bytes on standard output and standard error, the same exit
status and the same files, LF line endings included. Covers the interop
folder through d88cut.exe (when given), d88info.exe and d88merge.exe on the
sample and the damaged dumps, d88cut.exe over existing files and in a folder
it cannot write, file names with Japanese characters and with characters
outside the ANSI code page as DUMP, FILE, OUT and current folder, with the
prefix in a Japanese (932) and a Western (1252) locale, d88info's and
d88merge's Japanese in a file and on a console, paths shown on a console, Ctrl+C while d88merge writes, OUT in another folder (relative,
absolute, with either separator), a read-only OUT replaced, NUL, and the
device and stream names that are refused.

usage: wine_check.py NATIVE_BUILD WINDOWS_BUILD [INTEROP_FOLDER]"""

import copy
import fcntl
import filecmp
import os
import pwd
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

import interop_check

# The locale that wine takes the ANSI code page from, and that code page.
LOCALES = {"ja_JP.UTF-8": 932, "en_US.UTF-8": 1252}
WESTERN = "en_US.UTF-8"

# Names with Japanese characters, and with characters no ANSI code page
# holds at once (Japanese with Korean) or at all (an emoji).
DUMP1 = "ディスク1.d88"
DUMP2 = "디스크😀.d88"
OUT = "修復😀.d88"
FOLDER = "フォルダ한글😀"
MISSING = "無い😀.d88"
LINK = "リンク😀.d88"
# Shown on a console: wine's console writes no character beyond U+FFFF.
CONSOLE_NAME = "한국어ディスク.d88"


class Tools:
    """The native tools and the Windows ones under one wine prefix."""

    def __init__(self, native, windows, scratch):
        self.native = os.path.abspath(native)
        self.windows = os.path.abspath(windows)
        self.scratch = scratch
        self.env = dict(os.environ, WINEPREFIX=os.path.join(scratch, "prefix"), WINEDEBUG="-all",
                        LOCPATH=os.path.join(scratch, "locales"))
        os.makedirs(self.env["LOCPATH"])
        for locale in LOCALES:
            language, charset = locale.split(".")
            subprocess.run(["localedef", "-i", language, "-f", charset,
                            os.path.join(self.env["LOCPATH"], locale)], check=True)
        self.boot(self.env)

    @staticmethod
    def boot(env, **user):
        """Creates the prefix and keeps its server and services running for
        every run, instead of starting and stopping them for each; they hold
        no pipe of ours, so that a run ends when its tool does."""
        quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL,
                 "stderr": subprocess.DEVNULL}
        os.makedirs(env["WINEPREFIX"])
        if user:
            os.chown(env["WINEPREFIX"], user["user"], user["group"])
        subprocess.run(["wineserver", "-p"], env=env, check=True, **quiet, **user)
        subprocess.run(["wine", "wineboot", "-i"], env=env, check=True, **quiet, **user)

    def exe(self, tool):
        return os.path.join(self.windows, tool + ".exe")

    def wine(self, tool, args, cwd, locale=WESTERN, env=None, **options):
        options.setdefault("stdin", subprocess.DEVNULL)
        options.setdefault("capture_output", True)
        run_env = dict(env or self.env, LC_ALL=locale)
        return subprocess.run(["wine", self.exe(tool)] + args, cwd=cwd, env=run_env, **options)

    def run(self, tool, args, cwd, locale=None, **options):
        """The native tool, in `locale` as the Windows one runs when given:
        d88info and d88merge speak its language."""
        options.setdefault("stdin", subprocess.DEVNULL)
        options.setdefault("capture_output", True)
        if locale is not None:
            options["env"] = dict(os.environ, LC_ALL=locale)
        return subprocess.run([os.path.join(self.native, tool)] + args, cwd=cwd, **options)

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)


def differences(native, windows):
    """How the Windows run differs from the native one."""
    found = []
    if windows.returncode != native.returncode:
        found.append(f"exit status {windows.returncode}, native {native.returncode}")
    for stream in ("stdout", "stderr"):
        ours, theirs = getattr(windows, stream), getattr(native, stream)
        if ours != theirs:
            found.append(f"{stream} {ours[:300]!r}, native {theirs[:300]!r}")
    return found


def folder_differences(native, windows):
    """Files that differ between two folders, byte for byte, or that only one holds."""
    ours, theirs = set(os.listdir(windows)), set(os.listdir(native))
    found = [f"only natively: {name}" for name in sorted(theirs - ours)]
    found += [f"only on Windows: {name}" for name in sorted(ours - theirs)]
    for name in sorted(ours & theirs):
        paths = [os.path.join(folder, name) for folder in (native, windows)]
        if all(os.path.isfile(path) for path in paths) and not filecmp.cmp(*paths, shallow=False):
            found.append(f"differs: {name}")
    return found


def twin_folders(scratch, name, files=()):
    """A folder for the native run and one for the Windows run, each with `files`."""
    pair = []
    for side in ("native", "windows"):
        folder = os.path.join(scratch, name, side)
        os.makedirs(folder)
        for source, target in files:
            shutil.copyfile(source, os.path.join(folder, target))
        pair.append(folder)
    return pair


class Check:
    def __init__(self):
        self.failures = 0
        self.last = time.monotonic()

    def report(self, name, problems):
        now = time.monotonic()
        print(f"{'ok' if not problems else 'FAILED'}: {name} ({now - self.last:.1f} s)")
        self.last = now
        for problem in problems:
            print(f"  {problem}")
        self.failures += bool(problems)


def check_reports(tools, check, inputs):
    """d88info's reports, d88merge's merge and d88cut's text, as the native tools'."""
    files = [("sample.d88", "sample.d88"), ("a1.d88", "a1.d88"), ("a2.d88", "a2.d88")]
    files = [(os.path.join(inputs, source), target) for source, target in files]
    native, windows = twin_folders(tools.scratch, "reports", files)
    names = ["sample.d88", "a1.d88", "a2.d88"]
    for args in (["--brief"] + names, ["--tracks", "--map"] + names,
                 ["--json", "--tracks", "--map"] + names):
        ours = tools.wine("d88info", args, windows)
        problems = differences(tools.run("d88info", args, native), ours)
        if b"\r" in ours.stdout:
            problems.append("a line ends in CR LF")
        check.report("d88info.exe " + " ".join(args), problems)

    args = ["-o", "merged.d88", "a1.d88", "a2.d88"]
    problems = differences(tools.run("d88merge", args, native), tools.wine("d88merge", args, windows))
    check.report("d88merge.exe " + " ".join(args), problems + folder_differences(native, windows))

    # OUT that is standard output's file, known by its identity, not its name
    # (`d88merge -o out.d88 ... >> out.d88`).
    native, windows = twin_folders(tools.scratch, "out-is-stdout", files[1:])
    args = ["-o", "out.d88", "a1.d88", "a2.d88"]
    for folder in (native, windows):
        with open(os.path.join(folder, "out.d88"), "wb") as old:
            old.write(b"old")
    with open(os.path.join(native, "out.d88"), "ab") as out:
        runs = [tools.run("d88merge", args, native, stdout=out, stderr=subprocess.PIPE,
                          capture_output=False)]
    runs.append(subprocess.run(["wine", tools.exe("output_to_file"), "out.d88",
                                tools.exe("d88merge")] + args, cwd=windows,
                               env=dict(tools.env, LC_ALL=WESTERN), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE))
    runs[1].stdout = None
    problems = differences(*runs) + folder_differences(native, windows)
    if runs[1].returncode != 1:
        problems.append("OUT as standard output was not refused")
    check.report("d88merge.exe -o OUT with standard output on OUT", problems)

    native, windows = twin_folders(tools.scratch, "cut")
    args = [os.path.join(inputs, "sample.d88")]
    problems = differences(tools.run("d88cut", args, native), tools.wine("d88cut", args, windows))
    check.report("d88cut.exe sample.d88: the same Shift_JIS text and files",
                 problems + folder_differences(native, windows))


def check_replacing(tools, check, inputs):
    """A second run replaces the files of the first and leaves nothing else."""
    native, windows = twin_folders(tools.scratch, "replace")
    sample = [os.path.join(inputs, "sample.d88")]
    tools.run("d88cut", sample, native)
    for name in os.listdir(native):
        with open(os.path.join(windows, name), "wb") as f:
            f.write(b"an older file")
    problems = differences(tools.run("d88cut", sample, native), tools.wine("d88cut", sample, windows))
    check.report("d88cut.exe over the files of an earlier run replaces them",
                 problems + folder_differences(native, windows))

    # A folder where a file would go stays, with d88cut's error; the others are replaced.
    for folder in (native, windows):
        os.remove(os.path.join(folder, "MUS100"))
        os.makedirs(os.path.join(folder, "MUS100"))
    problems = differences(tools.run("d88cut", sample, native), tools.wine("d88cut", sample, windows))
    check.report("d88cut.exe with a folder standing where a file goes",
                 problems + folder_differences(native, windows))


def tree(root):
    """Every file under `root` with its bytes, and every folder."""
    found = {}
    for folder, folders, files in os.walk(root):
        for name in folders:
            found[os.path.relpath(os.path.join(folder, name), root) + "/"] = None
        for name in files:
            with open(os.path.join(folder, name), "rb") as f:
                found[os.path.relpath(os.path.join(folder, name), root)] = f.read()
    return found


def windows_path(path):
    """A path of this system as wine's Z: drive shows it, with backslashes."""
    return "Z:" + path.replace("/", "\\")


def out_folders(tools, inputs, name):
    """ROOT/here, the current folder, with the dumps, an old out.d88 and sub/,
    beside ROOT/there."""
    root = os.path.join(tools.scratch, name)
    here = os.path.join(root, "here")
    for folder in (os.path.join(here, "sub"), os.path.join(root, "there")):
        os.makedirs(folder)
    for dump in ("a1.d88", "a2.d88"):
        shutil.copyfile(os.path.join(inputs, dump), os.path.join(here, dump))
    with open(os.path.join(here, "out.d88"), "wb") as f:
        f.write(b"OLD")
    return root, here


def merged_bytes(tools, inputs):
    """What d88merge makes of the two dumps, and its report without the wrote line."""
    folder = tempfile.mkdtemp(dir=tools.scratch)
    for dump in ("a1.d88", "a2.d88"):
        shutil.copyfile(os.path.join(inputs, dump), os.path.join(folder, dump))
    run = tools.run("d88merge", ["-o", "m.d88", "a1.d88", "a2.d88"], folder)
    with open(os.path.join(folder, "m.d88"), "rb") as f:
        return f.read(), run.stdout.replace(b"wrote m.d88\n", b"")


def check_out_folders(tools, check, inputs):
    """OUT in another folder lands there, whatever the form of its path, and
    the current folder stays as it was; d88cut, which shares the writing,
    writes into its current folder only."""
    merged, report = merged_bytes(tools, inputs)
    root = os.path.join(tools.scratch, "out-folders")
    cases = [
        ("a subfolder", "sub/out.d88", "here/sub/out.d88"),
        ("a subfolder, with a backslash", "sub\\out.d88", "here/sub/out.d88"),
        ("the parent folder", "../out.d88", "out.d88"),
        ("a folder beside, with backslashes", "..\\there\\out.d88", "there/out.d88"),
        ("an absolute path with a drive letter", windows_path(root + "/here/sub/out.d88"),
         "here/sub/out.d88"),
        ("an absolute path with a drive letter and slashes",
         "Z:" + root + "/there/out.d88", "there/out.d88"),
    ]
    for what, out, lands in cases:
        shutil.rmtree(root, ignore_errors=True)
        root, here = out_folders(tools, inputs, "out-folders")
        before = tree(here)
        run = tools.wine("d88merge", ["-o", out, "a1.d88", "a2.d88"], here)
        problems = [] if run.returncode == 0 else [f"exit status {run.returncode}: {run.stderr!r}"]
        if run.stdout != report + b"wrote " + out.encode() + b"\n":
            problems.append(f"stdout {run.stdout[-200:]!r}")
        after = tree(root)
        if after.get(lands) != merged:
            problems.append(f"{lands} does not hold the merged image")
        if lands.startswith("here/"):
            before[lands[len("here/"):]] = merged
        if tree(here) != before:
            problems.append("the current folder changed")
        check.report(f"d88merge.exe -o OUT in {what} ({out})", problems)

    shutil.rmtree(root, ignore_errors=True)
    root, here = out_folders(tools, inputs, "out-folders")
    shutil.copyfile(os.path.join(inputs, "sample.d88"), os.path.join(here, "sample.d88"))
    with open(os.path.join(here, "DRIVER"), "wb") as f:
        f.write(b"OLD")
    before = tree(here)
    native = tempfile.mkdtemp(dir=tools.scratch)
    problems = differences(tools.run("d88cut", [os.path.join(inputs, "sample.d88")], native),
                           tools.wine("d88cut", ["..\\sample.d88"], os.path.join(here, "sub")))
    problems += folder_differences(native, os.path.join(here, "sub"))
    for name, data in tree(here).items():
        if name.startswith("sub/") and name != "sub/":
            continue
        if before.get(name, b"missing") != data:
            problems.append(f"{name} changed in the parent folder")
    check.report("d88cut.exe ..\\sample.d88 writes into its current folder only", problems)


def check_out_names(tools, check, inputs):
    """NUL is written as /dev/null is; the other device names and a stream's
    colon are refused, with nothing written anywhere; a read-only OUT is
    replaced and stays read-only."""
    merged, report = merged_bytes(tools, inputs)
    root, here = out_folders(tools, inputs, "out-names")
    for out in ("NUL", "nul.d88", "sub\\Nul"):
        before = tree(root)
        run = tools.wine("d88merge", ["-o", out, "a1.d88", "a2.d88"], here)
        problems = [] if run.returncode == 0 else [f"exit status {run.returncode}: {run.stderr!r}"]
        if run.stdout != report + b"wrote " + out.encode() + b"\n" or run.stderr:
            problems.append(f"stdout {run.stdout[-200:]!r}, stderr {run.stderr!r}")
        if tree(root) != before:
            problems.append("a file was written")
        check.report(f"d88merge.exe -o {out} is the null device", problems)

    # Current Windows keeps COM0, LPT0 and the superscript numbers too.
    numbers = [str(n) for n in range(0, 10)] + ["\u00b9", "\u00b2", "\u00b3"]
    devices = ["CON", "PRN", "AUX"] + [f"COM{n}" for n in numbers] + [f"LPT{n}" for n in numbers]
    # Each name once, in turn as it is, in lower case with an extension, and
    # capitalised in a subfolder with another.
    forms = [lambda d: d, lambda d: d.lower() + ".d88", lambda d: "sub\\" + d.capitalize() + ".Txt"]
    refused = [(forms[i % len(forms)](device), "a device name on Windows")
               for i, device in enumerate(devices)]
    refused += [(name, "':' names a stream of a file on Windows")
                for name in ("out.d88:ads", "sub\\x.d88:ads:$DATA", "Z:out.d88:ads")]
    before = tree(root)
    problems = []
    for out, reason in refused:
        run = tools.wine("d88merge", ["-o", out, "a1.d88", "a2.d88"], here)
        expected = f"d88merge: cannot write {out}: {reason}\n".encode()
        if run.returncode != 1 or run.stdout or run.stderr != expected:
            problems.append(f"-o {out}: status {run.returncode}, stdout {run.stdout[:100]!r}, "
                            f"stderr {run.stderr!r}")
    if tree(root) != before:
        problems.append("a file was written")
    check.report("d88merge.exe refuses each device name and a stream's colon", problems)

    # A device path's drive: the colon after \\.\Z is the drive's, not a stream's.
    drive_path = "\\\\.\\Z:" + os.path.join(here, "device-path.d88").replace("/", "\\")
    run = tools.wine("d88merge", ["-o", drive_path, "a1.d88", "a2.d88"], here)
    problems = [] if run.returncode == 0 else [f"exit status {run.returncode}: {run.stderr!r}"]
    written = os.path.join(here, "device-path.d88")
    if not os.path.exists(written):
        problems.append("nothing written")
    else:
        with open(written, "rb") as f:
            if f.read() != merged:
                problems.append("the file is not the merge")
        os.remove(written)
    check.report("d88merge.exe -o \\\\.\\Z:\\...\\x.d88 writes the file", problems)

    path = os.path.join(here, "out.d88")
    os.chmod(path, 0o444)
    run = tools.wine("d88merge", ["-o", "out.d88", "a1.d88", "a2.d88"], here)
    problems = [] if run.returncode == 0 else [f"exit status {run.returncode}: {run.stderr!r}"]
    with open(path, "rb") as f:
        if f.read() != merged:
            problems.append("out.d88 does not hold the merged image")
    if os.stat(path).st_mode & 0o222:
        problems.append(f"out.d88 is no longer read-only: {oct(os.stat(path).st_mode)}")
    if sorted(os.listdir(here)) != ["a1.d88", "a2.d88", "out.d88", "sub"]:
        problems.append(f"left behind: {sorted(os.listdir(here))}")
    check.report("d88merge.exe replaces a read-only OUT, which stays read-only", problems)


def unwritable_folder_runner(tools):
    """How to run the tools where they cannot write a folder: as nobody when
    we are root (root writes anywhere), else with the folder made read-only.
    Nobody runs copies of d88cut, since the build may lie where only we can
    read."""
    if os.geteuid() != 0:
        return tools, {}, tools.env, lambda folder: os.chmod(folder, 0o555)
    nobody = pwd.getpwnam("nobody")
    user = {"user": nobody.pw_uid, "group": nobody.pw_gid, "extra_groups": []}
    home = os.path.join(tools.scratch, "nobody")
    os.makedirs(home)
    os.chown(home, nobody.pw_uid, nobody.pw_gid)
    env = dict(tools.env, HOME=home, WINEPREFIX=os.path.join(home, "prefix"))
    copies = copy.copy(tools)
    copies.native, copies.windows = os.path.join(home, "native"), os.path.join(home, "windows")
    for folder, program in ((copies.native, os.path.join(tools.native, "d88cut")),
                            (copies.windows, tools.exe("d88cut"))):
        os.makedirs(folder)
        shutil.copy2(program, folder)
    Tools.boot(env, **user)
    return copies, user, env, lambda folder: None


def check_unwritable(tools, check, inputs):
    """A folder that cannot be written: d88cut's error, and the old files stay."""
    os.chmod(tools.scratch, 0o755)  # so that another user reaches the input
    tools, user, env, lock = unwritable_folder_runner(tools)
    try:
        unwritable_runs(tools, check, inputs, user, env, lock)
    finally:
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL, **user)


def unwritable_runs(tools, check, inputs, user, env, lock):
    native, windows = twin_folders(tools.scratch, "unwritable")
    sample = [os.path.join(inputs, "sample.d88")]
    tools.run("d88cut", sample, native)
    for name in os.listdir(native):
        shutil.copyfile(os.path.join(native, name), os.path.join(windows, name))
        for folder in (native, windows):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(b"the old " + name.encode())
    for folder in (native, windows):
        lock(folder)
    problems = differences(tools.run("d88cut", sample, native, **user),
                           tools.wine("d88cut", sample, windows, env=env, **user))
    problems += folder_differences(native, windows)
    with open(os.path.join(windows, "DRIVER"), "rb") as f:
        if f.read() != b"the old DRIVER":
            problems.append("DRIVER changed")
    check.report("d88cut.exe in a folder it cannot write", problems)
    for folder in (native, windows):
        os.chmod(folder, 0o755)


def code_page_problems(tools, locale, folder):
    """Whether wine runs with the ANSI code page of `locale`: d88cut's usage
    line shows its own name as the ANSI command line holds it."""
    named = os.path.join(folder, "カット.exe")
    shutil.copyfile(tools.exe("d88cut"), named)
    run = subprocess.run(["wine", named], cwd=folder, env=dict(tools.env, LC_ALL=locale),
                         stdin=subprocess.DEVNULL, capture_output=True)
    os.remove(named)
    expected = "カット".encode("cp932") if LOCALES[locale] == 932 else b"???.exe"
    return [] if expected in run.stderr else [f"not code page {LOCALES[locale]}: {run.stderr!r}"]


def check_names(tools, check, inputs, locale):
    """Any file name as DUMP, FILE, OUT and current folder."""
    files = [(os.path.join(inputs, "a1.d88"), DUMP1), (os.path.join(inputs, "a2.d88"), DUMP2)]
    native, windows = twin_folders(tools.scratch, "names-" + locale, files)
    check.report(f"{locale}: wine's ANSI code page", code_page_problems(tools, locale, windows))

    def same(name, tool, args, compare_folders=False):
        problems = differences(tools.run(tool, args, native, locale),
                               tools.wine(tool, args, windows, locale))
        if compare_folders:
            problems += folder_differences(native, windows)
        check.report(f"{locale}: {name}", problems)

    same("d88info.exe --brief with such names, one missing",
         "d88info", ["--brief", DUMP1, DUMP2, MISSING])
    same("d88info.exe's headed reports", "d88info", [DUMP1, DUMP2])
    same("d88info.exe --json", "d88info", ["--json", DUMP1, MISSING])
    for folder in (native, windows):
        os.makedirs(os.path.join(folder, FOLDER))
    same("d88info.exe of a folder with such a name", "d88info", [FOLDER])
    same("d88merge.exe -o OUT of such dumps", "d88merge", ["-o", OUT, DUMP1, DUMP2], True)
    same("d88merge.exe -o DUMP is refused", "d88merge", ["-o", DUMP1, DUMP1, DUMP2], True)
    for folder in (native, windows):
        os.link(os.path.join(folder, DUMP1), os.path.join(folder, LINK))
    same("d88merge.exe -o a hard link to a DUMP is refused",
         "d88merge", ["-o", LINK, DUMP1, DUMP2], True)

    problems = differences(tools.run("d88cut", ["../" + DUMP2], os.path.join(native, FOLDER),
                                     locale),
                           tools.wine("d88cut", ["../" + DUMP2], os.path.join(windows, FOLDER),
                                      locale))
    problems += folder_differences(os.path.join(native, FOLDER), os.path.join(windows, FOLDER))
    check.report(f"{locale}: d88cut.exe FILE in a current folder with such a name", problems)


def console_text(tools, args, cwd, locale):
    """What a tool shows on a console (a terminal that wine's console draws
    on), without the terminal's control sequences and carriage returns."""
    master, slave = os.openpty()
    # Wide enough that no line wraps.
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 300, 0, 0))
    run = subprocess.Popen(["wine", tools.exe("d88info")] + args, cwd=cwd, stdin=slave,
                           stdout=slave, stderr=slave, env=dict(tools.env, LC_ALL=locale))
    os.close(slave)
    shown = b""
    while select.select([master], [], [], 30)[0]:
        try:
            piece = os.read(master, 65536)
        except OSError:  # the terminal closed
            break
        if not piece:
            break
        shown += piece
    run.wait()
    os.close(master)
    return re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]|\r", b"", shown)


def check_console(tools, check, inputs):
    """A path shows on a console as typed, whatever the console's code page."""
    files = [(os.path.join(inputs, "a1.d88"), CONSOLE_NAME)]
    native, windows = twin_folders(tools.scratch, "console", files)
    args = ["--brief", CONSOLE_NAME, "無い.d88"]
    for locale in LOCALES:
        run = tools.run("d88info", args, native, locale)
        expected = run.stdout + run.stderr
        shown = console_text(tools, args, windows, locale)
        problems = [] if shown == expected else [f"shows {shown!r}, expected {expected!r}"]
        check.report(f"{locale}: d88info.exe on a console shows the paths as typed", problems)


def check_japanese(tools, check, inputs):
    """In a Japanese locale, d88info's and d88merge's Japanese, UTF-8 in a file
    and as typed on a console, as the native tools' in the same locale."""
    locale = "ja_JP.UTF-8"
    files = [(os.path.join(inputs, name), name) for name in ("sample.d88", "a1.d88", "a2.d88")]
    native, windows = twin_folders(tools.scratch, "japanese", files)
    args = ["--tracks", "--map", "sample.d88", "a1.d88", "a2.d88"]
    reports = []
    for folder, run in ((native, tools.run), (windows, tools.wine)):
        with open(os.path.join(folder, "report.txt"), "wb") as out:
            reports.append(run("d88info", args, folder, locale, stdout=out, stderr=subprocess.PIPE,
                               capture_output=False))
        reports[-1].stdout = None
    problems = differences(*reports) + folder_differences(native, windows)
    with open(os.path.join(native, "report.txt"), "rb") as report:
        if "収録トラック".encode() not in report.read():
            problems.append("the native report is not Japanese")
    check.report(f"{locale}: d88info.exe's Japanese report in a file, as the native one",
                 problems)
    for tool, tool_args in (("d88merge", ["-o", "merged.d88", "a1.d88", "a2.d88"]),
                            ("d88info", ["--brief", "--map", "a1.d88"]),
                            ("d88merge", ["--help"])):
        problems = differences(tools.run(tool, tool_args, native, locale),
                               tools.wine(tool, tool_args, windows, locale))
        check.report(f"{locale}: {tool}.exe {' '.join(tool_args)} in Japanese, as the native one",
                     problems + folder_differences(native, windows))
    run = tools.run("d88info", ["a1.d88", "無い.d88"], native, locale)
    shown = console_text(tools, ["a1.d88", "無い.d88"], windows, locale)
    expected = run.stdout + run.stderr
    check.report(f"{locale}: d88info.exe's Japanese report on a console",
                 [] if shown == expected else [f"shows {shown!r}, expected {expected!r}"])


def check_interrupt(tools, check):
    """Ctrl+C while d88merge.exe writes OUT: no temporary file, the old OUT whole."""
    folder = os.path.join(tools.scratch, "interrupt")
    os.makedirs(folder)
    subprocess.run([os.path.join(tools.native, "bench", "make_bench_input"), "dumps", "64", folder],
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(folder, OUT), "wb") as f:
        f.write(b"the old OUT")
    # wine gives a process a console, which the event needs, only on a terminal.
    master, slave = os.openpty()
    args = [folder, tools.exe("d88merge"), "-o", OUT, "dump1.d88", "dump2.d88", "dump3.d88"]
    run = subprocess.run(["wine", tools.exe("console_interrupt")] + args, cwd=folder,
                         env=dict(tools.env, LC_ALL=WESTERN), stdin=slave, capture_output=True)
    os.close(slave)
    os.close(master)
    problems = [] if run.returncode == 0 else [f"{run.stdout!r} {run.stderr!r}"]
    left = sorted(os.listdir(folder))
    if left != sorted(["dump1.d88", "dump2.d88", "dump3.d88", OUT]):
        problems.append(f"left behind: {left}")
    with open(os.path.join(folder, OUT), "rb") as f:
        if f.read() != b"the old OUT":
            problems.append("OUT changed")
    check.report("Ctrl+C while d88merge.exe writes OUT", problems)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.rsplit("\n\n", 1)[1])
    check = Check()
    with tempfile.TemporaryDirectory() as scratch:
        tools = Tools(sys.argv[1], sys.argv[2], scratch)
        try:
            inputs = os.path.join(scratch, "inputs")
            os.makedirs(inputs)
            make_sample = os.path.join(tools.native, "sample", "make_sample")
            subprocess.run([make_sample, os.path.join(inputs, "sample.d88")], check=True)
            subprocess.run([make_sample, "--damaged", os.path.join(inputs, "a1.d88"),
                            os.path.join(inputs, "a2.d88")], check=True)

            if len(sys.argv) == 4:
                os.environ.update(tools.env, LC_ALL=WESTERN)
                check.report("interop through d88cut.exe",
                             [] if interop_check.check(["wine", tools.exe("d88cut")], sys.argv[3])
                             else ["see above"])
            check_reports(tools, check, inputs)
            check_replacing(tools, check, inputs)
            check_out_folders(tools, check, inputs)
            check_out_names(tools, check, inputs)
            for locale in LOCALES:
                check_names(tools, check, inputs, locale)
            check_console(tools, check, inputs)
            check_japanese(tools, check, inputs)
            check_interrupt(tools, check)
            check_unwritable(tools, check, inputs)
        finally:
            tools.stop()
    print(f"wine: {check.failures} failed")
    return check.failures == 0


if __name__ == "__main__":
    sys.exit(0 if main() else 1)
