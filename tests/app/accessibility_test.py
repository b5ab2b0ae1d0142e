#!/usr/bin/python3
"""What a screen reader learns of the three windows, read through AT-SPI as it reads them.

The real program runs on Xvfb with a session bus of the test's own, which starts its own
accessibility bus. Every control of the main window, the About box and the editor that takes
the focus has a name and the role it shows; the windows are a frame and two dialogs; the list's
lines are named by their tasks.

    accessibility_test.py PROGRAM WINDOW_MODULE

Exits with 77, which CTest counts as skipped, when Xvfb, the session bus, the accessibility
bus or its Python client cannot be had here.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

SKIPPED = 77
SETTINGS = """[General]
NoTasks=2
Task1=Backup
Task2=Water the plants

[Backup]
Type=3
DayNo=20
Time=10:05
Path=/bin/true

[Water the plants]
Type=2
Every=3
In=1
Time=08:30
Path=/bin/true
"""

MAIN_WINDOW = [
    ("list", "Tasks"),
    ("list item", "Backup"),
    ("list item", "Water the plants"),
    ("push button", "New Task"),
    ("push button", "Delete Task"),
    ("push button", "Edit Task"),
    ("push button", "Run Task"),
    ("push button", "Invisible"),
    ("push button", "About"),
    ("push button", "Exit"),
]
ABOUT_BOX = [("push button", "OK")]
EDITOR = [
    ("text", "At this time: hour"),
    ("text", "At this time: minute"),
    ("push button", "Now"),
    ("radio button", "Once, on this day:"),
    ("text", "Once, on this day: day"),
    ("text", "Once, on this day: month"),
    ("text", "Once, on this day: year"),
    ("push button", "Today"),
    ("radio button", "Recurring:"),
    ("combo box", "Every Day"),
    ("combo box", "Every Month"),
    ("radio button", "Every month, on this day number:"),
    ("text", "Every month, on this day number:"),
    ("scroll bar", "Every month, on this day number:"),
    ("text", "The Program or Shortcut this task should execute:"),
    ("push button", "Browse"),
    ("text", "Any Command Line parameters:"),
    ("combo box", "Normal, with Focus"),
    ("text", "The Name of this task:"),
    ("push button", "Save"),
    ("push button", "Cancel"),
    ("check box", "Start when missed (once, as soon as it can)"),
]


# On Linux a drop-down list is named by its entry; its label comes by a relation.
LABELLED_LISTS = {
    "Every Month": "in:",
    "Normal, with Focus": "The style of Window the Program should run in:",
}


def skip(reason):
    print(f"skipped: {reason}")
    sys.exit(SKIPPED)


def eventually(condition, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    return condition()


class Desktop:
    """Xvfb, a session bus and the program, each started here and ended by its own id."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="quill-a11y-")
        self.processes = []

    def start(self, program, module):
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)
        self.env["DISPLAY"] = ":" + self.first_line(
            ["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0",
             "1024x768x24"])
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.first_line(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"])
        self.program = self.install(program, module)

    def first_line(self, command):
        try:
            process = subprocess.Popen(command, stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL, env=self.env, text=True)
        except OSError as error:
            skip(f"{command[0]} cannot start: {error}")
        self.processes.append(process)
        line = process.stdout.readline().strip()
        if not line:
            skip(f"{command[0]} started but said nothing")
        return line

    def install(self, program, module):
        folder = os.path.join(self.folder, "app")
        os.mkdir(folder)
        for source in (program, module, os.path.join(os.path.dirname(program), "quillmorrow-starter")):
            shutil.copy2(source, folder)
        with open(os.path.join(folder, "QUILLMO.INI"), "w") as settings:
            settings.write(SETTINGS)
        return os.path.join(folder, "quillmorrow")

    def start_program(self):
        env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.errors = os.path.join(self.folder, "program-stderr.txt")
        with open(self.errors, "w") as errors:
            self.running = subprocess.Popen([self.program], cwd=os.path.dirname(self.program),
                                            env=env, stdout=subprocess.DEVNULL, stderr=errors)
        self.processes.append(self.running)

    def program_ended(self):
        """What the program said and whether the display still answers, once it has ended."""
        if self.running.poll() is None:
            return None
        with open(self.errors) as errors:
            said = errors.read()
        display = subprocess.run(["xprop", "-root", "-display", self.env["DISPLAY"]],
                                 capture_output=True, env=self.env, timeout=20)
        answers = "answers" if display.returncode == 0 else "does not answer"
        return (f"the program ended with status {self.running.returncode}, saying {said!r}; "
                f"the display {self.env['DISPLAY']} {answers}")

    def shown_program(self, seconds):
        """(the program on the accessibility bus, None), or (None, why it never came)."""
        def shown_or_ended():
            shown = next((app for app in children(pyatspi.Registry.getDesktop(0))
                          if app.name == "quillmorrow"), None)
            if shown:
                return shown, None
            ended = self.program_ended()
            return (None, ended) if ended else None
        return (eventually(shown_or_ended, seconds)
                or (None, "the program never showed itself on the accessibility bus"))

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            if process.stdout:
                process.stdout.close()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def children(accessible):
    return [child for child in accessible if child is not None]


def focusable_controls(window):
    """(role, name) of every control below `window` that takes the focus. A drop-down list's
    entries are not looked into: each is named by its own text."""
    found = []
    for child in children(window):
        if child.getState().contains(pyatspi.STATE_FOCUSABLE):
            found.append((child.getRoleName(), child.name))
        if child.getRoleName() != "combo box":
            found.extend(focusable_controls(child))
    return found


class AccessibilityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A machine busy with other tests may take a while to start the program and the
        # accessibility registry, so the first look waits longer than the others. A program
        # that ended at once is started once more, and what it said is kept in the output.
        cls.app, why = desktop.shown_program(seconds=90)
        if why:
            print(f"starting the program again: {why}", file=sys.stderr)
            desktop.start_program()
            cls.app, why = desktop.shown_program(seconds=90)
        if why:
            raise AssertionError(why)
        cls.main = cls.window("Quillmorrow")
        cls.press(cls.main, "About")
        cls.about = cls.window("About Quillmorrow")
        cls.press(cls.main, "New Task")
        cls.editor = cls.window("New Task")

    @classmethod
    def window(cls, title):
        found = eventually(lambda: next((w for w in children(cls.app) if w.name == title), None))
        if found is None:
            raise AssertionError(f"no window {title!r} among "
                                 f"{[w.name for w in children(cls.app)]}")
        return found

    @classmethod
    def press(cls, window, name):
        button = next(c for c in children(window) if c.name == name)
        button.queryAction().doAction(0)

    def test_windows_are_a_frame_and_two_dialogs(self):
        roles = {w.name: w.getRoleName() for w in (self.main, self.about, self.editor)}
        self.assertEqual(roles, {"Quillmorrow": "frame", "About Quillmorrow": "dialog",
                                 "New Task": "dialog"})

    def test_every_focusable_control_has_its_name_and_role(self):
        for window, expected in ((self.main, MAIN_WINDOW), (self.about, ABOUT_BOX),
                                 (self.editor, EDITOR)):
            with self.subTest(window=window.name):
                self.assertEqual(sorted(focusable_controls(window)), sorted(expected))

    def test_a_list_beside_a_label_is_labelled_by_it(self):
        labels = {}
        for combo in children(self.editor):
            if combo.getRoleName() != "combo box":
                continue
            for relation in combo.getRelationSet():
                if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                    labels[combo.name] = relation.getTarget(0).name
        self.assertEqual(labels, LABELLED_LISTS)

    def test_invisible_says_how_the_window_comes_back(self):
        invisible = next(c for c in children(self.main) if c.name == "Invisible")
        self.assertIn("start Quillmorrow again", invisible.description)

    def test_the_editors_preview_is_read_by_its_text(self):
        labels = [c.name for c in children(self.editor) if c.getRoleName() == "label"]
        self.assertTrue(any(name.startswith(("Next starts: ", "never: ")) for name in labels),
                        labels)

    def test_a_task_line_describes_its_time_and_rule(self):
        lines = children(next(c for c in children(self.main) if c.getRoleName() == "list"))
        self.assertEqual([line.description for line in lines],
                         ["10:05 Day Number: 20", "08:30 Every Monday in Every Month"])


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    desktop = Desktop()
    try:
        desktop.start(sys.argv[1], sys.argv[2])
        try:
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = desktop.env["DBUS_SESSION_BUS_ADDRESS"]
            warnings.filterwarnings("ignore", category=DeprecationWarning)
            import pyatspi
        except ImportError as error:
            skip(f"no AT-SPI client for Python: {error}")
        bus = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                              "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                             env=desktop.env, capture_output=True, text=True, timeout=20)
        if bus.returncode != 0:
            skip(f"the accessibility bus does not start: {bus.stderr.strip()}")
        desktop.start_program()
        result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
        sys.exit(0 if result.wasSuccessful() else 1)
    finally:
        desktop.close()
