#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The calculator and SETUP as native Wayland clients of weston's headless compositor: the
# window's app id is the application id, a second start hands over and exits 0 while the
# first stays, SIGTERM writes the settings, and SETUP opens its windows there.
#   wayland.sh INSTALL_DISK_DIR APP_ID
disk=${1:?usage: wayland.sh INSTALL_DISK_DIR APP_ID}
id=${2:?}
source "$(dirname "$0")/../support/session.sh"
start_weston
start_bus
export QT_QPA_PLATFORM=wayland # no fallback: without the Wayland plugin Qt gives up

program="$scratch/program"
mkdir "$program"
cp "$disk/QUANTORA" "$disk/CALC.ELP" "$program/"
# WAYLAND_DEBUG shows the requests the client sends to the compositor.
WAYLAND_DEBUG=client "$program/QUANTORA" > "$scratch/first.log" 2>&1 &
first=$!
if ! wait_until owns_name "$id" "$first"; then
    fail "the calculator did not start on Wayland: $(grep -v '^\[' "$scratch/first.log" | tail -5)"
    finish
    exit
fi
ok "the calculator runs on Wayland and owns $id"
check "its window's app id is $id" wait_until grep -qF "set_app_id(\"$id\")" "$scratch/first.log"
check "its window is titled Quantora" grep -qF 'set_title("Quantora")' "$scratch/first.log"

XDG_ACTIVATION_TOKEN=token-of-the-second-start WAYLAND_DEBUG=client timeout "$wait_limit" "$program/QUANTORA" > "$scratch/second.log" 2>&1
check "a second start exits with 0" test $? -eq 0
check "... while the first stays" kill -0 "$first"
check "... and still owns the name" owns_name "$id" "$first"
check "... and the second opened no window" test -z "$(grep -F 'set_app_id' "$scratch/second.log")"

kill -TERM "$first"
wait_ended "$first" 30 || { kill -KILL "$first"; ended_code="none within 30 s"; }
check "SIGTERM ends the calculator with 0" test "$ended_code" = 0
check "... after it wrote its settings" grep -qs "HintOn=1" "$program/CUSTOM.INI"

setup="$scratch/disk"
cp -r "$disk" "$setup"
(cd "$setup" && WAYLAND_DEBUG=client exec ./SETUP) > "$scratch/setup.log" 2>&1 &
setup_pid=$!
check "SETUP opens its windows on Wayland" wait_until grep -qF 'xdg_toplevel@' "$scratch/setup.log"
sleep 1
check "... and keeps running there" kill -0 "$setup_pid"
kill "$setup_pid" 2> /dev/null
wait "$setup_pid" 2> /dev/null
grep -v '^\[' "$scratch/setup.log" | grep -i 'error\|could not' | sed 's/^/  SETUP: /'
finish
