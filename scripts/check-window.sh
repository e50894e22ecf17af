#!/usr/bin/env bash
# Starts the program under a virtual X display and checks that its main window shows
# within a time limit with nothing on stderr but the window's own trace; a screenshot
# of the display is written for review.
# Usage: check-window.sh <out dir> <seconds> <command...>; the command is or execs
# the program zenu-subscribe.
#   e.g. check-window.sh build/window-check 5 bash scripts/run.sh
set -euo pipefail
out=$1 limit=$2
shift 2
mkdir -p "$out"
out=$(cd "$out" && pwd)

# Every helper is stopped on any exit, so the trap is set before the first one starts.
xvfb="" sound="" pid=""
stop() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
}
finish() {
  stop
  if [ -n "$sound" ]; then kill "$sound" 2>/dev/null || true; wait "$sound" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
}
trap finish EXIT

# Xvfb picks a free display itself and writes its number (-displayfd): two checks
# started at once never race for the same display, as xvfb-run -a can.
: >"$out/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$out/display" ] && break
  sleep 0.05
done
if ! [ -s "$out/display" ]; then
  echo "check-window: Xvfb did not start" >&2
  cat "$out/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$out/display")"

# A home of its own: no settings or hand-over socket of a real user are touched.
home="$out/home"
rm -rf "$home"
mkdir -p "$home/config" "$home/data" "$home/runtime"
chmod 700 "$home/runtime"
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime"
export QT_LOGGING_RULES="zenu.shell.debug=true"
unset QT_QPA_PLATFORM

# A desktop session has a sound server; without one the audio libraries complain on
# stderr while the program resolves its devices. A private one with a null sink.
if command -v pulseaudio >/dev/null; then
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    -L module-null-sink -L module-native-protocol-unix >"$out/pulseaudio.log" 2>&1 &
  sound=$!
  for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && break
    sleep 0.05
  done
fi

err="$out/stderr.log"
"$@" >"$out/stdout.log" 2>"$err" &
pid=$!

# run.sh installs and builds first, then execs the program in the same process: the
# time limit starts when the process has become the program.
until [ "$(cat /proc/$pid/comm 2>/dev/null)" = "zenu-subscribe" ]; do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "check-window: the command ended before the program started" >&2
    cat "$err" >&2
    exit 1
  fi
  sleep 0.02
done
shown=""
deadline=$((SECONDS + limit))
start=$(date +%s%N)
while [ $SECONDS -le $deadline ]; do
  if grep -q "^zenu.shell: window shown" "$err"; then shown=$((($(date +%s%N) - start) / 1000000)); break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$shown" ]; then
  echo "check-window: no window within ${limit} s" >&2
  cat "$err" >&2
  exit 1
fi
sleep 1   # let the first frame be painted
ffmpeg -loglevel error -f x11grab -video_size 1280x800 -i "$DISPLAY" -frames:v 1 -y "$out/screen.png"
stop

# A window that maps but never paints is all black: the window's own area (top left,
# there is no window manager) must hold some light pixels.
ffmpeg -loglevel error -i "$out/screen.png" -f rawvideo -pix_fmt rgb24 -y "$out/screen.rgb"
lit=$(python3 -c '
import sys
d = open(sys.argv[1], "rb").read(); w = 1280
print(sum(1 for y in range(0, 480, 2) for x in range(0, 320, 2) if max(d[(y*w+x)*3:(y*w+x)*3+3]) > 100))' "$out/screen.rgb")
rm -f "$out/screen.rgb"
if [ "$lit" -lt 200 ]; then
  echo "check-window: the window shows nothing (${lit} light points)" >&2
  exit 1
fi

if grep -v "^zenu.shell: " "$err" | grep -q .; then
  echo "check-window: the program wrote to stderr:" >&2
  grep -v "^zenu.shell: " "$err" >&2
  exit 1
fi
echo "check-window: window shown after ${shown} ms; screenshot $out/screen.png"
