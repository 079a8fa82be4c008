#!/bin/sh
# Fetches Debian's giflib source package (the one libgif-dev is built from)
# and unpacks it, with Debian's patches applied, into DEST/src: the page
# compiles the same encoder with Emscripten, which has no giflib of its own.
# apt checks the download against the archive's signed index and dpkg-source
# against the .dsc's checksums. The system's apt configuration is not touched:
# the sources stanza and apt's lists live in DEST. Does nothing when DEST/src
# is already there.
#   tools/fetch-giflib-source.sh DEST
set -eu
[ $# -eq 1 ] || { echo "usage: $0 DEST" >&2; exit 2; }
mkdir -p "$1"
dest=$(cd "$1" && pwd)
[ -f "$dest/src/gif_lib.h" ] && exit 0

work="$dest/fetch"
rm -rf "$work"
mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
cat >"$work/debian.sources" <<X
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
X
apt_options="-o Dir::Etc::SourceList=$work/debian.sources -o Dir::Etc::SourceParts=/dev/null \
-o Dir::State::Lists=$work/lists -o Dir::Cache=$work/cache -o Debug::NoLocking=1 -o APT::Sandbox::User=root"
# shellcheck disable=SC2086 # the options are words
apt-get $apt_options -q update >"$work/update.log"
# shellcheck disable=SC2086
(cd "$work" && apt-get $apt_options -q source --download-only giflib >"$work/source.log")
rm -rf "$dest/src.new"
(cd "$work" && dpkg-source -x giflib_*.dsc "$dest/src.new" >"$work/unpack.log")
mv "$dest/src.new" "$dest/src"
echo "giflib source: $dest/src ($(cd "$work" && ls giflib_*.dsc))"
