#!/bin/sh
# Times `fazorys --listing URL` on links of many angle markers:
#   bench/link_markers.sh [FAZORYS_BINARY] [RUNS]
# (default build/app/fazorys, 10 runs). The links: 128,000 copies of one pair
# (4,177 characters when the link writer made it), the most copies of one
# pair a 64 KiB link holds, 400 different pairs (the most a link may hold) and
# 401 (refused). Prints each link's length and the median wall-clock and CPU
# (user + system) time of a run; on a busy machine the CPU time is the steadier.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
binary="${1:-$here/build/app/fazorys}"
runs="${2:-10}"

python3 - "$binary" "$runs" <<'PY'
import base64, json, resource, statistics, subprocess, sys, time, zlib

binary, runs = sys.argv[1], int(sys.argv[2])
# Twenty phasors, U1, I1 and U2 to U19, for 400 pairs that all find them.
log = "U1 230 0\r\nI1 5 -30\r\n" + "".join("U%d %d 1\r\n" % (k, k) for k in range(2, 20))

def link(angles):
    fields = {"log": log, "scaleU": "1", "scaleI": "1", "upDownU": 0, "upDownI": 0, "gridStep": "40",
              "grid": False, "axes": False, "labels": False, "angles": angles}
    text = json.dumps(fields, separators=(",", ":"), ensure_ascii=False).encode()
    packer = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    data = packer.compress(text) + packer.flush()
    return "http://127.0.0.1:8000/#v1=" + base64.urlsafe_b64encode(data).decode().rstrip("=")

def most_copies(limit):
    low, high = 1, 1 << 26
    while low < high:  # the most copies whose link is at most `limit` characters
        middle = (low + high + 1) // 2
        if len(link([["U1", "I1"]] * middle)) <= limit:
            low = middle
        else:
            high = middle - 1
    return low

names = ["U1", "I1"] + ["U%d" % k for k in range(2, 20)]
pairs = [[a, b] for a in names for b in names] + [["U1", "X"]]
cases = [
    ("no markers", link([])),
    ("128,000 copies of one pair", link([["U1", "I1"]] * 128000)),
    ("one pair, as many copies as 64 KiB holds", link([["U1", "I1"]] * most_copies(65536))),
    ("400 different pairs", link(pairs[:400])),
    ("401 different pairs (refused)", link(pairs[:401])),
]
for name, url in cases:
    times, cpu = [], []
    for _ in range(runs):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        result = subprocess.run([binary, "--listing", url], capture_output=True)
        times.append(time.perf_counter() - start)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu.append(after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime)
    print("%-46s %6d characters  status %d  median %8.1f ms, CPU %8.1f ms" %
          (name, len(url), result.returncode, statistics.median(times) * 1000, statistics.median(cpu) * 1000))
PY
