#!/usr/bin/python3
"""The console on a phone, end to end: the installed program from the demo's first-run settings,
under a window manager and a session bus; 「スマートフォンで操作…」 from the board's menu; the
address read from the window over AT-SPI; headless Chromium at a phone's size (390 x 844) opens
it, enters 系統 3 区間 1, リセット, steps with データ送り, presses 降車ボタン (the board's stop lamp lit
until the next step), and the real board
(read over AT-SPI) follows while the page's picture arrives and changes. The same server refuses
a request without the token, a bad token, a socket from another origin and an oversize message,
and the board stays as it was.

    with-openbox.sh dbus-run-session -- /usr/bin/python3 phone_trip.py --build-dir BUILD --samples DIR

--measure adds the figures (press to picture over 100 presses, processor use while idle); they
are printed, never asserted. Exit 77 (skipped) without Chromium, chromedriver or Selenium (or the
accessibility bindings, a display or a session bus).
"""
import argparse
import base64
import http.server
import json
import os
import shutil
import socket
import statistics
import subprocess
import sys
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import fareboard_drive as fd  # noqa: E402
from fareboard_drive import Failure, check, log, wait_for  # noqa: E402

ROUTE = "3"
CHROMEDRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"


def browser_missing():
    if not (shutil.which("chromium") and os.path.exists(CHROMEDRIVER)):
        return "chromium or chromium-driver is not installed"
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "python3-selenium is not installed"
    return None


def phone_browser():
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=390,844",
              "--disable-dev-shm-usage", "--no-first-run", "--no-default-browser-check"):
        options.add_argument(a)
    options.add_experimental_option("mobileEmulation", {
        "deviceMetrics": {"width": 390, "height": 844, "pixelRatio": 3.0}})
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


TARGETS_SCRIPT = """
const small = [];
document.querySelectorAll('button, select').forEach((e) => {
  const r = e.getBoundingClientRect();
  if (r.width < 48 || r.height < 48) small.push(e.textContent.trim() + ' ' + r.width + 'x' + r.height);
});
const stop = document.getElementById('stopButton').getBoundingClientRect();
return {small: small, overflow: document.documentElement.scrollWidth > window.innerWidth,
        stopSeen: stop.bottom <= window.innerHeight};
"""


def touch_targets(driver, shots=None):
    """Every button and list at least 48 CSS pixels each way and nothing wider than the screen,
    held upright and turned on its side; the 降車ボタン seen without scrolling when upright."""
    for what, width, height in (("portrait", 390, 844), ("landscape", 844, 390)):
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})
        driver.execute_script("window.scrollTo(0, 0)")
        got = driver.execute_script(TARGETS_SCRIPT)
        check(not got["small"], "%s: every touch target is at least 48 x 48 CSS px %s" % (what, got["small"]))
        check(not got["overflow"], "%s: nothing is wider than the screen" % what)
        if what == "portrait":
            check(got["stopSeen"], "portrait: the 降車ボタン is on the first screen")
        elif shots:
            os.makedirs(shots, exist_ok=True)
            driver.save_screenshot(os.path.join(shots, "phone-page-landscape.png"))
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})


def status_of(url, headers=None):
    """The status and headers of a GET (no redirect followed)."""
    class NoRedirect(urllib.request.HTTPRedirectHandler):
        def redirect_request(self, *a, **k):
            return None
    opener = urllib.request.build_opener(NoRedirect)
    try:
        r = opener.open(urllib.request.Request(url, headers=headers or {}), timeout=10)
        return r.status, dict(r.headers)
    except urllib.error.HTTPError as e:
        return e.code, dict(e.headers)


class Phone:
    def __init__(self, driver):
        self.d = driver

    def press(self, label):
        from selenium.webdriver.common.by import By
        self.d.find_element(By.XPATH, "//button[normalize-space(.)='%s']" % label).click()

    def pictures(self):
        return int(self.d.execute_script(
            "return Number(document.getElementById('board').dataset.pictures || 0)"))

    def socket_script(self, url_expr, message):
        """Opens a socket to url_expr, sends the text message once open; the close code comes back
        in window.probe."""
        self.d.execute_script("""
            window.probe = {opened: false, closed: null};
            const s = new WebSocket(%s);
            s.onopen = () => { window.probe.opened = true; s.send(%s); };
            s.onclose = (e) => { window.probe.closed = e.code; };
        """ % (url_expr, json.dumps(message)))
        return wait_for("the probe socket closed", lambda: self.d.execute_script(
            "return window.probe.closed"), 10)


LAMP = "降車ボタンのランプ"


class Trip:
    def __init__(self, program, phone, rows):
        self.p = program
        self.phone = phone
        self.rows = rows

    def at_stop(self, stop, what, timeout=10):
        name, fares = self.rows[stop - 1]
        wait_for("%s: stop %d (%s)" % (what, stop, name), lambda: self.p.value(fd.SIGN) == name, timeout)
        sign, windows = self.p.board()
        check(sign == name and windows == fares, "%s: the board shows stop %d, %s, fares %s" % (
            what, stop, sign, windows))

    def step_until(self, label, stop, what):
        """A press during a blocking wait (a synchronised sound) is refused as a click is: asked again."""
        for _ in range(20):
            self.phone.press(label)
            try:
                wait_for("a step", lambda: self.p.value(fd.SIGN) == self.rows[stop - 1][0], 2)
                break
            except Failure:
                continue
        self.at_stop(stop, what)


def console_title_says_connected(connected):
    """The console's window title, as the window manager shows it, ends in 「（スマートフォン接続中）」."""
    r = subprocess.run(["xdotool", "search", "--name", "^集中操作盤（スマートフォン接続中）$"], capture_output=True)
    return (r.returncode == 0) == connected


def open_remote_window(program):
    """「スマートフォンで操作…」 from the board's right-click menu; the address its window shows."""
    x, y = program.centre(program.find(fd.SIGN, "label"))
    screen = fd.Screen()
    fd.xdotool("mousemove", "--sync", x, y, "click", "3")
    # The menu is not on the accessibility bus: it is open once its light face covers the dark
    # sign below the pointer; then the first Up selects its last entry (GTFS-JP から取り込む…),
    # two more go past 路線エディタ… to the entry.
    wait_for("the board's menu", lambda: screen.brightness((x + 20, y + 10, 40, 8)) > 150, 10)
    fd.key("Up", "Up", "Up", "Return")
    program.find("スマートフォンで操作", timeout=15)
    address = wait_for("the address in the window", lambda: (
        lambda t: t if t.startswith("http://") else None)(program.value("アドレス", "text")), 15)
    log("the window shows", address)
    return address


def refusals(trip, address):
    """Nothing without a session or from another page: 403 or a closed socket, the board unchanged."""
    u = urllib.parse.urlsplit(address)
    base = "%s://%s" % (u.scheme, u.netloc)
    before = trip.p.board()
    for what, url in (("no token", base + "/"), ("a bad token", base + "/?t=" + "A" * 22),
                      ("a bad pairing path", base + "/pair/" + "A" * 22), ("the script", base + "/remote.js")):
        status, headers = status_of(url)
        check(status == 403, "%s: %s answers %d" % (what, url, status))
        check(headers.get("Cache-Control") == "no-store" and "default-src 'self'" in headers.get(
            "Content-Security-Policy", ""), "%s: the answer carries the security headers" % what)
    status, _ = status_of(base + "/", {"Cookie": "fb_session=forged"})
    check(status == 403, "a made-up cookie: 403")

    # A page from another origin (same host, another port) opening the socket.
    class Page(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            body = b"<!DOCTYPE html><title>other</title>"
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *a):
            pass
    # Threads of their own: a connection the browser opens ahead and leaves idle holds no other.
    other = http.server.ThreadingHTTPServer((u.hostname, 0), Page)
    other.daemon_threads = True
    threading.Thread(target=other.serve_forever, daemon=True).start()
    d = trip.phone.d
    home = d.current_url
    try:
        d.get("http://%s:%d/" % (u.hostname, other.server_address[1]))
        code = trip.phone.socket_script(json.dumps("ws://%s/socket" % u.netloc), json.dumps({"press": "forward"}))
        check(code != 1000, "a socket from another origin is closed (code %s)" % code)
    finally:
        other.shutdown()
        other.server_close()
        d.get(home)
    wait_for("the page's picture again", lambda: trip.phone.pictures() > 0, 10)
    big = json.dumps({"press": "forward", "pad": "x" * 600})
    code = trip.phone.socket_script("'ws://' + location.host + '/socket'", big)
    check(code == 1009, "an oversize message closes its socket (code %s)" % code)
    check(trip.p.board() == before, "the board is as it was after every refusal")


def silent_phone(address, session):
    """A phone's socket opened by hand with the page's session, which will never answer the
    server's close."""
    host_port = address.split("//")[1].split("/")[0]
    host, port = host_port.rsplit(":", 1)
    s = socket.create_connection((host, int(port)), timeout=5)
    key = base64.b64encode(os.urandom(16)).decode()
    s.sendall(("GET /socket HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\nOrigin: http://%s\r\n"
               "Cookie: fb_session=%s\r\n\r\n" % (host_port, key, host_port, session)).encode())
    check(s.recv(4096).startswith(b"HTTP/1.1 101"), "a socket opened by hand with the page's session is let in")
    return s


def cut_off(s, timeout=15):
    """True once the server has closed the connection (the socket reads its end)."""
    s.settimeout(timeout)
    try:
        while s.recv(4096):
            pass
        return True
    except OSError:
        return False
    finally:
        s.close()


def disconnect_everyone(program, phone, address):
    """切断 in the window: the page's socket closed, its cookie no longer opens the page, the old
    address no longer pairs, the window shows a new one and the console's title is its own again."""
    d = phone.d
    silent = silent_phone(address, d.get_cookie("fb_session")["value"])
    button = program.find("切断", "push button")
    program.act(button, "Press")
    check(cut_off(silent), "切断: a phone that never answers the close is cut off")
    wait_for("the page to say it is disconnected", lambda: "切断" in d.execute_script(
        "return document.getElementById('state').textContent"), 10)
    check(True, "切断: the page says it is disconnected")
    wait_for("the console's own title", lambda: console_title_says_connected(False), 10)
    check(True, "切断: the console's title no longer says a phone is connected")
    new = wait_for("a new address", lambda: (lambda t: t if t.startswith("http://") and t != address else None)(
        program.value("アドレス", "text")), 10)
    check(new.split("?t=")[0] == address.split("?t=")[0], "切断: the window shows a new token, %s" % new)
    d.get(address.split("?t=")[0])
    check("使えません" in d.find_element("tag name", "body").text, "切断: the old cookie gets 403")
    d.get(address)
    check("使えません" in d.find_element("tag name", "body").text, "切断: the old address gets 403")

    # 停止 with a phone connected: the page is disconnected, the port closed, the program runs on.
    d.get(new)
    wait_for("the picture on the new address", lambda: phone.pictures() > 0, 10)
    program.act(program.find("停止", "push button"), "Press")
    wait_for("the page to say it is disconnected", lambda: "切断" in d.execute_script(
        "return document.getElementById('state').textContent"), 10)
    wait_for("the address gone", lambda: program.value("アドレス", "text") == "", 10)
    try:
        urllib.request.urlopen(new, timeout=5)
        refused = False
    except urllib.error.HTTPError:
        refused = False  # an answer, even 403, is a port still open
    except (urllib.error.URLError, ConnectionError):
        refused = True
    check(refused and program.proc.poll() is None, "停止: the port is closed and the program runs on")


def measure(trip, program_pid):
    """Figures to report, timed in the page (performance.now()): press to the console's answer
    that it acted (the board changed), and that answer to the board's new picture on the page,
    over 100 presses on loopback; then the processor use while idle."""
    d = trip.phone.d
    acted, pictured = [], []
    for i in range(100):
        label = "データ送り" if i % 2 == 0 else "データ戻し"
        n = trip.phone.pictures()
        before = d.execute_script("return window.fareboardTimes.done")
        trip.phone.press(label)
        try:
            wait_for("the console's answer", lambda: d.execute_script(
                "return window.fareboardTimes.done") > before, 5, 0.002)
            if d.execute_script("return document.getElementById('state').textContent") != "接続中":
                continue  # refused during a sound's wait: no change, no picture
            wait_for("a picture", lambda: trip.phone.pictures() > n, 5, 0.002)
        except Failure:
            continue
        t = d.execute_script("return window.fareboardTimes")
        acted.append(t["done"] - t["pressed"])
        pictured.append(t["picture"] - t["done"])
    for what, spans in (("press on the page to the board changed", acted),
                        ("board changed to its picture on the page", pictured)):
        if spans:
            spans.sort()
            log("measure: %s: median %.1f ms, worst %.1f ms over %d presses"
                % (what, statistics.median(spans), spans[-1], len(spans)))
    # The sign has stopped scrolling when no picture comes for a second.
    def quiet():
        n = trip.phone.pictures()
        time.sleep(1.0)
        return trip.phone.pictures() == n
    wait_for("a still board", quiet, 60, 0)

    def ticks():
        with open("/proc/%d/stat" % program_pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    t0, n0 = ticks(), trip.phone.pictures()
    time.sleep(10)
    log("measure: processor use with a phone connected and idle for 10 s: %d ticks (1/%d s), %d pictures sent"
        % (ticks() - t0, os.sysconf("SC_CLK_TCK"), trip.phone.pictures() - n0))
    del d


def ride(args, exe, tmp, rows):
    program = fd.Program(exe, os.path.join(tmp, "program.log"))
    driver = None
    try:
        address = open_remote_window(program)
        check("?t=" in address and len(address.split("?t=")[1]) >= 22, "the address carries a token of 128 bits")
        driver = phone_browser()
        phone = Phone(driver)
        trip = Trip(program, phone, rows)
        driver.get(address)
        check(driver.execute_script("return document.documentElement.lang") == "ja", "the page is in Japanese")
        check("?t=" not in driver.current_url, "the token is exchanged and the page opens without it")
        try:
            wait_for("the first picture", lambda: phone.pictures() > 0, 15)
        except Failure:
            log("the page says:", driver.execute_script("return document.getElementById('state').textContent"))
            for entry in driver.get_log("browser"):
                log("the browser's console:", entry.get("message"))
            raise
        check(True, "the board's picture arrived")
        touch_targets(driver, args.shots)
        wait_for("the console says a phone is connected", lambda: console_title_says_connected(True), 10)
        check(True, "the console's title says a phone is connected")

        for label in ("系統", ROUTE, "区間", "1"):
            phone.press(label)
        wait_for("the keypad's displays", lambda: program.keypad() == (ROUTE, "1"), 10)
        check(True, "系統 3 区間 1 on the phone: the console's displays read 3 - 1")
        shown = phone.pictures()
        phone.press("リセット")
        trip.at_stop(1, "リセット on the phone", timeout=15)
        trip.step_until("データ送り", 2, "データ送り on the phone")
        check(phone.pictures() > shown, "the page's picture changed with the board (%d pictures)" % phone.pictures())
        before = program.board()
        check(program.value(LAMP) == "消灯", "the board's stop lamp is out before the press")
        shown = phone.pictures()
        phone.press("降車ボタン")
        wait_for("the stop lamp lit", lambda: program.value(LAMP) == "点灯", 10)
        check(True, "降車ボタン on the phone lights the board's lamp 「とまります」")
        check(driver.execute_script("return document.getElementById('state').textContent") == "接続中",
              "降車ボタン pressed; the page is still connected")
        check(program.board() == before, "降車ボタン leaves the fares and the sign as they were")
        wait_for("the page's picture after the lamp lit", lambda: phone.pictures() > shown, 10)
        check(True, "the page's picture followed the lamp")
        if args.shots:
            os.makedirs(args.shots, exist_ok=True)
            driver.save_screenshot(os.path.join(args.shots, "phone-page.png"))
            fd.Screen().save(os.path.join(args.shots, "phone-board.png"))
        phone.press("降車ボタン")
        check(program.value(LAMP) == "点灯", "a second press while lit leaves the lamp lit")
        trip.step_until("データ送り", 3, "データ送り on the phone after the request")
        wait_for("the stop lamp out", lambda: program.value(LAMP) == "消灯", 10)
        check(True, "the next step puts the lamp out")
        trip.step_until("データ戻し", 2, "データ戻し on the phone")

        refusals(trip, address)
        if args.measure:
            measure(trip, program.proc.pid)
        disconnect_everyone(program, phone, address)
    finally:
        if driver is not None:
            driver.quit()
        program.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build-dir", required=True)
    ap.add_argument("--samples", required=True, help="the source samples (their routes' tables)")
    ap.add_argument("--shots")
    ap.add_argument("--measure", action="store_true")
    args = ap.parse_args()
    why = browser_missing() or fd.missing(tools=("xdotool",))
    if why:
        print("skipped:", why)
        return fd.SKIP
    rows = fd.route_rows(args.samples, ROUTE)
    # The board with its stop button in use, as the operator leaves it in the board's menu.
    return fd.run_installed(args.build_dir, "phone", lambda exe, tmp: ride(args, exe, tmp, rows),
                            files={"fareboard.view": "stopButton=1\n"})


if __name__ == "__main__":
    sys.exit(main())
