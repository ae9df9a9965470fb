#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real SETUP on a virtual X server under faults and hostile folders, one case per run:
#   links-planted      the target holds links to files elsewhere; every file SETUP writes is
#                      traced with strace and must lie in the target or the menu folders
#   over-running-copy  the installed calculator runs while SETUP installs over it
#   error-box-on-top   a copy error under openbox: the box is the topmost window and stays on
#                      the screen although the path it names is long (its text: tst_SetupDialogs)
#   abort-during-copy  Abort in the copy's first pause ends SETUP there, leaving no partial file
#   percent-in-path    a target with a % in it is refused in the installation dialog, or its
#                      menu entry starts the calculator through GLib's launcher (gio launch)
#
# setup_faults_xvfb.sh INSTALLATION-folder CASE
set -euo pipefail
source "$(dirname "$0")/../support/wait.sh"

for tool in Xvfb xdotool xprop strace openbox; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (scripts/test installs it)" >&2; exit 2; }
done
source_disk=$(realpath "$1")
case_name=$2

# Where the installation dialog's controls lie, as SETUP itself reports them.
declare -A drives_at
while read -r _ _ name x y w h; do
    drives_at[$name]="$((x + w / 2)) $((y + h / 2))"
done < <("$source_disk/SETUP" --layout 2>/dev/null | grep '^place DrivesDlg ')
[ -n "${drives_at[CancelBtn]:-}" ] || { echo "SETUP --layout gave no installation dialog" >&2; exit 2; }
# click_drives WINDOW CONTROL: a click at the middle of the installation dialog's control.
click_drives() {
    local at
    read -r -a at <<< "${drives_at[$2]}"
    xdotool mousemove --window "$1" "${at[0]}" "${at[1]}" click 1
}

work=$(mktemp -d)
pids=()
setup_pid=
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# An X server of its own on a display it picks itself (-displayfd), so cases run in parallel.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/displayfd" \
    2>"$work/xvfb.log" &
pids+=("$!")
read -r -t "$wait_limit" display_number <"$work/displayfd" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display_number"
unset XAUTHORITY

fail() {
    echo "FAIL [$case_name]: $*" >&2
    echo "visible windows:" >&2
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "  $w $(xdotool getwindowname "$w" 2>/dev/null)" >&2
    done
    if [ -n "${SETUP_SHOTS_DIR:-}" ] && command -v import >/dev/null; then
        mkdir -p "$SETUP_SHOTS_DIR"
        import -window root "$SETUP_SHOTS_DIR/$case_name-failure.png" 2>/dev/null || true
    fi
    exit 1
}

disk="$work/install disk"
export HOME="$work/home dir"
export XDG_DATA_HOME="$work/xdg data"
export XDG_CONFIG_HOME="$work/xdg config"
export XDG_RUNTIME_DIR="$work/runtime"
unset XDG_MENU_PREFIX QT_QPA_PLATFORM SESSION_MANAGER
# No session bus: unset, the address makes libdbus autolaunch one (dbus-x11), which outlives
# SETUP and which strace, following every child, would wait for.
export DBUS_SESSION_BUS_ADDRESS=disabled:
target="$HOME/QUANTORA"
# The menu files, and the icon theme the menu entries take their icon from.
menu_dirs=("$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/desktop-directories"
    "$XDG_CONFIG_HOME/menus" "$XDG_DATA_HOME/icons/hicolor")
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

make_disk() {
    mkdir -p "$disk"
    for name in README.1ST CALC.ELP SETUP QUANTORA quantora.png; do
        cp "$source_disk/$name" "$disk/"
    done
}

# start_setup [command prefix...]: SETUP from the disk folder, as a user starts it there.
start_setup() {
    (cd "$disk" && exec "$@" ./SETUP) >"$work/setup.log" 2>&1 &
    setup_pid=$!
    pids+=("$setup_pid")
}

# wait_window PATTERN [SECONDS]: the id of a visible window whose whole title matches.
wait_window() {
    timeout "${2:-$wait_limit}" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}

# press_return_on PATTERN [SECONDS]
press_return_on() {
    local window
    window=$(wait_window "$1" "${2:-$wait_limit}") || fail "no window \"$1\""
    [ -n "$window" ] || fail "no window \"$1\""
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 0.3
    xdotool key Return
}

wait_for_exit() {
    wait_ended "$setup_pid" "$1" || fail "SETUP still runs after $1 s"
    [ "$ended_code" -eq 0 ] || fail "SETUP exited with status $ended_code: $(tail -3 "$work/setup.log")"
}

# A whole installation accepting every default, over an existing target.
install_over_target() {
    press_return_on "Installation"
    press_return_on "Confirm"
    press_return_on "Program Manager Group Installation"
    press_return_on "Information"
    wait_for_exit "$wait_limit"
}

check_installed() {
    for name in README.1ST CALC.ELP SETUP QUANTORA quantora.png; do
        [ -f "$target/$name" ] && [ ! -L "$target/$name" ] || fail "$name is not a file of its own"
        cmp -s "$disk/$name" "$target/$name" || fail "$name not installed intact"
    done
    [ -x "$target/QUANTORA" ] || fail "QUANTORA lost its executable bit"
    [ -f "$XDG_DATA_HOME/applications/quantora-group-Quantora-Quantora.desktop" ] \
        || fail "no menu item was written"
    leftovers=$(find "$target" -name '.*' -newer "$disk/SETUP")
    [ -z "$leftovers" ] || fail "temporary files left: $leftovers"
}

# Paths of every call in the traces that created, changed or removed a file system entry.
written_paths() {
    # One trace file per process, so no call is split over two lines. open and openat count
    # only when they may write, failed calls not at all; every quoted argument is a path, and
    # so is the file an opened descriptor really names (strace -y), links followed.
    awk '
        / = -1 [A-Z]+ / { next }
        /^(open|openat)\(/ && !/O_WRONLY|O_RDWR|O_CREAT|O_TRUNC/ { next }
        /^(open|openat|creat|rename|renameat|renameat2|unlink|unlinkat|rmdir|mkdir|mkdirat|symlink|symlinkat|link|linkat|chmod|fchmodat|chown|lchown|fchownat|truncate|utimensat|mknod|mknodat)\(/ {
            line = $0
            if (match(line, /= [0-9]+<.*>$/))
                print substr(line, RSTART + index(substr(line, RSTART), "<"), RLENGTH - index(substr(line, RSTART), "<") - 1)
            while (match(line, /"([^"\\]|\\.)*"/)) {
                print substr(line, RSTART + 1, RLENGTH - 2)
                line = substr(line, RSTART + RLENGTH)
            }
        }' "$@"
}

case_links-planted() {
    make_disk
    local outside="$work/outside"
    mkdir -p "$outside" "$target"
    printf 'precious\n' >"$outside/precious"
    printf 'program\n' >"$outside/program"
    ln -s "$outside/precious" "$target/README.1ST"
    ln -s "$outside/program" "$target/QUANTORA"
    ln -s "$outside/program" "$target/SETUP"
    ln -s "$outside/absent" "$target/CALC.ELP"
    ln -s "$outside/absent icon" "$target/quantora.png"
    local before
    before=$(cd "$outside" && ls -l --time-style=+%s && sha256sum ./*)

    # LeakSanitizer cannot run under a tracer; a sanitizer build is traced without it.
    start_setup env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -ff -qq -y -s 4096 -e trace=file -o "$work/trace"
    install_over_target
    check_installed
    [ "$(cd "$outside" && ls -l --time-style=+%s && sha256sum ./*)" = "$before" ] \
        || fail "files outside the target changed: $(cd "$outside" && ls -l --time-style=+%s && sha256sum ./*) was $before"

    local path bad=() count=0
    while IFS= read -r path; do
        count=$((count + 1))
        case "$path" in
            "$target" | "$target"/* | /dev/null) continue ;;
            "$XDG_DATA_HOME" | "$XDG_CONFIG_HOME" | "$XDG_DATA_HOME/icons") continue ;;
        esac
        local ok=
        for dir in "${menu_dirs[@]}"; do
            case "$path" in "$dir" | "$dir"/*) ok=1 ;; esac
        done
        [ -n "$ok" ] || bad+=("$path")
    done < <(written_paths "$work"/trace.*)
    [ "$count" -gt 0 ] || fail "the trace shows no file written"
    [ ${#bad[@]} -eq 0 ] || fail "SETUP wrote outside the target and the menus: ${bad[*]}"
    echo "links replaced, nothing outside touched; $count traced writes all in the target or the menus"
}

case_over-running-copy() {
    make_disk
    mkdir -p "$target"
    for name in README.1ST CALC.ELP QUANTORA; do
        cp "$disk/$name" "$target/"
    done
    (cd "$target" && exec ./QUANTORA) >"$work/calc.log" 2>&1 &
    local calc_pid=$!
    pids+=("$calc_pid")
    timeout "$wait_limit" xdotool search --sync --onlyvisible --pid "$calc_pid" >/dev/null \
        || fail "the installed calculator shows no window"
    # The new disk differs, so the test sees the new files arrive.
    printf 'new release\r\n' >>"$disk/README.1ST"

    start_setup
    install_over_target
    check_installed
    kill -0 "$calc_pid" 2>/dev/null || fail "the running calculator ended"
    echo "installed over a running calculator, which still runs"
}

# The stacking order the window manager keeps, bottom to top, as decimal window ids.
stacking() {
    xprop -root -notype _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g' \
        | tr ' ' '\n' | grep . | while read -r id; do printf '%d\n' "$id"; done
}

case_error-box-on-top() {
    # A deep disk folder with a long name, so the path in the box is far wider than the box.
    disk="$work/$(printf 'level%02d/' $(seq 1 12))$(printf 'disk%.0s' $(seq 40))"
    make_disk
    rm "$disk/CALC.ELP"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=("$!")
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
    wait_until wm_running || fail "openbox did not start"

    start_setup
    press_return_on "Installation"
    local box copy
    box=$(wait_window "Error") || fail "no error box"
    [ -n "$box" ] || fail "no error box"
    copy=$(wait_window "Installing Quantora. . .") || fail "the copy dialog is gone"
    sleep 0.5
    local order
    order=$(stacking)
    [ "$(echo "$order" | tail -n1)" = "$box" ] \
        || fail "the error box is not the topmost window (stack bottom to top: $(echo "$order" | paste -sd' '), box $box, copy dialog $copy)"
    echo "$order" | grep -qx "$copy" || fail "the copy dialog is not in the stacking list"
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$box")"
    [ "$X" -ge 0 ] && [ $((X + WIDTH)) -le 1024 ] && [ "$Y" -ge 0 ] && [ $((Y + HEIGHT)) -le 768 ] \
        || fail "the error box leaves the screen: ${WIDTH}x$HEIGHT at $X,$Y"

    if [ -n "${SETUP_SHOTS_DIR:-}" ] && command -v import >/dev/null; then
        mkdir -p "$SETUP_SHOTS_DIR"
        import -window root "$SETUP_SHOTS_DIR/error-box-on-top.png" || true
    fi
    xdotool key Return
    # Back in the installation dialog; Abort ends the installer.
    local drives
    drives=$(wait_window "Installation") || fail "no installation dialog after the box"
    sleep 0.5
    click_drives "$drives" CancelBtn
    wait_for_exit "$wait_limit"
    echo "the error box, ${WIDTH}x$HEIGHT, was the topmost window"
}

case_abort-during-copy() {
    make_disk
    mkdir -p "$target"
    printf 'old program\n' >"$target/QUANTORA"
    start_setup
    press_return_on "Installation"
    press_return_on "Confirm"
    local drives
    drives=$(wait_window "Installation") || fail "no installation dialog"
    wait_window "Installing Quantora. . ." >/dev/null || fail "no copy dialog"
    wait_until cmp -s "$disk/README.1ST" "$target/README.1ST"
    cmp -s "$disk/README.1ST" "$target/README.1ST" || fail "README.1ST was not copied"
    local started
    started=$(date +%s%N)
    click_drives "$drives" CancelBtn
    wait_for_exit "$wait_limit"
    local took=$((($(date +%s%N) - started) / 1000000))
    # Abort acts in the pause: a SETUP that sat out the three pauses still to come (2 s each)
    # before it ended would take longer; how much less it takes is the machine's load.
    [ "$took" -lt 6000 ] || fail "SETUP took $took ms to end after Abort"
    local left
    left=$(cd "$target" && ls -A | paste -sd' ')
    [ "$left" = "QUANTORA README.1ST" ] || fail "after Abort the target holds: $left"
    [ "$(cat "$target/QUANTORA")" = "old program" ] || fail "the old program was replaced"
    [ ! -e "$XDG_DATA_HOME" ] && [ ! -e "$XDG_CONFIG_HOME" ] || fail "a menu group was written"
    echo "Abort ended SETUP after $took ms with README.1ST copied and nothing else"
}

case_percent-in-path() {
    command -v gio >/dev/null || { echo "SKIP: gio is not installed"; exit 77; }
    make_disk
    target="$HOME/100% sure"
    start_setup
    local drives
    drives=$(wait_window "Installation") || fail "no installation dialog"
    [ -n "$drives" ] || fail "no installation dialog"
    xdotool windowfocus --sync "$drives" 2>/dev/null || true
    click_drives "$drives" Edit2
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 20 "$target"
    sleep 0.3
    xdotool key Return
    # Either the dialog refuses the target with a box, or the installation goes on.
    refused_or_on() {
        xdotool search --onlyvisible --name '^(Error|Program Manager Group Installation)$' >/dev/null
    }
    wait_until refused_or_on || fail "neither an error box nor the group dialog"
    local box
    if box=$(wait_window "Error" 1) && [ -n "$box" ]; then
        xdotool windowfocus --sync "$box" 2>/dev/null || true
        xdotool key Return
        [ ! -e "$target" ] || fail "the refused target was created"
        drives=$(wait_window "Installation") || fail "no installation dialog after the box"
        sleep 0.5
        click_drives "$drives" CancelBtn
        wait_for_exit "$wait_limit"
        echo "a target with a % was refused in the installation dialog"
        return
    fi
    press_return_on "Program Manager Group Installation"
    press_return_on "Information"
    wait_for_exit "$wait_limit"
    check_installed
    local item="$XDG_DATA_HOME/applications/quantora-group-Quantora-Quantora.desktop"
    (cd "$work" && exec gio launch "$item") >"$work/gio.log" 2>&1 || fail "gio launch: $(cat "$work/gio.log")"
    local calc
    calc=$(wait_window "Quantora") || fail "gio launch started no calculator: $(cat "$work/gio.log")"
    [ -n "$calc" ] || fail "gio launch started no calculator"
    pids+=("$(xdotool getwindowpid "$calc")")
    echo "the menu entry of a target with a % started the calculator through gio launch"
}

case "$case_name" in
    links-planted | over-running-copy | error-box-on-top | abort-during-copy | percent-in-path)
        "case_$case_name"
        ;;
    *) echo "unknown case: $case_name" >&2; exit 2 ;;
esac
