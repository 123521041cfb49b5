#!/usr/bin/env bash
# Installs, builds, writes the demo collection and runs the picker from Ruby as the
# host would. Without a display it runs the picker on a private Xvfb server and
# closes it after a few seconds.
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
    echo "No display: running the picker on a private Xvfb server; it closes after 5 seconds."
    timeout -k 5 120 tests/e2e/xvfb-session.sh bash -c \
        'SEND_DELAY=5 tests/e2e/send-when-shown.sh "Zuvosku Colour Picker" key Escape & exec "$@"' _ "${pick[@]}"
fi
