#!/bin/sh
# Writes a realistic command log of N lines (default 10000) to standard output:
# voltages and currents in both forms, sums, tip-to-tail moves and deletions,
# never more than 18 active phasors, every line valid. Deterministic: the same
# N gives the same bytes (its own random generator, CR LF breaks).
#   bench/make_log.sh [N] > log.fzr
set -eu
awk -v n="${1:-10000}" '
function rnd(k) { seed = (seed * 1103515245 + 12345) % 2147483648; return int(seed / 65536) % k }
function num(lo, hi) { return lo + rnd((hi - lo) * 100 + 1) / 100 }
# The table as the program keeps it: a name stays in its slot after K.
function firstslot(name,   s) { for (s = 1; s <= 20; s++) if (nm[s] == name) return s; return 0 }
function freeslot(   s) { for (s = 1; s <= 20; s++) if (!act[s]) return s; return 0 }
function activeCount(   s, c) { c = 0; for (s = 1; s <= 20; s++) c += act[s]; return c }
# An active phasor that its name finds (a name may also sit in an older slot).
function pickactive(   s, tries) {
    for (tries = 0; tries < 50; tries++) { s = 1 + rnd(20); if (act[s] && firstslot(nm[s]) == s) return nm[s] }
    return ""
}
function newname(kind,   name, tries) {
    for (tries = 0; tries < 100; tries++) {
        name = kind (1 + rnd(40))
        if (!act[firstslot(name)] || firstslot(name) == 0) return name
    }
    return kind "x" rnd(1000)
}
function add(name,   s) { s = freeslot(); nm[s] = name; act[s] = 1 }
function out(line) { printf "%s\r\n", line }
BEGIN {
    seed = 20240601
    for (i = 1; i <= n; i++) {
        c = activeCount(); r = rnd(100)
        if (c >= 18 || (c > 2 && r < 12)) {
            name = pickactive(); s = firstslot(name); act[s] = 0; out("k " name); continue
        }
        if (c >= 2 && r < 25) {
            a = pickactive(); b = pickactive()
            if (a != "" && b != "") { name = newname(rnd(2) ? "U" : "I"); out("s " name " " a " " b); add(name); continue }
        }
        if (c >= 2 && r < 45) {
            a = pickactive(); b = pickactive()
            if (a != "" && b != "" && a != b) { out("t " a " " b); continue }
        }
        kind = rnd(2) ? "U" : "I"; name = newname(kind)
        if (rnd(2)) out(name " " num(1, 12) " " num(-180, 180) " b")
        else out(name " " num(-9, 9) " " num(-9, 9) (rnd(2) ? " k" : ""))
        add(name)
    }
}'
