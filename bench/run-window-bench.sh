#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the calculator and the window benchmarks (build-bench/), then, under one Xvfb:
# start-up time to the mapped window and memory after 2 s idle, QUANTORA beside a bare Qt
# window; and tape growth, the calculator's tape beside a bare QPlainTextEdit.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/common.sh"
install_packages "${bench_packages[@]}"
build=${BUILD_DIR:-$top/build-bench}
runs=${RUNS:-10}

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUANTORA_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" \
    --target QUANTORA bench_window_startup_probe bench_window_bare bench_window_tape

# The calculator runs from a scratch copy: it writes CUSTOM.INI beside itself when it ends,
# and its single-instance socket goes to a scratch runtime directory.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$build/bin/QUANTORA" "$scratch/"
[ -f "$build/bin/CALC.ELP" ] && cp "$build/bin/CALC.ELP" "$scratch/"
mkdir -m 700 "$scratch/runtime"

xvfb-run -a -s "-screen 0 1024x768x24" env XDG_RUNTIME_DIR="$scratch/runtime" bash -c "
    cd '$scratch'
    '$build/bench/bench_window_startup_probe' $runs 2000 'bare Qt window' -- '$build/bench/bench_window_bare'
    '$build/bench/bench_window_startup_probe' $runs 2000 'QUANTORA' -- '$scratch/QUANTORA'
    '$build/bench/bench_window_tape' bare
    '$build/bench/bench_window_tape'
"
