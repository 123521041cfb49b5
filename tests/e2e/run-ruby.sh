#!/usr/bin/env bash
# Runs one end-to-end Ruby script against the built extension, bounded in time.
#   run-ruby.sh MODE SCRIPT
# MODE: demo (demo collections, private Xvfb), no-display (no display at all),
#       system-wide-only (only the system-wide collection installed, private Xvfb).
# Needs ZUVOSKU_MODULE_DIR and ZUVOSKU_DEMO_DATA_DIR.
set -eu
mode="$1"
script="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
export XDG_DATA_DIRS="$ZUVOSKU_DEMO_DATA_DIR"
limit=(timeout -k 5 120)

case "$mode" in
    demo)
        "${limit[@]}" "$here/xvfb-session.sh" ruby "$script" ;;
    no-display)
        "${limit[@]}" env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY ruby "$script" ;;
    system-wide-only)
        resources="$work/data/Velk Ostin/Zarnet/SQLite/Contents/Resources"
        mkdir -p "$resources"
        cp "$ZUVOSKU_DEMO_DATA_DIR/Velk Ostin/Zarnet/SQLite/Contents/Resources/systemwide.db" "$resources/"
        export XDG_DATA_DIRS="$work/data"
        "${limit[@]}" "$here/xvfb-session.sh" ruby "$script" ;;
    *)
        echo "unknown mode $mode" >&2
        exit 2 ;;
esac
