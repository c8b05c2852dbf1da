#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's speech module on the real speech service: speech-dispatcher with espeak-ng into a
PulseAudio null sink, whose monitor must record sound within a second of each request.

    e2e_speech.py SPEECH_SAY MODULE_FOLDER [--few-voices]

Checks, with the service ready (as after prepare()): "perro" is heard within a second; a long
sentence is cut off by a later request; the slow pace is slower; English is heard too. Then a fresh
process whose first request comes cold, with no prepare(), is heard at all. --few-voices offers
espeak-ng's four Spanish and English voices alone, without the variants that make some 13,000 (the
sanitizer builds: there the speech client library takes minutes to read that list). Exits 77 (skipped) where
the machine lacks the service or the program its module, except under CI=true, where that fails.
"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import speech_rig  # noqa: E402

LONG = "En un lugar de la Mancha, de cuyo nombre no quiero acordarme, no ha mucho tiempo que vivía un hidalgo."


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(1 if os.environ.get("CI") == "true" else 77)


failures = []


def check(ok, what):
    print(("ok: " if ok else "FAILED: ") + what)
    if not ok:
        failures.append(what)


def main():
    program, modules = sys.argv[1], sys.argv[2]
    few_voices = "--few-voices" in sys.argv[3:]
    reason = speech_rig.missing(modules)
    if reason:
        skip(reason)
    with tempfile.TemporaryDirectory() as folder:
        rig = speech_rig.SpeechRig(folder, few_voices=few_voices)
        try:
            run(rig, program, modules)
        finally:
            rig.close()
            if failures:
                with open(os.path.join(folder, "rig.log")) as log:
                    print(log.read()[-4000:])
    if failures:
        sys.exit(1)


def run(rig, program, modules):
    driver = rig.driver(program, modules)
    driver.send("prepare")
    problem, spanish, english = driver.voices()
    check(problem == 0, f"the service offers what is needed (problem {problem})")
    check(spanish.startswith("Spanish (Spain)"), f"Spain's Spanish voice is chosen ({spanish!r})")
    check(english.startswith("English (Great Britain)"), f"a British English voice is chosen ({english!r})")

    asked = driver.say("perro")
    heard = rig.first_sound(asked, within=1.0)
    check(heard is not None, "\"perro\" is heard within a second of the request"
          + (f" ({(heard - asked) * 1000:.0f} ms)" if heard else ""))
    rig.wait_quiet()

    asked = driver.say("The dog barks.", language="en")
    heard = rig.first_sound(asked, within=1.0)
    check(heard is not None, "English is heard within a second too")
    rig.wait_quiet()

    # A long sentence said alone, then cut off by a short word after half a second.
    asked = driver.say(LONG)
    span = rig.sound_span(asked)
    whole = None if span is None else span[1] - asked
    check(whole is not None and whole > 3.0, "the long sentence alone lasts over 3 s"
          + (f" ({whole:.2f} s)" if whole else ""))
    rig.wait_quiet()
    asked = driver.say(LONG)
    time.sleep(0.5)
    driver.say("sí")
    span = rig.sound_span(asked)
    cut = None if span is None else span[1] - asked
    check(cut is not None and whole is not None and cut < min(2.0, whole - 1.0),
          "a later request cuts the long sentence off" + (f" (sound ended after {cut:.2f} s)" if cut else ""))
    rig.wait_quiet()

    spans = {}
    for slow in (False, True):
        asked = driver.say("buenos días, señor", slow=slow)
        span = rig.sound_span(asked)
        spans[slow] = None if span is None else span[1] - span[0]
        rig.wait_quiet()
    check(None not in spans.values() and spans[True] > 1.2 * spans[False],
          "the slow pace is slower" + (f" ({spans[False]:.2f} s, slow {spans[True]:.2f} s)"
                                       if None not in spans.values() else ""))
    check(not driver.notices, f"no notice when all is there ({driver.notices})")
    driver.close()

    # Cold: a new process's first request starts the engine (the service lists its voices then).
    cold = rig.driver(program, modules)
    asked = cold.say("gato")
    heard = rig.first_sound(asked, within=5.0)
    check(heard is not None, "a first request with nothing prepared is heard"
          + (f" ({(heard - asked) * 1000:.0f} ms)" if heard else ""))
    cold.close()


if __name__ == "__main__":
    main()
