#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up and peak memory of the real program beside a bare Qt window, each a fresh process on Xvfb.

    startup_watch.py PROGRAM BARE_WINDOW [--rounds N] [--widgets N] [--memory SAMPLE.vdb] [--load SAMPLE.vdb]

Starts a private Xvfb, then PROGRAM and BARE_WINDOW in turn (A B, then B A, round after round), each a
fresh process, and times from just before the fork to

- the MapNotify of its first top-level window, received through SubstructureNotify on the root window
  as the server sends it, and
- the first paint of that window: the first DamageNotify on it. A Damage object is made on every
  top-level window at its CreateNotify, long before it is mapped; Qt's windows have no background
  (back pixmap None), so the server draws nothing into them on mapping, and the first damage is the
  program's own first frame reaching the window (its PutImage of the backing store).

Every event is stamped with the time its bytes were read from the server's socket. The bare window
has as many plain labels (--widgets) at the size of the program's window as found in the first round.

With --memory, each round also runs both once more: PROGRAM is started in a folder holding the sample
file, its set-size panel confirmed and the file loaded through Select File and the chooser with keys
typed through XTEST; BARE_WINDOW reads the same file once and keeps it. Each process's peak resident set
(VmHWM) is read once the file is in.

With --load, each round also times Load File from outside: PROGRAM is started in a folder holding the
sample file, its set-size panel confirmed, Select File pressed and the sample's name typed into the
chooser; then the mouse is moved onto the chooser's O&K and pressed there through XTEST, and the time runs
from the release until the main window's count of entries shows new pixels on the server: the first
DamageNotify on the main window (a Damage object reporting every rectangle, made just before the press)
that covers the count's rectangle and after which the count's pixels read back (GetImage) differ from
those before the press. BARE_WINDOW, the floor, gets a dialog of the chooser's place and size with one
OK where the chooser has its O&K; that OK closes the dialog, reads the same file and shows its count in a
label at the place of the program's count; it is timed the same way.

Prints one JSON object: the medians and every round.
"""

import argparse
import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display, error
from Xlib.ext import damage, xtest

TIMEOUT_S = 20.0


class Server:
    """A private Xvfb and one connection to it that watches every top-level window."""

    def __init__(self, folder):
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-dpi", "96",
             "-nolisten", "tcp"], pass_fds=[write_fd], stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(folder, "xvfb.log"), "w"))
        os.close(write_fd)
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_fd], [], [], TIMEOUT_S)
            chunk = os.read(read_fd, 16) if ready else b""
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_fd)
        self.name = ":" + number.decode().strip()
        self.display = display.Display(self.name)
        if not self.display.has_extension("DAMAGE") or not self.display.has_extension("XTEST"):
            raise RuntimeError("Xvfb lacks DAMAGE or XTEST")
        self.display.damage_query_version()
        # A window may be gone (or input-only) by the time its Damage is asked for; that is no fault.
        self.display.set_error_handler(lambda err, request: None)
        self.root = self.display.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.display.sync()
        self.pending = []

    def events(self, timeout):
        """The events that arrive within `timeout` seconds, each as (time read, event)."""
        if not self.pending and not self.display.pending_events():
            ready, _, _ = select.select([self.display.fileno()], [], [], timeout)
            if not ready:
                return []
        now = time.monotonic()
        count = self.display.pending_events()
        batch = [(now, self.display.next_event()) for _ in range(max(count, 1))]
        return batch

    def stop(self):
        self.display.close()
        self.process.terminate()
        self.process.wait()


class Run:
    """One fresh process on the server: when its first window was mapped and first painted."""

    def __init__(self, server, argv, cwd, env):
        self.server = server
        self.windows = {}     # window id -> Damage id
        self.window = None    # the first top-level window mapped
        self.mapped = None
        self.painted = None
        self.begun = time.monotonic()
        self.process = subprocess.Popen(argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

    def handle(self, stamp, event):
        if event.type == X.CreateNotify and event.parent == self.server.root:
            if not event.override:
                self.windows[event.window.id] = event.window.damage_create(damage.DamageReportNonEmpty)
                self.server.display.flush()
        elif event.type == X.MapNotify and event.event == self.server.root:
            if self.window is None and event.window.id in self.windows:
                self.window = event.window
                self.mapped = stamp
        elif event.type == self.server.display.extension_event.DamageNotify:
            if self.window is not None and event.drawable.id == self.window.id and self.painted is None:
                self.painted = stamp
        return event

    def until_stamped(self, done, what):
        """Each event, with the time it was read, until `done()`."""
        limit = time.monotonic() + TIMEOUT_S
        while not done():
            if self.process.poll() is not None:
                raise RuntimeError(f"{self.process.args[0]} ended ({self.process.returncode}) before {what}")
            left = limit - time.monotonic()
            if left <= 0:
                raise RuntimeError(f"{self.process.args[0]}: no {what} within {TIMEOUT_S:.0f} s")
            for stamp, event in self.server.events(min(left, 0.05)):
                yield stamp, self.handle(stamp, event)

    def until(self, done, what):
        for _, event in self.until_stamped(done, what):
            yield event

    def wait_painted(self):
        for _ in self.until(lambda: self.painted is not None, "first paint"):
            pass
        return (self.mapped - self.begun) * 1000.0, (self.painted - self.begun) * 1000.0

    def quiet(self, seconds):
        """Handles events until none has come for `seconds`."""
        last = time.monotonic()
        for _ in self.until(lambda: time.monotonic() - last > seconds, "a quiet moment"):
            last = time.monotonic()

    def peak_kib(self):
        with open(f"/proc/{self.process.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        raise RuntimeError("no VmHWM")

    def bytes_read(self):
        with open(f"/proc/{self.process.pid}/io") as f:
            for line in f:
                if line.startswith("rchar:"):
                    return int(line.split()[1])
        return 0

    def end(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()
        for damage_id in self.windows.values():
            self.server.display.damage_destroy(damage_id)
        self.server.display.sync()
        # Let the server report the windows gone before the next process starts.
        for _ in self.server.events(0.05):
            pass


def environment(server):
    env = dict(os.environ)
    env["DISPLAY"] = server.name
    env["QT_QPA_PLATFORM"] = "xcb"
    env.setdefault("QT_LOGGING_RULES", "qt.multimedia*=false")
    for name in ("QT_SCALE_FACTOR", "QT_FONT_DPI", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    return env


def type_keys(server, window, keys):
    """Keys typed on the server's keyboard into `window` (X focus set on it first)."""
    d = server.display
    window.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)
    d.sync()
    for key in keys:
        code = d.keysym_to_keycode(XK.string_to_keysym(key))
        if not code:
            raise RuntimeError(f"no key for {key!r}")
        xtest.fake_input(d, X.KeyPress, code)
        xtest.fake_input(d, X.KeyRelease, code)
        d.sync()


# At the server's 96 DPI a pixel is 15 twips: where the chooser's O&K lies in the chooser (its frame at
# 240, 120 and the button at 6000, 2280 in the frame, 855 x 495) and where the main window shows the
# count of entries (lblRecordsInFile: 7920, 0, 735 x 255), from the control tables of
# src/chooser/FileChooser.cpp and src/form/MainLayout.cpp.
CHOOSER_OK = (416, 160, 57, 33)
COUNT_LABEL = (528, 0, 49, 17)


def wait_mapped_other(server, run):
    """The next top-level window mapped besides the run's first: a dialog."""
    found = []
    for event in run.until(lambda: bool(found), "the dialog"):
        if (event.type == X.MapNotify and event.event == server.root and event.window.id != run.window.id
                and event.window.id in run.windows):
            found.append(event.window)
    return found[0]


def rect_pixels(window, rect):
    """The pixels of `rect`, as far as it lies in `window`, read back from the server."""
    geometry = window.get_geometry()
    x, y, w, h = rect
    w = min(w, geometry.width - x)
    h = min(h, geometry.height - y)
    return window.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data


def click_until_count_changes(server, run, dialog, ok, count):
    """Milliseconds from the mouse release on `ok` (in `dialog`) to new pixels in `count` of the main window."""
    d = server.display
    origin = dialog.translate_coords(server.root, 0, 0)
    x = -origin.x + ok[0] + ok[2] // 2
    y = -origin.y + ok[1] + ok[3] // 2
    xtest.fake_input(d, X.MotionNotify, x=x, y=y)
    d.sync()
    run.quiet(0.1)
    before = rect_pixels(run.window, count)
    watch = run.window.damage_create(damage.DamageReportRawRectangles)
    xtest.fake_input(d, X.ButtonPress, 1)
    d.sync()
    run.quiet(0.3)
    cx, cy, cw, ch = count
    changed = []

    def covers(area):
        return area.x < cx + cw and cx < area.x + area.width and area.y < cy + ch and cy < area.y + area.height
    begun = time.monotonic()
    xtest.fake_input(d, X.ButtonRelease, 1)
    d.flush()
    for stamp, event in run.until_stamped(lambda: bool(changed), "the count shown"):
        if (not changed and event.type == d.extension_event.DamageNotify and event.drawable.id == run.window.id
                and covers(event.area) and rect_pixels(run.window, count) != before):
            changed.append(stamp)
    d.damage_destroy(watch)
    d.sync()
    return (changed[0] - begun) * 1000.0


def open_chooser(server, run):
    """Set size OK, then Select File: the chooser's window, once it is mapped and drawn."""
    run.quiet(0.3)
    type_keys(server, run.window, ["space"])    # the set-size panel's OK has the focus
    run.quiet(0.3)
    type_keys(server, run.window, ["space"])    # then Select File has it
    chooser = wait_mapped_other(server, run)
    run.quiet(0.3)
    return chooser


def keys_of(name):
    return ["period" if c == "." else c for c in name]


def load_through_chooser(server, run, sample_name, sample_size):
    """Set size OK, Select File, the sample's name typed into the chooser, Enter: Load File."""
    before = run.bytes_read()
    type_keys(server, open_chooser(server, run), keys_of(sample_name) + ["Return"])
    run.quiet(0.5)
    if run.bytes_read() - before < sample_size:
        raise RuntimeError("the program did not read the sample file")


def load_by_click(server, run, sample_name, sample_size):
    """Set size OK, Select File, the sample's name typed into the chooser, a click on O&K: Load File."""
    before = run.bytes_read()
    chooser = open_chooser(server, run)
    type_keys(server, chooser, keys_of(sample_name))
    run.quiet(0.3)
    geometry = chooser.get_geometry()
    ms = click_until_count_changes(server, run, chooser, CHOOSER_OK, COUNT_LABEL)
    run.quiet(0.3)
    if run.bytes_read() - before < sample_size:
        raise RuntimeError("the program did not read the sample file")
    return ms, geometry


def floor_load_by_click(server, run, sample_size):
    """The floor's button opens its dialog; a click on its OK reads the file."""
    run.quiet(0.3)
    before = run.bytes_read()
    type_keys(server, run.window, ["space"])
    dialog = wait_mapped_other(server, run)
    run.quiet(0.3)
    ms = click_until_count_changes(server, run, dialog, CHOOSER_OK, COUNT_LABEL)
    run.quiet(0.3)
    if run.bytes_read() - before < sample_size:
        raise RuntimeError("the bare window did not read the sample file")
    return ms


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("floor")
    parser.add_argument("--rounds", type=int, default=11)
    parser.add_argument("--widgets", type=int, default=114)
    parser.add_argument("--memory", help="a 10,000-record sample file")
    parser.add_argument("--load", help="a 10,000-record sample file, loaded by a click on the chooser's O&K")
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    args.floor = os.path.abspath(args.floor)

    with tempfile.TemporaryDirectory() as folder:
        workdir = os.path.join(folder, "work")
        os.mkdir(workdir)
        server = Server(folder)
        env = environment(server)
        rounds = []
        size = None
        dialog = None
        try:
            for n in range(args.rounds):
                result = {}
                # A B, then B A: neither always runs first.
                order = ["program", "floor"] if n % 2 == 0 else ["floor", "program"]
                if size is None:
                    order = ["program", "floor"]
                for which in order:
                    if which == "program":
                        run = Run(server, [args.program], workdir, env)
                    else:
                        run = Run(server, [args.floor, "--widgets", str(args.widgets), "--size",
                                           f"{size[0]}x{size[1]}"], workdir, env)
                    mapped, painted = run.wait_painted()
                    if which == "program" and size is None:
                        geometry = run.window.get_geometry()
                        size = (geometry.width, geometry.height)
                    run.end()
                    result[which] = {"map_ms": mapped, "paint_ms": painted}
                if args.memory:
                    name = os.path.basename(args.memory)
                    held = os.path.join(workdir, name)
                    shutil.copyfile(args.memory, held)
                    sample_size = os.path.getsize(held)
                    run = Run(server, [args.program], workdir, env)
                    run.wait_painted()
                    load_through_chooser(server, run, name, sample_size)
                    result["program"]["peak_kib"] = run.peak_kib()
                    run.end()
                    run = Run(server, [args.floor, "--widgets", str(args.widgets), "--size",
                                       f"{size[0]}x{size[1]}", "--hold", held], workdir, env)
                    run.wait_painted()
                    line = run.process.stdout.readline().decode()
                    if not line.startswith("held "):
                        raise RuntimeError("the bare window did not hold the file")
                    result["floor"]["peak_kib"] = run.peak_kib()
                    run.end()
                    os.remove(held)
                if args.load:
                    name = os.path.basename(args.load)
                    held = os.path.join(workdir, name)
                    shutil.copyfile(args.load, held)
                    sample_size = os.path.getsize(held)
                    for which in order if dialog else ["program", "floor"]:
                        if which == "program":
                            run = Run(server, [args.program], workdir, env)
                            run.wait_painted()
                            ms, dialog = load_by_click(server, run, name, sample_size)
                        else:
                            box = f"{dialog.x},{dialog.y},{dialog.width},{dialog.height}"
                            run = Run(server, [args.floor, "--widgets", str(args.widgets), "--size",
                                               f"{size[0]}x{size[1]}", "--chooser", held, "--dialog", box,
                                               "--ok", ",".join(map(str, CHOOSER_OK)),
                                               "--count", ",".join(map(str, COUNT_LABEL))], workdir, env)
                            run.wait_painted()
                            ms = floor_load_by_click(server, run, sample_size)
                        run.end()
                        result[which]["load_ms"] = ms
                    os.remove(held)
                rounds.append(result)
                print(f"round {n + 1}: " + json.dumps(result), file=sys.stderr, flush=True)
        finally:
            server.stop()

    def median(which, key):
        return statistics.median(r[which][key] for r in rounds)

    summary = {"rounds": rounds, "width": size[0], "height": size[1], "widgets": args.widgets}
    for which in ("program", "floor"):
        for key in ("map_ms", "paint_ms") + (("peak_kib",) if args.memory else ()) + (("load_ms",) if args.load else ()):
            summary[f"{which}_{key}"] = median(which, key)
    print(json.dumps(summary))
    return 0


if __name__ == "__main__":
    sys.exit(main())
