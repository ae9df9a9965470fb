# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/run, scripts/test, fuzz/run.sh and the bench scripts: installs what the
# build needs (each adds its own extras), then configures and builds incrementally.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"
# How many compilers and tests run at once; JOBS=N keeps a shared machine usable.
jobs=${JOBS:-$(nproc)}

# What building and running the calculator needs. The build also makes the tests: locales holds
# the sources of the locales they switch to, libclang-rt-14-dev the input splitter the fuzz
# targets use when their seeds are replayed.
packages=(cmake g++ make pkg-config qt6-base-dev libgl-dev fonts-liberation fonts-dejavu-core
    locales libclang-rt-14-dev)
# What the tests drive the real programs with under their own X server (and session bus), and
# the formatter whose output every C++ file must match; openbox is the window manager some
# tests stack windows with, strace records every file SETUP writes, at-spi2-core and pyatspi
# walk the program as a screen reader does, the GTK platform theme gives Qt a dark desktop
# theme, imagemagick reads the screen's pixels and gio (libglib2.0-bin) starts a menu entry as
# GLib-based desktops do.
test_packages=(xvfb xauth x11-utils xdotool xclip desktop-file-utils dbus-daemon clang-format
    openbox strace at-spi2-core python3-pyatspi qt6-gtk-platformtheme imagemagick libglib2.0-bin)
# What the benchmarks and the reference check build against.
bench_packages=(libmpfr-dev libbenchmark-dev libx11-dev xvfb xauth)
# What the installation and package tests check the installed tree with.
test_packages+=(dbus-bin dpkg-dev lintian appstream man-db file)
# The menu layouts of GNOME and KDE, the resolver that reads them, and GLib's launcher.
test_packages+=(gnome-menus libkf5service-data python3-xdg libglib2.0-bin)
# The arbitrary-precision library the cash-flow reference computes with.
test_packages+=(python3-mpmath)
# The Wayland platform plugin and a compositor with a headless backend.
test_packages+=(qt6-wayland weston)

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

# configure_and_build DIR [cmake options...]: options given are applied to an existing build
# directory too.
configure_and_build() {
    local dir=$1
    shift
    if [ ! -f "$dir/CMakeCache.txt" ] || [ $# -gt 0 ]; then
        cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
    cmake --build "$dir" --parallel "$jobs"
}
