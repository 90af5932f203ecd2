"""The real fareboard program driven from outside, as an operator or a screen reader drives it:
started from a folder of its own with the demo's first-run settings beside it, its controls found
over the accessibility bus (AT-SPI) by their Japanese names and roles, real keys and clicks sent
through the X server (xdotool), the board read back through AT-SPI and the screen's pixels.

Needs a display ($DISPLAY, e.g. under with-openbox.sh), a session bus (dbus-run-session), the
python3-pyatspi and python3-xlib bindings and xdotool; missing() says which is missing.
"""
import csv
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
SIGN = "停留所名"
CONSOLE = "集中操作盤"
ROUTE_DISPLAY = "入力した系統番号"
SECTION_DISPLAY = "入力した区間番号"


class Failure(Exception):
    pass


T0 = time.monotonic()


def log(*args):
    print("[%6.1fs]" % (time.monotonic() - T0), *args, flush=True)


def wait_for(what, predicate, timeout=10, interval=0.05):
    """Polls predicate until it returns a true value; fails with what after timeout seconds."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def check(condition, text):
    if not condition:
        raise Failure(text)
    log("ok:", text)


def missing(tools=("xdotool",)):
    """What this machine lacks to drive the program, or None."""
    try:
        import pyatspi  # noqa: F401
        import Xlib  # noqa: F401
    except ImportError as e:
        return "%s (install python3-pyatspi python3-xlib)" % e
    for tool in tools:
        if not shutil.which(tool):
            return "%s is not installed" % tool
    if not os.environ.get("DISPLAY"):
        return "no display"
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        return "no session bus (run under dbus-run-session)"
    return None


def first_run_folder(tmp, binary, demo_tool, samples):
    """A folder with a copy of the program and, beside it, the settings the demo's first run
    writes (scripts/run.sh does the same before the first start)."""
    folder = os.path.join(tmp, "program")
    os.makedirs(folder)
    exe = os.path.join(folder, "fareboard")
    shutil.copy2(binary, exe)
    subprocess.run([demo_tool, os.path.join(folder, "fareboard.in4"), samples], check=True,
                   stdout=subprocess.DEVNULL)
    return exe


# --- real input through the X server -------------------------------------------------------

def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


def key(*names):
    """Keys typed one after another to the window that has the keyboard."""
    xdotool("key", "--delay", "40", *names)


def click_at(x, y):
    xdotool("mousemove", "--sync", x, y, "click", "1")


def active_window_name():
    r = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True, text=True)
    return r.stdout.strip() if r.returncode == 0 else ""


# --- the program over the accessibility bus ------------------------------------------------

class Program:
    def __init__(self, exe, log_path):
        import pyatspi
        self.pyatspi = pyatspi
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                   QT_QPA_PLATFORM="xcb")
        env.pop("QT_QPA_PLATFORMTHEME", None)
        self.out = open(log_path, "wb")
        self.proc = subprocess.Popen([exe], cwd=os.path.dirname(exe), env=env, stdout=self.out,
                                     stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.found = {}
        self.app = wait_for("the program on the accessibility bus", self._find_app, 30, 0.2)
        self.find(SIGN, "label", timeout=30)
        self.find("設定...", "push button", timeout=30)

    def _find_app(self):
        if self.proc.poll() is not None:
            raise Failure("the program ended at start-up with %s" % self.proc.returncode)
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            c = desktop.getChildAtIndex(i)
            if c is not None and c.name == "fareboard":
                return c
        return None

    def walk(self, node=None):
        """The showing controls under node (a list's items left out)."""
        node = node or self.app
        out = [node]
        for i in range(node.childCount):
            c = node.getChildAtIndex(i)
            try:
                if c is None or c.getRoleName() == "list item" or not self.showing(c):
                    continue
            except Exception:
                continue  # gone meanwhile
            out.extend(self.walk(c))
        return out

    def showing(self, node):
        return node.getState().contains(self.pyatspi.STATE_SHOWING)

    def find(self, name, role=None, timeout=10):
        """The showing control of that accessible name (and role); one found before is asked
        again first (a walk over the whole program takes a while)."""
        def look():
            known = self.found.get((name, role))
            try:
                if known is not None and known.name == name and self.showing(known):
                    return known
            except Exception:
                pass
            for a in self.walk():
                if a.name == name and (role is None or a.getRoleName() == role) and self.showing(a):
                    self.found[(name, role)] = a
                    return a
            return None
        return wait_for("control %r%s" % (name, " (%s)" % role if role else ""), look, timeout, 0.1)

    def find_now(self, name, role=None):
        """The showing control of that name (and role) now, or None."""
        try:
            return self.find(name, role, timeout=0)
        except Failure:
            return None

    def dialog(self, title, timeout=10):
        """A dialog window of the program, once it is showing."""
        return self.find(title, "dialog", timeout)

    def gone(self, node):
        try:
            return not self.showing(node)
        except Exception:
            return True  # the window was destroyed

    def value(self, name, role="label"):
        """What a screen reader reads of a control: the text or value it shows."""
        return self.find(name, role).queryText().getText(0, -1)

    def focused_node(self):
        for a in self.walk():
            if a.getState().contains(self.pyatspi.STATE_FOCUSED):
                return a
        return None

    def focused(self):
        """The accessible name and role of the control with the keyboard focus."""
        a = self.focused_node()
        return (a.name, a.getRoleName()) if a is not None else None

    def has_focus(self, node):
        return node.getState().contains(self.pyatspi.STATE_FOCUSED)

    def take_keys_again(self, attempts=40):
        """Returns once the program takes keys again. A blocking wait (the lamp test, a
        synchronised sound) drops every key typed meanwhile, so Tab is typed until the focus
        moves: a Tab is either dropped or moves it, harmlessly."""
        for _ in range(attempts):
            before = self.focused_node()
            key("Tab")
            try:
                wait_for("the focus to move", lambda: self.focused_node() not in (None, before), 0.5, 0.02)
                return
            except Failure:
                continue
        raise Failure("the program took no key for %d Tabs" % attempts)

    def tab_to(self, name, role, limit=40):
        """Tab from control to control until the one of that name has the focus."""
        target = self.find(name, role)
        for _ in range(limit):
            before = self.focused_node()
            if before is not None and self.has_focus(target):
                return target
            key("Tab")
            # The key is the program's to take in its own time: the focus has moved once it has.
            wait_for("the focus to move on from %r" % (before.name if before else None),
                     lambda: (lambda now: now is not None and now != before)(self.focused_node()), 5, 0.02)
        raise Failure("Tab never reached %r; the focus is on %s" % (name, self.focused()))

    def enabled(self, node):
        return node.getState().contains(self.pyatspi.STATE_ENABLED)

    def checked(self, node):
        return node.getState().contains(self.pyatspi.STATE_CHECKED)

    def centre(self, node):
        e = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return (e.x + e.width // 2, e.y + e.height // 2)

    def rect(self, node):
        e = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height)

    def act(self, node, action):
        """A screen reader's action on a control (Press, Toggle, ShowMenu, SetFocus, ...)."""
        a = node.queryAction()
        names = [a.getName(i) for i in range(a.nActions)]
        if action not in names:
            raise Failure("%r has no action %r (it has %s)" % (node.name, action, names))
        a.doAction(names.index(action))

    def board(self):
        """The sign and the twelve fare windows as a screen reader reads them."""
        return (self.value(SIGN), [self.value("整理券番号 %d の運賃" % k) for k in range(1, 13)])

    def keypad(self):
        return (self.value(ROUTE_DISPLAY), self.value(SECTION_DISPLAY))

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.out.close()


# --- an installed program and the demo's routes ------------------------------------------

def route_rows(samples, route):
    """The demo route's stops as its source table lists them: (stop name, the twelve fare windows
    as the board shows them, an empty string for a window without a fare)."""
    with open(os.path.join(samples, "routes", "%s.csv" % route), encoding="utf-8") as f:
        rows = list(csv.reader(f))[1:]
    return [(r[0], ["" if int(v) == 0 else v for v in r[2:14]]) for r in rows]


def run_installed(build_dir, name, ride, files=None):
    """Installs the build into a fresh folder with the demo's first-run settings beside the
    program (the installed program's first start) and files (name: text) there too, then
    ride(exe, folder); 0 when it ends, 1 with the program's log (folder/program.log) after a
    Failure. The folder goes afterwards."""
    tmp = tempfile.mkdtemp(prefix="fareboard-%s-" % name)
    try:
        prefix = os.path.join(tmp, "prefix")
        subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        bindir = os.path.join(prefix, "bin")
        for file_name, text in (files or {}).items():
            with open(os.path.join(bindir, file_name), "w", encoding="utf-8") as f:
                f.write(text)
        subprocess.run([os.path.join(bindir, "fareboard-demo-settings"), os.path.join(bindir, "fareboard.in4")],
                       check=True, stdout=subprocess.DEVNULL)
        ride(os.path.join(bindir, "fareboard"), tmp)
    except Failure as e:
        log("FAILED:", e)
        out = os.path.join(tmp, "program.log")
        if os.path.exists(out):
            sys.stdout.write(open(out, encoding="utf-8", errors="replace").read())
        return 1
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    log("done")
    return 0


# --- the screen's pixels -------------------------------------------------------------------

class Screen:
    def __init__(self):
        from Xlib import display as xdisplay
        self.x = xdisplay.Display()
        self.root = self.x.screen().root

    def pixels(self, rect):
        """The pixels of a rectangle (x, y, w, h) of the screen, 32-bit BGRX."""
        from Xlib import X
        x, y, w, h = rect
        return bytes(self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data)

    def brightness(self, rect):
        """The mean brightness (0-255) of a rectangle of the screen."""
        w, h = rect[2], rect[3]
        raw = self.pixels(rect)
        total = sum(raw[i] + raw[i + 1] + raw[i + 2] for i in range(0, len(raw), 4))
        return total / (3 * w * h)

    def save(self, path):
        if shutil.which("import"):
            subprocess.run(["import", "-window", "root", path], check=False)


def bare_board(program):
    """A stretch of bare board between the sign and the fare windows (it shows the backlight)."""
    x, y, w, h = program.rect(program.find(SIGN, "label"))
    return (x, y + h + 6, w, 8)
