# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the shell tests of the real programs: a scratch folder with its own HOME and XDG
# folders, and on request a private session bus, X server or headless Wayland compositor, all
# gone when the test ends. Checks report "ok:" or "FAIL:"; finish gives the exit code.
set -uo pipefail

session_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$session_support/wait.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quantora-test.XXXXXX")
chmod 755 "$scratch"
session_pids=()
failures=0

session_cleanup() {
    local pid
    for pid in "${session_pids[@]}"; do kill "$pid" 2> /dev/null; done
    for pid in "${session_pids[@]}"; do wait "$pid" 2> /dev/null; done
    # A forked bus daemon is no child of this shell: wait for it to be gone all the same.
    for pid in "${session_pids[@]}"; do wait_limit=10 wait_until gone "$pid"; done
    rm -rf "$scratch"
}
trap session_cleanup EXIT
# A test killed by its time-out still takes its servers with it.
trap 'exit 143' TERM
trap 'exit 130' INT

ok() { echo "ok: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# check DESCRIPTION COMMAND...: ok when the command succeeds; a failure also returns 1.
check() {
    local what=$1
    shift
    if "$@"; then ok "$what"; else fail "$what"; return 1; fi
}
finish() { [ "$failures" -eq 0 ]; }

mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" LC_ALL=C.UTF-8
export XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME="$scratch/home/.local/share"
export XDG_CACHE_HOME="$scratch/home/.cache"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER
unset XDG_ACTIVATION_TOKEN DESKTOP_STARTUP_ID
# No session bus until start_bus: unset, the address would make libdbus and GLib autolaunch a
# bus daemon of their own (dbus-x11's dbus-launch) that outlives the test.
export DBUS_SESSION_BUS_ADDRESS=disabled:

# owns_name NAME PID: whether the process owns the bus name.
owns_name() { [ "$(name_owner_pid "$1")" = "$2" ]; }

# start_bus [SERVICE...]: a session bus for this test, on which only the services named (from
# /usr/share/dbus-1/services) can be started; with as_user set (a setpriv command line), that
# user's, which name_owner_pid then asks as that user.
as_user=()
start_bus() {
    local address pid services="$scratch/bus-services" service
    mkdir -p "$services"
    for service in "$@"; do
        cp "/usr/share/dbus-1/services/$service.service" "$services/" \
            || { echo "no D-Bus service $service" >&2; exit 1; }
    done
    cat > "$scratch/bus.conf" << CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>$session_support/session-bus.conf</include>
  <servicedir>$services</servicedir>
</busconfig>
CONF
    chmod -R a+rX "$services" "$scratch/bus.conf"
    { read -r address && read -r pid; } < <("${as_user[@]}" dbus-daemon --config-file="$scratch/bus.conf" \
        --fork --print-address=1 --print-pid=1) || { echo "dbus-daemon did not start" >&2; exit 1; }
    export DBUS_SESSION_BUS_ADDRESS=$address
    session_pids+=("$pid")
}

# The pid of the process owning a bus name, nothing when no process does.
name_owner_pid() {
    "${as_user[@]}" dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$1" 2> /dev/null \
        | awk '/uint32/ {print $2}'
}

start_xvfb() {
    mkfifo "$scratch/displayfd"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$scratch/displayfd" 2> "$scratch/xvfb.log" &
    session_pids+=($!)
    local number
    read -r -t "$wait_limit" number < "$scratch/displayfd" || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$number"
}

# weston with its headless backend; WAYLAND_DISPLAY names its socket in XDG_RUNTIME_DIR.
start_weston() {
    export WAYLAND_DISPLAY=quantora-test-wayland
    weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
        --no-config > "$scratch/weston.log" 2>&1 &
    session_pids+=($!)
    wait_until test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" \
        || { echo "weston did not start: $(tail -3 "$scratch/weston.log")" >&2; exit 1; }
}
