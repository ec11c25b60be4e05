#!/usr/bin/env bash
# Runs a test command on a virtual display with a window manager (openbox), as users have one: the
# window manager places new windows itself and really minimises them.
set -euo pipefail
if [ -z "${KANSHIRO_ON_DESKTOP:-}" ]; then
    exec env KANSHIRO_ON_DESKTOP=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
ready="$(mktemp -u)"
openbox --sm-disable --startup "touch $ready" &
wm=$!
trap 'kill "$wm" 2>/dev/null || true; rm -f "$ready"' EXIT
for _ in $(seq 200); do
    [ -e "$ready" ] && break
    sleep 0.05
done
if [ ! -e "$ready" ]; then
    echo "the window manager did not start" >&2
    exit 1
fi
QT_QPA_PLATFORM=xcb "$@"
