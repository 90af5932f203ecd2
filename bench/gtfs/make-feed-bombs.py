#!/usr/bin/env python3
"""Writes small feeds that unpack to very much, to measure what reading them costs:

  make-feed-bombs.py FOLDER [MB]

FOLDER/stop-times.zip   a zip of a few MB whose stop_times.txt unpacks to MB megabytes (default
                        1024) of calls of one trip
FOLDER/long-line.zip    a zip whose stops.txt is one line of MB megabytes
FOLDER/zero-stops/      a feed folder whose stops.txt is a symbolic link to /dev/zero

  /usr/bin/time -v build/bin/faredata gtfs FOLDER/stop-times.zip routes
"""
import os
import sys
import zipfile

SMALL = {
    "routes.txt": "route_id,route_short_name,route_long_name,route_type\nR1,1,駅前線,3\n",
    "trips.txt": "route_id,service_id,trip_id,trip_headsign,direction_id\nR1,W,T1,髙田,0\n",
    "fare_attributes.txt": "fare_id,price,currency_type,payment_method,transfers\nF1,200,JPY,0,0\n",
}
STOPS = "stop_id,stop_name,zone_id\nS1,駅前,Z1\nS2,髙田,Z1\n"


def stream(zf, name, chunks):
    info = zipfile.ZipInfo(name)
    info.compress_type = zipfile.ZIP_DEFLATED
    with zf.open(info, "w", force_zip64=True) as f:
        for c in chunks:
            f.write(c)


def small(zf, stops=True):
    for name, text in SMALL.items():
        zf.writestr(name, text)
    if stops:
        zf.writestr("stops.txt", STOPS)


def stop_times(mb):
    # The same call again and again packs best; the reader takes every one of them.
    yield b"trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
    line = b"T1,08:00:00,08:00:00,S1,1\n"
    block = line * (1 << 16)
    for _ in range((mb << 20) // len(block)):
        yield block


def long_line(mb):
    yield b"stop_id,stop_name,zone_id\nS1,"
    block = b"x" * (1 << 20)
    for _ in range(mb):
        yield block
    yield b",Z1\n"


def main():
    folder = sys.argv[1]
    mb = int(sys.argv[2]) if len(sys.argv) > 2 else 1024
    os.makedirs(folder, exist_ok=True)
    opts = dict(compression=zipfile.ZIP_DEFLATED, compresslevel=9)
    with zipfile.ZipFile(os.path.join(folder, "stop-times.zip"), "w", **opts) as zf:
        small(zf)
        stream(zf, "stop_times.txt", stop_times(mb))
    with zipfile.ZipFile(os.path.join(folder, "long-line.zip"), "w", **opts) as zf:
        small(zf, stops=False)
        zf.writestr("stop_times.txt", "trip_id,stop_id,stop_sequence\nT1,S1,1\n")
        stream(zf, "stops.txt", long_line(mb))
    zero = os.path.join(folder, "zero-stops")
    os.makedirs(zero, exist_ok=True)
    for name, text in SMALL.items():
        with open(os.path.join(zero, name), "w", encoding="utf-8") as f:
            f.write(text)
    with open(os.path.join(zero, "stop_times.txt"), "w", encoding="utf-8") as f:
        f.write("trip_id,stop_id,stop_sequence\nT1,S1,1\n")
    link = os.path.join(zero, "stops.txt")
    if not os.path.lexists(link):
        os.symlink("/dev/zero", link)


if __name__ == "__main__":
    main()
