#!/usr/bin/env bash
# Installs, builds, writes the demo collection and runs the picker from Ruby as the
# host would. Without a display it runs the picker on a private Xvfb server with a
# private settings folder holding a sample palette of three demo chips, and presses
# the select button after a few seconds, so that Ruby prints the picked colours.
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
    echo "No display: running the picker on a private Xvfb server with a sample palette;"
    echo "the select button is pressed after 5 seconds."
    config="$(mktemp -d)"
    trap 'rm -rf "$config"' EXIT
    export XDG_CONFIG_HOME="$config"
    ruby -e 'require_relative "tools/demo/palette_store"
        chips = PaletteStore.chips(PaletteStore.demo_database(ENV.fetch("XDG_DATA_DIRS")), 3)
        PaletteStore.write(ENV.fetch("XDG_CONFIG_HOME"), chips.each_with_index.map { |chip, i| [0, i * 2, chip] })'
    # The select button: third of the task buttons under the palette.
    timeout -k 5 120 tests/e2e/xvfb-session.sh bash -c \
        'SEND_DELAY=5 tests/e2e/send-when-shown.sh "Zuvosku Colour Picker" click 570 560 & exec "$@"' _ "${pick[@]}"
fi
