#!/usr/bin/env bash
# Installs, builds, writes the demo collection and runs the picker from Ruby as the
# host would. Without a display it runs the picker on a private Xvfb server with a
# private settings folder and makes the pick with real X11 input: it drags the card
# roller's current chip into a palette cell and presses the select button, so that
# Ruby prints the picked colour.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh
export XDG_DATA_DIRS="$PWD/build/data"
module_dir="$PWD/build/Zuvosku.bundle/Contents/Linux"
pick=(ruby -I "$module_dir" tools/demo/pick.rb "$@")

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    "${pick[@]}"
else
    echo "No display: running the picker on a private Xvfb server; once it is shown, the card"
    echo "roller's current chip is dragged into a palette cell and the select button pressed (xdotool)."
    config="$(mktemp -d)"
    trap 'rm -rf "$config"' EXIT
    export XDG_CONFIG_HOME="$config"
    # The helper learns the initial colour, so that it waits for the picker's move to it.
    timeout -k 5 120 tests/e2e/xvfb-session.sh bash -c \
        'ruby tools/demo/drag_current_chip.rb "$1" & shift; exec "$@"' _ "${1:--1}" "${pick[@]}"
fi
