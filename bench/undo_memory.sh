#!/bin/sh
# The undo history under 50 opens of a 60 MiB log in a row, each with a
# different last line so that every open makes a step, then the last open
# undone: through Session and the core's history (fazorys_bench_undo), in the
# main window on the offscreen platform (fazorys_bench_reopen, resident
# memory), and in the page when build-web/ holds it (bench/web_undo.mjs, the
# WebAssembly heap).
#   bench/undo_memory.sh [OPENS]      (default 50)
# FAZORYS_BENCH_BUILD_DIR chooses the build directory (default build-bench,
# configured here with the benchmarks if it is not yet).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build="${FAZORYS_BENCH_BUILD_DIR:-$here/build-bench}"
opens="${1:-50}"

[ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFAZORYS_BUILD_BENCHMARKS=ON -DFAZORYS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target fazorys_bench_undo fazorys_bench_reopen >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 5,400,000 generated lines: 63.0 MB (60.1 MiB), just under the 64 MiB capacity.
"$here/bench/make_log.sh" 5400000 >"$work/log60m.fzr"

echo "Through Session and the core's history (the window's 256 MiB budget):"
"$build/bench/fazorys_bench_undo" "$work/log60m.fzr" "$opens"
echo
echo "The main window (offscreen platform):"
"$build/bench/fazorys_bench_reopen" "$work/log60m.fzr" "$opens"

if [ -f "$here/build-web/index.html" ]; then
    # The page's 60 MiB log has long lines (63.0 MB in 126,000 lines), which
    # keeps its 50 replays short.
    awk 'BEGIN {
        for (i = 0; i < 120; i++) pad = pad " padding"
        while (size < 63000000) {
            line = n % 2 == 0 ? sprintf("U5 %d %d k%s", 1 + n % 9, 1 + n * 7 % 9, pad) : "k U5"
            printf "%s\r\n", line
            size += length(line) + 2
            n++
        }
    }' >"$work/log60m_long.fzr"
    [ -d "$here/tests/web/node_modules/playwright-core" ] || (cd "$here/tests/web" && npm ci --no-audit --no-fund >/dev/null)
    echo
    echo "The page (headless Chromium):"
    node "$here/bench/web_undo.mjs" "$work/log60m_long.fzr" --opens "$opens" --page "$here/build-web"
else
    echo "No page in build-web/ (./fazorys.sh web builds it): the page's part is left out."
fi
