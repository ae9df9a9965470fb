#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/compare.sh: QUANTORA beside other desktop calculators and a bare Qt 6 window with as
# many plain controls, in one run under one Xvfb: the time from exec to the first window
# mapped (the X server's MapNotify, median of RUNS runs after one warm-up run, the runs taken
# in turn round the programs), and RSS and PSS (/proc/PID/smaps_rollup) 2 s after that map.
# Every program gets a fresh HOME and XDG directories; the whole series shares one private
# session bus. Installs the Debian packages it needs; a calculator whose package cannot be
# installed is reported as such.
# Not a test: it prints figures and their ratio to QUANTORA.
set -uo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$top/scripts/common.sh"
build=${BUILD_DIR:-$top/build-compare}
runs=${RUNS:-10}
set +e # one calculator that fails to install or start must not end the series
# What the measurement itself needs; without these nothing can be measured.
install_packages "${bench_packages[@]}" dbus-daemon || exit 1

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

# The calculators, one package at a time so that one failure does not hide the others.
declare -A package=([xcalc]=x11-apps [galculator]=galculator [kcalc]=kcalc
    [speedcrunch]=speedcrunch [gnome-calculator]=gnome-calculator [qalculate-gtk]=qalculate-gtk)
declare -A status
updated=no
for prog in "${!package[@]}"; do
    p=${package[$prog]}
    if ! package_installed "$p"; then
        [ $updated = yes ] || { "${sudo[@]}" apt-get update -q > /dev/null; updated=yes; }
        "${sudo[@]}" apt-get install -y -q --no-install-recommends "$p" > "/tmp/compare-install-$p.log" 2>&1 \
            || status[$prog]="not measured: apt-get install $p failed"
    fi
    if [ -z "${status[$prog]:-}" ] && ! command -v "$prog" > /dev/null; then
        status[$prog]="not measured: $p installed no $prog command"
    fi
done

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUANTORA_BENCH=ON > /dev/null || exit 1
cmake --build "$build" --parallel "$(nproc)" \
    --target QUANTORA bench_window_startup_probe bench_window_bare > /dev/null || exit 1
probe="$build/bench/bench_window_startup_probe"

# Other work on the machine shows in the times, and other processes mapping the same
# libraries lower every PSS: the load is printed with the table.
load=$(cut -d' ' -f1-3 /proc/loadavg)
scratch=$(mktemp -d)
cleanup() {
    [ -n "${dbus_pid:-}" ] && kill "$dbus_pid" 2> /dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2> /dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

mkfifo "$scratch/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$scratch/displayfd" 2> "$scratch/xvfb.log" &
xvfb_pid=$!
read -r -t 20 display_number < "$scratch/displayfd" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display_number"
unset WAYLAND_DISPLAY SESSION_MANAGER QT_QPA_PLATFORM
export LC_ALL=C.UTF-8 GDK_BACKEND=x11 NO_AT_BRIDGE=1

{ read -r DBUS_SESSION_BUS_ADDRESS; read -r dbus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS

# The calculator runs from its own folder: it writes CUSTOM.INI beside itself when it ends.
mkdir -p "$scratch/quantora"
cp "$build/bin/QUANTORA" "$scratch/quantora/"
[ -f "$build/bin/CALC.ELP" ] && cp "$build/bin/CALC.ELP" "$scratch/quantora/"

order=(QUANTORA "bare Qt window" xcalc galculator kcalc speedcrunch gnome-calculator qalculate-gtk)
declare -A command=([QUANTORA]="$scratch/quantora/QUANTORA" ["bare Qt window"]="$build/bench/bench_window_bare"
    [xcalc]=xcalc [galculator]=galculator [kcalc]=kcalc [speedcrunch]=speedcrunch
    [gnome-calculator]=gnome-calculator [qalculate-gtk]=qalculate-gtk)
declare -A ms rss pss times rsss psss homeof

# probe_in_home NAME RUNS: the probe on NAME with its own HOME and XDG directories.
probe_in_home() {
    local home=${homeof[$1]}
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" \
        "$probe" "$2" 2000 "$1" -- "${command[$1]}"
}

n=0
for name in "${order[@]}"; do
    [ -z "${status[$name]:-}" ] || continue
    n=$((n + 1))
    home="$scratch/home$n"
    mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/runtime"
    chmod 700 "$home/runtime"
    homeof[$name]=$home
    # One warm-up run fills the page cache and lets the program write its first-run files.
    if ! probe_in_home "$name" 1 > /dev/null 2> "$scratch/err"; then
        status[$name]="not measured: $(tail -1 "$scratch/err")"
    fi
done

# The runs go round the programs one at a time, so that a burst of load from elsewhere on
# the machine falls on all of them alike instead of on whichever was being measured.
for ((run = 1; run <= runs; run++)); do
    for name in "${order[@]}"; do
        [ -z "${status[$name]:-}" ] || continue
        line=$(probe_in_home "$name" 1 2> "$scratch/err") \
            || { status[$name]="not measured: $(tail -1 "$scratch/err")"; continue; }
        times[$name]+="$(sed -n 's/.*start-up median *\([0-9.]*\) ms.*/\1/p' <<< "$line") "
        rsss[$name]+="$(sed -n 's/.*RSS *\([0-9]*\) kB.*/\1/p' <<< "$line") "
        psss[$name]+="$(sed -n 's/.*PSS *\([0-9]*\) kB.*/\1/p' <<< "$line") "
    done
done

median() {
    tr ' ' '\n' <<< "$1" | grep . | sort -g \
        | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
for name in "${order[@]}"; do
    [ -z "${status[$name]:-}" ] || continue
    ms[$name]=$(median "${times[$name]}")
    rss[$name]=$(median "${rsss[$name]}")
    pss[$name]=$(median "${psss[$name]}")
done

echo "Median of $runs runs after one warm-up, under Xvfb; memory 2 s after the first map."
echo "Ratios are to QUANTORA (x 1.00). Load average at the start: $load."
printf '%-18s %12s %8s %11s %8s %11s %8s\n' program "start-up ms" ratio "RSS MiB" ratio "PSS MiB" ratio
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "x %.2f", a / b; else printf "-" }'; }
for name in "${order[@]}"; do
    if [ -n "${status[$name]:-}" ] || [ -z "${ms[$name]:-}" ]; then
        printf '%-18s %s\n' "$name" "${status[$name]:-not measured}"
        continue
    fi
    q_ms=${ms[QUANTORA]:-0} q_rss=${rss[QUANTORA]:-0} q_pss=${pss[QUANTORA]:-0}
    printf '%-18s %12.1f %8s %11s %8s %11s %8s\n' "$name" "${ms[$name]}" "$(ratio "${ms[$name]}" "$q_ms")" \
        "$(awk -v k="${rss[$name]}" 'BEGIN { printf "%.1f", k / 1024 }')" "$(ratio "${rss[$name]}" "$q_rss")" \
        "$(awk -v k="${pss[$name]}" 'BEGIN { printf "%.1f", k / 1024 }')" "$(ratio "${pss[$name]}" "$q_pss")"
done
