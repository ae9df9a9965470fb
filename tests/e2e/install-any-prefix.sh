#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` into a prefix holding blanks, "%", quotes and "$": the desktop entry and the
# D-Bus service it writes must still start the installed program, as GLib's launcher starts an
# entry (with and without a session bus) and as the bus starts a DBusActivatable application.
#   install-any-prefix.sh BUILD_DIR APP_ID
build=${1:?usage: install-any-prefix.sh BUILD_DIR APP_ID}
id=${2:?}
source "$(dirname "$0")/../support/session.sh"

prefix="$scratch/pre fix %u \"quoted\" it's \$HOME"
cmake --install "$build" --prefix "$prefix" > "$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; exit 1; }
program="$prefix/bin/quantora"
entry="$prefix/share/applications/$id.desktop"
check "desktop-file-validate accepts the entry" test -z "$(desktop-file-validate "$entry" 2>&1)"

# The calculator started from the prefix, as a pid, once one runs.
started_pid() {
    local exe pid
    for exe in /proc/[0-9]*/exe; do
        [ "$(readlink "$exe" 2> /dev/null)" = "$program" ] || continue
        pid=${exe#/proc/}
        echo "${pid%/exe}"
        return 0
    done
    return 1
}

# end_started WHAT: the calculator started for WHAT runs the installed program; it is ended.
end_started() {
    local pid
    if ! wait_until started_pid > /dev/null; then
        fail "$1 started nothing: $(cat "$scratch/launch.log")"
        return
    fi
    pid=$(started_pid)
    ok "$1 starts $program"
    kill -TERM "$pid"
    wait_limit=30 check "... which ends on SIGTERM" wait_until gone "$pid"
}

# No session bus: GLib runs the entry's command line.
QT_QPA_PLATFORM=offscreen gio launch "$entry" > "$scratch/launch.log" 2>&1
end_started "gio launch without a session bus"

# A bus that knows the prefix's service: GLib activates the DBusActivatable entry through it.
cat > "$scratch/activation.conf" << CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>$session_support/session-bus.conf</include>
  <servicedir>$prefix/share/dbus-1/services</servicedir>
</busconfig>
CONF
{ read -r address && read -r bus_pid; } < <(env QT_QPA_PLATFORM=offscreen \
    dbus-daemon --config-file="$scratch/activation.conf" --fork --print-address=1 --print-pid=1)
session_pids+=("$bus_pid")
export DBUS_SESSION_BUS_ADDRESS=$address
QT_QPA_PLATFORM=offscreen gio launch "$entry" > "$scratch/launch.log" 2>&1
end_started "gio launch through the session bus"
gdbus call --session --dest "$id" --object-path "/${id//.//}" \
    --method org.freedesktop.Application.Activate "{}" > "$scratch/launch.log" 2>&1
end_started "D-Bus activation of $id"
finish
