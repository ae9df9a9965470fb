#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Run after every other test: no process a test started may outlive it (a bus daemon, an X
# server, a compositor, a program). Every test runs with MARK in its environment, which every
# process it starts inherits; a process still holding it once its stragglers have had time to
# end is named, then killed, so the next run starts clean.
#   no-process-left.sh MARK
set -uo pipefail
mark=${1:?usage: no-process-left.sh MARK}

# under_ctest PID: whether the process descends from a running ctest, so belongs to a test of
# a run still going on (another ctest run in this tree); a process a test left behind has lost
# its parents and is the init process's.
under_ctest() {
    local pid=$1 stat
    while [ "$pid" -gt 1 ]; do
        [ "$(cat "/proc/$pid/comm" 2> /dev/null)" = ctest ] && return 0
        stat=$(cat "/proc/$pid/stat" 2> /dev/null) || return 1
        stat=${stat##*) }
        read -r _ pid _ <<< "$stat"
    done
    return 1
}

marked() {
    local pid
    for pid in $(grep -lzxF -- "$mark" /proc/[0-9]*/environ 2> /dev/null | cut -d/ -f3); do
        under_ctest "$pid" || echo "$pid"
    done
}

# A test registered without quantora_sealed_test runs with whatever bus and display the caller
# has, and unmarked: it is named here, since this check could not see what it leaves.
unsealed=$(ctest --show-only=json-v1 2> /dev/null | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    properties = {p["name"]: p["value"] for p in test.get("properties", [])}
    if "quantora_processes" not in properties.get("FIXTURES_REQUIRED", []) \
            and "quantora_processes" not in properties.get("FIXTURES_CLEANUP", []):
        print(test["name"])')
status=0
if [ -n "$unsealed" ]; then
    echo "FAIL: tests registered without quantora_sealed_test:" $unsealed
    status=1
fi

left=$(marked)
end=$((SECONDS + 30))
while [ -n "$left" ] && [ "$SECONDS" -lt "$end" ]; do
    sleep 0.5
    left=$(marked)
done
[ -z "$left" ] && { echo "no process of the tests is left"; exit "$status"; }
echo "FAIL: processes left behind by the tests:"
# shellcheck disable=SC2086
ps -o pid=,user=,etime=,args= -p "$(echo $left | tr ' ' ,)" | sed 's/^/  /'
# shellcheck disable=SC2086
kill -KILL $left 2> /dev/null
exit 1
