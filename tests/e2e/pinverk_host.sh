#!/usr/bin/env bash
# pinverk-host loads the built plug-in from a package under a private Xvfb server: the pane finds the
# one application of the fixture, writes the script and the window's picture is saved. Without any
# display, --help and a wrong option are answered at once. A host that quits while a system tool runs
# (one that ignores SIGTERM and leaves a child holding the pipe) leaves no process of the tool behind;
# SIGTERM, SIGINT and SIGHUP each quit it promptly with 128 + the signal, and a second signal, while
# the pane is torn down or sent right after the first, ends it at once, as does a first one while the
# pane is torn down after the screenshot or while a tool's lines are matched. Texts at their cap keep
# the window within the screen. Lists whose text holds 1.6 million references let it settle within
# seconds.
#   pinverk_host.sh PINVERK_HOST PLUGIN SLOW_TEARDOWN_PLUGIN
set -euo pipefail
host="$1"
plugin="$2"
slow_plugin="$3"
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
# Whether process $1 has ended (a zombie child has).
process_ended() { ! ps -o stat= -p "$1" | grep -q '^[^Z]'; }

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
"${no_display[@]}" "$host" "$work" "$work" > /dev/null 2> "$work/error" || status=$?
[ "$status" = 2 ] || fail "two packages without a display: status $status"
grep -q "one package folder expected, 2 given" "$work/error" || fail "two packages: no reason given"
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
# Each signal the README names quits the host while a system tool runs (128 + the signal), at once,
# and ends the tool's group.
patient="$work/patient-profiler"
cat > "$patient" <<SCRIPT
#!/bin/sh
echo "\$\$" > "$work/patient"
exec sleep 1000
SCRIPT
chmod +x "$patient"
# A host ended by a signal exits while Qt's own helper threads (such as the D-Bus connection's) may still run;
# their thread data, held in thread-local storage that LeakSanitizer does not scan, then reads as
# leaked and turns the status into 1. These runs check the status, so under AddressSanitizer they
# run without the leak check; the runs that end normally keep it.
quit_by_signal=(env "ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0")
for signal in TERM INT HUP; do
    rm -f "$work/patient"
    QT_QPA_PLATFORM=offscreen "${quit_by_signal[@]}" "$host" --registry "$work/none" --system-profiler "$patient" \
        --lsregister "$work/none" --script-folder "$work/tmp" "$package" 2> "$work/host-$signal.err" &
    host_pid=$!
    wait_until 30 test -s "$work/patient" || fail "SIG$signal: the system profiler did not start"
    read -r tool_group < "$work/patient"
    sent=$SECONDS
    kill "-$signal" "$host_pid"
    if ! wait_until 10 process_ended "$host_pid"; then
        kill -KILL "$host_pid"
        fail "SIG$signal did not quit the host within 10 s"
    fi
    status=0
    wait "$host_pid" || status=$?
    expected=$((128 + $(kill -l "$signal")))
    [ "$status" = "$expected" ] || fail "SIG$signal: status $status, not $expected"
    wait_until 10 group_ended "$tool_group" || fail "SIG$signal: the tool outlived the host"
    echo "SIG$signal: quit in $((SECONDS - sent)) s, status $status"
done

# A quit signal that comes while the system profiler's lines are matched, on lines where its pattern
# backtracks (1,000 lines of 8,000 spaces after "Location:", about a second each before), quits the
# host at once. The signal is sent once the host has spent a third of a second of processor time on
# the lines after the tool ended.
runaway="$work/runaway-profiler"
spaces="$(head -c 8000 /dev/zero | tr '\0' ' ')"
for _ in $(seq 1 1000); do printf '      Location:%s\n' "$spaces"; done > "$work/runaway-lines"
cat > "$runaway" <<SCRIPT
#!/bin/sh
cat "$work/runaway-lines"
touch "$work/runaway-ended"
SCRIPT
chmod +x "$runaway"
# Clock ticks of processor time that process $1 has taken.
processor_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
QT_QPA_PLATFORM=offscreen "${quit_by_signal[@]}" "$host" --registry "$work/none" --system-profiler "$runaway" \
    --lsregister "$work/none" --script-folder "$work/tmp" "$package" 2> "$work/host-runaway.err" &
host_pid=$!
wait_until 30 test -e "$work/runaway-ended" || fail "the runaway profiler did not end"
ticks="$(processor_ticks "$host_pid")"
busy() { [ "$(processor_ticks "$host_pid")" -ge $((ticks + $(getconf CLK_TCK) / 3)) ]; }
wait_until 30 busy || fail "the host did not read the runaway profiler's lines"
sent=$SECONDS
kill -TERM "$host_pid"
if ! wait_until 10 process_ended "$host_pid"; then
    kill -KILL "$host_pid"
    fail "SIGTERM while the profiler's lines were matched did not quit the host within 10 s"
fi
status=0
wait "$host_pid" || status=$?
[ "$status" = 143 ] || fail "SIGTERM while the profiler's lines were matched: status $status, not 143"
echo "SIGTERM while lines are matched: quit in $((SECONDS - sent)) s"

# Pane texts at their cap, a title and a message of one word of 1,024 characters, keep the window
# within the screen (the private Xvfb's 1280 x 1024): the picture of the window is no larger.
long_texts="$work/LongTexts.pkg"
mkdir -p "$long_texts/Contents/Resources"
cp "$package/Contents/Resources/InstallScript.plist" "$long_texts/Contents/Resources/"
word="$(head -c 1024 /dev/zero | tr '\0' x)"
printf '"PaneTitle" = "%s";\n"CheckingForAppFail" = "%s";\n' "$word" "$word" \
    > "$long_texts/Contents/Resources/InstallerStrings.strings"
timeout -k 5 90 "$here/xvfb-session.sh" "$host" --registry "$work/none" --system-profiler "$work/none" \
    --lsregister "$work/none" --script-folder "$work/tmp" --screenshot "$work/long-texts.png" "$long_texts"
# A PNG's width and height: the big-endian words at bytes 16 and 20.
png_word() { od -An -tu1 -j "$2" -N4 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }'; }
width="$(png_word "$work/long-texts.png" 16)"
height="$(png_word "$work/long-texts.png" 20)"
[ "$width" -le 1280 ] && [ "$height" -le 1024 ] || fail "texts at their cap: a window of $width x $height"
echo "texts at their cap: a window of $width x $height"

# Starts the host on the pane that takes 30 s to go, and waits until the pane exists.
start_slow_host() {
    rm -f "$work/slow.out"
    QT_QPA_PLATFORM=offscreen "${quit_by_signal[@]}" "$host" --plugin "$slow_plugin" "$package" \
        > "$work/slow.out" 2> "$work/slow.err" &
    host_pid=$!
    wait_until 30 grep -q created "$work/slow.out" || fail "the slow pane was not created"
}
# Waits up to 10 s for the host to end after a signal that must end it at once ($1 names the case);
# sets status.
await_end_by_signal() {
    if ! wait_until 10 process_ended "$host_pid"; then
        kill -KILL "$host_pid"
        fail "$1: the signal was swallowed"
    fi
    status=0
    wait "$host_pid" || status=$?
}
# A second signal while the pane is torn down ends the host at once, by that signal.
start_slow_host
kill -TERM "$host_pid"
wait_until 10 grep -q teardown "$work/slow.out" || fail "SIGTERM did not start the teardown"
sent=$SECONDS
kill -HUP "$host_pid"
await_end_by_signal "a second signal during the teardown"
[ "$status" = 129 ] || fail "a second signal during the teardown: status $status, not 129 (SIGHUP)"
echo "second signal: ended in $((SECONDS - sent)) s"
# Two signals sent back to back, before the event loop has read the first: the second ends the host at
# once, by its own default action (whichever of the two the host met first).
start_slow_host
sent=$SECONDS
kill -TERM "$host_pid"
kill -INT "$host_pid"
await_end_by_signal "two signals back to back"
[ "$status" = 130 ] || [ "$status" = 143 ] || fail "two signals back to back: status $status, not 130 or 143"
echo "two signals back to back: ended in $((SECONDS - sent)) s, status $status"
# The window closed for another reason (the screenshot taken): a first signal that comes while the
# pane is torn down ends the host at once, by that signal.
rm -f "$work/slow.out" "$work/slow.png"
QT_QPA_PLATFORM=offscreen "${quit_by_signal[@]}" "$host" --plugin "$slow_plugin" --screenshot "$work/slow.png" \
    "$package" > "$work/slow.out" 2> "$work/slow.err" &
host_pid=$!
wait_until 30 grep -q teardown "$work/slow.out" || fail "the screenshot did not end the event loop"
[ -s "$work/slow.png" ] || fail "no picture of the slow pane's window"
sent=$SECONDS
kill -INT "$host_pid"
await_end_by_signal "a signal during the teardown after the screenshot"
[ "$status" = 130 ] || fail "a signal during the teardown after the screenshot: status $status, not 130 (SIGINT)"
echo "signal after the screenshot: ended in $((SECONDS - sent)) s"

# A rule list, an application's Info.plist and an XML string table of 8 MB whose one string holds 1.6
# million "&amp;": the host settles and writes its picture within seconds. Not under AddressSanitizer,
# where libplist's parse buffer grows by copies and any large XML list takes tens of seconds.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    echo "escaped lists: not timed under AddressSanitizer"
    echo "ok"
    exit 0
fi
references="$(yes '&amp;' | head -n 1600000 | tr -d '\n' || true)"
escaped="$work/Escaped.pkg"
escaped_app="$work/EscapedApps/Host"
mkdir -p "$escaped/Contents/Resources" "$escaped_app/Host.app/Contents"
{
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict><key>Application Rule</key><dict>\n'
    printf '<key>Application Bundle Name Regex</key><string>Host\\.app</string>\n'
    printf '<key>Info.plist Predicate</key><string>CFBundleShortVersionString &gt;= 2251799813685248</string>\n'
    printf '<key>Target Path Shell Script Name</key><string>escaped_path.sh</string>\n'
    printf '<key>VPD Entry Regex</key><string>^Host=(.+)$</string>\n'
    printf '<key>Comment</key><string>%s</string></dict></dict></plist>\n' "$references"
} > "$escaped/Contents/Resources/InstallScript.plist"
{
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
    printf '<key>CFBundleShortVersionString</key><string>8.0.1</string>'
    printf '<key>CFBundleGetInfoString</key><string>%s</string></dict></plist>\n' "$references"
} > "$escaped_app/Host.app/Contents/Info.plist"
{
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
    printf '<key>PaneTitle</key><string>Host folder</string>'
    printf '<key>Unused</key><string>%s</string></dict></plist>\n' "$references"
} > "$escaped/Contents/Resources/InstallerStrings.strings"
printf 'Host=%s\n' "$escaped_app" > "$work/escaped-registry"
started=$SECONDS
status=0
QT_QPA_PLATFORM=offscreen timeout -k 5 90 "$host" --registry "$work/escaped-registry" \
    --system-profiler "$work/none" --lsregister "$work/none" --script-folder "$work/tmp" \
    --screenshot "$work/escaped.png" "$escaped" || status=$?
took=$((SECONDS - started))
echo "escaped lists: settled in $took s, status $status"
[ "$status" = 0 ] || fail "escaped lists: status $status after $took s"
[ "$took" -le 15 ] || fail "escaped lists: settled after $took s"
[ "$(sh "$work/tmp/escaped_path.sh")" = "$escaped_app" ] || fail "escaped lists: the script names another folder"
echo "ok"
