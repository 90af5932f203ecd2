#!/bin/sh
# Runs a test program as the unprivileged user nobody. The test command runs as root, which
# passes every writability check, so tests of what an ordinary user may write need this. Run as
# another user already, the program runs as it is. Exit status 77 (the test is skipped) when the
# privileges cannot be dropped.
set -u
if [ "$(id -u)" != 0 ]; then
    exec "$@"
fi
if ! command -v setpriv >/dev/null 2>&1; then
    echo "setpriv is not installed: cannot drop privileges" >&2
    exit 77
fi
drop="setpriv --reuid=nobody --regid=nogroup --clear-groups"
if ! $drop true 2>/dev/null; then
    echo "cannot drop privileges to nobody" >&2
    exit 77
fi
# nobody has no home of its own: a folder for Qt's caches and runtime files, removed afterwards.
home=$(mktemp -d)
chown nobody:nogroup "$home"
$drop env HOME="$home" XDG_RUNTIME_DIR="$home" XDG_CACHE_HOME="$home/.cache" "$@"
status=$?
rm -rf "$home"
exit $status
