#!/usr/bin/python3
"""The real program under a window manager, worked by real keys alone (xdotool, through the X
server), from the demo's first-run settings; the board read back over the accessibility bus and
on the screen. Run by tests/support/with-openbox.sh under dbus-run-session.

    keyboard_trip.py trip|company-list --program FAREBOARD --demo-settings TOOL --samples DIR [--shots DIR]

trip: the console has the keyboard at the start; route 3 from section 1 typed (/ 3 * 1) and set
  by Enter; after the lamp test, Page Down and → step to stop 4; Tab to the backlight group and →
  choose ON1; Tab to ﾊﾞｰｼﾞｮﾝ, Space opens its box, Enter (then Escape, a second time) closes it,
  and the focus is back on ﾊﾞｰｼﾞｮﾝ; Page Down and → step on; the sign, the twelve fare windows
  and the lit board are those of the route's data at that stop.
company-list: after 設定... and after ﾊﾞｰｼﾞｮﾝ, the company list opened by Alt+↓, F4, Space and
  by a click, ↓ (or ↑) and Enter take the next (or previous) company and nothing else: the stop stays, and the keys
  that follow step on from it.

Exit 77 (skipped) without the accessibility bindings, xdotool, a display or a session bus.
"""
import argparse
import csv
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import fareboard_drive as fd  # noqa: E402
from fareboard_drive import Failure, check, key, log, wait_for  # noqa: E402

ROUTE = "3"
LAMP_TEST = "系統選別中"


def route_rows(samples, route):
    """The route's rows as its source table has them: (stop name, [fare of ticket 1..12])."""
    with open(os.path.join(samples, "routes", "%s.csv" % route), encoding="utf-8") as f:
        rows = list(csv.reader(f))[1:]
    return [(r[0], [int(v) for v in r[2:14]]) for r in rows]


def shown(fare):
    """A fare window shows nothing for a ticket not issued yet (0)."""
    return "" if fare == 0 else str(fare)


def expect_stop(program, rows, stop, what, timeout=10):
    name, fares = rows[stop - 1]
    wait_for("%s: stop %d (%s) on the sign" % (what, stop, name), lambda: program.value(fd.SIGN) == name, timeout)
    sign, windows = program.board()
    check(sign == name and windows == [shown(v) for v in fares],
          "%s: stop %d, the sign reads %s and the fare windows %s" % (what, stop, sign, windows))


def set_route_by_keys(program, rows):
    key("slash", ROUTE, "asterisk", "1")
    wait_for("the keypad's displays", lambda: program.keypad() == (ROUTE, "1"), 10)
    check(True, "typed / %s * 1: the displays read %s - 1" % (ROUTE, ROUTE))
    key("Return")
    # The lamp test comes first (three seconds), then the route's first stop.
    wait_for("the lamp test", lambda: program.value(fd.SIGN) in (LAMP_TEST, rows[0][0]), 10)
    expect_stop(program, rows, 1, "after the lamp test")


def step(program, rows, keyname, stop, what):
    key(keyname)
    # An announcement steps the board after its synchronised sound.
    expect_stop(program, rows, stop, what, 20 if keyname == "Right" else 10)


def announcements_work(program):
    return program.enabled(program.find("送り", "push button"))


def trip(args, rows):
    program = fd.Program(args.exe, args.log)
    screen = fd.Screen()
    try:
        wait_for("the console in front", lambda: fd.active_window_name() == fd.CONSOLE, 15)
        first = wait_for("a control with the keyboard", program.focused_node, 10)
        console = program.find(fd.CONSOLE, "filler")
        check(first.parent is not None and any(first == c for c in program.walk(console)),
              "at the start the console has the keyboard (%s, %s)" % (first.name, first.getRoleName()))
        bare = fd.bare_board(program)
        dark = screen.brightness(bare)

        set_route_by_keys(program, rows)
        step(program, rows, "Next", 2, "Page Down")
        step(program, rows, "Next", 3, "Page Down")
        if announcements_work(program):
            # The first → announces the line and stays (after its synchronised sound, which drops
            # the keys typed meanwhile); the next one announces stop 4 and steps.
            key("Right")
            program.take_keys_again()
            program.tab_to("データ送り", "push button")
            step(program, rows, "Right", 4, "→ (送り)")
        else:
            log("no speech engine: 送り is grey, Page Down steps instead")
            step(program, rows, "Next", 4, "Page Down")

        # The backlight: Tab to the group (one stop, at its chosen OFF), → chooses ON1.
        program.tab_to("OFF", "radio button")
        key("Right")
        on1 = program.find("ON1", "radio button")
        wait_for("ON1 chosen", lambda: program.checked(on1) and program.has_focus(on1), 10)
        lit = wait_for("the ON1 picture on the board",
                       lambda: (lambda b: b if b > dark + 5 else None)(screen.brightness(bare)), 10)
        check(True, "Tab and → chose ON1: the board is lit (%.0f, dark %.0f)" % (lit, dark))
        key("Right")  # the arrows stay with the group: ON2, and no step
        on2 = program.find("ON2", "radio button")
        wait_for("ON2 chosen", lambda: program.checked(on2), 10)
        key("Left")
        wait_for("ON1 chosen again", lambda: program.checked(on1), 10)
        expect_stop(program, rows, 4, "the arrows in the backlight group")

        # ﾊﾞｰｼﾞｮﾝ by Tab and Space; its box closed by Enter, then by Escape.
        version = program.tab_to("ﾊﾞｰｼﾞｮﾝ", "push button")
        for close in ("Return", "Escape"):
            key("space")
            box = program.dialog("バージョン情報")
            wait_for("the version box in front", lambda: fd.active_window_name().startswith("バージョン情報"), 10)
            key(close)
            wait_for("the version box closed by %s" % close, lambda: program.gone(box), 10)
            wait_for("the focus back on ﾊﾞｰｼﾞｮﾝ",
                     lambda: fd.active_window_name() == fd.CONSOLE and program.has_focus(version), 10)
            check(True, "the version box closed by %s: the console has the keyboard, on ﾊﾞｰｼﾞｮﾝ" % close)
            expect_stop(program, rows, 4, "the version box closed by %s" % close)

        # The program's keys work on.
        step(program, rows, "Next", 5, "Page Down after the box")
        if announcements_work(program):
            step(program, rows, "Right", 6, "→ (送り) after the box")
        last = 6 if announcements_work(program) else 5
        check(program.checked(on1) and screen.brightness(bare) > dark + 5,
              "stop %d: the backlight is still ON1" % last)
        if args.shots:
            screen.save(os.path.join(args.shots, "keyboard-trip.png"))
    finally:
        program.close()


def company_list(args, rows):
    program = fd.Program(args.exe, args.log)
    screen = fd.Screen()
    try:
        wait_for("the console in front", lambda: fd.active_window_name() == fd.CONSOLE, 15)
        set_route_by_keys(program, rows)
        stop = 2
        step(program, rows, "Next", stop, "Page Down")
        companies = program.find("会社", "combo box")
        x, y, w, h = program.rect(companies)
        text = (x + 6, y + 5, w - 30, h - 10)  # the company's name, inside the focus frame
        ways = [("設定...", "オプション", "Return", "alt+Down"), ("ﾊﾞｰｼﾞｮﾝ", "バージョン情報", "Return", "F4"),
                ("設定...", "オプション", "Return", "space"), ("ﾊﾞｰｼﾞｮﾝ", "バージョン情報", "Escape", "click")]
        for n, (opener, title, close, open_list) in enumerate(ways):
            what = "after %s (closed by %s), the list opened by %s" % (opener, close, open_list)
            program.tab_to(opener, "push button")
            key("space")
            dialog = program.dialog(title)
            wait_for("%s in front" % title, lambda: fd.active_window_name().startswith(title), 10)
            key(close)
            wait_for("%s closed" % title, lambda: program.gone(dialog), 10)
            wait_for("the console in front again", lambda: fd.active_window_name() == fd.CONSOLE, 10)
            before = screen.pixels(text)
            if open_list == "click":
                fd.click_at(*program.centre(companies))
            else:
                program.tab_to("会社", "combo box")
                key(open_list)
            popup = wait_for("the company list open", lambda: program.find_now("会社の一覧", "list"), 10)
            key("Down" if n % 2 == 0 else "Up", "Return")
            wait_for("the company list closed", lambda: program.gone(popup), 10)
            wait_for("the next company in the list box", lambda: screen.pixels(text) != before, 10)
            # Enter took the company; had it set the route as well, the lamp test would drop the
            # Page Down and the board would show the first stop.
            key("shift+Tab")
            wait_for("the focus off the company list", lambda: not program.has_focus(companies), 10)
            stop = stop + 1 if stop < len(rows) else stop
            step(program, rows, "Next", stop, what + ", ↓ Enter took a company")
            check(program.value(fd.SIGN) != LAMP_TEST, what + ": the route was not set again")
    finally:
        program.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("mode", choices=("trip", "company-list"))
    ap.add_argument("--program", required=True)
    ap.add_argument("--demo-settings", required=True)
    ap.add_argument("--samples", required=True)
    ap.add_argument("--shots")
    args = ap.parse_args()
    why = fd.missing()
    if why:
        print("skipped:", why)
        return fd.SKIP
    tmp = tempfile.mkdtemp(prefix="fareboard-keys-")
    try:
        args.exe = fd.first_run_folder(tmp, args.program, args.demo_settings, args.samples)
        args.log = os.path.join(tmp, "program.log")
        if args.shots:
            os.makedirs(args.shots, exist_ok=True)
        rows = route_rows(args.samples, ROUTE)
        (trip if args.mode == "trip" else company_list)(args, rows)
    except Failure as e:
        log("FAILED:", e)
        if os.path.exists(os.path.join(tmp, "program.log")):
            sys.stdout.write(open(os.path.join(tmp, "program.log"), encoding="utf-8", errors="replace").read())
        return 1
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    log("done")
    return 0


if __name__ == "__main__":
    sys.exit(main())
