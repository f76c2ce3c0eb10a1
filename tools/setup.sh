#!/usr/bin/env bash
# Installs everything the build and the tests need on Debian 12. Idempotent and quiet:
# does nothing when every package is already there.
set -euo pipefail

packages=(
  cmake make g++ clang libclang-rt-14-dev googletest
  g++-mingw-w64-i686 gcc-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32:i386 xvfb xauth xdotool imagemagick x11-utils
  libfribidi-bin fonts-dejavu-core time halibut
  fonts-hosny-amiri python3-fonttools
  nsis lintian zip unzip man-db parallel
  unicode-data hunspell-ar
  zlib1g-dev libz-mingw-w64-dev librapidxml-dev
  python3-docx libreoffice-writer-nogui poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "setup: installing ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
