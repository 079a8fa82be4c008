#!/bin/sh
# Starts Fazorys under Xvfb, types a few commands into it and saves a
# screenshot of the screen.  Needs: xvfb x11-apps xdotool imagemagick.
#   tools/screenshot.sh OUT.png [build dir]
set -eu
out=${1:-fazorys.png}
build=${2:-$(dirname "$0")/../build}
display=:${FAZORYS_SCREEN:-97}
Xvfb "$display" -screen 0 1400x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display LC_ALL=C "$build/app/fazorys" &
app=$!
sleep 3
for command in "U1 3 4 k" "U2 10 60 b" "s Ux U1 U2" "I1 -2 0 k" "t I1 U1"; do
    DISPLAY=$display xdotool type --delay 20 "$command"
    DISPLAY=$display xdotool key Return
    sleep 0.3
done
sleep 1
DISPLAY=$display xwd -root -silent | convert xwd:- "$out"
echo "wrote $out"
