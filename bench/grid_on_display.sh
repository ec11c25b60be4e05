#!/usr/bin/env bash
# The 16-camera screen as users have it: on a display (a virtual one, 1280x1024) with every camera
# on a loopback address of its own. Runs the grid benchmark (processes, memory after the screen
# filled and after 1, 5 and 10 minutes of streaming, processor time, the switches), the first
# 16-camera screen against the single view in five runs of their own (it comes once a run), then the
# yardstick of sixteen plain views of the same pages on the same kind of display, and, composed in
# software as the client composes, the sixteen plain views and one view holding the 16 pages. The
# yardsticks' tiles are the client's (227x170: the engine scales each 240x180 picture down to fit);
# the one view holding the 16 pages runs at the pictures' own size as well. The processor time of
# the client and of the one view holding the 16 pages at the client's tile size is sampled per
# thread over the same stretch (the second minute of streaming; bench/threads_of.sh) and their
# ratio printed: what the screen costs beyond the engine's own work.
# Usage: bench/grid_on_display.sh [MINUTES] (10 unless given; build the benchmarks first).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-10}"
on_display() {
    xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$@"
}
# Runs the benchmark named $2 (with its arguments after it) on the display and samples the processor
# time of its threads into $1 over the second minute after it says its pages stream.
sampled() {
    local samples="$1" program="$2" log
    shift 2
    log=$(mktemp)
    on_display "build/bench/$program" "$@" > >(tee "$log") &
    local runner=$!
    until grep -q "streaming" "$log"; do
        kill -0 "$runner" 2>/dev/null || break
        sleep 1
    done
    sleep 60
    bench/threads_of.sh "$(pgrep -nf "^build/bench/$program( |$)")" 60 >"$samples"
    wait "$runner"
    rm -f "$log"
}
client_threads=$(mktemp)
engine_threads=$(mktemp)
trap 'rm -f "$client_threads" "$engine_threads"' EXIT
echo "== the client's 16-camera screen"
sampled "$client_threads" kanshiro-bench-grid --own-camera-hosts --stream-minutes "$minutes" \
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
QT_QUICK_BACKEND=software sampled "$engine_threads" kanshiro-bench-grid-yardstick \
    --stream-minutes 3 --one-page --tile 227x170
echo "== the same one view with its tiles at the pictures' own size (nothing scaled)"
QT_QUICK_BACKEND=software on_display build/bench/kanshiro-bench-grid-yardstick --stream-minutes 2 \
    --one-page
echo "== processor time per thread over the second minute of streaming: the client, then the engine's one page"
head -n 12 "$client_threads"
echo "--"
head -n 12 "$engine_threads"
client=$(sed -nE 's/^total ([0-9.]+) of a core/\1/p' "$client_threads")
engine=$(sed -nE 's/^total ([0-9.]+) of a core/\1/p' "$engine_threads")
echo "the client ${client} of a core, the engine's one page ${engine}: \
$(awk -v c="$client" -v e="$engine" 'BEGIN { printf "%.2f", c / e }') x the engine (goal <= 1.05)"
