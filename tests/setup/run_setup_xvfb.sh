#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real SETUP from a copy of the installation folder on a virtual X server, pressing
# Return on each dialog as a user accepting the defaults would, then checks the installed
# files and menu entries and starts the installed calculator.
# With SETUP_SHOTS_DIR set (and ImageMagick's import installed) it also photographs the
# installation, copy and group dialogs there.
#
# run_setup_xvfb.sh INSTALLATION-folder
set -euo pipefail
source "$(dirname "$0")/../support/wait.sh"

for tool in Xvfb xdotool xclip desktop-file-validate; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (scripts/test installs it)" >&2; exit 2; }
done
shots_dir=${SETUP_SHOTS_DIR:-}
if [ -n "$shots_dir" ] && ! command -v import >/dev/null; then
    echo "note: import is not installed, so no screenshots are taken"
    shots_dir=
fi
[ -z "$shots_dir" ] || shots_dir=$(realpath -m "$shots_dir")
source_disk=$1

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
# An X server of its own on a display it picks itself (-displayfd), so other tests and
# xvfb-run elsewhere on the machine never race it for a display number.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/displayfd" \
    2>"$work/xvfb.log" &
pids+=("$!")
read -r -t "$wait_limit" display_number <"$work/displayfd" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display_number"
unset XAUTHORITY
fail() {
    echo "FAIL: $*" >&2
    echo "visible windows:" >&2
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "  $(xdotool getwindowname "$w" 2>/dev/null)" >&2
    done
    ps -o pid,stat,wchan:20,args --ppid "$setup_pid" >&2 2>/dev/null || true
    find "$work" -newer "$disk/SETUP" -type f >&2 2>/dev/null || true
    if command -v import >/dev/null; then
        import -window root "${shots_dir:-${TMPDIR:-/tmp}}/run_setup_xvfb-failure.png" 2>/dev/null || true
    fi
    exit 1
}

# shot NAME: the whole screen as $shots_dir/NAME.png, when screenshots were asked for.
shot() {
    [ -n "$shots_dir" ] || return 0
    mkdir -p "$shots_dir"
    import -window root "$shots_dir/$1.png" || echo "note: screenshot $1 failed" >&2
}

# Spaces in every path on the way: the disk, the home (so the default target) and the menus.
disk="$work/install disk"
export HOME="$work/home dir"
export XDG_DATA_HOME="$work/xdg data"
export XDG_CONFIG_HOME="$work/xdg config"
export XDG_RUNTIME_DIR="$work/runtime"
unset XDG_MENU_PREFIX
# The installer must draw on this X server, whatever platform the caller's shell names.
unset QT_QPA_PLATFORM SESSION_MANAGER
# No session bus: unset, the address would make libdbus autolaunch one that outlives the test.
export DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir -p "$disk" "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
for name in README.1ST CALC.ELP SETUP QUANTORA quantora.png; do
    [ -f "$source_disk/$name" ] || fail "the installation folder $source_disk has no $name"
    cp "$source_disk/$name" "$disk/"
done

# Waits for a visible window whose title is exactly $1 (a pattern), focuses it, photographs
# the screen as $3 when that is given, and presses Return.
press_return_on() {
    local window
    window=$(timeout "${2:-$wait_limit}" xdotool search --sync --onlyvisible --name "^$1\$" | head -n1) \
        || fail "no window \"$1\""
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 0.3
    [ -z "${3:-}" ] || shot "$3"
    xdotool key Return
}

(cd "$disk" && exec ./SETUP) &
setup_pid=$!
pids+=("$setup_pid")

press_return_on "Installation" "$wait_limit" 1-DrivesDlg
if [ -n "$shots_dir" ]; then
    timeout "$wait_limit" xdotool search --sync --onlyvisible --name '^Installing Quantora' >/dev/null \
        || fail "no copy dialog"
    # Into the pause after the third file: the overall gauge stands part-way.
    sleep 5
    shot 2-CopyDlg
fi
# The copy pauses 2 seconds after each of the four files.
press_return_on "Program Manager Group Installation" "$wait_limit" 3-GroupDlg
press_return_on "Information"

wait_ended "$setup_pid" "$wait_limit" || fail "SETUP did not end after the last box"
[ "$ended_code" -eq 0 ] || fail "SETUP exited with status $ended_code"
echo "SETUP ended with status 0"

target="$HOME/QUANTORA"
for name in README.1ST CALC.ELP SETUP QUANTORA quantora.png; do
    cmp -s "$disk/$name" "$target/$name" || fail "$name not installed intact"
done
[ -x "$target/QUANTORA" ] && [ -x "$target/SETUP" ] || fail "programs lost their executable bit"

group="quantora-group-Quantora"
menu="$XDG_CONFIG_HOME/menus/applications-merged/$group.menu"
directory="$XDG_DATA_HOME/desktop-directories/$group.directory"
item="$XDG_DATA_HOME/applications/$group-Quantora.desktop"
readme="$XDG_DATA_HOME/applications/$group-README_2E1ST.desktop"
for file in "$menu" "$directory" "$item" "$readme"; do
    [ -f "$file" ] || fail "missing menu file $file"
done
for file in "$directory" "$item" "$readme"; do
    out=$(desktop-file-validate "$file" 2>&1) || fail "desktop-file-validate rejects $file: $out"
    case "$out" in *error:*) fail "desktop-file-validate: $out" ;; esac
done
grep -qxF "Exec=\"$target/QUANTORA\"" "$item" || fail "calculator item: $(grep Exec "$item")"
icon_name=$(sed -n 's/^Icon=//p' "$item")
[ -n "$icon_name" ] && [ -f "$XDG_DATA_HOME/icons/hicolor/48x48/apps/$icon_name.png" ] \
    || fail "calculator item has no icon in the icon theme: Icon=$icon_name"
grep -qF "\"$target/README.1ST\"" "$readme" || fail "read-me item: $(grep Exec "$readme")"
echo "installed files and menu entries are in place"

# The installed calculator, started from its directory, shows the help page it reads from the
# CALC.ELP beside it: Help once for help mode, Help again for its own page.
(cd "$target" && exec ./QUANTORA) &
calc_pid=$!
pids+=("$calc_pid")
calc_window=$(timeout "$wait_limit" xdotool search --sync --onlyvisible --pid "$calc_pid" | head -n1) \
    || fail "the installed QUANTORA shows no window"
sleep 1
xdotool windowfocus --sync "$calc_window" 2>/dev/null || true
# The Help key's place, as the installed program reports it.
read -r _ _ _ help_x help_y help_w help_h < <(QT_QPA_PLATFORM=offscreen "$target/QUANTORA" --layout \
    2> /dev/null | grep '^place calculator1 SpeedButton2 ')
[ -n "$help_h" ] || fail "the installed QUANTORA --layout names no Help key"
for _ in 1 2; do
    xdotool mousemove --window "$calc_window" $((help_x + help_w / 2)) $((help_y + help_h / 2)) click 1
    sleep 0.5
done
help_window=$(timeout "$wait_limit" xdotool search --sync --onlyvisible --name '^Help$' | head -n1) \
    || fail "no help window from the installed QUANTORA"
xdotool windowfocus --sync "$help_window" 2>/dev/null || true
geometry=$(xdotool getwindowgeometry --shell "$help_window")
eval "$geometry"
xdotool mousemove --window "$help_window" $((WIDTH / 2)) $((HEIGHT / 3)) click 1
xdotool key ctrl+a ctrl+c
expected=$(grep -a -m1 '^1=' "$target/CALC.ELP" | sed 's/^1=//; s/\r$//')
[ -n "$expected" ] || fail "the installed CALC.ELP has no first line"
help_text=
help_copied() {
    help_text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
    [[ "$help_text" == *"$expected"* ]]
}
wait_limit=20 wait_until help_copied || fail "help window text does not show CALC.ELP's first line: $help_text"
echo "the installed QUANTORA read its CALC.ELP: \"$expected\""
