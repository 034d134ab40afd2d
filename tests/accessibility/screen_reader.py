#!/usr/bin/python3
# What a screen reader finds in the launcher's window over AT-SPI, and the road a blind player
# takes through it with the accessible actions alone: type the e-mail and the password, press
# Log In, choose a game in the shop by its title, press Install, follow the download bar to its
# end, ask for the delete and answer the question with Cancel, then again with OK and follow
# the delete's bar. Every console line written on the way must be announced as inserted text
# of the console.
#
# Usage: screen_reader.py PID EMAIL PASSWORD GAME_TITLE [NAMES]
# NAMES: a JSON object from the English names looked for to the ones the window's language
# gives them ({"Log In": "Anmelden", ...}); a name it leaves out is looked for as it is.
# Prints the trees of the login, shop and details screens and of the question (role and name
# per node) and one line per step; exits 1 with the reasons when a check fails.
import json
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
spoken_names = {}


def spoken(name):
    """The name as the window's language says it."""
    return spoken_names.get(name, name)


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def poll(predicate, timeout):
    """What predicate finds within timeout seconds, events handled meanwhile; None if nothing."""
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
    return None


def wait_for(what, predicate, timeout=TIMEOUT_S, show_on_timeout=None):
    found = poll(predicate, timeout)
    if found:
        return found
    fail("timed out waiting for " + what)
    if show_on_timeout is not None:
        dump("what shows instead", show_on_timeout)
    report_and_exit()


def report_and_exit():
    if failures:
        print("%d problem(s) found" % len(failures), flush=True)
        sys.exit(1)
    print("no problem found", flush=True)
    sys.exit(0)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def walk(node, depth=0, hidden_too=False):
    """The showing nodes below node (node included), with their depth."""
    if not hidden_too and not showing(node) and depth > 0:
        return
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1, hidden_too)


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
            parent = node.parent
            if parent is not None and parent.getRole() == pyatspi.ROLE_TEXT:
                continue  # the scrolled area of a text box, which Qt lists beside its text
            if node.childCount == 0:
                fail("%s: a %s with nothing inside is a control without a role" % (title, node.getRoleName()))
            continue
        if role == pyatspi.ROLE_LABEL and not node.name.strip():
            continue  # a label of empty text shows nothing either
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
        if name is not None and node.name != spoken(name):
            continue
        if contains is not None and spoken(contains) not in node.name:
            continue
        return node
    return None


def find_all(root, role):
    return [node for node, _ in walk(root) if node.getRole() == role]


def button_names(root):
    return sorted(node.name for node in find_all(root, pyatspi.ROLE_PUSH_BUTTON))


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


bar_values = []


def on_value_changed(event):
    try:
        if event.source is not None and event.source.getRole() == pyatspi.ROLE_PROGRESS_BAR:
            value = event.source.queryValue()
            bar_values.append((event.source.name, value.currentValue, value.maximumValue))
    except Exception:
        pass  # the bar went before it was read


inserted = []  # every text heard inserted, in whatever text box


def on_text_inserted(event):
    inserted.append(str(event.any_data))
    if event.source is not None and event.source.name == spoken("Console"):
        announced.append(str(event.any_data))


# What said it took the focus: a screen reader moves to whatever announces it.
focus_takers = []


def on_focused(event):
    try:
        if event.detail1 == 1 and event.source is not None:
            focus_takers.append((event.source.getRoleName(), event.source.name, event.source.getRole()))
    except Exception:
        pass  # gone before it was read


# The text listener last: see listen().
LISTENERS = (
    (on_value_changed, "object:property-change:accessible-value"),
    (on_focused, "object:state-changed:focused"),
    (on_text_inserted, "object:text-changed:insert"),
)


def listen(entry, text):
    """Registers the listeners and types text into entry once the launcher's bridge sends events.

    The accessibility bus starts with this reader, so the launcher's bridge comes up meanwhile
    and sends only the kinds of event it knows a listener for: it reads the registry's whole list
    when it is set up and again at each of the registry's signals of a new listener. A listener
    registered while it is being set up can fall between the two, and its events are then never
    sent. The text typed is heard back once the bridge knows the text listener, and with it the
    ones registered before it; until it is, the listeners are registered again.
    """
    deadline = time.monotonic() + TIMEOUT_S
    while True:
        for callback, kind in LISTENERS:
            pyatspi.Registry.registerEventListener(callback, kind)
        type_into(entry, text)
        if poll(lambda: any(text in heard for heard in inserted), 5):
            return
        if time.monotonic() > deadline:
            fail("the text typed into %r was never heard inserted" % entry.name)
            report_and_exit()
        for callback, kind in LISTENERS:
            pyatspi.Registry.deregisterEventListener(callback, kind)


def expect_announced(line):
    line = spoken(line)
    wait_for("the console line %r to be announced" % line, lambda: any(line in text for text in announced))


def main():
    pid, email, password, game_title = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    if len(sys.argv) > 5:
        spoken_names.update(json.loads(sys.argv[5]))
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
    listen(email_edit, email)
    type_into(password_edit, password)
    press(log_in)
    print("typed the e-mail and the password, pressed Log In", flush=True)
    expect_announced("Welcome")

    # After the login the home screen shows; the menu's Shop leads to the shop.
    shop = wait_for("the menu's Shop", lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, "Shop"))
    press(shop)
    wait_for("the shop's title", lambda: find(window, pyatspi.ROLE_HEADING, "Shop"))
    pump()
    time.sleep(0.3)  # the bounce of the shop's cards ends
    dump("shop screen", window)
    check_screen("shop screen", window)
    # The game's page: Next page until its cover shows.
    cover = None
    for _ in range(16):
        cover = find(window, pyatspi.ROLE_PUSH_BUTTON, game_title)
        next_page = find(window, pyatspi.ROLE_PUSH_BUTTON, "Next page")
        if cover is not None or next_page is None:
            break
        # The next page is waited for: pressed again before it shows, a page would be passed over.
        shown = button_names(window)
        press(next_page)
        wait_for("the shop's next page", lambda: button_names(window) != shown)
    if cover is None:
        fail("no cover is called %r on the shop's pages" % game_title)
        report_and_exit()
    # The advertisement shows beside the shop: neither it nor its page holds the focus.
    focused = [node for node, _ in walk(window) if node.getState().contains(pyatspi.STATE_FOCUSED)]
    print("focused: %s" % (", ".join("%s %r" % (node.getRoleName(), node.name) for node in focused) or "nothing"),
          flush=True)
    for node in focused:
        if node.getRole() == pyatspi.ROLE_DOCUMENT_WEB or node.name == spoken("Advertisement"):
            fail("the advertisement holds the focus: %s %r" % (node.getRoleName(), node.name))
    for role_name, name, role in focus_takers:
        if role == pyatspi.ROLE_DOCUMENT_WEB or name == spoken("Advertisement"):
            fail("the advertisement announced that it took the focus: %s %r" % (role_name, name))
    press(cover)
    print("pressed the cover %r" % game_title, flush=True)

    # The details screen tells which game it is before it offers Install.
    install = wait_for("Install", lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, "Install"))
    # The game's cover carries the screen's buttons: a panel, called by the game's title.
    if not any(find(window, role, game_title) for role in (pyatspi.ROLE_HEADING, pyatspi.ROLE_IMAGE, pyatspi.ROLE_PANEL)):
        fail("the details screen does not tell the game's title")
    if find(window, pyatspi.ROLE_LABEL, contains="Download: ") is None:
        fail("the details screen does not read the game's facts")
    dump("details screen", window)
    check_screen("details screen", window)
    press(install)
    print("pressed Install", flush=True)

    # The download bar: a progress bar with its value, named by what it follows.
    # A sample game downloads over loopback in a moment: the bar is heard through its events.
    play = wait_for("the game installed (its Play)", lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, "Play"))
    pump()
    names = sorted({name for name, _, _ in bar_values})
    print("the download bar announced %d values, the highest %g of %g; it was called %s" % (
        len(bar_values), max([v for _, v, _ in bar_values] or [0]), max([m for _, _, m in bar_values] or [0]),
        ", ".join(names)), flush=True)
    if not bar_values:
        fail("the progress bar never announced a value")
    elif not all(0 <= value <= maximum and maximum > 0 for _, value, maximum in bar_values):
        fail("the progress bar announced values outside its range: %s" % bar_values)
    if not any(name.strip() and name != spoken("Progress") for name in names):
        fail("the progress bar was never called by the step it follows")

    # The question before a delete: a dialog named by its question, whose text is read once.
    def ask_delete():
        press(wait_for("Delete", lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, "Delete")))
        return wait_for("the delete's question", lambda: next(
            (app.getChildAtIndex(i) for i in range(app.childCount)
             if app.getChildAtIndex(i).getRole() == pyatspi.ROLE_DIALOG and showing(app.getChildAtIndex(i))), None))

    dialog = ask_delete()
    dump("question", dialog)
    check_screen("question", dialog)
    if game_title not in dialog.name:
        fail("the dialog is called %r, not by its question" % dialog.name)
    readings = [node for node, depth in walk(dialog) if depth > 0 and game_title in (node.name or "")]
    if readings:
        fail("the question is read %d times" % (len(readings) + 1))
    for answer in ("Cancel", "OK"):
        if find(dialog, pyatspi.ROLE_PUSH_BUTTON, answer) is None:
            fail("the question has no %s" % answer)
            report_and_exit()
    press(find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Cancel"))
    wait_for("the question to close", lambda: not showing(dialog))
    if find(window, pyatspi.ROLE_PUSH_BUTTON, "Play") is None:
        fail("Cancel did not keep the game")
    print("answered the question with Cancel; the game stays", flush=True)

    # Asked again and answered OK: the delete's bar runs over a set time, its value rising.
    dialog = ask_delete()
    del bar_values[:]
    press(find(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    # The player is taken back to the list the game was chosen from.
    wait_for("the list after the delete", lambda: find(window, pyatspi.ROLE_HEADING, "Shop")
             or find(window, pyatspi.ROLE_HEADING, "My Games"), show_on_timeout=window)
    pump()
    # The values of the delete's own step (the bar is emptied for the clean-up after it).
    values = [value for name, value, _ in bar_values if game_title in name]
    print("the delete's bar announced %d values, the highest %g of %g; it was called %s" % (
        len(values), max(values or [0]), max([m for _, _, m in bar_values] or [0]),
        ", ".join(sorted({name for name, _, _ in bar_values}))), flush=True)
    if not values or max(values) <= 0:
        fail("the delete's progress bar, called by its step, never announced a value above 0")
    if values != sorted(values):
        fail("the delete's progress went back: %s" % values)
    print("answered the question with OK; the game is deleted", flush=True)
    # The console hides a while after its last line; what it holds stays readable.
    console = next((node for node, _ in walk(window, hidden_too=True)
                    if node.getRole() == pyatspi.ROLE_TEXT and node.name == spoken("Console")), None)
    if console is None:
        fail("no text called Console")
    else:
        text = console.queryText()
        heard = "".join(announced)
        for line in text.getText(0, text.characterCount).splitlines():
            if line.strip() and line not in heard:
                fail("the console line %r was not announced" % line)
    print("announced console lines: %s" % " | ".join(text.strip() for text in announced), flush=True)
    report_and_exit()


if __name__ == "__main__":
    main()
