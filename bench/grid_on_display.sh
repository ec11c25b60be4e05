#!/usr/bin/env bash
# The 16-camera screen as users have it: on a display (a virtual one, 1280x1024) with every camera
# on a loopback address of its own. Runs the grid benchmark (processes, memory after the screen
# filled and after 1, 5 and 10 minutes of streaming, processor time, the switches), the first
# 16-camera screen against the single view in five runs of their own (it comes once a run), then the
# yardstick of sixteen plain views of the same pages on the same kind of display, and, composed in
# software as the client composes, the sixteen plain views and one view holding the 16 pages. The
# yardsticks' tiles are the client's (227x170: the engine scales each 240x180 picture down to fit);
# the one view holding the 16 pages runs at the pictures' own size as well.
# Usage: bench/grid_on_display.sh [MINUTES] (10 unless given; build the benchmarks first).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-10}"
on_display() {
    xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$@"
}
echo "== the client's 16-camera screen"
on_display build/bench/kanshiro-bench-grid --own-camera-hosts --stream-minutes "$minutes" \
    --trips 5 --rounds 5
echo "== the first 16-camera screen against the single view, five runs of their own"
ratios=()
for _ in 1 2 3 4 5; do
    lines=$(on_display build/bench/kanshiro-bench-grid --own-camera-hosts --first-screen-only |
        grep -E "^(single view|16-camera screen), ")
    echo "$lines"
    ratios+=("$(sed -nE 's/.*\(([0-9.]+) x the single view.*/\1/p' <<<"$lines")")
done
echo "median: $(printf '%s\n' "${ratios[@]}" | sort -n | sed -n 3p) x the single view (goal <= 2)"
echo "== the yardstick: 16 plain views"
on_display build/bench/kanshiro-bench-grid-yardstick --stream-minutes 2 --tile 227x170
echo "== composed in software: 16 plain views, then one view holding the 16 pages"
QT_QUICK_BACKEND=software on_display build/bench/kanshiro-bench-grid-yardstick --stream-minutes 2 \
    --tile 227x170
QT_QUICK_BACKEND=software on_display build/bench/kanshiro-bench-grid-yardstick --stream-minutes 2 \
    --one-page --tile 227x170
echo "== the same one view with its tiles at the pictures' own size (nothing scaled)"
QT_QUICK_BACKEND=software on_display build/bench/kanshiro-bench-grid-yardstick --stream-minutes 2 \
    --one-page
