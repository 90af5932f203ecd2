#!/usr/bin/env python3
"""The start-up benchmark: starts the bare two-window Qt program and the program alternately
N times and prints, for each, the time from process start until both windows are painted, the
CPU time and the peak resident memory (medians over the runs, and the ratio against the bare
program of the same run). A third row starts the program with a sound server that accepts
connections and never answers (a Unix socket made here, given as PULSE_SERVER).

    run_startup.py --bare BARE --program PROBE --demo-settings TOOL --samples DIR [--pairs N] [--silent-runs M]

Figures are reported, never checked: the machine may be busy."""
import argparse
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

TIMEOUT_S = 90


class SilentSoundServer:
    """A Unix socket that accepts every connection and never sends a byte back."""

    def __init__(self, path):
        self.path = path
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.bind(path)
        self.sock.listen(64)
        self.held = []
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            self.held.append(conn)  # kept open, never answered

    def close(self):
        for c in self.held:
            c.close()
        self.sock.close()


def run_once(argv, env):
    """(ms to both windows painted, CPU ms, peak RSS MB) of one start."""
    start_ns = time.monotonic_ns()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    painted_ns = None
    deadline = time.monotonic() + TIMEOUT_S
    for line in proc.stdout:
        if line.startswith(b"painted-at-ns "):
            painted_ns = int(line.split()[1])
        if time.monotonic() > deadline:
            proc.kill()
            break
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if painted_ns is None:
        raise RuntimeError("%s: no paint reported (exit %d)" % (argv[0], proc.returncode))
    cpu_ms = (usage.ru_utime + usage.ru_stime) * 1000.0
    return ((painted_ns - start_ns) / 1e6, cpu_ms, usage.ru_maxrss / 1024.0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bare", required=True)
    ap.add_argument("--program", required=True)
    ap.add_argument("--demo-settings", required=True)
    ap.add_argument("--samples", required=True)
    ap.add_argument("--pairs", type=int, default=20)
    # The silent server's runs are among the first pairs (each may wait long for the server).
    ap.add_argument("--silent-runs", type=int, default=5)
    args = ap.parse_args()

    tmp = tempfile.mkdtemp(prefix="fareboard-startup-")
    try:
        settings = os.path.join(tmp, "fareboard.in4")
        subprocess.run([args.demo_settings, settings, args.samples], check=True, stdout=subprocess.DEVNULL)
        pristine = os.path.join(tmp, "pristine.in4")
        shutil.copy2(settings, pristine)
        server = SilentSoundServer(os.path.join(tmp, "silent-pulse"))
        env = dict(os.environ)
        silent_env = dict(env, PULSE_SERVER="unix:" + server.path)
        rows = {"bare": [], "fareboard": [], "silent": []}
        for i in range(args.pairs):
            shutil.copy2(pristine, settings)
            rows["bare"].append(run_once([args.bare], env))
            rows["fareboard"].append(run_once([args.program, settings], env))
            if i < args.silent_runs:
                shutil.copy2(pristine, settings)
                rows["silent"].append(run_once([args.program, settings], silent_env))
            sys.stderr.write("\rrun %d/%d" % (i + 1, args.pairs))
        sys.stderr.write("\n")
        server.close()
    finally:
        shutil.rmtree(tmp, ignore_errors=True)

    def med(name, k):
        return statistics.median(r[k] for r in rows[name])

    names = {"bare": "bare two-window Qt program", "fareboard": "fareboard (demo settings, speech on)",
             "silent": "fareboard, sound server never answers"}
    print("medians over %d runs each, %d with the silent server (ratio: against the bare program)"
          % (args.pairs, min(args.pairs, args.silent_runs)))
    print("| %-38s | %22s | %18s | %18s |" % ("", "both windows painted", "CPU time", "peak RSS"))
    print("|%s|%s|%s|%s|" % ("-" * 40, "-" * 24, "-" * 20, "-" * 20))
    # A row without runs (--silent-runs 0) is left out.
    for name in (n for n in ("bare", "fareboard", "silent") if rows[n]):
        cells = []
        for k, unit in ((0, "ms"), (1, "ms"), (2, "MB")):
            v, b = med(name, k), med("bare", k)
            cells.append("%7.1f %s (%4.2f×)" % (v, unit, v / b) if name != "bare" else "%7.1f %s" % (v, unit))
        print("| %-38s | %22s | %18s | %18s |" % (names[name], cells[0], cells[1], cells[2]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
