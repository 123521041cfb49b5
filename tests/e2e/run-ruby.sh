#!/usr/bin/env bash
# Runs one end-to-end Ruby script against the built extension, bounded in time.
#   run-ruby.sh MODE SCRIPT
# MODE: demo (demo collections, private Xvfb), no-display (no display at all),
#       system-wide-only (only the system-wide collection installed, private Xvfb),
#       absent-data-folder (XDG_DATA_DIRS names one folder that does not exist, private Xvfb),
#       dead-display, garbage-display, wayland-only, bogus-platform (a display named
#       that cannot start; ZUVOSKU_EXPECTED_CAUSE is the cause start-up reports),
#       hostile:CASE (a broken data folder or settings file, see hostile-data.sh; private Xvfb).
# Needs ZUVOSKU_MODULE_DIR and ZUVOSKU_DEMO_DATA_DIR; ZUVOSKU_RUBY_PRELOAD and ZUVOSKU_E2E_SECONDS
# are optional.
set -eu
mode="$1"
script="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
# Whatever the run makes in the temporary folder (the scripts' own files, Qt's temporary files
# and runtime folder) goes into the work folder and goes with it.
export TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$TMPDIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_DATA_DIRS="$ZUVOSKU_DEMO_DATA_DIR"
# The script's limit (ZUVOSKU_E2E_SECONDS, set per script by CTest, below CTest's own); scripts that
# start many hosts give each a limit of its own as well.
limit=("$here/limited.sh" "${ZUVOSKU_E2E_SECONDS:-120}")
# The sanitizer build preloads its runtime into ruby alone (e2e_helper.rb drops it for
# children) and has it write its reports to files, which check-report.rb judges afterwards.
# Ruby gives each thread a signal stack from its own heap; ASan, finding that stack in place when
# the thread ends, would unmap it as its own and abort the process: ASan sets up none in ruby.
ruby=(ruby)
sanitizer_logs="$work/sanitizer"
if [ -n "${ZUVOSKU_RUBY_PRELOAD:-}" ]; then
    mkdir -p "$sanitizer_logs"
    ruby=(env "LD_PRELOAD=$ZUVOSKU_RUBY_PRELOAD"
        "ASAN_OPTIONS=${ASAN_OPTIONS:-}:log_path=$sanitizer_logs/asan:use_sigaltstack=0"
        "UBSAN_OPTIONS=${UBSAN_OPTIONS:-}:log_path=$sanitizer_logs/ubsan"
        "LSAN_OPTIONS=${LSAN_OPTIONS:-}:exitcode=0" ruby)
fi

# Runs the script with none of the variables that choose a display platform, and the assignments given.
bare() {
    "${limit[@]}" env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE "$@" "${ruby[@]}" "$script"
}

run_case() {
    case "$mode" in
        demo)
            "${limit[@]}" "$here/xvfb-session.sh" "${ruby[@]}" "$script" ;;
        no-display)
            ZUVOSKU_EXPECTED_CAUSE='DISPLAY is not set' bare ;;
        dead-display)
            ZUVOSKU_EXPECTED_CAUSE='no X server answers at DISPLAY ":4242"' bare DISPLAY=:4242 ;;
        garbage-display)
            ZUVOSKU_EXPECTED_CAUSE='no X server answers at DISPLAY "garbage"' bare DISPLAY=garbage ;;
        wayland-only)
            # Without a session type Qt takes xcb, which has no display.
            ZUVOSKU_EXPECTED_CAUSE='DISPLAY is not set' bare WAYLAND_DISPLAY=wayland-0 ;;
        bogus-platform)
            ZUVOSKU_EXPECTED_CAUSE='no platform plug-in "bogus"' bare QT_QPA_PLATFORM=bogus ;;
        system-wide-only)
            resources="$work/data/Velk Ostin/Zarnet/SQLite/Contents/Resources"
            mkdir -p "$resources"
            cp "$ZUVOSKU_DEMO_DATA_DIR/Velk Ostin/Zarnet/SQLite/Contents/Resources/systemwide.db" "$resources/"
            export XDG_DATA_DIRS="$work/data"
            "${limit[@]}" "$here/xvfb-session.sh" "${ruby[@]}" "$script" ;;
        absent-data-folder)
            export XDG_DATA_DIRS="$work/absent-share"
            "${limit[@]}" "$here/xvfb-session.sh" "${ruby[@]}" "$script" ;;
        hostile:*)
            "$here/hostile-data.sh" "${mode#hostile:}" "$work" "${limit[@]}" "$here/xvfb-session.sh" "${ruby[@]}" "$script" ;;
        *)
            echo "unknown mode $mode" >&2
            exit 2 ;;
    esac
}

status=0
run_case || status=$?
if [ -n "${ZUVOSKU_RUBY_PRELOAD:-}" ]; then
    shopt -s nullglob
    ruby "$here/../../tools/sanitizers/check-report.rb" "$(cd "$here/../.." && pwd)" "$ZUVOSKU_MODULE_DIR" \
        -- "$sanitizer_logs"/* || status=1
fi
exit "$status"
