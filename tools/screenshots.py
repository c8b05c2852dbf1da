"""Drives the real Palabrix through AT-SPI and the X keyboard, taking a picture of each screen."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import e2e_atspi as e  # noqa: E402
import pyatspi  # noqa: E402

OUT = os.environ["SHOT_DIR"]
SUFFIX = os.environ.get("SHOT_SUFFIX", "")
HANGMAN = "Bilingual Hangman"
COMBINE = "Combine Two Files Into One File"


def x_window(title):
    pattern = "".join("\\" + c if c in "()[]{}.*+?^$|\\" else c for c in title)
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + pattern + "$"],
                         capture_output=True, text=True, check=False).stdout.split()
    return ids[-1] if ids else None


def shot(name, title):
    wid = e.wait_for("X window " + title, lambda: x_window(title))
    time.sleep(0.8)  # let the window finish painting
    path = os.path.join(OUT, name + SUFFIX + ".png")
    subprocess.run(["import", "-window", wid, path], check=True)
    e.log("picture", path)


def type_keys(title, keys):
    wid = e.wait_for("X window " + title, lambda: x_window(title))
    subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=False, timeout=10)
    time.sleep(0.5)  # the toolkit takes the focus change before the first key
    for key in keys:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        time.sleep(0.1)


def present(what, find, timeout=5.0):
    try:
        return e.wait_for(what, find, timeout=timeout)
    except AssertionError:
        return None


def listing(workdir):
    """Print File: the options panel, and the first page of a listing saved as PDF where the program
    offers that (no printer here). A program without them is skipped."""
    e.press("Print File", e.MAIN)
    panel = present("print options", lambda: e.find(pyatspi.ROLE_PANEL, "Printing Options", e.window(e.MAIN)), 3)
    buttons = [n for n in e.walk(panel) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON] if panel else []
    if not buttons:
        e.log("no print options panel: listing skipped")
        return
    shot("print-options", e.MAIN)
    button = next((b for b in buttons if b.name.startswith("Print")), buttons[0])
    e.log("press", button.name)
    button.queryAction().doAction(0)
    # No printer: the program offers a PDF file; take every offer.
    end = time.time() + 15
    pdf = None
    while time.time() < end and pdf is None:
        box = e.message_box()
        if box:
            yes = e.find(pyatspi.ROLE_PUSH_BUTTON, "Yes", box[0]) or e.find(pyatspi.ROLE_PUSH_BUTTON, "Save", box[0])
            if yes:
                yes.queryAction().doAction(0)
        found = [f for f in os.listdir(workdir) if f.lower().endswith(".pdf")]
        if found:
            pdf = os.path.join(workdir, found[0])
        time.sleep(0.3)
    if pdf is None:
        e.log("no PDF listing came: listing skipped")
        return
    time.sleep(1.0)
    dpi = str(int(96 * float(os.environ.get("QT_SCALE_FACTOR", "1"))))
    base = os.path.join(OUT, "listing" + SUFFIX)
    subprocess.run(["pdftoppm", "-png", "-r", dpi, "-f", "1", "-l", "1", "-singlefile", pdf, base], check=True)
    e.log("picture", base + ".png")


def main():
    program = os.environ["E2E_PROGRAM"]
    workdir = os.environ["E2E_WORKDIR"]
    bus = e.start_bus()
    proc = subprocess.Popen([program], cwd=workdir)
    try:
        e.wait_for("main window", lambda: e.find_window(e.MAIN), timeout=30)
        shot("main", e.MAIN)
        e.press("OK", e.MAIN)
        e.press("Select File", e.MAIN)
        e.set_text("File Name", e.STARTER, e.CHOOSER)
        shot("chooser", e.CHOOSER)
        e.press("OK", e.CHOOSER)
        e.wait_for("file loaded", lambda: e.find(pyatspi.ROLE_LABEL, e.STARTER, e.window(e.MAIN)))

        e.press("Manage File", e.MAIN)
        for _ in range(3):
            e.press("Show Next ", e.MAIN)
        shot("browser", e.MAIN)
        e.press("New Entry", e.MAIN)
        shot("adding", e.MAIN)
        e.press("Cancel ", e.MAIN)
        e.press("Show Next ", e.MAIN)  # Cancel leaves no entry on display
        e.press("Edit Entry", e.MAIN)
        shot("editing", e.MAIN)
        e.press("Confirm Edit", e.MAIN)
        box = present("Confirm Edit's question", e.message_box, 3)
        if box:
            e.log("answer", repr(box[1]), "No")
            e.find(pyatspi.ROLE_PUSH_BUTTON, "No", box[0]).queryAction().doAction(0)

        e.press("Two files into one file", e.MAIN)
        if present("combine window", lambda: e.find_window(COMBINE)):
            shot("combine", COMBINE)
            e.press("Cancel", COMBINE)
        else:
            e.log("no combine window: skipped")
        e.press("Return to Main Menu", e.MAIN)

        e.press("Play a Set", e.MAIN)
        e.asked_word()
        shot("question", e.MAIN)
        e.answer_right(workdir)
        shot("verdict", e.MAIN)
        e.press("Ok", e.MAIN)
        e.press("Main Menu", e.MAIN)

        e.press("Hangman", e.MAIN)
        e.press("New Word", HANGMAN)
        type_keys(HANGMAN, ["a", "e", "o", "r", "z", "k"])
        shot("hangman", HANGMAN)
        e.press("Main Menu", HANGMAN)

        # Last: the program is left where printing leaves it, and ended from outside.
        listing(workdir)
        return 0
    finally:
        if proc.poll() is None:
            proc.kill()
        bus.terminate()
        bus.wait(timeout=10)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as err:
        print("screenshots: FAILED:", err, flush=True)
        sys.exit(1)
