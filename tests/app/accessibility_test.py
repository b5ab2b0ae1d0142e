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

import sys
import unittest

from atspidesktop import Desktop, children, connect_reader, press, window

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
    ("push button", "More"),
]


# On Linux a drop-down list is named by its entry; its label comes by a relation.
LABELLED_LISTS = {
    "Every Month": "in:",
    "Normal, with Focus": "The style of Window the Program should run in:",
}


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
        cls.app = desktop.started_program()
        cls.main = window(cls.app, "Quillmorrow")
        press(cls.main, "About")
        cls.about = window(cls.app, "About Quillmorrow")
        press(cls.main, "New Task")
        cls.editor = window(cls.app, "New Task")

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
    desktop = Desktop(prefix="quill-a11y-")
    try:
        desktop.start(sys.argv[1], sys.argv[2], SETTINGS)
        pyatspi = connect_reader(desktop)
        desktop.start_program()
        result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
        sys.exit(0 if result.wasSuccessful() else 1)
    finally:
        desktop.close()
