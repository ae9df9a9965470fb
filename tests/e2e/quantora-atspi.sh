#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The calculator as a screen reader meets it: its own X server, a private session bus with the
# accessibility bus on it (at-spi2-core), accessibility switched on as a screen reader does,
# then atspi-walk.py reads the windows over AT-SPI and drives them with real keys.
#   quantora-atspi.sh QUANTORA CALC.ELP
set -uo pipefail

quantora=${1:?usage: quantora-atspi.sh QUANTORA CALC.ELP}
helpfile=${2:?usage: quantora-atspi.sh QUANTORA CALC.ELP}
here=$(cd "$(dirname "$0")" && pwd)

# The system's Python: the accessibility bindings are Debian packages.
python=/usr/bin/python3
for tool in Xvfb xdotool dbus-daemon dbus-send "$python"; do
    command -v "$tool" > /dev/null || { echo "missing tool: $tool" >&2; exit 2; }
done
"$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' \
    || { echo "missing the AT-SPI bindings (python3-pyatspi)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quantora-atspi.XXXXXX")
xvfb_pid="" dbus_pid="" calc_pid=""
cleanup() {
    [ -n "$calc_pid" ] && kill "$calc_pid" 2> /dev/null && wait "$calc_pid" 2> /dev/null
    [ -n "$dbus_pid" ] && kill "$dbus_pid" 2> /dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/program" "$work/home" "$work/runtime" "$work/cwd"
chmod 700 "$work/runtime"
cp "$quantora" "$work/program/QUANTORA"
cp "$helpfile" "$work/program/CALC.ELP"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON

fifo="$work/displayfd"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$fifo" 2> "$work/xvfb.log" &
xvfb_pid=$!
read -r -t 20 number < "$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
{ read -r DBUS_SESSION_BUS_ADDRESS && read -r dbus_pid; } \
    < <(dbus-daemon --session --fork --print-address=1 --print-pid=1) \
    || { echo "dbus-daemon did not start" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS

# What a screen reader does when it starts: the accessibility bus comes up by activation and
# every toolkit is told that assistive technology listens.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true > /dev/null || { echo "no accessibility bus" >&2; exit 1; }

(cd "$work/cwd" && exec "$work/program/QUANTORA") > "$work/calc.log" 2>&1 &
calc_pid=$!
for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^Quantora$' 2> /dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.1
done
[ -n "${wid:-}" ] || { echo "no calculator window: $(tail -3 "$work/calc.log")" >&2; exit 1; }
xdotool windowfocus --sync "$wid" 2> /dev/null || xdotool windowfocus "$wid"
sleep 0.3

"$python" "$here/atspi-walk.py"
rc=$?
[ $rc -eq 0 ] || sed 's/^/    program: /' "$work/calc.log" | tail -5
exit $rc
