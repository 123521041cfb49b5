#!/usr/bin/env bash
# Shows the installer pane with pinverk-host on a demo package: writes the package, three demo
# applications and a stand-in system profiler under build/pinverk-demo, runs the host there and prints
# what the script that the pane wrote prints. Without a display the host runs on a private Xvfb
# server, saves a picture of its window to build/screenshots/pinverk.png and quits.
# Extra arguments go to pinverk-host (e.g. --screenshot FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target pinverk-host Pinverk

demo="$PWD/build/pinverk-demo"
package="$demo/Demo Host Extension.pkg"
rm -rf "$demo"
mkdir -p "$package/Contents/Resources" "$package/Contents/Plugins/Pinverk.bundle/Contents/Linux" "$demo/tools" "$demo/tmp"
cp build/Pinverk.bundle/Contents/Linux/Pinverk.so "$package/Contents/Plugins/Pinverk.bundle/Contents/Linux/"

# The rule: bundles named "Demo Host.app" whose short version is 20.0 or later (20 << 48).
cat > "$package/Contents/Resources/InstallScript.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>Application Rule</key>
  <dict>
    <key>Application Bundle Name Regex</key><string>Demo Host\.app</string>
    <key>Info.plist Predicate</key>
    <string>CFBundleIdentifier ==[c] 'org.example.demohost' AND CFBundleShortVersionString &gt;= 5629499534213120</string>
    <key>Target Path Shell Script Name</key><string>demo_host_path.sh</string>
    <key>VPD Entry Regex</key><string>^DemoHost\.Location=(.+)$</string>
  </dict>
</dict>
</plist>
PLIST
cat > "$package/Contents/Resources/InstallerStrings.strings" <<'STRINGS'
/* Texts of the installer pane. */
"PaneTitle" = "Demo Host folder";
"CheckingForApp" = "Looking for Demo Host…";
"CheckingForAppSuccess" = "Demo Host was found.";
"TargetAppPath" = "The extension goes into:";
"CheckingForAppFail" = "Demo Host 20 or later was not found. Install it first, then run this installer again.";
"MoreThanOneApp" = "Several copies of Demo Host were found. Choose the one that gets the extension:";
STRINGS

profiler="      Applications:"
for entry in "Demo Host 2019:19.2" "Demo Host 2023:23.1.340" "Demo Host 2024 (Beta):24.0.1"; do
    folder="$demo/Applications/${entry%%:*}"
    version="${entry##*:}"
    mkdir -p "$folder/Demo Host.app/Contents"
    cat > "$folder/Demo Host.app/Contents/Info.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>CFBundleIdentifier</key><string>org.example.DemoHost</string>
  <key>CFBundleShortVersionString</key><string>$version</string>
  <key>CFBundleVersion</key><string>$version</string>
</dict>
</plist>
PLIST
    profiler+=$'\n'"      Location: $folder/Demo Host.app"
done
printf '%s\n' "$profiler" > "$demo/tools/system_profiler.out"
printf '#!/bin/sh\ncat "%s"\n' "$demo/tools/system_profiler.out" > "$demo/tools/system_profiler"
chmod +x "$demo/tools/system_profiler"

host=(build/installer/pinverk-host
      --registry "$demo/Applications/.vpd.properties"
      --system-profiler "$demo/tools/system_profiler"
      --lsregister "$demo/tools/lsregister"
      --script-folder "$demo/tmp"
      "$@" "$package")
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    "${host[@]}"
else
    mkdir -p build/screenshots
    echo "No display: running pinverk-host on a private Xvfb server; it saves build/screenshots/pinverk.png and quits."
    timeout -k 5 120 tests/e2e/xvfb-session.sh "${host[@]}" --screenshot "$PWD/build/screenshots/pinverk.png"
fi
script="$demo/tmp/demo_host_path.sh"
if [ -f "$script" ]; then
    echo "The pane wrote $script; it prints:"
    sh "$script"
fi
