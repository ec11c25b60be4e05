#!/usr/bin/env bash
# The processor time of a program and of the engine processes it started, per thread, over a
# stretch: threads_of.sh PID SECONDS. One line a thread, busiest first ("ms process/thread name"),
# then "total X of a core". A demo service the program started is left out: it stands for the
# servers and the cameras, not for the client.
set -euo pipefail
pid="$1"
seconds="$2"
tick=$(getconf CLK_TCK)

# The program and every process below it, but the demo service.
processes() {
    local queue=("$pid") seen=() p
    while [ ${#queue[@]} -gt 0 ]; do
        p="${queue[0]}"
        queue=("${queue[@]:1}")
        [ "$(cat "/proc/$p/comm" 2>/dev/null)" = "kanshiro-demo-s" ] && continue
        seen+=("$p")
        mapfile -t -O "${#queue[@]}" queue < <(pgrep -P "$p" || true)
    done
    printf '%s\n' "${seen[@]}"
}

# "process:thread name ticks" for every thread.
sample() {
    local p t
    for p in $(processes); do
        for t in /proc/"$p"/task/*; do
            [ -r "$t/stat" ] || continue
            # Fields after the name, which may hold spaces: utime and stime are the 12th and 13th.
            printf '%s:%s %s %s\n' "$p" "${t##*/}" "$(tr ' ' '_' <"$t/comm")" \
                "$(sed 's/.*) //' "$t/stat" | awk '{print $12 + $13}')"
        done
    done | sort
}

before=$(sample)
sleep "$seconds"
after=$(sample)
join <(echo "$before") <(echo "$after") |
    awk -v tick="$tick" -v s="$seconds" '{
        ms = ($5 - $3) * 1000 / tick; total += ms
        if (ms > 0) printf "%7.0f ms  %s %s\n", ms, $1, $2
    } END { printf "total %.2f of a core\n", total / 1000 / s }' |
    sort -rn
