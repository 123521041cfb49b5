#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb server, started and stopped here.
# Xvfb chooses a free display itself (-displayfd), so parallel sessions never collide.
set -u
number_file="$(mktemp)"
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$number_file"' EXIT
for _ in $(seq 1 100); do
    [ -s "$number_file" ] && break
    sleep 0.1
done
number="$(tr -dc '0-9' < "$number_file")"
[ -n "$number" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
"$@"
