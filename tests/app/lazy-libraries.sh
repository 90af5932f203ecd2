#!/bin/sh
# The libraries that only a feature needs are loaded when it is first used, not at start-up:
# the program itself must not name them (readelf -d). Skipped (77) without readelf.
# Usage: lazy-libraries.sh PROGRAM
command -v readelf >/dev/null 2>&1 || { echo "readelf not found"; exit 77; }
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "readelf lists no libraries for $1"; exit 1; }
status=0
for lazy in libQt6Multimedia libpulse libsndfile libzint libavformat libavcodec libfluidsynth libmecab \
    libzip libespeak-ng libQt6TextToSpeech; do
    if echo "$needed" | grep -q "^$lazy\."; then
        echo "$1 needs $lazy at start-up"
        status=1
    fi
done
exit $status
