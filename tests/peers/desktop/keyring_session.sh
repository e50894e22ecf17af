#!/usr/bin/env bash
# Runs a command beside a gnome-keyring Secret Service; meant to run inside
# dbus-run-session, with HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR pointing at a
# test's own folders (the keyrings live in $XDG_DATA_HOME/keyrings).
#   keyring_session.sh unlock|locked|stalled-prompt -- command...
# unlock: the login keyring is unlocked (made, if missing) with the password "test".
# locked: the daemon starts without a password, so existing keyrings stay locked.
# stalled-prompt: as locked, and the unlock prompter never answers (a user who
# does not react). Exits with the command's status.
set -u
mode=$1
shift 2
here=$(cd "$(dirname "$0")" && pwd)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; }
trap cleanup EXIT

owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null |
    grep -q true
}

if [ "$mode" = stalled-prompt ]; then
  /usr/bin/python3 "$here/fake_desktop.py" stall org.gnome.keyring.SystemPrompter >/dev/null &
  pids+=($!)
  for _ in $(seq 100); do owned org.gnome.keyring.SystemPrompter && break; sleep 0.05; done
fi
if [ "$mode" = unlock ]; then
  printf test | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
else
  gnome-keyring-daemon --foreground --components=secrets </dev/null >/dev/null 2>&1 &
fi
pids+=($!)
# Until the daemon owns the name; a call before that would start a second one by activation.
for _ in $(seq 100); do owned org.freedesktop.secrets && break; sleep 0.05; done
owned org.freedesktop.secrets || { echo "keyring_session.sh: no Secret Service came up" >&2; exit 125; }
"$@"
