#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, installer/fuzz/) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-fuzz and runs them side by side, each for FUZZ_SECONDS (30)
# over its seed corpus (<folder>/corpus/<name>). New inputs go to a temporary folder; the committed
# corpus is only read. A crash, leak, sanitizer report or an input slower than 10 s fails the run; the
# input is kept in build-fuzz/artifacts/<name>/.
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
# 1 MiB. libFuzzer grows inputs only slowly from the small committed seeds, so each run starts these
# two from large seeds as well, written into the run's own corpus by tools/fuzz-large-seeds.sh (a
# DTD of thousands of entities, a deep and wide tree, tags of 256 attributes). The others keep
# libFuzzer's own choice (0).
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
for seeds in fuzz/corpus/*/ installer/fuzz/corpus/*/; do
    name="$(basename "$seeds")"
    folder="${seeds%/corpus/*}"
    artifacts="build-fuzz/artifacts/$name/"
    mkdir -p "$work/$name" "$artifacts"
    tools/fuzz-large-seeds.sh "$name" "$work/$name"
    "build-fuzz/$folder/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len="$(max_len "$name")" -print_final_stats=1 -artifact_prefix="$artifacts" \
        "$work/$name" "$seeds" >"$work/$name.log" 2>&1 &
    names+=("$name")
    pids+=($!)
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
