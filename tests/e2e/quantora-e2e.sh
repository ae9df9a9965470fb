#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end tests of the real QUANTORA in a real X server.
#   quantora-e2e.sh QUANTORA CALC.ELP [CASE...]     (no CASE: every case)
# Each case gets its own Xvfb on a free display, a program directory holding copies of
# QUANTORA and CALC.ELP, and its own HOME and runtime directory, so cases can run in parallel
# and never touch the user's files. The calculator is driven with xdotool (XTEST input) and
# its tape read from the clipboard after the Copy key.
set -uo pipefail
support=$(cd "$(dirname "$0")/../support" && pwd)
source "$support/wait.sh"

quantora=${1:?usage: quantora-e2e.sh QUANTORA CALC.ELP [CASE...]}
helpfile=${2:?usage: quantora-e2e.sh QUANTORA CALC.ELP [CASE...]}
shift 2
all_cases=(keyboard-chain mouse-function-key memory-survives-restart second-start-raises-first
    dialog-solve-to-tape help-mode-topic tab-to-loan-opens-dialog tab-to-square-root copy-display
    paste-comma-number paste-not-a-number fast-mnemonic-log fast-mnemonic-store
    loan-schedule-copy-save settings-kept-without-window-manager layout-colours-under-dark-theme
    tape-twice-gives-first-size framed-and-centred-under-openbox cash-flow-paste-solve-open
    comma-locale-dialog-fields comma-locale-memory-form comma-locale-grouping-typed
    paste-exponent-then-digit)
all_cases+=(exact-cents-on-tape function-inside-chain replaced-operator-on-tape)
all_cases+=(loan-number-of-payments loan-schedule-extra-payment loan-edit-greys-schedule)
[ $# -gt 0 ] || set -- "${all_cases[@]}"

for tool in Xvfb xdotool xclip xwininfo xmessage dbus-daemon xprop import openbox; do
    command -v "$tool" > /dev/null || { echo "missing tool: $tool" >&2; exit 2; }
done

# Where each control lies, in its window's client area, and the calculator's tab order, as the
# program itself reports them: nothing here is a copy of the layout tables.
declare -A key_x key_y key_w key_h
layout=$(QT_QPA_PLATFORM=offscreen "$quantora" --layout 2> /dev/null) \
    || { echo "$quantora --layout failed" >&2; exit 2; }
# Later windows win where two use one name: the pricing dialog's SolveButton and CloseButton.
for window in calculator1 TLoanForm THelpForm TCashFlowForm TPricingForm; do
    while read -r _ _ name x y w h; do
        # A radio item spans its group, over the field beside it: it is clicked on its button,
        # at its left end.
        [[ $name == *GroupItem* ]] && w=40
        key_x[$name]=$x key_y[$name]=$y key_w[$name]=$w key_h[$name]=$h
    done < <(grep "^place $window " <<< "$layout")
done
read -r -a tab_order < <(grep '^tab calculator1 ' <<< "$layout" | cut -d' ' -f3-)
[ "${#tab_order[@]}" -gt 0 ] && [ -n "${key_x[ButtonEnter]:-}" ] \
    || { echo "$quantora --layout gave no calculator layout" >&2; exit 2; }

base_tmp=${TMPDIR:-/tmp}
work=""
xvfb_pid=""
dbus_pid=""
calc_pid=""
wm_pid=""
failure=""

fail() {
    [ -n "$failure" ] || failure="$*"
    return 1
}

cleanup_case() {
    [ -n "$calc_pid" ] && kill "$calc_pid" 2> /dev/null && wait "$calc_pid" 2> /dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2> /dev/null && wait "$wm_pid" 2> /dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
    [ -n "$dbus_pid" ] && kill "$dbus_pid" 2> /dev/null
    calc_pid=""
    wm_pid=""
    xvfb_pid=""
    dbus_pid=""
    [ -n "$work" ] && rm -rf "$work"
    work=""
}

# A run killed by its time-out still ends the servers of the case it was in.
trap cleanup_case EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

setup_case() {
    work=$(mktemp -d "$base_tmp/quantora-e2e.XXXXXX") || { fail "no temporary directory"; return 1; }
    mkdir -p "$work/program" "$work/home" "$work/runtime" "$work/tmp" "$work/cwd"
    chmod 700 "$work/runtime"
    cp "$quantora" "$work/program/QUANTORA"
    cp "$helpfile" "$work/program/CALC.ELP"
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp"
    export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
    export XDG_CACHE_HOME="$work/home/.cache" LC_ALL=C.UTF-8
    unset QT_QPA_PLATFORM SESSION_MANAGER
    # Until the case's own bus runs: unset, the address would make libdbus autolaunch a bus.
    export DBUS_SESSION_BUS_ADDRESS=disabled:

    # -displayfd makes the server pick a free display number and tell us which.
    local fifo="$work/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$fifo" 2> "$work/xvfb.log" &
    xvfb_pid=$!
    local number
    if ! read -r -t "$wait_limit" number < "$fifo"; then
        fail "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
        return 1
    fi
    export DISPLAY=":$number"
    # A session bus of the case's own: the running calculator is found by its name there.
    { read -r DBUS_SESSION_BUS_ADDRESS && read -r dbus_pid; } \
        < <(dbus-daemon --config-file="$support/session-bus.conf" --fork --print-address=1 --print-pid=1) \
        || { fail "dbus-daemon did not start"; return 1; }
    export DBUS_SESSION_BUS_ADDRESS
}

# launch_calc [VAR=value...]: starts the program from the case's working directory, with the
# variables given, and waits for its window without giving it the focus.
launch_calc() {
    (cd "$work/cwd" && exec env "$@" "$work/program/QUANTORA") > "$work/calc.log" 2>&1 &
    calc_pid=$!
    calc_wid=$(wait_window '^Quantora$') || { fail "no calculator window: $(tail -3 "$work/calc.log")"; return 1; }
}

# start_calc [VAR=value...]: launch_calc, then the focus to the window.
start_calc() {
    launch_calc "$@" || return 1
    focus "$calc_wid"
}

# start_wm: a window manager for the cases that drive the program by keyboard alone, as a
# desktop user would: it gives the focus to the window that comes up.
start_wm() {
    openbox --sm-disable > "$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
    wait_until wm_running && return 0
    fail "openbox did not start: $(tail -3 "$work/openbox.log")"
}

# wait_calc_end: waits for the program to end and expects exit code 0.
wait_calc_end() {
    wait_ended "$calc_pid" "$wait_limit" || { fail "the program did not end within $wait_limit s"; return; }
    calc_pid=""
    [ "$ended_code" -eq 0 ] || fail "the program ended with exit code $ended_code: $(tail -3 "$work/calc.log")"
}

# client_geometry WINDOW: sets X Y WIDTH HEIGHT of the window's client area on the screen.
client_geometry() {
    local info
    info=$(xwininfo -id "$1")
    X=$(echo "$info" | awk '/Absolute upper-left X/ {print $NF}')
    Y=$(echo "$info" | awk '/Absolute upper-left Y/ {print $NF}')
    WIDTH=$(echo "$info" | awk '/Width:/ {print $NF}')
    HEIGHT=$(echo "$info" | awk '/Height:/ {print $NF}')
}

# shoot WINDOW FILE: a picture of the window's client area as the screen shows it.
shoot() {
    local X Y WIDTH HEIGHT
    client_geometry "$1"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}

# shoot_settled WINDOW FILE: the picture once the window has stopped changing, two pictures
# half a second apart alike, so a program slowed by a busy machine has finished painting.
same_twice() {
    sleep 0.5
    shoot "$1" "$2.next.png"
    [ "$(compare -metric AE "$2" "$2.next.png" /dev/null 2>&1)" = 0 ] && return 0
    mv "$2.next.png" "$2"
    return 1
}
shoot_settled() {
    shoot "$1" "$2"
    wait_limit=30 wait_until same_twice "$1" "$2"
    rm -f "$2.next.png"
}

# pixel FILE X Y: the colour of one pixel as "r,g,b".
pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | awk 'NR == 2 {print $2}' | tr -d '()' | cut -d, -f1-3
}

# wait_window TITLE-PATTERN: prints the id of the first visible window so titled, once one is.
window_shown() { xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; }
wait_window() {
    wait_until window_shown "$1" || return 1
    xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1
}

# wait_window_gone TITLE-PATTERN: until no visible window is so titled.
wait_window_gone() { wait_until eval "! window_shown '$1'"; }

focus() {
    xdotool windowfocus --sync "$1" 2> /dev/null || xdotool windowfocus "$1"
    sleep 0.3
}

# click WINDOW KEY: a left click at the middle of the key. The position is given relative to
# the window: under a window manager getwindowgeometry counts the frame's offset twice.
click() {
    local x=$((key_x[$2] + key_w[$2] / 2)) y=$((key_y[$2] + key_h[$2] / 2))
    # A radio item spans its group, over the field beside it: its button is at the left.
    [[ $2 == *GroupItem* ]] && x=$((key_x[$2] + 8))
    xdotool mousemove --window "$1" --sync "$x" "$y" click 1
    sleep 0.3
}

# click_radio WINDOW ITEM: a left click on the item's circle. An item spans its group's
# width, and its middle can lie under the field beside it.
click_radio() {
    local x=$((key_x[$2] + 8)) y=$((key_y[$2] + key_h[$2] / 2))
    xdotool mousemove --window "$1" --sync "$x" "$y" click 1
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
# clipboard_is TEXT: whether the clipboard holds exactly TEXT; what it holds is left in seen.
clipboard_is() {
    seen=$(timeout 5 xclip -o -selection clipboard 2> /dev/null | tr -d '\r')
    [ "$seen" = "$1" ]
}

# tape_is TEXT: whether the copied tape, less the line that marks a new session, is TEXT.
tape_is() {
    seen=$(timeout 5 xclip -o -selection clipboard 2> /dev/null | tr -d '\r' | grep -v -- '^----- .* -----$')
    [ "$seen" = "$1" ]
}

expect_tape() {
    local expected seen=""
    expected=$(printf '%s\n' "$@")
    click "$calc_wid" ButtonCopy
    wait_limit=20 wait_until tape_is "$expected" && return 0
    fail "tape is [$(echo "$seen" | paste -sd'|')], expected [$(echo "$expected" | paste -sd'|')]"
}

# expect_clipboard TEXT: waits until the clipboard holds exactly TEXT.
expect_clipboard() {
    local seen=""
    wait_limit=20 wait_until clipboard_is "$1" && return 0
    fail "clipboard holds [$seen], expected [$1]"
}

# expect_display TEXT: Ctrl+C copies the display; it must read TEXT.
expect_display() {
    press ctrl+c
    expect_clipboard "$1"
}

# set_clipboard TEXT: xclip serves TEXT until another program takes the clipboard.
set_clipboard() {
    printf '%s' "$1" | xclip -selection clipboard -i
    expect_clipboard "$1"
}

# The keys in the order Tab walks them, and the number of Tabs from "=", where the focus
# rests after start-up, to KEY.
tabs_from_enter() {
    local i enter=-1 target=-1
    for i in "${!tab_order[@]}"; do
        [ "${tab_order[$i]}" = ButtonEnter ] && enter=$i
        [ "${tab_order[$i]}" = "$1" ] && target=$i
    done
    echo $(((target - enter + ${#tab_order[@]}) % ${#tab_order[@]}))
}

# off: presses Off and expects the program to end with exit code 0.
off() {
    click "$calc_wid" ButtonOff
    wait_calc_end
}

case_keyboard-chain() {
    start_calc || return
    type_text "2+3"
    press Return
    expect_tape "2" "+" "3" "= 5" || return
    off
}

# Differences of typed amounts tape their exact cents.
case_exact-cents-on-tape() {
    start_calc || return
    type_text "86251.76-86250.82"
    press Return
    type_text "504.99-375-35-5-30-59.99"
    press Return
    type_text "123456789.01-123456789"
    press Return
    expect_tape "86251.76" "-" "86250.82" "= 0.94" "504.99" "-" "375" "-" "35" "-" "5" "-" \
        "30" "-" "59.99" "= 0" "123456789.01" "-" "123456789" "= 0.01" || return
    off
}

# A function inside a chain gives the second operand: 2 + Sqrt(9) = 5.
case_function-inside-chain() {
    start_calc || return
    type_text "2+9"
    click "$calc_wid" ButtonSquareRoot
    click "$calc_wid" ButtonEnter
    expect_tape "2" "+" "Sqrt(9)" "= 3" "3" "= 5" || return
    off
}

# The operator that replaced another is the one on the tape.
case_replaced-operator-on-tape() {
    start_calc || return
    type_text "2+*3"
    press Return
    expect_tape "2" "x" "3" "= 6" || return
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

    (cd "$work/cwd" && timeout "$wait_limit" "$work/program/QUANTORA") > "$work/second.log" 2>&1
    local rc=$?
    local windows raised=yes
    wait_limit=20 wait_until stacked_above "$cover" "$calc_wid" || raised=no
    windows=$(xdotool search --onlyvisible --name '^Quantora$' | wc -l)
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
    wait_window_gone '^Pricing and Profit$'
    focus "$calc_wid"
    expect_tape "------ Profit/Loss ------" "Cost (\$): 75.00" "Selling Price (\$): 100" \
        "Profit Margin (%): 25" || return
    off
}

case_help-mode-topic() {
    start_calc || return
    click "$calc_wid" SpeedButton2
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
    wait_window_gone '^Help$'
    window_shown '^Help$' && { fail "the help window did not close"; return; }
    # Help mode ended with the topic: the key now acts.
    focus "$calc_wid"
    type_text "9"
    click "$calc_wid" ButtonSquareRoot
    expect_tape "Sqrt(9)" "= 3" || return
    off
}

case_tab-to-loan-opens-dialog() {
    start_wm || return
    start_calc || return
    press $(printf 'Tab %.0s' $(seq "$(tabs_from_enter ButtonLoan)")) space
    local dlg
    dlg=$(wait_window '^Loan$') || { fail "Tab to the Loan key and Space did not open the Loan dialog"; return; }
    press Escape
    wait_window_gone '^Loan$'
    window_shown '^Loan$' && { fail "Escape did not close the Loan dialog"; return; }
    focus "$calc_wid"
    off
}

case_tab-to-square-root() {
    start_wm || return
    start_calc || return
    type_text "9"
    press $(printf 'Tab %.0s' $(seq "$(tabs_from_enter ButtonSquareRoot)")) space
    expect_display "3" || return
    expect_tape "Sqrt(9)" "= 3" || return
    off
}

case_copy-display() {
    start_wm || return
    start_calc || return
    type_text "2+3"
    press Return
    expect_display "5" || return
    # Ctrl+Insert copies too; neither is the letter C (which would clear).
    type_text "7"
    press ctrl+Insert
    expect_clipboard "7" || return
    expect_tape "2" "+" "3" "= 5" || return
    off
}

case_paste-comma-number() {
    start_wm || return
    start_calc || return
    set_clipboard " 12,5 " || return
    press ctrl+v
    expect_display "12.5" || return
    type_text "+1"
    press Return
    expect_display "13.5" || return
    set_clipboard "4" || return
    press shift+Insert
    expect_display "4" || return
    expect_tape "12.5" "+" "1" "= 13.5" || return
    off
}

# A pasted exponent is entered as its digits, so a digit typed next extends the number.
case_paste-exponent-then-digit() {
    start_wm || return
    start_calc || return
    set_clipboard "1e5" || return
    press ctrl+v
    expect_display "100000" || return
    type_text "2"
    expect_display "1000002" || return
    set_clipboard "1,234.5" || return
    press ctrl+v
    expect_display "1234.5" || return
    off
}

case_paste-not-a-number() {
    start_wm || return
    start_calc || return
    type_text "7"
    set_clipboard "abc" || return
    press ctrl+v
    # The error box carries the program's title too.
    titled_quantora() { [ "$(xdotool search --onlyvisible --name '^Quantora$' 2> /dev/null | wc -l)" "$@" ]; }
    wait_until titled_quantora -ge 2 || { fail "no error box after pasting abc"; return; }
    press Return
    wait_until titled_quantora -eq 1
    focus "$calc_wid"
    expect_display "7" || return
    off
}

# Keys 30 ms apart: a mnemonic must act before the keys typed after it.
case_fast-mnemonic-log() {
    start_calc || return
    xdotool key --delay 30 1 0 0 alt+l plus 1 Return
    sleep 0.5
    expect_display "3" || return
    expect_tape "Log(100)" "= 2" "2" "+" "1" "= 3" || return
    off
}

case_fast-mnemonic-store() {
    start_calc || return
    xdotool key --delay 30 1 2 period 5 alt+s 3
    sleep 0.5
    expect_display "12.5" || return
    off || return
    grep -q '^Memory Loc\. 3=12\.5' "$work/program/CUSTOM.INI" || fail "CUSTOM.INI lacks location 3: $(tr -d '\r' < "$work/program/CUSTOM.INI" 2> /dev/null | paste -sd'|')"
}

# 10000 at 12 % a year over 12 yearly payments: the schedule's rows reach the clipboard with
# Ctrl+C and a CSV file through Save and the file dialog; the tape records the schedule.
# open_loan: the Loan dialog from the calculator, focused; its window id in dlg.
open_loan() {
    start_calc || return 1
    click "$calc_wid" ButtonLoan
    dlg=$(wait_window '^Loan$') || { fail "the loan dialog did not open"; return 1; }
    focus "$dlg"
}

# open_schedule: 10000 at 12 % over 12 yearly payments solved in the Loan dialog (in dlg), and
# its schedule window open and focused (in sched).
open_schedule() {
    open_loan || return 1
    click "$dlg" LoanPrinEnter
    type_text "10000"
    click "$dlg" LoanAPREnter
    type_text "12"
    click "$dlg" NoPerSpin
    press ctrl+a
    type_text "12"
    click "$dlg" LoanSolveButton
    click "$dlg" LoanScheduleButton
    sched=$(wait_window '^Amortization Schedule$') || { fail "no schedule window after Solve and Schedule"; return 1; }
    focus "$sched"
}

# loan_tape: closes the Loan dialog and copies the tape into tape.
loan_tape() {
    focus "$dlg"
    click "$dlg" LoanCloseButton
    wait_window_gone '^Loan$'
    focus "$calc_wid"
    echo -n stale | xclip -selection clipboard
    click "$calc_wid" ButtonCopy
    tape=""
    tape_has_loan() {
        tape=$(timeout 5 xclip -o -selection clipboard 2> /dev/null | tr -d '\r')
        echo "$tape" | grep -q '^------- Loan -------$'
    }
    wait_limit=20 wait_until tape_has_loan
}

# 1000 at 12 % a year paid 300 a year: four whole payments and a fifth of 156.49, the count
# written to the period spin.
case_loan-number-of-payments() {
    local dlg tape
    open_loan || return
    click "$dlg" LoanPrinEnter
    type_text "1000"
    click "$dlg" LoanAPREnter
    type_text "12"
    click "$dlg" LoanPayEnter
    type_text "300"
    click "$dlg" NoPaymentsRadio
    click "$dlg" LoanSolveButton
    loan_tape
    echo "$tape" | grep -qx 'Number of Periods: 5' || { fail "no count of 5 on the tape: [$(echo "$tape" | paste -sd'|')]"; return; }
    echo "$tape" | grep -qx 'Last Payment (\$): 156.49' || { fail "no last payment of 156.49 on the tape: [$(echo "$tape" | paste -sd'|')]"; return; }
    off
}

# 10000 at 12 % over 12 yearly payments with 1000 more each year: the rows copied end at 0.00,
# and their count and interest are the ones the window put on the tape.
case_loan-schedule-extra-payment() {
    local dlg sched tape
    open_schedule || return
    press alt+e
    type_text "1000"
    press Return
    echo -n stale | xclip -selection clipboard
    press alt+c
    local copied=""
    copied_fresh() {
        copied=$(timeout 5 xclip -o -selection clipboard 2> /dev/null | tr -d '\r')
        [ "$copied" != stale ] && [ -n "$copied" ]
    }
    wait_limit=20 wait_until copied_fresh
    # The rows, then a blank line and what the extra payment saved.
    local rows interest saved table
    table=$(echo "$copied" | sed '/^$/,$d')
    saved=$(echo "$copied" | sed '1,/^$/d' | paste -sd'|')
    rows=$(($(echo "$table" | wc -l) - 1))
    [ "$(echo "$table" | tail -1 | cut -f5)" = "0.00" ] || { fail "the last row does not end at 0.00: [$(echo "$table" | tail -1)]"; return; }
    [[ "$saved" == "Payments saved"$'\t'"$((12 - rows))|Interest saved"$'\t'* ]] || { fail "the clipboard ends with [$saved]"; return; }
    [ "$rows" -lt 12 ] || { fail "the extra payment left $rows rows"; return; }
    [ "$(echo "$table" | sed -n 2p | cut -f2)" = "2614.37" ] || { fail "the first payment is not 1614.37 and 1000: [$(echo "$table" | sed -n 2p)]"; return; }
    # The interest column summed in cents.
    interest=$(echo "$table" | tail -n +2 | cut -f3 | tr -d . | awk '{s += $1} END {printf "%d.%02d", s / 100, s % 100}')
    focus "$sched"
    press Escape
    wait_window_gone '^Amortization Schedule$'
    loan_tape
    local line
    line=$(echo "$tape" | grep '^Schedule: ' | tail -1)
    [[ "$line" == "Schedule: $rows payments ("*" fewer), total interest $interest ("*" saved)" ]] \
        || { fail "the tape says [$line] for $rows rows and $interest interest"; return; }
    off
}

# A Solve, then one more digit in the principal: Schedule opens nothing until the next Solve.
case_loan-edit-greys-schedule() {
    local dlg
    open_loan || return
    click "$dlg" LoanPrinEnter
    type_text "10000"
    click "$dlg" LoanAPREnter
    type_text "12"
    click "$dlg" LoanSolveButton
    click "$dlg" LoanPrinEnter
    type_text "5"
    click "$dlg" LoanScheduleButton
    sleep 2
    window_shown '^Amortization Schedule$' && { fail "Schedule opened after the principal changed"; return; }
    click "$dlg" LoanSolveButton
    click "$dlg" LoanScheduleButton
    wait_window '^Amortization Schedule$' > /dev/null || { fail "Schedule did not open after Solve"; return; }
    press Escape
    wait_window_gone '^Amortization Schedule$'
    local tape
    loan_tape
    off
}

case_loan-schedule-copy-save() {
    local dlg sched
    open_schedule || return
    echo -n stale | xclip -selection clipboard
    press ctrl+c
    local copied="" rows
    copied_fresh() {
        copied=$(timeout 5 xclip -o -selection clipboard 2> /dev/null | tr -d '\r')
        [ "$copied" != stale ] && [ -n "$copied" ]
    }
    wait_limit=20 wait_until copied_fresh
    rows=$(echo "$copied" | wc -l)
    [ "$(echo "$copied" | head -1)" = "$(printf 'No.\tPayment\tInterest\tPrincipal\tBalance')" ] || { fail "clipboard starts with [$(echo "$copied" | head -1)]"; return; }
    [ "$rows" -eq 13 ] || { fail "clipboard holds $rows lines, expected the header and 12 rows"; return; }
    [ "$(echo "$copied" | sed -n 2p)" = "$(printf '1\t1614.37\t1200.00\t414.37\t9585.63')" ] || { fail "first row is [$(echo "$copied" | sed -n 2p)]"; return; }
    [ "$(echo "$copied" | tail -1 | awk -F'\t' '{print $1, $2, $5}')" = "12 1614.33 0.00" ] || { fail "last row is [$(echo "$copied" | tail -1)]"; return; }

    press alt+s
    local save csv="$work/cwd/loan schedule.csv"
    save=$(wait_window '^Save Schedule$') || { fail "Save opened no file dialog"; return; }
    focus "$save"
    type_text "$csv"
    press Return
    wait_until test -s "$csv"
    [ -s "$csv" ] || { fail "Save wrote no file: $(ls "$work/cwd" | paste -sd' ')"; return; }
    [ "$(tr -d '\r' < "$csv")" = "$(echo "$copied" | tr '\t' ',')" ] || { fail "the CSV file is not the copied rows: [$(head -2 "$csv" | tr -d '\r' | paste -sd'|')]"; return; }
    grep -q $'\r$' "$csv" || { fail "the CSV lines do not end in CR LF"; return; }

    focus "$sched"
    press Escape
    wait_window_gone '^Amortization Schedule$'
    window_shown '^Amortization Schedule$' && { fail "Escape did not close the schedule"; return; }
    focus "$dlg"
    click "$dlg" LoanCloseButton
    wait_window_gone '^Loan$'
    window_shown '^Loan$' && { fail "the loan dialog did not close"; return; }
    focus "$calc_wid"
    click "$calc_wid" ButtonCopy
    local tape=""
    tape_has_loan() {
        tape=$(timeout 5 xclip -o -selection clipboard 2> /dev/null | tr -d '\r')
        echo "$tape" | grep -q '^------- Loan -------$'
    }
    wait_limit=20 wait_until tape_has_loan
    [ "$(echo "$tape" | tail -1)" = "Schedule: 12 payments, total interest 9372.40" ] || { fail "the tape ends with [$(echo "$tape" | tail -2 | paste -sd'|')]"; return; }
    off
}

# A window manager that does not focus the new window, or none, never activates it: the file
# must come out of a start and a SIGTERM as it went in, and the Hint key shows it off.
case_settings-kept-without-window-manager() {
    local ini="$work/program/CUSTOM.INI"
    printf '%s\r\n' "[Calculator Memory]" "Memory Loc. 0=0" "Memory Loc. 1=0" "Memory Loc. 2=0" \
        "Memory Loc. 3=777" "Memory Loc. 4=0" "Memory Loc. 5=0" "Memory Loc. 6=0" \
        "Memory Loc. 7=0" "Memory Loc. 8=0" "Memory Loc. 9=12.5" "[Hints]" "HintOn=0" \
        "[Currency Factors]" "British Pound=0.625" > "$ini"
    cp "$ini" "$work/before.ini"
    launch_calc || return
    shoot_settled "$calc_wid" "$work/first.png"
    local face
    face=$(pixel "$work/first.png" $((key_x[HintButton] + 4)) $((key_y[HintButton] + 4)))
    [ "$face" = "128,128,128" ] || { fail "the Hint key's face is $face, not the grey of hints off"; return; }
    kill -TERM "$calc_pid"
    wait_calc_end || return
    cmp -s "$ini" "$work/before.ini" || { fail "CUSTOM.INI changed: $(tr -d '\r' < "$ini" | paste -sd'|')"; return; }
}

# The same window, pixel for pixel, under the default look and under a dark desktop theme.
case_layout-colours-under-dark-theme() {
    local plugin
    plugin=$(find /usr/lib/*/qt6/plugins/platformthemes -name 'libqgtk3.so' 2> /dev/null | head -1)
    [ -n "$plugin" ] || { fail "no GTK platform theme for Qt (qt6-gtk-platformtheme)"; return; }
    # Not kept, so the second start shows the same tape as the first.
    printf '[Tape]\r\nKeepBetweenSessions=0\r\n' > "$work/program/CUSTOM.INI"
    local theme
    for theme in light dark; do
        if [ "$theme" = dark ]; then
            start_calc QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark || return
        else
            start_calc || return
        fi
        type_text "2+3"
        press Return
        # The pointer away from the keys, so no key is drawn hovered.
        xdotool mousemove 0 0
        shoot_settled "$calc_wid" "$work/$theme.png"
        off || return
    done
    # The tape is paper: white ground, black text, in both.
    local ground
    ground=$(pixel "$work/dark.png" 300 300)
    [ "$ground" = "255,255,255" ] || { fail "the tape's ground is $ground under the dark theme"; return; }
    local dark_text
    dark_text=$(convert "$work/dark.png" -crop 120x40+182+10 -colorspace gray -threshold 25% -format '%[fx:int(w*h*(1-mean))]' info:)
    [ "$dark_text" -gt 20 ] || { fail "no black text on the tape under the dark theme"; return; }
    local differ
    differ=$(compare -metric AE "$work/light.png" "$work/dark.png" /dev/null 2>&1)
    [ "$differ" = 0 ] || { fail "$differ pixels differ between the light and the dark theme"; return; }
}

# Hiding and showing the tape gives back the window it opened with, every pixel painted.
case_tape-twice-gives-first-size() {
    start_calc || return
    xdotool mousemove 0 0
    shoot_settled "$calc_wid" "$work/before.png"
    click "$calc_wid" ButtonTape
    click "$calc_wid" ButtonTape
    xdotool mousemove 0 0
    local X Y WIDTH HEIGHT
    wait_limit=20 wait_until client_size_is "$calc_wid" 395 453 \
        || { fail "after Tape twice the window is ${WIDTH}x$HEIGHT"; return; }
    shoot_settled "$calc_wid" "$work/after.png"
    # The focus frame has moved from "=" to Tape; every other pixel is as it was.
    local shot key
    for shot in before after; do
        local draw=()
        for key in ButtonTape ButtonEnter; do
            draw+=(-draw "rectangle ${key_x[$key]},${key_y[$key]} $((key_x[$key] + key_w[$key] - 1)),$((key_y[$key] + key_h[$key] - 1))")
        done
        convert "$work/$shot.png" -fill magenta "${draw[@]}" "$work/$shot-masked.png"
    done
    local differ
    differ=$(compare -metric AE "$work/before-masked.png" "$work/after-masked.png" /dev/null 2>&1)
    [ "$differ" = 0 ] || { fail "$differ pixels differ from the first window after Tape twice"; return; }
    off
}

# centred WINDOW: whether the framed window sits in the middle of the 1024 x 768 screen; where
# it sits is left in placement.
centred() {
    local X Y WIDTH HEIGHT extents left right top bottom
    client_geometry "$1"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
    placement="no frame"
    [ -n "$extents" ] || return 1
    IFS=, read -r left right top bottom <<< "$extents"
    local cx=$((2 * (X - left) + left + WIDTH + right)) cy=$((2 * (Y - top) + top + HEIGHT + bottom))
    placement="framed at $((X - left)),$((Y - top)) (frame $extents, client ${WIDTH}x$HEIGHT)"
    # Twice the centre, so an odd size still compares exactly, give or take one pixel.
    [ $((cx - 1024)) -ge -1 ] && [ $((cx - 1024)) -le 1 ] && [ $((cy - 768)) -ge -1 ] && [ $((cy - 768)) -le 1 ]
}

# frame_centred WINDOW WHAT: the window manager has framed the window and centred it.
frame_centred() {
    local placement
    wait_limit=20 wait_until centred "$1" || { fail "$2 is not centred: $placement"; return 1; }
}

# client_size_is WINDOW WIDTH HEIGHT, leaving the size in WIDTH and HEIGHT.
client_size_is() {
    client_geometry "$1"
    [ "$WIDTH" -eq "$2" ] && [ "$HEIGHT" -eq "$3" ]
}

case_framed-and-centred-under-openbox() {
    start_wm || return
    start_calc || return
    frame_centred "$calc_wid" "the calculator" || return
    # No window menu asked for; neither maximise nor close offered.
    local hints functions decorations
    hints=$(xprop -id "$calc_wid" _MOTIF_WM_HINTS | sed -n 's/.* = //p' | tr -d ' ')
    IFS=, read -r _ functions decorations _ <<< "$hints"
    if (( decorations & 0x10 )) || (( functions & 0x30 )); then
        fail "title-bar hints $hints ask for a window menu, maximise or close"
        return
    fi
    # Openbox draws a maximise button all the same, the second from the right of the title bar.
    local X Y WIDTH HEIGHT
    client_geometry "$calc_wid"
    xdotool mousemove --sync $((X + WIDTH + 1 - 26)) $((Y - 10)) click 1
    # A maximise would come within a moment; the size must then still be the fixed one.
    sleep 0.8
    client_size_is "$calc_wid" 395 453 || { fail "the window became ${WIDTH}x$HEIGHT"; return; }
    frame_centred "$calc_wid" "the calculator after a maximise" || return
    click "$calc_wid" AboutButton
    local about
    about=$(wait_window '^About Quantora$') || { fail "no About box"; return; }
    frame_centred "$about" "the About box" || return
    focus "$about"
    press Return
    off
}

# The German locale comes from the build tree (LOCPATH); the program must see its comma.
use_comma_locale() {
    export LC_ALL=de_DE.UTF-8
    [ -f "${LOCPATH:-}/de_DE.UTF-8/LC_NUMERIC" ] || { fail "no de_DE.UTF-8 under LOCPATH [${LOCPATH:-}]"; return 1; }
}

# close_pricing DIALOG: Close, then wait until the dialog is gone and focus the calculator.
close_pricing() {
    click "$1" CloseButton
    wait_window_gone '^Pricing and Profit$'
    focus "$calc_wid"
}

case_comma-locale-dialog-fields() {
    use_comma_locale || return
    start_calc || return
    click "$calc_wid" ProfitButton
    local dlg
    dlg=$(wait_window '^Pricing and Profit$') || { fail "the pricing dialog did not open"; return; }
    focus "$dlg"
    # A lone full stop before two digits is the decimal mark, shown as the comma once the field
    # is left; a pasted number enters in the system's form.
    click "$dlg" CostEnter
    type_text "19.99"
    click "$dlg" SellEnter
    printf '29.99' | xclip -selection clipboard
    press ctrl+v
    click_radio "$dlg" ProfitGroupItem2
    click "$dlg" SolveButton
    close_pricing "$dlg"
    expect_tape "------ Profit/Loss ------" "Cost (\$): 19,99" "Selling Price (\$): 29,99" \
        "Profit Margin (%): 33,344" || return
    off
}

# Grouping typed in a field is read as grouping: the margin of 1 against 1234,56.
case_comma-locale-grouping-typed() {
    use_comma_locale || return
    start_calc || return
    click "$calc_wid" ProfitButton
    local dlg
    dlg=$(wait_window '^Pricing and Profit$') || { fail "the pricing dialog did not open"; return; }
    focus "$dlg"
    click "$dlg" CostEnter
    type_text "1"
    click "$dlg" SellEnter
    type_text "1.234,56"
    click_radio "$dlg" ProfitGroupItem2
    click "$dlg" SolveButton
    close_pricing "$dlg"
    expect_tape "------ Profit/Loss ------" "Cost (\$): 1" "Selling Price (\$): 1234,56" \
        "Profit Margin (%): 99,919" || return
    # The window's paste reads blanks as grouping and enters the number as typed.
    set_clipboard "1 234,5" || return
    press ctrl+v
    type_text "6"
    expect_display "1234,56" || return
    off
}

case_comma-locale-memory-form() {
    use_comma_locale || return
    start_calc || return
    # Sto + writes the memory form, always with a full stop.
    type_text "7"
    click "$calc_wid" ButtonStore
    type_text "+3"
    off || return
    grep -q '^Memory Loc\. 3= 7\.00000000000000E+0000' "$work/program/CUSTOM.INI" || { fail "CUSTOM.INI lacks the form in location 3: $(tr -d '\r' < "$work/program/CUSTOM.INI" 2> /dev/null | paste -sd'|')"; return; }
    start_calc || return
    click "$calc_wid" ButtonRecall
    type_text "3"
    click "$calc_wid" ButtonEnter
    # Sto + on the location read back from the file adds to it.
    type_text "5,5"
    click "$calc_wid" ButtonStore
    type_text "+3"
    click "$calc_wid" ButtonRecall
    type_text "3"
    click "$calc_wid" ButtonEnter
    expect_tape "7" "= 7" "12,5" "= 12,5" || return
    off
}

# The Cash Flow key opens its dialog; two columns pasted into the table, the rate typed and
# Solve give the report on the tape; the flows saved as CSV and opened in a new dialog give
# the same report.
case_cash-flow-paste-solve-open() {
    start_calc || return
    local csv="$work/cwd/flows.csv" report dlg save open
    report=("------- Cash Flow -------" "Payment Period: Annual" "Annual Rate (%): 10"
        "Finance Rate (%): 10" "Reinvest Rate (%): 10" "CF0: -1000" "CF1: 300 x 3" "CF2: 400"
        "NPV: 19.26" "NFV: 28.20" "IRR per Period (%): 10.847887" "IRR per Year (%): 10.847887"
        "MIRR per Period (%): 10.525894" "MIRR per Year (%): 10.525894" "Payback (periods): 3.25"
        "Disc. Payback (periods): 3.93" " ")
    solve_at_ten() {
        click "$dlg" CFRateEnter
        type_text "10"
        click "$dlg" CFSolveButton
    }
    click "$calc_wid" CashFlowButton
    dlg=$(wait_window '^Cash Flow$') || { fail "the Cash Flow key opened no dialog"; return; }
    focus "$dlg"
    set_clipboard $'-1000\n300\t3\n400\t1' || return
    press ctrl+v
    solve_at_ten

    press alt+v
    save=$(wait_window '^Save Flows$') || { fail "Save opened no file dialog"; return; }
    focus "$save"
    type_text "$csv"
    press Return
    wait_until test -s "$csv"
    [ "$(tr -d '\r' < "$csv")" = "$(printf 'Amount,Count\n-1000,1\n300,3\n400,1')" ] || { fail "the CSV file holds [$(tr -d '\r' < "$csv" | paste -sd'|')]"; return; }
    focus "$dlg"
    click "$dlg" CFCloseButton
    wait_window_gone '^Cash Flow$'
    focus "$calc_wid"
    expect_tape "${report[@]}" || return

    click "$calc_wid" CashFlowButton
    dlg=$(wait_window '^Cash Flow$') || { fail "the Cash Flow key opened no dialog the second time"; return; }
    focus "$dlg"
    press alt+o
    open=$(wait_window '^Open Flows$') || { fail "Open opened no file dialog"; return; }
    focus "$open"
    type_text "$csv"
    press Return
    wait_window_gone '^Open Flows$'
    focus "$dlg"
    solve_at_ten
    click "$dlg" CFCloseButton
    wait_window_gone '^Cash Flow$'
    focus "$calc_wid"
    expect_tape "${report[@]}" "${report[@]}" || return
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
