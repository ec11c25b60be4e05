#!/usr/bin/env bash
# Checks the Debian packages that ./package.sh made: their contents, dependencies and conffile;
# then unpacks both into a temporary root (nothing is installed on this machine), starts the
# unpacked demo service and the unpacked client with a temporary home on a virtual display, and
# expects the login window, with the per-user program folder made and its settings refreshed
# from the package's master copy.
set -euo pipefail
cd "$(dirname "$0")/../.."
client_deb=$(ls build/packages/kanshiro_*.deb)
demo_deb=$(ls build/packages/kanshiro-demo_*.deb)

fail() {
    echo "package check: $*" >&2
    exit 1
}

contents=$(dpkg-deb -c "$client_deb")
for path in ./usr/bin/kanshiro ./usr/lib/kanshiro/lrec ./usr/share/kanshiro/logo.jpg \
    ./usr/share/kanshiro/LRectmp.html \
    ./etc/kanshiro/Inet.iniorg ./usr/share/applications/kanshiro.desktop \
    ./usr/share/icons/hicolor/48x48/apps/kanshiro.png ./usr/share/icons/hicolor/scalable/apps/kanshiro.svg; do
    grep -q " $path\$" <<<"$contents" || fail "$client_deb lacks $path"
done
dpkg-deb -f "$client_deb" Depends | grep -q libqt6webenginewidgets6 || fail "client dependencies"
dpkg-deb -f "$demo_deb" Depends | grep -q python3-pyftpdlib || fail "demo dependencies"
[ "$(dpkg-deb -f "$client_deb" Version)" = "$(sed -n 's/^project(Kanshiro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" ] ||
    fail "client version"
demo_contents=$(dpkg-deb -c "$demo_deb")
for path in ./usr/lib/kanshiro-demo/kanshiro-demo-service ./usr/lib/kanshiro-demo/seed.sql \
    ./usr/lib/kanshiro-demo/seed-recordings/ ./usr/lib/kanshiro-demo/accounts.ini ./usr/lib/kanshiro-demo/ftpserver.py ./usr/bin/kanshiro-demo-service; do
    grep -q " $path" <<<"$demo_contents" || fail "$demo_deb lacks $path"
done

scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
dpkg-deb -e "$client_deb" "$scratch/control"
grep -qx /etc/kanshiro/Inet.iniorg "$scratch/control/conffiles" || fail "no conffile"

root="$scratch/root"
dpkg -x "$client_deb" "$root"
dpkg -x "$demo_deb" "$root"
# The operator points the master copy at the demo service, as an installation would.
"$root/usr/bin/kanshiro-demo-service" --data "$scratch/data" --port 0 --no-ftp \
    --write-settings "$root/etc/kanshiro/Inet.iniorg" >"$scratch/service.log" 2>&1 &
pids+=("$!")
for _ in $(seq 1 100); do grep -q '^ready ' "$scratch/service.log" && break; sleep 0.1; done
grep -q '^ready ' "$scratch/service.log" || fail "the unpacked demo service did not start"

home="$scratch/home"
mkdir -p "$home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
Xvfb :93 -screen 0 1280x1024x24 >/dev/null 2>&1 &
pids+=("$!")
# The display takes a moment to come up, longer on a busy machine: the client waits for it.
for _ in $(seq 1 100); do DISPLAY=:93 xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=:93 xdotool getdisplaygeometry >/dev/null 2>&1 || fail "the virtual display did not start"
env -u KANSHIRO_PROGRAM_DIR -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME \
    HOME="$home" XDG_RUNTIME_DIR="$scratch/runtime" DISPLAY=:93 QT_QPA_PLATFORM=xcb \
    "$root/usr/bin/kanshiro" >"$scratch/client.log" 2>&1 &
pids+=("$!")
window=""
for _ in $(seq 1 150); do
    window=$(DISPLAY=:93 xdotool search --name "ログイン" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { cat "$scratch/client.log" >&2; fail "no login window"; }
folder="$home/.local/share/kanshiro"
[ -d "$folder/xml" ] && [ -d "$folder/html" ] || fail "no per-user program folder"
grep -q "SERVERHOME=$(sed -n 's/^ready //p' "$scratch/service.log")" "$folder/Inet.ini" ||
    fail "the settings were not refreshed from the package's master copy"
echo "package check: both packages pass"
