"""A desktop of a test's own for the real program, read through AT-SPI as a screen reader reads it.

A display (Xvfb, or a headless weston compositor for a Wayland session without X11), a session
bus of the test's own, which starts its own accessibility bus, and the program installed in a
folder of its own with a settings file. Every process is started here and ended by its own id.
What cannot be had here (the display, the bus, the AT-SPI client for Python) makes the test
exit with 77, which CTest counts as skipped.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import warnings

SKIPPED = 77
WAYLAND_SOCKET = "quill-wayland"

pyatspi = None  # the AT-SPI client, imported once the session bus is known (connect_reader)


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


def children(accessible):
    return [child for child in accessible if child is not None]


class Desktop:
    """The display ("x11" or "wayland"), a session bus and the program, in a folder of its own."""

    def __init__(self, prefix):
        self.folder = tempfile.mkdtemp(prefix=prefix)
        self.processes = []
        self.running = None

    def start(self, program, module, settings, display="x11"):
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
                     "XDG_SESSION_TYPE"):
            self.env.pop(name, None)
        self.display = display
        if display == "wayland":
            self.start_compositor(runtime)
        else:
            self.env["DISPLAY"] = ":" + self.first_line(
                ["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0",
                 "1024x768x24"])
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.first_line(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"])
        self.program = self.install(program, module, settings)

    def start_compositor(self, runtime):
        """weston with its headless backend, listening in the test's own runtime folder, as a
        Wayland session's compositor does; it reads no weston.ini of the user's."""
        log = os.path.join(self.folder, "weston.log")
        try:
            self.compositor = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", f"--socket={WAYLAND_SOCKET}",
                 "--idle-time=0", "--no-config", "--width=1024", "--height=768", f"--log={log}"],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                env=self.env)
        except OSError as error:
            skip(f"weston cannot start: {error}")
        self.processes.append(self.compositor)
        socket = os.path.join(runtime, WAYLAND_SOCKET)
        if not eventually(lambda: os.path.exists(socket) or self.compositor.poll() is not None,
                          seconds=60) or not os.path.exists(socket):
            said = open(log).read()[-2000:] if os.path.exists(log) else ""
            skip(f"the compositor did not start (status {self.compositor.poll()}): {said}")
        self.env["WAYLAND_DISPLAY"] = WAYLAND_SOCKET
        # The sanitizer build's leak checker leaves out what Qt's Wayland client leaves behind.
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wayland-lsan.supp")
        self.env["LSAN_OPTIONS"] = ":".join(
            filter(None, [os.environ.get("LSAN_OPTIONS"), f"suppressions={suppressions}",
                           "print_suppressions=0"]))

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

    def install(self, program, module, settings):
        folder = os.path.join(self.folder, "app")
        os.mkdir(folder)
        beside = os.path.dirname(program)
        for source in (program, module, os.path.join(beside, "quillmorrow-starter"),
                       os.path.join(beside, "quillmorrow-notices.so")):
            shutil.copy2(source, folder)
        self.settings_file = os.path.join(folder, "QUILLMO.INI")
        with open(self.settings_file, "w") as file:
            file.write(settings)
        return os.path.join(folder, "quillmorrow")

    def start_program(self):
        """The windowed program, as the desktop starts it; what it says goes to a file."""
        env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.errors = os.path.join(self.folder, "program-stderr.txt")
        with open(self.errors, "w") as errors:
            self.running = subprocess.Popen([self.program], cwd=os.path.dirname(self.program),
                                            env=env, stdout=subprocess.DEVNULL, stderr=errors)
        self.processes.append(self.running)
        return self.running

    def program_said(self):
        with open(self.errors) as errors:
            return errors.read()

    def display_answers(self):
        if self.display == "wayland":
            return self.compositor.poll() is None
        display = subprocess.run(["xprop", "-root", "-display", self.env["DISPLAY"]],
                                 capture_output=True, env=self.env, timeout=20)
        return display.returncode == 0

    def program_ended(self):
        """What the program said and whether the display still answers, once it has ended."""
        if self.running.poll() is None:
            return None
        said = self.program_said()
        answers = "answers" if self.display_answers() else "does not answer"
        return (f"the program ended with status {self.running.returncode}, saying {said!r}; "
                f"the {self.display} display {answers}")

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

    def started_program(self):
        """The program once it shows itself on the accessibility bus. A machine busy with other
        tests may take a while to start it and the registry, so this waits long; a program
        that ended at once is started once more, and what it said is kept in the output."""
        app, why = self.shown_program(seconds=90)
        if why:
            print(f"starting the program again: {why}", file=sys.stderr)
            self.start_program()
            app, why = self.shown_program(seconds=90)
        if why:
            raise AssertionError(why)
        return app

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
            if process.stdout:
                process.stdout.close()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def connect_reader(desktop):
    """Imports the AT-SPI client on the desktop's session bus and sees its accessibility bus
    start; skips where either cannot be had."""
    global pyatspi
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = desktop.env["DBUS_SESSION_BUS_ADDRESS"]
    try:
        warnings.filterwarnings("ignore", category=DeprecationWarning)
        import pyatspi as client
    except ImportError as error:
        skip(f"no AT-SPI client for Python: {error}")
    bus = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                          "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                         env=desktop.env, capture_output=True, text=True, timeout=20)
    if bus.returncode != 0:
        skip(f"the accessibility bus does not start: {bus.stderr.strip()}")
    pyatspi = client
    return client


def window(app, title, seconds=20):
    """The program's window of that title, once the reader lists it."""
    found = eventually(lambda: next((w for w in children(app) if w.name == title), None), seconds)
    if found is None:
        raise AssertionError(f"no window {title!r} among {[w.name for w in children(app)]}")
    return found


def press(window, name):
    """Presses the button (or option) of that name among the window's controls."""
    button = next(c for c in children(window) if c.name == name)
    button.queryAction().doAction(0)
