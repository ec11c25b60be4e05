# Shared by run.sh and test.sh: installs what the build needs and configures the build folder.

KANSHIRO_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-webengine-dev qt6-multimedia-dev qt6-svg-dev
    libpugixml-dev libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev
    libgtest-dev libgmock-dev libbenchmark-dev libjpeg-dev
    libavformat-dev libavcodec-dev libavutil-dev zlib1g-dev
    xvfb xauth fonts-noto-cjk libgl1-mesa-dri
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav ffmpeg
    qt6-translations-l10n
    python3-pyftpdlib iproute2 procps ccache xdotool curl openbox
)

# Installs the Debian packages that are missing: one apt-get update, then one install.
kanshiro_install_packages() {
    local missing=()
    local pkg
    for pkg in "${KANSHIRO_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Compiler cache kept between builds and runs (tests give themselves a fresh XDG_CACHE_HOME, so
# the cache folder is fixed here); paths below the project count as relative, so clones and
# work trees in other folders share it.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# Debug information may then name the folder of the build that filled the cache.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

# Configures (once) and builds into build/: the targets named, or everything.
kanshiro_build() {
    kanshiro_build_in build "" "$@"
}

# Configures (once) the build folder $1 with the extra CMake options $2 (one word each), then
# builds the targets named after them, or everything.
kanshiro_build_in() {
    local dir="$1"
    local options="$2"
    shift 2
    if [ ! -f "$dir/build.ninja" ]; then
        # shellcheck disable=SC2086
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKANSHIRO_WERROR=ON $options
    fi
    if [ $# -gt 0 ]; then
        cmake --build "$dir" --target "$@"
    else
        cmake --build "$dir"
    fi
}

# Gives the tests folders of their own (so nothing of the user's desktop session leaks in)
# and the headless platform; the folders go when the calling script ends.
kanshiro_test_environment() {
    kanshiro_scratch="$(mktemp -d)"
    trap 'rm -rf "$kanshiro_scratch"' EXIT
    mkdir -p "$kanshiro_scratch/runtime" "$kanshiro_scratch/cache" "$kanshiro_scratch/config"
    chmod 700 "$kanshiro_scratch/runtime"
    export XDG_RUNTIME_DIR="$kanshiro_scratch/runtime" XDG_CACHE_HOME="$kanshiro_scratch/cache"
    export XDG_CONFIG_HOME="$kanshiro_scratch/config"
    export QT_QPA_PLATFORM=offscreen
}

# Runs every test of the build folder through ctest, in parallel.
kanshiro_ctest() {
    ctest --test-dir "$1" --output-on-failure --timeout 300 -j "$(nproc)"
}
