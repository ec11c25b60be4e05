# Shared by run.sh and test.sh: installs what the build needs and configures the build folder.

KANSHIRO_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-webengine-dev qt6-multimedia-dev qt6-svg-dev
    libpugixml-dev libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev
    libgtest-dev libgmock-dev libbenchmark-dev libjpeg-dev
    xvfb xauth fonts-noto-cjk libgl1-mesa-dri
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav ffmpeg
    python3-pyftpdlib iproute2 procps ccache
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
    if [ ! -f build/build.ninja ]; then
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKANSHIRO_WERROR=ON
    fi
    if [ $# -gt 0 ]; then
        cmake --build build --target "$@"
    else
        cmake --build build
    fi
}
