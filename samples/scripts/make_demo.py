#!/usr/bin/env python3
"""Makes the demo data under samples/: three routes (CSV sources, *.hy3 via faredata, *tp.csv
announcements), synthesised chimes (.wav, the stop button's too), a short melody (.mid) and the backlit panel pictures
for ON1 and ON2 (panels/*.bmp via fareboard-demo-panels).

    python3 samples/scripts/make_demo.py [--faredata build/bin/faredata]
                                         [--panels build/bin/fareboard-demo-panels]

Everything here is generated; no data file is borrowed. Announcements are written in kana so that
every speech engine, espeak-ng included, reads them correctly.
"""
import argparse
import csv
import math
import os
import struct
import subprocess
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.dirname(HERE)

# (display name, reading for the announcement)
LOOP = [
    ("駅前", "えきまえ"), ("市役所前", "しやくしょまえ"), ("中央通り", "ちゅうおうどおり"),
    ("本町二丁目", "ほんまち にちょうめ"), ("図書館前", "としょかんまえ"), ("市民病院", "しみんびょういん"),
    ("桜公園", "さくらこうえん"), ("城址公園入口", "じょうしこうえん いりぐち"), ("商店街", "しょうてんがい"),
    ("駅前", "えきまえ"),
]

DANCHI = [
    ("駅前", "えきまえ"), ("駅前通り", "えきまえどおり"), ("市役所前", "しやくしょまえ"), ("中央郵便局", "ちゅうおう ゆうびんきょく"),
    ("本町一丁目", "ほんまち いっちょうめ"), ("本町三丁目", "ほんまち さんちょうめ"), ("川端橋", "かわばたばし"),
    ("県立高校前", "けんりつこうこうまえ"), ("新町", "しんまち"), ("緑が丘入口", "みどりがおか いりぐち"),
    ("緑が丘小学校", "みどりがおか しょうがっこう"), ("緑が丘", "みどりがおか"), ("大池", "おおいけ"),
    ("大池公園", "おおいけこうえん"), ("上原", "うえはら"), ("上原中央", "うえはら ちゅうおう"),
    ("東部市民センター", "とうぶ しみんせんたー"), ("北台", "きただい"), ("北台二丁目", "きただい にちょうめ"),
    ("浄水場前", "じょうすいじょうまえ"), ("森の里", "もりのさと"), ("森の里三丁目", "もりのさと さんちょうめ"),
    ("工業団地入口", "こうぎょうだんち いりぐち"), ("工業団地中央", "こうぎょうだんち ちゅうおう"),
    ("南台", "みなみだい"), ("県営住宅前", "けんえいじゅうたくまえ"), ("県営団地東", "けんえいだんち ひがし"),
    ("県営団地中央", "けんえいだんち ちゅうおう"), ("県営団地西", "けんえいだんち にし"), ("県営団地終点", "けんえいだんち しゅうてん"),
]

AIRPORT = [
    ("駅前", "えきまえ"), ("市役所前", "しやくしょまえ"), ("中央通り", "ちゅうおうどおり"),
    ("県庁前", "けんちょうまえ"), ("県民文化会館・県立美術館前", "けんみん ぶんかかいかん けんりつ びじゅつかんまえ"),
    ("港町", "みなとまち"), ("港町二丁目", "みなとまち にちょうめ"), ("フェリーターミナル入口", "ふぇりー たーみなる いりぐち"),
    ("海浜公園", "かいひんこうえん"), ("海浜公園南", "かいひんこうえん みなみ"), ("潮見橋", "しおみばし"),
    ("潮見", "しおみ"), ("臨海工業地帯東口", "りんかい こうぎょうちたい ひがしぐち"), ("新港", "しんこう"),
    ("物流センター前", "ぶつりゅう せんたーまえ"), ("空港通り", "くうこうどおり"), ("空港通り北", "くうこうどおり きた"),
    ("空港南", "くうこう みなみ"), ("空港貨物地区", "くうこう かもつちく"), ("国際空港第一ターミナル", "こくさいくうこう だいいち たーみなる"),
    ("国際空港第二ターミナルビル前", "こくさいくうこう だいに たーみなるびるまえ"),
]


def flat_rows(stops, fare):
    rows = []
    for i, (name, _) in enumerate(stops, start=1):
        rows.append((name, 1, [fare] * 12))
    return rows


def rising_rows(stops, base, step, cap, positions):
    """Ticket k is issued at stop k; at stop r a ticket k <= r pays base + step*(r-k), at most cap
    (the fare windows have three digits)."""
    rows = []
    for r, (name, _) in enumerate(stops, start=1):
        fares = []
        for k in range(1, positions + 1):
            fares.append(min(cap, base + step * (r - k)) if k <= r else 0)
        rows.append((name, r, fares))
    return rows


def write_csv(path, rows):
    width = max(max((k + 1 for k, v in enumerate(f) if v != 0), default=0) for _, _, f in rows)
    width = max(width, 12)
    with open(path, "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, lineterminator="\r\n")
        w.writerow(["name", "ticket"] + [str(k) for k in range(1, width + 1)])
        for name, ticket, fares in rows:
            cells = (fares + [0] * width)[:width]
            w.writerow([name, ticket] + cells)


def write_tape(path, title, stops):
    """Row 1 announces the route (its reading) at the first stop; row k (k >= 2) announces stop k
    and steps the fare display when it is spoken."""
    lines = []
    lines.append('"このバスは、%s です。",0,2' % title)
    for name, reading in stops[1:-1]:
        lines.append('"つぎは、%s です。",1,1' % reading)
    lines.append('"つぎは、しゅうてん、%s です。",1,3' % stops[-1][1])
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


# --- sounds -------------------------------------------------------------------------------

RATE = 22050


def tone(freqs, seconds, decay, volume=0.45):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-decay * t) * min(1.0, t * 200)
        s = sum(math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t) for f in freqs) / len(freqs)
        out.append(volume * env * s / 1.3)
    return out


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


def chime():  # "ピンポーン": a high and a lower bell
    return tone([784], 0.45, 3.0) + tone([622], 1.2, 2.2)


def stop_chime():  # the stop button's "ピンポン": two short bright bells
    return tone([1319], 0.28, 6.0) + tone([1047], 0.7, 4.0)


def key_click():
    return tone([1500], 0.06, 40.0, 0.35)


def route_set():  # three rising notes
    return tone([523], 0.18, 6) + tone([659], 0.18, 6) + tone([784], 0.5, 4)


def pre_announce(n):  # "ポロロン", n notes
    notes = [1047, 880, 698, 587][:n]
    out = []
    for f in notes:
        out += tone([f], 0.22, 5)
    return out + tone([notes[-1] / 2], 0.6, 3)


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


def write_midi(path):
    """A short bright melody in C major, one track, vibraphone."""
    tpq = 480
    notes = [(72, 1), (76, 1), (79, 1), (84, 2), (79, 1), (81, 1), (84, 2), (77, 1), (76, 1), (74, 1), (72, 3)]
    ev = bytearray()
    ev += vlq(0) + bytes([0xFF, 0x51, 0x03]) + (500000).to_bytes(3, "big")  # 120 bpm
    ev += vlq(0) + bytes([0xC0, 11])  # vibraphone
    for note, beats in notes:
        ev += vlq(0) + bytes([0x90, note, 100])
        ev += vlq(int(tpq * beats * 0.5)) + bytes([0x80, note, 64])
    ev += vlq(0) + bytes([0xFF, 0x2F, 0x00])
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, tpq))
        f.write(b"MTrk" + struct.pack(">I", len(ev)) + bytes(ev))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--faredata", default=os.path.join(SAMPLES, "..", "build", "bin", "faredata"))
    ap.add_argument("--panels", default=os.path.join(SAMPLES, "..", "build", "bin", "fareboard-demo-panels"))
    args = ap.parse_args()

    routes = {
        1: ("しないじゅんかん", LOOP, flat_rows(LOOP, 220)),
        2: ("けんえいだんちせん", DANCHI, rising_rows(DANCHI, 170, 20, 620, len(DANCHI))),
        3: ("くうこうれんらくせん", AIRPORT, rising_rows(AIRPORT, 200, 40, 990, len(AIRPORT))),
    }
    for d in ("routes", "fares", "tape", "sounds"):
        os.makedirs(os.path.join(SAMPLES, d), exist_ok=True)
    for number, (title, stops, rows) in routes.items():
        src = os.path.join(SAMPLES, "routes", "%d.csv" % number)
        write_csv(src, rows)
        write_tape(os.path.join(SAMPLES, "tape", "%dtp.csv" % number), title, stops)
        if os.path.exists(args.faredata):
            subprocess.run([args.faredata, "build", src, "-o", os.path.join(SAMPLES, "fares", "%d.hy3" % number)],
                           check=True)
        else:
            print("faredata not found at %s; *.hy3 not rebuilt" % args.faredata, file=sys.stderr)

    write_wav(os.path.join(SAMPLES, "sounds", "chime.wav"), chime())
    write_wav(os.path.join(SAMPLES, "sounds", "stop.wav"), stop_chime())
    write_wav(os.path.join(SAMPLES, "sounds", "key.wav"), key_click())
    write_wav(os.path.join(SAMPLES, "sounds", "route.wav"), route_set())
    for n in (1, 2, 3):
        write_wav(os.path.join(SAMPLES, "sounds", "announce%d.wav" % n), pre_announce(n + 1))
    write_midi(os.path.join(SAMPLES, "sounds", "melody.mid"))

    if os.path.exists(args.panels):
        subprocess.run([args.panels, os.path.join(SAMPLES, "panels")], check=True)
    else:
        print("fareboard-demo-panels not found at %s; panels/*.bmp not rebuilt" % args.panels, file=sys.stderr)


if __name__ == "__main__":
    main()
