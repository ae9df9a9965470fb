#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end tests of the real QUANTORA in a real X server.
#   quantora-e2e.sh QUANTORA CALC.ELP [CASE...]     (no CASE: every case)
# Each case gets its own Xvfb on a free display, a program directory holding copies of
# QUANTORA and CALC.ELP, and its own HOME and runtime directory, so cases can run in parallel
# and never touch the user's files. The calculator is driven with xdotool (XTEST input) and
# its tape read from the clipboard after the Copy key.
set -uo pipefail

quantora=${1:?usage: quantora-e2e.sh QUANTORA CALC.ELP [CASE...]}
helpfile=${2:?usage: quantora-e2e.sh QUANTORA CALC.ELP [CASE...]}
shift 2
all_cases=(keyboard-chain mouse-function-key memory-survives-restart second-start-raises-first
    dialog-solve-to-tape help-mode-topic)
[ $# -gt 0 ] || set -- "${all_cases[@]}"

for tool in Xvfb xdotool xclip xwininfo xmessage dbus-daemon; do
    command -v "$tool" > /dev/null || { echo "missing tool: $tool" >&2; exit 2; }
done

# Client positions of the keys used here, from the window's layout tables: Panel2 lies at
# (4, 56) in the main panel, the financial group at (2, 1) in Panel2.
declare -A key_x key_y key_w key_h
place() { key_x[$1]=$2; key_y[$1]=$3; key_w[$1]=$4; key_h[$1]=$5; }
place ButtonOff 136 32 40 20
place ButtonCopy 337 428 51 20
place ButtonEnter 126 428 50 20
place ButtonStore $((4 + 4)) $((56 + 248)) 40 21
place ButtonRecall $((4 + 46)) $((56 + 248)) 40 21
place ButtonSquareRoot $((4 + 130)) $((56 + 225)) 40 21
place ProfitButton $((4 + 2 + 49)) $((56 + 1 + 83)) 76 21
place SpeedButton 5 428 53 19
# The pricing dialog's controls, in its client area.
place SellEnter 152 64 130 30
place ProfitEnter 152 104 130 30
place SolveButton 54 154 75 26
place CloseButton 138 154 75 26
# The help window's controls.
place HelpMemo 0 0 350 180
place HelpOK 138 188 73 25

base_tmp=${TMPDIR:-/tmp}
work=""
xvfb_pid=""
dbus_pid=""
calc_pid=""
failure=""

fail() {
    [ -n "$failure" ] || failure="$*"
    return 1
}

cleanup_case() {
    [ -n "$calc_pid" ] && kill "$calc_pid" 2> /dev/null && wait "$calc_pid" 2> /dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
    [ -n "$dbus_pid" ] && kill "$dbus_pid" 2> /dev/null
    calc_pid=""
    xvfb_pid=""
    dbus_pid=""
    [ -n "$work" ] && rm -rf "$work"
    work=""
}

setup_case() {
    work=$(mktemp -d "$base_tmp/quantora-e2e.XXXXXX") || { fail "no temporary directory"; return 1; }
    mkdir -p "$work/program" "$work/home" "$work/runtime" "$work/tmp" "$work/cwd"
    chmod 700 "$work/runtime"
    cp "$quantora" "$work/program/QUANTORA"
    cp "$helpfile" "$work/program/CALC.ELP"
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp"
    export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
    export XDG_CACHE_HOME="$work/home/.cache" LC_ALL=C.UTF-8
    unset QT_QPA_PLATFORM SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS

    # -displayfd makes the server pick a free display number and tell us which.
    local fifo="$work/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$fifo" 2> "$work/xvfb.log" &
    xvfb_pid=$!
    local number
    if ! read -r -t 20 number < "$fifo"; then
        fail "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
        return 1
    fi
    export DISPLAY=":$number"
    # A session bus of the case's own: the running calculator is found by its name there.
    { read -r DBUS_SESSION_BUS_ADDRESS && read -r dbus_pid; } \
        < <(dbus-daemon --session --fork --print-address=1 --print-pid=1) \
        || { fail "dbus-daemon did not start"; return 1; }
    export DBUS_SESSION_BUS_ADDRESS
}

# start_calc: starts the program from the case's working directory, waits for its window.
start_calc() {
    (cd "$work/cwd" && exec "$work/program/QUANTORA") > "$work/calc.log" 2>&1 &
    calc_pid=$!
    calc_wid=$(wait_window '^Quantora$') || { fail "no calculator window: $(tail -3 "$work/calc.log")"; return 1; }
    focus "$calc_wid"
}

wait_window() {
    local wid
    for _ in $(seq 100); do
        wid=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1)
        [ -n "$wid" ] && { echo "$wid"; return 0; }
        sleep 0.1
    done
    return 1
}

focus() {
    xdotool windowfocus --sync "$1" 2> /dev/null || xdotool windowfocus "$1"
    sleep 0.3
}

# click WINDOW KEY: a left click at the middle of the key, found from the window's position.
click() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    local x=$((X + key_x[$2] + key_w[$2] / 2)) y=$((Y + key_y[$2] + key_h[$2] / 2))
    xdotool mousemove --sync "$x" "$y" click 1
    sleep 0.3
}

type_text() {
    xdotool type --delay 60 "$1"
    sleep 0.3
}

press() {
    xdotool key --delay 60 "$@"
    sleep 0.3
}

# expect_tape LINE...: presses Copy and waits until the clipboard holds exactly these lines.
expect_tape() {
    local expected seen=""
    expected=$(printf '%s\n' "$@")
    click "$calc_wid" ButtonCopy
    for _ in $(seq 30); do
        seen=$(timeout 2 xclip -o -selection clipboard 2> /dev/null | tr -d '\r')
        [ "$seen" = "$expected" ] && return 0
        sleep 0.1
    done
    fail "tape is [$(echo "$seen" | paste -sd'|')], expected [$(echo "$expected" | paste -sd'|')]"
}

# off: presses Off and expects the program to end with exit code 0.
off() {
    click "$calc_wid" ButtonOff
    local rc
    for _ in $(seq 100); do
        if ! kill -0 "$calc_pid" 2> /dev/null; then
            wait "$calc_pid"
            rc=$?
            calc_pid=""
            [ "$rc" -eq 0 ] || fail "Off ended the program with exit code $rc: $(tail -3 "$work/calc.log")"
            return
        fi
        sleep 0.1
    done
    fail "the program did not end after Off"
}

case_keyboard-chain() {
    start_calc || return
    type_text "2+3"
    press Return
    expect_tape "2" "+" "3" "= 5" || return
    off
}

case_mouse-function-key() {
    start_calc || return
    type_text "2"
    click "$calc_wid" ButtonSquareRoot
    expect_tape "Sqrt(2)" "= 1.4142135623731" || return
    off
}

case_memory-survives-restart() {
    start_calc || return
    type_text "12.5"
    click "$calc_wid" ButtonStore
    type_text "3"
    off || return
    grep -q '^Memory Loc\. 3=12\.5' "$work/program/CUSTOM.INI" || { fail "CUSTOM.INI lacks location 3: $(tr -d '\r' < "$work/program/CUSTOM.INI" 2> /dev/null | paste -sd'|')"; return; }
    start_calc || return
    click "$calc_wid" ButtonRecall
    type_text "3"
    # A digit that completes a memory key leaves the focus on Rec, so Enter would press Rec.
    click "$calc_wid" ButtonEnter
    expect_tape "12.5" "= 12.5" || return
    off
}

# stacked_above LOWER UPPER. Without a window manager the stacking order is the X server's
# own: xwininfo lists the root's children from the top down.
stacked_above() {
    local order lower upper
    order=$(xwininfo -root -children | awk '/^ +0x/ {print $1}')
    lower=$(echo "$order" | grep -n -x "$(printf '0x%x' "$1")" | cut -d: -f1)
    upper=$(echo "$order" | grep -n -x "$(printf '0x%x' "$2")" | cut -d: -f1)
    [ -n "$lower" ] && [ -n "$upper" ] && [ "$upper" -lt "$lower" ]
}

case_second-start-raises-first() {
    start_calc || return
    xmessage -geometry 600x500+200+100 "covering window" &
    local cover_pid=$! cover
    cover=$(wait_window '^xmessage$') || { kill "$cover_pid"; fail "no covering window"; return; }
    stacked_above "$calc_wid" "$cover" || { kill "$cover_pid"; fail "the covering window is not on top"; return; }

    (cd "$work/cwd" && timeout 20 "$work/program/QUANTORA") > "$work/second.log" 2>&1
    local rc=$?
    sleep 0.5
    local windows raised=yes
    windows=$(xdotool search --onlyvisible --name '^Quantora$' | wc -l)
    stacked_above "$cover" "$calc_wid" || raised=no
    kill "$cover_pid" 2> /dev/null
    [ "$rc" -eq 0 ] || { fail "second start ended with exit code $rc"; return; }
    [ "$windows" -eq 1 ] || { fail "$windows calculator windows after the second start"; return; }
    [ "$raised" = yes ] || { fail "the first window was not raised"; return; }
    kill -0 "$calc_pid" 2> /dev/null || { fail "the first instance ended"; return; }
    off
}

case_dialog-solve-to-tape() {
    start_calc || return
    click "$calc_wid" ProfitButton
    local dlg
    dlg=$(wait_window '^Pricing and Profit$') || { fail "the pricing dialog did not open"; return; }
    focus "$dlg"
    click "$dlg" SellEnter
    type_text "100"
    click "$dlg" ProfitEnter
    type_text "25"
    click "$dlg" SolveButton
    click "$dlg" CloseButton
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^Pricing and Profit$' > /dev/null 2>&1 || break
        sleep 0.1
    done
    focus "$calc_wid"
    expect_tape "------ Profit/Loss ------" "Cost (\$): 75.00" "Selling Price (\$): 100" \
        "Profit Margin (%): 25" || return
    off
}

case_help-mode-topic() {
    start_calc || return
    click "$calc_wid" SpeedButton
    click "$calc_wid" ButtonSquareRoot
    local help
    help=$(wait_window '^Help$') || { fail "no help window after Help and the square root key"; return; }
    focus "$help"
    # The memo is read-only but lets its text be selected and copied.
    click "$help" HelpMemo
    press ctrl+a ctrl+c
    local text first
    text=$(timeout 2 xclip -o -selection clipboard 2> /dev/null | tr -d '\r')
    first=$(tr -d '\r' < "$helpfile" | awk '/^\[square root\]$/ {s = 1; next} /^\[/ {s = 0} s && /^1=/ {sub(/^1=/, ""); print; exit}')
    [ "$(echo "$text" | head -1)" = "*** square root ***" ] || { fail "help window starts with [$(echo "$text" | head -1)]"; return; }
    [ -n "$first" ] && [ "$(echo "$text" | sed -n 2p)" = "$first" ] || { fail "help window line 1 is [$(echo "$text" | sed -n 2p)], CALC.ELP has [$first]"; return; }
    click "$help" HelpOK
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^Help$' > /dev/null 2>&1 || break
        sleep 0.1
    done
    xdotool search --onlyvisible --name '^Help$' > /dev/null 2>&1 && { fail "the help window did not close"; return; }
    # Help mode ended with the topic: the key now acts.
    focus "$calc_wid"
    type_text "9"
    click "$calc_wid" ButtonSquareRoot
    expect_tape "Sqrt(9)" "= 3" || return
    off
}

passed=0
failed=0
for name in "$@"; do
    if ! declare -F "case_$name" > /dev/null; then
        echo "FAIL $name: no such case"
        failed=$((failed + 1))
        continue
    fi
    failure=""
    if setup_case; then
        "case_$name"
    fi
    if [ -z "$failure" ]; then
        echo "PASS $name"
        passed=$((passed + 1))
    else
        echo "FAIL $name: $failure"
        [ -f "$work/calc.log" ] && sed 's/^/    program: /' "$work/calc.log" | tail -5
        failed=$((failed + 1))
    fi
    cleanup_case
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
