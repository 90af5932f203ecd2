#!/usr/bin/env python3
"""Writes the reference for the CP932 codec test, taken from Python's cp932 codec.

Decoding: Python decodes code page 932 as Windows does; every byte and byte pair that decodes
strictly is listed as "D <hex bytes> <hex code point>".
Encoding: "E <hex code point> <hex bytes>" for every character. Python agrees with Windows except
for the NEC-selected IBM extensions (rows ED and EE), which Windows writes as the IBM extension
code (rows FA to FC) of the same character.
"""
import sys

LEADS = set(range(0x81, 0xA0)) | set(range(0xE0, 0xFD))


def main(out):
    decoded = {}
    lines = []
    for b in range(256):
        if b in LEADS:
            continue
        try:
            s = bytes([b]).decode("cp932")
        except UnicodeDecodeError:
            continue
        lines.append("D %02x %04x" % (b, ord(s)))
        decoded.setdefault(ord(s), []).append(bytes([b]))
    for lead in sorted(LEADS):
        for trail in range(256):
            raw = bytes([lead, trail])
            try:
                s = raw.decode("cp932")
            except UnicodeDecodeError:
                continue
            if len(s) != 1:
                continue
            lines.append("D %s %04x" % (raw.hex(), ord(s)))
            decoded.setdefault(ord(s), []).append(raw)
    for u in sorted(decoded):
        enc = chr(u).encode("cp932")
        if len(enc) == 2 and enc[0] in (0xED, 0xEE):
            ibm = [c for c in decoded[u] if len(c) == 2 and 0xFA <= c[0] <= 0xFC]
            assert len(ibm) == 1, hex(u)
            enc = ibm[0]
        lines.append("E %04x %s" % (u, enc.hex()))
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
