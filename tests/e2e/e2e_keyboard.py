# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real Palabrix from the keyboard alone, reading it through AT-SPI as a screen reader does.

On every screen: each enabled control has a useful name of its own and the role it should have, and the
Tab key reaches every command; the commands are then pressed with Enter, the file picked with the arrow
keys, the answer and the Hangman letters typed. Keys go to whichever window the program gave the focus,
so a window that loses it (after a message box, behind another window) fails the run.
"""
import os
import subprocess
import sys
import time

import pyatspi

import e2e_atspi as e

HANGMAN = "Bilingual Hangman"
COMBINE = "Combine Two Files Into One File"
PICKER = "Hilight 1st & click OK then hilight 2nd & click OK"
HELP = "Palabrix Help"

# Roles a user acts on; their names must be useful and distinct within a window.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE,
}
TEXT_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY}
LIST_ROLES = {pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE,
              pyatspi.ROLE_TABLE}
# The role some controls must have, by name.
ROLES = {
    "Files": LIST_ROLES, "Directories": LIST_ROLES,
    "File Type": {pyatspi.ROLE_COMBO_BOX}, "Drive": {pyatspi.ROLE_COMBO_BOX},
    "File Name": TEXT_ROLES, "Key Word": TEXT_ROLES, "Meaning 1": TEXT_ROLES, "Your translation": TEXT_ROLES,
    "Print words only": {pyatspi.ROLE_CHECK_BOX}, "Alphabetic order": {pyatspi.ROLE_CHECK_BOX},
    "Random": {pyatspi.ROLE_RADIO_BUTTON}, "Sequential": {pyatspi.ROLE_RADIO_BUTTON},
    "Space": {pyatspi.ROLE_PUSH_BUTTON}, "a": {pyatspi.ROLE_PUSH_BUTTON}, "ñ": {pyatspi.ROLE_PUSH_BUTTON},
    "New Word": {pyatspi.ROLE_PUSH_BUTTON}, "New Word (bottom)": {pyatspi.ROLE_PUSH_BUTTON},
}
HANGMAN_KEYS = ["Space"] + list("aábcdeéfghiíjklmnñoópqrstuúüvwxyz")

checked_screens = []


def states(node):
    try:
        return node.getState()
    except Exception:
        return None


def role(node):
    try:
        return node.getRole()
    except Exception:
        return None


def controls(win):
    """The showing, enabled controls of `win`, list items and scroll bars left out."""
    out = []
    for node in e.walk(win):
        r = role(node)
        s = states(node)
        if r not in CONTROL_ROLES or s is None or not s.contains(pyatspi.STATE_SHOWING):
            continue
        if not s.contains(pyatspi.STATE_ENABLED):
            continue
        # A drop-down's own list is part of it, not a control beside it.
        parent = node.parent
        if parent is not None and role(parent) == pyatspi.ROLE_COMBO_BOX:
            continue
        out.append(node)
    return out


def labelled_by(node):
    """The names of the labels `node` is labelled by, without their closing colons."""
    out = []
    try:
        for relation in node.getRelationSet():
            if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
                continue
            for i in range(relation.getNTargets()):
                target = relation.getTarget(i)
                if target is not None and role(target) == pyatspi.ROLE_LABEL and target.name:
                    out.append(target.name.rstrip(":"))
    except Exception:
        pass
    return out


def spoken_name(node):
    """What a screen reader calls `node`. A drop-down here is named by its entry, as the toolkit does on
    this platform, and called by the label it is labelled by."""
    if role(node) == pyatspi.ROLE_COMBO_BOX:
        labels = labelled_by(node)
        assert labels, "a drop-down showing %r has no label" % node.name
        return labels[0]
    return node.name or ""


def check_names(screen, title, expect=()):
    """Every enabled control of the window `title` has a useful name, distinct within the window, and
    the role it should have; the names in `expect` are among them."""
    win = e.window(title)
    seen = {}
    for node in controls(win):
        name = spoken_name(node)
        r = role(node)
        assert name.strip(), "%s: a %s without a name" % (screen, node.getRoleName())
        assert name == " ".join(name.split()), "%s: blanks in the name %r" % (screen, name)
        assert "&" not in name or "& " in name, "%s: an access-key marker in %r" % (screen, name)
        assert name not in seen, "%s: two controls named %r (%s, %s)" % (screen, name, seen[name],
                                                                       node.getRoleName())
        seen[name] = node.getRoleName()
        if name in ROLES:
            assert r in ROLES[name], "%s: %r is a %s" % (screen, name, node.getRoleName())
    for name in expect:
        assert name in seen, "%s: no enabled control named %r among %s" % (screen, name, sorted(seen))
    checked_screens.append(screen)
    e.log("names", screen, len(seen), "controls")
    return seen


def check_no_frame_names(screen, title):
    """No picture, line or other part of the window that is not a control takes the caption of the
    frame (panel) it stands in as its name: it has a name of its own, or none."""
    for node in e.walk(e.window(title)):
        r = role(node)
        s = states(node)
        if r in CONTROL_ROLES or r == pyatspi.ROLE_PANEL or s is None or not s.contains(pyatspi.STATE_SHOWING):
            continue
        parent = node.parent
        if parent is None or role(parent) != pyatspi.ROLE_PANEL or not parent.name:
            continue
        assert node.name != parent.name, "%s: a %s is named after its frame %r" % (screen, node.getRoleName(),
                                                                                  parent.name)


ITEM_ROLES = {pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE_ITEM}


def container(node):
    """A list item stands for its list."""
    at = node
    for _ in range(6):
        if role(at) not in ITEM_ROLES:
            return at
        at = at.parent
        if at is None:
            break
    return node


def focused():
    """(window name, spoken name, node) of the control with the keyboard focus, or None."""
    app = e.application()
    if app is None:
        return None
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is None or not e.showing(w):
            continue
        s = states(w)
        if s is None or not s.contains(pyatspi.STATE_ACTIVE):
            continue
        found = []
        for node in e.walk(w):
            st = states(node)
            if st is not None and st.contains(pyatspi.STATE_FOCUSED) and node is not w:
                found.append(node)
        # A list keeps its current item marked, a button box its button: the control itself wins.
        plain = [n for n in found if role(n) not in ITEM_ROLES and states(n).contains(pyatspi.STATE_FOCUSABLE)]
        if plain:
            node = plain[0]
        elif found:
            node = container(found[0])
        else:
            continue
        return w.name, spoken_name(node), node
    return None


def key(*names):
    """Keys typed on the real keyboard; they go to whichever window has the focus."""
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        time.sleep(0.05)


def wait_focus(title, timeout=10.0, name=None):
    def ready():
        f = focused()
        if f is None or f[0] != title or (name is not None and f[1] != name):
            return None
        return f
    return e.wait_for("the focus in %r%s" % (title, "" if name is None else " on " + repr(name)), ready,
                      timeout=timeout)


def tab(title):
    """Tab once; the newly focused control."""
    before = focused()
    key("Tab")
    end = time.time() + 2
    while time.time() < end:
        now = focused()
        if now is not None and (before is None or now[2] != before[2]):
            break
        time.sleep(0.03)
    return wait_focus(title)


def tab_cycle(title, limit=80):
    """The names Tab visits in `title`, from the focused control round to it again."""
    start = wait_focus(title)
    names = [start[1]]
    for _ in range(limit):
        now = tab(title)
        if now[2] == start[2] or now[1] == start[1]:
            return names
        names.append(now[1])
    raise AssertionError("Tab never came back to %r in %s: %s" % (start[1], title, names))


def tab_to(title, name, limit=80):
    f = wait_focus(title)
    visited = []
    for _ in range(limit):
        if f[1] == name:
            return f
        visited.append("%s %r" % (f[2].getRoleName(), f[1]))
        f = tab(title)
    raise AssertionError("Tab never reached %r in %s: %s" % (name, title, sorted(set(visited))))


def press(title, name):
    """Tab to the control `name` and press it with Enter."""
    tab_to(title, name)
    e.log("Enter on", repr(name), "in", title)
    key("Return")


def reaches(screen, title, commands):
    cycle = tab_cycle(title)
    missing = [c for c in commands if c not in cycle]
    assert not missing, "%s: Tab does not reach %s (it visits %s)" % (screen, missing, cycle)
    e.log("tab", screen, len(cycle), "stops")
    return cycle


def label(title, prefix):
    node = e.wait_for("label " + prefix, lambda: next(
        (n for n in e.walk(e.window(title)) if role(n) == pyatspi.ROLE_LABEL and (n.name or "").startswith(prefix)
         and e.showing(n)), None))
    return node.name


def text_of(title, name):
    box = e.wait_for("text box " + name, lambda: e.find(pyatspi.ROLE_TEXT, name, e.window(title)))
    t = box.queryText()
    return t.getText(0, t.characterCount)


def gone(title):
    e.wait_for(title + " to close", lambda: None if e.find_window(title) else True)


def extents(node):
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return x, y, w, h


def message_answer(expected_text, answer, over=None):
    """Answers the message box showing `expected_text` from the keyboard; with `over`, the title of the
    program's window the box must open over (its centre within that window), not the screen's middle."""
    box, text = e.wait_for("a message box", e.message_box)
    assert expected_text in text, "unexpected message: " + text
    if over:
        bx, by, bw, bh = extents(box)
        wx, wy, ww, wh = extents(e.window(over))
        cx, cy = bx + bw // 2, by + bh // 2
        assert wx <= cx <= wx + ww and wy <= cy <= wy + wh, "%r opens at %d,%d, not over %r (%d,%d %dx%d)" % (
            text, cx, cy, over, wx, wy, ww, wh)
    title = box.name
    wait_focus(title)
    e.log("answer", repr(text), answer, "from the keyboard")
    press(title, answer)
    e.wait_for("the message to go", lambda: None if e.showing(box) else True)


def stacked_above(upper, lower):
    """Under a window manager: whether the X window titled `upper` is stacked above the one titled
    `lower`, from the manager's own stacking list."""
    out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True, text=True,
                         check=False).stdout
    if "#" not in out:
        raise AssertionError("the window manager gives no stacking order: " + out)
    order = [int(x.strip(), 16) for x in out.split("#", 1)[1].split(",") if x.strip()]
    up = [int(w) for w in e.x_windows(upper)]
    low = [int(w) for w in e.x_windows(lower)]
    assert up and low, "no X windows titled %r and %r" % (upper, lower)
    return max(order.index(w) for w in up if w in order) > max(order.index(w) for w in low if w in order)


def drive(proc, workdir):
    main = e.MAIN
    e.wait_for("main window", lambda: e.find_window(main), timeout=30)
    if not os.environ.get("E2E_WM"):
        # A bare display has no one to give the first window the keyboard: the user's click does.
        ids = e.wait_for("the X window", lambda: e.x_windows(main) or None)
        subprocess.run(["xdotool", "windowfocus", "--sync", ids[-1]], check=False, timeout=10)

    # Start-up: the set-size panel's OK has the focus; Enter presses it.
    wait_focus(main, name="OK")
    check_names("set-size panel", main, ["OK", "Size of Set", "Exit", "Dictionary"])
    check_no_frame_names("set-size panel", main)
    reaches("set-size panel", main, ["OK", "Size of Set", "Exit", "Reset Session Score", "Dictionary"])
    press(main, "OK")
    e.wait_for("the set-size panel to close", lambda: None if e.find(pyatspi.ROLE_PUSH_BUTTON, "OK", e.window(main))
               else True)

    # The chooser: the first Down in the file list picks the file and fills in its name.
    press(main, "Select File")
    wait_focus(e.CHOOSER)
    check_names("chooser", e.CHOOSER, ["File Name", "Files", "File Type", "Directories", "Drive", "OK", "Cancel"])
    reaches("chooser", e.CHOOSER, ["File Name", "Files", "File Type", "Directories", "Drive", "OK", "Cancel"])
    tab_to(e.CHOOSER, "Files")
    key("Down")
    e.wait_for("the name box filled", lambda: True if text_of(e.CHOOSER, "File Name") == e.STARTER else None)
    press(e.CHOOSER, "OK")
    gone(e.CHOOSER)
    wait_focus(main)
    total = label(main, "Total Entries in DataBase ")
    assert total.split()[-1].isdigit(), "the entry count is not read with its caption: " + total
    assert label(main, "Active File ") == "Active File " + e.STARTER

    menu = ["Size of Set", "Select File", "Manage File", "Play a Set", "Hangman", "Print File", "Exit",
            "Reset Session Score", "Dictionary"]
    check_names("main menu", main, menu)
    reaches("main menu", main, menu)

    # F1: the help, closed with Esc, the keyboard back in the main window.
    key("F1")
    wait_focus(HELP)
    check_names("help", HELP, ["Close"])
    text = e.wait_for("the help text", lambda: next((n for n in e.walk(e.window(HELP)) if n.name == "Help"), None))
    t = text.queryText()
    assert "F1" in t.getText(0, t.characterCount), "the help says nothing of F1"
    key("Escape")
    gone(HELP)
    wait_focus(main)

    # The browser, its find panel, adding, the combine window and the two-file picker.
    press(main, "Manage File")
    wait_focus(main)
    entry = ["Key Word", "Part of Speech", "Meaning 1", "Meaning 2", "Example 1", "Example 2"]
    browser = ["Show First", "Show Next", "Go To # ...", "Show Previous", "Show Last", "Find",
               "Copy to another file", "Two files into one file", "New Entry", "Edit Entry", "Delete Entry",
               "Return to Main Menu", "Reset Session Score", "Dictionary"]
    check_names("browser", main, browser + entry)
    cycle = reaches("browser", main, browser + entry)
    at = cycle.index("Key Word")
    assert cycle[at:at + len(entry)] == entry, "the entry is not tabbed in its order: %s" % cycle
    press(main, "Show Next")
    e.wait_for("the next entry", lambda: True if label(main, "Current Record Number ").split()[-1] == "3" else None)

    press(main, "Find")
    wait_focus(main, name="Searching for")
    check_names("find panel", main, ["Searching for", "Close"])
    reaches("find panel", main, ["Searching for", "Close"])
    # Esc closes the panel as its Close does: back to the browser's Go To.
    tab_to(main, "Searching for")
    key("Escape")
    e.wait_for("the find panel to close", lambda: None if e.find(pyatspi.ROLE_TEXT, "Searching for", e.window(main))
               else True)
    wait_focus(main, name="Go To # ...")

    press(main, "New Entry")
    wait_focus(main, name="Key Word")
    check_names("adding an entry", main, entry + ["Finish Add", "Cancel"])
    cycle = reaches("adding an entry", main, entry + ["Finish Add", "Cancel"])
    at = cycle.index("Key Word")
    assert cycle[at:at + len(entry)] == entry, "the new entry is not tabbed in its order: %s" % cycle
    # Tab from the last box reaches the button that saves, never one that Enter would press instead.
    assert cycle[(at + len(entry)) % len(cycle)] == "Finish Add", "Tab after %r goes to %r" % (
        entry[-1], cycle[(at + len(entry)) % len(cycle)])
    # A key the part of speech refuses is explained on the status line, which a reader hears.
    tab_to(main, "Part of Speech")
    key("x")
    label(main, "Status The part of speech takes the digits 1 to 6 only")
    press(main, "Cancel")

    press(main, "Two files into one file")
    wait_focus(COMBINE)
    check_names("combine window", COMBINE, ["Select files to concantenate", "Cancel"])
    reaches("combine window", COMBINE, ["Select files to concantenate", "Cancel"])
    press(COMBINE, "Select files to concantenate")
    wait_focus(PICKER)
    if os.environ.get("E2E_WM"):
        # The picker belongs to the hidden main window; it must still come above the combine window,
        # which would otherwise take the clicks meant for it.
        assert stacked_above(PICKER, COMBINE), "the two-file picker is stacked below the combine window"
    check_names("two-file picker", PICKER, ["File Name", "Files", "File Type", "Directories", "Drive", "OK",
                                            "Cancel"])
    reaches("two-file picker", PICKER, ["File Name", "Files", "File Type", "OK", "Cancel"])
    tab_to(PICKER, "Files")
    key("Down")
    e.wait_for("the picker's name box filled", lambda: True if text_of(PICKER, "File Name") == e.STARTER else None)
    press(PICKER, "OK")
    # The second pick: the same file again is refused, over the combine window, and the picks start over.
    wait_focus(PICKER)
    key("Return")
    message_answer("You can not concantenate a file onto itself", "OK", over=COMBINE)
    wait_focus(PICKER)
    press(PICKER, "Cancel")
    message_answer("No file was selected", "OK", over=COMBINE)
    wait_focus(COMBINE)
    press(COMBINE, "Cancel")
    gone(COMBINE)
    wait_focus(main)
    press(main, "Return to Main Menu")

    # Practice: the answer typed, Enter, the verdict's Ok with Enter, then Main Menu.
    press(main, "Play a Set")
    wait_focus(main, name="Your translation")
    check_names("practice question", main, ["Your translation"])
    check_no_frame_names("practice question", main)
    word = e.asked_word()
    meanings = e.starter_meanings(workdir)
    assert word in meanings, "asked word not in the starter file: " + word
    subprocess.run(["xdotool", "type", "--delay", "30", meanings[word][0]], check=True)
    key("Return")
    e.wait_for("verdict Right", lambda: e.find(pyatspi.ROLE_LABEL, "Right", e.window(main)))
    wait_focus(main, name="Ok")
    check_names("practice verdict", main, ["Ok", "Main Menu"])
    check_no_frame_names("practice verdict", main)
    reaches("practice verdict", main, ["Ok", "Main Menu"])
    press(main, "Ok")
    wait_focus(main, name="Your translation")
    press(main, "Main Menu")

    # Hangman: its letter keys are buttons; a typed letter is a guess.
    press(main, "Hangman")
    wait_focus(HANGMAN, name="New Word")
    key("Return")
    e.wait_for("a word in play", lambda: True if text_of(HANGMAN, "Definition") != "Click New Word to start" else None)
    names = check_names("Hangman", HANGMAN, HANGMAN_KEYS + ["New Word", "New Word (bottom)", "Main Menu"])
    assert all(names[k] == "push button" for k in HANGMAN_KEYS), "a letter key is no button"
    cycle = reaches("Hangman", HANGMAN, ["New Word", "New Word (bottom)", "Main Menu"])
    # The boxes that only show the game are no stops of Tab.
    shown_only = [n for n in ("Definition", "Translation", "Record No.", "Misses", "Hits") if n in cycle]
    assert not shown_only, "Tab stops at Hangman's display boxes %s" % shown_only
    key("e")
    e.wait_for("the key e used", lambda: True if not e.find(pyatspi.ROLE_PUSH_BUTTON, "e", e.window(HANGMAN)).getState()
               .contains(pyatspi.STATE_ENABLED) else None)
    # Shift+Space is the blank key wherever the focus is; Space presses the focused button, no guess.
    tab_to(HANGMAN, "Main Menu")
    key("shift+space")
    e.wait_for("the blank key used", lambda: True if not e.find(pyatspi.ROLE_PUSH_BUTTON, "Space", e.window(HANGMAN))
               .getState().contains(pyatspi.STATE_ENABLED) else None)
    key("space")
    gone(HANGMAN)
    wait_focus(main)

    # The print options.
    press(main, "Print File")
    wait_focus(main)
    options = ["Print words only", "Print words & examples", "Alphabetic order", "Record No. order", "OK", "Cancel"]
    check_names("print options", main, options)
    reaches("print options", main, options)
    press(main, "Cancel")
    wait_focus(main)

    # Exit, its questions answered from the keyboard.
    press(main, "Exit")
    for _ in range(2):
        box, text = e.wait_for("a question of Exit", e.message_box)
        if "Save missed words to Relearn File?" in text:
            message_answer("Save missed words", "No", over=main)
            continue
        message_answer("Really want to quit", "Yes", over=main)
        break
    code = proc.wait(timeout=20)
    assert code == 0, "program ended with %d" % code
    e.log("screens checked:", ", ".join(checked_screens))
    e.log("passed")
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(e.run(drive, "e2e keyboard"))
