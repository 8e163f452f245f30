#!/usr/bin/env python3
"""Runs quenvar-cli as a user would, on the case table, the table of usage
errors (usage_errors.txt), a batch fixture and the window's conversion
table, and prints one line per check and a closing "cli: N passed, N failed".

    run_cases.py --version VERSION [--wine] [--same-as OTHER] [--window-dump DUMP] PROGRAM

--wine runs PROGRAM (quenvar-cli.exe) through wine, and also in a terminal
(under script), which Wine makes a Windows console; --same-as OTHER also runs
the other build on every machine-format case and the batch fixture and wants
the very same bytes; --window-dump runs DUMP (it prints the window's table)
and checks --window against it. VERSION is the project's version, as CMake
passes it, which fills @VERSION@ in the table. Exit status 1 on any failure.

The case table (cases.txt, beside this script) holds blocks of lines:
    == name           a case
    env NAME=VALUE    in its environment (besides an English default)
    charset NAME      the expected output in this Python codec, not UTF-8
                      (a POSIX build's conversion: under Wine, not run)
    $ ARGS            the arguments, split as a POSIX shell would
    < TEXT            a line of standard input (each gets an LF)
    ? N               the exit status
    > TEXT            a line of the expected standard output (">" alone: an empty one)
    ! TEXT            a line of the expected standard error; with none, it
                      must be empty when the status is 0
    !-                standard error must be empty, whatever the status
"""
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import threading
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))


class Runner:
    def __init__(self, program, wine):
        self.program = program
        self.wine = wine

    def command(self):
        return (["wine"] if self.wine else []) + [self.program]

    def environment(self, env=None):
        environment = dict(os.environ)
        for name in ("LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"):
            environment.pop(name, None)
        # English unless a case asks otherwise; Wine wants a UTF-8 locale too.
        environment["LC_ALL"] = "C.UTF-8"
        environment.update(env or {})
        return environment

    def run(self, args, stdin=b"", env=None):
        done = subprocess.run(self.command() + args, input=stdin, capture_output=True, env=self.environment(env),
                              timeout=600)
        return done.returncode, done.stdout, done.stderr

    def shell(self, script, stdin=b""):
        """Runs a bash script in which "$@" is the program, for the
        redirections a user's shell makes."""
        done = subprocess.run(["bash", "-c", script, "quenvar-cli"] + self.command(), input=stdin,
                              capture_output=True, env=self.environment(), timeout=600)
        return done.returncode, done.stdout, done.stderr


def read_cases(path, version):
    cases = []
    case = None
    with open(path, encoding="utf-8") as table:
        for raw in table:
            line = raw.rstrip("\n").replace("@VERSION@", version)
            if line.startswith("#") or not line.strip() and case is None:
                continue
            if line.startswith("== "):
                case = {"name": line[3:], "env": {}, "args": [], "stdin": [], "status": 0,
                        "out": [], "err": [], "charset": "utf-8"}
                cases.append(case)
            elif line.startswith("env "):
                name, value = line[4:].split("=", 1)
                case["env"][name] = value
            elif line.startswith("charset "):
                case["charset"] = line[8:]
            elif line.startswith("$ "):
                case["args"] = shlex.split(line[2:])
            elif line.startswith("< "):
                case["stdin"].append(line[2:])
            elif line.startswith("? "):
                case["status"] = int(line[2:])
            elif line.startswith(">"):
                case["out"].append(line[2:])
            elif line == "!-":
                case["quiet"] = True
            elif line.startswith("!"):
                case["err"].append(line[2:])
    return cases


def joined(lines, charset="utf-8"):
    return "".join(l + "\n" for l in lines).encode(charset)


def machine(args):
    return any(a in ("tsv", "json") for a in args)


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print(f"ok - {name}")
        else:
            self.failed += 1
            print(f"FAIL - {name}")
            if detail:
                print("    " + detail.replace("\n", "\n    "))


def show(data):
    return data.decode("utf-8", "replace")[:3000]


def run_table(runner, other, checks, version):
    for case in read_cases(os.path.join(HERE, "cases.txt"), version):
        if case["charset"] != "utf-8" and runner.wine:
            continue  # Windows gives a console wide text and a pipe UTF-8
        stdin = joined(case["stdin"])
        status, out, err = runner.run(case["args"], stdin, case["env"])
        want_out = joined(case["out"], case["charset"])
        want_err = joined(case["err"], case["charset"])
        problems = []
        if status != case["status"]:
            problems.append(f"exit status {status}, expected {case['status']}")
        if out != want_out:
            problems.append("standard output:\n" + show(out) + "\nexpected:\n" + show(want_out))
        if case["err"]:
            if err != want_err:
                problems.append("standard error:\n" + show(err) + "\nexpected:\n" + show(want_err))
        elif (status == 0 or case.get("quiet")) and err:
            problems.append("unexpected standard error:\n" + show(err))
        checks.check(case["name"], not problems, "\n".join(problems))
        if other is not None and machine(case["args"]):
            other_status, other_out, _ = other.run(case["args"], stdin, case["env"])
            checks.check(f"{case['name']}: both builds give the same bytes",
                         other_out == out and other_status == status)


def run_usage_errors(runner, checks):
    """The table of usage errors (usage_errors.txt): each row's sentence in
    English under an English locale and in Chinese under a Chinese one."""
    hints = {"en": "Try 'quenvar-cli --help' for more information.", "zh": "请用 'quenvar-cli --help' 查看用法。"}
    locales = {"en": "C.UTF-8", "zh": "zh_CN.UTF-8"}
    with open(os.path.join(HERE, "usage_errors.txt"), encoding="utf-8") as table:
        rows = [line.rstrip("\n").split("\t") for line in table if line.strip() and not line.startswith("#")]
    for args, *sentences in rows:
        for lang, sentence in zip(("en", "zh"), sentences):
            status, out, err = runner.run(shlex.split(args), env={"LC_ALL": locales[lang]})
            want = f"quenvar-cli: {sentence}\n{hints[lang]}\n".encode("utf-8")
            checks.check(f"usage error ({lang}): {args}", status == 2 and out == b"" and err == want,
                         f"status {status}\n" + show(err) + "\nexpected:\n" + show(want))


def run_help(runner, checks):
    for lang in ("en", "zh"):
        status, out, _ = runner.run(["--help", "--lang", lang])
        text = out.decode("utf-8")
        widths = [sum(2 if unicodedata.east_asian_width(ch) in "WF" else 1 for ch in line)
                  for line in text.splitlines()]
        checks.check(f"--help --lang {lang} fits 80 columns and shows examples",
                     status == 0 and widths and max(widths) <= 80 and "quenvar-cli 0.1" in text,
                     f"status {status}, widest line {max(widths) if widths else 0}")


# The batch fixture: every kind of line a batch must survive, made here rather
# than kept as a file of megabytes.
FOUR_MB = b"0." + b"0" * 4_000_000 + b"15e4000001"   # exactly 1.5, written out long
TOO_LONG = b"9" * ((16 << 20) + 1)                    # one byte past the longest line read
# Two megabytes of every byte but LF, escaped up to four times as long: its
# record is written as it is made, in pieces.
RUBBISH = bytes(b for b in range(256) if b != 10) * 8240
FIXTURE = [
    # (bytes of the line, its end, expected status, error code, byte, binary32, binary64)
    (b"0.1", b"\n", "ok", "", "", "3DCCCCCD", "3FB999999999999A"),
    (b"1.5", b"\r\n", "ok", "", "", "3FC00000", "3FF8000000000000"),
    (b"rubbish", b"\n", "rejected", "not-a-number", "1", "", ""),
    (b"1\x002", b"\n", "rejected", "trailing", "2", "", ""),
    (b"", b"\n", "rejected", "empty", None, "", ""),
    (FOUR_MB, b"\n", "ok", "", "", "3FC00000", "3FF8000000000000"),
    (b"\x01\x7f\x80\xff", b"\r\n", "rejected", "not-a-number", "1", "", ""),
    (b"1e400", b"\n", "ok", "", "", "7F800000", "7FF0000000000000"),
    (TOO_LONG, b"\n", "rejected", "too-long", str((16 << 20) + 1), "", ""),
    (b"12" + RUBBISH, b"\n", "rejected", "trailing", "3", "", ""),
    (b"-2.5", b"", "ok", "", "", "C0200000", "C004000000000000"),
]


def tsv_input(data):
    """The program's escaping of an input, written independently here."""
    out = []
    for b in data:
        c = chr(b)
        if c == "\\":
            out.append("\\\\")
        elif 0x20 <= b < 0x7F:
            out.append(c)
        else:
            out.append({"\t": "\\t", "\n": "\\n", "\r": "\\r"}.get(c, f"\\x{b:02X}"))
    return "".join(out)


def run_batch(runner, other, checks):
    stdin = b"".join(line + end for line, end, *_ in FIXTURE)
    status, out, err = runner.run(["-o", "tsv", "-F", "pattern"], stdin)
    rows = out.decode("ascii").split("\n")
    checks.check("batch: exit status 1 when some line is rejected", status == 1, f"status {status}")
    checks.check("batch: a header and one record per line, in order",
                 len(rows) == len(FIXTURE) + 2 and rows[-1] == "" and
                 rows[0] == "line\tinput\tstatus\terror\tbyte\tbinary32_pattern\tbinary64_pattern",
                 f"{len(rows)} rows; header {rows[0]!r}")
    for number, (line, _, state, code, byte, single, double) in enumerate(FIXTURE, 1):
        cells = rows[number].split("\t") if number < len(rows) else []
        shown = b"" if code == "too-long" else line
        want = [str(number), tsv_input(shown), state, code, byte, single, double]
        if byte is None:  # where an empty line stops is the reader's to say; it must be there
            want[4] = cells[4] if len(cells) > 4 and cells[4].isdigit() else "a byte number"
        checks.check(f"batch line {number} ({state} {code})".strip(), cells == want,
                     f"got {[c[:60] for c in cells]}\nwanted {[c[:60] for c in want]}")
    rejected = [n for n, row in enumerate(FIXTURE, 1) if row[2] == "rejected"]
    messages = err.decode("utf-8").splitlines()
    checks.check("batch: one message on standard error per rejected line, naming line and byte",
                 len(messages) == len(rejected) and
                 all(m.startswith(f"quenvar-cli: line {n}: byte ") for m, n in zip(messages, rejected)),
                 "\n".join(messages))
    single = runner.run(["-o", "json", "-F", "pattern", "--jobs", "1"], stdin)
    several = runner.run(["-o", "json", "-F", "pattern", "--jobs", "3"], stdin)
    checks.check("batch: one thread and three give the same bytes", single == several)
    # JSON's copy of every input, long ones included, gives back its bytes.
    records = [json.loads(r) for r in single[1].decode("ascii").splitlines()]
    inputs = [r["input"].encode("latin-1") for r in records]
    want = [b"" if row[3] == "too-long" else row[0] for row in FIXTURE]
    checks.check("batch -o json: every input's bytes come back from its record", inputs == want,
                 f"{len(inputs)} records; first that differs: "
                 f"{next((n for n, (a, b) in enumerate(zip(inputs, want), 1) if a != b), None)}")
    quiet = runner.run(["-o", "json", "-F", "pattern", "--jobs", "3", "--quiet"], stdin)
    checks.check("batch --quiet: the same records and status, nothing on standard error",
                 quiet[:2] == single[:2] and quiet[2] == b"" and single[2] != b"", show(quiet[2]))
    if other is not None:
        for form in ("tsv", "json"):
            args = ["-o", form, "-F", "pattern,class,exact,shortest,error,flags"]
            mine = runner.run(args, stdin)
            theirs = other.run(args, stdin)
            checks.check(f"batch -o {form}: both builds give the same bytes",
                         mine[:2] == theirs[:2] and len(mine[1]) > 4_000_000)


def run_slow_pipe(runner, checks):
    """A line's record comes back before the next line is written: the batch
    never waits to fill up while its input is quiet."""
    environment = dict(os.environ, LC_ALL="C.UTF-8")
    command = (["wine"] if runner.wine else []) + [runner.program, "-o", "tsv", "-t", "single", "-F", "pattern"]
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=environment)
    got = []
    # A program that waits for more input would block the reads: kill it then.
    watchdog = threading.Timer(120, process.kill)
    watchdog.start()
    try:
        for text in (b"0.1", b"2"):
            process.stdin.write(text + b"\n")
            process.stdin.flush()
            if not got:
                got.append(process.stdout.readline())  # the header
            got.append(process.stdout.readline())
        process.stdin.close()
        process.wait(timeout=120)
    except (OSError, subprocess.TimeoutExpired) as e:
        got.append(repr(e))
    finally:
        watchdog.cancel()
        process.kill()
    checks.check("a slow pipe gets each record before it writes the next line",
                 got == [b"line\tinput\tstatus\terror\tbyte\tbinary32_pattern\n",
                         b"1\t0.1\tok\t\t\t3DCCCCCD\n", b"2\t2\tok\t\t\t40000000\n"], repr(got))


# Standard streams that fail: (name, script, standard input, exit status,
# standard error on Linux, under Wine). "$@" is the program; None: standard
# error is not looked at (it is the stream that failed).
NO_SPACE = "quenvar-cli: standard output: No space left on device\n"
NUMBERS = b"".join(b"%d\n" % n for n in range(1, 100001))
STREAM_CASES = [
    ("a full disk: the reason and status 3", '"$@" -o json -j 1 > /dev/full', NUMBERS, 3, NO_SPACE, NO_SPACE),
    ("a full disk with four threads", '"$@" -o json -j 4 > /dev/full', NUMBERS, 3, NO_SPACE, NO_SPACE),
    ("--help to a full disk", '"$@" --help > /dev/full', b"", 3, NO_SPACE, NO_SPACE),
    ("a closed standard output", '"$@" 0.1 >&-', b"", 3,
     "quenvar-cli: standard output: Bad file descriptor\n", "quenvar-cli: standard output: Bad file descriptor\n"),
    ("a full standard error: status 3", '"$@" 12ab 2> /dev/full > /dev/null', b"", 3, None, None),
    ("standard input a directory", '"$@" -o tsv < /', b"", 3,
     "quenvar-cli: standard input: Is a directory\n", "quenvar-cli: standard input: Invalid argument\n"),
    ("a closed standard input", '"$@" -o tsv <&-', b"", 3,
     "quenvar-cli: standard input: Bad file descriptor\n", "quenvar-cli: standard input: Invalid argument\n"),
]
# A reader that goes away: the program ends at once, quietly, with 141,
# whether SIGPIPE ends it or, ignored, the failed write does. The script
# prints the program's status; timeout ends a program that would go on.
READER_GONE = ("{trap}yes 0.1 2> /dev/null | timeout 120 \"$@\" -o tsv -F pattern -j {jobs} | head -c 100 > /dev/null; "
               'echo "${{PIPESTATUS[1]}}"')


def run_streams(runner, checks):
    for name, script, stdin, status, linux, wine in STREAM_CASES:
        got = runner.shell(script, stdin)
        want_err = (wine if runner.wine else linux)
        ok = got[0] == status and (want_err is None or got[2] == want_err.encode())
        checks.check(name, ok, f"status {got[0]}, standard error {show(got[2])!r}")
    for trap in ("trap '' PIPE; ", ""):
        for jobs in (1, 4):
            got = runner.shell(READER_GONE.format(trap=trap, jobs=jobs))
            checks.check(f"a reader gone ({'SIGPIPE ignored' if trap else 'SIGPIPE'}, {jobs} thread{'s' if jobs > 1 else ''}): status 141, "
                         "nothing said", got[1] == b"141\n" and got[2] == b"", f"{got[1]!r} {show(got[2])!r}")


# Lines enough that the reader gets far ahead of a worker converting every
# field: each batch then finds the workers busy and starts one more, up to
# the most the program runs.
BURST = b"".join(b"%d.%d\n" % (n, n) for n in range(1, 30001))


def count_threads(command, environment):
    """Runs command on the burst, waits for its last record while its input
    is still open and answers how many threads it then runs."""
    process = subprocess.Popen(command + ["-o", "tsv"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               env=environment)
    writer = threading.Thread(target=lambda: (process.stdin.write(BURST), process.stdin.flush()))
    writer.start()
    try:
        for _ in range(BURST.count(b"\n") + 1):  # the header, then one record a line
            process.stdout.readline()
        writer.join()
        return len(os.listdir(f"/proc/{process.pid}/task"))
    finally:
        process.stdin.close()
        process.wait(timeout=120)


def run_jobs(runner, checks):
    """Threads as the machine gives them: the default follows the processors
    the process may use, and a -j more than the system can start is cut to
    what it can (Linux only: taskset, /proc and prlimit)."""
    cpus = sorted(os.sched_getaffinity(0))
    on = lambda few: ["taskset", "-c", ",".join(map(str, few))] + runner.command()
    threads = count_threads(on(cpus[:1]), runner.environment())
    checks.check("on one processor the default is one thread", threads == 1, f"{threads} threads")
    if len(cpus) >= 2:
        threads = count_threads(on(cpus[:2]), runner.environment())
        checks.check("on two processors the default is two workers and the writer", threads == 4,
                     f"{threads} threads")
    # 50 MB of address space holds the program but not the room it leaves
    # beside its threads: it converts on its own thread and says so.
    want = runner.run(["-o", "tsv", "-j", "1"], BURST)[1]
    got = runner.shell('prlimit --as=50000000 "$@" -o tsv -j 64', BURST)
    checks.check("-j 64 in 50 MB of address space: one thread, said once, the same records",
                 got == (0, want, b"quenvar-cli: --jobs 64: using 1 threads, the most it runs\n"),
                 f"status {got[0]}, standard error {show(got[2])!r}")


def run_console(runner, checks, version):
    """Under Wine, a terminal is a Windows console: the program writes wide
    text there, which must come out right whether the console's code page is
    936 (a Chinese locale) or UTF-8."""
    if shutil.which("script") is None:
        checks.check("console output (needs script, from bsdutils)", False)
        return
    cases = read_cases(os.path.join(HERE, "cases.txt"), version)
    want = next(c for c in cases if c["env"].get("LC_ALL", "").startswith("zh"))
    command = shlex.join(["wine", runner.program, "--lang", "zh"] + want["args"])
    for locale in ("zh_CN.UTF-8", "C.UTF-8"):
        environment = dict(os.environ, LC_ALL=locale)
        done = subprocess.run(["script", "-qec", command, "/dev/null"], capture_output=True, env=environment,
                              stdin=subprocess.DEVNULL, timeout=300)
        # The terminal's own bytes: cursor switches and the CR of each line end.
        text = re.sub(rb"\x1b\[[?0-9;]*[A-Za-z]", b"", done.stdout).replace(b"\r", b"")
        checks.check(f"a Windows console under LC_ALL={locale} shows the Chinese text right",
                     done.returncode == 0 and text == joined(want["out"]), show(done.stdout))


def run_window_table(runner, dump, checks):
    table = subprocess.run([dump], capture_output=True, check=True).stdout.decode("ascii").splitlines()
    real = [row.split("\t") for row in table if row.startswith("real\t")]
    single = [row.split("\t") for row in table if row.startswith("single\t")]
    checks.check("the window's table has both directions", len(real) > 20 and len(single) > 15)

    stdin = "".join(row[1] + "\n" for row in real).encode("ascii")
    _, out, _ = runner.run(["--window", "-o", "tsv"], stdin)
    rows = [r.split("\t") for r in out.decode("ascii").splitlines()[1:]]
    bad = [f"{want[1]!r}: {got[6:8]} != {want[2:4]}" for want, got in zip(real, rows) if got[6:8] != want[2:4]]
    checks.check("--window: every real-number text of the window's table", len(rows) == len(real) and not bad,
                 "\n".join(bad))

    stdin = "".join(row[1] + "\n" for row in single).encode("ascii")
    _, out, _ = runner.run(["--window", "--from", "single", "-o", "tsv"], stdin)
    rows = [r.split("\t") for r in out.decode("ascii").splitlines()[1:]]
    bad = [f"{want[1]!r}: {got[6]} != {want[2]}" for want, got in zip(single, rows) if got[6] != want[2]]
    checks.check("--window --from single: every pattern of the window's table",
                 len(rows) == len(single) and not bad, "\n".join(bad))

    # The decimal field as the platform reads it (the texts e2e_driver puts
    # to the real window), and the hex field's examples.
    readings = [row.split("\t") for row in table if row.startswith("decfield\t")]
    stdin = b"".join(bytes.fromhex(row[1]) + b"\n" for row in readings)
    _, out, _ = runner.run(["--window", "--u32", "dec", "-o", "tsv"], stdin)
    rows = [r.split("\t") for r in out.decode("ascii").splitlines()[1:]]
    bad = [f"{bytes.fromhex(want[1])!r}: {got[6:]} != {int(want[2]):08X}" for want, got in zip(readings, rows)
           if got[6:] != [f"{int(want[2]):08X}"]]
    checks.check("--window --u32 dec: every reading of the decimal field the platform makes",
                 len(readings) > 15 and len(rows) == len(readings) and not bad, "\n".join(bad))

    hexdec = [row.split("\t") for row in table if row.startswith("hexdec\t")]
    stdin = "".join(row[1] + "\n" for row in hexdec).encode("ascii")
    _, out, _ = runner.run(["--window", "--u32", "hex", "-o", "tsv"], stdin)
    rows = [r.split("\t") for r in out.decode("ascii").splitlines()[1:]]
    bad = [f"{want[1]!r}: {got[6:]} != {want[2]}" for want, got in zip(hexdec, rows) if got[6:] != [want[2]]]
    checks.check("--window --u32 hex: every example of the hex integer field",
                 len(hexdec) > 5 and len(rows) == len(hexdec) and not bad, "\n".join(bad))


def main(argv):
    args = argv[1:]
    wine = "--wine" in args
    other = dump = None
    if "--version" not in args:
        sys.exit("run_cases.py: --version VERSION is missing (the project's version, for the table's @VERSION@)")
    version = args[args.index("--version") + 1]
    if "--same-as" in args:
        other = Runner(args[args.index("--same-as") + 1], False)
    if "--window-dump" in args:
        dump = args[args.index("--window-dump") + 1]
    program = args[-1]
    runner = Runner(program, wine)
    checks = Checks()
    run_table(runner, other, checks, version)
    run_usage_errors(runner, checks)
    run_help(runner, checks)
    run_batch(runner, other, checks)
    run_slow_pipe(runner, checks)
    run_streams(runner, checks)
    if not wine:
        run_jobs(runner, checks)
    if dump:
        run_window_table(runner, dump, checks)
    if wine:
        run_console(runner, checks, version)
    print(f"cli: {checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed or not checks.passed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
