# SPDX-License-Identifier: GPL-3.0-or-later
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
SAVE_PDF = "Save the listing as PDF"


def x_window(title):
    ids = e.x_windows(title)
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
    """Print File: the options panel, then the first page of the listing. The script hides the
    printers, so the program offers to save the listing as a PDF file; it is saved in the program's
    folder and its first page becomes the picture."""
    e.press("Print File", e.MAIN)
    panel = e.wait_for("print options", lambda: e.find(pyatspi.ROLE_PANEL, "Printing Options", e.window(e.MAIN)))
    shot("print-options", e.MAIN)
    e.press("OK", within=panel)

    box, text = e.wait_for("the offer of a PDF file", e.message_box)
    assert "PDF" in text, "unexpected message: " + text
    e.log("answer", repr(text), "Yes")
    e.press("Yes", within=box)

    pdf = os.path.join(workdir, "Starter.pdf")
    dialog = e.window(SAVE_PDF)
    name_box = e.wait_for("the file name box", lambda: next(
        (n for n in e.walk(dialog) if n.getRole() == pyatspi.ROLE_TEXT and e.showing(n)
         and "name" in (n.name or "").lower()), None))
    e.log("type into", repr(name_box.name), repr(pdf))
    name_box.queryEditableText().setTextContents(pdf)
    e.press("Save", SAVE_PDF)

    # The listing is written beside its final name and renamed into place when complete.
    e.wait_for("the PDF listing", lambda: pdf if os.path.isfile(pdf) else None, timeout=30)
    dpi = str(int(96 * float(os.environ.get("QT_SCALE_FACTOR", "1"))))
    base = os.path.join(OUT, "listing" + SUFFIX)
    subprocess.run(["pdftoppm", "-png", "-r", dpi, "-f", "1", "-l", "1", "-singlefile", pdf, base], check=True)
    e.log("picture", base + ".png")


def take_pictures(_proc, workdir):
    e.wait_for("main window", lambda: e.find_window(e.MAIN), timeout=30)
    shot("main", e.MAIN)
    e.press("OK", e.MAIN)
    e.press("Select File", e.MAIN)
    e.set_text("File Name", e.STARTER, e.CHOOSER)
    shot("chooser", e.CHOOSER)
    e.press("OK", e.CHOOSER)
    e.wait_for("file loaded", lambda: e.find(pyatspi.ROLE_LABEL, "Active File " + e.STARTER, e.window(e.MAIN)))

    e.press("Manage File", e.MAIN)
    for _ in range(3):
        e.press("Show Next", e.MAIN)
    shot("browser", e.MAIN)
    e.press("New Entry", e.MAIN)
    shot("adding", e.MAIN)
    e.press("Cancel", e.MAIN)
    e.press("Show Next", e.MAIN)  # Cancel leaves no entry on display
    e.press("Edit Entry", e.MAIN)
    shot("editing", e.MAIN)
    e.press("Confirm Edit", e.MAIN)
    box = present("Confirm Edit's question", e.message_box, 3)
    if box:
        e.log("answer", repr(box[1]), "No")
        e.press("No", within=box[0])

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
    shot("hangman-start", HANGMAN)
    e.press("New Word", HANGMAN)
    type_keys(HANGMAN, ["a", "e", "o", "r", "z", "k"])
    shot("hangman", HANGMAN)
    e.press("Main Menu", HANGMAN)

    # Last: the program is left where printing leaves it, and ended from outside.
    listing(workdir)
    return 0


if __name__ == "__main__":
    sys.exit(e.run(take_pictures, "screenshots"))
