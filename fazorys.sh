#!/bin/sh
# Installs what is missing, builds, and then starts Fazorys or runs every test.
#   ./fazorys.sh run [ARGS...]   build and start the program (ARGS go to it)
#   ./fazorys.sh test            build and run the whole test suite
#   ./fazorys.sh build           build only
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build="${FAZORYS_BUILD_DIR:-$here/build}"
action="${1:-run}"
[ $# -gt 0 ] && shift

packages="cmake make g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev \
libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation xvfb xauth"

missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"

case "$action" in
    run)
        exec "$build/app/fazorys" "$@" ;;
    test)
        cd "$build"
        exec ctest --output-on-failure -j "$jobs" ;;
    build)
        ;;
    *)
        echo "usage: $0 [run|test|build]" >&2
        exit 2 ;;
esac
