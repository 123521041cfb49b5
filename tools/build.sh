#!/usr/bin/env bash
# Configures and builds the project.
#   tools/build.sh [BUILD_DIR [CMAKE_OPTION...]]   (default: ./build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
shift $(($# > 0 ? 1 : 0))
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
