#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the calculator window and of every window it opens, for comparing two builds.
#   screenshots.sh QUANTORA OUTDIR [CALC.ELP]     writes OUTDIR/<shot>.png, one per shot
#   screenshots.sh --compare DIR_A DIR_B          differing pixels of each pair of pictures,
#                                                 marked in DIR_B/<shot>.diff.png
# Each shot starts the program afresh in an Xvfb of its own (1024x768x24, no window manager),
# with its own HOME, XDG directories, session bus and program folder holding copies of
# QUANTORA and CALC.ELP, so no shot depends on another or on the user's settings.
# Needs Xvfb, xdotool, dbus-daemon and ImageMagick (xvfb xdotool dbus-daemon imagemagick).
set -uo pipefail

usage() {
    echo "usage: screenshots.sh QUANTORA OUTDIR [CALC.ELP] | screenshots.sh --compare DIR_A DIR_B" >&2
    exit 2
}

if [ "${1:-}" = --compare ]; then
    [ $# -eq 3 ] || usage
    command -v compare > /dev/null || { echo "missing tool: compare (imagemagick)" >&2; exit 2; }
    differing=0
    for a in "$2"/*.png; do
        case $a in *.diff.png) continue ;; esac
        name=$(basename "$a")
        b="$3/$name"
        if [ ! -f "$b" ]; then
            echo "$name: missing in $3"
            differing=$((differing + 1))
            continue
        fi
        # AE: the number of pixels that differ at all (no fuzz); the diff picture marks them.
        ae=$(compare -metric AE "$a" "$b" "$3/${name%.png}.diff.png" 2>&1 > /dev/null)
        echo "$name: $(identify -format '%wx%h' "$a") / $(identify -format '%wx%h' "$b"), $ae differing pixels"
        [ "$ae" = 0 ] || differing=$((differing + 1))
    done
    for b in "$3"/*.png; do
        case $b in *.diff.png) continue ;; esac
        [ -f "$2/$(basename "$b")" ] || { echo "$(basename "$b"): missing in $2"; differing=$((differing + 1)); }
    done
    [ "$differing" -eq 0 ]
    exit
fi

[ $# -ge 2 ] && [ $# -le 3 ] || usage
quantora=$(realpath "$1") || exit 2
out=$2
helpfile=${3:-$(dirname "$(realpath "$0")")/../data/CALC.ELP}
[ -x "$quantora" ] || { echo "not a program: $quantora" >&2; exit 2; }
[ -f "$helpfile" ] || { echo "no help file: $helpfile" >&2; exit 2; }
for tool in Xvfb xdotool dbus-daemon import identify; do
    command -v "$tool" > /dev/null || { echo "missing tool: $tool" >&2; exit 2; }
done
mkdir -p "$out" || exit 2

# Where the keys lie and which key opens which dialog, as the program itself reports them.
declare -A key_x key_y key_w key_h
layout=$(QT_QPA_PLATFORM=offscreen "$quantora" --layout 2> /dev/null) \
    || { echo "$quantora --layout failed" >&2; exit 2; }
while read -r _ _ name x y w h; do
    key_x[$name]=$x key_y[$name]=$y key_w[$name]=$w key_h[$name]=$h
done < <(grep '^place calculator1 ' <<< "$layout")

# shot name: the keys clicked in the calculator, then the title of the window pictured; one
# shot per registered dialog, named by its form.
shots=("main||^Quantora$")
while read -r _ key form caption; do
    shots+=("$form|$key|^$caption\$")
done < <(grep '^dialog ' <<< "$layout")
shots+=(
    "help|SpeedButton2 ButtonSquareRoot|^Help$"
    "about|AboutButton|^About Quantora$"
    "clear-memory|ClearMemoryButt|^Confirm$"
)

base_tmp=${TMPDIR:-/tmp}
work="" xvfb_pid="" dbus_pid="" calc_pid=""

cleanup() {
    [ -n "$calc_pid" ] && kill "$calc_pid" 2> /dev/null && wait "$calc_pid" 2> /dev/null
    [ -n "$dbus_pid" ] && kill "$dbus_pid" 2> /dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
    [ -n "$work" ] && rm -rf "$work"
    work="" xvfb_pid="" dbus_pid="" calc_pid=""
}
trap cleanup EXIT
trap 'exit 1' INT TERM

start() {
    work=$(mktemp -d "$base_tmp/quantora-shots.XXXXXX") || return 1
    mkdir -p "$work/program" "$work/home" "$work/runtime" "$work/tmp" "$work/cwd"
    chmod 700 "$work/runtime"
    cp "$quantora" "$work/program/QUANTORA" && cp "$helpfile" "$work/program/CALC.ELP" || return 1
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp"
    export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
    export XDG_CACHE_HOME="$work/home/.cache" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
    unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE \
        QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI XDG_CURRENT_DESKTOP

    # -displayfd: the server picks a free display and says which.
    local fifo="$work/displayfd" number
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$fifo" 2> "$work/xvfb.log" &
    xvfb_pid=$!
    read -r -t 20 number < "$fifo" || { echo "Xvfb did not start: $(tail -3 "$work/xvfb.log")" >&2; return 1; }
    export DISPLAY=":$number"
    { read -r DBUS_SESSION_BUS_ADDRESS && read -r dbus_pid; } \
        < <(dbus-daemon --session --fork --print-address=1 --print-pid=1) \
        || { echo "dbus-daemon did not start" >&2; return 1; }
    export DBUS_SESSION_BUS_ADDRESS

    (cd "$work/cwd" && exec "$work/program/QUANTORA") > "$work/calc.log" 2>&1 &
    calc_pid=$!
    calc_wid=$(wait_window '^Quantora$') || { echo "no calculator window: $(tail -3 "$work/calc.log")" >&2; return 1; }
    focus "$calc_wid"
}

# wait_window TITLE [EXCEPT]: the id of a visible window so named, other than EXCEPT.
wait_window() {
    local wid
    for _ in $(seq 100); do
        wid=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | grep -v -x "${2:-none}" | head -1)
        [ -n "$wid" ] && { echo "$wid"; return 0; }
        sleep 0.1
    done
    return 1
}

focus() {
    xdotool windowfocus --sync "$1" 2> /dev/null || xdotool windowfocus "$1"
    sleep 0.3
}

# The pointer waits in the screen's corner, away from every window, so no key is drawn
# hovered and no tool-tip shows.
park_pointer() { xdotool mousemove --sync 1023 767; }

click() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --sync $((X + key_x[$2] + key_w[$2] / 2)) $((Y + key_y[$2] + key_h[$2] / 2)) click 1
    park_pointer
    sleep 0.3
}

shoot() {
    local name=$1 keys=$2 title=$3 wid
    start || return 1
    park_pointer
    for key in $keys; do
        click "$calc_wid" "$key"
    done
    if [ -n "$keys" ]; then
        wid=$(wait_window "$title" "$calc_wid") || { echo "$name: no window titled $title" >&2; return 1; }
        focus "$wid"
    else
        wid=$calc_wid
    fi
    # Time to lay out and paint, then a picture of the window's own pixels.
    sleep 1
    import -window "$wid" "$out/$name.png" || return 1
    echo "$name: $(identify -format '%wx%h' "$out/$name.png")"
}

failed=0
for shot in "${shots[@]}"; do
    IFS='|' read -r name keys title <<< "$shot"
    shoot "$name" "$keys" "$title" || failed=$((failed + 1))
    cleanup
done
[ "$failed" -eq 0 ]
