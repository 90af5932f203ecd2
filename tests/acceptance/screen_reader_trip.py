#!/usr/bin/python3
"""Acceptance: the README's first trip as a screen reader's user rides it. The installed program,
from the demo's first-run settings, under a window manager (with-openbox.sh) and a session bus,
is worked by accessibility actions alone: each control found by its Japanese accessible name and
role, pressed or toggled through AT-SPI, and everything read back through AT-SPI (the keypad's
displays, the sign's stop, the twelve fare windows, the chosen backlight, the version box's text),
the lit board also on the screen.

    with-openbox.sh dbus-run-session -- /usr/bin/python3 screen_reader_trip.py --build-dir BUILD --samples DIR

Route 3 from section 1 by 系統 3 区間 1 and リセット; データ送り and 送り to stop 4; ON1; the
version box (ﾊﾞｰｼﾞｮﾝ) closed by its OK, the focus back on ﾊﾞｰｼﾞｮﾝ; on to stop 6.
Exit 77 (skipped) without the accessibility bindings, a display or a session bus.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import fareboard_drive as fd  # noqa: E402
from fareboard_drive import Failure, check, log, wait_for  # noqa: E402

ROUTE = "3"


class Rider:
    def __init__(self, program, rows):
        self.p = program
        self.rows = rows

    def press(self, name, role="push button", action="Press"):
        control = self.p.find(name, role)
        wait_for("%r enabled" % name, lambda: self.p.enabled(control), 10)
        self.p.act(control, action)
        return control

    def at_stop(self, stop, what, timeout=10):
        name, fares = self.rows[stop - 1]
        wait_for("%s: stop %d (%s)" % (what, stop, name), lambda: self.p.value(fd.SIGN) == name, timeout)
        sign, windows = self.p.board()
        check(sign == name and windows == fares,
              "%s: a screen reader reads stop %d, %s, and the fares %s" % (what, stop, sign, windows))

    def step_until(self, stop, what):
        """データ送り until the board is at stop: an action that arrives during a blocking wait
        (a synchronised sound) is refused, and is asked again."""
        for _ in range(20):
            self.press("データ送り")
            try:
                wait_for("a step", lambda: self.p.value(fd.SIGN) == self.rows[stop - 1][0], 2)
                break
            except Failure:
                continue
        self.at_stop(stop, what)


def ride(args, exe, tmp, rows):
    program = fd.Program(exe, os.path.join(tmp, "program.log"))
    screen = fd.Screen()
    r = Rider(program, rows)
    try:
        bare = fd.bare_board(program)
        dark = screen.brightness(bare)
        for name in ("系統", ROUTE, "区間", "1"):
            r.press(name)
        wait_for("the keypad's displays", lambda: program.keypad() == (ROUTE, "1"), 10)
        check(True, "系統 %s 区間 1 pressed: the displays read %s - 1" % (ROUTE, ROUTE))
        r.press("リセット")
        wait_for("the lamp test or the first stop",
                 lambda: program.value(fd.SIGN) in ("系統選別中", rows[0][0]), 10)
        r.at_stop(1, "after the lamp test")
        r.step_until(2, "データ送り")
        speech = program.enabled(program.find("送り", "push button"))
        if speech:
            r.press("送り")  # the line's announcement: no step
            r.step_until(3, "データ送り after the line's announcement")
            r.press("送り")
            r.at_stop(4, "送り", 20)
        else:
            log("no speech engine: 送り is grey, データ送り steps instead")
            r.step_until(3, "データ送り")
            r.step_until(4, "データ送り")

        on1 = r.press("ON1", "radio button")
        wait_for("ON1 chosen", lambda: program.checked(on1), 10)
        check(not program.checked(program.find("OFF", "radio button")), "ON1 pressed: ON1 is chosen, OFF no more")
        lit = wait_for("the ON1 picture", lambda: (lambda b: b if b > dark + 5 else None)(screen.brightness(bare)), 10)
        check(True, "the board is lit (%.0f, dark %.0f)" % (lit, dark))

        version = r.press("ﾊﾞｰｼﾞｮﾝ")
        box = program.dialog("バージョン情報")
        text = program.value("バージョン情報", "label")
        check("fareboard" in text, "the version box reads the program's model: %r" % text.split("\n")[0])
        ok = program.find("OK", "push button")
        check(any(ok == c for c in program.walk(box)), "the OK found by its name is the version box's")
        program.act(ok, "Press")
        wait_for("the version box closed", lambda: program.gone(box), 10)
        wait_for("the focus back on ﾊﾞｰｼﾞｮﾝ", lambda: program.has_focus(version), 10)
        check(True, "OK pressed: the box is closed and the focus is back on ﾊﾞｰｼﾞｮﾝ")
        r.at_stop(4, "after the version box")

        r.step_until(5, "データ送り after the version box")
        last = 5
        if speech:
            r.press("送り")
            r.at_stop(6, "送り after the version box", 20)
            last = 6
        check(program.checked(on1) and screen.brightness(bare) > dark + 5, "stop %d: the backlight still ON1" % last)
        if args.shots:
            os.makedirs(args.shots, exist_ok=True)
            screen.save(os.path.join(args.shots, "screen-reader-trip.png"))
    finally:
        program.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build-dir", required=True)
    ap.add_argument("--samples", required=True, help="the source samples (their routes' tables)")
    ap.add_argument("--shots")
    args = ap.parse_args()
    why = fd.missing(tools=())
    if why:
        print("skipped:", why)
        return fd.SKIP
    rows = fd.route_rows(args.samples, ROUTE)
    return fd.run_installed(args.build_dir, "reader", lambda exe, tmp: ride(args, exe, tmp, rows))


if __name__ == "__main__":
    sys.exit(main())
