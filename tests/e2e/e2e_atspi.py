# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real Palabrix through AT-SPI: set size, Select File (the starter file), one question, Exit;
then, in a second run, a new entry whose key word is set through the accessibility interface with a
character the file cannot store, which never reaches the file as a question mark.

Every control is found by its accessible name, as a screen reader user would find it.
"""
import os
import subprocess
import sys
import time

import pyatspi

STARTER = "Starter.vdb"
MAIN = "Palabrix QX7"
CHOOSER = "File Routines (Directories)"


def log(*args):
    print("e2e:", *args, flush=True)


def wait_for(what, find, timeout=20.0):
    end = time.time() + timeout
    while time.time() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name and app.name.lower() == "palabrix":
            return app
    return None


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def find(role, name, root=None):
    root = root or application()
    if root is None:
        return None
    for node in walk(root):
        try:
            if node.getRole() == role and node.name == name and showing(node):
                return node
        except Exception:
            continue
    return None


def press(name, root_name=None, within=None):
    """Presses the button `name` of the window `root_name`, or of the accessible `within`, once enabled."""
    button = wait_for("button " + name, lambda: find(pyatspi.ROLE_PUSH_BUTTON, name,
                                                     within if within is not None else window(root_name)))
    wait_for(name + " enabled", lambda: button if button.getState().contains(pyatspi.STATE_ENABLED) else None)
    log("press", name)
    button.queryAction().doAction(0)


def window(name):
    if name is None:
        return None
    return wait_for("window " + name, lambda: find_window(name))


def find_window(name):
    app = application()
    if app is None:
        return None
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.name == name and showing(w):
            return w
    return None


def set_text(name, text, root_name=None):
    box = wait_for("text box " + name, lambda: find(pyatspi.ROLE_TEXT, name, window(root_name)))
    log("type into", name, repr(text))
    box.queryEditableText().setTextContents(text)
    return box


def x_windows(title):
    """The ids of the visible X windows titled exactly `title`."""
    pattern = "".join("\\" + c if c in "()[]{}.*+?^$|\\" else c for c in title)
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + pattern + "$"],
                          capture_output=True, text=True, check=False).stdout.split()


def key_return(window_title, box):
    """Enter typed on the real keyboard into `box`: X focus on the window, Qt focus on the box."""
    ids = x_windows(window_title)
    assert ids, "no X window titled " + window_title
    for wid in ids:
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=False, timeout=10,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    box.queryComponent().grabFocus()
    wait_for("focus in the answer box", lambda: box if box.getState().contains(pyatspi.STATE_FOCUSED) else None)
    log("key Return")
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], check=True)


def starter_meanings(workdir):
    """Key word -> (meaning 1, meaning 2) from the starter file, decoded as the program decodes them."""
    with open(os.path.join(workdir, STARTER), "rb") as f:
        data = f.read()
    table = {}
    for i in range(126, len(data) - 125, 126):
        rec = data[i:i + 126]

        def field(a, b):
            return rec[a:b].split(b"\0", 1)[0].decode("cp1252").strip(" ")
        table[field(0, 20)] = (field(20, 40), field(40, 60))
    return table


def message_box():
    """The message box showing now, with its text: (box, text) or None."""
    app = application()
    if app is None:
        return None
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is None or not showing(w) or w.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
            continue
        text = " ".join(n.name for n in walk(w) if n.getRole() == pyatspi.ROLE_LABEL and n.name)
        return w, text
    return None


def answer_exit_questions():
    """Exit asks whether to save missed words (only when there are any), then whether to quit."""
    for _ in range(2):
        box, text = wait_for("a question of Exit", message_box)
        if "Save missed words to Relearn File?" in text:
            answer = "No"
        elif "Really want to quit" in text:
            answer = "Yes"
        else:
            raise AssertionError("unexpected message: " + text)
        log("answer", repr(text), answer)
        press(answer, within=box)
        if answer == "Yes":
            return
        wait_for("the question to go", lambda: None if showing(box) else True)
    raise AssertionError("Exit never asked to quit")


def start_bus():
    """The accessibility bus, up before the program starts: a program that finds none stays silent."""
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def answering():
        asked = subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply",
                                "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
        return True if asked.returncode == 0 and b"unix:" in asked.stdout else None
    wait_for("the accessibility bus", answering, timeout=15)
    return bus


def select_starter():
    """Set size OK, then Select File with the starter file typed into the chooser."""
    wait_for("main window", lambda: find_window(MAIN), timeout=30)
    press("OK", MAIN)  # the set-size panel's OK
    press("Select File", MAIN)
    set_text("File Name", STARTER, CHOOSER)
    press("OK", CHOOSER)
    wait_for("file loaded", lambda: find(pyatspi.ROLE_LABEL, "Active File " + STARTER, window(MAIN)))


def asked_word():
    panel = wait_for("question", lambda: find(pyatspi.ROLE_PANEL, "Enter Your Translation", window(MAIN)))
    prefix = "Word to translate "
    word_label = wait_for("asked word", lambda: next(
        (n for n in walk(panel) if n.getRole() == pyatspi.ROLE_LABEL and n.name.startswith(prefix)), None))
    return word_label.name[len(prefix):]


def answer_right(workdir):
    """Types the asked word's first meaning and Enter; waits for the verdict "Right"."""
    word = asked_word()
    meanings = starter_meanings(workdir)
    assert word in meanings, "asked word not in the starter file: " + word
    box = set_text("Your translation", meanings[word][0], MAIN)
    key_return(MAIN, box)
    wait_for("verdict Right", lambda: find(pyatspi.ROLE_LABEL, "Right", window(MAIN)))


def run(drive, name, shared_bus=None):
    """Starts the accessibility bus (unless `shared_bus` is one already up: this process's AT-SPI
    connection stays with the first bus it met), then the program in E2E_WORKDIR, and runs
    drive(proc, workdir); both are ended afterwards. Returns drive's exit status, or 1 after
    reporting a failed check."""
    workdir = os.environ["E2E_WORKDIR"]
    bus = None
    proc = None
    try:
        if shared_bus is None:
            bus = start_bus()
        proc = subprocess.Popen([os.environ["E2E_PROGRAM"]], cwd=workdir)
        return drive(proc, workdir)
    except AssertionError as err:
        print(name + ": FAILED:", err, flush=True)
        return 1
    finally:
        if proc is not None and proc.poll() is None:
            proc.kill()
        if bus is not None:
            bus.terminate()
            bus.wait(timeout=10)


def exit_and_pass(proc):
    """Exit from the main menu, its questions answered; the program must end cleanly."""
    press("Exit", MAIN)
    answer_exit_questions()
    code = proc.wait(timeout=20)
    assert code == 0, "program ended with %d" % code
    log("passed")
    print("1 passed, 0 failed")
    return 0


def drive_one_question(proc, workdir):
    main = MAIN
    select_starter()
    press("Play a Set", main)
    answer_right(workdir)
    press("Ok", main)
    press("Main Menu", main)
    return exit_and_pass(proc)


def drive_refused_character(proc, workdir):
    """Text set whole through AT-SPI (as an on-screen keyboard or dictation sets it), with a character
    the file cannot store: Finish Add either refuses it, naming the box, with nothing written, or
    (where the box's own check turned the text away on its way in) saves what the box holds. Never is
    the character written as a question mark."""
    main = MAIN
    path = os.path.join(workdir, STARTER)
    with open(path, "rb") as f:
        before = f.read()
    select_starter()
    press("Manage File", main)
    press("New Entry", main)
    set_text("Key Word", "gato\U0001F431x", main)
    set_text("Meaning 1", "cat", main)
    press("Finish Add", main)
    box, text = wait_for("the answer to Finish Add", message_box)
    if "Want to add another one?" in text:
        press("No", within=box)
        wait_for("the question to go", lambda: None if showing(box) else True)
        with open(path, "rb") as f:
            after = f.read()
        assert after[:len(before)] == before and len(after) == len(before) + 126, "not one record added"
        assert b"?" not in after[len(before):len(before) + 60], "a character became a question mark"
        log("the box turned the character away as it came in")
    else:
        expected = 'The Key Word box holds "\U0001F431", a character a VDB file cannot store.'
        assert expected in text, "unexpected message: " + text
        press("OK", within=box)
        wait_for("the refusal to go", lambda: None if showing(box) else True)
        with open(path, "rb") as f:
            assert f.read() == before, "the file changed"
        press("Cancel", main)
    press("Return to Main Menu", main)
    return exit_and_pass(proc)


def main():
    try:
        bus = start_bus()
    except AssertionError as err:
        print("e2e: FAILED:", err, flush=True)
        return 1
    try:
        return run(drive_one_question, "e2e", bus) or run(drive_refused_character, "e2e refused character", bus)
    finally:
        bus.terminate()
        bus.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main())
