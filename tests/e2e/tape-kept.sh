#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real QUANTORA keeping its tape between runs, one case per run, each on its own X server:
#   killed          2 + 3 =, SIGKILL a second later: the next start shows the lines
#   off             the same with Off
#   switched-off    Keep Tape Between Sessions switched off in the tape's menu, Off: the next
#                   start has an empty tape and there is no journal
#   cleared         CT, Off: the next start shows only its session line
#   read-only       (as an unprivileged user) a folder the journal cannot be made in: one line
#                   on the tape, one message on standard error, the calculator works and ends
#   read-only-journal  a journal the user may only read: its lines come back, the same line
#                   and message say it is not kept, and it is left as it was
#   full-disk       the journal on a full tmpfs: the same
#   damaged         a planted journal with binary bytes and a half-written line: the sound
#                   lines come back and the journal is rewritten without the damage
#   second-copy     a second copy on the same folder (another session bus): it keeps nothing
#                   and says so; the first copy's journal holds only its own lines
# With TAPE_SHOTS_DIR set, "switched-off" leaves a picture of the open menu there.
#
# tape-kept.sh QUANTORA CALC.ELP CASE
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$top/tests/support/session.sh"

quantora=${1:?usage: tape-kept.sh QUANTORA CALC.ELP CASE}
helpfile=${2:?usage: tape-kept.sh QUANTORA CALC.ELP CASE}
case_name=${3:?usage: tape-kept.sh QUANTORA CALC.ELP CASE}
for tool in Xvfb xdotool xclip dbus-daemon setpriv import; do
    command -v "$tool" > /dev/null || { echo "missing tool: $tool" >&2; exit 2; }
done

program="$scratch/program"
mkdir -p "$program"
cp "$quantora" "$program/QUANTORA"
cp "$helpfile" "$program/CALC.ELP"
journal="$program/TAPE.JNL"
header='QUANTORA TAPE JOURNAL 1'
run_as=()

start_xvfb
start_bus

# start_calc [LOG]: starts the program (as run_as), waits for its window and focuses it.
calc_pid=
calc_wid=
start_calc() {
    local log=${1:-$scratch/calc.log}
    (cd "$scratch/home" && exec "${run_as[@]}" "$program/QUANTORA") > "$log" 2>&1 &
    calc_pid=$!
    session_pids+=("$calc_pid")
    calc_wid=
    for _ in $(seq 100); do
        calc_wid=$(xdotool search --onlyvisible --pid "$calc_pid" --name '^Quantora$' 2> /dev/null | head -n1)
        [ -n "$calc_wid" ] && break
        sleep 0.1
    done
    [ -n "$calc_wid" ] || { fail "no calculator window: $(tail -3 "$log")"; finish; exit; }
    xdotool windowfocus --sync "$calc_wid" 2> /dev/null || xdotool windowfocus "$calc_wid"
    sleep 0.5
}

# click_at X Y [BUTTON]: a click at a point of the window's client area.
click_at() {
    xdotool mousemove --window "$calc_wid" --sync "$1" "$2" click "${3:-1}"
    sleep 0.3
}
# click_control NAME [BUTTON]: a click at the middle of the control, where the program itself
# says it lies.
declare -A place
while read -r _ _ name x y w h; do
    place[$name]="$((x + w / 2)) $((y + h / 2))"
done < <(QT_QPA_PLATFORM=offscreen "$quantora" --layout 2> /dev/null | grep '^place calculator1 ')
[ -n "${place[ButtonCopy]:-}" ] || { echo "$quantora --layout gave no calculator layout" >&2; exit 2; }
click_control() { click_at ${place[$1]} "${2:-1}"; }
click_copy() { click_control ButtonCopy; }
click_ct() { click_control ButtonClearTape; }
click_off() { click_control ButtonOff; }
type_keys() {
    xdotool type --delay 60 "$1"
    sleep 0.3
}

# tape_lines: the tape as Copy puts it on the clipboard, one line per line.
tape_lines() {
    # xclip stays to serve the text until another client takes the clipboard: it must not
    # hold the pipe this function's output goes to.
    printf 'nothing copied' | xclip -selection clipboard -i > /dev/null 2>&1
    sleep 0.2
    click_copy
    local seen=
    for _ in $(seq 30); do
        seen=$(timeout 2 xclip -o -selection clipboard 2> /dev/null | tr -d '\r')
        [ "$seen" != 'nothing copied' ] && break
        sleep 0.1
    done
    printf '%s\n' "$seen"
}

# ended_within SECONDS: the program has ended with exit code 0.
ended_within() {
    for _ in $(seq "$(($1 * 10))"); do
        if ! kill -0 "$calc_pid" 2> /dev/null; then
            wait "$calc_pid"
            local rc=$?
            calc_pid=
            [ "$rc" -eq 0 ]
            return
        fi
        sleep 0.1
    done
    return 1
}
off() {
    click_off
    ended_within 5 || fail "the program did not end cleanly after Off (an error box?)"
}

is_session_line() { [[ $1 =~ ^-----\ .*[0-9][0-9]:[0-9][0-9].*\ -----$ ]]; }

# expect_calculation LINES...: the tape is a session line, 2 + 3 = 5, and a session line.
expect_two_sessions() {
    local -a lines
    mapfile -t lines < <(tape_lines)
    check "six lines on the tape ($(printf '%s|' "${lines[@]}"))" [ "${#lines[@]}" -eq 6 ]
    check "the first session's line" is_session_line "${lines[0]:-}"
    check "the calculation came back" [ "${lines[*]:1:4}" = "2 + 3 = 5" ]
    check "the new session's line" is_session_line "${lines[5]:-}"
}

calculate() {
    type_keys "2+3"
    xdotool key Return
    sleep 0.2
}

case "$case_name" in
    killed)
        start_calc
        calculate
        sleep 1
        kill -KILL "$calc_pid"
        wait "$calc_pid" 2> /dev/null
        start_calc
        expect_two_sessions
        off
        ;;
    off)
        start_calc
        calculate
        off
        start_calc
        expect_two_sessions
        off
        ;;
    switched-off)
        start_calc
        calculate
        check "the journal is there while the tape is kept" test -f "$journal"
        # The tape's context menu, then its Keep entry by its mnemonic.
        click_control Tape 3
        menu_open() { [ "$(xdotool search --onlyvisible --pid "$calc_pid" 2> /dev/null | wc -l)" -ge 2 ]; }
        wait_until menu_open || fail "the tape's context menu did not open"
        sleep 0.3
        if [ -n "${TAPE_SHOTS_DIR:-}" ]; then
            mkdir -p "$TAPE_SHOTS_DIR"
            import -window root "$TAPE_SHOTS_DIR/tape-menu.png"
        fi
        xdotool key k
        check "the journal is gone at once" wait_until test ! -e "$journal"
        check "CUSTOM.INI keeps the switch" grep -q $'^KeepBetweenSessions=0\r$' "$program/CUSTOM.INI"
        off
        start_calc
        check "an empty tape after the next start" [ -z "$(tape_lines)" ]
        calculate
        off
        check "no journal after a run without it" test ! -e "$journal"
        ;;
    cleared)
        start_calc
        calculate
        click_ct
        off
        start_calc
        mapfile -t lines < <(tape_lines)
        check "one line on the tape ($(printf '%s|' "${lines[@]}"))" [ "${#lines[@]}" -eq 1 ]
        check "it is the session's line" is_session_line "${lines[0]:-}"
        off
        ;;
    read-only | read-only-journal)
        # The settings file is the user's, in a folder of root's that the user cannot write:
        # the journal belongs beside it and cannot be made there (read-only), or is there and
        # may only be read (read-only-journal).
        user=nobody
        group=$(id -gn "$user")
        if [ "$(id -u)" -eq 0 ]; then
            run_as=(setpriv --reuid="$user" --regid="$group" --clear-groups)
            chown "$user:$group" "$scratch/home"
            chmod 755 "$scratch" "$program"
            chmod 755 "$program/QUANTORA"
            chmod 644 "$program/CALC.ELP"
        else
            chmod 555 "$program"
        fi
        printf '[Hints]\r\nHintOn=1\r\n' > "$program/CUSTOM.INI"
        [ "$(id -u)" -eq 0 ] && chown "$user:$group" "$program/CUSTOM.INI"
        chmod 666 "$program/CUSTOM.INI"
        kept=()
        if [ "$case_name" = read-only-journal ]; then
            printf '%s\n+12.5\n+= 12.5\n' "$header" > "$journal"
            chmod 644 "$journal"
            [ "$(id -u)" -eq 0 ] || chmod 444 "$journal"
            kept=(12.5 = 12.5)
            before=$(sha256sum < "$journal")
        fi
        start_calc
        calculate
        mapfile -t lines < <(tape_lines)
        n=${#kept[@]}
        [ "$n" -eq 0 ] || n=2
        check "the lines it could read came back ($(printf '%s|' "${lines[@]}"))" \
            [ "${lines[*]:0:n}" = "${kept[*]:-}" ]
        check "the tape says it is not kept" [ "${lines[n]:-}" = "Tape not kept: Permission denied" ]
        check "and goes on calculating" [ "${lines[*]:n+1}" = "2 + 3 = 5" ]
        off
        check "one message on standard error" [ "$(grep -c 'the tape is not kept' "$scratch/calc.log")" -eq 1 ]
        check "the message names the journal" grep -q "$journal" "$scratch/calc.log"
        if [ "$case_name" = read-only ]; then
            check "no journal was made" test ! -e "$journal"
        else
            check "the journal is as it was" [ "$(sha256sum < "$journal")" = "$before" ]
        fi
        ;;
    full-disk)
        # A system installation: settings in the configuration folder, the journal in the
        # state folder, here a tmpfs of one page that a planted journal and a filler fill.
        state="$scratch/state"
        mkdir -p "$state" "$scratch/prefix/bin" "$scratch/prefix/share/quantora"
        mv "$program/QUANTORA" "$scratch/prefix/bin/"
        mv "$program/CALC.ELP" "$scratch/prefix/share/quantora/"
        program="$scratch/prefix/bin"
        if ! mount -t tmpfs -o size=16k,mode=700 quantora-full "$state" 2> "$scratch/mount.log"; then
            echo "SKIP: no tmpfs can be mounted here: $(cat "$scratch/mount.log")"
            exit 77
        fi
        trap 'umount "$state" 2> /dev/null; session_cleanup' EXIT
        export XDG_STATE_HOME="$state"
        mkdir -m 700 "$state/quantora"
        # The planted journal ends a few bytes short of its page, so the session line finds
        # no room.
        { echo "$header"; for i in $(seq 400); do echo "+$i"; done; } > "$state/quantora/TAPE.JNL"
        size=$(stat -c %s "$state/quantora/TAPE.JNL")
        { printf '+'; head -c $((4096 - 6 - size - 2)) /dev/zero | tr '\0' p; echo; } >> "$state/quantora/TAPE.JNL"
        dd if=/dev/zero of="$state/filler" bs=1k 2> /dev/null
        start_calc
        calculate
        mapfile -t lines < <(tape_lines)
        count=${#lines[@]}
        check "the kept lines came back (${lines[0]:-}...)" [ "${lines[0]:-}|${lines[399]:-}" = "1|400" ]
        check "one line says the tape is not kept" \
            [ "$(printf '%s\n' "${lines[@]}" | grep -c '^Tape not kept: No space left on device$')" -eq 1 ]
        check "the calculation is on the tape" [ "${lines[*]:count-4}" = "2 + 3 = 5" ]
        off
        check "one message on standard error" [ "$(grep -c 'the tape is not kept' "$scratch/calc.log")" -eq 1 ]
        check "the journal holds its sound lines" \
            [ "$(grep -c '^+' "$state/quantora/TAPE.JNL")" -ge 400 ]
        ;;
    damaged)
        { echo "$header"; echo "+12.5"; echo "+= 12.5"; printf '\x00\xff\xfe\x01binary\n+after\n+= half'; } > "$journal"
        start_calc
        mapfile -t lines < <(tape_lines)
        check "the sound lines came back ($(printf '%s|' "${lines[@]}"))" [ "${lines[*]:0:2}" = "12.5 = 12.5" ]
        check "then the session's line" is_session_line "${lines[2]:-}"
        check "nothing after the damage" [ "${#lines[@]}" -eq 3 ]
        off
        check "the journal was rewritten without the damage" \
            [ "$(head -3 "$journal" | tr '\n' '|')" = "$header|+12.5|+= 12.5|" ]
        check "the journal holds its session line" [ "$(wc -l < "$journal")" -eq 4 ]
        check "and nothing of the damage" [ "$(grep -c -a 'binary\|after\|half' "$journal")" -eq 0 ]
        ;;
    second-copy)
        start_calc "$scratch/first.log"
        first_pid=$calc_pid
        first_wid=$calc_wid
        type_keys "7"
        xdotool key Return
        sleep 0.3
        first_bus=$DBUS_SESSION_BUS_ADDRESS
        start_bus
        start_calc "$scratch/second.log"
        # It shares the settings file too, and says so in a box first; both windows carry the
        # program's title, the calculator is the one 395 pixels wide.
        windows_of_second() { xdotool search --onlyvisible --pid "$calc_pid" 2> /dev/null; }
        two_windows() { [ "$(windows_of_second | wc -l)" -ge 2 ]; }
        if wait_limit=10 wait_until two_windows; then
            for w in $(windows_of_second); do
                eval "$(xdotool getwindowgeometry --shell "$w")"
                if [ "$WIDTH" -eq 395 ]; then calc_wid=$w; else box=$w; fi
            done
            xdotool windowfocus --sync "$box" 2> /dev/null
            xdotool key Return
            sleep 0.3
            xdotool windowfocus --sync "$calc_wid" 2> /dev/null
            sleep 0.3
        fi
        [ -n "${TAPE_SHOTS_DIR:-}" ] && import -window root "$TAPE_SHOTS_DIR/second-copy.png"
        mapfile -t lines < <(tape_lines)
        # Its settings file is the first's too: it says once that it saves none of them.
        check "the second copy says it keeps nothing ($(printf '%s|' "${lines[@]}"))" \
            [ "$(printf '%s|' "${lines[@]}")" = "Settings not saved: another Quantora uses them|Tape not kept: another Quantora keeps it|" ]
        check "and says so on standard error" grep -q 'in use by another running copy' "$scratch/second.log"
        type_keys "9"
        xdotool key Return
        off
        DBUS_SESSION_BUS_ADDRESS=$first_bus
        calc_pid=$first_pid
        calc_wid=$first_wid
        xdotool windowfocus --sync "$calc_wid" 2> /dev/null
        off
        check "the journal holds the first copy's lines only" \
            [ "$(tail -n +3 "$journal" | tr '\n' '|')" = "+7|+= 7|" ]
        ;;
    *)
        echo "unknown case: $case_name" >&2
        exit 2
        ;;
esac
finish
