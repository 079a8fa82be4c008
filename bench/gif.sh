#!/bin/sh
# The animated GIF side by side with another build:
#   bench/gif.sh BASE [NEW] [REPETITIONS]      (default 9)
# BASE and NEW are each a fazorys binary or a git revision of this repository
# (built once in Release, fazorys alone, as bench/run.sh --replay builds
# them); NEW defaults to this checkout's Release build. The two take turns
# writing the default 72-frame GIF of examples/szeregowy_rl.fzr with the
# waveforms beside it (--size 1128x743 --waveform-size 942x822); the script
# prints each one's median wall time and peak resident memory, NEW / BASE,
# NEW's peak memory at 720 frames against 72, and whether the two GIFs are the
# same bytes, or else the same bytes but for the frames' delays.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build="${FAZORYS_BENCH_BUILD_DIR:-$here/build-bench}"
jobs=$(nproc 2>/dev/null || echo 2)

fazorys_of() {
    if [ -x "$1" ] && [ -f "$1" ]; then
        echo "$1"
        return
    fi
    commit=$(git -C "$here" rev-parse --verify --quiet "$1^{commit}") || {
        echo "bench/gif.sh: $1 is neither a program nor a git revision" >&2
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

[ $# -ge 1 ] || { echo "usage: bench/gif.sh BASE [NEW] [REPETITIONS]" >&2; exit 2; }
base=$(fazorys_of "$1")
if [ $# -ge 2 ] && ! printf '%s' "$2" | grep -qx '[0-9][0-9]*'; then
    new=$(fazorys_of "$2")
    repetitions="${3:-9}"
else
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFAZORYS_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" -j "$jobs" --target fazorys >&2
    new="$build/app/fazorys"
    repetitions="${2:-9}"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
example="$here/examples/szeregowy_rl.fzr"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

# "seconds kilobytes" of one run writing $3.
measure() {
    /usr/bin/time -f "%e %M" "$1" --animation-export "$3" --frames "$2" \
        --size 1128x743 --waveform-size 942x822 "$example" 2>&1 >/dev/null | tail -n 1
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

: >"$work/base.times"
: >"$work/new.times"
: >"$work/base.memory"
: >"$work/new.memory"
i=0
while [ "$i" -lt "$repetitions" ]; do
    set -- $(measure "$base" 72 "$work/base.gif")
    echo "$1" >>"$work/base.times"
    echo "$2" >>"$work/base.memory"
    set -- $(measure "$new" 72 "$work/new.gif")
    echo "$1" >>"$work/new.times"
    echo "$2" >>"$work/new.memory"
    i=$((i + 1))
done
base_time=$(median <"$work/base.times")
new_time=$(median <"$work/new.times")
base_memory=$(median <"$work/base.memory")
new_memory=$(median <"$work/new.memory")
set -- $(measure "$new" 720 "$work/new720.gif")
new_memory_720=$2

echo "base: $base"
echo "new:  $new"
echo "72-frame GIF with the waveforms beside, median of $repetitions:"
awk -v b="$base_time" -v n="$new_time" -v bm="$base_memory" -v nm="$new_memory" 'BEGIN {
    printf "  base %6.2f s  %7.1f MB peak\n", b, bm / 1024
    printf "  new  %6.2f s  %7.1f MB peak   new / base %.2f\n", n, nm / 1024, n / b
}'
awk -v a="$new_memory" -v b="$new_memory_720" 'BEGIN {
    printf "new at 720 frames: %.1f MB peak, %+.1f MB against 72 frames\n", b / 1024, (b - a) / 1024
}'
if cmp -s "$work/base.gif" "$work/new.gif"; then
    echo "the two GIFs: the same $(wc -c <"$work/new.gif") bytes"
else
    # The bytes with every graphic control block's delay set to 0.
    python3 - "$work/base.gif" "$work/new.gif" <<'EOF'
import sys

def without_delays(path):
    data = bytearray(open(path, 'rb').read())
    at = 13
    if data[10] & 0x80:
        at += 3 << ((data[10] & 7) + 1)
    delays = []
    while data[at] != 0x3B:
        if data[at] == 0x21:
            if data[at + 1] == 0xF9:
                delays.append(data[at + 4] | data[at + 5] << 8)
                data[at + 4] = data[at + 5] = 0
            at += 2
        else:  # an image: its descriptor, a local table, the code size
            flags = data[at + 9]
            at += 10 + ((3 << ((flags & 7) + 1)) if flags & 0x80 else 0) + 1
        while data[at]:
            at += data[at] + 1
        at += 1
    return bytes(data), delays

base, base_delays = without_delays(sys.argv[1])
new, new_delays = without_delays(sys.argv[2])
print("the two GIFs: %d and %d bytes; %s but for the delays" %
      (len(base), len(new), "the same" if base == new else "NOT the same"))
print("  delays in a turn: base %d cs (%s), new %d cs (%s)" %
      (sum(base_delays), sorted(set(base_delays)), sum(new_delays), sorted(set(new_delays))))
EOF
fi
