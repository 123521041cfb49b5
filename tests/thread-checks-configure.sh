#!/usr/bin/env bash
# Configures the project (no build) in a scratch folder, again and again, and checks after each run
# whether the core library is compiled with the UI-thread checks, as the README says: left empty,
# ZUVOSKU_THREAD_CHECKS follows the build at every configure (on in debug builds and in builds with
# the tests, off in a release build without them, also in a folder configured with the tests
# before); ON or OFF holds in that folder until it is set again, and an empty value follows the
# build again. The configure step prints the choice.
#   thread-checks-configure.sh CMAKE SOURCE_DIR
set -u
cmake="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
build="$work/build"
failures=0
generator=()
command -v ninja > /dev/null && generator=(-G Ninja)

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# configure LABEL EXPECTED CMAKE_OPTION...: one configure run, then its printed choice and the
# compile command of one file of the core library, each against EXPECTED (ON or OFF).
configure() {
    local label="$1" expected="$2" before="$failures" command flag printed
    shift 2
    if ! "$cmake" -S "$source_dir" -B "$build" "${generator[@]}" "$@" > "$work/log" 2>&1; then
        fail "$label: configure failed: $(tail -5 "$work/log")"
        return
    fi
    printed="$(sed -n 's/^-- UI-thread checks: //p' "$work/log")"
    [ "$printed" = "$expected" ] || fail "$label: printed '$printed', not '$expected'"
    command="$(grep -- '-o CMakeFiles/zuvosku_core.dir/database/DBManager.cpp.o' "$build/compile_commands.json")"
    if [ -z "$command" ]; then
        fail "$label: no compile command of the core library"
        return
    fi
    flag=OFF
    [[ "$command" == *" -DZUVOSKU_THREAD_CHECKS "* ]] && flag=ON
    [ "$flag" = "$expected" ] || fail "$label: the core library is compiled with the checks $flag, not $expected"
    [ "$failures" -eq "$before" ] && echo "PASS: $label: $expected"
}

configure "release build with the tests" ON \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
configure "release build without the tests, the folder configured with them before" OFF -DBUILD_TESTING=OFF
configure "debug build without the tests" ON -DCMAKE_BUILD_TYPE=Debug
configure "set OFF in a debug build" OFF -DZUVOSKU_THREAD_CHECKS=OFF
configure "set ON in a release build without the tests" ON -DCMAKE_BUILD_TYPE=Release -DZUVOSKU_THREAD_CHECKS=ON
configure "configured again: still ON" ON
configure "set empty: follows the build again" OFF -DZUVOSKU_THREAD_CHECKS=

echo "$failures failed"
[ "$failures" -eq 0 ]
