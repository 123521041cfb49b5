#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers into ./build-fuzz and runs each for a
# bounded time (seconds, default 30) from its seed corpus. Fails when a target finds a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
targets=(fuzz_predicate fuzz_stringtable)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZUVOSKU_FUZZERS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${targets[@]}"
for target in "${targets[@]}"; do
    corpus="$(mktemp -d)"
    artifacts="build-fuzz/artifacts/$target/"
    mkdir -p "$artifacts"
    echo "== $target for ${seconds}s"
    status=0
    "build-fuzz/installer/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts" \
        "$corpus" "installer/fuzz/corpus/$target" 2>&1 | tail -n 25 || status=$?
    rm -rf "$corpus"
    if [ "$status" -ne 0 ]; then
        echo "$target found a fault; the input is in $artifacts" >&2
        exit 1
    fi
done
