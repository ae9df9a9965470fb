# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the shell tests: waits for a condition, each with a deadline that holds on a
# machine whose every core is busy, so a test fails on what it checks, never on the load.

# wait_until COMMAND...: until the command succeeds, for at most wait_limit seconds: long
# enough for a program starting on a machine whose every core is busy.
wait_limit=60
wait_until() {
    local end=$((SECONDS + wait_limit))
    until "$@" 2> /dev/null; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

# gone PID: whether the process has ended (a zombie has).
gone() {
    local state
    state=$(sed -n 's/.*) \(.\).*/\1/p' "/proc/$1/stat" 2> /dev/null)
    [ -z "$state" ] || [ "$state" = Z ]
}

# wait_ended PID SECONDS: whether the child process ends within that time; its exit code is
# then in ended_code.
ended_code=
wait_ended() {
    wait_limit=$2 wait_until gone "$1" || return 1
    wait "$1"
    ended_code=$?
}

# xdotool, bounded: its --sync options wait for ever for a window that never maps, takes the
# focus or moves; so would the test, and a hung foreground command keeps even the time-out's
# SIGTERM from ending the test and its servers. After 30 s it gives up with 124 and the test
# fails on what it checks next.
xdotool() { timeout 30 xdotool "$@"; }
