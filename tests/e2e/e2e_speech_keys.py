# SPDX-License-Identifier: GPL-3.0-or-later
"""The real Palabrix heard: F8 pressed on "perro" in browse mode, through speech-dispatcher with espeak-ng
into a PulseAudio null sink, whose monitor must record sound within a second of the key.

Run by run_e2e.sh (Xvfb, the session and accessibility buses): the program is started with the speech
rig's sound server and runtime folder (tests/e2e/speech_rig.py), driven through AT-SPI to the starter
file's "perro" in browse mode, and F8 is typed on the real keyboard (XTEST), each press stamped just
before it is sent. Browse mode gets the speech service ready as it opens; the key is pressed once the
program has done that work (its CPU time has stood still for half a second).

E2E_ROUNDS (default 3) presses are timed; with E2E_REPORT set, their times go there as JSON (the
benchmark, bench/speech_latency.py, reads them). E2E_FEW_VOICES=1 offers espeak-ng's four Spanish and
English voices alone (the sanitizer builds). Exits 77 (skipped) where the speech service or the speech
module is missing, except under CI=true.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from Xlib import X, XK, display
from Xlib.ext import xtest

import e2e_atspi as e
import speech_rig

MEANING = "perro"


def skip(reason):
    print("SKIP:", reason, flush=True)
    sys.exit(1 if os.environ.get("CI") == "true" else 77)


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def settled(pid, quiet=0.5, limit=30.0):
    """Waits until the process has used no CPU for `quiet` seconds."""
    end = time.monotonic() + limit
    last, since = cpu_ticks(pid), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.05)
        now = cpu_ticks(pid)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return
    raise AssertionError("the program never went idle")


def record_of(workdir, meaning):
    """The record number (from 1) of the starter entry whose meaning 1 is `meaning`."""
    with open(os.path.join(workdir, e.STARTER), "rb") as f:
        data = f.read()
    for number in range(2, len(data) // 126 + 1):
        rec = data[(number - 1) * 126:number * 126]
        if rec[20:40].split(b"\0", 1)[0].decode("cp1252").strip(" ") == meaning:
            return number
    raise AssertionError("no entry with the meaning " + meaning)


def focus_main():
    for wid in e.x_windows(e.MAIN):
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=False, timeout=10,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def drive(rig, proc, workdir, rounds):
    e.select_starter()
    e.press("Manage File", e.MAIN)
    for _ in range(record_of(workdir, MEANING) - 2):
        e.press("Show Next", e.MAIN)
    meaning = e.wait_for("meaning 1", lambda: e.find(pyatspi.ROLE_TEXT, "Meaning 1", e.window(e.MAIN)))
    e.wait_for("\"%s\" on display" % MEANING,
               lambda: True if meaning.queryText().getText(0, -1) == MEANING else None)
    settled(proc.pid)
    focus_main()
    x = display.Display()
    f8 = x.keysym_to_keycode(XK.string_to_keysym("F8"))
    times = []
    for _ in range(rounds):
        rig.wait_quiet(1.0)
        asked = time.monotonic()
        xtest.fake_input(x, X.KeyPress, f8)
        xtest.fake_input(x, X.KeyRelease, f8)
        x.sync()
        heard = rig.first_sound(asked, within=1.0)
        assert heard is not None, "F8 on \"%s\" was not heard within a second" % MEANING
        times.append((heard - asked) * 1000)
        e.log("F8 heard after %.0f ms" % times[-1])
    report = os.environ.get("E2E_REPORT")
    if report:
        with open(report, "w") as f:
            json.dump(times, f)
    e.press("Return to Main Menu", e.MAIN)
    return e.exit_and_pass(proc)


def main():
    program = os.environ["E2E_PROGRAM"]
    reason = speech_rig.missing(os.path.dirname(program))
    if reason:
        skip(reason)
    rounds = int(os.environ.get("E2E_ROUNDS", "3"))
    with tempfile.TemporaryDirectory() as folder:
        rig = speech_rig.SpeechRig(folder, few_voices=os.environ.get("E2E_FEW_VOICES") == "1",
                                   session_bus=True)
        bus = None
        proc = None
        try:
            bus = e.start_bus()
            env = dict(rig.env)
            for name in ("DISPLAY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_QPA_PLATFORM"):
                env[name] = os.environ[name]
            proc = subprocess.Popen([program], cwd=os.environ["E2E_WORKDIR"], env=env)
            return drive(rig, proc, os.environ["E2E_WORKDIR"], rounds)
        except AssertionError as err:
            print("e2e speech keys: FAILED:", err, flush=True)
            with open(os.path.join(folder, "rig.log")) as log:
                print(log.read()[-3000:])
            return 1
        finally:
            if proc is not None and proc.poll() is None:
                proc.kill()
                proc.wait()
            if bus is not None:
                bus.terminate()
                bus.wait(timeout=10)
            rig.close()


if __name__ == "__main__":
    sys.exit(main())
