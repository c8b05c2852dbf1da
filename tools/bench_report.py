#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs every benchmark program of a build and prints a Markdown table of each measurement beside its floor.

    tools/bench_report.py BUILD_DIR [--repetitions N] [--check]

It builds nothing: configure and build a Release build first (cmake -DCMAKE_BUILD_TYPE=Release, with
libbenchmark-dev installed). Every BUILD_DIR/bench/bench_* program is run with --benchmark_format=json and
a few repetitions, and the medians are reported. A measurement BM_X is paired with the floor BM_X_Floor
of the same program (BM_XInWindow too, when it has no floor of its own), BM_X/arg with BM_X_Floor/arg;
a line under the table says what each floor is. bench_peak_memory measures
peak memory and the first window of a fresh process, one mode per process, three times as often; the
first window is shown beside plain labels and beside the same labels in the fonts that window shows.
bench/startup_watch.py then starts the program itself (BUILD_DIR/src/palabrix) and the bare window
(BUILD_DIR/bench/bare_window) as processes on a private Xvfb, interleaved, at least 11 rounds: the time
to each one's MapNotify and first paint, the peak memory with the sample file loaded through the
chooser (the bare window holding the same bytes), and Load File from the mouse release on the chooser's
O&K to the count's new pixels (the bare window with a modal dialog whose OK reads the same file). Where
the build has its speech module and the machine speech-dispatcher, bench/speech_latency.py times a
request to its first audio sample on a null sink.
With --check the exit status is 1 when a target is missed.
"""

import argparse
import datetime
import json
import os
import platform
import re
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

FRESH_PROCESS_PROGRAM = "bench_peak_memory"
# The real program and the bare window as processes on Xvfb, timed by an X client that watches them.
WATCHER = Path(__file__).resolve().parent.parent / "bench" / "startup_watch.py"
WATCHED = "startup_watch.py"
# The speech module on the real speech service, heard on a null sink's monitor.
SPEECH = Path(__file__).resolve().parent.parent / "bench" / "speech_latency.py"
SPOKEN = "speech_latency.py"

# Floors that carry another name in their program.
# What each measurement is, by the longest matching name prefix, and the target it has to meet.
# A target is (text, check) where check takes the row and says whether it is met.
OPERATIONS = [
    ("BM_StartUp", "Start-up to the first painted window, warm"),
    ("BM_StartUpComplete", "Start-up until every control is built, warm"),
    ("FirstPaint", "Start-up to the first painted window, fresh process, offscreen, from main()"),
    ("FirstPaintInItsFonts", "Start-up to the first painted window, fresh process, offscreen, from main(), floor in the fonts shown"),
    ("PeakMemory", "Peak memory, 10,000-record file loaded, the window in the benchmark's process, offscreen"),
    ("XMapped", "Start-up to the window's MapNotify, the program on Xvfb"),
    ("XPainted", "Start-up to the window's first paint, the program on Xvfb"),
    ("XPeakMemory", "Peak memory, 10,000 records loaded through the chooser, the program on Xvfb"),
    ("XLoadByClick", "Load File, 10,000 records, from the click on the chooser's O&K to the count on the screen, "
                     "the program on Xvfb"),
    ("BM_LoadFileInWindow", "Load File, 10,000 records, on the window"),
    ("BM_LoadFile", "Load File, 10,000 records, into the tables"),
    ("BM_FindKeyInWindow", "One find key at 10,000, on the window"),
    ("BM_FindKey", "One find key at 10,000, the scan"),
    ("BM_FindKeyTableRead", "The bare read of the 10,000 records' bytes, for scale"),
    ("BM_DeleteEntryInWindow", "One deletion at 10,000, on the window"),
    ("BM_DeleteEntry", "One deletion at 10,000, the rewrite"),
    ("BM_CheckActiveFile", "Check of the active file before a write, 10,000 records, locked, on its descriptor"),
    ("BM_CheckAndReadBack", "Check and read-back of a whole-file write, 10,000 records"),
    ("BM_FinishAdd", "Finish Add of record 10,000, the append with its flush"),
    ("BM_FinishAddInWindow", "Finish Add at 10,000 on the window, with its flush and the reload"),
    ("BM_FinishAddCrowded", "Finish Add at 10,000 on the window, in a folder of 100,000 files"),
    ("BM_DeleteCrowded", "One deletion at 10,000 on the window, in a folder of 100,000 files"),
    ("BM_ChooserCrowded", "The file chooser opening on a folder of 100,000 files, the first time"),
    ("BM_ChooserCrowdedAgain", "The file chooser opening on a folder of 100,000 files, again"),
    ("BM_Listing500", "Listing of 500 records, into the recording sink"),
    ("BM_Listing500ToPdf", "Listing of 500 records, through the print path to a PDF file"),
    ("BM_SetWaitingForAnswer", "CPU while a practice set waits 5 s"),
    ("KeyToSound", "Speech: F8 on an entry in browse mode to its first audio sample, the program on Xvfb"),
    ("SayToSound", "Speech: a request to its first audio sample, the speaker prepared, espeak-ng"),
    ("SayToSoundCold", "Speech: a fresh process's first request to its first audio sample, nothing prepared"),
]

# Each measurement's floor, the least work that could do the same job, in one line.
FLOORS = [
    ("BM_StartUp", "a bare Qt window of as many plain labels as the finished main window, at its size, "
                   "shown until its first paint"),
    ("FirstPaint", "a fresh process that shows that bare window of plain labels until its first paint"),
    ("FirstPaintInItsFonts", "the same fresh process with the labels in the fonts the program's first paint "
                             "showed"),
    ("PeakMemory", "a fresh process with the bare window shown and the file's bytes read once"),
    ("XMapped", "bench/bare_window started as a process on the same Xvfb, 114 plain labels at the main "
                "window's size, until its MapNotify"),
    ("XPainted", "the same bare window process until its first paint reaches the window"),
    ("XPeakMemory", "the same bare window process holding the file's bytes, read once after its first paint"),
    ("XLoadByClick", "the same bare window process with a modal dialog of the chooser's place and size, whose OK "
                     "(where the chooser has its O&K) closes it, reads the same file and sets a label where the "
                     "program shows its count to the file's count of entries; timed the same way, from the mouse "
                     "release on OK to the label's new pixels on the X server"),
    ("BM_LoadFile", "one read of the same file's bytes into memory"),
    ("BM_FindKey", "one tight pass over the same 10,000 records comparing the typed prefix with the key word "
                   "and both meanings, the first byte first"),
    ("BM_FindKeyTableRead", "none: this is the bare read of every byte of the table, eight at a time, shown "
                            "beside the find key's floor"),
    ("BM_DeleteEntry", "one write of the remaining bytes to a new file, flushed to disk, and a rename"),
    ("BM_CheckActiveFile", "one read of the same file's bytes into memory"),
    ("BM_CheckAndReadBack", "two reads of the same file's bytes into memory"),
    ("BM_FinishAdd", "one write of the record's bytes at the end of the file, flushed (fdatasync)"),
    ("BM_FinishAddCrowded", "the same Finish Add in a folder of 10 files"),
    ("BM_DeleteCrowded", "the same deletion in a folder of 10 files"),
    ("BM_ChooserCrowded", "a bare modal dialog that lists the same folder into a plain list, sorted without regard "
                          "to case, until its event loop runs"),
    ("BM_Listing500", "the same lines of text formatted into memory in the same order, found with std::sort"),
    ("BM_Listing500ToPdf", "the same pages of text, already formatted, painted line by line in the same font "
                           "onto a QPrinter PDF of the same page and margins"),
    ("BM_SetWaitingForAnswer", "none: the share of a core used while the set waits"),
    ("KeyToSound", "the same word asked of speech-dispatcher through its own client library, over a "
                   "connection opened once with the same voice"),
    ("SayToSound", "the same word asked of speech-dispatcher through its own client library, over a "
                   "connection opened once with the same voice"),
    ("SayToSoundCold", "none: the engine is made by this request, and speech-dispatcher lists its voices "
                       "(some 13,000 with espeak-ng's variants) to it"),
]
# Shown for scale, never paired with a floor.
UNPAIRED = {"BM_FindKeyTableRead", "SayToSoundCold"}

FRAME_MS = 16.0
TARGETS = [
    ("BM_StartUp", "≤ 1.3× floor", lambda r: r["ratio"] <= 1.3),
    # Shown for what it costs in all; the target is the first painted window.
    ("BM_StartUpComplete", None, None),
    # From main() on the offscreen platform, in a benchmark process that holds every library of the
    # program, floor included: shown beside the program's own start-up and memory on Xvfb (X...), which
    # carry the targets.
    ("FirstPaint", None, None),
    ("PeakMemory", None, None),
    ("XMapped", "≤ 1.3× floor", lambda r: r["ratio"] <= 1.3),
    ("XPainted", "≤ 1.3× floor", lambda r: r["ratio"] <= 1.3),
    ("XPeakMemory", "≤ 1.2× floor", lambda r: r["ratio"] <= 1.2),
    ("XLoadByClick", "≤ 1.5× floor", lambda r: r["ratio"] <= 1.5),
    ("BM_LoadFile", "≤ 3× floor", lambda r: r["ratio"] <= 3.0),
    ("BM_FindKey", "≤ 2× floor, < 16 ms", lambda r: r["ratio"] <= 2.0 and r["ms"] < FRAME_MS),
    ("BM_DeleteEntry", "≤ 2× floor", lambda r: r["ratio"] <= 2.0),
    ("BM_CheckActiveFile", "< 1 ms", lambda r: r["ms"] < 1.0),
    ("BM_CheckAndReadBack", "< 1 ms", lambda r: r["ms"] < 1.0),
    ("BM_FinishAdd", "< 5 ms", lambda r: r["ms"] < 5.0),
    ("BM_FinishAddCrowded", "≤ 1.2× floor", lambda r: r["ratio"] <= 1.2),
    ("BM_DeleteCrowded", "≤ 1.2× floor", lambda r: r["ratio"] <= 1.2),
    ("BM_ChooserCrowded", None, None),
    ("BM_FindKeyTableRead", None, None),
    ("BM_Listing500", "< 50 ms", lambda r: r["ms"] < 50.0),
    ("BM_Listing500ToPdf", "≤ 2× floor", lambda r: r["ratio"] <= 2.0),
    ("BM_SetWaitingForAnswer", "< 1 % of a core", lambda r: r["counters"].get("cpu_percent", 100.0) < 1.0),
    ("KeyToSound", "< 150 ms", lambda r: r["ms"] < 150.0),
    ("SayToSound", "< 150 ms", lambda r: r["ms"] < 150.0),
    ("SayToSoundCold", None, None),
]

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def log(text):
    print(text, file=sys.stderr, flush=True)


def by_prefix(table, name):
    best = None
    for entry in table:
        if name.startswith(entry[0]) and (best is None or len(entry[0]) > len(best[0])):
            best = entry
    return best


def clean_name(run_name):
    """The benchmark's name and arguments, without the options of how it was run."""
    parts = [p for p in run_name.split("/")
             if not re.fullmatch(r"(iterations|repeats|min_time|threads):.*|manual_time|real_time|process_time", p)]
    return "/".join(parts)


def bench_environment():
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    env.setdefault("QT_LOGGING_RULES", "qt.multimedia*=false")
    return env


def run_google_benchmark(program, repetitions):
    """Medians of every benchmark of one program: {name: {"ms": ..., "counters": {...}}}."""
    # Repetitions of a measurement and of its floor take turns, so that a machine slowing down or
    # speeding up during the run weighs on both alike.
    command = [str(program), "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
               "--benchmark_report_aggregates_only=true", "--benchmark_enable_random_interleaving=true"]
    done = subprocess.run(command, capture_output=True, text=True, env=bench_environment())
    if done.returncode != 0:
        raise RuntimeError(f"{program.name} failed ({done.returncode}):\n{done.stderr[-2000:]}")
    report = json.loads(done.stdout)
    results = {}
    for b in report["benchmarks"]:
        if b.get("error_occurred"):
            raise RuntimeError(f"{program.name}: {b['name']}: {b.get('error_message')}")
        # With a single repetition there are no aggregates, only the run itself.
        if repetitions > 1 and b.get("aggregate_name") != "median":
            continue
        name = clean_name(b.get("run_name", b["name"]))
        counters = {k: v for k, v in b.items() if k not in {
            "name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
            "real_time", "cpu_time", "time_unit", "aggregate_name", "aggregate_unit", "family_index",
            "per_family_instance_index", "bytes_per_second", "items_per_second", "label"}}
        results[name] = {"ms": b["real_time"] * UNIT_MS[b["time_unit"]], "counters": counters}
    return results


def run_fresh_processes(program, repetitions):
    """Peak memory and the first paint, program and floor each in fresh processes, medians."""
    def once(*args):
        done = subprocess.run([str(program), *args], capture_output=True, text=True, env=bench_environment())
        if done.returncode != 0:
            raise RuntimeError(f"{program.name} {args[0]} failed ({done.returncode}):\n{done.stderr[-2000:]}")
        return json.loads(done.stdout.strip().splitlines()[-1]) if done.stdout.strip() else {}

    with tempfile.TemporaryDirectory() as folder:
        sample = os.path.join(folder, "sample.vdb")
        once("write", sample)
        runs = {"program": [], "floor": [], "fonts": []}
        for _ in range(repetitions):
            p = once("program", sample)
            runs["program"].append(p)
            shape = ["--widgets", str(p["widgets"]), "--size", f"{p['width']}x{p['height']}"]
            runs["floor"].append(once("floor", sample, *shape))
            # The same labels in the fonts the program's first paint showed: what those fonts cost alone.
            runs["fonts"].append(once("floor", sample, *shape, "--fonts", p["fonts"]))

    def median(mode, key):
        return statistics.median(r[key] for r in runs[mode])

    widgets = runs["program"][0]["widgets"]
    return {
        "FirstPaint": {"ms": median("program", "first_paint_ms"), "counters": {"widgets": widgets}},
        "FirstPaint_Floor": {"ms": median("floor", "first_paint_ms"), "counters": {}},
        "FirstPaintInItsFonts": {"ms": median("program", "first_paint_ms"), "counters": {"widgets": widgets}},
        "FirstPaintInItsFonts_Floor": {"ms": median("fonts", "first_paint_ms"), "counters": {}},
        "PeakMemory": {"kib": median("program", "peak_rss_kib"), "counters": {}},
        "PeakMemory_Floor": {"kib": median("floor", "peak_rss_kib"), "counters": {}},
    }


def run_watched(build, sample_writer, rounds):
    """The program and the bare window started as processes on Xvfb, interleaved: medians."""
    program = build / "src" / "palabrix"
    floor = build / "bench" / "bare_window"
    # The watcher needs Debian's python3-xlib, which the system's own Python has.
    python = "/usr/bin/python3" if Path("/usr/bin/python3").exists() else sys.executable
    with tempfile.TemporaryDirectory() as folder:
        sample = os.path.join(folder, "sample.vdb")
        subprocess.run([str(sample_writer), "write", sample], check=True)
        done = subprocess.run([python, str(WATCHER), str(program), str(floor), "--rounds", str(rounds),
                               "--memory", sample, "--load", sample], capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{WATCHED} failed ({done.returncode}):\n{done.stderr[-2000:]}")
    s = json.loads(done.stdout.strip().splitlines()[-1])
    counters = {"widgets": s["widgets"]}
    return {
        "XMapped": {"ms": s["program_map_ms"], "counters": counters},
        "XMapped_Floor": {"ms": s["floor_map_ms"], "counters": {}},
        "XPainted": {"ms": s["program_paint_ms"], "counters": counters},
        "XPainted_Floor": {"ms": s["floor_paint_ms"], "counters": {}},
        "XPeakMemory": {"kib": s["program_peak_kib"], "counters": {}},
        "XPeakMemory_Floor": {"kib": s["floor_peak_kib"], "counters": {}},
        "XLoadByClick": {"ms": s["program_load_ms"], "counters": {}},
        "XLoadByClick_Floor": {"ms": s["floor_load_ms"], "counters": {}},
    }


def run_spoken(driver, modules, rounds, program=None, starter=None):
    """The speech module and its floor on the real speech service, in blocks, then F8 in the program
    where it and the starter file are given: medians."""
    command = ["/usr/bin/python3", str(SPEECH), str(driver), str(modules), "--rounds", str(rounds)]
    if program and starter:
        command += ["--palabrix", str(program), str(starter)]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{SPOKEN} failed ({done.returncode}):\n{done.stderr[-2000:]}")
    s = json.loads(done.stdout.strip().splitlines()[-1])
    keys = {}
    if s.get("key_ms") is not None:
        keys = {"KeyToSound": {"ms": s["key_ms"], "counters": {}},
                "KeyToSound_Floor": {"ms": s["floor_ms"], "counters": {}}}
    return {
        **keys,
        "SayToSound": {"ms": s["say_ms"], "counters": {}},
        "SayToSound_Floor": {"ms": s["floor_ms"], "counters": {}},
        "SayToSoundCold": {"ms": s["cold_ms"], "counters": {}},
    }


def pair(results):
    """Rows of (program, name, measurement, floor or None), floors matched by name."""
    rows = []
    for program, found in results.items():
        floors = {}
        for name, value in found.items():
            base, _, args = name.partition("/")
            if base.endswith("_Floor"):
                floors[(base[: -len("_Floor")], args)] = value
        for name, value in found.items():
            base, _, args = name.partition("/")
            if base.endswith("_Floor"):
                continue
            if base in UNPAIRED:
                rows.append((program, name, value, None))
                continue
            # BM_X_Floor serves BM_X and, failing a floor of its own, BM_XInWindow; BM_X_Floor/arg serves
            # BM_X/arg, and a floor without arguments serves every argument.
            def floor_for(wanted):
                match = max((b for b, a in floors if a == wanted and base.startswith(b)), key=len, default=None)
                return floors.get((match, wanted)) if match else None
            rows.append((program, name, value, floor_for(args) or floor_for("")))
    return rows


def show_time(ms):
    if ms < 1.0:
        return f"{ms * 1000:.1f} µs"
    if ms < 1000.0:
        return f"{ms:.2f} ms"
    return f"{ms / 1000:.2f} s"


def show_size(kib):
    return f"{kib / 1024:.1f} MiB"


def machine():
    model = "unknown CPU"
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    memory = ""
    try:
        for line in Path("/proc/meminfo").read_text().splitlines():
            if line.startswith("MemTotal:"):
                memory = f"{int(line.split()[1]) / (1024 * 1024):.1f} GiB memory"
                break
    except OSError:
        pass
    system = platform.system()
    try:
        for line in Path("/etc/os-release").read_text().splitlines():
            if line.startswith("PRETTY_NAME="):
                system = line.split("=", 1)[1].strip('"')
    except OSError:
        pass
    cores = os.cpu_count() or 0
    load = os.getloadavg()[0] if hasattr(os, "getloadavg") else 0.0
    return model, cores, memory, system, load


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", type=Path, help="a configured and built (Release) build folder")
    parser.add_argument("--repetitions", type=int, default=5, help="runs of each benchmark (default 5)")
    parser.add_argument("--check", action="store_true", help="exit with 1 when a target is not met")
    args = parser.parse_args()

    bench_dir = args.build / "bench"
    programs = sorted(p for p in bench_dir.glob("bench_*") if p.is_file() and os.access(p, os.X_OK))
    if not programs:
        log(f"No benchmark programs in {bench_dir}: build a Release build with libbenchmark-dev installed first.")
        return 2

    model, cores, memory, system, load = machine()
    started = datetime.datetime.now(datetime.timezone.utc)
    results = {}
    failures = []
    for program in programs:
        log(f"running {program.name} ...")
        try:
            if program.name == FRESH_PROCESS_PROGRAM:
                # A fresh process is quick to run and varies more: three times the runs.
                results[program.name] = run_fresh_processes(program, 3 * args.repetitions)
            else:
                results[program.name] = run_google_benchmark(program, args.repetitions)
        except (RuntimeError, ValueError, KeyError) as error:
            log(str(error))
            failures.append(program.name)

    writer = bench_dir / FRESH_PROCESS_PROGRAM
    if (args.build / "src" / "palabrix").exists() and (bench_dir / "bare_window").exists() and writer.exists():
        log(f"running {WATCHED} ...")
        try:
            # At least 11 rounds of each, whatever the repetitions.
            results[WATCHED] = run_watched(args.build, writer, max(11, 3 * args.repetitions))
        except (RuntimeError, ValueError, KeyError, subprocess.CalledProcessError) as error:
            log(str(error))
            failures.append(WATCHED)

    driver = args.build / "tests" / "e2e" / "speech_say"
    if driver.exists() and (args.build / "src" / "palabrix_speech.so").exists():
        log(f"running {SPOKEN} ...")
        try:
            starter = args.build / "vocab" / "Starter.vdb"
            results[SPOKEN] = run_spoken(driver, args.build / "src", max(20, 4 * args.repetitions),
                                         args.build / "src" / "palabrix", starter if starter.exists() else None)
        except (RuntimeError, ValueError, KeyError) as error:
            log(str(error))
            failures.append(SPOKEN)

    print(f"Measured {started:%Y-%m-%d %H:%M} UTC on {model}, {cores} logical cores, {memory}; {system}; "
          f"load average {load:.1f} when started. Medians of {args.repetitions} repetitions "
          f"({3 * args.repetitions} for the fresh processes); times are wall clock, each floor measured in "
          f"the same run.")
    print()
    print("| Operation | Benchmark | Measured | Floor | Ratio | Target | Met |")
    print("|---|---|---|---|---|---|---|")
    missed = 0
    def order(row):
        operation = by_prefix(OPERATIONS, row[1])
        return (OPERATIONS.index(operation) if operation else len(OPERATIONS), row[1])

    for program, name, value, floor in sorted(pair(results), key=order):
        operation = by_prefix(OPERATIONS, name)
        label = operation[1] if operation else name
        if "/" in name:
            label += f" ({name.split('/', 1)[1]})"
        row = {"ms": value.get("ms", 0.0), "counters": value["counters"], "ratio": None}
        if "kib" in value:
            measured = show_size(value["kib"])
            shown_floor = show_size(floor["kib"]) if floor else "—"
            if floor:
                row["ratio"] = value["kib"] / floor["kib"]
        elif "cpu_percent" in value["counters"]:
            measured = f"{value['counters']['cpu_percent']:.2f} % of a core"
            shown_floor = "—"
        else:
            measured = show_time(value["ms"])
            shown_floor = show_time(floor["ms"]) if floor else "—"
            if floor and floor["ms"] > 0:
                row["ratio"] = value["ms"] / floor["ms"]
        ratio = f"{row['ratio']:.2f}×" if row["ratio"] is not None else "—"
        target = by_prefix(TARGETS, name)
        if target and target[1] and ("×" not in target[1] or row["ratio"] is not None):
            met = target[2](row)
            missed += 0 if met else 1
            verdict = "yes" if met else "**no**"
            target_text = target[1]
        else:
            verdict, target_text = "—", "—"
        print(f"| {label} | `{program}` `{name}` | {measured} | {shown_floor} | {ratio} | {target_text} | {verdict} |")
    print()
    print("The floors, each the least work that could do the same job, measured in the same run:")
    print()
    shown = set()
    for program, name, value, floor in sorted(pair(results), key=order):
        entry = by_prefix(FLOORS, name.split("/")[0])
        if entry and entry[0] not in shown:
            shown.add(entry[0])
            print(f"- `{entry[0]}`: {entry[1]}.")
    if failures:
        print()
        print("Failed to run: " + ", ".join(f"`{name}`" for name in failures) + ".")
    return 1 if failures or (args.check and missed) else 0


if __name__ == "__main__":
    sys.exit(main())
