#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Run after every other test: no process a test started may outlive it (a bus daemon, an X
# server, a compositor, a program). Every test runs with MARK in its environment, which every
# process it starts inherits; a process still holding it once its stragglers have had time to
# end is named, then killed, so the next run starts clean.
#   no-process-left.sh MARK
set -uo pipefail
mark=${1:?usage: no-process-left.sh MARK}

marked() {
    grep -lzxF -- "$mark" /proc/[0-9]*/environ 2> /dev/null | cut -d/ -f3
}

left=$(marked)
end=$((SECONDS + 30))
while [ -n "$left" ] && [ "$SECONDS" -lt "$end" ]; do
    sleep 0.5
    left=$(marked)
done
[ -z "$left" ] && { echo "no process of the tests is left"; exit 0; }
echo "FAIL: processes left behind by the tests:"
# shellcheck disable=SC2086
ps -o pid=,user=,etime=,args= -p "$(echo $left | tr ' ' ,)" | sed 's/^/  /'
# shellcheck disable=SC2086
kill -KILL $left 2> /dev/null
exit 1
