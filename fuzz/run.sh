#!/bin/sh
# Builds the fuzz targets (clang, libFuzzer, ASan and UBSan) and runs each one
# for SECONDS (default 300), starting from the seeds in fuzz/corpus. Inputs the
# fuzzer finds stay in the build folder's corpus/, so a later run goes on
# from them; a crash, hang or leak is written to its artifacts/ and fails.
# Each target's libFuzzer flags (the time and memory limits, the largest input)
# are set in fuzz/CMakeLists.txt.
#   fuzz/run.sh [SECONDS]
# The build folder is $FAZORYS_BUILD_DIR-fuzz, or build-fuzz in the project.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build="${FAZORYS_BUILD_DIR:-$here/build}-fuzz"
seconds="${1:-300}"
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFAZORYS_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++-14 -DFAZORYS_FUZZ_SECONDS="$seconds"
cmake --build "$build" -j "$jobs"
cd "$build"
exec ctest --output-on-failure -j "$jobs"
