# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/run, scripts/test, fuzz/run.sh and the bench scripts: installs what the
# build needs (each adds its own extras), then configures and builds incrementally.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"

# What building and running the calculator needs; locales holds the sources the build
# compiles the tests' locales from.
packages=(cmake g++ make pkg-config qt6-base-dev libgl-dev fonts-liberation fonts-dejavu-core
    locales)
# What the tests drive the real programs with under their own X server.
test_packages=(xvfb xauth x11-utils xdotool xclip desktop-file-utils dbus-daemon)
# What the benchmarks and the reference check build against.
bench_packages=(libmpfr-dev libbenchmark-dev libx11-dev xvfb xauth)

package_installed() { dpkg-query -W -f='${Status}' "$1" 2> /dev/null | grep -q 'install ok installed'; }

# install_packages [extra packages...]: the build's packages and the extras, where missing.
install_packages() {
    local missing=()
    for p in "${packages[@]}" "$@"; do
        package_installed "$p" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# configure_and_build DIR [cmake options...]
configure_and_build() {
    local dir=$1
    shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
    cmake --build "$dir" --parallel "$(nproc)"
}
