#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's file chooser and KWordQuiz's open dialog on one crowded folder, each a fresh process on Xvfb.

    crowded_dialogs.py PROGRAM [--files N] [--rounds N] [--peer kwordquiz]

Makes a folder of N files (100,000 by default), half of them VDB files and half KVTML files, so that
each dialog lists as many files of its own kind and passes over as many others, and a private Xvfb.
Then, taking turns (A B, then B A), starts in that folder PROGRAM (its set-size panel confirmed, then
Select File pressed through XTEST) and the peer (Ctrl+O through XTEST, with a home folder of its own so
that it starts as on a first run), and times from just before the key is sent to

- the MapNotify of the dialog's window, and
- the dialog's last damage before nothing more is drawn into it for a while but the text cursor's
  blinking (a frame every half second): the folder listed and shown. (Qt's own file dialog lists a folder on a thread and
  fills its view as the names come.)

Each damage is taken back (DamageSubtract) as it is reported, so every later one is reported too. Every
event is stamped when its bytes are read. Prints one JSON object: the medians and every round.
"""

import argparse
import json
import os
import shutil
import statistics
import sys
import tempfile
import time

from Xlib import X, XK
from Xlib.ext import xtest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup_watch import Run, Server, environment, type_keys  # noqa: E402

# Settled: nothing drawn but the text cursor's blinking (Qt's: a frame every 500 ms) for this long.
SETTLED_S = 2.6
BLINK_S = 0.5
BLINK_SLACK_S = 0.03


def press_combination(server, window, keys):
    """Keys held down together, then let go: ["Control_L", "o"]."""
    d = server.display
    window.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)
    d.sync()
    codes = [d.keysym_to_keycode(XK.string_to_keysym(k)) for k in keys]
    for code in codes:
        xtest.fake_input(d, X.KeyPress, code)
    for code in reversed(codes):
        xtest.fake_input(d, X.KeyRelease, code)
    d.sync()


def dialog_times(server, run, send):
    """Sends the key that opens the dialog; the times to its map and to its last damage, in ms."""
    dialog = {}
    last = [None]
    previous = [None]
    begun = time.monotonic()
    send()
    limit = begun + 60.0
    while time.monotonic() < limit:
        for stamp, event in server.events(0.05):
            run.handle(stamp, event)
            if event.type == X.MapNotify and event.event == server.root and "window" not in dialog:
                if event.window.id != run.window.id and event.window.id in run.windows:
                    dialog["window"] = event.window.id
                    dialog["mapped"] = stamp
            elif event.type == server.display.extension_event.DamageNotify:
                damage_id = run.windows.get(event.drawable.id)
                if damage_id is not None:
                    server.display.damage_subtract(damage_id)
                    server.display.flush()
                # The text cursor's blinking in the name box, a frame every half second once all else
                # is drawn, is no drawing of the listing.
                if dialog.get("window") == event.drawable.id:
                    if previous[0] is None or abs(stamp - previous[0] - BLINK_S) > BLINK_SLACK_S:
                        last[0] = stamp
                    previous[0] = stamp
        if last[0] is not None and time.monotonic() - last[0] > SETTLED_S:
            return (dialog["mapped"] - begun) * 1000.0, (last[0] - begun) * 1000.0
    raise RuntimeError(f"{run.process.args[0]}: the dialog did not settle within 60 s")


def make_folder(path, count):
    os.mkdir(path)
    for i in range(count):
        suffix = "vdb" if i % 2 == 0 else "kvtml"
        open(os.path.join(path, f"word{i:06d}.{suffix}"), "w").close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--peer", default="kwordquiz")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    peer = shutil.which(args.peer)
    if not peer:
        raise SystemExit(f"{args.peer} is not installed")

    with tempfile.TemporaryDirectory() as folder:
        crowd = os.path.join(folder, "crowd")
        make_folder(crowd, args.files)
        server = Server(folder)
        env = environment(server)
        env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
        rounds = []
        try:
            for n in range(args.rounds):
                result = {}
                for which in (["program", "peer"] if n % 2 == 0 else ["peer", "program"]):
                    if which == "program":
                        run = Run(server, [program], crowd, env)
                        run.wait_painted()
                        run.quiet(0.5)
                        type_keys(server, run.window, ["space"])  # the set-size panel's OK
                        run.quiet(0.5)
                        # Then "Select File" has the focus.
                        mapped, shown = dialog_times(server, run,
                                                     lambda: type_keys(server, run.window, ["space"]))
                    else:
                        home = os.path.join(folder, f"home{n}")
                        os.mkdir(home, 0o700)
                        peer_env = dict(env, HOME=home, XDG_RUNTIME_DIR=home,
                                        XDG_CONFIG_HOME=os.path.join(home, ".config"))
                        run = Run(server, [peer], crowd, peer_env)
                        run.wait_painted()
                        run.quiet(2.0)
                        mapped, shown = dialog_times(
                            server, run, lambda: press_combination(server, run.window, ["Control_L", "o"]))
                    run.end()
                    result[which] = {"map_ms": mapped, "shown_ms": shown}
                rounds.append(result)
                print(f"round {n + 1}: " + json.dumps(result), file=sys.stderr, flush=True)
        finally:
            server.stop()

    summary = {"rounds": rounds, "files": args.files, "peer": args.peer}
    for which in ("program", "peer"):
        for key in ("map_ms", "shown_ms"):
            summary[f"{which}_{key}"] = statistics.median(r[which][key] for r in rounds)
    print(json.dumps(summary))
    return 0


if __name__ == "__main__":
    sys.exit(main())
