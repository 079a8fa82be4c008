#!/bin/bash
# Runs two builds of the command line on generated logs and settings and
# reports every case whose listing, JSON, standard error, exit status, diagram
# PNG or waveform PNG differ (kept in OUT/SEED for a look).
#   tools/compare/compare_builds.sh OLD_BINARY NEW_BINARY FIRST_SEED LAST_SEED [OUT]
set -u
old=$1 new=$2 first=$3 last=$4 out=${5:-/tmp/fazorys-compare}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
differ=0
for seed in $(seq "$first" "$last"); do
    python3 "$here/make_case.py" "$seed" "$work/args" "$work/env" >"$work/log.fzr"
    mapfile -t args <"$work/args"
    mapfile -t env <"$work/env"
    for side in old new; do
        binary=$old
        [ $side = new ] && binary=$new
        env "${env[@]}" "$binary" "${args[@]}" --listing --json --export "$work/$side.png" \
            --waveform-export "$work/${side}_waves.png" "$work/log.fzr" >"$work/$side.out" 2>"$work/$side.err"
        echo $? >"$work/$side.status"
    done
    same=true
    for file in out err status png _waves.png; do
        a="$work/old.$file" b="$work/new.$file"
        [ "$file" = _waves.png ] && a="$work/old_waves.png" b="$work/new_waves.png"
        cmp -s "$a" "$b" || same=false
    done
    if ! $same; then
        differ=$((differ + 1))
        echo "seed $seed differs"
        mkdir -p "$out/$seed"
        cp "$work"/* "$out/$seed/"
    fi
done
echo "seeds $first to $last: $differ of $((last - first + 1)) differ"
