#!/bin/sh
# Builds Fazorys in Release with the benchmarks and runs every one of them:
#   bench/run.sh [REPETITIONS]      (default 9)
# Then times the headless PNG export of a 10,000-line log against the same
# command on a one-line log, and its peak memory. Prints the medians and the
# ratios the performance goals name, each between figures of the same run.
# Last, when the page is built, bench/web_bench.mjs times it against the native
# repaints. FAZORYS_BENCH_BUILD_DIR chooses the build directory (default build-bench).
#
# The replay side by side with another build:
#   bench/run.sh --replay BASE [NEW] [REPETITIONS]
# times `fazorys --listing` of a 1,000,000-line log (bench/make_log.sh) with
# the two programs taking turns in one run, checks that their listings are the same bytes
# and prints the medians and NEW / BASE. BASE and NEW are each a fazorys
# binary or a git revision of this repository (built once, fazorys alone, in
# a worktree under the build directory); NEW defaults to this checkout's
# Release build. FAZORYS_BENCH_CALLGRIND=1 adds the instructions each takes
# for a 200,000-line log under valgrind (a few minutes).
#
# The animated GIF side by side with the build of commit bdce0c8:
#   bench/run.sh --gif [REPETITIONS]
# runs bench/gif.sh bdce0c8 (the default 72-frame GIF with the waveforms
# beside it: time, peak memory at 72 and 720 frames, and the bytes).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build="${FAZORYS_BENCH_BUILD_DIR:-$here/build-bench}"
jobs=$(nproc 2>/dev/null || echo 2)

# A fazorys binary from a path, or from a git revision built in Release once.
fazorys_of() {
    if [ -x "$1" ] && [ -f "$1" ]; then
        echo "$1"
        return
    fi
    commit=$(git -C "$here" rev-parse --verify --quiet "$1^{commit}") || {
        echo "bench/run.sh: $1 is neither a program nor a git revision" >&2
        exit 2
    }
    tree="$build/revisions/$commit"
    if [ ! -d "$tree/source" ]; then
        mkdir -p "$tree/source"
        git -C "$here" archive "$commit" | tar -x -C "$tree/source"
    fi
    cmake -S "$tree/source" -B "$tree/build" -DCMAKE_BUILD_TYPE=Release -DFAZORYS_BUILD_TESTS=OFF >/dev/null
    cmake --build "$tree/build" -j "$jobs" --target fazorys >&2
    echo "$tree/build/app/fazorys"
}

if [ "${1:-}" = "--gif" ]; then
    "$here/tools/install-packages.sh" cmake make g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libgif-dev time \
        fonts-liberation fonts-dejavu-core python3-fonttools
    exec "$here/bench/gif.sh" bdce0c8 ${2:+"$2"}
fi

if [ "${1:-}" = "--replay" ]; then
    [ $# -ge 2 ] || { echo "usage: bench/run.sh --replay BASE [NEW] [REPETITIONS]" >&2; exit 2; }
    "$here/tools/install-packages.sh" cmake make g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev time
    base=$(fazorys_of "$2")
    if [ $# -ge 3 ] && ! printf '%s' "$3" | grep -qx '[0-9][0-9]*'; then
        new=$(fazorys_of "$3")
        repetitions="${4:-9}"
    else
        cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFAZORYS_BUILD_BENCHMARKS=ON -DFAZORYS_BUILD_TESTS=OFF >/dev/null
        cmake --build "$build" -j "$jobs" --target fazorys >&2
        new="$build/app/fazorys"
        repetitions="${3:-9}"
    fi
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    "$here/bench/make_log.sh" 1000000 >"$work/log1m.fzr"
    "$base" --listing "$work/log1m.fzr" >"$work/base.txt"
    "$new" --listing "$work/log1m.fzr" >"$work/new.txt"
    if ! cmp -s "$work/base.txt" "$work/new.txt"; then
        echo "The listings of the 1,000,000-line log differ:" >&2
        cmp "$work/base.txt" "$work/new.txt" >&2 || true
        exit 1
    fi
    echo "base: $base"
    echo "new:  $new"
    echo "listing of a 1,000,000-line log: the same $(wc -c <"$work/new.txt") bytes"
    echo "load average before the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
    # Side by side: each repetition runs BASE, then NEW, after one warm-up
    # run of each, so a change in the machine's load falls on both alike.
    "$base" --listing "$work/log1m.fzr" >/dev/null
    "$new" --listing "$work/log1m.fzr" >/dev/null
    i=0
    while [ "$i" -lt "$repetitions" ]; do
        for which in base new; do
            eval "program=\$$which"
            /usr/bin/time -f "%e %U %S" -o "$work/time" "$program" --listing "$work/log1m.fzr" >/dev/null
            cat "$work/time" >>"$work/$which.times"
        done
        i=$((i + 1))
    done
    echo "load average after the runs:  $(cut -d' ' -f1-3 /proc/loadavg)"
    # Medians of the wall time and of user + system time (less moved by
    # other work on a shared machine), and NEW / BASE of each.
    median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
    for which in base new; do
        awk '{ print $1 }' "$work/$which.times" | median >"$work/$which.wall"
        awk '{ print $2 + $3 }' "$work/$which.times" | median >"$work/$which.cpu"
    done
    awk -v bw="$(cat "$work/base.wall")" -v bc="$(cat "$work/base.cpu")" \
        -v nw="$(cat "$work/new.wall")" -v nc="$(cat "$work/new.cpu")" -v n="$repetitions" 'BEGIN {
            printf "  medians of %d runs each:\n", n
            printf "  base %8.0f ms wall %8.0f ms user+system\n", bw * 1000, bc * 1000
            printf "  new  %8.0f ms wall %8.0f ms user+system\n", nw * 1000, nc * 1000
            printf "  new / base: %.2f wall, %.2f user+system\n", nw / bw, nc / bc
        }'
    if [ "${FAZORYS_BENCH_CALLGRIND:-0}" = 1 ] && command -v valgrind >/dev/null; then
        "$here/bench/make_log.sh" 200000 >"$work/log200k.fzr"
        for which in base new; do
            eval "program=\$$which"
            valgrind --tool=callgrind --callgrind-out-file="$work/$which.cg" "$program" --listing "$work/log200k.fzr" \
                >/dev/null 2>"$work/$which.vg"
            sed -n 's/.*Collected : //p' "$work/$which.vg" >"$work/$which.ir"
        done
        awk -v base="$(cat "$work/base.ir")" -v new="$(cat "$work/new.ir")" 'BEGIN {
            printf "  instructions for a 200,000-line log: base %d, new %d, new / base %.2f\n", base, new, new / base }'
    fi
    exit 0
fi

repetitions="${1:-9}"

packages="cmake make g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libbenchmark-dev zlib1g-dev nlohmann-json3-dev libgif-dev hyperfine time \
fonts-liberation fonts-dejavu-core python3-fonttools"
"$here/tools/install-packages.sh" $packages

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFAZORYS_BUILD_BENCHMARKS=ON -DFAZORYS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fazorys fazorys_bench_render fazorys_bench_commands fazorys_bench_canvas fazorys_bench_codec fazorys_bench_window

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/bench/make_log.sh" 10000 >"$work/log10000.fzr"
"$here/bench/make_log.sh" 1 >"$work/log1.fzr"

echo
lscpu | sed -n 's/^Model name: *//p' | head -n 1 | sed 's/^/CPU: /'
echo "cores: $(nproc)"

# The median of every benchmark, with its counters, from the JSON report.
medians() {
    awk '
        /"name":/ { name = $0; sub(/.*"name": "/, "", name); sub(/",?$/, "", name) }
        /"real_time":/ { time = $2; sub(/,$/, "", time) }
        /"time_unit":/ { unit = $2; gsub(/[",]/, "", unit) }
        /"fill_us":/ { fill = $2; sub(/,$/, "", fill) }
        /"x_fill":/ { ratio = $2; sub(/,$/, "", ratio) }
        /"items_per_second":/ { rate = $2; sub(/,$/, "", rate) }
        /^    }/ {
            if (name ~ /_median$/) {
                sub(/_median$/, "", name)
                line = sprintf("%-52s %12.1f %s", name, time, unit)
                if (ratio != "")
                    line = line sprintf("   fill %8.1f us   repaint / fill %5.2f", fill, ratio)
                if (rate != "")
                    line = line sprintf("   %.0f ns per item", 1e9 / rate)
                print line
            }
            name = ""; fill = ""; ratio = ""; rate = ""
        }' "$1"
}

for bench in render commands canvas codec; do
    if ! FAZORYS_BENCH_LOG="$work/log10000.fzr" "$build/bench/fazorys_bench_$bench" \
        --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
        --benchmark_out="$work/$bench.json" --benchmark_out_format=json >"$work/$bench.log" 2>&1; then
        cat "$work/$bench.log" >&2
        exit 1
    fi
done
sed -n 's/^Load Average: /load average during the runs: /p' "$work/canvas.log"
echo
echo "benchmark (median of $repetitions)                         time"
for bench in render commands canvas codec; do
    medians "$work/$bench.json"
done

echo
echo "Headless export (hyperfine, wall time):"
fazorys="$build/app/fazorys"
hyperfine -N --warmup 3 --runs 30 --export-json "$work/cli.json" \
    "$fazorys --export $work/one.png --grid --axes $work/log1.fzr" \
    "$fazorys --export $work/many.png --grid --axes $work/log10000.fzr" >/dev/null
awk '
    /"command":/ { n++ }
    /"median":/ { m[n] = $2; sub(/,$/, "", m[n]) }
    END {
        printf "  1-line log      %8.1f ms\n", m[1] * 1000
        printf "  10,000-line log %8.1f ms   ratio %.2f\n", m[2] * 1000, m[2] / m[1]
    }' "$work/cli.json"
peak=$(/usr/bin/time -v "$fazorys" --export "$work/many.png" --grid --axes "$work/log10000.fzr" 2>&1 |
    sed -n 's/.*Maximum resident set size (kbytes): //p')
echo "  peak resident memory of the 10,000-line export: $((peak / 1024)) MB ($peak kB)"

# The window with large logs: opening against the headless replay of the same
# log, a typed command after it, and the resident memory that typed commands
# and clicks of "Siatka" add. The 64 MiB log is just under the log's capacity.
echo
echo "The window with large logs (offscreen platform):"
"$here/bench/make_log.sh" 1000000 >"$work/log1m.fzr"
"$here/bench/make_log.sh" 5700000 >"$work/log64m.fzr"
head -c 10000000 "$work/log1m.fzr" | head -n -1 >"$work/log10mb.fzr"
for log in log1m log64m log10mb; do
    bytes=$(stat -c %s "$work/$log.fzr")
    headless=$( { /usr/bin/time -f "%e" "$fazorys" --listing "$work/$log.fzr" >/dev/null; } 2>&1 | tail -n 1)
    "$build/bench/fazorys_bench_window" "$work/$log.fzr" 500 2>/dev/null >"$work/$log.window"
    awk -v name="$log" -v bytes="$bytes" -v headless="$headless" '
        $1 == "open" { open = $2 }
        $1 == "typed_command_median" { median = $2 }
        $1 == "typed_command_max" { max = $2 }
        $1 ~ /^resident_growth_500/ { typed = $2 }
        $1 == "resident_growth_10_grid_clicks" { clicks = $2 }
        $1 == "log_lines" { lines = $2 }
        END {
            printf "  %-8s %9d bytes %8d lines: open %7.0f ms (headless --listing %6.0f ms, ratio %.2f), typed command median %.2f ms, max %.2f ms\n", name, bytes, lines, open, headless * 1000, open / (headless * 1000), median, max
            printf "  %-8s resident memory: +%d kB after 500 typed commands, +%d kB after 10 clicks of Siatka\n", "", typed, clicks
        }' "$work/$log.window"
done

# The page's repaints against the native ones and its first picture, when the
# page is built (./fazorys.sh web builds it into build-web/).
echo
if [ -f "$here/build-web/index.html" ]; then
    echo "The page in headless Chromium against the native repaints:"
    [ -d "$here/tests/web/node_modules/pngjs" ] || (cd "$here/tests/web" && npm ci --no-audit --no-fund >/dev/null)
    node "$here/bench/web_bench.mjs" --page "$here/build-web" --native "$build/bench/fazorys_bench_render" \
        --repetitions "$repetitions"
else
    echo "No page in build-web/ (./fazorys.sh web builds it): the page's benchmark is left out."
fi
