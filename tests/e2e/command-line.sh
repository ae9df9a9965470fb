#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --help, --version and a wrong argument on both programs, with no display to connect to:
#   command-line.sh QUANTORA SETUP VERSION
set -uo pipefail
quantora=${1:?usage: command-line.sh QUANTORA SETUP VERSION}
setup=${2:?}
version=${3:?}
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# check PROGRAM EXPECTED-CODE STDOUT-PATTERN STDERR-PATTERN ARGS...: a pattern of "" means
# the stream must be empty.
check() {
    local program=$1 code=$2 out=$3 err=$4
    shift 4
    "$program" "$@" > "$scratch/out" 2> "$scratch/err"
    local rc=$? problem=""
    [ "$rc" -eq "$code" ] || problem="exit code $rc, not $code"
    if [ -z "$out" ]; then
        [ -s "$scratch/out" ] && problem+=" stdout not empty"
    else
        grep -qE "$out" "$scratch/out" || problem+=" stdout lacks /$out/"
    fi
    if [ -z "$err" ]; then
        [ -s "$scratch/err" ] && problem+=" stderr not empty"
    else
        grep -qE "$err" "$scratch/err" || problem+=" stderr lacks /$err/"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL: $(basename "$program") $*: $problem"
        sed 's/^/  out: /' "$scratch/out"
        sed 's/^/  err: /' "$scratch/err"
        failures=$((failures + 1))
    else
        echo "ok: $(basename "$program") $*"
    fi
}

v=${version//./\\.}
for program in "$quantora" "$setup"; do
    check "$program" 0 '^Usage: ' '' --help
    check "$program" 0 "^(Quantora|SETUP \(Quantora installer\)) $v\$" '' --version
    check "$program" 2 '' "unknown argument '--frobnicate'.*|^Usage: " --frobnicate
    check "$program" 2 '' "unknown argument 'extra'" extra
    # Qt's own options stay Qt's.
    check "$program" 0 "$v\$" '' -platform offscreen --version
done
[ "$(wc -l < <("$quantora" --version))" -eq 1 ] || { echo "FAIL: --version prints more than one line"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ]
