#!/bin/sh
# The page against the desktop over many generated logs (10,000 by default)
# and every case folder: the differential run of ./fazorys.sh test, longer.
#   tools/web_compare.sh [FIRST-LAST] [--keep DIR] [other options of tests/web/differential.mjs]
# Builds the desktop (build/) and the page (build-web/) first when either is
# missing; differing cases are reported with their first difference.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
seeds=1-10000
case "${1:-}" in
    [0-9]*) seeds=$1; shift ;;
esac
[ -x "$here/build/app/fazorys" ] || "$here/fazorys.sh" build
[ -f "$here/build-web/index.html" ] || { echo "no page in build-web/: ./fazorys.sh web builds it" >&2; exit 2; }
[ -d "$here/tests/web/node_modules/pngjs" ] || (cd "$here/tests/web" && npm ci --no-audit --no-fund >/dev/null)
exec node "$here/tests/web/differential.mjs" --seeds "$seeds" --page "$here/build-web" \
    --binary "$here/build/app/fazorys" "$@"
