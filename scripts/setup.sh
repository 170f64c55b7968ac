#!/usr/bin/env bash
# Installs everything Quillmark needs to build, run and test on Debian 12,
# and fetches the Lua 5.3 sources that our build compiles for the drive.
# Safe to run again: what is already there is left alone.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  exec sudo -E bash "$0" "$@"
fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config dpkg-dev git
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libqscintilla2-qt6-dev libmodbus-dev libsimpleini-dev libicu-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libqcustomplot-dev libqcustomplot2.1-qt6 # the plot benchmark draws the same data with it
  fonts-noto-cjk fonts-dejavu-core mbpoll poppler-utils xvfb xauth
  clang-format ccache python3 lld
  lua5.3 # the interpreter the bytecode differential test compares with, never linked
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Lua's sources come from Debian's source package, so a deb-src entry is needed.
sources_changed=0
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  cat > /etc/apt/sources.list.d/quillmark-src.sources <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  sources_changed=1
fi

if [ ${#missing[@]} -gt 0 ] || [ "$sources_changed" = 1 ] || [ ! -d /var/lib/apt/lists ] || \
   [ -z "$(ls /var/lib/apt/lists/ 2>/dev/null | grep -i Sources || true)" ]; then
  apt-get update
fi
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The Lua source lives in a cache folder outside the sources; CMake finds it there.
LUA_CACHE="${QUILLMARK_CACHE:-/var/cache/quillmark}/lua5.3"
if [ ! -f "$LUA_CACHE/src/lua.h" ]; then
  tmp=$(mktemp -d)
  (cd "$tmp" && apt-get source --download-only lua5.3 >/dev/null && dpkg-source -x --skip-patches lua5.3_*.dsc lua >/dev/null)
  mkdir -p "$(dirname "$LUA_CACHE")"
  rm -rf "$LUA_CACHE"
  mv "$tmp/lua" "$LUA_CACHE"
  rm -rf "$tmp"
fi
echo "setup: packages present, Lua sources in $LUA_CACHE"
