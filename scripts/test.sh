#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
# Extra arguments go to ctest (for example -L engine or -R Catalogue).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh" test
dir="$root/build/test"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cd "$dir"
# Each test claims the share of a processor it keeps busy ("cpu" slots, 100 a processor;
# zenu_add_test's CPU). Most tests wait for a peer or the clock, so more tests than
# processors run at once, but never more claimed work than the machine has; at most
# 24 at once keeps the sanitizers' memory in bounds. A claim is at most 200.
cpus=$(nproc)
slots=$((100 * (cpus > 2 ? cpus : 2)))
jobs=$((4 * cpus < 24 ? 4 * cpus : 24))
# "jack": one test with a JACK server at a time. JACK names a client's socket by the
# client's name alone, machine-wide (/dev/shm/jack_<client>_<uid>_0), so two programs
# opening "zenu" at once, each on its own server, take each other's socket.
printf '{"version":{"major":1,"minor":0},"local":[{"cpu":[{"id":"0","slots":%d}],"jack":[{"id":"0","slots":1}]}]}\n' "$slots" \
  >zenu_cpu_slots.json
ctest --output-on-failure --parallel "$jobs" --resource-spec-file zenu_cpu_slots.json --timeout 600 "$@"
