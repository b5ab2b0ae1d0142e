#!/usr/bin/python3
"""The windowed program in a Wayland session without X11, on a headless weston compositor.

The real program opens its windows natively on the compositor (there is no X display to fall
back on), a screen reader reads and drives them through AT-SPI, a task made in the editor that
way is saved and starts at its minute, and a second start of the program brings the hidden
window back. The program says nothing meanwhile: where the compositor places the windows
itself, their placement is dropped without a word.

    wayland_test.py PROGRAM WINDOW_MODULE

Exits with 77, which CTest counts as skipped, when weston, the session bus, the accessibility
bus or its Python client cannot be had here.
"""

import configparser
import datetime
import os
import subprocess
import sys
import unittest

from atspidesktop import Desktop, children, connect_reader, eventually, press, window

SETTINGS = """[General]
NoTasks=0
"""
STAMP = """#!/bin/sh
date +%H:%M:%S > "$(dirname "$0")/started"
"""


def type_into(window, name, text):
    """Types into the field of that name (a label beside it may have the same name)."""
    field = next((c for c in children(window) if c.name == name and c.getRoleName() == "text"),
                 None)
    if field is None:
        raise AssertionError(f"no field {name!r} among {[c.name for c in children(window)]}")
    field.queryEditableText().setTextContents(text)


def read(path):
    with open(path) as file:
        return file.read()


def saved_tasks(path):
    """{task name: its section} as the settings file holds them."""
    ini = configparser.ConfigParser(interpolation=None, strict=False)
    ini.optionxform = str
    ini.read(path)
    count = ini.getint("General", "NoTasks", fallback=0)
    names = [ini.get("General", f"Task{n}", fallback="") for n in range(1, count + 1)]
    return {name: dict(ini[name]) for name in names if ini.has_section(name)}


class WaylandTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.app = desktop.started_program()
        cls.main = window(cls.app, "Quillmorrow")

    def showing(self, accessible):
        return accessible.getState().contains(pyatspi.STATE_SHOWING)

    def assertSaidNothing(self):
        self.assertEqual(desktop.program_said(), "")

    def test_the_windows_open_on_the_compositor(self):
        self.assertNotIn("DISPLAY", desktop.env)
        self.assertTrue(eventually(lambda: self.showing(self.main)))
        press(self.main, "About")
        about = window(self.app, "About Quillmorrow")
        self.assertTrue(eventually(lambda: self.showing(about)))
        press(about, "OK")
        self.assertTrue(eventually(lambda: about.getState().contains(pyatspi.STATE_DEFUNCT)
                                   or not self.showing(about)))
        self.assertSaidNothing()

    def test_a_task_made_through_the_reader_is_saved_and_starts_at_its_minute(self):
        script = os.path.join(os.path.dirname(desktop.program), "stamp.sh")
        with open(script, "w") as file:
            file.write(STAMP)
        os.chmod(script, 0o755)
        press(self.main, "New Task")
        editor = window(self.app, "New Task")
        # A minute at least half a minute ahead leaves the save time to apply to it.
        due = (datetime.datetime.now() + datetime.timedelta(seconds=90)).replace(second=0,
                                                                                 microsecond=0)
        type_into(editor, "At this time: hour", f"{due.hour:02}")
        type_into(editor, "At this time: minute", f"{due.minute:02}")
        press(editor, "Recurring:")  # every day, so that midnight changes nothing
        type_into(editor, "The Program or Shortcut this task should execute:", script)
        type_into(editor, "The Name of this task:", "Stamp")
        style = next(c for c in children(editor) if c.getRoleName() == "combo box"
                     and c.name == "Normal, with Focus")
        self.assertIn("native Wayland window opens as it opens itself", style.description)
        press(editor, "Save")

        saved = eventually(lambda: saved_tasks(desktop.settings_file).get("Stamp"))
        self.assertTrue(saved, read(desktop.settings_file))
        self.assertEqual((saved.get("Time"), saved.get("Path")), (f"{due:%H:%M}", script))
        started = os.path.join(os.path.dirname(script), "started")
        wait = (due - datetime.datetime.now()).total_seconds() + 60
        self.assertTrue(eventually(lambda: os.path.exists(started) and read(started), wait),
                        f"the task set for {due:%H:%M} did not start")
        self.assertRegex(read(started), rf"^{due:%H:%M}:0\d$")
        self.assertSaidNothing()

    def test_a_second_start_brings_the_hidden_window_back(self):
        first = desktop.running
        press(self.main, "Invisible")
        self.assertTrue(eventually(lambda: not self.showing(self.main)), "the window stayed")
        second = subprocess.run([desktop.program], cwd=os.path.dirname(desktop.program),
                                env=desktop.env, capture_output=True, text=True, timeout=120)
        self.assertEqual((second.returncode, second.stderr), (0, ""))
        self.assertTrue(eventually(lambda: self.showing(self.main), 60), "the window stayed hidden")
        self.assertIsNone(first.poll())
        self.assertSaidNothing()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    desktop = Desktop(prefix="quill-wayland-")
    try:
        desktop.start(sys.argv[1], sys.argv[2], SETTINGS, display="wayland")
        pyatspi = connect_reader(desktop)
        desktop.start_program()
        result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
        sys.exit(0 if result.wasSuccessful() else 1)
    finally:
        desktop.close()
