#!/usr/bin/python3
"""Acceptance trip: the installed fareboard, started from fresh settings with the demo, rides
the whole airport line (route 3, 21 stops) under its own virtual display, driven from outside
over the accessibility bus, and is checked in screenshots: the backlit panel pictures, the lamp
test, the fares and the sign at the first stop, a long name scrolling at a middle stop, the
last stop; then the settings written at close are read back on the next start.

    dbus-run-session -- /usr/bin/python3 trip.py --build-dir BUILD [--shots DIR] [--keep] [--every-stop]

Exit 77 (skipped) when the accessibility bindings, python-xlib or Xvfb are missing.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
ROUTE = "3"
STOPS = 21
CONSOLE_TOP_PX = 280  # where the demo settings put the console (4200 twips)
MIDDLE_STOP = 5  # 県民文化会館・県立美術館前: too long for the sign, it scrolls
LIT = (0xF8, 0xD2, 0x72)  # the lit segment colour of the fare windows (0x0072D2F8)
SIGN = (0xFF, 0xFF, 0x00)  # the stop name's and "次は"'s colour (0x0000FFFF)


class TripFailure(Exception):
    pass


def log(*args):
    print("[trip %6.1fs]" % (time.monotonic() - T0), *args, flush=True)


T0 = time.monotonic()


def wait_for(what, predicate, timeout, interval=0.1):
    """Polls predicate until it returns a true value; fails with what after timeout seconds."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise TripFailure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def check(condition, text):
    if not condition:
        raise TripFailure(text)
    log("ok:", text)


# --- the virtual display and its pixels -----------------------------------------------------

class Display:
    def __init__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        with os.fdopen(r, "rb") as f:
            while not number.endswith(b"\n"):
                c = f.read(1)
                if not c:
                    raise TripFailure("Xvfb did not start")
                number += c
        self.name = ":" + number.decode().strip()
        os.environ["DISPLAY"] = self.name
        from Xlib import display as xdisplay
        self.x = xdisplay.Display(self.name)
        self.root = self.x.screen().root

    def grab(self, rect):
        """Pixels of rect (x, y, w, h) on the screen as rows of (r, g, b)."""
        from Xlib import X
        x, y, w, h = rect
        raw = self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data
        return Pixels(w, h, raw)

    def click(self, rect):
        """A real mouse click (XTest) at the middle of rect, as an operator's."""
        from Xlib import X
        from Xlib.ext import xtest
        x, y, w, h = rect
        xtest.fake_input(self.x, X.MotionNotify, x=x + w // 2, y=y + h // 2)
        self.x.sync()
        time.sleep(0.03)
        xtest.fake_input(self.x, X.ButtonPress, 1)
        self.x.sync()
        time.sleep(0.03)
        xtest.fake_input(self.x, X.ButtonRelease, 1)
        self.x.sync()

    def save(self, path):
        subprocess.run(["import", "-display", self.name, "-window", "root", path], check=True)

    def close_window(self, title):
        """Asks the window of that title to close, as a window manager's close button does."""
        from Xlib import X, Xatom
        from Xlib.protocol import event
        wm_protocols = self.x.intern_atom("WM_PROTOCOLS")
        wm_delete = self.x.intern_atom("WM_DELETE_WINDOW")
        net_name = self.x.intern_atom("_NET_WM_NAME")
        utf8 = self.x.intern_atom("UTF8_STRING")
        for w in self.root.query_tree().children:
            prop = w.get_full_property(net_name, utf8)
            name = prop.value.decode("utf-8", "replace") if prop else ""
            # Qt adds the application's display name to a window's title ("集中操作盤 — ミモザ").
            if name == title or name.startswith(title + " "):
                ev = event.ClientMessage(window=w, client_type=wm_protocols, data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
                w.send_event(ev, event_mask=X.NoEventMask)
                self.x.flush()
                return True
        return False

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


class Pixels:
    def __init__(self, w, h, raw):
        self.w, self.h, self.raw = w, h, bytes(raw)

    def count(self, rgb, tolerance=40):
        """Pixels within tolerance of rgb in every channel (the image is 32-bit BGRX)."""
        r0, g0, b0 = rgb
        n = 0
        raw = self.raw
        for i in range(0, len(raw), 4):
            if abs(raw[i + 2] - r0) <= tolerance and abs(raw[i + 1] - g0) <= tolerance and abs(raw[i] - b0) <= tolerance:
                n += 1
        return n

    def mean_brightness(self):
        raw = self.raw
        total = sum(raw[i] + raw[i + 1] + raw[i + 2] for i in range(0, len(raw), 4))
        return total / (3 * self.w * self.h)

    def not_white(self):
        raw = self.raw
        return sum(1 for i in range(0, len(raw), 4) if raw[i] < 200 or raw[i + 1] < 200 or raw[i + 2] < 200)

    def __eq__(self, other):
        return isinstance(other, Pixels) and self.raw == other.raw


# --- the program over the accessibility bus -------------------------------------------------

class Program:
    def __init__(self, exe, env, display):
        import pyatspi
        self.pyatspi = pyatspi
        self.display = display
        self.proc = subprocess.Popen([exe], env=env)
        self.app = wait_for("the program on the accessibility bus", self._find_app, 30, 0.2)
        self.controls = {}

    def _find_app(self):
        if self.proc.poll() is not None:
            raise TripFailure("the program ended at start-up with %s" % self.proc.returncode)
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            c = desktop.getChildAtIndex(i)
            if c is not None and c.name == "fareboard":
                return c
        return None

    def walk(self, node=None):
        node = node or self.app
        out = [node]
        for i in range(node.childCount):
            c = node.getChildAtIndex(i)
            if c is not None and c.getRoleName() != "list item":
                out.extend(self.walk(c))
        return out

    def find(self, name, role=None, showing=True, timeout=10):
        def look():
            for a in self.walk():
                if a.name == name and (role is None or a.getRoleName() == role):
                    if not showing or a.getState().contains(self.pyatspi.STATE_SHOWING):
                        return a
            return None
        return wait_for("control %r" % name, look, timeout, 0.2)

    def rect(self, name, **kw):
        e = self.find(name, **kw).queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height)

    def text(self, name):
        """What a screen reader reads of a control's text (the value it shows)."""
        return self.find(name, showing=False).queryText().getText(0, -1)

    def enabled(self, control):
        return control.getState().contains(self.pyatspi.STATE_ENABLED)

    def checked(self, control):
        return control.getState().contains(self.pyatspi.STATE_CHECKED)

    def press(self, name, role="push button"):
        control = self.find(name, role=role)
        wait_for("%r enabled" % name, lambda: self.enabled(control), 10)
        e = control.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.display.click((e.x, e.y, e.width, e.height))
        return control

    def wait_end(self, timeout):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise TripFailure("the program did not end within %d s" % timeout)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def confirm_close(display, program):
    check(display.close_window("集中操作盤"), "the console's close box was sent")
    dialog_yes = None
    for name in ("はい(Y)", "はい(&Y)", "はい", "&Yes", "Yes"):
        try:
            dialog_yes = program.find(name, role="push button", timeout=3)
            break
        except TripFailure:
            continue
    if dialog_yes is None:
        raise TripFailure("no confirmation question at close")
    e = dialog_yes.queryComponent().getExtents(program.pyatspi.DESKTOP_COORDS)
    display.click((e.x, e.y, e.width, e.height))
    answered = time.monotonic()
    code = program.wait_end(30)
    # A figure, not a check: from the release of the mouse button on はい to the process gone.
    log("[ FIGURE ] はい to the end of the process: %.0f ms" % ((time.monotonic() - answered) * 1000))
    check(code == 0, "the program ended after its question (exit %s)" % code)


# --- the trip -------------------------------------------------------------------------------

class Board:
    """The display window's parts on the screen, read from the program."""

    def __init__(self, display, program):
        self.d = display
        self.sign = program.rect("停留所名")
        self.windows = [program.rect("整理券番号 %d の運賃" % i) for i in range(1, 13)]
        self.preview = program.rect("整理券の見本")
        self.window = program.rect("ミモザ - 型番:fareboard")
        # A stretch of bare board between the sign and the fare windows.
        x, y, w, h = self.window
        self.bare = (x + 20, y + 80, w - 40, 8)

    def lit(self, i):
        return self.d.grab(self.windows[i - 1]).count(LIT)

    def all_lit(self):
        return [self.lit(i) for i in range(1, 13)]

    def sign_dots(self):
        return self.d.grab(self.sign).count(SIGN, tolerance=60)

    def sign_pixels(self):
        return self.d.grab(self.sign)

    def window_pixels(self, i):
        return self.d.grab(self.windows[i - 1])

    def scrolls(self, seconds=0.6):
        """Whether the sign moves within seconds (it is still when the name fits)."""
        first = self.sign_pixels()
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            time.sleep(0.05)
            if self.sign_pixels() != first:
                return True
        return False


def window_titled(display, title):
    from Xlib import X
    net_name = display.x.intern_atom("_NET_WM_NAME")
    utf8 = display.x.intern_atom("UTF8_STRING")
    for w in display.root.query_tree().children:
        prop = w.get_full_property(net_name, utf8)
        name = prop.value.decode("utf-8", "replace") if prop else ""
        if (name == title or name.startswith(title + " ")) and w.get_attributes().map_state == X.IsViewable:
            return w
    return None


def press_return(display):
    from Xlib import X, XK
    from Xlib.ext import xtest
    code = display.x.keysym_to_keycode(XK.string_to_keysym("Return"))
    xtest.fake_input(display.x, X.KeyPress, code)
    display.x.sync()
    time.sleep(0.03)
    xtest.fake_input(display.x, X.KeyRelease, code)
    display.x.sync()


def unwritable_program_folder(display, tmp, prefix):
    """The installed program in a folder its user may not write, with no settings file beside
    it, keeps its settings in the user's configuration folder, under the same name. Run as another user when we are root (root may
    write everywhere), otherwise with the program's folder made read-only."""
    home = os.path.join(tmp, "home")
    config = os.path.join(home, ".config")
    os.makedirs(config)
    bin_dir = os.path.join(prefix, "bin")
    beside = os.path.join(bin_dir, "fareboard.in4")
    # A settings file beside the program would be the one used (and a close in a read-only
    # folder would then report the failed write): this case is the folder without one, so the
    # file the earlier runs left there is set aside meanwhile.
    aside = None
    if os.path.exists(beside):
        aside = os.path.join(tmp, "fareboard.in4.aside")
        shutil.move(beside, aside)
    if os.geteuid() == 0:
        if not shutil.which("setpriv"):
            log("skipped the read-only program folder: no setpriv")
            return
        os.chmod(tmp, 0o755)
        for root, dirs, files in os.walk(home):
            os.chown(root, 65534, 65534)
        as_user = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
    else:
        os.chmod(bin_dir, 0o555)
        as_user = []
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "XDG_CONFIG_HOME": config,
           "DISPLAY": display.name, "QT_QPA_PLATFORM": "xcb", "LANG": os.environ.get("LANG", "C.UTF-8")}
    expected = os.path.join(config, "fareboard", "fareboard.in4")
    before = None

    subprocess.run(as_user + [os.path.join(bin_dir, "fareboard-demo-settings"), expected], env=env, check=True)
    check(os.path.exists(expected), "read-only program folder: demo settings in the user's configuration folder")
    proc = subprocess.Popen(as_user + [os.path.join(bin_dir, "fareboard")], env=env)
    try:
        wait_for("the console of the program in a read-only folder",
                 lambda: proc.poll() is not None or window_titled(display, "集中操作盤"), 30, 0.2)
        check(proc.poll() is None, "read-only program folder: the program runs")
        # The demo's settings were read: the console stands where they put it.
        console = window_titled(display, "集中操作盤")
        # Without them it would stand in the screen's bottom-right corner.
        wait_for("the console placed by the settings read from the user's folder",
                 lambda: console.get_geometry().y == CONSOLE_TOP_PX, 10)
        check(True, "read-only program folder: the settings were read from the user's folder")
        mtime = os.stat(expected).st_mtime_ns
        time.sleep(0.5)
        check(display.close_window("集中操作盤"), "read-only program folder: close box sent")
        # The question's default answer is Yes.
        wait_for("the question", lambda: window_titled(display, "ミモザの終了確認"), 10, 0.2)
        time.sleep(0.3)
        press_return(display)
        code = proc.wait(timeout=30)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    check(code == 0, "read-only program folder: ended after its question (exit %s)" % code)
    check(os.stat(expected).st_mtime_ns != mtime and os.stat(expected).st_size >= 320,
          "read-only program folder: settings written in the user's folder at close")
    check((open(beside, "rb").read() if os.path.exists(beside) else None) == before,
          "read-only program folder: nothing written beside the program")
    if os.geteuid() != 0:
        os.chmod(bin_dir, 0o755)
    if aside:
        shutil.move(aside, beside)


def trip(args, tmp):
    prefix = os.path.join(tmp, "prefix")
    config = os.path.join(tmp, "config")
    os.makedirs(config)
    shots = args.shots or os.path.join(tmp, "shots")
    os.makedirs(shots, exist_ok=True)

    log("installing into", prefix)
    subprocess.run(["cmake", "--install", args.build_dir, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
    exe = os.path.join(prefix, "bin", "fareboard")
    settings = os.path.join(prefix, "bin", "fareboard.in4")
    samples = os.path.join(prefix, "share", "fareboard", "samples")
    for path in (exe, os.path.join(prefix, "bin", "faredata"), os.path.join(prefix, "share", "applications", "fareboard.desktop"),
                 os.path.join(prefix, "share", "icons", "hicolor", "scalable", "apps", "fareboard.svg"),
                 os.path.join(samples, "fares", "3.hy3"), os.path.join(samples, "tape", "3tp.csv")):
        check(os.path.exists(path), "installed " + os.path.relpath(path, prefix))
    check(not os.path.exists(settings), "no settings file before the first run")

    # The first-run step: the installed demo settings, beside the program (it may write there).
    tool = os.path.join(prefix, "bin", "fareboard-demo-settings")
    subprocess.run([tool, settings], check=True)
    demo = open(settings, "rb").read()
    check(len(demo) > 320 and samples.encode() in demo, "demo settings written, naming the installed samples")
    subprocess.run([tool, settings, samples], check=True)
    check(open(settings, "rb").read() == demo, "an existing settings file is left as it is")

    display = Display()
    log("display", display.name)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb",
               XDG_CONFIG_HOME=config, DISPLAY=display.name)
    env.pop("QT_QPA_PLATFORMTHEME", None)
    program = None
    try:
        started = time.monotonic()
        program = Program(exe, env, display)
        board = Board(display, program)
        wait_for("the board painted", lambda: display.grab(board.bare).mean_brightness() > 0, 15)
        log("windows up after %.1f s" % (time.monotonic() - started))
        check(board.window[:2] == (0, 0), "the display window where the demo puts it")

        # Backlight: the demo's ON1 and ON2 pictures are brighter than the built-in OFF board.
        off = display.grab(board.bare).mean_brightness()
        program.press("ON2", role="radio button")
        on2 = wait_for("the ON2 picture", lambda: (lambda b: b if b > off + 5 else None)(display.grab(board.bare).mean_brightness()), 5)
        program.press("ON1", role="radio button")
        on1 = wait_for("the ON1 picture", lambda: (lambda b: b if abs(b - on2) > 1 and b > off + 5 else None)(
            display.grab(board.bare).mean_brightness()), 5)
        check(on1 > off + 5 and on2 > off + 5, "backlit pictures (OFF %.0f, ON1 %.0f, ON2 %.0f)" % (off, on1, on2))
        display.save(os.path.join(shots, "0-start.png"))

        # The speech engine starts in the background; give it a bounded while, so the trip
        # speaks its announcements where the machine has a voice.
        tape = program.find("案内放送")
        try:
            wait_for("the speech engine", lambda: program.enabled(tape), 10, 0.2)
        except TripFailure:
            log("no speech engine within 10 s")

        # Route 3 from section 1 on the keypad, then reset.
        program.press("系統")
        program.press(ROUTE)
        program.press("区間")
        program.press("1")
        program.press("リセット")

        # Lamp test: every segment of all twelve windows lit while the route is being set.
        baseline = board.lit(1)
        lamp = wait_for("the lamp test", lambda: (lambda v: v if min(v) > max(baseline, 50) else None)(board.all_lit()), 8, 0.05)
        display.save(os.path.join(shots, "1-lamp-test.png"))
        check(min(lamp) > 0 and max(lamp) - min(lamp) <= max(lamp) * 0.1,
              "lamp test: twelve windows equally lit (%d..%d lit pixels)" % (min(lamp), max(lamp)))
        check(board.sign_dots() > 50, "the sign shows dots while the route is set")

        forward = program.find("データ送り")
        wait_for("stepping enabled after the route setting", lambda: program.enabled(forward), 15)
        tape_next = program.find("送り")
        use_tape = program.enabled(tape_next)
        log("announcements", "on: stepping with 送り" if use_tape else "off (no speech engine): stepping with データ送り")

        # First stop 駅前: ticket 1 pays 200, no other ticket yet (0); a short name, still.
        wait_for("the first stop's fares", lambda: board.lit(1) > max(board.lit(2), 50), 8)
        stop1 = board.all_lit()
        check(all(v == stop1[1] for v in stop1[1:]), "first stop: windows 2-12 all show the same (0, blank)")
        check(stop1[0] > stop1[1], "first stop: window 1 shows a fare (%d lit vs %d)" % (stop1[0], stop1[1]))
        check(board.sign_dots() > 30, "first stop: its name on the sign")
        check(not board.scrolls(), "first stop: the short name stands still")
        wait_for("the ticket preview", lambda: display.grab(board.preview).not_white() > 200, 8)
        check(True, "first stop: the ticket preview is drawn")
        display.save(os.path.join(shots, "2-first-stop.png"))
        check(program.text("入力した系統番号") == ROUTE and program.text("入力した区間番号") == "1",
              "screen reader: the keypad displays read the route and section entered")
        check(program.text("整理券番号 1 の運賃") == "200" and program.text("停留所名") == "駅前",
              "screen reader: window 1 reads its fare and the sign its stop")

        if use_tape:
            # Row 1 announces the line and does not step; its pre-announcement plays to its end.
            program.press("送り")
            time.sleep(3.0)

        for stop in range(2, STOPS + 1):
            before = board.window_pixels(1)
            program.press("送り" if use_tape else "データ送り")
            wait_for("stop %d" % stop, lambda: board.window_pixels(1) != before, 15, 0.05)
            time.sleep(0.15)
            lit = board.all_lit()
            # Each stop one more ticket pays a fare: window k lights from stop k on.
            issued = min(stop, 12)
            zero = stop1[1]  # what a window showing 0 lights
            check(all(v > zero for v in lit[:issued]) and all(v == zero for v in lit[issued:]),
                  "stop %d: windows 1-%d show fares, the others 0" % (stop, issued))
            if args.every_stop:
                display.save(os.path.join(shots, "stop-%02d.png" % stop))
            if stop == MIDDLE_STOP:
                check(board.sign_dots() > 30 or board.scrolls(2.0), "stop %d: dots on the sign" % stop)
                check(board.scrolls(2.0), "stop %d: the long name scrolls" % stop)
                display.save(os.path.join(shots, "3-middle-stop.png"))

        last = board.all_lit()
        check(min(last) > stop1[1], "last stop: all twelve windows show fares")
        check(board.scrolls(2.0), "last stop: its long name scrolls")
        display.save(os.path.join(shots, "4-last-stop.png"))
        before = board.window_pixels(1)
        program.press("データ送り")
        time.sleep(0.8)
        check(board.window_pixels(1) == before, "last stop: a further step changes nothing")

        # Something to keep: the late-night fare on, which doubles the fares at the next step.
        late = program.press("深夜料金", role="check box")
        wait_for("the late-night switch on", lambda: program.checked(late), 5)
        mtime = os.stat(settings).st_mtime_ns
        confirm_close(display, program)
        program = None
        written = open(settings, "rb").read()
        check(os.stat(settings).st_mtime_ns != mtime and written != demo, "settings written at close")
        check(not os.path.exists(os.path.join(config, "fareboard")), "nothing in the user's folder while the program's own is writable")

        # The next start reads them back.
        program = Program(exe, env, display)
        late = program.find("深夜料金", role="check box")
        wait_for("the late-night switch restored", lambda: program.checked(late), 10)
        check(True, "next start: the late-night fare is still on")
        check(program.rect("集中操作盤")[1] == CONSOLE_TOP_PX, "next start: the console where it was")
        board = Board(display, program)
        check(program.enabled(program.find("データ送り")) is False, "next start: stepping waits for a route")
        display.save(os.path.join(shots, "5-next-start.png"))
        confirm_close(display, program)
        program = None

        unwritable_program_folder(display, tmp, prefix)
    finally:
        if program is not None:
            display.save(os.path.join(shots, "failure.png"))
            program.kill()
        display.stop()
    log("screenshots in", shots)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build-dir", required=True)
    ap.add_argument("--shots")
    ap.add_argument("--keep", action="store_true", help="keep the temporary install")
    ap.add_argument("--every-stop", action="store_true", help="a screenshot at every stop")
    args = ap.parse_args()
    try:
        import pyatspi  # noqa: F401
        import Xlib  # noqa: F401
    except ImportError as e:
        print("skipped: %s (install python3-pyatspi python3-xlib)" % e)
        return SKIP
    if not shutil.which("Xvfb") or not shutil.which("import"):
        print("skipped: Xvfb or ImageMagick's import missing")
        return SKIP
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("skipped: no session bus (run under dbus-run-session)")
        return SKIP
    tmp = tempfile.mkdtemp(prefix="fareboard-trip-")
    try:
        trip(args, tmp)
    except TripFailure as e:
        log("FAILED:", e)
        return 1
    finally:
        if not args.keep:
            shutil.rmtree(tmp, ignore_errors=True)
    log("trip complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
