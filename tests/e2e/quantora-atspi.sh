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
for tool in Xvfb xdotool xclip dbus-daemon dbus-send "$python"; do
    command -v "$tool" > /dev/null || { echo "missing tool: $tool" >&2; exit 2; }
done
"$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' \
    || { echo "missing the AT-SPI bindings (python3-pyatspi)" >&2; exit 2; }

source "$here/../support/session.sh"
work=$scratch
calc_pid=""
end_calculator() { [ -n "$calc_pid" ] && kill "$calc_pid" 2> /dev/null && wait "$calc_pid" 2> /dev/null; }
trap 'end_calculator; session_cleanup' EXIT

mkdir -p "$work/program" "$work/cwd"
cp "$quantora" "$work/program/QUANTORA"
cp "$helpfile" "$work/program/CALC.ELP"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
start_xvfb
# The services this bus may start: the accessibility bus, and the settings service its
# launcher reads whether accessibility is on from (without it no application registers).
start_bus org.a11y.Bus ca.desrt.dconf

# What a screen reader does when it starts: the accessibility bus comes up by activation and
# every toolkit is told that assistive technology listens.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true > /dev/null || { echo "no accessibility bus" >&2; exit 1; }

(cd "$work/cwd" && exec "$work/program/QUANTORA") > "$work/calc.log" 2>&1 &
calc_pid=$!
wid=$(wait_until xdotool search --onlyvisible --name '^Quantora$' && xdotool search --onlyvisible --name '^Quantora$' | head -1)
[ -n "${wid:-}" ] || { echo "no calculator window: $(tail -3 "$work/calc.log")" >&2; exit 1; }
xdotool windowfocus --sync "$wid" 2> /dev/null || xdotool windowfocus "$wid"
sleep 0.3

"$python" "$here/atspi-walk.py"
rc=$?
[ $rc -eq 0 ] || sed 's/^/    program: /' "$work/calc.log" | tail -5
exit $rc
