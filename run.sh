#!/usr/bin/env bash
# Builds the client and the demo service, installs the client into build/demo/root as a package
# would, starts the demo service (which writes the installation's master settings copy) and opens
# the client on its login screen. With --tls the service's web and recording servers speak https,
# with a certificate of the service's own test authority, which the settings name for the client.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
kanshiro_install_packages
kanshiro_build kanshiro lrec kanshiro-demo-service

service_options=()
case "${1:-}" in
"") ;;
--tls) service_options+=(--tls) ;;
*)
    echo "usage: ./run.sh [--tls]" >&2
    exit 2
    ;;
esac

demo_company="1000000001"

data_dir="build/demo/data"        # the service's database and files, kept between runs
root_dir="build/demo/root"        # the client as installed: usr/bin, usr/share, etc
program_dir="build/demo/program"  # the client's program folder: settings, xml, html
mkdir -p "$data_dir" "$program_dir"
DESTDIR="$PWD/$root_dir" cmake --install build --component client >/dev/null

pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT

# The service writes the master settings copy pointing at itself, then says it is ready.
service_log="build/demo/service.log"
build/tools/demo-service/kanshiro-demo-service --data "$data_dir" --port 0 \
    --write-settings "$root_dir/etc/kanshiro/Inet.iniorg" "${service_options[@]}" \
    >"$service_log" 2>&1 &
pids+=("$!")
for _ in $(seq 1 300); do
    if grep -q '^ready ' "$service_log"; then
        break
    fi
    if ! kill -0 "${pids[0]}" 2>/dev/null; then
        echo "The demo service did not start:" >&2
        cat "$service_log" >&2
        exit 1
    fi
    sleep 0.1
done
grep '^ready ' "$service_log" || { echo "The demo service did not answer in time." >&2; exit 1; }

# The demo company is stored before the first start, as the company-ID screen would do.
if [ ! -f "$program_dir/Inet.ini" ] || ! grep -q '^CID=' "$program_dir/Inet.ini"; then
    printf '[SYSTEM]\r\nCID=VQR%s\r\n' "$demo_company" >"$program_dir/Inet.ini"
fi

echo "Demo login: company ID $demo_company (already filled in), then one of"
echo "  user ID 100001, password 1234: administrator (user administration from the live screen)"
echo "  user ID 100002, password 5678: staff"
echo "  user ID 100003, password 0000: guest (no camera control)"
echo "Recordings of the demo company (C001, C002): $data_dir/rec/, served below recsrv/rec/"
export KANSHIRO_PROGRAM_DIR="$program_dir"
if [ -n "${DISPLAY:-}" ]; then
    "$root_dir/usr/bin/kanshiro"
else
    echo "No display: the client runs on a virtual one (Xvfb)."
    xvfb-run -a -s "-screen 0 1280x1024x24" "$root_dir/usr/bin/kanshiro"
fi
