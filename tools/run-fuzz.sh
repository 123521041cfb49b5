#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into ./build-fuzz and runs them side by side, each for FUZZ_SECONDS (30) over its seed corpus
# (fuzz/corpus/<name>). New inputs go to a temporary folder; the committed corpus is only read. A
# crash, leak, sanitizer report or an input slower than 10 s fails the run; the input is kept in
# build-fuzz/artifacts/<name>/.
#
# The memory libFuzzer reports (rss) climbs steadily for targets that allocate much per input, the
# drag-payload reader most (Qt's MIME and JSON classes): that is AddressSanitizer's allocator, which
# keeps freed blocks in its quarantine and caches, not the readers. Nothing in them grows with the
# inputs seen: the same target run with ASAN_OPTIONS=quarantine_size_mb=0 stays at about 50 MB over
# fifteen million inputs, where the default climbs to some 900 MB in three minutes. -rss_limit_mb
# bounds it.
#
# The XML readers' targets take longer inputs than libFuzzer's default of 4,096 bytes: entity
# references, attribute defaults and trees cost more than their text only in files of some hundred
# kilobytes. The palette reader's inputs may reach its cap (512 KiB), the exchange-file reader's
# 1 MiB. libFuzzer grows inputs only slowly from the small committed seeds (under a kilobyte after
# 30 s), so each of these two targets also runs a second time, beside the first, from seeds near
# those sizes that tools/fuzz-large-seeds.sh writes into that run's corpus (a DTD of thousands of
# entities, a deep and wide tree, tags of 256 attributes). Such inputs take some 100 ms each, so
# they get a process of their own: the first run keeps its pace of hundreds of inputs a second. The
# others keep libFuzzer's own choice (0).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUVOSKU_FUZZ=ON \
    -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
max_len() {
    case "$1" in
    palettefile) echo 524288 ;;
    cxfnames) echo 1048576 ;;
    *) echo 0 ;;
    esac
}
names=()
pids=()
# start LABEL TARGET MAX_LEN CORPUS...: one libFuzzer run in the background, its new inputs going to
# the first corpus folder.
start() {
    local label="$1" target="$2" length="$3"
    shift 3
    local artifacts="build-fuzz/artifacts/$label/"
    mkdir -p "$artifacts"
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$length" \
        -print_final_stats=1 -artifact_prefix="$artifacts" "$@" >"$work/$label.log" 2>&1 &
    names+=("$label")
    pids+=($!)
}
for seeds in fuzz/corpus/*/; do
    name="$(basename "$seeds")"
    target="build-fuzz/fuzz/fuzz_$name"
    mkdir -p "$work/$name"
    start "$name" "$target" "$(max_len "$name")" "$work/$name" "$seeds"
    tools/fuzz-large-seeds.sh "$name" "$work/$name-large"
    if compgen -G "$work/$name-large/*" >/dev/null; then
        start "$name-large" "$target" "$(max_len "$name")" "$work/$name-large"
    fi
done
failed=0
for i in "${!pids[@]}"; do
    name="${names[$i]}"
    if wait "${pids[$i]}"; then
        echo "fuzz_$name: ${seconds} s, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" \
            | grep -o '[0-9]*$') runs, nothing found"
    else
        tail -n 60 "$work/$name.log"
        echo "fuzz_$name found a fault; its input is in build-fuzz/artifacts/$name/" >&2
        failed=1
    fi
done
exit "$failed"
