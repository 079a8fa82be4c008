#!/bin/bash
# Starts Fazorys under Xvfb with the openbox window manager, opens the time
# waveforms, minimises them and checks that the main window stays in sight.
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
Xvfb -displayfd 3 -screen 0 1400x900x24 3>"$numberFile" >/dev/null 2>&1 &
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
xdotool windowminimize --sync "$waves"
state=$(xprop -id "$main" WM_STATE | sed -n 's/.*window state: //p')
echo "main window after minimising the waveforms: $state"
[ "$state" = Normal ]
