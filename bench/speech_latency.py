#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""From a request to speak to the first audio sample of it, through the program's speech module on
speech-dispatcher with espeak-ng, beside the same word asked of speech-dispatcher by its own client.

    speech_latency.py SPEECH_SAY MODULE_FOLDER [--rounds N] [--cold N] [--palabrix PROGRAM STARTER_VDB]

On a private PulseAudio with one null sink (tests/e2e/speech_rig.py), the sink's monitor is recorded
in 5 ms chunks, each stamped as it is read. SPEECH_SAY (tests/e2e/speech_say.cpp) loads the module and
prepares it, as a window does before its first request; then, round after round, "perro" is asked of
it, and of speech-dispatcher's own client library called directly over one open connection with the
same voice (the floor), in blocks of five taking turns (A B, then B A), a second of quiet between
rounds, each timed from the request to the first loud chunk. --cold fresh processes of
SPEECH_SAY then each ask once with nothing prepared, the engine made by that request. With --palabrix,
the program itself is then driven to "perro" in browse mode on a private Xvfb
(tests/e2e/e2e_speech_keys.py through run_e2e.sh) and F8 is pressed through XTEST, each press timed
from just before it is sent to the first loud chunk.

Prints one JSON object: the medians and every round.
"""

import argparse
import ctypes
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

E2E = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e")
sys.path.insert(0, E2E)
import speech_rig  # noqa: E402

WORD = "perro"
BLOCK = 5
# speech-dispatcher takes a while after the last sound before a new text starts as fast as it can
# (about 0.3 s after it, a new one waits 100 ms longer; 0.1 s after, 300 ms): the rounds wait this long.
QUIET = 1.0


class Floor:
    """speech-dispatcher's own client library, called directly (ctypes) over one connection opened once,
    with the same output module, language and voice."""

    SPD_MESSAGE = 2

    def __init__(self, rig, voice):
        self.rig = rig
        # The client library reads the service's address from the environment, as the program's does.
        saved = dict(os.environ)
        os.environ.clear()
        os.environ.update(rig.env)
        try:
            lib = ctypes.CDLL("libspeechd.so.2")
            lib.spd_open.restype = ctypes.c_void_p
            lib.spd_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int]
            for name in ("spd_set_output_module", "spd_set_language", "spd_set_synthesis_voice"):
                getattr(lib, name).argtypes = [ctypes.c_void_p, ctypes.c_char_p]
            lib.spd_say.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_char_p]
            lib.spd_close.argtypes = [ctypes.c_void_p]
            self.connection = lib.spd_open(b"palabrix-floor", b"main", None, 1)
        finally:
            os.environ.clear()
            os.environ.update(saved)
        if not self.connection:
            raise RuntimeError("no connection to speech-dispatcher")
        self.lib = lib
        lib.spd_set_output_module(self.connection, b"espeak-ng")
        lib.spd_set_language(self.connection, b"es")
        lib.spd_set_synthesis_voice(self.connection, voice.encode())

    def once(self):
        asked = time.monotonic()
        if self.lib.spd_say(self.connection, self.SPD_MESSAGE, WORD.encode()) < 0:
            raise RuntimeError("spd_say failed")
        heard = self.rig.first_sound(asked, within=3.0)
        if heard is None:
            raise RuntimeError("speech-dispatcher's client was not heard")
        return (heard - asked) * 1000

    def close(self):
        self.lib.spd_close(self.connection)


def module_once(rig, driver):
    asked = driver.say(WORD)
    heard = rig.first_sound(asked, within=3.0)
    if heard is None:
        raise RuntimeError("the speech module was not heard")
    return (heard - asked) * 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("modules")
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--cold", type=int, default=3)
    parser.add_argument("--palabrix", nargs=2, metavar=("PROGRAM", "STARTER_VDB"))
    args = parser.parse_args()
    reason = speech_rig.missing(args.modules)
    if reason:
        print(reason, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as folder:
        rig = speech_rig.SpeechRig(folder)
        try:
            driver = rig.driver(args.program, args.modules)
            driver.send("prepare")
            problem, spanish, _ = driver.voices()
            if problem != 0:
                raise RuntimeError(f"the speaker reports problem {problem}")
            # One of each first, untimed: the first sound of a new stream wakes the sink.
            module_once(rig, driver)
            rig.wait_quiet()
            spd = Floor(rig, spanish)
            spd.once()
            rig.wait_quiet()
            # In blocks, each client saying several times running: when the other client spoke last,
            # speech-dispatcher's espeak-ng module loads the voice again (some 45 ms), so the first of a
            # block is left out.
            warm, floor = [], []
            blocks = [("module", lambda: module_once(rig, driver), warm), ("floor", spd.once, floor)]
            for i in range((args.rounds + BLOCK - 1) // BLOCK):
                for name, run, into in blocks if i % 2 == 0 else reversed(blocks):
                    for j in range(BLOCK + 1):
                        ms = run()
                        if j > 0:
                            into.append(ms)
                        rig.wait_quiet(QUIET)
            driver.close()
            spd.close()
            cold = []
            for _ in range(args.cold):
                fresh = rig.driver(args.program, args.modules)
                cold.append(module_once(rig, fresh))
                rig.wait_quiet(QUIET)
                fresh.close()
        finally:
            rig.close()
    keys = []
    if args.palabrix:
        with tempfile.TemporaryDirectory() as folder:
            report = os.path.join(folder, "keys.json")
            env = dict(os.environ, E2E_ROUNDS=str(args.rounds), E2E_REPORT=report)
            program, starter = (os.path.abspath(p) for p in args.palabrix)
            done = subprocess.run([os.path.join(E2E, "run_e2e.sh"), program, starter, "e2e_speech_keys.py"], env=env,
                                  capture_output=True, text=True)
            if done.returncode != 0:
                raise RuntimeError(f"e2e_speech_keys.py failed ({done.returncode}):\n"
                                   f"{done.stdout[-2000:]}\n{done.stderr[-2000:]}")
            with open(report) as f:
                keys = json.load(f)
    print(json.dumps({
        "voice": spanish,
        "key_ms": statistics.median(keys) if keys else None,
        "key_rounds": keys,
        "say_ms": statistics.median(warm),
        "say_p90_ms": sorted(warm)[int(0.9 * (len(warm) - 1))],
        "floor_ms": statistics.median(floor),
        "cold_ms": statistics.median(cold),
        "say_rounds": warm,
        "floor_rounds": floor,
        "cold_rounds": cold,
    }))
    return 0


if __name__ == "__main__":
    sys.exit(main())
