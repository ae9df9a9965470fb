#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real QUANTORA, traced while SIGTERM makes it save as Off does: CUSTOM.INI is replaced by
# renaming a temporary file over it, and that file reached the disk (fsync) before the rename,
# so a crash or power loss at any moment leaves the old settings or the new, never a stub.
#   settings-synced.sh QUANTORA CALC.ELP APP_ID
quantora=${1:?usage: settings-synced.sh QUANTORA CALC.ELP APP_ID}
helpfile=${2:?}
id=${3:?}
source "$(dirname "$0")/../support/session.sh"
command -v strace > /dev/null || { echo "missing tool: strace" >&2; exit 2; }

program="$scratch/program"
mkdir "$program"
cp "$quantora" "$program/QUANTORA"
cp "$helpfile" "$program/CALC.ELP"
printf '[Calculator Memory]\r\nMemory Loc. 3=777\r\n' > "$program/CUSTOM.INI"
start_bus

# LeakSanitizer cannot run under a tracer; a sanitizer build is traced without it.
env QT_QPA_PLATFORM=offscreen "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq -y -o "$scratch/trace" -e trace=openat,fsync,fdatasync,rename,renameat,renameat2 \
    "$program/QUANTORA" > "$scratch/run.log" 2>&1 &
tracer=$!
program_pid() { pgrep -P "$tracer" -x QUANTORA; }
running() {
    local pid
    pid=$(program_pid) && owns_name "$id" "$pid"
}
if ! wait_until running; then
    fail "the calculator did not start: $(tail -3 "$scratch/run.log")"
    kill "$tracer"
    finish
    exit
fi
kill -TERM "$(program_pid)"
wait_ended "$tracer" 30 || { fail "the calculator did not end on SIGTERM"; kill -KILL "$tracer"; }
check "it saved its settings" grep -qs "Memory Loc. 0=0" "$program/CUSTOM.INI"

# The rename that put CUSTOM.INI in place, and what it renamed.
ini="$program/CUSTOM.INI"
line=$(grep -n -E "rename(at2?)?\(.*\"$ini\"(, [A-Z_0-9]+)?\) = 0" "$scratch/trace" | tail -1)
temporary=$(sed -E 's/.*rename(at2?)?\((AT_FDCWD(<[^>]*>)?, )?"([^"]+)".*/\4/' <<< "${line#*:}")
if [ -z "$line" ] || [ "$temporary" = "$ini" ]; then
    fail "no rename onto CUSTOM.INI in the trace: $(grep -c . "$scratch/trace") calls"
else
    ok "CUSTOM.INI was put in place by renaming $(basename "$temporary")"
    synced=$(head -n "$((${line%%:*} - 1))" "$scratch/trace" \
        | grep -E "f(data)?sync\([0-9]+<$temporary>\) = 0")
    check "... which was synced before the rename" test -n "$synced"
fi
finish
