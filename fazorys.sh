#!/bin/sh
# Installs what is missing, builds, and then starts Fazorys or runs every test.
#   ./fazorys.sh run [ARGS...]   build and start the program (ARGS go to it)
#   ./fazorys.sh check           the day-to-day loop: build, the ctest suite
#                                and the browser tests (no sanitizer build,
#                                differential or fuzzing)
#   ./fazorys.sh test            build and run the whole test suite, then the
#                                same suite under AddressSanitizer and
#                                UndefinedBehaviorSanitizer, then every fuzz
#                                target for 30 s (fuzz/run.sh fuzzes longer)
#   ./fazorys.sh build           build only
#   ./fazorys.sh web             build the web page into build-web/ and serve
#                                it at http://127.0.0.1:8000/ until stopped
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build="${FAZORYS_BUILD_DIR:-$here/build}"
web="${FAZORYS_WEB_BUILD_DIR:-$here/build-web}"
action="${1:-run}"
[ $# -gt 0 ] && shift

# The page: the core compiled with Emscripten, whose tools need Node's
# modules from Debian's folder; rsvg-convert makes the installed page's icons;
# fontTools cuts the PDF writer's fonts from Liberation and DejaVu; binaryen's
# wasm-opt, run by Emscripten's link, shrinks the core; terser shortens the page's
# modules and zopfli writes the .gz copies;
# dpkg-source and Debian's keyring fetch and unpack giflib's source, which the
# page's core compiles (Emscripten has no giflib).
build_web() {
    "$here/tools/install-packages.sh" cmake make emscripten binaryen terser zopfli nodejs python3 librsvg2-bin \
        python3-fonttools fonts-liberation fonts-dejavu-core nlohmann-json3-dev dpkg-dev debian-archive-keyring
    "$here/tools/fetch-giflib-source.sh" "$web/giflib"
    export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
    emcmake cmake -S "$here" -B "$web" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$web" -j "$(nproc 2>/dev/null || echo 2)"
}

if [ "$action" = web ]; then
    build_web
    # 127.0.0.1 is a secure context, so the page may install its service
    # worker and be installed from there.
    echo "Serving $web at http://127.0.0.1:8000/ (Ctrl+C stops it)"
    exec python3 -m http.server --bind 127.0.0.1 8000 --directory "$web"
fi

# What building and running needs (fontTools and the two fonts for the PDF
# writer's names, giflib for the animated GIF, Qt Linguist's lrelease and its
# CMake functions for the language files under i18n/, Qt's own catalogs
# for its dialogs in Polish); the tests add the fuzzer's compiler, an X server with a
# window manager for the tool-window check, the menu entry's validator,
# poppler's tools (the PDF files' pixels and text), and the page's other two
# browser engines: Firefox ESR, and WebKitGTK's MiniBrowser with its
# WebDriver (the engine of Safari and of every browser on iPhones and iPads).
packages="cmake make g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev \
libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation fonts-dejavu-core python3-fonttools \
qt6-translations-l10n qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools nlohmann-json3-dev libgif-dev"
if [ "$action" = test ] || [ "$action" = check ]; then
    packages="$packages clang-14 libclang-rt-14-dev desktop-file-utils xvfb openbox xdotool x11-utils chromium poppler-utils \
firefox-esr webkit2gtk-driver"
    # Debian's npm, unless a Node.js that brings its own is there already
    # (Debian's npm package conflicts with such a nodejs package).
    command -v npm >/dev/null 2>&1 || packages="$packages npm"
fi

"$here/tools/install-packages.sh" $packages

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"

case "$action" in
    run)
        exec "$build/app/fazorys" "$@" ;;
    test|check)
        (cd "$build" && ctest --output-on-failure -j "$jobs")

        # The browser tests' tools as pinned by their lock file, and first of
        # all the check that the page's modules import each other as a tree,
        # with no cycle, and do no work while they load.
        (cd "$here/tests/web" && npm ci --no-audit --no-fund --silent && node page_modules.mjs)

        # The page in headless Chromium, driven by playwright-core, and its
        # main paths in Firefox ESR and WebKit against Chromium's pixels.
        build_web
        (cd "$here/tests/web" &&
            FAZORYS_WEB_BUILD="$web" FAZORYS_BINARY="$build/app/fazorys" node --test --test-concurrency=1)
        [ "$action" = check ] && exit 0

        # The page against the desktop: every case folder and 1,000 generated
        # logs, listing, JSON, messages and pixels (tools/web_compare.sh runs
        # 10,000). The rest of the suite runs whatever it finds; its verdict
        # is given at the end.
        differential=0
        differential_out=$(mktemp)
        node "$here/tests/web/differential.mjs" --seeds 1-1000 --page "$web" --binary "$build/app/fazorys" \
            >"$differential_out" || differential=$?
        cat "$differential_out"

        # The same suite, widgets included, with every sanitizer report fatal.
        asan="${FAZORYS_BUILD_DIR:-$here/build}-asan"
        export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
        export UBSAN_OPTIONS="print_stacktrace=1"
        export QT_QPA_PLATFORM=offscreen
        cmake -S "$here" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFAZORYS_SANITIZE=ON
        cmake --build "$asan" -j "$jobs"
        (cd "$asan" && ctest --output-on-failure -j "$jobs")

        # Every fuzz target for a bounded time from the seeds in fuzz/corpus.
        "$here/fuzz/run.sh" 30
        if [ "$differential" -ne 0 ]; then
            # Said again at the end, where a log's last lines show it.
            grep -v '^skipped ' "$differential_out" | tail -n 60 >&2
            rm -f "$differential_out"
            echo "The page differs from the desktop (its differences above)." >&2
            exit "$differential"
        fi
        rm -f "$differential_out" ;;
    build)
        ;;
    *)
        echo "usage: $0 [run|check|test|build|web]" >&2
        exit 2 ;;
esac
