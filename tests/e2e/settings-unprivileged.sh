#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real QUANTORA and its settings file under hostile permissions, run as the unprivileged
# user "nobody" (root ignores file permissions) on its own X server, one case per run:
#   read-only       a CUSTOM.INI the user made read-only: Off names it and writes nothing
#   shared-folder   a writable CUSTOM.INI in a folder the user cannot write: Off saves it
#   dangling-link   CUSTOM.INI is a link to a file not made yet: it stays a link, the file is
#                   written where it points
#   leftovers       temporary files of an earlier run killed while saving: removed at start
#   large           a CUSTOM.INI of several megabytes: its memories are read and kept
#
# settings-unprivileged.sh QUANTORA CALC.ELP CASE
set -uo pipefail
source "$(dirname "$0")/../support/wait.sh"

quantora=${1:?usage: settings-unprivileged.sh QUANTORA CALC.ELP CASE}
helpfile=${2:?usage: settings-unprivileged.sh QUANTORA CALC.ELP CASE}
case_name=${3:?usage: settings-unprivileged.sh QUANTORA CALC.ELP CASE}
for tool in Xvfb xdotool setpriv; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 2; }
done
user=nobody
group=$(id -gn "$user" 2>/dev/null) || { echo "no user $user" >&2; exit 2; }
run_as=()
[ "$(id -u)" -eq 0 ] && run_as=(setpriv --reuid="$user" --regid="$group" --clear-groups)

work=$(mktemp -d "${TMPDIR:-/tmp}/quantora-settings.XXXXXX")
xvfb_pid=
calc_pid=
cleanup() {
    [ -n "$calc_pid" ] && kill "$calc_pid" 2>/dev/null && wait "$calc_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL [$case_name]: $*" >&2
    exit 1
}

# The user reaches the work folder; what it may write there each case decides.
chmod 755 "$work"
program="$work/program"
mkdir -p "$program" "$work/home" "$work/runtime"
cp "$quantora" "$program/QUANTORA"
cp "$helpfile" "$program/CALC.ELP"
chmod 755 "$program/QUANTORA"
chmod 644 "$program/CALC.ELP"
chown "$user:$group" "$work/home" "$work/runtime" 2>/dev/null
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM SESSION_MANAGER
# No session bus: unset, the address would make libdbus autolaunch one that outlives the test.
export DBUS_SESSION_BUS_ADDRESS=disabled:

fifo="$work/displayfd"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" 2>"$work/xvfb.log" &
xvfb_pid=$!
read -r -t "$wait_limit" number <"$fifo" || fail "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
export DISPLAY=":$number"

memories='[Calculator Memory]\r\nMemory Loc. 3=777\r\n[Hints]\r\nHintOn=0\r\n'
settings="$program/CUSTOM.INI"

calc_window() {
    calc_wid=$(xdotool search --onlyvisible --pid "$calc_pid" 2>/dev/null | head -n1)
    [ -n "$calc_wid" ]
}
start_calc() {
    (cd "$work/home" && exec "${run_as[@]}" "$program/QUANTORA") >"$work/calc.log" 2>&1 &
    calc_pid=$!
    calc_wid=
    wait_until calc_window || fail "no calculator window: $(tail -3 "$work/calc.log")"
    # Focused, so the window has been activated and has read memory and hints.
    xdotool windowfocus --sync "$calc_wid" 2>/dev/null || xdotool windowfocus "$calc_wid"
    sleep 0.5
}

# off_ends_quietly | off_shows_box: presses Off, then the program ends at once, or stays with a
# second window (the error box) until that is answered with Return; with SETTINGS_SHOTS_DIR
# set (and ImageMagick's import) the box is photographed there.
press_off() {
    local X Y WIDTH HEIGHT SCREEN WINDOW _ x y w h
    read -r _ _ _ x y w h < <(QT_QPA_PLATFORM=offscreen "$quantora" --layout 2> /dev/null \
        | grep '^place calculator1 ButtonOff ')
    [ -n "$h" ] || fail "$quantora --layout names no ButtonOff"
    eval "$(xdotool getwindowgeometry --shell "$calc_wid")"
    xdotool mousemove --sync $((X + x + w / 2)) $((Y + y + h / 2)) click 1
}
ended_within() {
    wait_ended "$calc_pid" "$1" || return 1
    calc_pid=
}
off_ends_quietly() {
    press_off
    ended_within 60 || fail "the program did not end after Off (an error box?)"
}
# box_window: sets box to a window of the program's other than its main window.
box_window() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$calc_pid" 2>/dev/null); do
        [ "$w" != "$calc_wid" ] && box=$w
    done
    [ -n "$box" ]
}
box_or_end() { box_window || gone "$calc_pid"; }
off_shows_box() {
    press_off
    local box=
    wait_until box_or_end
    gone "$calc_pid" && fail "Off ended the program without a word"
    [ -n "$box" ] || fail "the program waits at Off, but shows no box"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    sleep 0.3
    if [ -n "${SETTINGS_SHOTS_DIR:-}" ] && command -v import >/dev/null; then
        mkdir -p "$SETTINGS_SHOTS_DIR"
        import -window root "$SETTINGS_SHOTS_DIR/$case_name-box.png" || true
    fi
    xdotool key Return
    ended_within 60 || fail "the program did not end after the box"
}

leftover_names() { (cd "$1" && ls -A | grep -E '^\..*\.tmp$' | paste -sd' '); }

case "$case_name" in
    read-only)
        chown "$user:$group" "$program"
        printf "$memories" >"$settings"
        chown "$user:$group" "$settings"
        chmod 444 "$settings"
        before=$(sha256sum <"$settings")
        start_calc
        off_shows_box
        [ "$(sha256sum <"$settings")" = "$before" ] || fail "the read-only CUSTOM.INI was replaced"
        [ "$(stat -c %a "$settings")" = 444 ] || fail "CUSTOM.INI lost its read-only mode"
        [ -z "$(leftover_names "$program")" ] || fail "left: $(leftover_names "$program")"
        echo "a read-only CUSTOM.INI was named at Off and left as it was"
        ;;
    shared-folder)
        # The folder belongs to root; the file is the user's.
        printf "$memories" >"$settings"
        chown "$user:$group" "$settings"
        chmod 644 "$settings"
        start_calc
        off_ends_quietly
        grep -q $'^Memory Loc. 0=0\r$' "$settings" || fail "CUSTOM.INI was not saved: $(tr '\r\n' '  ' <"$settings")"
        grep -q $'^Memory Loc. 3=777\r$' "$settings" || fail "memory 3 lost: $(tr '\r\n' '  ' <"$settings")"
        [ "$(stat -c %U "$settings")" = "$user" ] || fail "CUSTOM.INI changed hands"
        echo "a writable CUSTOM.INI in an unwritable folder was saved in place"
        ;;
    dangling-link)
        chown "$user:$group" "$program"
        mkdir "$work/elsewhere"
        chown "$user:$group" "$work/elsewhere"
        ln -s "$work/elsewhere/settings.ini" "$settings"
        start_calc
        off_ends_quietly
        [ -L "$settings" ] || fail "CUSTOM.INI is no longer a link"
        [ "$(readlink "$settings")" = "$work/elsewhere/settings.ini" ] || fail "the link was changed"
        grep -q $'^HintOn=1\r$' "$work/elsewhere/settings.ini" || fail "the file the link names was not written"
        echo "CUSTOM.INI stayed a link; the file it names was written"
        ;;
    leftovers)
        chown "$user:$group" "$program"
        # Of a process that has ended: this shell's child.
        sh -c 'exit 0' &
        dead=$!
        wait "$dead"
        for n in 1 7; do
            printf '[Hints]\r\n' >"$program/.CUSTOM.INI.$dead.$n.tmp"
            chown "$user:$group" "$program/.CUSTOM.INI.$dead.$n.tmp"
        done
        start_calc
        [ -z "$(leftover_names "$program")" ] || fail "left after start: $(leftover_names "$program")"
        off_ends_quietly
        echo "leftovers of an earlier run were removed at start"
        ;;
    large)
        chown "$user:$group" "$program"
        { for _ in $(seq 200000); do printf '; a comment line of some length\r\n'; done
          printf "$memories"; } >"$settings"
        chown "$user:$group" "$settings"
        size=$(stat -c %s "$settings")
        [ "$size" -gt $((4 * 1024 * 1024)) ] || fail "the fixture is only $size bytes"
        start_calc
        off_ends_quietly
        grep -q $'^Memory Loc. 3=777\r$' "$settings" || fail "memory 3 was not read and kept"
        grep -q $'^HintOn=0\r$' "$settings" || fail "the hints setting was not read and kept"
        [ "$(grep -c '^; a comment' "$settings")" -eq 200000 ] || fail "lines of the file were lost"
        echo "a CUSTOM.INI of $size bytes was read and kept"
        ;;
    *)
        echo "unknown case: $case_name" >&2
        exit 2
        ;;
esac
