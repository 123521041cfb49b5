#!/usr/bin/env bash
# Builds every target with AddressSanitizer and UndefinedBehaviorSanitizer (GCC, ZUVOSKU_SANITIZE)
# into ./build-sanitize and runs the tests there: the in-process suites, the fuzz corpora replays
# and the end-to-end runs, with ruby alone preloading the sanitizer runtime. The format, include and
# page checks and the configure runs of the thread-check option are left to the normal build (they
# run nothing this build compiled). SANITIZER_BUILD_ONLY=1 builds without testing.
# -O1 with line tables only: a third less compile time than -O2 -g, and reports still name lines.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-O1 -g1 -DNDEBUG"
tools/build.sh build-sanitize -DZUVOSKU_SANITIZE=ON "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$flags" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$flags"
if [ -n "${SANITIZER_BUILD_ONLY:-}" ]; then exit 0; fi
ctest --test-dir build-sanitize --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}" -E '^(source_format|include_layers|thread_checks_configure|doc_links)$'
