#!/usr/bin/python3
# What a screen reader finds in the launcher's window over AT-SPI, and the road a blind player
# takes through it with the accessible actions alone: type the e-mail and the password, press
# Log In, choose a game in the shop by its title, press Install, follow the download bar to its
# end, ask for the delete and answer the question with Cancel. Every console line written on
# the way must be announced as inserted text of the console.
#
# Usage: screen_reader.py PID EMAIL PASSWORD GAME_TITLE
# Prints the trees of the login and shop screens (role and name per node) and one line per
# step; exits 1 with the reasons when a check fails.
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT_S = 90

# Roles a player acts on or reads: each must carry a name of its own.
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_TEXT, pyatspi.ROLE_LABEL,
    pyatspi.ROLE_IMAGE, pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME,
    pyatspi.ROLE_LINK, pyatspi.ROLE_HEADING,
}

failures = []
announced = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, predicate, timeout=TIMEOUT_S):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        pump()
        try:
            found = predicate()
        except Exception:  # a node that went away while it was read: look again
            found = None
        if found:
            return found
        time.sleep(0.05)
    fail("timed out waiting for " + what)
    report_and_exit()


def report_and_exit():
    if failures:
        print("%d problem(s) found" % len(failures), flush=True)
        sys.exit(1)
    print("no problem found", flush=True)
    sys.exit(0)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def walk(node, depth=0):
    """The showing nodes below node (node included), with their depth."""
    if not showing(node) and depth > 0:
        return
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def value_text(node):
    try:
        value = node.queryValue()
    except NotImplementedError:
        return None
    return "%g of %g..%g" % (value.currentValue, value.minimumValue, value.maximumValue)


def dump(title, root):
    print("--- %s ---" % title, flush=True)
    for node, depth in walk(root):
        line = "%s%s: %s" % ("  " * depth, node.getRoleName(), node.name)
        value = value_text(node)
        if value is not None:
            line += " [%s]" % value
        print(line, flush=True)


def check_screen(title, root):
    """Every showing control a player reads has a name and a fitting role."""
    for node, _ in walk(root):
        role = node.getRole()
        label = "%s (%s)" % (node.name or "<no name>", node.getRoleName())
        if role in (pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_UNKNOWN):
            if node.childCount == 0:
                fail("%s: a %s with nothing inside is a control without a role" % (title, node.getRoleName()))
            continue
        if role in NAMED_ROLES and not node.name.strip():
            fail("%s: a %s without a name" % (title, node.getRoleName()))
        if role in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX):
            try:
                actions = node.queryAction()
                names = [actions.getName(i) for i in range(actions.nActions)]
            except NotImplementedError:
                names = []
            if not names:
                fail("%s: %s has no action" % (title, label))


def find(root, role, name=None, contains=None):
    for node, _ in walk(root):
        if node.getRole() != role:
            continue
        if name is not None and node.name != name:
            continue
        if contains is not None and contains not in node.name:
            continue
        return node
    return None


def find_all(root, role):
    return [node for node, _ in walk(root) if node.getRole() == role]


def press(node):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) in ("Press", "press", "click", "Toggle", "toggle"):
            actions.doAction(i)
            return
    actions.doAction(0)


def type_into(node, text):
    node.queryEditableText().setTextContents(text)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def main_window(app):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.getRole() != pyatspi.ROLE_DIALOG and showing(window):
            return window
    return None


def on_text_inserted(event):
    if event.source is not None and event.source.name == "Console":
        announced.append(str(event.any_data))


def expect_announced(line):
    wait_for("the console line %r to be announced" % line, lambda: any(line in text for text in announced))


def main():
    pid, email, password, game_title = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    pyatspi.Registry.registerEventListener(on_text_inserted, "object:text-changed:insert")
    app = wait_for("the launcher on the accessibility bus", lambda: application(pid))
    window = wait_for("the launcher's window", lambda: main_window(app))
    if window.getRole() != pyatspi.ROLE_FRAME:
        fail("the main window is a %s, not a frame" % window.getRoleName())
    if not window.name:
        fail("the main window has no name")

    # The login screen.
    log_in = wait_for("Log In", lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, "Log In"))
    dump("login screen", window)
    check_screen("login screen", window)
    email_edit = find(window, pyatspi.ROLE_ENTRY, "E-mail") or find(window, pyatspi.ROLE_TEXT, "E-mail")
    password_edit = find(window, pyatspi.ROLE_PASSWORD_TEXT, "Password")
    if email_edit is None or password_edit is None:
        fail("the login screen has no e-mail entry or no password text")
        report_and_exit()
    type_into(email_edit, email)
    type_into(password_edit, password)
    press(log_in)
    print("typed the e-mail and the password, pressed Log In", flush=True)
    expect_announced("Welcome")

    # After the login the home screen shows; the menu's Shop leads to the shop.
    shop = wait_for("the menu's Shop", lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, "Shop"))
    press(shop)
    cover = wait_for("the cover of %s in the shop" % game_title,
                     lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, game_title))
    pump()
    time.sleep(0.3)  # the bounce of the shop's cards ends
    dump("shop screen", window)
    check_screen("shop screen", window)
    focused = [node for node, _ in walk(window) if node.getState().contains(pyatspi.STATE_FOCUSED)]
    if any(node.getRole() in (pyatspi.ROLE_DOCUMENT_WEB, pyatspi.ROLE_DOCUMENT_FRAME) for node in focused):
        fail("the advertisement page has the focus")
    press(cover)
    print("pressed the cover %r" % game_title, flush=True)

    # The details screen tells which game it is before it offers Install.
    install = wait_for("Install", lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, "Install"))
    if find(window, pyatspi.ROLE_HEADING, game_title) is None and find(window, pyatspi.ROLE_IMAGE, game_title) is None:
        fail("the details screen does not tell the game's title")
    if find(window, pyatspi.ROLE_LABEL, contains="Download size") is None:
        fail("the details screen does not read the game's facts")
    check_screen("details screen", window)
    press(install)
    print("pressed Install", flush=True)

    # The download bar: a progress bar with its value, named by what it follows.
    bar = wait_for("the download bar's progress bar", lambda: find(window, pyatspi.ROLE_PROGRESS_BAR))
    if not bar.name:
        fail("the download bar's progress bar has no name")
    values = []
    play = None
    deadline = time.monotonic() + TIMEOUT_S
    while play is None and time.monotonic() < deadline:
        pump()
        try:
            current = find(window, pyatspi.ROLE_PROGRESS_BAR)
            if current is not None:
                values.append(current.queryValue().currentValue)
            play = find(window, pyatspi.ROLE_PUSH_BUTTON, "Play")
        except Exception:
            pass
        time.sleep(0.02)
    if play is None:
        fail("the game was not installed (no Play) in time")
        report_and_exit()
    print("the download bar read %d values, the highest %g" % (len(values), max(values or [0])), flush=True)
    if not values or max(values) <= 0:
        fail("the progress bar never read a value above 0")
    expect_announced(game_title)

    # The question before a delete: a dialog named by its question, whose text is read once.
    delete = wait_for("Delete", lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, "Delete"))
    press(delete)
    dialog = wait_for("the delete's question", lambda: next(
        (app.getChildAtIndex(i) for i in range(app.childCount)
         if app.getChildAtIndex(i).getRole() == pyatspi.ROLE_DIALOG and showing(app.getChildAtIndex(i))), None))
    dump("question", dialog)
    check_screen("question", dialog)
    if game_title not in dialog.name:
        fail("the dialog is called %r, not by its question" % dialog.name)
    readings = [node for node, depth in walk(dialog) if depth > 0 and game_title in (node.name or "")]
    if len(readings) > 1:
        fail("the question is read %d times" % (len(readings) + 1))
    cancel = find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Cancel")
    if cancel is None:
        fail("the question has no Cancel")
        report_and_exit()
    press(cancel)
    wait_for("the question to close", lambda: not showing(dialog))
    if find(window, pyatspi.ROLE_PUSH_BUTTON, "Play") is None:
        fail("Cancel did not keep the game")
    print("answered the question with Cancel; the game stays", flush=True)
    print("announced console lines: %s" % " | ".join(text.strip() for text in announced), flush=True)
    report_and_exit()


if __name__ == "__main__":
    main()
