#!/bin/bash
# Starts Fazorys under Xvfb with the openbox window manager on a 1280 x 720
# screen (a classroom projector's), opens the time waveforms and checks that
# both windows lie inside the screen with their frames, that a click on the
# main window leaves the waveforms above it, and that minimising the
# waveforms leaves the main window in sight.
# Needs: xvfb openbox xdotool x11-utils.   tools/check_tool_window.sh [build dir]
# Exits 77 (skipped) where these are missing.
set -u
build=${1:-$(dirname "$0")/../build}
for tool in Xvfb openbox xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
app="" wm=""
# A display number that no other server holds, chosen by Xvfb itself.
numberFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 3>"$numberFile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $wm $xvfb 2>/dev/null; rm -f "$numberFile"' EXIT
for _ in $(seq 100); do
    [ -s "$numberFile" ] && break
    sleep 0.1
done
export DISPLAY=:$(cat "$numberFile")
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
QT_QPA_PLATFORM=xcb LC_ALL=C "$build/app/fazorys" >/dev/null 2>&1 &
app=$!
for _ in $(seq 200); do
    main=$(xdotool search --onlyvisible --name '^Fazorys$' 2>/dev/null | head -n 1)
    [ -n "$main" ] && break
    sleep 0.1
done
[ -n "$main" ] || { echo "the main window did not open"; exit 1; }
# "Wykresy czasowe" lies at (8, 48) in the panel; clicked again until the
# window is up, in case the first click came before the button was.
waves=""
for _ in $(seq 20); do
    xdotool mousemove --window "$main" 100 60 click 1
    for _ in $(seq 10); do
        waves=$(xdotool search --onlyvisible --name 'Przebiegi czasowe' 2>/dev/null | head -n 1)
        [ -n "$waves" ] && break 2
        sleep 0.1
    done
done
[ -n "$waves" ] || { echo "the waveform window did not open"; exit 1; }
# The frame of a window (its own rectangle and the window manager's margins)
# lies inside the 1280 x 720 screen.
inside() {
    local info x y width height left right top bottom
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    width=$(sed -n 's/.*Width: *//p' <<<"$info")
    height=$(sed -n 's/.*Height: *//p' <<<"$info")
    IFS=', ' read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
    echo "$2: ${width}x${height} at ($x, $y), frame margins $left $right $top $bottom"
    [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] &&
        [ $((x + width + right)) -le 1280 ] && [ $((y + height + bottom)) -le 720 ]
}
sleep 0.5 # the window manager frames the waveforms and they settle
inside "$main" "main window" || { echo "the main window leaves the screen"; exit 1; }
inside "$waves" "waveforms" || { echo "the waveforms leave the screen"; exit 1; }
# A click on the main window (on the diagram, beside the waveforms) brings it
# to the front; the waveforms come back above it.
xdotool mousemove --window "$main" 300 650 click 1
sleep 0.5
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ',')
mainAt=-1 wavesAt=-1 index=0
for id in $stacking; do
    [ $((id)) -eq $((main)) ] && mainAt=$index
    [ $((id)) -eq $((waves)) ] && wavesAt=$index
    index=$((index + 1))
done
echo "stacking after a click on the main window: main $mainAt, waveforms $wavesAt (higher is above)"
[ "$wavesAt" -gt "$mainAt" ] || { echo "the main window covers the waveforms"; exit 1; }
xdotool windowminimize --sync "$waves"
state=$(xprop -id "$main" WM_STATE | sed -n 's/.*window state: //p')
echo "main window after minimising the waveforms: $state"
[ "$state" = Normal ]
