#!/usr/bin/env bash
# pinverk-host loads the built plug-in from a package under a private Xvfb server: the pane finds the
# one application of the fixture, writes the script and the window's picture is saved.
#   pinverk_host.sh PINVERK_HOST PLUGIN
set -euo pipefail
host="$1"
plugin="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Temporary files and Qt's runtime folder go with the work folder.
export TMPDIR="$work/temporary" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$TMPDIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"

package="$work/Test.pkg"
app_folder="$work/Apps/It's \"here\" \$(x)"
mkdir -p "$package/Contents/Resources" "$package/Contents/Plugins/Pinverk.bundle/Contents/Linux" \
    "$app_folder/Host.app/Contents" "$work/tmp"
cp "$plugin" "$package/Contents/Plugins/Pinverk.bundle/Contents/Linux/"
cat > "$package/Contents/Resources/InstallScript.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Application Rule</key><dict>
<key>Application Bundle Name Regex</key><string>Host\.app</string>
<key>Info.plist Predicate</key><string>CFBundleShortVersionString &gt;= 2251799813685248</string>
<key>Target Path Shell Script Name</key><string>host_path.sh</string>
<key>VPD Entry Regex</key><string>^Host=(.+)$</string>
</dict></dict></plist>
PLIST
cat > "$app_folder/Host.app/Contents/Info.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleShortVersionString</key><string>8.0.1</string></dict></plist>
PLIST
printf 'Host=%s\n' "$app_folder" > "$work/registry"

timeout -k 5 90 "$here/xvfb-session.sh" "$host" --registry "$work/registry" \
    --system-profiler "$work/none" --lsregister "$work/none" --script-folder "$work/tmp" \
    --screenshot "$work/window.png" "$package"
[ -s "$work/window.png" ] || { echo "no picture of the window" >&2; exit 1; }
printed="$(sh "$work/tmp/host_path.sh")"
[ "$printed" = "$app_folder" ] || { echo "the script printed '$printed'" >&2; exit 1; }
echo "ok"
