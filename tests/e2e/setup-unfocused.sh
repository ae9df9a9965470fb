#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SETUP where no window it opens becomes the active one: as a native client of weston's
# headless compositor (wayland), or on X under openbox told not to focus new windows
# (x11-no-focus). Its defaults are accepted over the accessibility bus, where no key needs
# the focus; the calculator item it writes must name the installed program, and GLib's
# launcher must start it.
#   setup-unfocused.sh INSTALL_DISK_DIR wayland|x11-no-focus
disk=${1:?usage: setup-unfocused.sh INSTALL_DISK_DIR wayland|x11-no-focus}
desktop=${2:?usage: setup-unfocused.sh INSTALL_DISK_DIR wayland|x11-no-focus}
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
"$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2> /dev/null \
    || { echo "missing the AT-SPI bindings (python3-pyatspi)" >&2; exit 2; }
source "$here/../support/session.sh"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON XDG_MENU_PREFIX
case "$desktop" in
    wayland)
        start_weston
        export QT_QPA_PLATFORM=wayland
        ;;
    x11-no-focus)
        start_xvfb
        sed 's|<focusNew>yes</focusNew>|<focusNew>no</focusNew>|' /etc/xdg/openbox/rc.xml > "$scratch/rc.xml"
        grep -q '<focusNew>no</focusNew>' "$scratch/rc.xml" || { echo "openbox's rc.xml has no focusNew" >&2; exit 2; }
        openbox --sm-disable --config-file "$scratch/rc.xml" > "$scratch/openbox.log" 2>&1 &
        session_pids+=($!)
        wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
        wait_until wm_running || { echo "openbox did not start" >&2; exit 1; }
        export QT_QPA_PLATFORM=xcb
        ;;
    *)
        echo "unknown desktop: $desktop" >&2
        exit 2
        ;;
esac
start_bus org.a11y.Bus ca.desrt.dconf
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true > /dev/null || { echo "no accessibility bus" >&2; exit 1; }

setup="$scratch/disk"
cp -r "$disk" "$setup"
(cd "$setup" && exec ./SETUP) > "$scratch/setup.log" 2>&1 &
setup_pid=$!
"$python" "$here/setup-atspi.py"
check "SETUP's defaults were accepted over the accessibility bus" test $? -eq 0
wait_ended "$setup_pid" 60 || { kill "$setup_pid"; fail "SETUP did not end: $(tail -3 "$scratch/setup.log")"; }

target="$HOME/QUANTORA"
item="$XDG_DATA_HOME/applications/quantora-group-Quantora-Quantora.desktop"
check "SETUP wrote the calculator item" test -f "$item"
check "... whose command is the installed program" grep -qxF "Exec=$target/QUANTORA" "$item"

program_pid() {
    local exe
    for exe in /proc/[0-9]*/exe; do
        [ "$(readlink "$exe" 2> /dev/null)" = "$target/QUANTORA" ] || continue
        exe=${exe#/proc/}
        echo "${exe%/exe}"
        return 0
    done
    return 1
}
gio launch "$item" > "$scratch/launch.log" 2>&1
if wait_until program_pid > /dev/null; then
    pid=$(program_pid)
    ok "gio launch starts the installed calculator"
    kill -TERM "$pid"
    wait_limit=30 check "... which ends on SIGTERM" wait_until gone "$pid"
else
    fail "gio launch started nothing: $(cat "$scratch/launch.log")"
fi
finish
