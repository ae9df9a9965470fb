#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A machine shared by root and two ordinary users (made for the test, removed after): each
# user's memories are their own whatever root did, and nothing is written beside a program in
# a system folder. Run as root. One case per run:
#   setup-folder  root installs with the real SETUP into a folder of root's and runs the
#                 calculator there once; each user then stores a memory, Off, starts again:
#                 each has their own, and no box is shown
#   package       the Debian package installed, root's calculator running while it is removed,
#                 then Off: no CUSTOM.INI in any bin folder; installed again, a user's memories
#                 are theirs
# shared-installation.sh CASE INSTALLATION-FOLDER BUILD_DIR
case_name=${1:?usage: shared-installation.sh CASE INSTALLATION-FOLDER BUILD_DIR}
disk=${2:?}
build=${3:?}
source "$(dirname "$0")/../support/session.sh"
[ "$(id -u)" -eq 0 ] || { echo "skipped: making users and installing packages needs root"; exit 77; }
for tool in Xvfb xdotool setpriv useradd userdel; do
    command -v "$tool" > /dev/null || { echo "missing tool: $tool" >&2; exit 2; }
done

users=()
package_installed_here=
cleanup_shared() {
    local u
    for u in "${users[@]}"; do
        pkill -KILL -u "$u" 2> /dev/null
        userdel "$u" 2> /dev/null
    done
    if [ -n "$package_installed_here" ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -q quantora > /dev/null 2>&1
    fi
    session_cleanup
}
trap cleanup_shared EXIT

# make_user NAME: an ordinary user with a home folder of its own in the scratch folder.
make_user() {
    local name=$1 home="$scratch/$1"
    useradd --no-create-home --home-dir "$home" --shell /usr/sbin/nologin --user-group "$name" \
        || { echo "useradd $name failed" >&2; exit 1; }
    users+=("$name")
    mkdir -p "$home/runtime"
    chown -R "$name:$name" "$home"
    chmod 700 "$home/runtime"
}

# Client positions of the keys used here (the window's layout tables).
declare -A key_x key_y
key_x[ButtonOff]=156 key_y[ButtonOff]=42
key_x[ButtonStore]=28 key_y[ButtonStore]=314

# run_calc WHO PROGRAM: starts PROGRAM as WHO (root or a made user) on the test's X server and
# waits for its window; the process is calc_pid, the window calc_wid.
run_calc() {
    local who=$1 program=$2 as=() home=$HOME
    if [ "$who" != root ]; then
        home="$scratch/$who"
        as=(setpriv --reuid="$who" --regid="$who" --clear-groups)
    fi
    (cd "$home" && exec env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/runtime" \
        "${as[@]}" "$program") > "$scratch/calc-$who.log" 2>&1 &
    calc_pid=$!
    calc_window() {
        calc_wid=$(xdotool search --onlyvisible --pid "$calc_pid" 2> /dev/null | head -n1)
        [ -n "$calc_wid" ]
    }
    wait_until calc_window || { fail "$who: no calculator window: $(tail -3 "$scratch/calc-$who.log")"; return 1; }
    xdotool windowfocus --sync "$calc_wid" 2> /dev/null || xdotool windowfocus "$calc_wid"
    sleep 0.5
}

click() {
    xdotool mousemove --window "$calc_wid" --sync "${key_x[$1]}" "${key_y[$1]}" click 1
    sleep 0.3
}

# other_window: a window of the calculator's beside its own, such as a message box.
other_window() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$calc_pid" 2> /dev/null); do
        [ "$w" != "$calc_wid" ] && return 0
    done
    return 1
}

# off_quietly WHO: Off ends the calculator at once, with no box.
off_quietly() {
    if other_window; then
        fail "$1: a box is shown before Off: $(tail -3 "$scratch/calc-$1.log")"
    fi
    click ButtonOff
    if ! wait_ended "$calc_pid" 30; then
        fail "$1: Off did not end the calculator (a box?): $(tail -3 "$scratch/calc-$1.log")"
        kill -KILL "$calc_pid" 2> /dev/null
        return 1
    fi
    [ "$ended_code" -eq 0 ] || fail "$1: the calculator ended with $ended_code"
}

# store_and_restart WHO PROGRAM VALUE: stores VALUE in memory 3, Off, starts again and Off: the
# user's own settings file holds VALUE both times (a memory not read at the second start would
# be written back as 0).
store_and_restart() {
    local who=$1 program=$2 value=$3 ini="$scratch/$1/.config/quantora/CUSTOM.INI"
    run_calc "$who" "$program" || return
    xdotool type --delay 60 "$value"
    click ButtonStore
    xdotool type --delay 60 3
    sleep 0.3
    off_quietly "$who" || return
    check "$who's memory 3 is in their own CUSTOM.INI" grep -qs "^Memory Loc. 3=$value"$'\r$' "$ini"
    run_calc "$who" "$program" || return
    off_quietly "$who" || return
    check "... and is still theirs after a second start" grep -qs "^Memory Loc. 3=$value"$'\r$' "$ini"
    check "... a file of theirs" test "$(stat -c %U "$ini")" = "$who"
}

# no_settings_in_bin_folders: no CUSTOM.INI in the system's program folders.
no_settings_in_bin_folders() {
    local folder
    for folder in /usr/bin /bin /usr/local/bin /usr/sbin /sbin; do
        [ ! -e "$folder/CUSTOM.INI" ] || { echo "found $folder/CUSTOM.INI"; return 1; }
    done
}

start_xvfb
stamp=$$
case "$case_name" in
    setup-folder)
        # Root's home, and so SETUP's default target, are root's: others may read, not write.
        chmod 755 "$HOME"
        (cd "$disk" && exec ./SETUP) > "$scratch/setup.log" 2>&1 &
        setup_pid=$!
        press_return_on() {
            local window
            window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1) \
                || { fail "no window \"$1\""; return 1; }
            xdotool windowfocus --sync "$window" 2> /dev/null || true
            sleep 0.3
            xdotool key Return
        }
        press_return_on "Installation" && press_return_on "Program Manager Group Installation" \
            && press_return_on "Information"
        wait_ended "$setup_pid" 30 || { fail "SETUP did not end"; kill "$setup_pid"; exit 1; }
        target="$HOME/QUANTORA"
        check "SETUP installed the calculator into a folder of root's" \
            test "$(stat -c %U "$target/QUANTORA")" = root
        run_calc root "$target/QUANTORA" && off_quietly root
        check "root's run kept its settings beside the program" test -f "$target/CUSTOM.INI"
        before=$(sha256sum < "$target/CUSTOM.INI")
        for who in "qs25a$stamp" "qs25b$stamp"; do
            make_user "$who"
        done
        store_and_restart "qs25a$stamp" "$target/QUANTORA" 111
        store_and_restart "qs25b$stamp" "$target/QUANTORA" 222
        check "root's CUSTOM.INI is as root left it" test "$(sha256sum < "$target/CUSTOM.INI")" = "$before"
        ;;
    package)
        # One test at a time may own the system's package; none other of the suite installs it.
        exec 9> /tmp/quantora-system-package.lock
        flock 9
        if dpkg-query -W -f='${Status}' quantora 2> /dev/null | grep -q 'install ok installed'; then
            echo "skipped: quantora is installed on this machine, and this test would remove it"
            exit 77
        fi
        cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/package" > "$scratch/cpack.log" 2>&1 \
            || { cat "$scratch/cpack.log"; exit 1; }
        deb=$(ls "$scratch"/package/quantora_*.deb | head -1)
        package_installed_here=1
        dpkg -i "$deb" > "$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; exit 1; }
        run_calc root /usr/bin/quantora || exit 1
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -q quantora > "$scratch/remove.log" 2>&1
        check "the package was removed under the running calculator" test ! -e /usr/bin/quantora
        off_quietly root
        check "Off wrote no CUSTOM.INI into a bin folder" no_settings_in_bin_folders
        check "... but root's own" test -f "$XDG_CONFIG_HOME/quantora/CUSTOM.INI"
        dpkg -i "$deb" > "$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; exit 1; }
        make_user "qs25c$stamp"
        store_and_restart "qs25c$stamp" /usr/bin/quantora 333
        check "still no CUSTOM.INI in a bin folder" no_settings_in_bin_folders
        ;;
    *)
        echo "unknown case: $case_name" >&2
        exit 2
        ;;
esac
finish
