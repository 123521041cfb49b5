#!/usr/bin/env bash
# pinverk-host loads the built plug-in from a package under a private Xvfb server: the pane finds the
# one application of the fixture, writes the script and the window's picture is saved. Without any
# display, --help and a wrong option are answered at once. A host that quits while a system tool runs
# (one that ignores SIGTERM and leaves a child holding the pipe) leaves no process of the tool behind.
#   pinverk_host.sh PINVERK_HOST PLUGIN
set -euo pipefail
host="$1"
plugin="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
tool_group=""
trap '[ -z "$tool_group" ] || kill -KILL -- "-$tool_group" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }
# wait_until SECONDS COMMAND...: polls COMMAND until it succeeds; fails after SECONDS.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
# The processes of group $1 that have not ended (zombies have).
group_members() { ps -eo pgid=,pid=,stat=,args= | awk -v g="$1" '$1 == g && $3 !~ /^Z/'; }
group_ended() { [ -z "$(group_members "$1")" ]; }

no_display=(env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY)
"${no_display[@]}" "$host" --help > "$work/help" || fail "--help without a display: status $?"
grep -q -- "--system-profiler" "$work/help" || fail "--help printed no usage"
status=0
"${no_display[@]}" "$host" --no-such-option > /dev/null 2> "$work/error" || status=$?
[ "$status" = 2 ] || fail "a wrong option without a display: status $status"
grep -q -- "no-such-option" "$work/error" || fail "a wrong option was not named"
status=0
"${no_display[@]}" "$host" > /dev/null 2> "$work/error" || status=$?
[ "$status" = 2 ] || fail "no package without a display: status $status"
grep -q "no package folder given" "$work/error" || fail "no package: no reason given"
status=0
"${no_display[@]}" "$host" -platform offscreen "$work" > /dev/null 2> "$work/error" || status=$?
[ "$status" = 2 ] || fail "Qt's -platform without a display: status $status"
grep -q "Unknown option 'platform'" "$work/error" || fail "-platform was not named: $(cat "$work/error")"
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

# The host is ended by SIGTERM while the system profiler runs: once its child runs, the tool writes
# its group and sends the signal to its parent, the host, at once (the search starts before the
# window shows).
stubborn="$work/stubborn-profiler"
cat > "$stubborn" <<SCRIPT
#!/bin/sh
trap '' TERM
sleep 1000 &
echo "\$\$" > "$work/tool"
kill -TERM \$PPID
wait
SCRIPT
chmod +x "$stubborn"
timeout -k 5 30 "$here/xvfb-session.sh" "$host" --registry "$work/none" --system-profiler "$stubborn" \
    --lsregister "$work/none" --script-folder "$work/tmp" "$package" &
session=$!
wait_until 30 test -s "$work/tool" || fail "the system profiler did not start"
read -r tool_group < "$work/tool"
wait "$session" || true
wait_until 10 group_ended "$tool_group" || fail "the system profiler outlived the host: $(group_members "$tool_group")"
echo "ok"
