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
# The kernel's autogroups schedule each new session as a group of its own. On a
# saturated machine such a group waited up to 34 s before it first ran, beside the
# busy group of the run: sshd and vsftpd give each connection a session, and the
# upload tests' logins timed out. Inside a CPU control group there are no autogroups,
# so the run goes into one of its own where it can (root, the cgroup v1 cpu
# hierarchy), allowed real-time threads (JACK's, the sound servers') as the machine is.
cpu_root=/sys/fs/cgroup/cpu
cpu_group=
if [ "$(id -u)" = 0 ] && [ -w "$cpu_root/cgroup.procs" ] && mkdir "$cpu_root/zenu-tests-$$" 2>/dev/null; then
  cpu_group=$cpu_root/zenu-tests-$$
  if [ -e "$cpu_group/cpu.rt_runtime_us" ]; then
    # The groups' shares may not exceed the machine's: half of it leaves room for a
    # run beside this one, and a run beside others takes less. Where the machine sets
    # no limit (-1), neither does the group.
    rt=$(cat "$cpu_root/cpu.rt_runtime_us")
    [ "$rt" -lt 0 ] || rt=$((rt / 2))
    until echo "$rt" >"$cpu_group/cpu.rt_runtime_us" 2>/dev/null; do
      rt=$((rt / 2))
      [ "$rt" -ge 10000 ] || { echo "warning: no real-time share for the test run's CPU group" >&2; break; }
    done
  fi
  echo $$ >"$cpu_group/cgroup.procs" || { rmdir "$cpu_group"; cpu_group=; }
fi
leave_cpu_group() {
  [ -n "$cpu_group" ] || return 0
  echo $$ >"$cpu_root/cgroup.procs" || true
  # What the tests left running keeps the group until it ends.
  for _ in 1 2 3 4 5 6 7 8 9 10; do rmdir "$cpu_group" 2>/dev/null && return 0; sleep 0.5; done
}
trap leave_cpu_group EXIT
ctest --output-on-failure --parallel "$jobs" --resource-spec-file zenu_cpu_slots.json --timeout 600 "$@"
