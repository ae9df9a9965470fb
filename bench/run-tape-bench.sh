#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up with a kept tape: under one Xvfb, the median time from fork to the mapped window
# of QUANTORA whose journal holds 100,000 lines, beside the same start with no kept lines, and
# their ratio; then, in one process, how long the window's event loop spends bringing the
# 100,000 lines back after the window is up, and how a scroll through the restored tape and
# a typed one of the same length compare.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/common.sh"
install_packages "${bench_packages[@]}"
build=${BUILD_DIR:-$top/build-bench}
runs=${RUNS:-15}

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUANTORA_BENCH=ON > /dev/null
cmake --build "$build" --parallel 6 --target QUANTORA bench_window_startup_probe bench_tape_restore

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$build/bin/QUANTORA" "$scratch/"
[ -f "$build/bin/CALC.ELP" ] && cp "$build/bin/CALC.ELP" "$scratch/"
mkdir -m 700 "$scratch/runtime"
{
    echo 'QUANTORA TAPE JOURNAL 1'
    for ((i = 0; i < 100000; i += 4)); do
        printf '+%d.25\n++\n+%d\n+= %d.25\n' "$i" "$i" "$((2 * i))"
    done
} > "$scratch/kept-100000.jnl"

echo 'QUANTORA TAPE JOURNAL 1' > "$scratch/kept-0.jnl"

# Each start finds the journal as planted (every run appends its session line), copied the
# same way for both.
cat > "$scratch/start-none" << EOS
#!/bin/sh
cp '$scratch/kept-0.jnl' '$scratch/TAPE.JNL'
exec '$scratch/QUANTORA'
EOS
cat > "$scratch/start-kept" << EOS
#!/bin/sh
cp '$scratch/kept-100000.jnl' '$scratch/TAPE.JNL'
exec '$scratch/QUANTORA'
EOS
chmod +x "$scratch/start-none" "$scratch/start-kept"

xvfb-run -a -s "-screen 0 1024x768x24" env XDG_RUNTIME_DIR="$scratch/runtime" \
    DBUS_SESSION_BUS_ADDRESS=disabled: bash -c "
    cd '$scratch'
    none=\$('$build/bench/bench_window_startup_probe' $runs 500 'no kept lines' -- '$scratch/start-none')
    kept=\$('$build/bench/bench_window_startup_probe' $runs 500 '100,000 kept lines' -- '$scratch/start-kept')
    echo \"\$none\"
    echo \"\$kept\"
    a=\$(echo \"\$none\" | sed -n 's/.*median *\([0-9.]*\) ms.*/\1/p')
    b=\$(echo \"\$kept\" | sed -n 's/.*median *\([0-9.]*\) ms.*/\1/p')
    awk -v a=\"\$a\" -v b=\"\$b\" 'BEGIN { printf \"window shown with 100,000 kept lines in %.3f x the time of a start with none\n\", b / a }'
    '$build/bench/bench_tape_restore' '$scratch/kept-100000.jnl'
"
