#!/usr/bin/env bash
# Builds the fuzz targets as libFuzzer programs (clang, ASan+UBSan, in build/fuzz) and
# runs each for SECONDS (default 60) from its seed corpus. New inputs gather in
# build/fuzz/corpus/<target>, findings in build/fuzz/findings (add each, once mended,
# to the target's corpus under tests/fuzz). Usage: fuzz.sh [SECONDS] [target...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
dir="$root/build/fuzz"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENU_SANITIZE=ON -DZENU_FUZZ=ON -DZENU_BUILD_TESTS=ON \
  -DZENU_BUILD_BENCH=OFF "${launcher[@]}" \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
jobs=${ZENU_FUZZ_JOBS:-$(nproc)}
if [ $# -gt 0 ]; then
  cmake --build "$dir" --parallel "$jobs" --target $(printf '%s_fuzzer ' "$@")
else
  cmake --build "$dir" --parallel "$jobs" --target zenu_fuzzers
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mkdir -p "$dir/findings" "$dir/logs"
failed=0
# Read the list once: another fuzz.sh configuring the same folder rewrites it.
targets=$(cat "$dir/fuzz_targets.txt")
printf '%-20s %8s %12s %10s %s\n' target seconds execs exec/s result
while read -r name program corpora; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  work="$dir/corpus/$name"
  mkdir -p "$work"
  log="$dir/logs/$name.log"
  result=ok
  start=$(date +%s.%N)
  # Bounds as the replay driver's: 2 GB resident, 512 MB in one allocation, 10 s an input.
  if ! (cd "$dir" && "$program" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
        -timeout=10 -print_final_stats=1 -artifact_prefix="$dir/findings/$name-" "$work" $corpora) \
        >"$log" 2>&1; then
    result="FINDING (see $log)"
    failed=1
  fi
  took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", b - a }')
  # libFuzzer's own final stats.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  printf '%-20s %8s %12s %10s %s\n' "$name" "$took" "${runs:--}" "${rate:--}" "$result"
done <<<"$targets"
exit $failed
