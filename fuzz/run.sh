#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# fuzz/run.sh SECONDS: builds the libFuzzer targets with clang into build-fuzz/ and runs
# each of them for SECONDS, all at once. The growing corpora live in fuzz-corpus-run/ (the
# seeds in fuzz/corpus/ stay as committed); a crash leaves its input in
# build-fuzz/artifacts/<target>/. Exits non-zero when any target found a fault.
set -euo pipefail

seconds=${1:?usage: fuzz/run.sh SECONDS}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$top/scripts/common.sh"
install_packages clang libclang-rt-14-dev
build="$top/build-fuzz"
work="$top/fuzz-corpus-run"

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$build" -DQUANTORA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --parallel "$(nproc)"

mapfile -t targets < <(find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -executable -printf '%f\n' | sort)
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built" >&2; exit 1; }

mkdir -p "$build/logs"
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$work/$t" "$build/artifacts/$t"
    seeds=()
    [ -d "$top/fuzz/corpus/$t" ] && seeds=("$top/fuzz/corpus/$t")
    dict=()
    [ -f "$top/fuzz/$t.dict" ] && dict=("-dict=$top/fuzz/$t.dict")
    LOCPATH="$build/locale" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/fuzz/$t" "$work/$t" "${seeds[@]}" "${dict[@]}" -max_total_time="$seconds" \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" -rss_limit_mb=2048 \
        > "$build/logs/$t.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then result=ok; else result=FAILED; failed=1; fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$build/logs/$t.log" | tail -1 || true)
    printf '%-22s %-7s %12s executions  %s\n' "$t" "$result" "${runs:-?}" "$cov"
    if [ "$result" = FAILED ]; then
        grep -aE 'invariant broken|ERROR: |SUMMARY|runtime error' "$build/logs/$t.log" | head -5 | sed 's/^/    /'
        echo "    log: $build/logs/$t.log"
    fi
done
exit "$failed"
